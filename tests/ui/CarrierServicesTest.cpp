// The main window's carrier services against the stand-in core: call forwarding as a chain of
// requests answered by the simulated server, the voicemail greetings' recording dialog and
// saving, and the user's meeting rooms.
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = Ulm::Services::CallSettingsObject::Type;
using Request = Ulm::Controllers::CallSettingsHandler::ForwardRequest;

// A root item that records the carrier dialogs it is asked to show, by tag.
const char kDialogRoot[] = R"(
import QtQuick 2.15
Item {
    property var dialogs: []
    function showBackendConfirmation(tag, title, text, confirm, cancel, icon, w, h) { dialogs.push(tag) }
}
)";

// A signed-in session's main window with the recording root.
struct CarrierWindow : UiTest::SessionWindow {
    CarrierWindow()
    {
        const QString path = QString::fromStdString((dir / "Root.qml").string());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kDialogRoot);
        file.close();
        loaded = window->loadQML(path, false);
    }
    QList<int> dialogs() const
    {
        QList<int> tags;
        for (const QVariant& tag : window->rootObject()->property("dialogs").toList())
            tags << tag.toInt();
        return tags;
    }
    Ulm::Controllers::CallSettingsHandler& server() const { return *session->getCallSettingsHandler(); }
    // The server's state of the three kinds changes and the window hears of it while idle.
    void serverState(bool all, bool busy, bool after)
    {
        server().setServerForwarding(Kind::ForwardAlways, all, all ? "5550001" : "", 0);
        server().setServerForwarding(Kind::ForwardBusy, busy, busy ? "5550002" : "", 0);
        server().setServerForwarding(Kind::ForwardNoAnswer, after, after ? "5550003" : "", after ? 5 : 0);
        emit server().triggerNextCallForwarding(Kind::ForwardAlways, all);
    }
    bool on(int kind) const
    {
        switch (kind) {
        case Kind::ForwardAlways: return window->isForwardAllCalls();
        case Kind::ForwardBusy: return window->isforwardWhenBusy();
        case Kind::ForwardNoAnswer: return window->isForwardCallsAfter();
        default: return false;
        }
    }
    void request(int kind, const QString& number = QStringLiteral("5559999"), int rings = 5)
    {
        window->saveCallForwarding(kind == Kind::ForwardAlways, kind == Kind::ForwardAlways ? number : "",
                                   kind == Kind::ForwardBusy, kind == Kind::ForwardBusy ? number : "",
                                   kind == Kind::ForwardNoAnswer, kind == Kind::ForwardNoAnswer ? number : "", rings);
    }

    TestSupport::TempDir dir{"tessel-carrier"};
    bool loaded = false;
};

QString describe(const QList<Request>& requests)
{
    QStringList out;
    for (const Request& r : requests)
        out << QStringLiteral("%1 %2 %3 %4").arg(int(r.type)).arg(r.active ? "on" : "off", r.number).arg(r.rings);
    return out.join(QStringLiteral("; "));
}

// ---- Call forwarding

// From each starting state to each requested kind: the old kind goes off first, the new kind on
// only once the server reported the old kind; the chain ends with the server's state and no dialog.
TEST(CallForwarding, ChainSwitchesTheOldKindOffBeforeTheNewOneOn)
{
    struct Case {
        const char* name;
        bool all, busy, after; // the server's state before
        int requested;         // the kind asked for, 0 for everything off
        QString first;         // the first request
        QString second;        // the request after the first reply, empty when none
    };
    const Case cases[] = {
        {"busy to all", false, true, false, Kind::ForwardAlways, "3 off  0", "2 on 5559999 0"},
        {"no answer to all", false, false, true, Kind::ForwardAlways, "5 off  5", "2 on 5559999 0"},
        {"nothing to all", false, false, false, Kind::ForwardAlways, "2 on 5559999 0", ""},
        {"all to busy", true, false, false, Kind::ForwardBusy, "2 off  0", "3 on 5559999 0"},
        {"no answer to busy", false, false, true, Kind::ForwardBusy, "5 off  5", "3 on 5559999 0"},
        {"all to no answer", true, false, false, Kind::ForwardNoAnswer, "2 off  0", "5 on 5559999 5"},
        {"busy to no answer", false, true, false, Kind::ForwardNoAnswer, "3 off  0", "5 on 5559999 5"},
        {"all to nothing", true, false, false, 0, "2 off  0", ""},
        {"no answer to nothing", false, false, true, 0, "5 off  5", ""},
    };
    for (const Case& c : cases) {
        CarrierWindow w;
        ASSERT_TRUE(w.loaded);
        w.serverState(c.all, c.busy, c.after);
        ASSERT_EQ(w.on(Kind::ForwardBusy), c.busy) << c.name << ": the reply while idle re-read the state";
        QSignalSpy busy(w.window.get(), &QML::MainWindow::callForwardingChanged);
        w.request(c.requested);
        EXPECT_TRUE(w.window->callForwarding()) << c.name;
        EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), c.first.toStdString()) << c.name;
        const Kind firstKind = w.server().forwardRequests().value(0).type;
        ASSERT_TRUE(w.server().applyForwardRequest(firstKind)) << c.name;
        if (!c.second.isEmpty()) {
            EXPECT_TRUE(w.window->callForwarding()) << c.name << ": waits for the second reply";
            EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), c.second.toStdString()) << c.name;
            ASSERT_TRUE(w.server().applyForwardRequest(Kind(c.requested))) << c.name;
        }
        EXPECT_TRUE(w.server().forwardRequests().isEmpty())
            << c.name << ": " << describe(w.server().forwardRequests()).toStdString();
        EXPECT_FALSE(w.window->callForwarding()) << c.name;
        for (int kind : {Kind::ForwardAlways, Kind::ForwardBusy, Kind::ForwardNoAnswer})
            EXPECT_EQ(w.on(kind), kind == c.requested) << c.name << " kind " << kind;
        EXPECT_TRUE(w.dialogs().isEmpty()) << c.name;
        EXPECT_GE(busy.count(), 2) << c.name;
    }
}

TEST(CallForwarding, EverythingOffWithNothingOnSendsNothing)
{
    CarrierWindow w;
    QSignalSpy busy(w.window.get(), &QML::MainWindow::callForwardingChanged);
    QSignalSpy status(w.window.get(), &QML::MainWindow::callForwardingStatusChanged);
    w.request(0);
    EXPECT_TRUE(w.server().forwardRequests().isEmpty());
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(status.count(), 1);
}

// The server answers without applying the change: one "-10001" and the stored state shown; a
// repeated reply, arriving while idle, only re-reads the state.
TEST(CallForwarding, MismatchShowsOneErrorOnlyForAPendingRequest)
{
    CarrierWindow w;
    UiTest::LogCapture log;
    w.request(Kind::ForwardAlways);
    emit w.server().triggerNextCallForwarding(Kind::ForwardAlways, true); // nothing stored
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_FALSE(w.window->isForwardAllCalls()) << "the server's state, not the request";
    EXPECT_EQ(log.count(QtWarningMsg, "No CallForward changed"), 1);
    EXPECT_TRUE(log.contains(QtInfoMsg, "Expecting:Invalid and got:ForwardAlways"));
    emit w.server().triggerNextCallForwarding(Kind::ForwardAlways, true);
    EXPECT_EQ(w.dialogs(), QList<int>{-10001});
    EXPECT_EQ(log.count(QtWarningMsg, "No CallForward changed"), 1);
}

// A failure report counts only while a request is pending; replies after it refresh the state.
TEST(CallForwarding, FailureWhilePendingAndWhileIdle)
{
    CarrierWindow w;
    w.serverState(false, true, false);
    emit w.server().callForwardingFailed();
    EXPECT_TRUE(w.dialogs().isEmpty()) << "idle: nothing happens";

    w.request(Kind::ForwardAlways);
    w.server().failForwardRequest();
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_TRUE(w.window->isforwardWhenBusy()) << "the stored state is back";
    EXPECT_FALSE(w.window->isForwardAllCalls());
    EXPECT_EQ(w.dialogs(), QList<int>{-1002});
    emit w.server().callForwardingFailed();
    emit w.server().triggerNextCallForwarding(Kind::ForwardBusy, false);
    EXPECT_EQ(w.dialogs(), QList<int>{-1002}) << "a second failure and a late reply show nothing";
    EXPECT_TRUE(w.server().forwardRequests().isEmpty()) << "no chain continues after a failure";
}

// Replies for kinds the window never asks about (4, 9) neither end nor advance the chain.
TEST(CallForwarding, RepliesForOtherKindsLeaveTheChainWaiting)
{
    CarrierWindow w;
    w.serverState(false, true, false);
    w.request(Kind::ForwardNoAnswer, QStringLiteral("5551234"), 3);
    emit w.server().triggerNextCallForwarding(Kind(4), true);
    emit w.server().triggerNextCallForwarding(Kind(9), false);
    EXPECT_TRUE(w.window->callForwarding());
    EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), "3 off  0");
    ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardBusy));
    emit w.server().triggerNextCallForwarding(Kind(9), true);
    EXPECT_TRUE(w.window->callForwarding()) << "still waits for the last reply";
    ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardNoAnswer));
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_TRUE(w.window->isForwardCallsAfter());
    EXPECT_EQ(w.window->numberOfRings(), 3);
    EXPECT_TRUE(w.dialogs().isEmpty());
}

// Numbers and rings go to the server as given; what the server keeps is what the window shows.
TEST(CallForwarding, OddNumbersAndRingsPassThrough)
{
    const QString longNumber(200, QLatin1Char('9'));
    struct Case {
        QString number;
        int rings;
    };
    const Case cases[] = {{"", 5}, {"   ", 0}, {"abc", -3}, {longNumber, 1 << 30}};
    for (const Case& c : cases) {
        CarrierWindow w;
        w.request(Kind::ForwardNoAnswer, c.number, c.rings);
        ASSERT_EQ(w.server().forwardRequests().size(), 1);
        EXPECT_EQ(w.server().forwardRequests()[0].number, c.number);
        EXPECT_EQ(w.server().forwardRequests()[0].rings, c.rings);
        ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardNoAnswer));
        EXPECT_EQ(w.window->forwardCallsAfterNumber(), c.number);
        EXPECT_EQ(w.window->numberOfRings(), c.rings);
        EXPECT_TRUE(w.dialogs().isEmpty());
    }
}

} // namespace
