#pragma once

#include "messaging/api/Enums.h"

#include <string>

namespace KorvelMessaging {

// What the mechanics shared with the voicemail library (agent, logger, event base) need to know
// about this library.
struct Library {
    using LogLevel = Enums::LogLevel;

    static constexpr char ModuleName[] = "Messaging";
    static constexpr char VersionText[] = "v2.0.7-3-g646b1f7] ";
    static constexpr bool HasMqttHook = true;

    static std::string logLevelText(LogLevel level);
    // The MQTT client library logs through this library's logger (Utils::MqttLogHook).
    static void installMqttHook();
    static void mqttLevelChanged(LogLevel level);
};

} // namespace KorvelMessaging
