/*
 * Installs a message handler that stores lines in a shared list, then replays them through
 * whichever handler is in place at release. The state is global to the file and guarded by one
 * mutex, because any thread may log while lines are held. Replay happens after the mutex is let
 * go.
 */
#include "ui/pc/Logging/HeldMessages.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <mutex>
#include <QString>

namespace Logging {
namespace {

// Owns copies of the texts, since a QMessageLogContext merely points at strings that may not
// outlive the call.
struct Line {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString message;
};

std::mutex mutex;
bool holding = false;
QList<Line> lines;
int dropped = 0;
QtMessageHandler previousHandler = nullptr;

QByteArray copy(const char* text)
{
    // Null stays a null array, distinct from an empty one, so that orNull can give the null back
    // at replay.
    return text ? QByteArray(text) : QByteArray();
}

void holdingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // With 1003 lines, the first 1000 are kept and dropped ends at 3.
    if (lines.size() >= HeldMessages::kMaxLines) {
        ++dropped;
        return;
    }
    lines.append({type, copy(context.file), context.line, copy(context.function), copy(context.category), message});
}

const char* orNull(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

} // namespace

HeldMessages::HeldMessages()
{
    const std::lock_guard<std::mutex> lock(mutex);
    holding = true;
    lines.clear();
    dropped = 0;
    previousHandler = qInstallMessageHandler(holdingHandler);
}

HeldMessages::~HeldMessages()
{
    release();
}

void HeldMessages::release()
{
    QList<Line> held;
    int droppedLines = 0;
    QtMessageHandler handler = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // A second call, such as the destructor's after an explicit release, stops here.
        if (!holding)
            return;
        holding = false;
        // The handler installed since (the logging one, or the silent one); when nobody installed
        // one, the one from before comes back.
        handler = qInstallMessageHandler(previousHandler);
        // Installing is the way to learn the current handler. If it was still the holding one, the
        // earlier handler is now back and takes the lines; otherwise the newer one is put back.
        if (handler == holdingHandler)
            handler = previousHandler;
        else
            qInstallMessageHandler(handler);
        held.swap(lines);
        droppedLines = dropped;
    }
    for (const Line& line : held) {
        // The context points into held, which lives until the replay is over.
        const QMessageLogContext context(orNull(line.file), line.line, orNull(line.function), orNull(line.category));
        if (handler)
            handler(line.type, context, line.message);
        else
            qt_message_output(line.type, context, line.message);
    }
    if (droppedLines > 0)
        qWarning("%d start-up log lines were dropped", droppedLines);
}

} // namespace Logging
