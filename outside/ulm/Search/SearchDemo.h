#pragma once

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
namespace Search {

// The demo run's directory and chat history: a few dozen people in the server directory and the
// corporate directory, and messages with some of them, for the session's search controller. A
// configuration that does not say whether searching is on gets it on, with a minimum length of 2.
void fillDemoSearchData(Sessions::SessionManagerBase* session);

} // namespace Search
} // namespace Controllers
} // namespace Ulm
