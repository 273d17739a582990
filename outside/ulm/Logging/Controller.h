#pragma once

#include "outside/ulm/Logging/Level.h"

#include <QString>

namespace Ulm {
namespace Logging {

// Starts and stops the core's logger and deletes its files. The log files live in the writable
// data folder of the core (Ulm::Utils::Path). Advanced logging lowers every logger's threshold to
// Trace; basic logging keeps Debug.
class Controller {
public:
    static void StartLogger(LogRunningMode mode);
    // False when the logger refuses to stop (a test can ask for that); nothing changes then.
    static bool StopLogger();
    // Deletes the log files; starts the logger again in its last mode when restart is true.
    static void ClearLogs(bool restart);

    static void setAdvancedLogging(bool on);

    // State, for the program's own queries and for tests.
    static bool isRunning();
    static LogRunningMode runningMode();
    static Level defaultThreshold();
    static int clearCount();
    static bool lastClearRestarted();
    static QString logFilePath();

    // Control surface.
    static void setStopResult(bool stops);
};

} // namespace Logging
} // namespace Ulm
