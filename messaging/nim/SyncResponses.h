#pragma once

#include "messaging/nim/ChangesSinceData.h"
#include "messaging/nim/NimMessage.h"
#include "messaging/qro/QroResponse.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Response {

// The cloud store's change list after a time.
class ChangesSinceResponse : public Qro::QroResponse {
public:
    // At most this many events are read from one answer.
    static constexpr size_t MaxEvents = 10000;

    ChangesSinceResponse() = default;
    explicit ChangesSinceResponse(const Transport::TransportResponse& response);

    // Malformed events are logged and skipped; a body that is no JSON object adds nothing.
    void parse(const std::string& body);
    int64_t getLastEventTime() const { return lastEventTime; }
    int64_t getLastSyncTime() const { return lastSyncTime; }
    const std::vector<Nim::ChangesSinceData>& getEvents() const { return events; }
    std::string toString() const;

private:
    int64_t lastEventTime = -1;
    int64_t lastSyncTime = -1;
    std::vector<Nim::ChangesSinceData> events;
};

// Messages of the cloud store, in full or as status, by id.
class GetMessagesResponse : public Qro::QroResponse {
public:
    static constexpr size_t MaxMessages = 10000;

    GetMessagesResponse() = default;
    explicit GetMessagesResponse(const Transport::TransportResponse& response);

    // Elements that make no message are skipped; a message that cannot be read whole is dropped.
    void parse(const std::string& body);
    const std::vector<Nim::NimMessage>& getMessages() const { return messages; }
    // A 200 answer whose body was a JSON array: the messages it lacks are not in the store.
    bool isComplete() const { return complete; }
    std::string toString() const;

private:
    std::vector<Nim::NimMessage> messages;
    bool complete = false;
};

} // namespace Response
} // namespace KorvelMessaging
