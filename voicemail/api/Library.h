#pragma once

#include "voicemail/api/Enums.h"

#include <string>

namespace KorvelVisualVoicemail {

// What the mechanics shared with the messaging library (agent, logger, event base) need to know
// about this library.
struct Library {
    using LogLevel = Enums::LogLevel;

    static constexpr char ModuleName[] = "VisualVoicemail";
    static constexpr char VersionText[] = "v1.1.8-3-g4cc25eb] ";
    // This library has no push channel whose log would come through the logger.
    static constexpr bool HasMqttHook = false;

    static std::string logLevelText(LogLevel level);
};

} // namespace KorvelVisualVoicemail
