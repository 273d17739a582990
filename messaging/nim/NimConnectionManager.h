#pragma once

#include "messaging/api/ConnectionManagerBase.h"

namespace KorvelMessaging {
namespace Nim {

// The cloud-store connection manager as far as the client's life cycle needs it.
// Its agents are not part of this build yet, so starting it runs nothing.
class NimConnectionManager : public ConnectionManagerBase<NimConnectionManager> {
private:
    friend class ConnectionManagerBase<NimConnectionManager>;
    static constexpr const char* Name = "NimConnectionManager";

    NimConnectionManager() = default;
};

} // namespace Nim
} // namespace KorvelMessaging
