#pragma once

#include "outside/ulm/Logging/Level.h"

#include <QByteArray>
#include <QString>

#include <fmt/format.h>

#include <atomic>
#include <string>

namespace Ulm {
namespace Logging {

// One named logger of the core (the program names them after its Qt logging categories). A line
// passes when logging runs and its level is not less severe than the logger's threshold.
class Logger {
public:
    explicit Logger(const QByteArray& name);

    const QByteArray& name() const { return m_Name; }
    // The logger's own threshold, else the controller's default (Debug; Trace with advanced
    // logging).
    Level threshold() const;
    void setThreshold(Level level) { m_Threshold.store(level); }
    void clearThreshold() { m_Threshold.store(0); }

private:
    QByteArray m_Name;
    std::atomic<int> m_Threshold{0};
};

// The logger of a name, made on first use with the controller's default threshold. Thread-safe;
// the reference stays valid for the life of the process.
Logger& getLoggerRef(const char* name);

bool IsUlmLoggingEnabled(const Logger& logger, Level level);

// The threshold of a logger as a number ("QmlLogger" and the others); 0 while logging is off.
int getLevel(const char* name);

// The simulator's hand on getLevel: the number reported for a name from now on, whatever the logger
// runs with (any number, also those the core never configures); clearLevel ends it.
void setLevel(const char* name, int level);
void clearLevel(const char* name);

// Writes one line (already formatted) through the logger.
void write(Logger& logger, Level level, const std::string& text);

template <typename... Args>
void vlog(Logger& logger, Level level, fmt::format_string<Args...> format, Args&&... args)
{
    write(logger, level, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace Logging
} // namespace Ulm
