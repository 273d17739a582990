#pragma once

#include "messaging/api/Enums.h"

#include <cstddef>
#include <string>

namespace KorvelMessaging::Utils {

// The MQTT client library's log, written through the library's logger.
//
// Log levels 0, 1, 2 and 6 form the verbose class (logged at Verbose, only while the logger is at
// Verbose); 3, 4 and 5 the error class (logged at Error unless the logger is at Fatal). Texts are cut
// at 4096 characters ("..." marks a cut). Levels 1, 2 and 5 are marked "}}}}}}}: ", levels 0 and 4
// "{{{{{{{: ", unless the text already carries that mark; the MQTT agent marks its own lines alike.
//
// The MQTT client library here (Paho C) offers only a trace callback with its own seven levels. They
// are mapped onto the levels above keeping each trace level in its class:
//   MAXIMUM 1 -> 0, MEDIUM 2 -> 1, MINIMUM 3 -> 2, PROTOCOL 4 -> 6   (verbose class)
//   ERROR 5 -> 3, SEVERE 6 -> 4, FATAL 7 -> 5                          (error class)
// Paho is asked for its MAXIMUM trace while the logger is at Verbose and for ERROR otherwise, so it
// builds no trace text that would be dropped anyway.
class MqttLogHook {
public:
    static constexpr size_t MaxTextLength = 4096;

    // Installs the trace callback; called once, when the logger is created.
    static void install();
    // Follows the logger's level with Paho's trace level.
    static void levelChanged(Enums::LogLevel level);

    // The hook itself: level 0..6, text and its length.
    static void onLog(int level, const char* text, size_t length);
    // The line onLog writes for a text of that level (without the level test).
    static std::string formatLine(int level, const char* text, size_t length);
    static bool isVerboseClass(int level);
    // The hook level of a Paho trace level (1..7); -1 for anything else.
    static int levelFromTrace(int traceLevel);
};

} // namespace KorvelMessaging::Utils
