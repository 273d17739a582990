// The communications window manager on the stand-in core's session controller: UI data per
// session, notifications held while the desktop is locked, the delayed chat load, the voicemail
// box, the teardown, and where sessions are shown (tab or own window) in a signed-in program.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Utils/NativeEventObserver.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/ActionsEnabler.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;
using Utils::CommsUIDefs;
using Utils::CommunicationSessionUiData;

// Upper limit in milliseconds, not a fixed pause: QSignalSpy::wait returns as soon as its signal
// comes. A slow machine therefore costs time but not a failure, and the full minute passes just
// when the awaited thing does not happen.
constexpr int kWaitMs = 60000;

// The message ids of the chat rows the session's window shows, in the order shown.
QStringList shownMessageIds(CommunicationSessionUiData* data)
{
    // The result is empty both when there are no rows and when data is null or its model is not an
    // item model. In the latter cases rows is null, and the loop condition tests that before it
    // asks for a row count. A test that expects messages must therefore check the size or the
    // content, not merely that the call came through.
    QStringList ids;
    auto* rows = data ? qobject_cast<QAbstractItemModel*>(data->messageModel()) : nullptr;
    for (int row = 0; rows && row < rows->rowCount(); ++row)
        ids << rows->index(row, 0).data(Models::Chat::MessageModel::MessageIdRole).toString();
    return ids;
}

// Several rounds are run because handling one posted event can post another. This delivers work
// that is already queued, such as a queued signal, but does not wait for a timer that is still
// running. Use it before checking that something did not happen, and waitFor for things that take
// time.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

int nextId()
{
    // The first id handed out is 501, then 502 and so on, shared by the calls of the whole
    // process. The tests use 4242 and 4711 as ids no call has, which holds as long as this counter
    // stays far below them.
    static int id = 500;
    return ++id;
}

// Starts a session around a new call and returns it. Callers ask the manager for the session's UI
// data straight after this returns, without running the event loop, so the manager has to hear of
// the session while startSession runs. The call's state and flags are set before that for the same
// reason.
Session* startCall(Ulm::Sessions::SessionManagerBase* session, const QString& name, bool incoming, int type = 0)
{
    auto* call = new Ulm::MediaEngine::Call(nextId(), type);
    call->setState(incoming ? 2 : 1);
    // An incoming call rings until it is answered.
    call->setIncoming(incoming);
    call->setAlerting(incoming);
    return session->commsSessionController()->startSession(
            session->contactsManager()->putContact(name.toLower(), name, name.toLower() + "@example.com"),
            Session::Call, incoming, 0, call);
}

Session* startChat(Ulm::Sessions::SessionManagerBase* session, const QString& name, bool incoming)
{
    // An incoming chat arrives with its first message.
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    // The message is put into the chat before the session is announced, so a manager that looks at
    // a new incoming chat already finds "Hello" in it. An outgoing chat starts with no message.
    if (incoming)
        chat->receive(QStringLiteral("Hello"));
    // The call argument is null here, so a chat session is one whose getCall() gives null. Code
    // that handles both kinds must look at that before using the call.
    return session->commsSessionController()->startSession(
            session->contactsManager()->putContact(name.toLower(), name, name.toLower() + "@example.com"),
            Session::Chat, incoming, 0, nullptr, chat);
}

// A manager on its own session with its toasts, without the program's main window.
struct Fixture {
    // The manager gets a null main window, which is what keeps these tests independent of the
    // program. The provider factory needs the finished session and manager, so it is made in the
    // body, and the notification manager receives it afterwards as a plain pointer. Initialize is
    // left to the test, so configuration values can be set first.
    Fixture()
        : session(new Ulm::Sessions::SessionManagerBase(nullptr))
        , windows(new Utils::CommunicationsWindowManager(&notifications, session->contactsManager(), nullptr))
    {
        factory.reset(new Providers::Factory(session.get(), session->contactsManager(), windows.get(),
                                             session->ftController()));
        notifications.m_ProviderFactory = factory.get();
        windows->connectNativeEventObserver(&observer);
    }
    // Taken apart in dependency order: toasts first, while the factory and the window manager they
    // may use still exist, then the window manager, then the factory. The session goes afterwards
    // with the members, because the window manager was built on its contacts manager. A test may
    // reset windows earlier; a second reset of an empty pointer does nothing.
    ~Fixture()
    {
        notifications.removeNotifications();
        windows.reset();
        factory.reset();
    }
    // A separate step, because ASSERT macros cannot be used in a constructor and because many
    // tests set configuration values before it. A failed ASSERT leaves this function but not the
    // test that called it, so the test runs on and reports further failures.
    void initialize() { ASSERT_TRUE(windows->Initialize(session.get(), factory.get())); }
    // The open toasts of the type, by the name of their session's contact, in the order they came.
    QStringList toasts(QML::CommunicationNotification::NotificationType type) const
    {
        // Toasts that have no session are left out, since there is no contact to name them by. The
        // same name appears twice if a session has two toasts of the type, so comparing with a
        // list of one name also proves that there is no duplicate.
        QStringList names;
        for (QML::CommunicationNotification* toast : notifications.notifications())
            if (toast->type() == type && toast->session())
                names << toast->session()->getContact()->getDisplayName();
        return names;
    }
    QStringList callToasts() const { return toasts(QML::CommunicationNotification::CallNotification); }
    QStringList chatToasts() const { return toasts(QML::CommunicationNotification::ChatNotification); }

    // The order of these members matters. They are built from top to bottom, and the constructor's
    // initialiser for windows uses notifications and session, so both must stand above it. They
    // are destroyed from bottom to top, which lets session outlive windows.
    NotificationManager notifications;
    Ulm::Utils::NativeEventObserver observer;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
};

// A communication's actions enabler asks the communication's providers again whenever the
// communication changes, so their actions follow it without anyone asking; without an enabler
// an action keeps the state it had when it was last asked for.
TEST(CommunicationsWindowManager, ACommunicationsActionsEnablerKeepsItsActionsInStep)
{
    Fixture f;
    f.initialize();
    // Two chats of the same kind are prepared in the same way, and just the first gets an enabler.
    // The second is the control: it shows that the change seen in the first comes from the enabler
    // and not from the provider updating itself.
    Session* followed = startChat(f.session.get(), "Ann", false);
    Session* unfollowed = startChat(f.session.get(), "Bo", false);
    Utils::CommunicationSessionUiData* followedUi = f.windows->getUiDataForSession(followed);
    Utils::CommunicationSessionUiData* unfollowedUi = f.windows->getUiDataForSession(unfollowed);
    ASSERT_TRUE(followedUi && unfollowedUi);
    // Both chats wait for their first message.
    followed->setChatActive(false);
    // Set before the action is first asked for, because that request fixes the state the action
    // shows. Both actions must start disabled, or the later step to enabled would prove nothing.
    unfollowed->setChatActive(false);
    QList<Ulm::Actions::Action*> endChats;
    for (Utils::CommunicationSessionUiData* uiData : {followedUi, unfollowedUi}) {
        Ulm::Actions::Provider* provider = uiData->sessionActionsProvider();
        ASSERT_TRUE(provider);
        provider->setAcceptedActions({Ulm::Actions::Action::EndAllChats}, true);
        // This request is the last one the test makes itself. The pointers are kept, index 0 for
        // the followed chat and 1 for the other, and the later checks read these same action
        // objects. Asking the provider again there would refresh the action and hide a missing
        // update.
        endChats << provider->getActionById(Ulm::Actions::Action::EndAllChats);
        ASSERT_TRUE(endChats.last());
        EXPECT_FALSE(endChats.last()->isEnabled()) << "no chat under way yet";
    }
    Utils::ActionsEnabler enabler;
    enabler.setCommunication(followedUi);
    EXPECT_EQ(enabler.communication(), followedUi);
    followed->setChatActive(true);
    EXPECT_TRUE(endChats.at(0)->isEnabled()) << "followed";
    EXPECT_FALSE(endChats.at(1)->isEnabled()) << "not asked again";
    // The way back is checked too, so an enabler that can switch an action on but not off would be
    // noticed.
    followed->setChatActive(false);
    EXPECT_FALSE(endChats.at(0)->isEnabled());
    // An enabler whose communication goes keeps nothing of it.
    f.windows.reset();
    // Destroying the window manager destroyed the UI data the enabler was pointing to. The enabler
    // lives longer here, so it has to let go of the pointer by itself; a kept one would dangle.
    EXPECT_EQ(enabler.communication(), nullptr);
}

TEST(CommunicationsWindowManager, WithoutSessionManagerNothingIsConnected)
{
    Fixture f;
    // A null session manager is refused with false instead of being used. The call started
    // afterwards shows that the refusal came before any connection to the session controller was
    // made: the session exists, yet no UI data is created for it.
    EXPECT_FALSE(f.windows->Initialize(nullptr, f.factory.get()));
    startCall(f.session.get(), "Ann", true);
    EXPECT_TRUE(f.windows->getAllUiData().isEmpty());
}

TEST(CommunicationsWindowManager, LockedDesktopHoldsNotificationsAndShowsThemInOrder)
{
    Fixture f;
    f.initialize();
    // The lock is imitated by emitting the observer's own signal, to which the manager was
    // connected in the fixture's constructor. It comes before the sessions start, so that their
    // notifications are held from the beginning.
    emit f.observer.desktopVisibleChanged(false);
    Session* ann = startCall(f.session.get(), "Ann", true);
    Session* bo = startChat(f.session.get(), "Bo", true);
    Session* cy = startCall(f.session.get(), "Cy", true);
    Session* dee = startCall(f.session.get(), "Dee", true);
    EXPECT_TRUE(f.callToasts().isEmpty());
    EXPECT_TRUE(f.chatToasts().isEmpty());
    // Three calls and one chat are waiting. Held entries are counted per notification and not per
    // type, and the two that are dropped below still have to leave the count when the desktop
    // becomes visible.
    EXPECT_EQ(f.windows->pendingNotificationCount(), 4);

    // Cy ends while the desktop is locked; Dee announced its end but still exists.
    f.session->commsSessionController()->endSession(cy);
    settle();
    // Cy's and Dee's cases differ on purpose. Cy's session has been ended through the controller,
    // while Dee's object is still alive and has just signalled its end. A check for a null pointer
    // alone would let Dee through, so the announcement itself must remove the held entry.
    emit dee->aboutToBeDestroyed();

    emit f.observer.desktopVisibleChanged(true);
    EXPECT_EQ(f.callToasts(), QStringList{"Ann"});
    EXPECT_EQ(f.chatToasts(), QStringList{"Bo"});
    // Of the four held entries two became toasts and two were dropped, and the queue must be empty
    // either way. An entry left behind would be handled again at the next unlock.
    EXPECT_EQ(f.windows->pendingNotificationCount(), 0);
    Q_UNUSED(ann)
    Q_UNUSED(bo)

    // Unlocked, a new incoming call notifies at once.
    startCall(f.session.get(), "Eve", true);
    // This proves that the manager has left the holding state for good, and did not merely empty
    // the queue once.
    EXPECT_TRUE(f.callToasts().contains("Eve"));
}

TEST(CommunicationsWindowManager, QueuedCallStateChangeRingsAndHoldsWhileLocked)
{
    Fixture f;
    f.initialize();
    // The desktop is locked when the call comes: its toast waits, and nothing rings yet.
    emit f.observer.desktopVisibleChanged(false);
    // The spy sits on the call helper's signal, so it counts requests to ring whether or not a
    // toast is shown. That is how the test can tell ringing, which goes on while locked, from the
    // toast, which waits.
    QSignalSpy rings(f.windows->callHelper(), &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
    Session* ann = startCall(f.session.get(), "Ann", true);
    // Reports a change from no media to the session's present state, as for a call that has just
    // come up. The manager handles it through the event loop, so the ring count must still be 0 on
    // the next line and becomes 1 when the events run.
    ann->announceStateFrom(Session::None);
    EXPECT_EQ(rings.count(), 0) << "the change is queued";
    ASSERT_TRUE(waitFor([&] { return rings.count() > 0; }, kWaitMs));
    EXPECT_TRUE(f.callToasts().isEmpty()) << "the toast waits for the desktop";
    // At least one, not exactly one: the new session and its state change may each hold an entry
    // for the same call. After the unlock there must nevertheless be a single toast for Ann, so
    // repeated entries for a session have to end in one toast.
    EXPECT_GE(f.windows->pendingNotificationCount(), 1);
    emit f.observer.desktopVisibleChanged(true);
    EXPECT_EQ(f.callToasts(), QStringList{"Ann"});
    EXPECT_EQ(rings.count(), 1) << "one ringer for the call";
    // The handled change is also passed on to the core, with the session's media as the argument.
    // For this audio call that is the number behind Session::Call, and the recorded text has to
    // match it.
    EXPECT_TRUE(f.session->commsSessionController()->calls().contains(QStringLiteral("updateSession %1").arg(Session::Call)));
}

TEST(CommunicationsWindowManager, StateChangesAfterTheEndReachNothing)
{
    Fixture f;
    f.initialize();
    Session* ann = startCall(f.session.get(), "Ann", true);
    QSignalSpy rings(f.windows->callHelper(), &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
    // The spy must be made while the session still exists. The session outlives endSession and is
    // destroyed later from the event loop, and the test uses that interval to report two more
    // changes.
    QSignalSpy gone(ann, &QObject::destroyed);
    f.session->commsSessionController()->endSession(ann);
    // The core still reports changes of the ended session before it goes.
    ann->changeState(Session::Call | Session::Chat);
    // The handler for such a change is queued, so it could run after the UI data has gone. It must
    // then do nothing at all: no ringing, no new UI data for the dying session and no
    // updateSession call to the core.
    ann->announceStateFrom(Session::None);
    ASSERT_TRUE(gone.wait(kWaitMs));
    settle();
    EXPECT_EQ(rings.count(), 0);
    EXPECT_TRUE(f.windows->getAllUiData().isEmpty());
    EXPECT_TRUE(f.session->commsSessionController()->calls().filter("updateSession").isEmpty());
}

TEST(CommunicationsWindowManager, SecondAnnouncementOfASessionKeepsOneUiData)
{
    Fixture f;
    f.initialize();
    QSignalSpy rings(f.windows->callHelper(), &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
    Session* ann = startCall(f.session.get(), "Ann", true);
    CommunicationSessionUiData* first = f.windows->getUiDataForSession(ann);
    // The controller's signal is emitted by hand a second time for a session the manager already
    // knows. The manager must find the existing entry, so the UI data pointer stays the same and
    // the model keeps its one row. New UI data would leave holders of the first pointer with the
    // wrong object.
    emit f.session->commsSessionController()->sessionCreated(ann, true, 0);
    EXPECT_EQ(f.windows->getUiDataForSession(ann), first);
    EXPECT_EQ(f.windows->communicationsModel()->rowCount(), 1);
    ann->announceStateFrom(Session::None);
    // The wait ends at the first updateSession, which would be too early to see a second one. The
    // settle after it delivers whatever is still queued. If the repeated announcement had
    // connected the session twice, one state change would then show as two rings or two
    // updateSession entries.
    ASSERT_TRUE(waitFor([&] {
        return !f.session->commsSessionController()->calls().filter("updateSession").isEmpty();
    }, kWaitMs));
    settle();
    EXPECT_EQ(rings.count(), 1);
    EXPECT_EQ(f.callToasts(), QStringList{"Ann"});
    EXPECT_EQ(f.session->commsSessionController()->calls().filter("updateSession").size(), 1) << "connected once";
}

TEST(CommunicationsWindowManager, EveryChatCreatedWithinTheDelayIsLoaded)
{
    Fixture f;
    f.initialize();
    Session* ann = startChat(f.session.get(), "Ann", true);
    Session* bo = startChat(f.session.get(), "Bo", true);
    Session* cy = startChat(f.session.get(), "Cy", true);
    // Each chat has an older message in the core's store, which only a load brings in.
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (Session* chat : {ann, bo, cy})
        chat->chatObject()->setHistory({{chat->getContact()->getDisplayName().toLower() + "-old",
                                         chat->getContact()->getDisplayName().toLower() + "@example.com", "Earlier",
                                         earlier}});
    // Ann's data is held by a QPointer because it is deleted during the test, and the pointer
    // turning null is the proof. Bo's and Cy's sessions last to the end, so plain pointers do for
    // them.
    QPointer<CommunicationSessionUiData> annData = f.windows->getUiDataForSession(ann);
    CommunicationSessionUiData* boData = f.windows->getUiDataForSession(bo);
    CommunicationSessionUiData* cyData = f.windows->getUiDataForSession(cy);
    EXPECT_FALSE(ann->chatObject()->isChatWindowActive()) << "cleared for a new session";
    EXPECT_FALSE(shownMessageIds(boData).contains("bo-old")) << "nothing is loaded before the delay";
    // Ann's chat ends before the load runs.
    f.session->commsSessionController()->endSession(ann);
    EXPECT_TRUE(annData.isNull());
    // The wait is for Bo alone, yet Cy is checked directly after it. That works because one run of
    // the delayed load has to serve the chats waiting at that time. A manager that remembered just
    // the latest chat would leave Bo unloaded, and the wait would fail.
    QSignalSpy boLoaded(boData, &CommunicationSessionUiData::messageModelChanged);
    ASSERT_TRUE(boLoaded.wait(kWaitMs));
    // Both chats show their stored message before the new one, asked of the core once each.
    for (auto [data, chat, old] : {std::make_tuple(boData, bo, "bo-old"), std::make_tuple(cyData, cy, "cy-old")}) {
        SCOPED_TRACE(old);
        const QStringList ids = shownMessageIds(data);
        // Two ids are expected: the stored message and the "Hello" the chat came with. A load that
        // repeated rows would give more, and a missing load just one. The test stops here on a
        // wrong size because the next check reads the first element.
        ASSERT_EQ(ids.size(), 2) << ids.join(", ").toStdString();
        EXPECT_EQ(ids.first(), old);
        // The recorded text must match exactly, including its two spaces. A count of 1 says that
        // the delayed load ran once for this chat, although several chats were created while it
        // was pending.
        EXPECT_EQ(chat->chatObject()->getMessageModel()->calls().count("loadMoreMessages  1"), 1);
        EXPECT_TRUE(chat->chatObject()->isChatWindowActive());
    }
}

TEST(CommunicationsWindowManager, SessionEndRemovesItsRowAndUiData)
{
    Fixture f;
    f.initialize();
    Session* ann = startCall(f.session.get(), "Ann", false);
    QPointer<CommunicationSessionUiData> data = f.windows->getUiDataForSession(ann);
    ASSERT_TRUE(data);
    EXPECT_EQ(f.windows->getUiDataForCallId(data->callId()), data.data());
    UiTest::LogCapture log;
    f.session->commsSessionController()->endSession(ann);
    // No events are processed between the end of the session and this line, so the UI data must be
    // deleted at once and not by a deferred delete. Code that keeps such a pointer across a
    // session's end therefore needs a QPointer.
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(f.windows->communicationsModel()->rowCount(), 0);
    // The manager writes this at critical level on an ordinary session end as well, so the line in
    // a log does not by itself mean that something failed.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "CommunicationsWindowManager:  sessionDestroyed"));
}

TEST(CommunicationsWindowManager, CallsAndChatsTheProgramStartsBecomeSessionsOfTheSimulatedNetwork)
{
    using Ulm::Actions::Action;
    Fixture f;
    f.initialize();
    // From here on the session's communicationStarted signal is answered with a new outgoing
    // session. It has to be set up before the loop emits that signal, otherwise the counts would
    // not grow.
    Ulm::Sessions::SessionScript::followStartedCommunications(f.session.get());
    struct Case {
        const char* name;
        int action;
        QString number;
        bool session;
        bool chat;
        bool video;
    };
    const Case cases[] = {
        {"chat", Action::Chat, QStringLiteral("2145550101"), true, true, false},
        {"audio call", Action::AudioCall, QStringLiteral("2145550102"), true, false, false},
        {"call on another device", Action::OtherDeviceCall, QStringLiteral("2145550103"), true, false, false},
        {"video call", Action::VideoCall, QStringLiteral("2145550104"), true, false, true},
        {"no number", Action::Chat, QString(), false, false, false},
        {"an action that starts nothing", Action::CopyPhoneNumber, QStringLiteral("2145550105"), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so sessions pile up from case to case. The test
        // therefore compares growth and not totals: the video call goes from 3 to 4, and the two
        // cases after it must leave the count at 4.
        const int before = f.windows->getAllUiData().size();
        emit f.session->communicationStarted(c.action, c.number, 0, QString());
        const auto all = f.windows->getAllUiData();
        ASSERT_EQ(all.size(), before + (c.session ? 1 : 0));
        if (!c.session)
            continue;
        // The new session is found by its contact, whose display name is the dialled number. This
        // needs a different number in each row that starts a session; a repeated one would match
        // an earlier row's session as well.
        bool found = false;
        for (CommunicationSessionUiData* data : all) {
            Session* s = data->getSession();
            if (!s || !s->getContact() || s->getContact()->getDisplayName() != c.number)
                continue;
            found = true;
            EXPECT_FALSE(s->isIncoming());
            EXPECT_EQ(s->getCall() == nullptr, c.chat);
            if (!c.chat) {
                EXPECT_EQ(s->getCall()->getType() == Ulm::MediaEngine::Call::Video, c.video);
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST(CommunicationsWindowManager, NotificationOfCallAndChatTogetherIsLoggedAndShown)
{
    Fixture f;
    f.initialize();
    Session* ann = startChat(f.session.get(), "Ann", false);
    // An incoming message on a chat the user started brings no toast, so the one seen at the end
    // can come only from the showNotification call below.
    ann->chatObject()->receive(QStringLiteral("Are you there?"));
    EXPECT_TRUE(f.chatToasts().isEmpty()) << "an outgoing chat announces nothing by itself";
    UiTest::LogCapture log;
    f.windows->showNotification(f.windows->getUiDataForSession(ann), Session::Call | Session::Chat);
    // The log text is the failed condition itself followed by "failed", so rewording that
    // condition in the manager breaks this test. The condition forbids call and chat in one
    // request, but it only logs: the request is still carried out, and the chat toast appears.
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             "mediasToNotify && !(mediasToNotify.testFlag(Ulm::Controllers::CommunicationSession::Call) "
                             "&& mediasToNotify.testFlag(Ulm::Controllers::CommunicationSession::Chat)) failed"));
    EXPECT_EQ(f.callToasts(), QStringList{}) << "a chat without a ringing call has no call toast";
    EXPECT_EQ(f.chatToasts(), QStringList{"Ann"});
}

// Without a main window nothing is shown in a tab, and nothing touches the missing window.
TEST(CommunicationsWindowManager, NoMainWindowIsNeverUsed)
{
    Fixture f;
    // With value 120 true, an outgoing audio call is one the manager wants to show as soon as it
    // is created. This drives it to the point where it needs the main window it does not have.
    f.session->config()->setValue(120, true);
    f.initialize();
    UiTest::LogCapture log;
    Session* ann = startCall(f.session.get(), "Ann", false);
    CommunicationSessionUiData* data = f.windows->getUiDataForSession(ann);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed"));
    // The session must stay marked as not shown. Had the mode been set to a tab that does not
    // exist, later calls would take the communication for visible. The two calls that follow check
    // that a notification and the active test also cope without the window.
    EXPECT_EQ(data->uiShowMode(), CommsUIDefs::NoUiShown);
    EXPECT_EQ(f.windows->tabbedCommunicationsModel()->rowCount(), 0);
    f.windows->showNotification(data, Session::Call);
    EXPECT_FALSE(f.windows->isCommsUiActive(data));
}

TEST(CommunicationsWindowManager, ConfigurationOfAnotherKindCountsAsUnset)
{
    struct Case {
        const char* name;
        QVariant value5;
        QVariant value120;
    };
    // The lists have one element on purpose. QVariant turns a list of one string into that string,
    // so toString() on {"always"} gives "always". The manager must look at the kind of the value
    // before converting it, or these rows would switch the modes on.
    const Case cases[] = {
        {"missing", QVariant(), QVariant()},
        {"lists", QVariant(QStringList{"always"}), QVariant(QStringList{"true"})},
        {"numbers and maps", QVariant(5), QVariant(QVariantMap{{"a", true}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.session->config()->setValue(5, c.value5);
        f.session->config()->setValue(120, c.value120);
        f.initialize();
        Session* ann = startCall(f.session.get(), "Ann", false);
        // Audio only and 120 not true: not shown, and no window of its own.
        EXPECT_EQ(f.windows->getUiDataForSession(ann)->uiShowMode(), CommsUIDefs::NoUiShown);
        EXPECT_TRUE(f.windows->commsWindows().isEmpty());
    }
}

TEST(CommunicationsWindowManager, CheckVoiceMailsChoosesTheVoicemailAction)
{
    struct Case {
        const char* name;
        QVariant number;
        QVariant value125;
        // The provider setup uses just whether this is zero and its sign: a value other than zero
        // adds the VideoCall action, enabled when positive and disabled when negative. Zero adds
        // nothing.
        int offered; // 0: none; 5 enabled; -5 disabled
        int triggered; // 0: nothing
    };
    // With 125 true the second action is taken only if it is offered and enabled, giving 5;
    // disabled (-5) or absent (0) falls back to 4. With 125 false or missing the result is 6, even
    // though the second action is on offer. Without a usable number nothing is triggered, whatever
    // 125 says.
    const Case cases[] = {
        {"no voicemail number", QVariant(), true, 5, 0},
        {"number of another kind", QVariant(QStringList{"*86"}), true, 5, 0},
        {"second action enabled", "*86", true, 5, 5},
        {"second action disabled", "*86", true, -5, 4},
        {"second action not offered", "*86", true, 0, 4},
        {"first action", "*86", false, 5, 6},
        {"125 missing", "*86", QVariant(), 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The values go in before initialize, because the provider is looked at right after it and
        // no later step tells the manager to build one.
        f.session->config()->setValue(157, c.number);
        f.session->config()->setValue(125, c.value125);
        f.initialize();
        Ulm::Actions::Provider* provider = f.windows->mwiActionProvider();
        // No number means no provider, so a caller of mwiActionProvider must expect null.
        // checkVoiceMails is still called here to show that it simply returns in that state.
        if (c.triggered == 0) {
            EXPECT_EQ(provider, nullptr);
            f.windows->checkVoiceMails();
            continue;
        }
        ASSERT_TRUE(provider);
        ASSERT_TRUE(f.windows->mwiContact());
        // The voicemail box is an ordinary contact built from the configured number, which it
        // carries twice: as plain text in property 27 and as a list in property 90. The provider
        // takes this contact as its action source, so the triggered action has a number to call.
        EXPECT_EQ(f.windows->mwiContact()->getPropertyValue(27).toString(), "*86");
        EXPECT_EQ(f.windows->mwiContact()->getPropertyValue(90).toStringList(), QStringList{"*86"});
        EXPECT_EQ(provider->actionSource(), f.windows->mwiContact());
        if (c.offered != 0)
            provider->addAction(Ulm::Actions::Action::VideoCall, c.offered > 0);
        f.windows->checkVoiceMails();
        // Exactly one action may be triggered. The assertion also guards the next line, which
        // takes the first element and must not do so on an empty list.
        ASSERT_EQ(provider->triggeredActions().size(), 1);
        EXPECT_EQ(int(provider->triggeredActions().first()), c.triggered);
    }
}

TEST(CommunicationsWindowManager, EnsureVisibleAndDialpadAnswerByTheCallsUi)
{
    // The first five members set the scene and show is the argument passed in; the last three are
    // the expected answers. ensured is the return value, raised tells whether the window was asked
    // to come forward, and dialpad whether the pad opens.
    struct Case {
        const char* name;
        bool showAll;
        int callType;
        bool visible;
        CommsUIDefs::UiShowMode mode;
        bool show;
        bool ensured;
        bool raised;
        bool dialpad;
    };
    // A hidden audio call counts as taken care of only with 120 on, while a hidden video call does
    // so even with 120 off. Asking with show false on a visible window answers true but raises
    // nothing. The dial pad needs both a visible UI and a mode other than NoUiShown, so the last
    // row gets none.
    const Case cases[] = {
        {"hidden audio call, 120 off", false, 0, false, CommsUIDefs::NoUiShown, true, false, false, false},
        {"hidden audio call, 120 on", true, 0, false, CommsUIDefs::NoUiShown, true, true, false, false},
        {"hidden video call", false, 1, false, CommsUIDefs::NoUiShown, true, true, false, false},
        {"visible tab, asked to show", false, 0, true, CommsUIDefs::ShownInTab, true, true, true, true},
        {"visible window, only asked", false, 0, true, CommsUIDefs::ShownInWindow, false, true, false, true},
        {"visible but never shown", false, 0, true, CommsUIDefs::NoUiShown, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.session->config()->setValue(120, c.showAll);
        f.initialize();
        // An incoming call: nothing is shown until the test says so.
        Session* call = startCall(f.session.get(), "Ann", true, c.callType);
        CommunicationSessionUiData* data = f.windows->getUiDataForSession(call);
        data->setUiVisible(c.visible);
        {
            // Signals are blocked while the mode is set, so the manager does not react by really
            // opening a tab or a window. The blocker ends with its braces, before the spy is made,
            // since the spy needs the signals again.
            QSignalBlocker quiet(data);
            data->setUiShowMode(c.mode);
        }
        QSignalSpy raised(data, &CommunicationSessionUiData::showAndActivateWindow);
        EXPECT_EQ(f.windows->ensureCommunicationControlsAreVisible(data->callId(), c.show), c.ensured);
        EXPECT_EQ(raised.count(), c.raised ? 1 : 0);
        EXPECT_EQ(f.windows->activateDialpad(data->callId()), c.dialpad);
        EXPECT_EQ(data->dialpadVisible(), c.dialpad);
    }
    // A new manager without any call. An unknown id must give false from both methods, so the
    // lookup by call id has to allow for finding nothing.
    Fixture f;
    f.initialize();
    EXPECT_FALSE(f.windows->ensureCommunicationControlsAreVisible(4242, true));
    EXPECT_FALSE(f.windows->activateDialpad(4242));
}

// ---- In a signed-in program with its main window (each in a child process). ----

TesselApplication* app()
{
    // Gives null if the process runs under another kind of application object. The program tests
    // use the result without a check, so they need a test binary whose application is a
    // TesselApplication.
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// Brings a child process to the point where the main window exists and returns the open session.
// Failed checks are collected in failures and not thrown, so the caller goes on and must hand the
// list to finish at its end. The initialise result of the client is set first because
// app()->initialize() follows at once.
Ulm::Sessions::SessionManagerBase* signIn(QStringList& failures, const QVariantMap& config = {})
{
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts(), false);
    // The code after this uses the pointer without another test, so it relies on finish ending the
    // process. The same pattern stands wherever a later line cannot do without an object.
    if (!session)
        finish(failures << "session", "");
    // QVariantMap has text keys, so configuration numbers are written as "120" and turned into 120
    // here. A key that is not a number would become 0 without a message.
    for (auto it = config.begin(); it != config.end(); ++it)
        session->config()->setValue(it.key().toInt(), it.value());
    check(failures, waitFor([] { return app()->qmlMainWindow() != nullptr; }, kWaitMs), "main window");
    return session;
}

// Each test here runs its program in a child, since a gtest failure inside such a child does not
// reach the parent. The child gathers its failures as texts instead, and the parent sees just the
// exit code and the closing message on stderr. That message must be the same in finish and in the
// EXPECT_EXIT pattern.
class CommunicationsWindowManagerProgram : public ::testing::Test {
protected:
    // In this style the child starts the test binary anew and runs the test up to its own
    // EXPECT_EXIT, instead of going on from a fork of a process that has threads. Code in front of
    // EXPECT_EXIT therefore runs in the child too and should stay cheap.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CommunicationsWindowManagerProgram, OutgoingAudioCallIsShownByTheRuleOf120)
{
    // With 120 false the new call has no tab at first, with 120 true it has one at once. The
    // reported state change then has to lead to one tab in both runs: it adds the missing one in
    // the first and must not add a second in the other.
    for (bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        EXPECT_EXIT(
                {
                    QStringList failures;
                    Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", showAll}});
                    Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
                    Models::TabbedCommunicationsModel* tabs = windows->tabbedCommunicationsModel();
                    Session* call = startCall(session, "Ann", false);
                    CommunicationSessionUiData* data = windows->getUiDataForSession(call);
                    check(failures, (tabs->rowCount() == 1) == showAll, "shown at creation only with 120");
                    // The call starts: a change that passes the raise rule shows it.
                    call->announceStateFrom(Session::None);
                    check(failures, waitFor([&] { return tabs->rowCount() == 1; }, kWaitMs), "tab");
                    check(failures, tabs->activeTab() == data && data->isActiveTab(), "current tab");
                    check(failures, data->uiShowMode() == CommsUIDefs::ShownInTab && data->uiVisible(), "shown");
                    check(failures, app()->qmlMainWindow()->property("tabbedCommunicationsModel").value<QObject*>() == tabs,
                          "main window publishes the tabs");
                    check(failures, windows->commsWindows().isEmpty(), "no window of its own");
                    finish(failures, "audio call rule checked");
                },
                ::testing::ExitedWithCode(0), "audio call rule checked");
    }
}

TEST_F(CommunicationsWindowManagerProgram, ControlsModeOpensSessionsInTheirOwnWindow)
{
    // mode is the value stored under 5, apiInitiating tells the controller that a program started
    // the communication, and ownWindow is the expected place. Value 120 is true throughout, so a
    // session that gets no window of its own must turn up as a tab and not stay hidden.
    struct Case {
        QVariant mode;
        bool apiInitiating;
        bool ownWindow;
    };
    // A value of another kind than text leaves the mode off.
    for (const Case& c : {Case{"always", false, true}, Case{"api", true, true}, Case{"api", false, false},
                          Case{"never", false, false}, Case{QStringList{"always"}, false, false},
                          Case{QVariant(), false, false}}) {
        // Worked through: "always" opens a window regardless of the flag. "api" opens one just
        // when the flag is set, so the same mode gives a window in the second case and a tab in
        // the third. The list with "always" must count as off, although QVariant would convert it
        // to that very text.
        SCOPED_TRACE(testing::Message() << c.mode.toString().toStdString() << " " << c.apiInitiating);
        EXPECT_EXIT(
                {
                    QStringList failures;
                    Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"5", c.mode}, {"120", true}});
                    session->commsSessionController()->setApiInitiatingCommunication(c.apiInitiating);
                    Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
                    Session* call = startCall(session, "Ann", false, 1);
                    CommunicationSessionUiData* data = windows->getUiDataForSession(call);
                    const bool inWindow = windows->commsWindows().size() == 1
                                          && windows->findCommsWindow(call) != nullptr
                                          && data->uiShowMode() == CommsUIDefs::ShownInWindow;
                    const bool inTab = windows->tabbedCommunicationsModel()->rowCount() == 1
                                       && data->uiShowMode() == CommsUIDefs::ShownInTab;
                    check(failures, c.ownWindow ? inWindow && !inTab : inTab && !inWindow, "placed");
                    if (c.ownWindow)
                        check(failures, data->getWindow() == windows->findCommsWindow(call), "bound to its window");
                    // A session already shown stays where it is when shown again.
                    windows->showCommsUi(call, false);
                    check(failures, windows->commsWindows().size() == (c.ownWindow ? 1 : 0), "one window");

                    // Its end removes window, row, tab and UI data.
                    QPointer<CommunicationSessionUiData> guard(data);
                    UiTest::LogCapture log;
                    session->commsSessionController()->endSession(call);
                    check(failures, guard.isNull(), "UI data gone");
                    check(failures, windows->commsWindows().isEmpty(), "window gone");
                    check(failures, windows->tabbedCommunicationsModel()->rowCount() == 0, "tab gone");
                    check(failures, windows->communicationsModel()->rowCount() == 0, "row gone");
                    check(failures, log.contains(QtCriticalMsg, "CommunicationsWindowManager:  sessionDestroyed"),
                          "logged");
                    finish(failures, "controls mode checked");
                },
                ::testing::ExitedWithCode(0), "controls mode checked");
    }
}

TEST_F(CommunicationsWindowManagerProgram, DetachedTabMovesIntoItsOwnWindow)
{
    // The order inside matters. The mode goes back to the tab before the window is deleted, and
    // deferred deletes are then sent by hand because no event loop is running to do it. The entry
    // count is taken while the window exists, must fall by one without it and return to the same
    // number with the next window, so entries cannot pile up.
    EXPECT_EXIT(
            {
                QStringList failures;
                Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", true}});
                Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
                Models::TabbedCommunicationsModel* tabs = windows->tabbedCommunicationsModel();
                Session* call = startCall(session, "Ann", false, 1);
                CommunicationSessionUiData* data = windows->getUiDataForSession(call);
                check(failures, tabs->rowCount() == 1 && data->getWindow() == app()->qmlMainWindow(),
                      "a tab bound to the main window");
                emit data->detachTab();
                QPointer<QML::CommunicationsWindow> window = windows->findCommsWindow(call);
                check(failures, window != nullptr, "own window");
                check(failures, tabs->rowCount() == 0 && !data->isActiveTab(), "tab gone");
                check(failures, data->uiShowMode() == CommsUIDefs::ShownInWindow && data->getWindow() == window.data(),
                      "bound to its window");
                using Utils::Actions::CommunicationsWindowMenuActions;
                CommunicationsWindowMenuActions* actions = data->menuActions();
                check(failures, actions->getAction(CommunicationsWindowMenuActions::ActionAlwaysOnTop) != nullptr,
                      "the window's Always on Top entry");
                const int entries = actions->findChildren<QAction*>().size();
                // Attached back as a tab, the window goes, and its entry goes with it.
                data->setUiShowMode(CommsUIDefs::ShownInTab);
                delete window.data();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                check(failures, actions->getAction(CommunicationsWindowMenuActions::ActionAlwaysOnTop) == nullptr,
                      "no Always on Top entry without the window");
                check(failures, actions->findChildren<QAction*>().size() == entries - 1, "entry deleted");
                // A new window has exactly one.
                emit data->detachTab();
                window = windows->findCommsWindow(call);
                check(failures, window != nullptr, "own window again");
                check(failures, actions->getAction(CommunicationsWindowMenuActions::ActionAlwaysOnTop) != nullptr
                                    && actions->findChildren<QAction*>().size() == entries,
                      "one Always on Top entry");
                // Hidden again, the window closes with it.
                data->setUiShowMode(CommsUIDefs::NoUiShown);
                check(failures, !window || !window->isVisible(), "window closed");
                finish(failures, "detach checked");
            },
            ::testing::ExitedWithCode(0), "detach checked");
}

// An answered call gets a tab unless it is an audio-only call between two people and value 120 is
// false; then the main window comes forward instead. Outgoing calls keep their own road.
struct AnsweredCall {
    const char* name;
    bool incoming;
    bool video;
    // Adds the group chat flag to the session after it has started and before it is answered.
    // There is still no video, but the call no longer counts as one between two people.
    bool group;
    bool showAll;
    // The expected outcome. False means more than a missing tab: the main window must also have
    // taken the focus.
    bool tab;
};

void answeredCallChild(const AnsweredCall& c)
{
    QStringList failures;
    Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", c.showAll}});
    Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
    Models::TabbedCommunicationsModel* tabs = windows->tabbedCommunicationsModel();
    QWindow* main = app()->mainWindow();
    // Another window has the focus when the call comes.
    QWindow other;
    // The focus has to be seen on this window before the call starts. Without that, the main
    // window might hold it already, and the later check that it came forward would pass without
    // anything having been raised.
    other.show();
    other.requestActivate();
    check(failures, waitFor([&] { return QGuiApplication::focusWindow() == &other; }, kWaitMs), "other window");
    Session* call = Ulm::Sessions::SessionScript::startCall(session, "Ann Lee", c.incoming, c.video);
    if (c.group)
        call->changeState(call->getState() | Session::GroupChat);
    settle();
    // A ringing incoming call is announced by a toast alone, and its tab may come only after the
    // answer. Outgoing calls have no toast to wait for, and their tab may come before the answer,
    // so both checks are skipped for them.
    if (c.incoming) {
        check(failures,
              waitFor([&] {
                  return app()->notificationManager()->notification(
                                 call, QML::CommunicationNotification::CallNotification)
                         != nullptr;
              }, kWaitMs),
              "toast");
        check(failures, tabs->rowCount() == 0, "no tab while ringing");
    }
    Ulm::Sessions::SessionScript::answer(call);
    if (c.tab) {
        check(failures, waitFor([&] { return tabs->rowCount() == 1; }, kWaitMs), "tab");
    } else {
        check(failures, waitFor([&] { return QGuiApplication::focusWindow() == main; }, kWaitMs),
              "main window raised");
        // That no tab appears cannot be waited for. The test first waits for the main window's
        // focus, which shows that the answer has been dealt with, then runs the remaining events,
        // and counts the tabs last. Counting earlier could miss a tab still on its way.
        settle();
        check(failures, tabs->rowCount() == 0, "no tab");
    }
    finish(failures, "answered call checked");
}

TEST_F(CommunicationsWindowManagerProgram, AnsweredCallsGetATabAsValue120Says)
{
    // For an incoming call with 120 false, either video or the group flag is enough for a tab, so
    // just the plain audio call goes without. The last row has the same audio and the same 120 as
    // the first and differs in direction alone, which gives it a tab.
    const AnsweredCall cases[] = {
        {"incoming audio, 120 false", true, false, false, false, false},
        {"incoming audio, 120 true", true, false, false, true, true},
        {"incoming video, 120 false", true, true, false, false, true},
        {"audio-only group call, 120 false", true, false, true, false, true},
        {"outgoing audio, 120 false", false, false, false, false, true},
    };
    for (const AnsweredCall& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(answeredCallChild(c), ::testing::ExitedWithCode(0), "answered call checked");
    }
}

// A starting call brings its controls forward; in communication-controls mode (value 121) its dial
// pad opens too: in its shown session, else on the main window.
struct StartingCall {
    const char* name;
    const char* mode;
    bool api;
    bool withUi;
    bool sessionDialpad;
    bool mainDialpad;
};

void startingCallChild(const StartingCall& c)
{
    QStringList failures;
    Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", true}});
    // The client may have no configuration of its own yet, so one is created before it is written
    // to. Value 121 goes into this client configuration, while 120 was put into the session's; a
    // value stored in the other one would not be the one set for this test.
    if (!app()->client()->getConfig())
        app()->client()->setConfig(std::make_unique<Ulm::Configuration::Config>());
    app()->client()->getConfig()->setValue(121, QString::fromLatin1(c.mode));
    session->commsSessionController()->setApiInitiatingCommunication(c.api);
    Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
    // The main window's current page is read from the state property of this QML item, found by
    // its object name. Renaming the item or its states in QML breaks the test without any compile
    // error.
    QQuickItem* view = app()->qmlMainWindow()->rootObject()->findChild<QQuickItem*>(QStringLiteral("activeView"));
    if (!view)
        finish(failures << "main window views", "");
    // The window opens on its start view first.
    check(failures, waitFor([view] { return view->property("state").toString() == "chatHistoryView"; }, kWaitMs),
          "start view");
    // A page that is neither the start view nor the dial pad. It is set only after the start view
    // has appeared, since the window's own opening could otherwise replace it, and the final check
    // would look at the wrong state.
    view->setProperty("state", QStringLiteral("contactsView"));
    // Stands for a call the manager has no UI data for. It is replaced by the real call's id when
    // the case wants a shown session.
    int callId = 4711;
    CommunicationSessionUiData* data = nullptr;
    if (c.withUi) {
        Session* call = startCall(session, "Ann", false);
        data = windows->getUiDataForSession(call);
        // The call is outgoing audio, so it is shown at creation only because signIn was given 120
        // as true. If that changed, the cases with a session would turn into cases without a
        // visible one, and this check reports it.
        check(failures, data && data->uiVisible(), "the call's tab is shown");
        callId = call->getCall()->getId();
    }
    // The capture starts after the sign-in and the call's creation, so raises of the main window
    // during the preparation are not counted below.
    UiTest::LogCapture log;
    emit session->commsSessionController()->callStarting(callId);
    settle();
    if (data)
        check(failures, data->dialpadVisible() == c.sessionDialpad, "session dial pad");
    // Compared for equality, so a dial pad that opens where none is wanted fails just like one
    // that stays closed. The actual state is added to the message because the parent process sees
    // nothing else of the child.
    check(failures, (view->property("state").toString() == "dialpadView") == c.mainDialpad,
          "main window view " + view->property("state").toString());
    // With its own UI shown, the call must not bring the main window forward, so the count is 0.
    // Without one the main window is raised exactly once, even in the cases where no dial pad
    // opens.
    check(failures, log.count(QtDebugMsg, "Showing main window") == (c.withUi ? 0 : 1), "raised without its own UI");
    finish(failures, "starting call checked");
}

TEST_F(CommunicationsWindowManagerProgram, StartingCallsOpenTheDialpadInControlsMode)
{
    // "always" opens a dial pad in both situations, in the session if it has a shown one and
    // otherwise on the main window. "api" does so only while the controller's flag is set, and an
    // empty mode opens none.
    const StartingCall cases[] = {
        {"always, shown session", "always", false, true, true, false},
        {"always, no UI data", "always", false, false, false, true},
        {"no mode, shown session", "", false, true, false, false},
        {"no mode, no UI data", "", false, false, false, false},
        {"api while a program drives the call", "api", true, false, false, true},
        {"api otherwise", "api", false, false, false, false},
    };
    for (const StartingCall& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(startingCallChild(c), ::testing::ExitedWithCode(0), "starting call checked");
    }
}

// A communications window pinned on top keeps the next dialogs and the availability dialog on top.
TEST_F(CommunicationsWindowManagerProgram, PinnedWindowKeepsTheNextDialogsOnTop)
{
    // The pin is read when a dialog is shown or the main window's action is triggered. The message
    // box therefore has to be opened after setAlwaysOnTop(true), and the action is triggered again
    // after unpinning before the availability dialog is expected to follow.
    EXPECT_EXIT(
            {
                QStringList failures;
                Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", true}});
                Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
                Session* call = startCall(session, "Ann", false, 1);
                emit windows->getUiDataForSession(call)->detachTab();
                QPointer<QML::CommunicationsWindow> window = windows->findCommsWindow(call);
                if (!window)
                    finish(failures << "own window", "");
                check(failures, !app()->isWindowAlwaysOnTop(), "nothing pinned");
                window->setAlwaysOnTop(true);
                check(failures, app()->isWindowAlwaysOnTop(), "pinned");
                app()->showProtocolUriError();
                Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
                check(failures, box && box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), "box on top");
                if (box)
                    box->close();
                auto* availability = qobject_cast<QML::Window*>(app()->presenceRequestDialog());
                if (!availability)
                    finish(failures << "availability dialog", "");
                app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionAlwaysOnTop)->trigger();
                check(failures, availability->alwaysOnTop(), "availability dialog on top");
                window->setAlwaysOnTop(false);
                check(failures, !app()->isWindowAlwaysOnTop(), "unpinned");
                app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionAlwaysOnTop)->trigger();
                check(failures, !availability->alwaysOnTop(), "availability dialog follows");
                finish(failures, "pinned checked");
            },
            ::testing::ExitedWithCode(0), "pinned checked");
}

// Answering from the toast tells the main window first: in the windowing model of the other
// client, a minimised main window goes back to the background after the call.
TEST_F(CommunicationsWindowManagerProgram, AboutToAnswerReachesTheMainWindow)
{
    // The windowing model and the minimised state are set before the call starts, and the log
    // capture as well, because the connection is made and logged while the call's UI data is set
    // up. The scan of critical lines at the end catches failed connections, which Qt and the
    // program report only in the log.
    EXPECT_EXIT(
            {
                QStringList failures;
                Ulm::Sessions::SessionManagerBase* session = signIn(failures);
                session->setSfbWindowingModelEnabled(true);
                app()->mainWindow()->showMinimized();
                UiTest::LogCapture log;
                Session* call = Ulm::Sessions::SessionScript::startCall(session, "Ann Lee", true, false);
                CommunicationSessionUiData* data = app()->commWindowManager()->getUiDataForSession(call);
                if (!data)
                    finish(failures << "UI data", "");
                check(failures, log.contains(QtInfoMsg, "Unique connected handle about to answer."), "connected");
                emit data->aboutToAnswerCall();
                check(failures, log.contains(QtDebugMsg, "Needs to go to background: 1"), "to the background");
                QStringList failed;
                for (const QString& line : log.lines(QtCriticalMsg))
                    if (line.contains("failed") && (line.contains("connect(") || line.contains("uniq_conn")))
                        failed << line;
                check(failures, failed.isEmpty(), "failed connections: " + failed.join(" / "));
                finish(failures, "about to answer checked");
            },
            ::testing::ExitedWithCode(0), "about to answer checked");
}

// The simulator's calls and chats become session tabs of the main window and leave cleanly (every
// session shown, the answered audio call included).
TEST_F(CommunicationsWindowManagerProgram, ScriptedCallsAndChatsBecomeTabs)
{
    EXPECT_EXIT(
            {
                QStringList failures;
                Ulm::Sessions::SessionManagerBase* session = signIn(failures, {{"120", true}});
                Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
                Models::TabbedCommunicationsModel* tabs = windows->tabbedCommunicationsModel();
                // What the tab strip saw, in order: each tab as it came and as it went.
                QStringList seen;
                QObject::connect(tabs, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int) {
                    // Only the first inserted row is looked at, which suits a script that adds one
                    // session at a time. Several tabs inserted in one go would show up here as a
                    // single entry.
                    auto* data = qobject_cast<CommunicationSessionUiData*>(tabs->tabAt(first));
                    seen << (data ? "add " + data->title() : QStringLiteral("add ?"));
                });
                QObject::connect(tabs, &QAbstractItemModel::rowsAboutToBeRemoved,
                                 [&](const QModelIndex&, int first, int) {
                                     // The handler runs on rowsAboutToBeRemoved and not on
                                     // rowsRemoved, because the tab can still be fetched from the
                                     // model at this point. Afterwards its title and chat could no
                                     // longer be read by row.
                                     auto* data = qobject_cast<CommunicationSessionUiData*>(tabs->tabAt(first));
                                     // How often the window asked the core for the chat's recent messages.
                                     Session* core = data ? data->getSession() : nullptr;
                                     // Either step may give null, and the load count is then 0.
                                     // The answered call is expected to read "loaded 0" whether or
                                     // not its session has a chat object.
                                     Ulm::Controllers::ChatInterface* chat = core ? core->chatObject() : nullptr;
                                     const int loads =
                                             chat ? chat->getMessageModel()->calls().count("loadMoreMessages  1") : 0;
                                     // The text carries the load count at the moment the tab goes.
                                     // For Bo Park it must be 1: 0 would mean that the delayed
                                     // load did not run within the six idle steps, and 2 that it
                                     // ran twice.
                                     seen << (data ? QStringLiteral("remove %1 loaded %2").arg(data->title()).arg(loads)
                                                   : QStringLiteral("remove ?"));
                                 });
                QStringList toasts;
                QObject::connect(app()->notificationManager(), &NotificationManager::notificationsCountChanged, [&] {
                    // The open toasts are gone through on every change of their number, so a toast
                    // that stays open during several changes is noted several times. That is why
                    // the final check asks whether the name is contained and does not compare the
                    // whole list.
                    for (QML::CommunicationNotification* toast : app()->notificationManager()->notifications()) {
                        if (toast->type() == QML::CommunicationNotification::CallNotification)
                            toasts << toast->session()->getContact()->getDisplayName();
                    }
                });
                // The chat ends well after its messages are due (six idle steps of 100 ms).
                QPointer<Ulm::Sessions::SessionScript> script = new Ulm::Sessions::SessionScript(
                        session, "incomingCall:Ann Lee,answer,end,outgoingChat:Bo Park,wait,wait,wait,wait,wait,wait,end",
                        100, session);
                script->start();
                check(failures, waitFor([&] { return script.isNull(); }, kWaitMs), "script played");
                check(failures, waitFor([&] { return windows->getAllUiData().isEmpty(); }, kWaitMs), "all gone");
                check(failures,
                      seen == QStringList{"add Ann Lee", "remove Ann Lee loaded 0", "add Bo Park",
                                          "remove Bo Park loaded 1"},
                      "tabs seen: " + seen.join(", "));
                check(failures, toasts.contains("Ann Lee"), "call toast shown");
                check(failures, tabs->rowCount() == 0 && windows->communicationsModel()->rowCount() == 0, "no rows");
                finish(failures, "scripted sessions checked");
            },
            ::testing::ExitedWithCode(0), "scripted sessions checked");
}

} // namespace
