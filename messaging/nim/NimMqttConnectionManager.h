#pragma once

#include "messaging/api/ConnectionManagerBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Nim {

// The cloud-store MQTT connection manager. Its agent is not part of this build yet: starting it
// runs nothing, and each request is logged with its arguments and goes no further.
class NimMqttConnectionManager : public ConnectionManagerBase<NimMqttConnectionManager> {
public:
    // Sends the stored message over MQTT.
    void sendSms(const std::string& mid);
    // The conversation of groupId read, or deleted, up to its last message's time.
    void sendConvRead(const std::string& groupId, uint64_t lastMessageTimeMillis);
    void sendConvDelete(const std::string& groupId, uint64_t lastMessageTimeMillis);
    // Deletes the messages of these MessageIds.
    void sendMsgDelete(const std::vector<std::string>& messageIds);

private:
    friend class ConnectionManagerBase<NimMqttConnectionManager>;
    static constexpr const char* Name = "NimMqttConnectionManager";

    NimMqttConnectionManager() = default;
    void reportStopped();
};

} // namespace Nim
} // namespace KorvelMessaging
