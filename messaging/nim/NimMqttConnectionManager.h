#pragma once

#include <mutex>

namespace KorvelMessaging {
namespace Nim {

// The cloud-store MQTT connection manager as far as the client's life cycle needs it: it is created on
// first use, started and stopped, and deleted with the client. Its agents are not part of this
// build yet, so starting it runs nothing.
class NimMqttConnectionManager {
public:
    static NimMqttConnectionManager* getInstance();
    static void deleteInstance();

    void startAllConnections();
    void stopAllConnections(bool spawnThread);

    virtual ~NimMqttConnectionManager() = default;

private:
    NimMqttConnectionManager() = default;

    std::mutex mutex;
    bool mConnectionsStarted = false;
};

} // namespace Nim
} // namespace KorvelMessaging
