#pragma once

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Communications {

// Puts the two libraries behind the session's message and voicemail handlers when a session
// opens: the real clients when the user's accounts file exists, else in the demo run the
// simulated clients on the shipped test databases. What fails to start is told to the user
// through the message handler's error notice; the session opens either way.
class LibraryClients {
public:
    static void start(Sessions::SessionManagerBase& session, bool demo);
};

} // namespace Communications
} // namespace Ulm
