#pragma once

#include "messaging/api/Utils/Logger.h"

#include <string>

// Log calls of the message store.
namespace KorvelMessaging::Db::DbLog {

using Level = Enums::LogLevel;

inline void debug(const std::string& text) { Utils::Logger::getInstance().debug(text); }
inline void info(const std::string& text) { Utils::Logger::getInstance().info(text); }
inline void warn(const std::string& text) { Utils::Logger::getInstance().warn(text); }
inline void error(const std::string& text) { Utils::Logger::getInstance().error(text); }
// Kept for the host's listener while none is registered (used while the store opens).
inline void deferred(Level level, const std::string& text) { Utils::Logger::logOrDefer(level, text); }
// The same for a text made by build() only when the line is delivered (Logger::logOrDeferBuilt).
template <class Build>
inline void deferredBuilt(Level level, Build build)
{
    Utils::Logger::logOrDeferBuilt(level, std::move(build));
}

// Whether a Debug line would reach the host now: lets hot paths skip building texts nobody reads.
inline bool debugOn()
{
    const auto& logger = Utils::Logger::getInstance();
    return logger.hasListener() && logger.isLevelEnabled(Level::Debug);
}
// Whether a deferred Debug line would be kept or delivered (kept unfiltered while no listener is
// registered).
inline bool deferredDebugOn()
{
    const auto& logger = Utils::Logger::getInstance();
    return !logger.hasListener() || logger.isLevelEnabled(Level::Debug);
}

// A Debug line whose text is built only when it will reach the host.
template <class BuildText>
inline void debugLazy(BuildText build)
{
    if (debugOn())
        debug(build());
}

inline const char* flag(bool value) { return value ? "1" : "0"; }

} // namespace KorvelMessaging::Db::DbLog
