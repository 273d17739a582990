#pragma once

#include <string>

// Temporary: the library's logger is not there yet; these lines go nowhere until it is.
namespace KorvelVisualVoicemail::Log {

inline void debug(const std::string&) {}
inline void error(const std::string&) {}

} // namespace KorvelVisualVoicemail::Log
