#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace UiTest {

// Starts Xvfb with the given screens on a display it picks itself; the display (":N"), or empty
// when Xvfb is missing or did not start within the bound. The server listens on the abstract
// socket only: a server trying a display number that another one holds fails on that socket and
// tries the next, where a socket file could be unlinked and bound anew by a second server. It does
// not reset when its last client goes (a probe of a test leaving before the window manager came
// would clear the root window under it). Its messages are not kept: nothing reads them.
inline QString startXvfb(QProcess& server, const QStringList& screenArguments, int timeoutMs = 60000)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return QString();
    server.setStandardErrorFile(QProcess::nullDevice());
    // The server writes the number of the display it took to the given descriptor.
    server.start(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1")} + screenArguments
                               + QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-nolisten"), QStringLiteral("unix"),
                                             QStringLiteral("-noreset")});
    if (!server.waitForStarted(timeoutMs))
        return QString();
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains('\n') && waited.elapsed() < timeoutMs && server.state() == QProcess::Running) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
    }
    out += server.readAllStandardOutput();
    return out.contains('\n') ? QStringLiteral(":") + QString::fromLatin1(out.trimmed()) : QString();
}

// Ends a process of the test: asked first, killed when it does not go.
inline void stopProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished(30000);
}

} // namespace UiTest
