#pragma once

#include <string>

// How the shared store and file-encryption code reaches the logger of the library it is built
// into. Each library carries its own copy of this code (hidden visibility) and installs its own
// logger here once; until then lines are dropped.
namespace Korvel::Shared::StoreLog {

enum class Level { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };

// deferred: keep the line for the host's listener when none is registered yet (logOrDefer).
using Sink = void (*)(Level level, const std::string& text, bool deferred);

// Returns the sink installed before.
Sink setSink(Sink sink);

// Logs now when the host listens, drops the line otherwise.
void log(Level level, const std::string& text);
// Logs now when the host listens, keeps the line for later otherwise (used while the store opens,
// before the host has registered its logging listener).
void logOrDefer(Level level, const std::string& text);

// A sink that hands the lines to a library's logger (Korvel::Shared::Logging::Logger<Library>),
// whose levels are numbered as Level is: setSink(&loggerSink<Utils::Logger>).
template <class Logger>
void loggerSink(Level level, const std::string& text, bool deferred)
{
    const auto logLevel = static_cast<typename Logger::LogLevel>(level);
    if (deferred)
        Logger::logOrDefer(logLevel, text);
    else
        Logger::getInstance().log(logLevel, text);
}

} // namespace Korvel::Shared::StoreLog
