#pragma once

#include <mutex>

namespace KorvelMessaging {
namespace Imap {

// The IMAP store connection manager as far as the client's life cycle needs it: it is created on
// first use, started and stopped, and deleted with the client. Its agents are not part of this
// build yet, so starting it runs nothing.
class ImapConnectionManager {
public:
    static ImapConnectionManager* getInstance();
    static void deleteInstance();

    void startAllConnections();
    void stopAllConnections(bool spawnThread);

    virtual ~ImapConnectionManager() = default;

private:
    ImapConnectionManager() = default;

    std::mutex mutex;
    bool mConnectionsStarted = false;
};

} // namespace Imap
} // namespace KorvelMessaging
