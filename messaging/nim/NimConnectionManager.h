#pragma once

#include "messaging/api/ConnectionManagerBase.h"
#include "messaging/api/Data/KrAttach.h"

#include <string>

namespace KorvelMessaging {
namespace Nim {

// The cloud-store connection manager. Its agents are not part of this build yet: starting it runs
// nothing, and each request is logged with its arguments and goes no further.
class NimConnectionManager : public ConnectionManagerBase<NimConnectionManager> {
public:
    // Asks for the upload URL of the stored attachment of message mid; upload and send follow.
    void submitUploadUrlCommand(const std::string& mid, Data::KrAttach attach);

private:
    friend class ConnectionManagerBase<NimConnectionManager>;
    static constexpr const char* Name = "NimConnectionManager";

    NimConnectionManager() = default;
};

} // namespace Nim
} // namespace KorvelMessaging
