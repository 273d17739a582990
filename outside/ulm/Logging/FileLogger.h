#pragma once

#include "outside/ulm/Logging/Level.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <mutex>
#include <string>

namespace Ulm {
namespace Logging {

// The core's log file: "<data>/logs/Tessel.log", one line per entry with time, level and logger
// name in front. Every line is also written to standard error, so that a program started from a
// terminal (or by a test) shows its log. Thread-safe.
class FileLogger {
public:
    static FileLogger& instance();

    // The folder of the log files below a data folder.
    static QString logFolder(const QString& dataFolder);

    bool open(const QString& dataFolder);
    void close();
    QString filePath() const;
    // Removes every file of the log folder; the logger must be closed.
    static void removeLogFiles(const QString& dataFolder);

    void write(Level level, const QByteArray& loggerName, const std::string& text);

private:
    FileLogger() = default;

    // A standard mutex, whose locking the thread checker sees (Qt's contended path it does not).
    mutable std::mutex m_Mutex;
    QFile m_File;
};

} // namespace Logging
} // namespace Ulm
