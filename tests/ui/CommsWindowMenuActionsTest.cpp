// The actions of a communications window: which exist for a session, their texts and enabled
// state through a call's life, the transfer and conference entries, and the window's own entry.
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationAction.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include <QAction>
#include <QPointer>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;

// A session whose connections a test can count.
class CountedSession : public Session {
public:
    using Session::Session;
    using QObject::receivers;
};

// Adds to the shared session fixture a configuration, a session whose receivers can be counted,
// and further sessions for menus to offer. build() may be called several times in one test: it
// replaces both the session and its UI data, so references and actions taken from an earlier build
// must not be used after it.
struct Fixture : UiTest::SessionUiDataFixture {
    Fixture() : SessionUiDataFixture("tessel-cwactions")
    {
        // Values 113 and 162 switch entries on: without 162 there is no "delete chat history"
        // action, without 113 no transfer menu. They are set here so that a test has to turn off
        // just the one it is about.
        for (int key : {113, 125, 162})
            config.setValue(key, true);
    }
    ~Fixture()
    {
        // uiData is a member of the base, so left alone it would outlive config and others, which
        // are destroyed with this struct. Resetting it first lets it go while the sessions and the
        // configuration are still there.
        uiData.reset();
        // The sessions in others belong to this fixture. A test that deletes one itself has to
        // take it out of the list first, or it would be deleted a second time here.
        for (Session* s : others)
            delete s;
    }
    // A session with Ann, the given call (taken over) and chat, made the way the core makes it.
    MenuActions& build(Ulm::MediaEngine::Call* call = nullptr, Ulm::Controllers::ChatInterface* chat = nullptr)
    {
        // The UI data goes before the session it was built on. Deleting a null core does nothing,
        // so the first build is fine, but a test that has deleted core must set it to null before
        // building again.
        uiData.reset();
        delete core;
        // counted and core point to the same object; counted merely keeps the type that makes
        // receivers() callable.
        counted = new CountedSession(contact);
        core = counted;
        // The kind of session follows from the call alone: with a call it starts as Session::Call,
        // without one as Session::Chat, whether or not a chat object is given.
        core->setInitialState(call ? Session::Call : Session::Chat);
        core->setConfig(&config);
        core->setCanTransferBySelf(true);
        core->setAllowedToInvite(true);
        core->setCallObject(call);
        core->setChatObject(chat);
        core->setAddresses("ann@example.com", "sip:ann@example.com");
        controller()->addSession(core);
        // Made last, when the session has its configuration, call, chat and addresses, because
        // which actions exist depends on them. That is why a test that changes value 162 builds
        // again before it looks.
        uiData.reset(new Utils::CommunicationSessionUiData(core, factory.get(), session.get(), nullptr));
        return *uiData->menuActions();
    }
    Ulm::Controllers::CommsSessionController* controller() { return session->commsSessionController(); }
    // Another session with a call, listed after this one.
    Session* other(const QString& name, const QString& jid, const QString& uri, uint state = Session::Call)
    {
        // A null name means no contact, while an empty one means a contact without a name.
        // other(QString(), ...) therefore leaves c null, but other("", ...) creates a contact, and
        // the two take different ways to their menu text.
        Ulm::Contacts::ContactPtr c;
        if (!name.isNull()) {
            auto contact = QSharedPointer<Ulm::Contacts::Contact>::create(QString::number(100 + others.size()));
            contact->setNames(QString(), QString(), QString(), name);
            c = contact;
        }
        auto* s = new Session(c);
        s->setInitialState(state);
        s->setAddresses(jid, uri);
        // The numbers come from the length of others before the session is appended: the first
        // gets contact 100 and call 200, the second 101 and 201. They stay distinct as long as no
        // session is added after one was taken out.
        s->setCallObject(new Ulm::MediaEngine::Call(200 + others.size()));
        s->getCall()->setState(3);
        others << s;
        controller()->addSession(s);
        return s;
    }
    // The enabled state of each type that exists.
    std::map<int, bool> enabled(MenuActions& actions, const QList<int>& types)
    {
        // Types without an action are left out of the map, so a loop over the result says nothing
        // about them. A test that needs them to exist has to check that separately, as with
        // existing().
        std::map<int, bool> result;
        for (int type : types)
            if (QAction* action = actions.getAction(MenuActions::ActionType(type)))
                result[type] = action->isEnabled();
        return result;
    }
    QList<int> existing(MenuActions& actions)
    {
        QList<int> types;
        // Starts at -1, the value of ActionInvalid, to show that it has no action either. The
        // result is in ascending order and can be compared with a plain list; a type above 25
        // would go unnoticed.
        for (int type = -1; type <= 25; ++type)
            if (actions.getAction(MenuActions::ActionType(type)))
                types << type;
        return types;
    }

    Ulm::Configuration::Config config;
    CountedSession* counted = nullptr;
    QList<Session*> others;
};

// Takes one call through its states and compares the actions after each change. The steps build on
// each other, since they act on the same call and the same actions.
TEST(CommsWindowMenuActions, CallActionsThroughACallsLife)
{
    Fixture f;
    auto* call = new Ulm::MediaEngine::Call(7);
    call->setRemotePartyInfoUrl("https://example.com/info");
    MenuActions& actions = f.build(call);
    const QList<int> callTypes{3, 4, 5, 6, 7, 8, 9, 25};
    // Checked first because enabled() skips types that do not exist: without this line, the loop
    // below would also pass for an empty set of call actions.
    EXPECT_EQ(f.existing(actions), QList<int>({0, 1, 3, 4, 5, 6, 7, 8, 9, 13, 21, 22, 23, 25}));
    // Until the call is bound every call action is disabled; the window entries are not.
    for (auto [type, on] : f.enabled(actions, callTypes))
        EXPECT_FALSE(on) << type;
    for (int type : {21, 22, 23})
        EXPECT_TRUE(actions.getAction(MenuActions::ActionType(type))->isEnabled()) << type;

    // From here on the actions follow the call, so the state changes in the table need no further
    // refresh by the test.
    actions.activateCall();
    QAction* hold = actions.getAction(MenuActions::ActionHoldCall);
    QAction* mute = actions.getAction(MenuActions::ActionMuteMic);
    const struct {
        const char* step;
        std::function<void()> apply;
        bool mute;
        bool others;
        bool webPop;
        const char* holdText;
    } steps[] = {
        {"outgoing", [&] { call->setState(1); }, true, false, true, "&Hold Call"},
        {"in call", [&] { call->setState(3); }, true, true, true, "&Hold Call"},
        {"held", [&] { call->setState(7); }, false, true, true, "&Resume Call"},
        {"unknown state", [&] { call->setState(42); }, false, false, true, "&Hold Call"},
        {"in call again", [&] { call->setState(3); }, true, true, true, "&Hold Call"},
        // The session is lost: the mute action keeps its state, the others go.
        {"lost", [&] { call->setSessionLost(true); }, true, false, false, "&Hold Call"},
    };
    // The order of the steps matters for "lost". It comes right after "in call again", which
    // turned the mute action on, so a kept state shows as true; straight after "unknown state" it
    // would have been false.
    for (const auto& s : steps) {
        s.apply();
        EXPECT_EQ(mute->isEnabled(), s.mute) << s.step;
        // Types 4 to 9 switch together, whereas muting is also possible in state 1 and is off in
        // state 7. That is why the table has separate columns for the two.
        for (int type : {4, 5, 6, 7, 8, 9})
            EXPECT_EQ(actions.getAction(MenuActions::ActionType(type))->isEnabled(), s.others) << s.step << " " << type;
        EXPECT_EQ(actions.getAction(MenuActions::ActionWebPop)->isEnabled(), s.webPop) << s.step;
        EXPECT_EQ(hold->text(), s.holdText) << s.step;
    }
    EXPECT_TRUE(actions.getAction(MenuActions::ActionEndCommunications)->isEnabled());

    // An information page that is no web address keeps "More Information" off.
    call->setSessionLost(false);
    // The state change to 7 follows so that the actions are worked out again with the new address.
    // In the "held" step the same state had "More Information" on, so the address makes the
    // difference.
    call->setRemotePartyInfoUrl("javascript:alert(1)");
    call->setState(7);
    EXPECT_FALSE(actions.getAction(MenuActions::ActionWebPop)->isEnabled());
    // The lost session had turned this action off as well. That it is on again shows the refresh
    // took place, and that the disabled entry above is not just left over from the "lost" step.
    EXPECT_TRUE(hold->isEnabled());
}

// Follows triggers from the action to the objects they work on, then takes the session away and
// uses the same actions again.
TEST(CommsWindowMenuActions, TriggersReachTheCallAndTheChat)
{
    Fixture f;
    auto* call = new Ulm::MediaEngine::Call(7);
    MenuActions& actions = f.build(call);
    actions.activateCall();
    call->setState(3);
    f.core->setChatActive(true);

    actions.getAction(MenuActions::ActionMuteMic)->trigger();
    EXPECT_TRUE(call->isMicrophoneMuted());
    EXPECT_EQ(actions.getAction(MenuActions::ActionMuteMic)->text(), "Unmute Microphone");
    actions.getAction(MenuActions::ActionHoldCall)->trigger();
    // State 7 is the one the table of the previous test calls "held", with the same text on the
    // action.
    EXPECT_EQ(call->getState(), 7);
    EXPECT_EQ(actions.getAction(MenuActions::ActionHoldCall)->text(), "&Resume Call");

    actions.getAction(MenuActions::ActionEndCall)->trigger();
    EXPECT_TRUE(call->operations().contains("end 0"));
    // Ending the call leaves the chat open. This has to be checked before the next trigger, which
    // closes the chat on the same session and records it in the same place.
    EXPECT_FALSE(f.core->calls().contains("closeChat"));
    actions.getAction(MenuActions::ActionEndCommunications)->trigger();
    EXPECT_TRUE(f.core->calls().contains("closeChat"));

    // A language change sets every text again.
    actions.getAction(MenuActions::ActionHideAudioOnlyWindow)->setText("x");
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take the event over, so it can live on the stack.
    // The "x" set before makes it visible that the text was really written again.
    QCoreApplication::sendEvent(&actions, &change);
    EXPECT_EQ(actions.getAction(MenuActions::ActionHideAudioOnlyWindow)->text(), "Hide Window");

    // Once the session is gone nothing reaches it, and nothing breaks.
    QPointer<Session> gone = f.core;
    // The controller lets go of the session before it is deleted, and core is then set to null so
    // that nothing deletes or uses it through the fixture.
    f.controller()->endSession(f.core);
    delete f.core;
    f.core = nullptr;
    EXPECT_TRUE(gone.isNull());
    // No expectation follows these calls: they pass by returning, although the session that the
    // actions were built for no longer exists.
    actions.refreshCallSpecificActions();
    actions.getAction(MenuActions::ActionHoldCall)->trigger();
    actions.getAction(MenuActions::ActionEndCommunications)->trigger();
}

TEST(CommsWindowMenuActions, BroadcastSessionHasOnlyItsOwnActions)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(1);
    chat->setBroadcast(true);
    MenuActions& actions = f.build(nullptr, chat);
    // Without a call the types 3 to 9 and 25 are missing altogether, not just disabled. The
    // invitation, in contrast, exists but is hidden and disabled, hence the two checks below.
    EXPECT_EQ(f.existing(actions), QList<int>({0, 1, 2, 13, 21, 22, 23}));
    EXPECT_FALSE(actions.getAction(MenuActions::ActionInviteToVorra)->isVisible());
    EXPECT_FALSE(actions.getAction(MenuActions::ActionInviteToVorra)->isEnabled());

    // Configuration values missing or of another type count as no.
    f.config.setValue(162, QVariant());
    // This build ends the life of what actions refers to, so from here on the actions are fetched
    // from uiData anew.
    f.build(nullptr, new Ulm::Controllers::ChatInterface(1));
    EXPECT_EQ(f.uiData->menuActions()->getAction(MenuActions::ActionDeleteChatHistory), nullptr);
    // A list does not count as yes even if its one element is "true", while the plain string
    // "true" further down does. An action that is not wanted is missing, so getAction() gives
    // null.
    f.config.setValue(162, QVariant(QStringList{"true"}));
    f.build(nullptr, new Ulm::Controllers::ChatInterface(1));
    EXPECT_EQ(f.uiData->menuActions()->getAction(MenuActions::ActionDeleteChatHistory), nullptr);
    f.config.setValue(162, QStringLiteral("true"));
    f.build(nullptr, new Ulm::Controllers::ChatInterface(1));
    EXPECT_NE(f.uiData->menuActions()->getAction(MenuActions::ActionDeleteChatHistory), nullptr);
}

// The entry needs an active chat and an owner. The conditions are met one after the other, so the
// check in between shows that an active chat alone is not enough.
TEST(CommsWindowMenuActions, EditRoomForTheOwnerOfAnActiveGroupChat)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(1);
    chat->setMultiUserChat(true);
    MenuActions& actions = f.build(nullptr, chat);
    QAction* edit = actions.getAction(MenuActions::ActionEditRoom);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isVisible());
    f.core->setChatActive(true);
    EXPECT_FALSE(edit->isVisible());
    chat->setOwner(true);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(actions.getAction(MenuActions::ActionDeleteChatHistory)->isEnabled());
    edit->trigger();
    EXPECT_TRUE(chat->calls().contains("requestRoomConfiguration"));
    // A room that withholds its configuration gets no entry.
    auto* persistent = new Ulm::Controllers::ChatInterface(1);
    persistent->setMultiUserChat(true);
    persistent->setPersistentRoom(true);
    // Here the action is missing, not hidden as in the first part: null means the room can't be
    // configured, invisible means not at the moment.
    EXPECT_EQ(f.build(nullptr, persistent).getAction(MenuActions::ActionEditRoom), nullptr);
}

TEST(CommsWindowMenuActions, ShowModeSwitchesWindowAndTabTextsAtOnce)
{
    Fixture f;
    MenuActions& actions = f.build();
    QAction* open = actions.getAction(MenuActions::ActionOpenTabOrWindow);
    QAction* close = actions.getAction(MenuActions::ActionCloseTabOrWindow);
    EXPECT_EQ(open->text(), "Show Tab");
    // The same two actions change their texts in place, so pointers fetched before the switch
    // remain good.
    f.uiData->setUiShowMode(Utils::CommsUIDefs::ShownInWindow);
    EXPECT_EQ(open->text(), "Show Window");
    EXPECT_EQ(close->text(), "Close Window");
    f.uiData->setUiShowMode(Utils::CommsUIDefs::ShownInTab);
    EXPECT_EQ(open->text(), "Show Tab");
    EXPECT_EQ(close->text(), "Close Tab");

    QSignalSpy shown(f.uiData.get(), &Utils::CommunicationSessionUiData::showAndActivateWindow);
    open->trigger();
    EXPECT_EQ(shown.count(), 1);
}

TEST(CommsWindowMenuActions, ActivatingTwiceKeepsOneConnectionPerSignal)
{
    Fixture f;
    auto* call = new Ulm::MediaEngine::Call(7);
    MenuActions& actions = f.build(call);
    UiTest::LogCapture log;
    actions.activateCall();
    // The count after the first activation is the measure, not a fixed number, as others may
    // listen to the session too. The signature must match the signal exactly: receivers() answers
    // 0 for one it does not find, and two zeros would compare equal.
    const int stateReceivers = f.counted->receivers(SIGNAL(callStateChanged(Ulm::MediaEngine::Call*)));
    const int changedReceivers = f.counted->receivers(SIGNAL(callChanged()));
    actions.activateCall();
    EXPECT_EQ(f.counted->receivers(SIGNAL(callStateChanged(Ulm::MediaEngine::Call*))), stateReceivers);
    EXPECT_EQ(f.counted->receivers(SIGNAL(callChanged())), changedReceivers);
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, "___uniq_conn4_chk___"));
    // A call added later is bound by the next activation.
    auto* second = new Ulm::MediaEngine::Call(8);
    // Replacing the call is not enough by itself for this test; activateCall() runs again and then
    // the state of the second call has to reach the mute action.
    f.core->setCallObject(second);
    actions.activateCall();
    second->setState(3);
    EXPECT_TRUE(actions.getAction(MenuActions::ActionMuteMic)->isEnabled());
    second->setSessionLost(true);
    EXPECT_FALSE(actions.getAction(MenuActions::ActionHoldCall)->isEnabled());
}

TEST(CommsWindowMenuActions, TransferAndConferenceEntries)
{
    Fixture f;
    auto* call = new Ulm::MediaEngine::Call(7);
    MenuActions& actions = f.build(call);
    call->setState(3);
    actions.activateCall();
    // The four sessions cover the sources of an entry's text: the contact's name, the fixed text
    // for a group, the chat address when the name is empty, and the call address when there is
    // neither contact nor chat address.
    Session* tom = f.other("Tom & Anna", "tom@example.com", "sip:tom@example.com");
    Session* group = f.other(QString(), QString(), "sip:room@example.com", Session::Call | Session::GroupChat);
    Session* nameless = f.other("", "kim@example.com", "sip:kim@example.com");
    Session* bare = f.other(QString(), QString(), "sip:5550100@example.com");
    f.core->setTransferTargets({tom, group, nameless, bare});
    for (Session* s : {tom, group, nameless, bare})
        f.core->setConferencingOption(s, 1);

    const auto texts = [](const QList<QAction*>& list) {
        QStringList result;
        for (QAction* a : list)
            result << a->text() + QString(":%1").arg(qobject_cast<Ulm::Controllers::CommunicationAction*>(a)->getActionId());
        return result;
    };
    QObject parent;
    // The doubled "&" makes Qt show one; a single one would mark the next character as a shortcut.
    // Transfer entries carry action 40, those for adding participants 39, over the same four
    // sessions in the same order.
    EXPECT_EQ(texts(actions.createCallTransferOrConferenceActions(f.core, MenuActions::ActionTransferCall, &parent)),
              QStringList({"Tom && Anna:40", "Group Communications:40", "kim@example.com:40",
                           "sip:5550100@example.com:40"}));
    EXPECT_EQ(texts(actions.createCallTransferOrConferenceActions(f.core, MenuActions::ActionAddParticipants, &parent)),
              QStringList({"Tom && Anna:39", "Group Communications:39", "kim@example.com:39",
                           "sip:5550100@example.com:39"}));
    // A session being added to a conference.
    tom->setBeingAddedToConference(true);
    // The session and the controller both hold this state, so both are set here and both are reset
    // afterwards. With it the entry's action changes from 39 to 47.
    f.controller()->setSessionBeingAddedToConference(tom, true);
    EXPECT_EQ(texts(actions.createCallTransferOrConferenceActions(f.core, MenuActions::ActionAddParticipants, &parent))
                      .first(),
              "Tom && Anna:47");
    tom->setBeingAddedToConference(false);
    f.controller()->setSessionBeingAddedToConference(tom, false);

    // Choosing an entry hands it to the controller.
    QList<QAction*> entries = actions.createCallTransferOrConferenceActions(f.core, MenuActions::ActionTransferCall, &parent);
    entries.first()->trigger();
    EXPECT_TRUE(f.controller()->calls().contains("customAction 40 sip:tom@example.com"));
    // The other session ends while the menu is open: the entry still answers.
    delete f.others.takeAt(0);
    entries.first()->trigger();
    // The action number is still passed on, but no address follows it, as the session it would
    // come from is gone.
    EXPECT_TRUE(f.controller()->calls().contains("customAction 40 "));

    // Menus: transfer then conference, each with its "New" entry, as sub-menus of types 5 and 7.
    QWidget widget;
    // ActionInvalid asks for both kinds of menu, and the last argument for sub-menus instead of a
    // flat list.
    QList<QAction*> menus = actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionInvalid, true);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus.at(0), actions.getAction(MenuActions::ActionTransferCall));
    EXPECT_EQ(menus.at(1), actions.getAction(MenuActions::ActionAddParticipants));
    EXPECT_EQ(menus.at(0)->menu()->actions().last(), actions.getAction(MenuActions::ActionTransferCallNew));
    // Tom is gone, so three sessions remain, and the "New" entry makes four.
    EXPECT_EQ(menus.at(1)->menu()->actions().size(), 4);

    // Adding to a conference: only the conference menu, and only for the session being added.
    f.controller()->setAddingSessionsToConference(true);
    EXPECT_TRUE(actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionInvalid, true).isEmpty());
    f.controller()->setSessionBeingAddedToConference(f.core, true);
    menus = actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionInvalid, true);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first(), actions.getAction(MenuActions::ActionAddParticipants));
    f.controller()->setAddingSessionsToConference(false);

    // Without configuration value 113 there is no transfer menu, even when asked for.
    f.config.setValue(113, false);
    // No new build is needed here: value 113 is read when the menus are asked for, unlike 162,
    // which decides about an action when it is created.
    EXPECT_TRUE(actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionTransferCall, false).isEmpty());
    // Entries one after the other instead of sub-menus.
    const QList<QAction*> flat =
            actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionAddParticipants, false);
    EXPECT_EQ(flat.size(), 4);
    // No suitable session and no "New": no menu.
    f.core->setAllowedToInvite(false);
    // The "New" entry goes with the permission to invite and the sessions go with option 0. Both
    // are needed, as either one left in place would still give the menu something to show.
    for (Session* s : f.others)
        f.core->setConferencingOption(s, 0);
    EXPECT_TRUE(actions.createCallTransferOrConferenceMenus(&widget, f.core, MenuActions::ActionAddParticipants, true).isEmpty());
}

TEST(CommsWindowMenuActions, WindowAlwaysOnTopEntryFlagsTheWindow)
{
    Fixture f;
    MenuActions& actions = f.build(new Ulm::MediaEngine::Call(7));
    // The entry comes with the window: it is missing before there is one and gone again at the
    // end, while actions itself lives on.
    EXPECT_EQ(actions.getAction(MenuActions::ActionAlwaysOnTop), nullptr);
    auto window = std::make_unique<QML::CommunicationsWindow>(f.session.get(), f.uiData.get(), nullptr, f.factory.get(),
                                                              false, nullptr, nullptr);
    window->show();
    QAction* onTop = actions.getAction(MenuActions::ActionAlwaysOnTop);
    ASSERT_NE(onTop, nullptr);
    EXPECT_EQ(onTop->text(), "Always on Top");
    EXPECT_TRUE(onTop->isCheckable());
    EXPECT_FALSE(onTop->isChecked());
    onTop->trigger();
    EXPECT_TRUE(window->alwaysOnTop());
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The other direction: the trigger above changed the window, now the window changes the check
    // mark.
    window->setAlwaysOnTop(false);
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The window goes first: its entry goes with it.
    QPointer<QAction> entry(onTop);
    // The entry is watched through a QPointer, which turns null when the object is deleted; onTop
    // itself must not be used after this line.
    window.reset();
    EXPECT_TRUE(entry.isNull());
    EXPECT_EQ(actions.getAction(MenuActions::ActionAlwaysOnTop), nullptr);
}

TEST(CommsWindowMenuActions, QmlNamesTheActionTypesButCannotCreateTheClass)
{
    // Has to come before the components are loaded, as their import of Quillon 2.0 depends on the
    // registration.
    registerQmlTypes();
    QQmlComponent types(Utils::SharedQmlEngineHelper::getSharedQmlEngine());
    types.setData("import QtQuick 2.0\nimport Quillon 2.0\nQtObject {\n"
                  " property int hold: CommunicationsWindowMenuActions.ActionHoldCall\n"
                  " property int invalid: CommunicationsWindowMenuActions.ActionInvalid\n}",
                  QUrl(QStringLiteral("qrc:/cw-actions-types.qml")));
    std::unique_ptr<QObject> object(types.create());
    ASSERT_NE(object, nullptr) << types.errorString().toStdString();
    EXPECT_EQ(object->property("hold").toInt(), 4);
    EXPECT_EQ(object->property("invalid").toInt(), -1);

    QQmlComponent bad(Utils::SharedQmlEngineHelper::getSharedQmlEngine());
    bad.setData("import Quillon 2.0\nCommunicationsWindowMenuActions {}", QUrl(QStringLiteral("qrc:/cw-actions-bad.qml")));
    std::unique_ptr<QObject> none(bad.create());
    // A null object alone could have many causes, such as a failed import, so the error text is
    // compared too. value(0) gives an empty error if the list is empty, and the comparison then
    // fails without reading past the end.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(bad.errors().value(0).description(), "CommunicationsWindowMenuActions cannot be created from QML");
}

} // namespace
