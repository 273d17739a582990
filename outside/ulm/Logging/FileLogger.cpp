#include "outside/ulm/Logging/FileLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Ulm {
namespace Logging {
namespace {

const char* levelName(Level level)
{
    switch (level) {
    case Fatal: return "FATAL";
    case Critical: return "ERROR";
    case Warning: return "WARN ";
    case Info: return "INFO ";
    case Debug: return "DEBUG";
    default: return "TRACE";
    }
}

} // namespace

FileLogger& FileLogger::instance()
{
    static FileLogger logger;
    return logger;
}

QString FileLogger::logFolder(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/logs");
}

bool FileLogger::open(const QString& dataFolder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File.isOpen())
        m_File.close();
    // The log carries phone numbers and addresses: folder and file are the user's alone.
    const QString folder = logFolder(dataFolder);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_File.setFileName(folder + QStringLiteral("/Tessel.log"));
    if (!m_File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    m_File.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

void FileLogger::close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_File.close();
}

QString FileLogger::filePath() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File.fileName();
}

void FileLogger::removeLogFiles(const QString& dataFolder)
{
    QDir folder(logFolder(dataFolder));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        folder.remove(name);
}

void FileLogger::write(Level level, const QByteArray& loggerName, const std::string& text)
{
    // The local time is read under the lock too: the C library's time-zone set-up behind it is
    // not safe to run on two threads at once.
    std::lock_guard<std::mutex> lock(m_Mutex);
    const QByteArray prefix = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
            + levelName(level) + ' ' + loggerName + ' ';
    if (m_File.isOpen()) {
        m_File.write(prefix);
        m_File.write(text.data(), static_cast<qint64>(text.size()));
        m_File.flush();
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace Logging
} // namespace Ulm
