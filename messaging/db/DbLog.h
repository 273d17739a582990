#pragma once

#include "common/StoreLog.h"

#include <string>

// Log calls of the message store.
namespace KorvelMessaging::Db::DbLog {

using Korvel::Shared::StoreLog::Level;

inline void debug(const std::string& text) { Korvel::Shared::StoreLog::log(Level::Debug, text); }
inline void info(const std::string& text) { Korvel::Shared::StoreLog::log(Level::Info, text); }
inline void warn(const std::string& text) { Korvel::Shared::StoreLog::log(Level::Warn, text); }
inline void error(const std::string& text) { Korvel::Shared::StoreLog::log(Level::Error, text); }
// Kept for the host's listener while none is registered (used while the store opens).
inline void deferred(Level level, const std::string& text) { Korvel::Shared::StoreLog::logOrDefer(level, text); }

inline const char* flag(bool value) { return value ? "1" : "0"; }

} // namespace KorvelMessaging::Db::DbLog
