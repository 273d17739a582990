// The hidden diagnostic windows and the key chords that open them: the QML logger window, the
// style view and the session debug window, offscreen, with keys typed as a user types them.
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionModel.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/ShortcutHandler.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/QmlLoggerWindow.h"
#include "ui/pc/libqml/components/SessionDebugWindow.h"
#include "ui/pc/libqml/components/StyleView.h"
#include "ui/pc/libqml/items/Logger.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Utils::KeyboardShortcuts;
using Utils::ShortcutHandler;

// Modifiers held for each chord typed in these tests. The same letters typed without them open
// nothing, which the end of ChordKeysAddUpUntilAnyRelease checks.
constexpr Qt::KeyboardModifiers kChord = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

// A plain window that records the keys it receives, modifier keys left out.
class KeyWindow : public QWindow {
public:
    // Keys in order of arrival, repeats included. Nothing clears the list, so a test compares
    // everything typed since the fixture was built.
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // QTest sends separate presses for the modifiers of a key, so one F11 chord arrives as
        // Control, Alt, Shift and F11. The filter leaves just F11 in the list.
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Shift && key != Qt::Key_Meta)
            pressed << key;
    }
};

// Returns whether the condition came true within the limit. Callers have to assert on the result,
// because the condition may still be false when the wait ends.
bool waitFor(const std::function<bool()>& done)
{
    return UiTest::waitFor(done, 60000);
}

// A null root gives null, so a failed lookup can be passed straight into the next one. The search
// is recursive and returns one match, so for names repeated in each row of a list the root has to
// be the row itself.
QQuickItem* findItem(QObject* root, const QString& name)
{
    return root ? root->findChild<QQuickItem*>(name) : nullptr;
}

// The settings, the style, the logger window and the style view are reached through static
// accessors and outlive a single test. SetUp and TearDown put them back so that no test depends on
// the one before it.
class DiagnosticWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any window exists, so that windows read default settings and not a choice
        // stored by an earlier test.
        Ulm::Setting::Settings::reset();
        registerQmlTypes();
        // A fatal failure here makes gtest skip the test body, so no test runs without the shared
        // engine.
        ASSERT_NE(Utils::SharedQmlEngineHelper::getSharedQmlEngine(), nullptr);
        // A style is made only if none exists yet. m_OwnStyle then stays empty for a style that
        // belongs to someone else, and the fixture does not delete it.
        if (!QML::Style::instance())
            m_OwnStyle = std::make_unique<QML::Style>();
        target.resize(100, 100);
        target.show();
    }

    void TearDown() override
    {
        // Either pointer may be null when the test opened no such window or has already deleted
        // it; deleting null does nothing. The windows go here, while m_OwnStyle is still alive,
        // because members are destroyed only after TearDown.
        delete QML::QmlLoggerWindow::m_Instance;
        delete QML::StyleView::instance();
        QCoreApplication::processEvents();
        Ulm::Setting::Settings::reset();
    }

    // Leaves the key down, so that a test can hold several keys at once and build up a chord of
    // more than one letter.
    void press(int key) { QTest::keyPress(&target, static_cast<Qt::Key>(key), kChord); }
    void release(int key) { QTest::keyRelease(&target, static_cast<Qt::Key>(key), kChord); }
    // A complete single-key chord. The closing release matters: without it the key would still
    // count towards the next chord.
    void chord(int key)
    {
        press(key);
        release(key);
    }

    // Holds the style only when SetUp had to create it. It is declared before target, so it is
    // destroyed after that window.
    std::unique_ptr<QML::Style> m_OwnStyle;
    KeyWindow target;
};

TEST_F(DiagnosticWindowsTest, LoggerChordOpensOneWindowAndANewOneAfterDeletion)
{
    // The handler is never told about target, yet it has to notice keys typed there. The tests
    // rely on it watching keys for the whole application.
    ShortcutHandler handler(nullptr);
    EXPECT_EQ(handler.shortcuts().values(), QStringList({"showStyleView", "showQmlLoggerWindow"}));

    chord(Qt::Key_F11);
    // A QPointer turns null when the window is deleted, so the later comparison and the delete
    // never work on a stale address.
    QPointer<QML::QmlLoggerWindow> first = QML::QmlLoggerWindow::m_Instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "QML Logger");
    EXPECT_EQ(first->size(), QSize(600, 800));
    EXPECT_TRUE(first->isVisible());
    // The chord's key still reaches the window it was typed in.
    EXPECT_EQ(target.pressed, QList<int>({Qt::Key_F11}));

    // With a window already open, the chord must bring back the same object and not create a
    // second one.
    chord(Qt::Key_F11);
    EXPECT_EQ(QML::QmlLoggerWindow::m_Instance, first.data());

    // Deleting the window has to clear m_Instance as well. A pointer left behind would dangle, and
    // the next chord could not tell that a new window is needed.
    delete first.data();
    EXPECT_EQ(QML::QmlLoggerWindow::m_Instance, nullptr);
    chord(Qt::Key_F11);
    ASSERT_NE(QML::QmlLoggerWindow::m_Instance, nullptr);
    EXPECT_TRUE(QML::QmlLoggerWindow::m_Instance->isVisible());
}

TEST_F(DiagnosticWindowsTest, ChordKeysAddUpUntilAnyRelease)
{
    ShortcutHandler handler(nullptr);
    ASSERT_EQ(QML::StyleView::instance(), nullptr);

    // C then S (0x43 + 0x53 = 150) with the three modifiers; a release in between starts over.
    press(Qt::Key_C);
    // This release drops the 67 (0x43) of C, so the S that follows counts 83 alone and does not
    // reach 150.
    release(Qt::Key_C);
    press(Qt::Key_S);
    release(Qt::Key_S);
    EXPECT_EQ(QML::StyleView::instance(), nullptr);

    press(Qt::Key_C);
    // If the repeat were added, the sum would be 67 + 67 + 83 = 217 and the view would not open.
    press(Qt::Key_C); // a repeated press adds nothing
    press(Qt::Key_S);
    // Checked while C and S are still held: the window opens on the press that completes the sum,
    // not on a release.
    QPointer<QML::StyleView> view = QML::StyleView::instance();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->title(), "Style view");
    EXPECT_NE(view->rootObject(), nullptr);
    release(Qt::Key_S);
    release(Qt::Key_C);
    // The list covers both rounds: C and S from the first, then C, C and S. The repeated press is
    // delivered to the window although the chord does not count it.
    EXPECT_EQ(target.pressed, QList<int>({Qt::Key_C, Qt::Key_S, Qt::Key_C, Qt::Key_C, Qt::Key_S}));

    // Without the modifiers the same keys are no chord.
    delete view.data();
    // Both keys are down together here, so the missing modifiers are the one difference from the
    // chord that opened the view.
    QTest::keyPress(&target, Qt::Key_C);
    QTest::keyPress(&target, Qt::Key_S);
    QTest::keyRelease(&target, Qt::Key_S);
    EXPECT_EQ(QML::StyleView::instance(), nullptr);
}

TEST_F(DiagnosticWindowsTest, SessionChordOnlyWhileRegistered)
{
    ShortcutHandler handler(nullptr);
    QSignalSpy shown(&handler, &ShortcutHandler::showSessionDebugWindow);
    QSignalSpy changed(&handler, &ShortcutHandler::shortcutsChanged);

    // Before the session shortcuts are enabled the chord is unknown, so the signal must not be
    // sent.
    chord(Qt::Key_N);
    EXPECT_EQ(shown.size(), 0);

    UiTest::LogCapture log;
    // A null config is refused with a critical message and leaves the shortcuts as they were,
    // which is why shortcutsChanged stays at 0.
    handler.enableSessionShortcuts(nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "config failed. Returning from failed assertion"));
    EXPECT_EQ(changed.size(), 0);

    Ulm::Configuration::Config config;
    handler.enableSessionShortcuts(&config);
    EXPECT_EQ(changed.size(), 1);
    chord(Qt::Key_N);
    EXPECT_EQ(shown.size(), 1);

    // Removal goes by key sequence, not by member name. The sequence comes from the shared table,
    // so the test keeps working if the keys are changed there.
    handler.removeShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowSessionDebugWindow));
    EXPECT_EQ(changed.size(), 2);
    chord(Qt::Key_N);
    EXPECT_EQ(shown.size(), 1);

    // Members are called by name; an unknown one is logged and ignored.
    handler.shortcutLinkClicked("showSessionDebugWindow");
    // The chord was removed above, yet the link still works: the name is invoked directly and is
    // not looked up among the registered shortcuts.
    EXPECT_EQ(shown.size(), 2);
    log.clear();
    handler.shortcutLinkClicked("toggleSingleClick");
    handler.shortcutLinkClicked("noSuchMember");
    // Two names were clicked and one failure is expected. A count of 2 would mean that
    // toggleSingleClick can no longer be invoked by name.
    EXPECT_EQ(log.count(QtCriticalMsg, "QMetaObject::invokeMethod(this, name.toUtf8().constData()) failed"), 1);
}

TEST_F(DiagnosticWindowsTest, LoggerWindowShowsWarningsAndKeepsTheStartupChoice)
{
    QML::QmlLoggerWindow window;
    QSignalSpy choice(&window, &QML::QmlLoggerWindow::alwaysShowOnStartupChanged);
    EXPECT_TRUE(window.alwaysShowOnStartup());
    // The value is already true, and the setter is still expected to signal. Skipping the signal
    // for an unchanged value would break this test.
    window.setAlwaysShowOnStartup(true);
    // Fatal on purpose, because the next line reads the first recorded signal and needs it to
    // exist.
    ASSERT_EQ(choice.size(), 1);
    EXPECT_TRUE(choice.at(0).at(0).toBool());

    ASSERT_TRUE(window.loadQML("qrc:/windows/QmlLoggerWindow/QmlLoggerWindow.qml", true));
    QQuickItem* text = findItem(window.rootObject(), "warningsText");
    QQuickItem* check = findItem(window.rootObject(), "alwaysShowOnStartup");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->property("checked").toBool());

    window.setAlwaysShowOnStartup(false);
    // Key 44 holds the choice. The fallback passed here is true, so a false result can only come
    // from a value that was really stored.
    EXPECT_FALSE(Ulm::Setting::Settings::applicationSettings().value(44, true).toBool());
    // The check box was loaded while the choice was true, so this shows that it follows the window
    // without a reload.
    EXPECT_FALSE(check->property("checked").toBool());

    QQmlEngine* engine = window.engine();
    // QML singletons belong to an engine, so the logger is taken from the engine of this window.
    // The result is null if the type is not registered under this module, version and name.
    auto* logger = engine->singletonInstance<QML::Logger*>(qmlTypeId("Quillon", 2, 0, "Logger"));
    ASSERT_NE(logger, nullptr);
    // The signal is emitted by hand, so no faulty QML has to be loaded to produce a warning.
    emit logger->qmlWarningMessageAdded("first");
    emit logger->qmlWarningMessageAdded("second");
    // Each message is appended with an empty line after it, in order of arrival, which is why the
    // text also ends in two line breaks.
    EXPECT_EQ(text->property("text").toString(), "first\n\nsecond\n\n");
}

TEST_F(DiagnosticWindowsTest, SessionDebugWindowFollowsItsModel)
{
    QML::SessionDebugWindow window;
    EXPECT_EQ(window.getMinimumWindowSize(), QSize(745, 100));
    ASSERT_TRUE(window.loadQML("qrc:/windows/SessionDebugWindow/SessionDebugWindow.qml", true));
    window.show();
    QQuickItem* heading = findItem(window.rootObject(), "sessionsHeading");
    QQuickItem* list = findItem(window.rootObject(), "sessionsList");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(heading->property("text").toString(), "Sessions: 0");

    Ulm::Sessions::SubSession sip(Ulm::Sessions::SubSession::Sip);
    Ulm::Sessions::SubSession chat(Ulm::Sessions::SubSession::Xmpp);
    sip.setState(Ulm::Sessions::SubSession::Connected);
    sip.setCurrentHost("sip.example.org");
    chat.setState(Ulm::Sessions::SubSession::Reconnecting);
    // Made with new because the test deletes it further down while the window still shows it.
    auto* model = new Ulm::Sessions::SessionModel;
    model->addSubSession(&sip);
    model->addSubSession(&chat);

    QSignalSpy changed(&window, &QML::SessionDebugWindow::modelChanged);
    window.setModel(model);
    // Setting the same model again must not signal, so the count below is 1 and not 2.
    window.setModel(model);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(window.sessionModel(), model);
    ASSERT_TRUE(waitFor([&] { return heading->property("text").toString() == "Sessions: 2"; }));

    const auto row = [&](int index) {
        QQuickItem* item = nullptr;
        // The list is known only as a QQuickItem, so its itemAtIndex is called by name. The item
        // stays null when the row has no delegate at the moment.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    };
    const auto text = [&](int index, const char* name) {
        QQuickItem* item = findItem(row(index), name);
        // The fixed text "(none)" makes a missing row or field fail the comparison with a readable
        // message instead of a null access.
        return item ? item->property("text").toString() : QString("(none)");
    };
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(text(0, "stateText"), "State: Connected");
    EXPECT_EQ(text(1, "stateText"), "State: Reconnecting");
    // The label depends on the state: the connected sub-session offers Stop, the reconnecting one
    // Start.
    EXPECT_EQ(findItem(row(0), "startStopButton")->property("label").toString(), "Stop");
    EXPECT_EQ(findItem(row(1), "startStopButton")->property("label").toString(), "Start");
    QMetaObject::invokeMethod(findItem(row(0), "startStopButton"), "activate");
    QMetaObject::invokeMethod(findItem(row(1), "startStopButton"), "activate");
    // Each sub-session has recorded exactly one operation, so each button acted on its own row and
    // the choice of start or stop followed the label.
    EXPECT_EQ(sip.operations(), QStringList({"stop"}));
    EXPECT_EQ(chat.operations(), QStringList({"start"}));

    // A model deleted while shown leaves an empty list, never a dangling model.
    delete model;
    // Entry 0 came from setModel and entry 1 from the deletion. The window therefore announces the
    // loss itself, with a null model.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<QAbstractItemModel*>(), nullptr);
    EXPECT_EQ(window.sessionModel(), nullptr);
    EXPECT_TRUE(waitFor([&] { return heading->property("text").toString() == "Sessions: 0"; }));

    // Declared after the window and so destroyed before it. Setting null below detaches it first.
    Ulm::Sessions::SessionModel other;
    window.setModel(&other);
    window.setModel(nullptr);
    // The four signals are the first model, its deletion, the second model and the final null.
    ASSERT_EQ(changed.size(), 4);
    EXPECT_EQ(changed.at(3).at(0).value<QAbstractItemModel*>(), nullptr);
}

class StyleViewTest : public DiagnosticWindowsTest {
protected:
    void SetUp() override
    {
        // Has to run first: it registers the QML types and makes sure a style exists before the
        // view loads its QML.
        DiagnosticWindowsTest::SetUp();
        // Created without a parent. The base TearDown deletes whatever StyleView::instance()
        // returns, and a test may close the view earlier, so it is held in a QPointer.
        view = new QML::StyleView(nullptr);
        ASSERT_TRUE(view->loadQML("qrc:/windows/StyleView.qml", true));
        view->show();
        root = view->rootObject();
        ASSERT_NE(root, nullptr);
    }

    // Asks the QML function for the file name. If the call fails the variant stays invalid and the
    // result is an empty string, which matches neither expected name.
    QString proposedName()
    {
        QVariant name;
        QMetaObject::invokeMethod(root, "proposedExportName", Q_RETURN_ARG(QVariant, name));
        return name.toString();
    }

    // The colour field of a row of the shown level.
    QQuickItem* colorField(const QString& id)
    {
        QQuickItem* list = findItem(root, "colorList");
        if (!list)
            return nullptr;
        // Rows are searched one by one. A row without a delegate gives a null item, which findItem
        // passes on as null, so a null result can also mean that the row is not built yet; callers
        // wait for it.
        for (int i = 0; i < list->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (QQuickItem* field = findItem(item, "colorField_" + id))
                return field;
        }
        return nullptr;
    }

    QPointer<QML::StyleView> view;
    // Borrowed from the view and valid only as long as the view lives.
    QQuickItem* root = nullptr;
    TestSupport::TempDir dir{"tessel-style-view"};
};

TEST_F(StyleViewTest, FontRowToggleAndExportWithoutIt)
{
    EXPECT_EQ(view->getMinimumWindowSize(), QSize(375, 400));
    QQuickItem* fontRow = findItem(root, "fontRow");
    ASSERT_NE(fontRow, nullptr);
    EXPECT_FALSE(fontRow->isVisible());
    EXPECT_EQ(proposedName(), "colors.csv");

    const QUrl colors = QUrl::fromLocalFile(QString::fromStdString((dir / "colors.csv").string()));
    // Parameters of a QML function are passed as QVariant, so the URL is wrapped in one; with a
    // plain QUrl argument the method would not be matched.
    QMetaObject::invokeMethod(root, "exportTo", Q_ARG(QVariant, QVariant(colors)));
    QFile written(colors.toLocalFile());
    // The file is opened straight after the call, so the export has to be complete when exportTo
    // returns.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("PrimaryBackground,#"));
    // The font row is hidden at this point, and the export then leaves the font family out.
    EXPECT_FALSE(bytes.contains("defaultFontFamily"));

    QSignalSpy toggled(view.data(), &QML::StyleView::fontSelectorVisibleChanged);
    const QKeySequence toggle = KeyboardShortcuts::getShortcut(KeyboardShortcuts::sStyleViewToggleFontSelector);
    const int combined = toggle[0];
    const auto typeToggle = [&] {
        // The first entry of the sequence holds key and modifiers in one number. Ctrl+F, for
        // example, would be 0x04000046: clearing the modifier mask gives the key 0x46, keeping
        // only the mask gives 0x04000000.
        QTest::keyClick(view.data(), static_cast<Qt::Key>(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
    };
    typeToggle();
    ASSERT_TRUE(waitFor([&] { return toggled.size() == 1; }));
    EXPECT_TRUE(view->fontSelectorVisible());
    EXPECT_TRUE(fontRow->isVisible());
    EXPECT_EQ(proposedName(), "style.csv");
    typeToggle();
    ASSERT_TRUE(waitFor([&] { return toggled.size() == 2; }));
    EXPECT_FALSE(view->fontSelectorVisible());
    EXPECT_FALSE(fontRow->isVisible());

    // A font family set elsewhere shows the row; the window's own flag stays.
    QML::Style::instance()->setFontFamily("DejaVu Serif", true);
    EXPECT_TRUE(fontRow->isVisible());
    EXPECT_FALSE(view->fontSelectorVisible());
    // Still 2: the font change made the row visible without touching the flag, so the flag's
    // signal is not sent.
    EXPECT_EQ(toggled.size(), 2);
}

TEST_F(StyleViewTest, TypedColourReachesOtherWindowsAndEscapeCloses)
{
    TestSupport::TempDir qmlDir("tessel-style-other");
    const QString path = QString::fromStdString((qmlDir / "Other.qml").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The colour comes from a method call inside the binding, not from a property read. The later
    // check on otherRoot shows that such a binding is evaluated again when the style changes.
    file.write("import QtQuick 2.15\nRectangle { width: 50; height: 50; "
               "color: newQeltStyle.getColor(\"PrimaryBackground\") }\n");
    // Writes out what is still buffered, so that loadQML below reads the whole file.
    file.close();
    QML::Window other(false, false, false);
    ASSERT_TRUE(other.loadQML(path, true));
    auto* otherRoot = qobject_cast<QQuickItem*>(other.rootObject());
    ASSERT_NE(otherRoot, nullptr);

    // An item gets active focus only in an active window, so the waits on hasActiveFocus below
    // depend on this step.
    view->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.data(), 60000));
    QQuickItem* field = nullptr;
    // The condition stores the field as it looks for it, so the pointer found by the last try is
    // the one used afterwards.
    ASSERT_TRUE(waitFor([&] { return (field = colorField("PrimaryBackground")) != nullptr; }));
    field->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
    field->setProperty("text", "#123456");
    QTest::keyClick(view.data(), Qt::Key_Tab);
    EXPECT_EQ(QML::Style::instance()->getColor("PrimaryBackground"), QColor("#123456"));
    EXPECT_EQ(otherRoot->property("color").value<QColor>(), QColor("#123456"));
    EXPECT_FALSE(field->hasActiveFocus()); // on to the next row

    // The same value again changes nothing.
    QSignalSpy colours(QML::Style::instance(), &QML::Style::colorsChanged);
    // The Tab above moved the focus away, so it has to be fetched back before Return is typed.
    field->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
    field->setProperty("text", "#123456");
    QTest::keyClick(view.data(), Qt::Key_Return);
    EXPECT_EQ(colours.size(), 0);

    // Only the press: the window is gone before a release could reach it.
    QTest::keyPress(view.data(), Qt::Key_Escape);
    // The pointer turns null once the view is really deleted, which may take further turns of the
    // event loop.
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
    EXPECT_EQ(QML::StyleView::instance(), nullptr);
}

// Null when the running application object is not a TesselApplication.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// Goes through all windows of the process and includes hidden ones, so callers test visibility
// separately.
QList<QML::SessionDebugWindow*> sessionDebugWindows()
{
    QList<QML::SessionDebugWindow*> found;
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (auto* debug = qobject_cast<QML::SessionDebugWindow*>(window))
            found << debug;
    }
    return found;
}

// In the program's own application object, in a process of its own: the chords exist from
// start-up, the session chord only while a session is open.
TEST(DiagnosticChordsInTheApplication, SessionChordFollowsTheSession)
{
    // In this style the child process starts the test program afresh and runs up to the block, so
    // it does not inherit a copy of a process with threads already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so nothing it changes is seen by other tests. To pass, the
    // child must exit with 0 and print CHORDS OK on its error output.
    EXPECT_EXIT(
        {
            using UiTest::check;
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            ShortcutHandler* handler = app()->shortcutHandler();
            if (!handler)
                UiTest::finish(failures << "no shortcut handler", "");
            check(failures, handler->parent() == app(), "handler is the application's child");
            check(failures, handler->shortcuts().size() == 2, "two chords at start-up");
            KeyWindow target;
            target.show();
            const auto chord = [&](Qt::Key key) {
                QTest::keyPress(&target, key, kChord);
                QTest::keyRelease(&target, key, kChord);
            };
            {
                UiTest::LogCapture log;
                chord(Qt::Key_N);
                app()->showSessionDebugWindow();
                check(failures, sessionDebugWindows().isEmpty(), "no debug window without a session");
                check(failures, log.count(QtCriticalMsg, "Session not set!") == 1, "Session not set! once");
            }

            Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts());
            check(failures, handler->shortcuts().values().contains("showSessionDebugWindow"), "session chord");
            chord(Qt::Key_N);
            chord(Qt::Key_N);
            const QList<QML::SessionDebugWindow*> windows = sessionDebugWindows();
            check(failures, windows.size() == 1, "one debug window");
            if (windows.size() == 1) {
                // A failed check is collected and does not leave the block, so the size is tested
                // again before the first window is read.
                check(failures, windows[0]->isVisible(), "debug window shown");
                check(failures, windows[0]->sessionModel() == session->getSessionModel(), "session's model shown");
            }
            chord(Qt::Key_F11);
            check(failures, QML::QmlLoggerWindow::m_Instance && QML::QmlLoggerWindow::m_Instance->isVisible(),
                  "logger window");

            app()->client()->closeSession();
            QCoreApplication::processEvents();
            check(failures, handler->shortcuts().size() == 2, "session chord removed at close");
            UiTest::finish(failures, "CHORDS OK");
        },
        ::testing::ExitedWithCode(0), "CHORDS OK");
}

} // namespace
