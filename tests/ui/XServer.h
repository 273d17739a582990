#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace UiTest {

// Starts Xvfb with the given screens on a display it picks itself; the display (":N"), or empty
// when Xvfb is missing or did not start.
inline QString startXvfb(QProcess& server, const QStringList& screenArguments)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return QString();
    // The server writes the number of the display it took to the given descriptor.
    server.start(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1")} + screenArguments
                               + QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(60000))
        return QString();
    QByteArray out;
    for (int waited = 0; !out.contains('\n') && waited < 60000; waited += 100) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
    }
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
