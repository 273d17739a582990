#pragma once

#include "messaging/api/ConnectionManagerBase.h"

namespace KorvelMessaging {
namespace Nim {

// The cloud-store MQTT connection manager as far as the client's life cycle needs it.
// Its agents are not part of this build yet, so starting it runs nothing.
class NimMqttConnectionManager : public ConnectionManagerBase<NimMqttConnectionManager> {
private:
    friend class ConnectionManagerBase<NimMqttConnectionManager>;
    static constexpr const char* Name = "NimMqttConnectionManager";

    NimMqttConnectionManager() = default;
};

} // namespace Nim
} // namespace KorvelMessaging
