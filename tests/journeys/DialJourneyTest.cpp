// Dialling as a user does: the dial pad window, a typed number, Call; the calling window shows the
// line, and End ends it.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/TesselApplication.h"
#include "outside/ulm/Simulator.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>


namespace {

using Journey::Program;

// The dial pad window with a typed number; true when Call was pressed.
bool dial(Program& p, const QString& number)
{
    // The Dialer button opens the dial pad window. When the calling window is open already (a
    // journey before this one may have left it after its call), the button closes it first.
    const auto open = [&](int timeoutMs) {
        return p.click(QStringLiteral("tabButtonDialer"))
            && p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, timeoutMs);
    };
    if (!p.visible(QStringLiteral("callModalDialField")) && !open(1000) && !open(5000))
        return false;
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    if (!calling || !p.click(QStringLiteral("callModalDialField")))
        return false;
    p.type(number, calling);
    if (!p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"))->isEnabled(); }))
        return false;
    return p.click(QStringLiteral("callModalCallButton"));
}

TEST(DialJourney, ATypedNumberIsCalledAndTheCallingWindowShowsTheCall)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    // The calling window is a window of its own, no child of the main window (minimising the main
    // window leaves the call on the screen); while the call needs it, it stays on top.
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    ASSERT_NE(calling, nullptr);
    EXPECT_EQ(calling->transientParent(), nullptr);
    EXPECT_TRUE(p.waitFor([&] { return calling->flags().testFlag(Qt::WindowStaysOnTopHint); }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("incomingName")); }));
    EXPECT_FALSE(p.text(QStringLiteral("incomingName")).isEmpty());
    // The call goes on until the user ends it.
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

TEST(DialJourney, CancelEndsTheOutgoingCall)
{
    // Issue: "A day with the demo works: calls can be ended, contacts called back and edited, history and
    // messages tie to people, and the program can be quit" (90), fault 2.
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

TEST(DialJourney, CallWithAnEmptyFieldBringsBackTheLastNumberAndCallsItAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550104")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));

    // The dial pad again, its field empty: Call puts the last number back, a second Call calls it.
    const auto open = [&](int timeoutMs) {
        return p.click(QStringLiteral("tabButtonDialer"))
            && p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, timeoutMs);
    };
    ASSERT_TRUE(p.visible(QStringLiteral("callModalDialField")) || open(1000) || open(5000));
    ASSERT_TRUE(p.text(QStringLiteral("callModalDialField")).isEmpty());
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    EXPECT_TRUE(p.waitFor([&] {
        QString digits = p.text(QStringLiteral("callModalDialField"));
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return digits == QLatin1String("2145550104");
    })) << p.text(QStringLiteral("callModalDialField")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    EXPECT_TRUE(p.text(QStringLiteral("callModalDialField")).isEmpty());
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

// The other side answers a placed call at once while this lives.
struct Answering {
    int before = Ulm::Simulator::scenario().callAnswerDelayMs;
    Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
    ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
};

// The tabs of the main window's communication area.
int tabCount(const Program& p)
{
    auto* tabs = p.mainWindow() ? p.mainWindow()->property("tabbedCommunicationsModel").value<QAbstractItemModel*>()
                                : nullptr;
    return tabs ? tabs->rowCount() : -1;
}

// Runs the events until everything queued before this call has run.
void drainQueued(const Program& p)
{
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    p.waitFor([&] { return reached; });
}

// "New message" or another view while a call is under way clears the communication area of the
// chat that was open, but the call goes on and keeps its tab.
TEST(DialJourney, NewMessageDuringACallKeepsTheCall)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("lineEndCall")); }));
    ASSERT_TRUE(p.waitFor([&] { return tabCount(p) == 1; })) << tabCount(p);

    // A conversation opens its chat beside the call.
    QQuickItem* row = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (row = p.item(QStringLiteral("rowName"))) != nullptr; }));
    ASSERT_TRUE(p.click(row));
    ASSERT_TRUE(p.waitFor([&] { return tabCount(p) == 2; })) << tabCount(p);

    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("composerToField")); }));
    // The chat's tab goes; the sessions close from the event loop, so what is queued has run
    // once it has gone.
    EXPECT_TRUE(p.waitFor([&] { return tabCount(p) <= 1; })) << tabCount(p);
    drainQueued(p);
    drainQueued(p);
    EXPECT_EQ(tabCount(p), 1);
    EXPECT_TRUE(p.visible(QStringLiteral("lineEndCall"))) << "the call ended";
    EXPECT_TRUE(p.visible(QStringLiteral("composerToField")));

    // A conversation opened from the composer takes the area (the row looked up again: the list
    // may have made its rows anew meanwhile).
    ASSERT_TRUE(p.waitFor([&] { return (row = p.item(QStringLiteral("rowName"))) != nullptr; }));
    ASSERT_TRUE(p.click(row));
    EXPECT_TRUE(p.waitFor([&] { return tabCount(p) == 2; })) << tabCount(p);
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("composerToField")); }));

    // Another view clears the area as well: the chat goes, the call stays.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("contactsView"); })) << p.view().toStdString();
    EXPECT_TRUE(p.waitFor([&] { return tabCount(p) <= 1; })) << tabCount(p);
    drainQueued(p);
    drainQueued(p);
    EXPECT_EQ(tabCount(p), 1);
    EXPECT_TRUE(p.visible(QStringLiteral("lineEndCall"))) << "the call ended";
    EXPECT_TRUE(p.visible(QStringLiteral("tabbedCommunications")));

    ASSERT_TRUE(p.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("lineEndCall")); }));
    EXPECT_TRUE(p.waitFor([&] { return tabCount(p) == 0; })) << tabCount(p);
}

// The calling window, shown or not.
QQuickWindow* callingWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("callModalWindow"))
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// The calling window goes away with the last call: no empty "No calls" window is left on the
// screen after the user ended the call.
TEST(DialJourney, TheCallingWindowHidesWhenTheLastCallEnds)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    QQuickWindow* calling = callingWindow();
    ASSERT_NE(calling, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !calling->isVisible(); }))
            << "the calling window stays as " << calling->title().toStdString();
}

// The calling window opens beside the main window wherever the user left the main window: on its
// left when the screen has no room on its right, covering none of it.
TEST(DialJourney, TheCallingWindowOpensBesideTheMainWindow)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QWindow* main = p.mainWindow();
    ASSERT_NE(main->screen(), nullptr);
    const QRect area = main->screen()->availableGeometry();
    const QRect before = main->geometry();
    // A main window at the screen's right edge, with room for the calling window on its left.
    main->resize(qMin(main->width(), area.width() / 2), qMin(main->height(), area.height() - 60));
    main->setPosition(area.right() + 1 - main->width(), area.top() + 30);
    ASSERT_TRUE(p.waitFor([&] { return main->x() == area.right() + 1 - main->width(); }));
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    QQuickWindow* calling = callingWindow();
    ASSERT_NE(calling, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return calling->isVisible(); }));
    EXPECT_TRUE(p.waitFor([&] { return !calling->geometry().intersects(main->geometry()); }))
            << "calling window at " << calling->x() << "," << calling->y() << " over the main window at "
            << main->x() << "," << main->y() << " " << main->width() << "x" << main->height();
    EXPECT_TRUE(area.contains(calling->geometry()));
    EXPECT_EQ(calling->y(), main->y());
    if (p.visible(QStringLiteral("cancelOutgoing")))
        EXPECT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    main->setGeometry(before);
}

// The Dialer button opens the dial pad with the keyboard on its number field: digits typed at
// once (to the window that has the keyboard, as a user's keys go) land in the field.
TEST(DialJourney, TheDialPadTakesTheKeyboardWhenOpened)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // Made in the background after the main window's first frame.
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (calling = callingWindow()) != nullptr; }));
    const QString field = QStringLiteral("callModalDialField");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "opened again");
        // Closed (the Dialer button closes a calling window without calls), and the keyboard on
        // the main window, as after work there.
        if (calling->isVisible())
            ASSERT_TRUE(p.click(QStringLiteral("tabButtonDialer")));
        ASSERT_TRUE(p.waitFor([&] { return !calling->isVisible(); }));
        p.mainWindow()->requestActivate();
        ASSERT_TRUE(p.waitFor([&] { return QGuiApplication::focusWindow() == p.mainWindow(); }));

        ASSERT_TRUE(p.click(QStringLiteral("tabButtonDialer")));
        ASSERT_TRUE(p.waitFor([&] { return p.visible(field); }));
        EXPECT_TRUE(p.waitFor([&] { return QGuiApplication::focusWindow() == calling; }))
                << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none");
        EXPECT_TRUE(p.waitFor([&] { return p.item(field)->hasActiveFocus(); }))
                << "the keyboard is on " << (calling->activeFocusItem() ? calling->activeFocusItem()->metaObject()->className() : "nothing");
        p.type(QStringLiteral("2145"), qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()));
        EXPECT_TRUE(p.waitFor([&] {
            QString digits = p.text(field);
            return digits.remove(QRegularExpression(QStringLiteral("[^0-9]"))) == QLatin1String("2145");
        })) << p.text(field).toStdString();
        for (int i = 0; i < 4; ++i)
            p.press(Qt::Key_Backspace, Qt::NoModifier, calling);
    }
}

} // namespace

namespace {

// A right click on the call under way above the Calls list opens the window's popup of that
// active communication: its session's entries (end, hold, mute) beside the core's.
TEST(DialJourney, ARightClickOnTheCallUnderWayOpensItsMenu)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("activeCallArea")); })) << p.tree().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("activeCallArea"), Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] {
        const QStringList shown = p.menuEntries();
        return shown.contains(QStringLiteral("End call")) && shown.contains(QStringLiteral("&Hold Call"))
            && shown.contains(QStringLiteral("Mute Microphone"));
    })) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    p.closeMenus();
    if (p.visible(QStringLiteral("cancelOutgoing")))
        EXPECT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
}

} // namespace

namespace {

// The place the user gives the calling window is where it opens in the next session too; a
// window nobody moved opens beside the main window.
TEST(DialJourney, TheCallingWindowKeepsThePlaceTheUserGaveItInTheNextSession)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    QQuickWindow* calling = callingWindow();
    ASSERT_NE(calling, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return calling->isVisible(); }));
    const QRect area = calling->screen()->availableGeometry();
    // The user drags it to the top left of the screen, as a window manager moves it.
    const QPoint place(area.left() + 20, area.top() + 20);
    calling->setPosition(place);
    ASSERT_TRUE(p.waitFor([&] { return p.mainWindow()->callingWindowUserPosition() == QVariant(place); }))
        << p.mainWindow()->callingWindowUserPosition().toString().toStdString();
    if (p.visible(QStringLiteral("cancelOutgoing")))
        ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(p.signInAgain());
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    QQuickWindow* next = callingWindow();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return next->isVisible(); }));
    EXPECT_TRUE(p.waitFor([&] { return next->position() == place; }))
        << "at " << next->x() << "," << next->y() << " instead of " << place.x() << "," << place.y();
    if (p.visible(QStringLiteral("cancelOutgoing")))
        EXPECT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
}

} // namespace

namespace {

// Whether a shown widget window holds that text.
bool questionShows(const QString& words)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(words))
                return true;
    }
    return false;
}

// "Start Sharing" in the menu of a call under way shares the desktop in it (the core asks nothing
// for a first share) until the call ends.
TEST(DialJourney, StartSharingSharesInTheCallUntilTheCallEnds)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const auto shareFromMenu = [&](int row) {
        return p.click(QStringLiteral("tabButtonCalls"))
            && p.waitFor([&] { return p.items(QStringLiteral("activeCallArea")).size() > row; })
            && p.click(p.items(QStringLiteral("activeCallArea")).at(row), Qt::RightButton)
            && p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Start Sharing")); })
            && p.chooseMenuEntry(QStringLiteral("Start Sharing"));
    };
    const auto sharing = [&] {
        int on = 0;
        for (Ulm::Controllers::CommunicationSession* s :
             p.application()->currentSession()->commsSessionController()->sessions())
            on += s && s->isSharing() ? 1 : 0;
        return on;
    };
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    ASSERT_TRUE(shareFromMenu(0)) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.waitFor([&] { return sharing() == 1; }));
    EXPECT_FALSE(questionShows(QStringLiteral("start multiple shares"))) << "the first share is not asked";

    // The share ends with the call.
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return sharing() == 0; }));
}

} // namespace
