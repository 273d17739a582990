/*
 * Drives the one FileLogger and keeps the logging state in a single process-wide State. Starting
 * opens the file and then marks the logger running; stopping and clearing unmark it before closing
 * the file. The mode outlives a stop, so ClearLogs() can restart with it.
 */
#include "outside/ulm/Logging/Controller.h"

#include "outside/ulm/Logging/FileLogger.h"
#include "outside/ulm/Logging/Logger.h"
#include "outside/ulm/Utils/Path.h"

#include <mutex>

#include <atomic>

namespace Ulm {
namespace Logging {
namespace {

// Each field is atomic by itself, but several read together are not one consistent snapshot.
struct State {
    std::atomic<bool> running{false};
    std::atomic<bool> advanced{false};
    std::atomic<int> mode{Normal};
    std::atomic<bool> stopResult{true};
    std::atomic<int> clears{0};
    std::atomic<bool> lastClearRestarted{false};
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void Controller::StartLogger(LogRunningMode mode)
{
    FileLogger::instance().open(Ulm::Utils::Path::writableDataPath());
    state().mode = mode;
    state().running = true;
}

bool Controller::StopLogger()
{
    // Checked first, so a refused stop leaves the file open and the logger running.
    if (!state().stopResult)
        return false;
    state().running = false;
    FileLogger::instance().close();
    return true;
}

void Controller::ClearLogs(bool restart)
{
    state().running = false;
    // The file is closed before removal, since Windows normally refuses to delete an open file.
    FileLogger::instance().close();
    FileLogger::removeLogFiles(Ulm::Utils::Path::writableDataPath());
    ++state().clears;
    state().lastClearRestarted = restart;
    // Without an earlier start the mode is still Normal.
    if (restart)
        StartLogger(static_cast<LogRunningMode>(state().mode.load()));
}

void Controller::setAdvancedLogging(bool on)
{
    state().advanced = on;
}

bool Controller::isRunning()
{
    return state().running;
}

LogRunningMode Controller::runningMode()
{
    return static_cast<LogRunningMode>(state().mode.load());
}

Level Controller::defaultThreshold()
{
    return state().advanced ? Trace : Debug;
}

int Controller::clearCount()
{
    return state().clears;
}

bool Controller::lastClearRestarted()
{
    return state().lastClearRestarted;
}

QString Controller::logFilePath()
{
    // The path remains after closing and is empty until the first open.
    return FileLogger::instance().filePath();
}

void Controller::setStopResult(bool stops)
{
    state().stopResult = stops;
}

} // namespace Logging
} // namespace Ulm
