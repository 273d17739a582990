#include "outside/kdtoolbox/UiWatchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(UiWatchdog, NoticesABlockedGuiThread)
{
    std::unique_ptr<QCoreApplication> ownApplication;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "outside_tests";
        static char* argv[] = {name, nullptr};
        ownApplication = std::make_unique<QCoreApplication>(argc, argv);
    }

    UiWatchdog watchdog;
    watchdog.start(50);
    EXPECT_TRUE(watchdog.isRunning());
    QCoreApplication::processEvents();
    // The GUI thread does not answer until the watchdog has noticed (at most a minute: on a loaded
    // machine its thread may be late).
    QElapsedTimer blocked;
    blocked.start();
    while (watchdog.blockedCount() < 1 && blocked.elapsed() < 60000)
        QThread::msleep(10);
    QCoreApplication::processEvents();
    EXPECT_GE(watchdog.blockedCount(), 1);
    watchdog.stop();
    EXPECT_FALSE(watchdog.isRunning());
}

} // namespace
