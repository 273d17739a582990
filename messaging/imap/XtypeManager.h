#pragma once

#include "messaging/api/Enums.h"

#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Imap {

// The typing indications sent over the IMAP store. Its agent is not part of this build yet: each
// request is logged and answered by the rule the client relies on, and nothing is sent.
class XtypeManager {
public:
    static XtypeManager* getInstance();

    // otherParticipants: a conversation's participants without the own number, ";"-separated.
    // Started: true (a start to other participants is ended first). Stopped: true only when the
    // last start went to exactly these participants, which are then forgotten; otherwise false.
    bool sendXtypeCommand(const std::string& otherParticipants, Enums::EndpointEventType type);

private:
    XtypeManager() = default;

    std::mutex mutex;
    bool started = false;
    std::string startedParticipants;
};

} // namespace Imap
} // namespace KorvelMessaging
