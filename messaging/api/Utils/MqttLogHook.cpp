#include "messaging/api/Utils/MqttLogHook.h"

#include "messaging/api/Utils/Logger.h"

#include <MQTTAsync.h>

#include <cstring>

namespace KorvelMessaging {

void Library::installMqttHook()
{
    Utils::MqttLogHook::install();
}

void Library::mqttLevelChanged(LogLevel level)
{
    Utils::MqttLogHook::levelChanged(level);
}

} // namespace KorvelMessaging

namespace KorvelMessaging::Utils {
namespace {

const char VerboseMark[] = "}}}}}}}";
const char ErrorMark[] = "{{{{{{{";
constexpr size_t MarkLength = 7;

void onTrace(enum MQTTASYNC_TRACE_LEVELS traceLevel, char* message)
{
    const int level = MqttLogHook::levelFromTrace(traceLevel);
    if (level < 0 || !message)
        return;
    MqttLogHook::onLog(level, message, std::strlen(message));
}

} // namespace

void MqttLogHook::install()
{
    MQTTAsync_setTraceCallback(&onTrace);
    // The logger is being created and starts at Info.
    levelChanged(Enums::LogLevel::Info);
}

void MqttLogHook::levelChanged(Enums::LogLevel level)
{
    MQTTAsync_setTraceLevel(level == Enums::LogLevel::Verbose ? MQTTASYNC_TRACE_MAXIMUM : MQTTASYNC_TRACE_ERROR);
}

int MqttLogHook::levelFromTrace(int traceLevel)
{
    switch (traceLevel) {
    case MQTTASYNC_TRACE_MAXIMUM: return 0;
    case MQTTASYNC_TRACE_MEDIUM: return 1;
    case MQTTASYNC_TRACE_MINIMUM: return 2;
    case MQTTASYNC_TRACE_PROTOCOL: return 6;
    case MQTTASYNC_TRACE_ERROR: return 3;
    case MQTTASYNC_TRACE_SEVERE: return 4;
    case MQTTASYNC_TRACE_FATAL: return 5;
    default: return -1;
    }
}

bool MqttLogHook::isVerboseClass(int level)
{
    return level == 0 || level == 1 || level == 2 || level == 6;
}

std::string MqttLogHook::formatLine(int level, const char* text, size_t length)
{
    std::string line(text, length > MaxTextLength ? MaxTextLength : length);
    if (length > MaxTextLength)
        line += "...";
    const char* mark = nullptr;
    if (level == 1 || level == 2 || level == 5)
        mark = VerboseMark;
    else if (level == 0 || level == 4)
        mark = ErrorMark;
    if (mark && line.compare(0, MarkLength, mark) != 0)
        line = std::string(mark) + ": " + line;
    return line;
}

void MqttLogHook::onLog(int level, const char* text, size_t length)
{
    if (!text || length == 0)
        return;
    const bool verbose = isVerboseClass(level);
    const Enums::LogLevel logLevel = verbose ? Enums::LogLevel::Verbose : Enums::LogLevel::Error;
    // Also false while the logger does not exist.
    if (!Logger::isLevelEnabledStatic(logLevel))
        return;
    try {
        Logger::getInstance().log(logLevel, formatLine(level, text, length));
    } catch (...) {
        // The hook never throws into the MQTT library.
    }
}

} // namespace KorvelMessaging::Utils
