#pragma once

#include "tests/support/WaitScale.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/support/TempDir.h"
#include "ui/pc/Dialogs/MessageWindow.h"

namespace UiTest {

// Collects what did not hold in a child process (which reports instead of failing by itself).
inline void check(QStringList& failures, bool ok, const QString& what)
{
    if (!ok)
        failures << what;
}

// Ends a child process: 0 with the marker when every check held, else 3 with the failures. The
// process ends without unwinding; with removeHome its own home folder goes first.
[[noreturn]] inline void finish(const QStringList& failures, const char* marker, bool removeHome = true)
{
    if (failures.isEmpty())
        std::fprintf(stderr, "%s\n", marker);
    else
        std::fprintf(stderr, "FAILED: %s\n", failures.join(QStringLiteral("; ")).toUtf8().constData());
    std::fflush(stderr);
    if (removeHome)
        QDir(QString::fromLocal8Bit(qgetenv("HOME"))).removeRecursively();
    TestSupport::removeTempDirs();
    std::_Exit(failures.isEmpty() ? 0 : 3);
}

// Runs the event loop until done() holds or the time is up; done()'s last answer.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    const int bound = TestSupport::scaledMs(timeoutMs);
    while (!done() && timer.elapsed() < bound)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The message box on the screen after the events so far, if any.
inline Dialogs::MessageWindow* visibleMessageBox()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace UiTest
