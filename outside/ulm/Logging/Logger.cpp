/*
 * Keeps one logger per name and passes a line on to the log file only while the controller runs
 * and the line's level number is at or below the logger's threshold. Numbers given to setLevel
 * live in a separate table with its own mutex: they change what getLevel reports, not what write
 * lets through.
 */
#include "outside/ulm/Logging/Logger.h"

#include "outside/ulm/Logging/Controller.h"
#include "outside/ulm/Logging/FileLogger.h"

#include <QHash>
#include <mutex>

#include <memory>

namespace Ulm {
namespace Logging {

Logger::Logger(const QByteArray& name)
    : m_Name(name)
{
}

Level Logger::threshold() const
{
    // Loaded once, so a clearThreshold on another thread cannot turn the tested value into 0
    // before it is returned.
    const int own = m_Threshold.load();
    return own ? static_cast<Level>(own) : Controller::defaultThreshold();
}

Logger& getLoggerRef(const char* name)
{
    static std::mutex mutex;
    static QHash<QByteArray, std::shared_ptr<Logger>> loggers;
    const QByteArray key(name ? name : "");
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = loggers.find(key);
    // The table holds pointers: growing it moves those, not the loggers, so references already
    // handed out stay valid.
    if (it == loggers.end())
        it = loggers.insert(key, std::make_shared<Logger>(key));
    return *it.value();
}

bool IsUlmLoggingEnabled(const Logger& logger, Level level)
{
    // With a threshold of Info (16), a Warning (4) passes and a Debug line (32) does not.
    return Controller::isRunning() && static_cast<int>(level) <= static_cast<int>(logger.threshold());
}

namespace {

std::mutex overridesMutex;
QHash<QByteArray, int>& overrides()
{
    static QHash<QByteArray, int> levels;
    return levels;
}

} // namespace

int getLevel(const char* name)
{
    {
        const std::lock_guard<std::mutex> lock(overridesMutex);
        const auto it = overrides().constFind(QByteArray(name ? name : ""));
        if (it != overrides().constEnd())
            return it.value();
    }
    return Controller::isRunning() ? static_cast<int>(getLoggerRef(name).threshold()) : 0;
}

void setLevel(const char* name, int level)
{
    const std::lock_guard<std::mutex> lock(overridesMutex);
    overrides().insert(QByteArray(name ? name : ""), level);
}

void clearLevel(const char* name)
{
    const std::lock_guard<std::mutex> lock(overridesMutex);
    overrides().remove(QByteArray(name ? name : ""));
}

void write(Logger& logger, Level level, const std::string& text)
{
    if (!IsUlmLoggingEnabled(logger, level))
        return;
    FileLogger::instance().write(level, logger.name(), text);
}

} // namespace Logging
} // namespace Ulm
