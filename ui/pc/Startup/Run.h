#pragma once

class ApplicationBase;

namespace Startup {

// Initialises the application and runs its event loop. The exit code is the event loop's; a
// start that could not initialise ends with 1, unless it only handed an elevation option on to an
// elevated start that did not fail (0).
int runApplication(ApplicationBase& application);

} // namespace Startup
