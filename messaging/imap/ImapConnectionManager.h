#pragma once

#include "messaging/api/ConnectionManagerBase.h"

namespace KorvelMessaging {
namespace Imap {

// The IMAP store connection manager as far as the client's life cycle needs it.
// Its agents are not part of this build yet, so starting it runs nothing.
class ImapConnectionManager : public ConnectionManagerBase<ImapConnectionManager> {
private:
    friend class ConnectionManagerBase<ImapConnectionManager>;
    static constexpr const char* Name = "ImapConnectionManager";

    ImapConnectionManager() = default;
};

} // namespace Imap
} // namespace KorvelMessaging
