#include "tests/ui/LogCapture.h"

#include "tests/support/SecretSearch.h"

#include <QList>
#include <QPair>

namespace UiTest {

namespace {
QList<QPair<QtMsgType, QString>> captured;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    TestSupport::SecretSearch::inspect(message.toStdString(), "program log line");
    captured.append({type, message});
    if (previous && type != QtDebugMsg && type != QtInfoMsg)
        previous(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    captured.clear();
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    previous = nullptr;
}

QStringList LogCapture::lines(QtMsgType type) const
{
    QStringList result;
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
    captured.clear();
}

} // namespace UiTest
