// The QML window base, offscreen on the shared engine: loading and load errors, sizes, full
// screen after its delay, always on top, shortcuts, close handling, language changes and menus.
#include "tests/support/TempDir.h"
#include "tests/support/qml/QmlFaultGate.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/libqml/window/Window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJSValue>
#include <QKeyEvent>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using QML::Window;

std::string writeQml(const TestSupport::TempDir& dir, const std::string& name, const QByteArray& text)
{
    const std::string path = (dir / name).string();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// A window class with limits of its own and a close it can refuse.
class LimitedWindow : public Window {
public:
    LimitedWindow(QSize minimum, bool closes)
        : Window(false, false, false)
        , m_Minimum(minimum)
        , m_Closes(closes)
    {
    }
    QSize getMinimumWindowSize() const override { return m_Minimum; }
    bool handleClose() override { return m_Closes; }

private:
    QSize m_Minimum;
    bool m_Closes;
};

TEST(QmlWindow, LoadsItsRootFileAndSeesItsOwnNames)
{
    TestSupport::TempDir dir("qml-window");
    const std::string path = writeQml(dir, "Root.qml", R"(
import QtQuick 2.15
Rectangle {
    width: 320; height: 200
    property bool sawWindow: rootWindow === rootView && qmlHelper !== null && rootWindow.alwaysOnTop === false
    property string language: "text" + languageChangeProperty
    property string extra: helperObject.objectName
}
)");
    // The helper outlives the window that binds to it.
    QObject helper;
    helper.setObjectName(QStringLiteral("helper"));
    Window window(false, false, false);
    window.setContextProperty(QStringLiteral("helperObject"), &helper);
    ASSERT_TRUE(window.loadQML(QString::fromStdString(path), true));
    ASSERT_NE(window.rootObject(), nullptr);
    EXPECT_TRUE(window.rootObject()->property("sawWindow").toBool());
    EXPECT_EQ(window.rootObject()->property("language").toString(), QStringLiteral("text"));
    EXPECT_EQ(window.rootObject()->property("extra").toString(), QStringLiteral("helper"));
    EXPECT_EQ(window.size(), QSize(320, 200));
}

TEST(QmlWindow, ReportsEveryErrorOfABrokenFile)
{
    TestSupport::TempDir dir("qml-window");
    const std::string broken = writeQml(dir, "Broken.qml", R"(
import QtQuick 2.15
Rectangle {
    width: 10
    NoSuchType { }
}
)");
    struct Case {
        const char* name;
        QString path;
        QString mustMention;
    };
    // The broken file's fault is made on purpose, to see it reported.
    const TestSupport::QmlFaultGate::ExpectedFault unknownType(QRegularExpression(QStringLiteral("NoSuchType is not a type")));
    const Case cases[] = {
        {"unknown type", QString::fromStdString(broken), QStringLiteral("NoSuchType is not a type")},
        {"missing file", QString::fromStdString((dir / "Missing.qml").string()), QStringLiteral("Missing.qml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::LogCapture log;
        Window window(false, false, false);
        EXPECT_FALSE(window.loadQML(c.path, true));
        EXPECT_EQ(window.rootObject(), nullptr);
        const QStringList critical = log.lines(QtCriticalMsg);
        ASSERT_GE(critical.size(), 2) << critical.join('\n').toStdString();
        EXPECT_TRUE(critical.filter(c.mustMention).size() >= 1) << critical.join('\n').toStdString();
    }
}

TEST(QmlWindow, FitsItsContentWithinTheScreenAndItsMinimum)
{
    TestSupport::TempDir dir("qml-window");
    const int available = QGuiApplication::primaryScreen()->availableSize().height();
    struct Case {
        const char* name;
        QByteArray size;
        QSize minimum;
        QSize expected;
    };
    const Case cases[] = {
        {"empty root takes the minimum", "width: 0; height: 0", QSize(150, 90), QSize(150, 90)},
        {"small root grows to the minimum", "width: 100; height: 300", QSize(150, 90), QSize(150, 300)},
        // The caption and frame of the platform (31 pixels on Linux) come off the available height.
        {"tall root is cut to the screen", "width: 200; height: 100000", QSize(10, 10), QSize(200, available - 31)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file per case: the engine keeps what it compiled under the file's address.
        const std::string path = writeQml(dir, "Sized" + std::to_string(n++) + ".qml",
                                          "import QtQuick 2.15\nItem { " + c.size + " }\n");
        LimitedWindow window(c.minimum, true);
        ASSERT_TRUE(window.loadQML(QString::fromStdString(path), true));
        EXPECT_EQ(window.size(), c.expected);
        EXPECT_EQ(window.minimumSize(), c.minimum);
    }
}

TEST(QmlWindow, FullScreenChangesAfterItsDelayAndTheFlagsFollow)
{
    Window window(false, false, false);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QSignalSpy fullscreen(&window, &Window::isFullscreenChanged);

    QElapsedTimer elapsed;
    elapsed.start();
    window.setFullscreen(true);
    QCoreApplication::processEvents();
    // Read before the clock: while less than the delay has passed, nothing has changed yet.
    const bool changedEarly = window.isFullscreen();
    if (elapsed.elapsed() < 180) {
        EXPECT_FALSE(changedEarly);
    }
    ASSERT_TRUE(fullscreen.wait(60000));
    EXPECT_GE(elapsed.elapsed(), 180) << "the change waits 200 ms";
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_EQ(window.windowState(), Qt::WindowFullScreen);

    // Asking again for the state the window has changes nothing.
    window.setFullscreen(true);
    QTest::qWait(300);
    EXPECT_EQ(fullscreen.count(), 1);

    window.setFullscreen(false);
    ASSERT_TRUE(fullscreen.wait(60000));
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);

    // Leaving full screen returns to the maximised state the window had before.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 60000));
    window.setFullscreen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullscreen(); }, 60000));
    EXPECT_FALSE(window.isMaximized());
    window.setFullscreen(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isFullscreen(); }, 60000));
    EXPECT_TRUE(window.isMaximized());
}

TEST(QmlWindow, AlwaysOnTopSetsTheHintAndSignalsOnlyChanges)
{
    Window window(false, false, false);
    QSignalSpy changed(&window, &Window::alwaysOnTopChanged);
    EXPECT_TRUE(window.setAlwaysOnTop(true));
    EXPECT_TRUE(window.flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.setAlwaysOnTop(true));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(window.setProperty("alwaysOnTop", false));
    EXPECT_FALSE(window.flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(changed.count(), 2);

    Window onTop(true, false, false);
    EXPECT_TRUE(onTop.alwaysOnTop());
    EXPECT_TRUE(onTop.flags() & Qt::WindowStaysOnTopHint);
}

TEST(QmlWindow, ShortcutsRunQueuedAndTheKeyStillReachesTheContent)
{
    TestSupport::TempDir dir("qml-window");
    const std::string path = writeQml(dir, "Keys.qml", R"(
import QtQuick 2.15
Item {
    width: 100; height: 100
    property int keys: 0
    focus: true
    Keys.onPressed: keys += 1
}
)");
    Window window(false, false, false);
    ASSERT_TRUE(window.loadQML(QString::fromStdString(path), false));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActive(); }, 60000));

    int first = 0;
    int second = 0;
    const QKeySequence sequence(Qt::CTRL | Qt::Key_K);
    window.addShortcut(sequence, new Utils::Functor([&first] { ++first; }, &window));
    {
        UiTest::LogCapture log;
        window.addShortcut(sequence, new Utils::Functor([&second] { ++second; }, &window));
        EXPECT_EQ(log.lines(QtCriticalMsg).filter("condition: ( !m_ShortcutSequences.contains(shortcut) ) failed").size(), 1);
    }

    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(first, 0) << "the functor runs on a later turn of the event loop";
    EXPECT_EQ(window.rootObject()->property("keys").toInt(), 1) << "the key still reaches the content";
    ASSERT_TRUE(QTest::qWaitFor([&] { return first == 1; }, 60000)) << first;
    EXPECT_EQ(second, 0) << "the first registration stays";

    // The real key path of the window system, and a key without a shortcut.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first == 2; }, 60000)) << first;
    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 2);
}

TEST(QmlWindow, CloseShortcutAndCloseHandling)
{
    // A window that refuses to close stays open and alive.
    QPointer<LimitedWindow> stays = new LimitedWindow(QSize(), false);
    stays->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stays.data(), 60000));
    stays->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(stays.isNull());
    EXPECT_TRUE(stays->isVisible());
    delete stays.data();

    // Every window closes with the close-window shortcut, and a closed window goes away.
    QPointer<Window> closes = new Window(false, false, false);
    closes->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(closes.data(), 60000));
    // (A key press only: the window is gone before a release could reach it.)
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendEvent(closes.data(), &press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes.isNull(); }, 60000));
}

TEST(QmlWindow, LanguageChangeReachesTheQml)
{
    TestSupport::TempDir dir("qml-window");
    const std::string path = writeQml(dir, "Language.qml", R"(
import QtQuick 2.15
Item {
    // Counted outside the property system: a binding that wrote a property it reads would loop.
    readonly property var counter: ({ evaluations: 0 })
    property string text: { counter.evaluations += 1; return "x" + languageChangeProperty }
}
)");
    Window window(false, false, false);
    ASSERT_TRUE(window.loadQML(QString::fromStdString(path), false));
    const int before = window.rootObject()->property("counter").value<QJSValue>().property("evaluations").toInt();
    QSignalSpy changed(&window, &Window::languageChanged);
    QCoreApplication::postEvent(&window, new QEvent(QEvent::LanguageChange));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(window.rootObject()->property("counter").value<QJSValue>().property("evaluations").toInt(), before + 1);
}

TEST(QmlWindow, MenusWithoutEntriesAreRefused)
{
    Window window(false, false, false);
    Utils::Menu::MenuModel separatorsOnly(nullptr);
    auto* separator = new Utils::Menu::MenuItem(QString(), &separatorsOnly);
    separator->setIsSeparator(true);
    separatorsOnly.addMenuItem(separator);

    struct Case {
        const char* name;
        bool withMenu;
        Utils::Menu::MenuModel* model;
        QStringList logged;
    };
    const Case cases[] = {
        {"nothing", false, nullptr, {"null menu", "null menuModel"}},
        {"separators only", false, &separatorsOnly, {"null menu", "empty menuModel"}},
        {"empty menu", true, nullptr, {"empty menu", "null menuModel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QMenu> menu = c.withMenu ? new QMenu() : nullptr;
        QSignalSpy opened(&window, &Window::openQmlMenu);
        UiTest::LogCapture log;
        window.openMenu(menu, QPoint(), true, c.model);
        EXPECT_EQ(log.lines(QtCriticalMsg), c.logged);
        EXPECT_EQ(opened.count(), 0);
        EXPECT_TRUE(menu.isNull()) << "a menu to be deleted on close is deleted";
    }
}

TEST(QmlWindow, QmlMenuIsBuiltFromAQMenu)
{
    Window window(false, false, false);
    QMenu* menu = new QMenu();
    int triggered = 0;
    QAction* action = menu->addAction(QStringLiteral("First"));
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    menu->addSeparator();
    QSignalSpy opened(&window, &Window::openQmlMenu);
    QSignalSpy modelChanged(&window, &Window::menuModelChanged);

    window.openMenu(menu, QPoint(5, 6), false, nullptr);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toPoint(), QPoint(5, 6));
    EXPECT_EQ(modelChanged.count(), 1);
    Utils::Menu::MenuModel* model = window.menuModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->count(), 2);
    EXPECT_EQ(model->getItemAt(0)->text(), QStringLiteral("First"));
    EXPECT_EQ(model->getItemAt(1)->itemType(), Utils::Menu::ItemType::ESeparator);
    emit model->getItemAt(0)->deferredTrigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return triggered == 1; }, 60000)) << triggered;
    delete menu;
}

QAction* applicationAction(Providers::MenuActionId::Value id)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->menuActionProvider()->getAction(id) : nullptr;
}

TEST(QmlWindow, ApplicationShortcutsTriggerTheApplicationsActions)
{
    Window window(false, false, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    QAction* quit = applicationAction(Providers::MenuActionId::ActionQuit);
    QAction* signOut = applicationAction(Providers::MenuActionId::ActionSignOut);
    ASSERT_TRUE(quit && signOut);
    QSignalSpy quitSpy(quit, &QAction::triggered);
    QSignalSpy signOutSpy(signOut, &QAction::triggered);

    QKeyEvent quitKey(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window, &quitKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitSpy.count() == 1; }, 60000)) << quitSpy.count();
    QKeyEvent signOutKey(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window, &signOutKey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return signOutSpy.count() == 1; }, 60000)) << signOutSpy.count();
    EXPECT_EQ(quitSpy.count(), 1);

    // A window without the application's shortcuts ignores them.
    Window plain(false, false, false);
    QCoreApplication::sendEvent(&plain, &quitKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(quitSpy.count(), 1);
}

TEST(QmlWindow, NativeMenuClosesWhenTheWindowMoves)
{
    auto& settings = Ulm::Setting::Settings::applicationSettings();
    settings.setValue(55, false);
    Window window(false, false, false);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

    QPointer<QMenu> menu = new QMenu();
    menu->addAction(QStringLiteral("Copy"));
    QSignalSpy qmlMenu(&window, &Window::openQmlMenu);
    window.openMenu(menu, QPoint(10, 10), true, nullptr);
    EXPECT_EQ(qmlMenu.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu && menu->isVisible(); }, 60000));
    window.setPosition(140, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 60000));
    settings.remove(55);
}

TEST(QmlWindow, LostRenderingContextTellsTheUserAndQuits)
{
    QAction* quit = applicationAction(Providers::MenuActionId::ActionQuit);
    ASSERT_NE(quit, nullptr);
    QSignalSpy quitSpy(quit, &QAction::triggered);
    Window window(false, false, false);

    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
            if (!box || !box->isVisible())
                continue;
            title = box->windowTitle();
            text = box->ui_message_window_dialog.messageText->text();
            box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        }
    });
    UiTest::LogCapture log;
    QMetaObject::invokeMethod(&window, "onSceneGraphError",
                              Q_ARG(QQuickWindow::SceneGraphError, QQuickWindow::ContextNotAvailable),
                              Q_ARG(QString, QStringLiteral("context lost")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Error rendering window content: context lost")));
    EXPECT_EQ(title, QStringLiteral("Unable to Show Content"));
    EXPECT_TRUE(text.contains(QStringLiteral("The client will exit."))) << text.toStdString();
    EXPECT_EQ(quitSpy.count(), 1) << "nobody is signed in: the program quits";
}

TEST(QmlWindow, FrameClicksAndTheShownDesktopConcernOnlyThisWindow)
{
    Window window(false, false, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    Window other(false, false, false);
    QSignalSpy clicked(&window, &Window::ncAreaClicked);
    QMetaObject::invokeMethod(&window, "onNCAreaClicked", Q_ARG(WId, other.winId()));
    EXPECT_EQ(clicked.count(), 0);
    QMetaObject::invokeMethod(&window, "onNCAreaClicked", Q_ARG(WId, window.winId()));
    EXPECT_EQ(clicked.count(), 1);

    bool handled = false;
    QMetaObject::invokeMethod(&window, "onDesktopVisibleChanged", Q_RETURN_ARG(bool, handled), Q_ARG(bool, true));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(window.isVisible());
    QMetaObject::invokeMethod(&other, "onDesktopVisibleChanged", Q_RETURN_ARG(bool, handled), Q_ARG(bool, true));
    EXPECT_FALSE(handled) << "a hidden window stays hidden";
    EXPECT_FALSE(other.isVisible());
}

} // namespace

namespace {

// A window class that adds an image provider of its own to the shared engine.
class ProviderWindow : public QML::Window {
public:
    explicit ProviderWindow(const QString& id)
        : Window(false, false, false)
    {
        engine()->addImageProvider(id, new QQuickImageProvider(QQmlImageProviderBase::Image));
        m_ImageProviderIds << id;
    }
};

TEST(QmlWindow, ImageProvidersOfAWindowGoWithIt)
{
    auto* window = new ProviderWindow(QStringLiteral("test_window_images"));
    QQmlEngine* engine = window->engine();
    ASSERT_NE(engine->imageProvider(QStringLiteral("test_window_images")), nullptr);
    QSignalSpy closing(window, &QML::Window::closing);
    delete window;
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(engine->imageProvider(QStringLiteral("test_window_images")), nullptr);
}

} // namespace
