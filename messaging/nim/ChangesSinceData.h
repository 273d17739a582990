/*
 * Carries one change as plain values: what kind it is, the ids it concerns and a time. The
 * constructors fill in as much as the caller knows, and only the time can be set afterwards on its
 * own. The class does no locking.
 */
#pragma once

#include "messaging/api/NimEnums.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// One change event of the cloud store's change list.
class ChangesSinceData {
public:
    ChangesSinceData() = default;
    // Sender and group stay empty and the time stays -1.
    ChangesSinceData(const std::string& messageId, Enums::NimMessageType messageType)
        : messageId(messageId), messageType(messageType)
    {
    }
    ChangesSinceData(const std::string& messageId, Enums::NimMessageType messageType, const std::string& senderId,
                     const std::string& groupId, int64_t timeOfLastMessage)
        : messageId(messageId), messageType(messageType), senderId(senderId), groupId(groupId),
          timeOfLastMessage(timeOfLastMessage)
    {
    }
    // The declared copy operations and destructor suppress the implicit moves, so moving an object
    // copies its strings.
    ChangesSinceData(const ChangesSinceData&) = default;
    ChangesSinceData& operator=(const ChangesSinceData&) = default;
    virtual ~ChangesSinceData() = default;

    const std::string& getMessageId() const { return messageId; }
    Enums::NimMessageType getMessageType() const { return messageType; }
    const std::string& getSenderId() const { return senderId; }
    const std::string& getGroupId() const { return groupId; }
    int64_t getTimeOfLastMessage() const { return timeOfLastMessage; }
    void setTimeOfLastMessage(int64_t value) { timeOfLastMessage = value; }

    std::string toString() const;

private:
    std::string messageId;
    // Unknown is what a default-constructed change reports.
    Enums::NimMessageType messageType = Enums::NimMessageType::Unknown;
    std::string senderId;
    std::string groupId;
    // -1 means that no time was given, which keeps that case apart from a time of 0.
    int64_t timeOfLastMessage = -1;
    bool initialSync = false;
    bool generateStartedInitialSync = false;
    bool generateCompleteInitialSync = false;
};

std::ostream& operator<<(std::ostream& out, const ChangesSinceData& data);

} // namespace Nim
} // namespace KorvelMessaging
