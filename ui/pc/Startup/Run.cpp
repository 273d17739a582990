/*
 * Turns the outcome of the initialisation into the exit code and enters the event loop only on
 * success.
 */
#include "ui/pc/Startup/Run.h"

#include "ui/pc/ApplicationBase.h"

namespace Startup {

int runApplication(ApplicationBase& application)
{
    if (application.initialize())
        return application.exec();
    return application.relaunchSucceeded() ? 0 : 1;
}

} // namespace Startup
