#pragma once

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
namespace Search {

// The demo run's directories: a few dozen people in the server directory and the corporate
// directory, for the session's search controller (its chat messages are the session's own). A
// configuration that does not say whether searching is on gets it on, with a minimum length of 2.
void fillDemoSearchData(Sessions::SessionManagerBase* session);

} // namespace Search
} // namespace Controllers
} // namespace Ulm
