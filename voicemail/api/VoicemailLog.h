#pragma once

#include "voicemail/api/Logger.h"

#include <string>

// Short forms of the library logger's calls.
namespace KorvelVisualVoicemail::Log {

// False when debug lines go nowhere: callers skip building costly texts (printable MIME bodies).
inline bool debugEnabled() { return Utils::Logger::isLevelEnabledStatic(Enums::LogLevel::Debug); }

inline void verbose(const std::string& text) { Utils::Logger::getInstance().verbose(text); }
inline void debug(const std::string& text) { Utils::Logger::getInstance().debug(text); }
inline void info(const std::string& text) { Utils::Logger::getInstance().info(text); }
inline void warn(const std::string& text) { Utils::Logger::getInstance().warn(text); }
inline void error(const std::string& text) { Utils::Logger::getInstance().error(text); }
inline void fatal(const std::string& text) { Utils::Logger::getInstance().fatal(text); }

} // namespace KorvelVisualVoicemail::Log
