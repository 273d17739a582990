// The tray icon: its context menu as the application fills and empties it, and, on a real X server
// with a notification area, that a double click on the docked icon opens the application.
#include "tests/support/TempDir.h"
#include "tests/support/WaitScale.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/XServer.h"
#include "ui/pc/Tray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleHints>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu as the user reads it: sub-menus by title, "---" for a separator, actions by text.
QStringList entries(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            result << QStringLiteral("---");
        else if (action->menu())
            result << QStringLiteral("[") + action->menu()->title() + QStringLiteral("]");
        else
            result << action->text();
    }
    return result;
}

struct Actions {
    std::unique_ptr<QAction> signOut = std::make_unique<QAction>(QStringLiteral("Sign Out"));
    std::unique_ptr<QAction> quit = std::make_unique<QAction>(QStringLiteral("Quit"));
    std::unique_ptr<QAction> about = std::make_unique<QAction>(QStringLiteral("About"));
    std::unique_ptr<QAction> open = std::make_unique<QAction>(QStringLiteral("Open"));
};

// The context menu: added menus on top in their order, then Open, About and Quit, each group
// followed by a separator but the last; what is missing or deleted leaves no trace.
TEST(Tray, MenuFollowsItsActionsAndMenus)
{
    enum Step { None, AddTwo, AddTwoThenClear, AddTwoDeleteFirst, DeleteAbout };
    struct Case {
        const char* name;
        bool signOut, quit, about, open;
        Step step;
        QStringList expected;
    };
    const QString sep = QStringLiteral("---");
    const Case cases[] = {
        {"all actions", true, true, true, true, None, {"Open", sep, "About", sep, "Quit"}},
        {"no about", true, true, false, true, None, {"Open", sep, "Quit"}},
        {"no open", true, true, true, false, None, {"About", sep, "Quit"}},
        {"no quit", true, false, true, true, None, {"Open", sep, "About", sep}},
        {"nothing", false, false, false, false, None, {}},
        {"two menus", true, true, true, true, AddTwo,
         {"[Dialing Service]", sep, "[Second]", sep, "Open", sep, "About", sep, "Quit"}},
        {"two menus cleared", true, true, true, true, AddTwoThenClear, {"Open", sep, "About", sep, "Quit"}},
        {"first menu deleted", true, true, true, true, AddTwoDeleteFirst,
         {"[Second]", sep, "Open", sep, "About", sep, "Quit"}},
        {"about deleted", true, true, true, true, DeleteAbout, {"Open", sep, "Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actions a;
        QObject parent;
        auto* tray = new Tray(c.signOut ? a.signOut.get() : nullptr, c.quit ? a.quit.get() : nullptr,
                              c.about ? a.about.get() : nullptr, c.open ? a.open.get() : nullptr, &parent);
        auto dialing = std::make_unique<QMenu>(QStringLiteral("Dialing Service"));
        auto second = std::make_unique<QMenu>(QStringLiteral("Second"));
        switch (c.step) {
        case None: break;
        case AddTwo:
            tray->addMenu(dialing.get());
            tray->addMenu(second.get());
            break;
        case AddTwoThenClear:
            tray->addMenu(dialing.get());
            tray->addMenu(second.get());
            tray->clearMenus();
            break;
        case AddTwoDeleteFirst:
            tray->addMenu(dialing.get());
            tray->addMenu(second.get());
            dialing.reset();
            tray->rebuildMenu();
            break;
        case DeleteAbout:
            a.about.reset();
            tray->rebuildMenu();
            break;
        }
        EXPECT_EQ(entries(tray->menu()), c.expected);
        EXPECT_FALSE(tray->menu()->actions().contains(a.signOut.get())) << "sign-out has no entry";
    }
}

// What the icon shows, and which activations open the application.
TEST(Tray, IconAndActivation)
{
    Actions a;
    UiTest::LogCapture log;
    QPointer<Tray> tray = new Tray(a.signOut.get(), a.quit.get(), a.about.get(), a.open.get(), qApp);
    // Offscreen there is no notification area: said once, and the program goes on.
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("No system tray available: the program runs without its tray icon")), 1);
    QPointer<QMenu> menu = tray->menu();
    EXPECT_EQ(menu->title(), QStringLiteral("Testing"));
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_NEAR(menu->windowOpacity(), 0.9, 0.01);
    EXPECT_EQ(tray->trayIcon()->contextMenu(), menu.data());
    EXPECT_EQ(tray->trayIcon()->toolTip(), QCoreApplication::applicationName());
    EXPECT_FALSE(tray->trayIcon()->icon().isNull()) << "the application's icon";
    EXPECT_TRUE(tray->trayIcon()->isVisible());
    emit tray->hide();
    EXPECT_FALSE(tray->trayIcon()->isVisible());
    emit tray->show();
    EXPECT_TRUE(tray->trayIcon()->isVisible());

    QSignalSpy opened(a.open.get(), &QAction::triggered);
    for (QSystemTrayIcon::ActivationReason reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::MiddleClick,
                                                     QSystemTrayIcon::Context, QSystemTrayIcon::Unknown})
        emit tray->trayIcon()->activated(reason);
    EXPECT_EQ(opened.count(), 0) << "only a double click opens the application";
    emit tray->trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(opened.count(), 1);
    a.open.reset();
    // The action is gone: a double click does nothing.
    emit tray->trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    delete tray.data();
    EXPECT_TRUE(menu.isNull()) << "the tray deletes its menu";
}

// An X server with trayer's notification area on it.
class TrayScreen {
public:
    TrayScreen()
    {
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (trayer.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        const QString display = UiTest::startXvfb(m_Server, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                             QStringLiteral("1280x1024x24")});
        if (display.isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_Trayer.setProcessEnvironment(env);
        m_Trayer.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                                QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--height"),
                                QStringLiteral("32"), QStringLiteral("--iconspacing"), QStringLiteral("4")});
        if (m_Trayer.waitForStarted(60000))
            m_Display = display;
    }
    ~TrayScreen()
    {
        UiTest::stopProcess(m_Trayer);
        UiTest::stopProcess(m_Server);
    }
    QString display() const { return m_Display; }

private:
    QProcess m_Server;
    QProcess m_Trayer;
    QString m_Display;
};

// Sends clicks with xdotool to a point of the screen.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// On a real notification area: the icon docks; single and middle clicks do nothing, a double
// click opens the application.
TEST(TrayOnScreen, DoubleClickOnTheDockedIconOpensTheApplication)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in a new process of this program on the server's display, with a home of
    // its own; that process starts no server.
    std::unique_ptr<TrayScreen> screen;
    std::unique_ptr<TestSupport::TempDir> home;
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        screen = std::make_unique<TrayScreen>();
        ASSERT_FALSE(screen->display().isEmpty()) << "Xvfb, trayer and xdotool are needed (scripts/install-deps)";
        home = std::make_unique<TestSupport::TempDir>("tessel-tray");
        ::setenv("TESSEL_UI_TEST_HOME", home->str().c_str(), 1);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", screen->display().toLatin1());
    }
    EXPECT_EXIT(
        {
            QStringList failures;
            Actions a;
            // No session bus here: the icon docks through the X notification area.
            UiTest::check(failures, UiTest::waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
                          "notification area");
            Tray tray(a.signOut.get(), a.quit.get(), a.about.get(), a.open.get(), nullptr);
            QList<QSystemTrayIcon::ActivationReason> activations;
            QObject::connect(tray.trayIcon(), &QSystemTrayIcon::activated,
                             [&activations](QSystemTrayIcon::ActivationReason reason) { activations << reason; });
            QSignalSpy opened(a.open.get(), &QAction::triggered);
            // A loaded machine may hold the second click of a pair back past the platform's
            // interval: here the two clicks of a pair count as one double click however far the
            // load puts them apart.
            QGuiApplication::styleHints()->setMouseDoubleClickInterval(TestSupport::scaledMs(60000));
            // The icon's window is shown once the notification area has docked it (before that
            // it is not on the screen at all, and a click would go past it).
            QPointer<QWidget> icon;
            UiTest::check(failures, UiTest::waitFor([&] {
                              for (QWidget* widget : QApplication::topLevelWidgets())
                                  if (widget->inherits("QSystemTrayIconSys") && widget->isVisible() &&
                                      widget->width() > 0 && widget->windowHandle() &&
                                      widget->windowHandle()->isExposed())
                                      icon = widget;
                              return !icon.isNull();
                          }),
                          "docked icon");
            if (!icon)
                UiTest::finish(failures, "");
            // The pointer goes onto the icon wherever the notification area placed it; the clicks
            // follow once the icon has it.
            UiTest::check(failures,
                          xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                                   QString::number(icon->winId()), QString::number(icon->width() / 2),
                                   QString::number(icon->height() / 2)}),
                          "mouse on the icon");
            UiTest::check(failures, UiTest::waitFor([&] { return icon && icon->underMouse(); }), "pointer on the icon");

            const auto reasonsSeen = [&](QSystemTrayIcon::ActivationReason reason) {
                return int(activations.count(reason));
            };
            // A single click reaches the icon as Trigger, a middle click as MiddleClick (the other
            // button also keeps the next left click from pairing with the first): neither opens.
            UiTest::check(failures, xdotool({QStringLiteral("click"), QStringLiteral("1")}), "single click");
            UiTest::check(failures, UiTest::waitFor([&] { return reasonsSeen(QSystemTrayIcon::Trigger) >= 1; }),
                          "single click arrives");
            UiTest::check(failures, xdotool({QStringLiteral("click"), QStringLiteral("2")}), "middle click");
            UiTest::check(failures, UiTest::waitFor([&] { return reasonsSeen(QSystemTrayIcon::MiddleClick) >= 1; }),
                          "middle click arrives");
            UiTest::check(failures, opened.isEmpty() && reasonsSeen(QSystemTrayIcon::DoubleClick) == 0,
                          "single and middle clicks open nothing");

            UiTest::check(failures,
                          xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                   QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("1")}),
                          "double click");
            UiTest::check(failures, UiTest::waitFor([&] { return !opened.isEmpty(); }), "the application opens");
            UiTest::check(failures, reasonsSeen(QSystemTrayIcon::DoubleClick) >= 1, "double click arrives");
            UiTest::check(failures, opened.count() == reasonsSeen(QSystemTrayIcon::DoubleClick),
                          "each double click opens the application once");
            UiTest::finish(failures, "TRAY DONE");
        },
        ::testing::ExitedWithCode(0), "TRAY DONE");
    if (screen) {
        ::unsetenv("TESSEL_UI_TEST_HOME");
        qputenv("QT_QPA_PLATFORM", oldPlatform);
        if (hadDisplay)
            qputenv("DISPLAY", oldDisplay);
        else
            qunsetenv("DISPLAY");
    }
}

} // namespace
