/*
 * Installs a process-wide Qt message handler that keeps a copy of log lines for a test to query
 * afterwards. A line is first passed to the secret search, then stored under a mutex with its
 * type, and warnings and worse go on to the handler that was active before. The queries all build
 * on lines(), which copies the matches out under the lock. The store is shared by all instances,
 * so a new capture empties it and only one should live at a time.
 */
#include "tests/ui/LogCapture.h"

#include "tests/support/SecretSearch.h"

#include <QList>
#include <QPair>

#include <atomic>
#include <mutex>

namespace UiTest {

namespace {
// Lines may come from pool threads (background clean-ups) while the test reads them.
std::mutex capturedMutex;
QList<QPair<QtMsgType, QString>> captured;
std::atomic<QtMessageHandler> previous{nullptr};

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    TestSupport::SecretSearch::inspect(message.toStdString(), "program log line");
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        captured.append({type, message});
    }
    // Forwarding happens after the lock is released: the mutex is not recursive, so a next handler
    // that logs something itself would otherwise deadlock here.
    const QtMessageHandler next = previous.load();
    if (next && type != QtDebugMsg && type != QtInfoMsg)
        next(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        captured.clear();
    }
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous.load());
    previous = nullptr;
}

QStringList LogCapture::lines(QtMsgType type) const
{
    QStringList result;
    std::lock_guard<std::mutex> lock(capturedMutex);
    for (const auto& line : captured) {
        if (line.first == type)
            result << line.second;
    }
    return result;
}

bool LogCapture::contains(QtMsgType type, const QString& text) const
{
    return count(type, text) > 0;
}

int LogCapture::count(QtMsgType type, const QString& text) const
{
    // QStringList::count compares whole strings, so a line that merely contains the text is not
    // counted.
    return lines(type).count(text);
}

bool LogCapture::containsStart(QtMsgType type, const QString& text) const
{
    return countStart(type, text) > 0;
}

int LogCapture::countStart(QtMsgType type, const QString& text) const
{
    int n = 0;
    for (const QString& line : lines(type))
        n += line.startsWith(text) ? 1 : 0;
    return n;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.clear();
}

} // namespace UiTest
