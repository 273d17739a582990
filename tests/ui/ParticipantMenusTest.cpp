// The menus on a session's participants: the context menu of selected participants and of the
// user's own entry (what each role may do to each participant, muting, dismissing, admitting people
// who wait, a private chat), the contact entries bound to the core's actions for one source, and the
// participants sub-menu of the menu bar that follows the participants model.
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Menu/CommsParticipantsHandler.h"
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Participant = Ulm::Data::CommsSessionParticipant;
using Utils::Actions::ParticipantMenuActions;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;

// Objects released with deleteLater() are destroyed when an event loop handles their
// DeferredDelete event, and no loop runs between two statements of a test. Sending those events by
// hand, with a null receiver for all objects, lets a test check straight away that something is
// gone.
void deliverDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A separator is written as "-", so one comparison of lists checks the entries, their order and
// the separators between them.
QStringList texts(const QMenu* menu)
{
    QStringList list;
    for (const QAction* action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// Compares the whole text and returns the first match, or null when the menu has no such entry.
// Some tests check that null; those that call trigger() on the result directly need the entry to
// be present.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A group session with a room and its chat, the user's own participant (id 1, muted when asked) and
// Bob (id 4, a stored contact) in the chat and the call; the conference's handler records calls.
struct Fixture : UiTest::SessionUiDataFixture {
    Fixture() : SessionUiDataFixture("tessel-participant-menus")
    {
        // Configuration values are set before build(). A test that needs another value overwrites
        // it between constructing the fixture and calling build(), as the role table does with
        // 495.
        config().setValue(108, true);
        config().setValue(495, true);
        // The fixture holds the shared pointers because build() hands the participants just the
        // raw pointer from data().
        bob = session->contactsManager()->putContact("4", "Bob Young", "bob@example.com");
        cy = session->contactsManager()->putContact("5", "Cy Moss", "cy@example.com");
    }
    ~Fixture()
    {
        // The destructor body runs before the members are destroyed, so the UI data and whatever
        // it scheduled for deletion go while the contacts and the call handler still exist.
        uiData.reset();
        deliverDeletes();
    }
    Ulm::Configuration::Config& config() { return *session->config(); }
    // The chat is set up before make() receives it, and the participants are added after make(),
    // which takes the session state. Call this before menuFor(). The default affiliation 7 is the
    // one the role table calls owner, so a test that passes nothing runs with the user as owner.
    ParticipantMenuActions& build(uint state = Session::Chat | Session::GroupChat | Session::Call, int ownAffiliation = 7)
    {
        chat = new Ulm::Controllers::ChatInterface(2);
        chat->setRoomJid("room@conference.example.com");
        chat->setOwnAffiliation(ownAffiliation);
        make(state, nullptr, chat);
        // The private group chat entry is enabled while the chat is active; the test on several
        // participants switches this off again to see it disabled.
        core->setChatActive(true);
        own = core->getParticipants()->addParticipant(session->contactsManager()->getOwnContact(), 1, true);
        // Both the user and Bob start in the chat and in the call. A test that needs less
        // overwrites the state after build() and before it creates the menu.
        own->setState(Participant::InChatState | Participant::InCallState);
        own->setChatAffiliation(ownAffiliation);
        p = core->getParticipants()->addParticipant(bob.data(), 4);
        p->setState(Participant::InChatState | Participant::InCallState);
        p->setChatAffiliation(Participant::RoomMember);
        // Hands over the address of a member of this fixture, so that dismissing and muting end up
        // as text lines in handler.calls(), such as "dismiss 4".
        core->getParticipants()->setCallActionsHandler(&handler);
        return *uiData->participantActions();
    }
    // The caller owns the menu through the returned pointer. A test in which the menu deletes
    // itself must call release() first.
    std::unique_ptr<QMenu> menuFor(const QList<Participant*>& participants)
    {
        return std::unique_ptr<QMenu>(uiData->participantActions()->createParticipantMenu(core, participants));
    }

    Ulm::Contacts::ContactPtr bob;
    Ulm::Contacts::ContactPtr cy;
    Ulm::Controllers::ChatInterface* chat = nullptr;
    Participant* own = nullptr;
    Participant* p = nullptr;
    Ulm::Communications::CallActionsHandler handler;
};

// What each role may do to one participant: a table over the user's and the participant's
// affiliation, the participant's state and the configuration.
TEST(ParticipantMenu, EntriesFollowTheUsersRoleAndTheParticipantsAffiliation)
{
    // One row of the table. The affiliations are plain numbers whose meaning the case names show:
    // 7 owner, 6 moderator, 5 member, 4 a waiting guest, 3 someone waiting and 2 a guest.
    struct Case {
        const char* name;
        uint state;
        int own;
        int affiliation;
        int participantState;
        bool promotion; // configuration value 99
        bool controls;  // configuration value 495
        QStringList expected;
    };
    const uint group = Session::Chat | Session::GroupChat | Session::Call;
    const int both = Participant::InChatState | Participant::InCallState;
    // The tail shared by many rows. The guests (2 and 4) and the one-to-one session go without it,
    // so those rows spell out their list.
    const QStringList profile{"View Profile", "Edit Profile"};
    // Rows are best read in pairs. A moderator (6) may dismiss a member (5) but gets just the
    // profile entries for another 6 or a 7. "owner on member" and "owner, no promotion" differ in
    // the promotion flag alone, and "Promote to Moderator" is the one entry that goes with it.
    // Taking away the call state removes "Mute", and taking away the chat state removes the
    // promotion.
    const Case cases[] = {
        {"moderator on member", group, 6, 5, both, false, true, QStringList{"Dismiss from Chat", "Mute"} + profile},
        {"moderator on moderator", group, 6, 6, both, false, true, profile},
        {"moderator on owner", group, 6, 7, both, false, true, profile},
        {"owner on moderator", group, 7, 6, both, true, true,
         QStringList{"Dismiss from Chat", "Mute", "Demote from Moderator"} + profile},
        {"owner on member", group, 7, 5, both, true, true,
         QStringList{"Dismiss from Chat", "Mute", "Promote to Moderator"} + profile},
        {"owner, no promotion", group, 7, 5, both, false, true, QStringList{"Dismiss from Chat", "Mute"} + profile},
        {"owner on someone waiting", group, 7, 3, Participant::InChatState, true, true, profile},
        {"owner on a guest waiting", group, 7, 4, Participant::InChatState, true, true, {}},
        {"owner on a guest", group, 7, 2, both, true, true, {"Dismiss from Chat", "Mute", "Promote to Moderator"}},
        {"member on member", group, 5, 5, both, true, true, profile},
        {"owner in the call only", group, 7, 5, Participant::InCallState, true, true,
         QStringList{"Dismiss from Chat", "Mute"} + profile},
        {"owner, participant out of the call", group, 7, 5, Participant::InChatState, false, true,
         QStringList{"Dismiss from Chat"} + profile},
        {"without participant controls", group, 7, 5, both, false, false, profile},
        {"one-to-one", Session::Chat | Session::Call, 7, 5, both, false, true, {"Mute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps the configuration and participant state of one case
        // from reaching the next.
        Fixture f;
        f.config().setValue(99, c.promotion);
        f.config().setValue(495, c.controls);
        f.build(c.state, c.own);
        // build() made Bob a member who is in the chat and the call. The row's values replace that
        // before the menu is created, because the entries are chosen from the state at that time.
        f.p->setChatAffiliation(c.affiliation);
        f.p->setState(c.participantState);
        std::unique_ptr<QMenu> menu = f.menuFor({f.p});
        ASSERT_TRUE(menu);
        EXPECT_EQ(texts(menu.get()), c.expected);
        // The entries carry their target with them: the slots take the participants from the
        // "participantids" property of the action that triggered them. An entry without it would
        // act on nobody. For the row with no entries the loop has nothing to check.
        for (QAction* action : menu->actions()) {
            EXPECT_EQ(action->property("participantids").toList(), QVariantList{4});
            EXPECT_EQ(action->property("roomJid").toString(), "room@conference.example.com");
        }
    }
}

TEST(ParticipantMenu, EntriesDoWhatTheySayThroughTheCore)
{
    Fixture f;
    f.config().setValue(99, true);
    ParticipantMenuActions& actions = f.build();
    QList<QPair<Ulm::Contacts::ContactPtr, int>> profile;
    // The context object of the connection. It is declared after the list that the lambda captures
    // by reference, so it is destroyed first and the connection ends before the list does.
    QObject guard;
    QObject::connect(&actions, &ParticipantMenuActions::showParticipantProfile, &guard,
                     [&](Ulm::Contacts::ContactPtr contact, Ulm::Utils::ContactCardModes::Mode mode) {
                         profile.append({contact, int(mode)});
                     });

    std::unique_ptr<QMenu> menu = f.menuFor({f.p});
    entry(menu.get(), "Dismiss from Chat")->trigger();
    // Dismissing has two effects, checked one by one: the request reaches the call handler, and
    // the participant is marked as kicked.
    EXPECT_EQ(f.handler.calls(), QStringList{"dismiss 4"});
    EXPECT_EQ(f.p->leaveReason(), int(Participant::LeaveKicked));
    entry(menu.get(), "Mute")->trigger();
    // The recorded text is the ids followed by 0 for mute or 1 for unmute. The dismissal was
    // recorded earlier, so the last call is the one to look at.
    EXPECT_EQ(f.handler.calls().last(), "mute 4 0");
    entry(menu.get(), "Edit Profile")->trigger();
    ASSERT_EQ(profile.size(), 1);
    // The signal has to carry the participant's own stored contact. The mode, cast to int for the
    // comparison, is 3 for editing.
    EXPECT_EQ(profile.at(0).first, f.bob);
    EXPECT_EQ(profile.at(0).second, 3);

    // Dismissing everyone never marks the owner or someone still waiting to be admitted; a
    // participant the core knows no contact for is passed to the core but not marked.
    Participant* owner = f.core->getParticipants()->addParticipant(f.cy.data(), 5);
    owner->setChatAffiliation(Participant::RoomOwner);
    Participant* waiting = f.core->getParticipants()->addParticipant(f.cy.data(), 6);
    waiting->setChatAffiliation(Participant::RoomPending);
    Participant* unknown = f.core->getParticipants()->addParticipant(nullptr, 7);
    // Empties the record so that the check below sees just the dismissal of everyone.
    f.handler.clearCalls();
    // Called as a plain slot with the room and no action, so no "participantids" property narrows
    // the selection. The user's own id 1 is still left out: the handler gets 4, 5, 6 and 7.
    actions.dismissAllTriggered("room@conference.example.com", nullptr);
    EXPECT_EQ(f.handler.calls(), QStringList{"dismiss 4,5,6,7"});
    EXPECT_EQ(owner->leaveReasonCalls(), 0);
    EXPECT_EQ(waiting->leaveReasonCalls(), 0);
    EXPECT_EQ(unknown->leaveReasonCalls(), 0);
    // The count runs over the whole test: Bob was marked once by his menu entry and once more by
    // the dismissal of everyone, which makes 2.
    EXPECT_EQ(f.p->leaveReasonCalls(), 2);
}

// The user's own mute is a toggle: "Mute" on a selection with an already muted user must not
// unmute them, and "Unmute" must not mute an unmuted user.
TEST(ParticipantMenu, MuteAndUnmuteChangeTheUsersOwnMuteOnlyWhenItDiffers)
{
    // One trigger of one slot. The slot is given by name so that the table can choose it, and an
    // empty selection belongs to the slots that act on everyone.
    struct Case {
        const char* name;
        bool ownMuted;
        QList<int> selection;
        const char* slot;
        QStringList handlerCalls;
        int toggles;
    };
    // With {1, 4} the handler gets both ids whether or not the user's mute has to change; the
    // difference shows in the toggle count alone. With {1} nobody else is affected, so the handler
    // is not called at all. Muting everyone sends 4 and leaves the user unmuted, while unmuting
    // everyone sends 4 and also toggles a muted user once.
    const Case cases[] = {
        {"mute, user already muted", true, {1, 4}, "muteTriggered", {"mute 1,4 0"}, 0},
        {"mute, user unmuted", false, {1, 4}, "muteTriggered", {"mute 1,4 0"}, 1},
        {"unmute, user muted", true, {1, 4}, "unmuteTriggered", {"mute 1,4 1"}, 1},
        {"unmute, user unmuted", false, {1, 4}, "unmuteTriggered", {"mute 1,4 1"}, 0},
        {"mute the user alone, already muted", true, {1}, "muteTriggered", {}, 0},
        {"unmute the user alone", true, {1}, "unmuteTriggered", {}, 1},
        {"mute all leaves the user", false, {}, "muteAllTriggered", {"mute 4 0"}, 0},
        {"unmute all unmutes a muted user", true, {}, "unmuteAllTriggered", {"mute 4 1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ParticipantMenuActions& actions = f.build();
        // Set before the trigger, because the slot compares the wanted state with this one to
        // decide whether a toggle is needed.
        f.own->setMuted(c.ownMuted);
        QSignalSpy toggles(&actions, &ParticipantMenuActions::toggleMuteSelf);
        // Takes the place of a menu entry: the slots read the selection from the action that sent
        // the signal, so a bare action with the right property is enough.
        QAction trigger;
        QVariantList ids;
        for (int id : c.selection)
            ids << id;
        trigger.setProperty("participantids", ids);
        // The string form of connect() takes the slot by name at run time. The leading "1" is the
        // code that Qt's SLOT() macro puts in front, so the first row connects to
        // "1muteTriggered()". A name that matches no slot gives no compile error, just a
        // connection that does not exist.
        QObject::connect(&trigger, SIGNAL(triggered()), &actions, QByteArray("1") + c.slot + "()");
        trigger.trigger();
        // An empty expected list means that the handler must not be called, not even with an empty
        // list of ids.
        EXPECT_EQ(f.handler.calls(), c.handlerCalls);
        EXPECT_EQ(toggles.count(), c.toggles);
    }
}

// Follows one entry through its life: the text changes with the participant, the action behind it
// changes too, and the entry disappears when the participant's call closes.
TEST(ParticipantMenu, TheMuteEntryFollowsTheParticipantWhileTheMenuIsOpenAndGoesWithItsCall)
{
    Fixture f;
    f.build();
    std::unique_ptr<QMenu> menu = f.menuFor({f.p});
    // A QPointer turns null when the action is destroyed, which is how the test later sees the
    // entry go without touching freed memory.
    QPointer<QAction> mute = entry(menu.get(), "Mute");
    ASSERT_TRUE(mute);
    // The text has to change on the entry that already exists, within this call and without the
    // event loop.
    f.p->setMuted(true);
    EXPECT_EQ(mute->text(), "Unmute");
    // The same entry must now do what its new text says. It sends "mute 4 1", the unmute request,
    // and not the mute it was created with.
    mute->trigger();
    EXPECT_EQ(f.handler.calls(), QStringList{"mute 4 1"});
    f.p->setMuted(false);
    EXPECT_EQ(mute->text(), "Mute");
    // The entry is removed through a deferred delete, so the events have to be delivered before
    // the pointer can be null.
    f.p->closeCall();
    deliverDeletes();
    EXPECT_TRUE(mute.isNull());
    // Just the mute entry depends on the call; the rest of the menu stays in its old order.
    EXPECT_EQ(texts(menu.get()), (QStringList{"Dismiss from Chat", "View Profile", "Edit Profile"}));

    // The menu goes with its participant, also while it is open.
    QPointer<QMenu> open = menu.release();
    // The unique_ptr gave up the menu above, since the menu is now deleted together with its
    // participant and a second owner would delete it again. popup() returns at once, unlike
    // exec(), so the test can go on while the menu is open.
    open->popup(QPoint(0, 0));
    f.core->getParticipants()->removeParticipant(4);
    deliverDeletes();
    EXPECT_TRUE(open.isNull());
}

TEST(ParticipantMenu, SeveralParticipantsGetAPrivateGroupChatThatNeedsAnActiveChat)
{
    Fixture f;
    f.build(Session::Chat | Session::GroupChat | Session::Call, 7);
    Participant* cy = f.core->getParticipants()->addParticipant(f.cy.data(), 5);
    // This participant is in the chat but not in the call; the menu for the group still offers
    // muting because Bob is in the call.
    cy->setState(Participant::InChatState);
    // A participant without a contact may be part of the selection; the private chat is then
    // opened for those who have one.
    Participant* unknown = f.core->getParticipants()->addParticipant(nullptr, 7);

    std::unique_ptr<QMenu> menu = f.menuFor({f.p, cy, unknown});
    // A single participant gets one entry that switches its text. Several may be muted and unmuted
    // at the same time, so the group gets both "Mute" and "Unmute".
    EXPECT_EQ(texts(menu.get()), (QStringList{"Dismiss from Chat", "Mute", "Unmute", "-", "Private Group Chat"}));
    QAction* privateChat = entry(menu.get(), "Private Group Chat");
    EXPECT_TRUE(privateChat->isEnabled());
    privateChat->trigger();
    // The session controller records its calls as text. Filtering by name leaves out calls of
    // other kinds, so the size checks that exactly one chat was created.
    EXPECT_EQ(f.session->commsSessionController()->calls().filter("createChatSession").size(), 1);
    EXPECT_TRUE(f.session->commsSessionController()->calls().filter("createChatSession").first().contains("4,5"));

    // The first menu was built while the chat was active, so the disabled entry is checked on a
    // menu built after the change.
    f.core->setChatActive(false);
    std::unique_ptr<QMenu> inactive = f.menuFor({f.p, cy});
    EXPECT_FALSE(entry(inactive.get(), "Private Group Chat")->isEnabled());

    // A member sees only the private chat; no selection at all still gets it.
    Fixture g;
    // Affiliation 5 is a plain member, who may neither dismiss nor mute in a group, and this
    // session has no call either.
    g.build(Session::Chat | Session::GroupChat, 5);
    EXPECT_EQ(texts(g.menuFor({}).get()), QStringList{"Private Group Chat"});
    // Without a session there is no menu at all, which differs from the empty selection above,
    // where a menu with one entry comes back.
    EXPECT_EQ(g.uiData->participantActions()->createParticipantMenu(nullptr, {}), nullptr);
}

// Returns null when the test program does not run with the product's own application class, so the
// tests that need the shared actions assert on it first.
Providers::MenuActionProvider* appActions()
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->menuActionProvider() : nullptr;
}

// Looks for a visible question up to 200 times with 10 ms between the tries, so it gives up after
// about two seconds and returns null. Hidden windows are skipped, because the box of an earlier
// round may still exist after it was closed.
Dialogs::MessageWindow* openQuestion()
{
    for (int i = 0; i < 200; ++i) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget))
                if (box->isVisible())
                    return box;
        // Waits with the event loop running; a plain sleep would keep a box that opens through the
        // loop from ever appearing.
        QTest::qWait(10);
    }
    return nullptr;
}

// Cancel, the default button, must not admit (or turn away) everyone who waits.
TEST(ParticipantMenu, AnsweringAllJoinRequestsNeedsConfirmAndCancelDoesNothing)
{
    ASSERT_TRUE(appActions());
    Fixture f;
    f.build(Session::Chat | Session::GroupChat | Session::Call, 7);
    // Both flags are set and the last argument below is true. The next test sets just the first
    // flag and passes false, and its menu has no entries for join requests.
    f.core->setVorraSession(true);
    f.core->setOwnVorraSession(true);
    QMenu menu;
    f.uiData->participantActions()->addOwnParticipantMenuActions(&menu, f.core, true);
    // These two actions belong to the application and are shared, so they are fetched by id and
    // not by text. QMenu::addAction() does not take ownership, and the actions stay after the
    // local menu is gone.
    QAction* accept = appActions()->getAction(Providers::MenuActionId::ActionAcceptAllPendingParticipants);
    QAction* decline = appActions()->getAction(Providers::MenuActionId::ActionDeclineAllPendingParticipants);
    ASSERT_TRUE(accept && decline);
    EXPECT_TRUE(menu.actions().contains(accept));
    EXPECT_TRUE(menu.actions().contains(decline));

    // One answer to one question: the action that asks, the object name of the button to press and
    // the calls the core should then have received.
    struct Case {
        QAction* action;
        const char* button;
        QStringList calls;
    };
    const Case cases[] = {
        {accept, "cancelButton", {}},
        {accept, "confirmButton", {"handleAllPendingRequestsAccepted"}},
        {decline, "cancelButton", {}},
        {decline, "confirmButton", {"handleAllPendingRequestsRejected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Remembers how many calls the core has seen so far, so that mid(before) below holds just
        // those of this round. With 5 earlier calls, the check starts at index 5.
        const int before = f.core->calls().size();
        // trigger() has to return while the question is still open, because the test finds the box
        // and presses its button afterwards.
        c.action->trigger();
        Dialogs::MessageWindow* box = openQuestion();
        ASSERT_TRUE(box);
        // Buttons are found by object name, which does not change with the language as their text
        // does.
        auto* button = box->findChild<QPushButton*>(c.button);
        ASSERT_TRUE(button);
        // The default button is the one the Enter key presses, so an accidental Enter must land on
        // cancel.
        if (QString(c.button) == "cancelButton")
            EXPECT_TRUE(button->isDefault());
        // The box may delete itself when it closes. The guarded pointer lets the wait below accept
        // either outcome, hidden or destroyed.
        QPointer<Dialogs::MessageWindow> guard = box;
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->isVisible(), 10000);
        // Clears away a closed box before the next round searches the top-level windows again.
        deliverDeletes();
        // The filter drops unrelated core calls. For cancel the list must be empty, which shows
        // that closing the question sent nothing.
        EXPECT_EQ(f.core->calls().mid(before).filter("PendingRequests"), c.calls);
    }
}

TEST(ParticipantMenu, OwnMenuOffersMuteAllAndDismissAllAndConfigureRoomPointsPreferencesOnlyWhenChosen)
{
    ASSERT_TRUE(appActions());
    Fixture f;
    // Like the other configuration values, this one is set before build().
    f.config().setValue(125, true);
    f.build(Session::Chat | Session::GroupChat | Session::Call, 7);
    f.core->setVorraSession(true);
    // This setting is static and so shared by the whole process. It is switched off again as soon
    // as the menu is built, before any check, so that later tests start from the usual state.
    Ulm::Setting::Settings::setDesktopPlenarMode(true);
    QMenu menu;
    f.uiData->participantActions()->addOwnParticipantMenuActions(&menu, f.core, false);
    Ulm::Setting::Settings::setDesktopPlenarMode(false);
    // The leading "-" is a separator that is added even though the menu was empty before.
    EXPECT_EQ(texts(&menu), (QStringList{"-", "Configure Room", "-", "Mute All", "Unmute All", "-",
                                         "Dismiss All from Chat"}));

    // Building the menu leaves the shared preferences action as it was.
    QAction* preferences = appActions()->getAction(Providers::MenuActionId::ActionPreferences);
    // The preferences action is shared, so properties left on it would also travel with its next
    // ordinary use. An invalid QVariant means that the property is not set.
    ASSERT_TRUE(preferences);
    EXPECT_FALSE(preferences->property("SettingsPageTypeProperty").isValid());
    // Chosen, it opens the settings at the room's dial-in number; the application takes the
    // properties off the action.
    entry(&menu, "Configure Room")->trigger();
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    // The settings model may be null here; the page is then not checked, but the clearing of the
    // properties still is.
    if (app->settingsModel()) {
        EXPECT_EQ(int(app->settingsModel()->activePageType()), 7);
    }
    // Both properties must be gone after the trigger, or the next plain use of the shared action
    // would lead to the dial-in number again.
    EXPECT_FALSE(preferences->property("SettingsPageTypeProperty").isValid());
    EXPECT_FALSE(preferences->property("SettingsItemTextIdProperty").isValid());

    entry(&menu, "Dismiss All from Chat")->trigger();
    // The user's own id 1 is in the session but must not be in the list of people to dismiss.
    EXPECT_EQ(f.handler.calls(), QStringList{"dismiss 4"});

    // Nothing but the user: no dismiss entry; no session: a failed check.
    Fixture g;
    g.build(Session::Chat | Session::GroupChat | Session::Call, 7);
    // Removes Bob, which leaves the user as the sole participant and nobody to dismiss.
    g.core->getParticipants()->removeParticipant(4);
    QMenu alone;
    // Created before the calls below, since it has to be listening when the failed check is
    // logged.
    UiTest::LogCapture log;
    g.uiData->participantActions()->addOwnParticipantMenuActions(&alone, g.core, false);
    EXPECT_EQ(entry(&alone, "Dismiss All from Chat"), nullptr);
    // A null session must be refused with a critical log message and an early return, not with a
    // crash.
    g.uiData->participantActions()->addOwnParticipantMenuActions(&alone, nullptr, false);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "session failed. Returning from failed assertion"));
}

// --- Contact actions ---------------------------------------------------------------------------

// The participant menu of the menu bar built into a store, with a contact actions handler.
struct ContactMenu {
    // Builds in the order the parts need each other: the layout first, then the store and the root
    // item on the model, then the items, and the handler last, because it works on a store that is
    // already filled. It uses the fixture's contacts and factory, so declare it after the fixture
    // and it will be destroyed before it.
    explicit ContactMenu(Fixture& f)
        : layout(Utils::MenuBar::WindowContext::ECommsWindow)
        , model(new MenuModel(nullptr, Utils::MenuBar::WindowContext::ECommsWindow))
    {
        using namespace Utils::MenuBar;
        // The layout must contain the participant menu before populateMenu() runs, which takes the
        // first sub-item as the description of what to build.
        layout.appendItem(layout.createSubItems(
                Utils::MenuBarLayout::Item(WindowContext::ECommsWindow, ItemType::EMenu, MenuId::ECommsParticipant),
                layout.getContext()));
        store = new Utils::MenuActionStore(nullptr, nullptr, f.core, false, nullptr, model.get());
        root = new MenuItem(QString(), model.get(), WindowContext::ECommsWindow);
        store->populateMenu(root, layout.getSubItems().first());
        model->addMenuItem(root);
        handler = new Utils::ContactActionsHandler(*store, layout, f.session->contactsManager(), f.factory.get(),
                                                   store);
    }
    // The model is reset while the layout still exists, and pending deletes are delivered before
    // the fixture's objects can go. The store, root item and handler are raw pointers that this
    // destructor does not delete itself.
    ~ContactMenu()
    {
        model.reset();
        deliverDeletes();
    }
    MenuItem* item(int id) const { return store->findMenuItem(id); }
    // True needs an entry that exists, is visible and is enabled. A false result therefore does
    // not tell a hidden entry from a disabled or absent one; tests that care ask the aggregator
    // directly.
    bool shown(int id) const
    {
        MenuItem* found = item(id);
        return found && found->getAggregator()->isVisible() && found->getAggregator()->isEnabled();
    }
    // Gives an empty list for an absent item, for an item without a sub-menu and for an empty
    // sub-menu alike.
    QStringList subTexts(int id) const
    {
        QStringList list;
        MenuModel* sub = item(id) ? item(id)->menuModel() : nullptr;
        for (int row = 0; sub && row < sub->count(); ++row)
            list << sub->getItemAt(row)->text();
        return list;
    }

    Utils::MenuBarLayout layout;
    std::unique_ptr<MenuModel> model;
    Utils::MenuActionStore* store = nullptr;
    MenuItem* root = nullptr;
    Utils::ContactActionsHandler* handler = nullptr;
};

// Makes action 18 with the first count numbers as sub-actions: numbers(2) holds the keys 27 and
// 28. The count may be at most 3, the size of the key table.
Ulm::Actions::ActionData numbers(int count)
{
    Ulm::Actions::ActionData data(18);
    QList<Ulm::Actions::ActionData> subs;
    const int keys[] = {27, 28, 29};
    for (int i = 0; i < count; ++i)
        subs << Ulm::Actions::ActionData(18, keys[i]);
    data.setSubActions(subs);
    return data;
}

TEST(ContactActions, EntriesFollowTheSourcesActionsAndTriggerThemQueued)
{
    Fixture f;
    f.build();
    ContactMenu m(f);
    // These are the actions the core offers for Bob. Entries 16 and 18 appear under the same ids,
    // and 24 is not in the list, so its entry stays away.
    f.bob->setAcceptedIds({3, 16, 18});
    m.handler->onSourceChanged(f.bob.data());
    EXPECT_TRUE(m.shown(16));
    EXPECT_TRUE(m.shown(18));
    EXPECT_TRUE(m.shown(Utils::MenuBar::ActionId::EPrivateChat));
    EXPECT_FALSE(m.shown(24));
    // A stored contact needs no "Add to Contacts".
    EXPECT_FALSE(m.shown(Utils::MenuBar::ActionId::EAddContact));

    Ulm::Actions::Provider* provider = m.handler->actionsProvider();
    // The entry triggers the action through a queued call. The record is still empty right after
    // trigger() and fills when the wait below runs the event loop.
    m.item(16)->trigger();
    EXPECT_TRUE(provider->triggers().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(provider->triggers().size(), 1, 10000);
    EXPECT_EQ(provider->triggers().first().data.getId(), 16);
    EXPECT_EQ(provider->triggers().first().contactId, "4");

    // The core's enabled state reaches the entry.
    provider->getActionById(Ulm::Actions::Action::SetAsFavorite)->setEnabled(false);
    // SetAsFavorite is the action behind entry 16. Its state arrives directly, without waiting for
    // the event loop.
    EXPECT_FALSE(m.item(16)->getAggregator()->isEnabled());

    // A temporary contact (not stored) gets "Add to Contacts" when the core offers it.
    Ulm::Contacts::ContactPtr guest = f.session->contactsManager()->createAndAddTemporaryContact();
    // Action 20 is what makes "Add to Contacts" available; the menu entry has an id of its own.
    guest->setAcceptedIds({20});
    m.handler->onSourceChanged(guest.data());
    EXPECT_TRUE(m.shown(Utils::MenuBar::ActionId::EAddContact));
    // Entry 16 was shown for Bob. The new source does not offer it, so nothing of the previous
    // source may remain.
    EXPECT_FALSE(m.shown(16));
}

// The own card (id 0) is refused as a source, and the handler keeps following the previous one.
TEST(ContactActions, TheOwnCardIsRefusedAndThePreviousSourceIsStillFollowed)
{
    Fixture f;
    f.build();
    ContactMenu m(f);
    f.bob->setAcceptedIds({18});
    // Bob becomes the source first, so that there is a previous source to fall back on when the
    // own card is refused.
    m.handler->onSourceChanged(f.bob.data());
    m.handler->onSourceChanged(f.session->contactsManager()->getOwnContact());
    EXPECT_EQ(m.handler->actionsProvider()->getActionSource(), f.bob.data());

    m.handler->actionsProvider()->getActionById(Ulm::Actions::Action::ViewProfile)->setActionData(numbers(2));
    // Checks that the refusal did not cut the connection to Bob: his signal must still rebuild the
    // sub-menu, which then has the two rows of numbers(2).
    emit f.bob->actionsChanged();
    EXPECT_EQ(m.subTexts(18).size(), 2);
}

TEST(ContactActions, SubActionsBecomeASubMenuThatShrinksAndTwoSourcesGetNone)
{
    Fixture f;
    f.build();
    ContactMenu m(f);
    // Gives Bob a number for each of the keys 27, 28 and 29 that numbers() uses.
    f.bob.staticCast<Ulm::Contacts::Contact>()->setTypedEntries({{27, "+1 555 0101"}, {28, "+1 555 0102"}, {29, "+1 555 0103"}});
    f.bob->setAcceptedIds({18});
    m.handler->onSourceChanged(f.bob.data());
    Ulm::Actions::Action* view = m.handler->actionsProvider()->getActionById(Ulm::Actions::Action::ViewProfile);
    // Setting the data alone does not rebuild the sub-menu; the source's actionsChanged signal
    // does, which is why the two come together.
    view->setActionData(numbers(3));
    emit f.bob->actionsChanged();
    ASSERT_EQ(m.subTexts(18).size(), 3);
    MenuModel* sub = m.item(18)->menuModel();
    // Watches the first row, so that the shrinking below can show that the item was reused and not
    // made again.
    QPointer<MenuItem> first = sub->getItemAt(0);
    EXPECT_FALSE(m.item(18)->getShortcut(true).isEmpty());
    // The first row takes over the shortcut of its parent entry and the second has none, so the
    // key sequence leads to one number.
    EXPECT_EQ(first->getShortcut(true), m.item(18)->getShortcut(true));
    EXPECT_TRUE(sub->getItemAt(1)->getShortcut(true).isEmpty());
    // Each row keeps its index in this property; the third row has 2. It is the place in the list
    // of sub-actions, not the number's key.
    EXPECT_EQ(sub->getItemAt(2)->property("SUBMENU_ACTION").toInt(), 2);

    // Going from three numbers to one must keep the same sub-menu model and the same first item
    // and drop the two trailing rows.
    view->setActionData(numbers(1));
    emit f.bob->actionsChanged();
    ASSERT_EQ(m.item(18)->menuModel(), sub);
    ASSERT_EQ(sub->count(), 1);
    EXPECT_EQ(sub->getItemAt(0), first.data());
    EXPECT_EQ(first->getShortcut(true), m.item(18)->getShortcut(true));
    // The one row still triggers the action, once.
    first->trigger();
    // The row survived a rebuild. If the rebuild had connected it a second time, one click would
    // trigger the action twice.
    QTRY_COMPARE_WITH_TIMEOUT(view->triggerCount(), 1, 10000);

    // Two sources: no sub-menu.
    Ulm::Actions::ContactSourceComposite both;
    both.addSource(f.bob.data());
    both.addSource(f.cy.data());
    both.setAcceptedIds({18});
    // The composite is set on the provider and not through the handler, so the handler has to be
    // told by calling onActionsChanged().
    m.handler->actionsProvider()->setActionSource(&both);
    m.handler->onActionsChanged();
    EXPECT_EQ(m.item(18)->menuModel(), nullptr);
    // The composite is a local object that is destroyed before the handler, so the provider must
    // let go of the pointer first.
    m.handler->actionsProvider()->setActionSource(nullptr);
}

// Each number of a contact entry's sub-menu (as "Audio Call" > "Work: ...") triggers the action
// for its own number, also after the core changed the numbers behind the entries.
TEST(ContactActions, ANumberEntryTriggersTheActionForItsOwnNumber)
{
    Fixture f;
    f.build();
    ContactMenu m(f);
    f.bob.staticCast<Ulm::Contacts::Contact>()->setTypedEntries({{27, "+1 555 0101"}, {28, "+1 555 0102"}, {29, "+1 555 0103"}});
    f.bob->setAcceptedIds({18});
    m.handler->onSourceChanged(f.bob.data());
    Ulm::Actions::Provider* provider = m.handler->actionsProvider();
    Ulm::Actions::Action* call = provider->getActionById(Ulm::Actions::Action::ViewProfile);
    ASSERT_NE(call, nullptr);
    // Unlike numbers(), this takes the keys in any order, which the reordering below needs.
    auto callNumbers = [](QList<int> keys) {
        Ulm::Actions::ActionData data(18);
        QList<Ulm::Actions::ActionData> subs;
        for (int key : keys)
            subs << Ulm::Actions::ActionData(18, key);
        data.setSubActions(subs);
        return data;
    };
    call->setActionData(callNumbers({27, 28, 29}));
    emit f.bob->actionsChanged();
    ASSERT_EQ(m.subTexts(18).size(), 3);
    MenuModel* sub = m.item(18)->menuModel();
    // Starts from an empty record so that index 0 is the first number chosen here.
    provider->clearTriggers();
    // Row 1 of {27, 28, 29} has to give the action for 28, and not the parent action or the first
    // number.
    sub->getItemAt(1)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(provider->triggers().size(), 1, 10000);
    EXPECT_EQ(provider->triggers().at(0).data.getContactPropertyType(), 28);

    // The core reorders the numbers without telling: the entry takes the number now at its place.
    call->setActionData(callNumbers({29, 27, 28}));
    // No signal was emitted, so the rows are the old ones. Row 0 was built for 27, but it looks up
    // its index when triggered and finds 29 there.
    sub->getItemAt(0)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(provider->triggers().size(), 2, 10000);
    EXPECT_EQ(provider->triggers().at(1).data.getContactPropertyType(), 29);
}

TEST(ContactActions, GroupMenusListTheGroupsAndAGroupChangeRebuildsOnlyThem)
{
    Fixture f;
    f.build();
    ContactMenu m(f);
    Ulm::Contacts::Contacts& contacts = *f.session->contactsManager();
    // Bob joins just the first group. The groups he is not in go to the "add" menu and the ones he
    // is in go to the "remove" menu, which gives "Work" and "Friends".
    contacts.putGroup(1, "Friends");
    contacts.putGroup(2, "Work");
    f.bob->joinGroup(1);
    f.bob->setAcceptedIds({18});
    m.handler->onSourceChanged(f.bob.data());
    m.handler->actionsProvider()->getActionById(Ulm::Actions::Action::ViewProfile)->setActionData(numbers(2));
    emit f.bob->actionsChanged();
    EXPECT_EQ(m.subTexts(Utils::MenuBar::MenuId::EAddToGroup), QStringList{"Work"});
    EXPECT_EQ(m.subTexts(Utils::MenuBar::MenuId::ERemoveFromGroup), QStringList{"Friends"});
    // Turns null if the entry is destroyed, which would show that a group change rebuilt more than
    // the group menus.
    QPointer<MenuItem> number = m.item(18)->menuModel()->getItemAt(0);

    // A new group: the group menus change, the numbers' entries stay as they are (also when the
    // core changed them meanwhile without saying so).
    m.handler->actionsProvider()->getActionById(Ulm::Actions::Action::ViewProfile)->setActionData(numbers(1));
    // The core's data now has one number but the menu still shows two. A full rebuild caused by
    // the new group would shrink it to one row, so the two rows below show that the numbers were
    // left alone.
    contacts.putGroup(3, "Golf");
    EXPECT_EQ(m.subTexts(Utils::MenuBar::MenuId::EAddToGroup), (QStringList{"Work", "Golf"}));
    ASSERT_TRUE(number);
    EXPECT_EQ(m.subTexts(18).size(), 2);

    // The contact joins a group.
    f.bob->joinGroup(2);
    EXPECT_EQ(m.subTexts(Utils::MenuBar::MenuId::ERemoveFromGroup), (QStringList{"Friends", "Work"}));

    // A chat history entry hides the group menus even when all its contacts are stored.
    Ulm::Models::TimelineEntryChat history;
    history.setContacts({f.bob, f.cy});
    m.handler->onSourceChanged(&history);
    // Asks for visibility alone, since shown() would also be false for an entry that is visible
    // but disabled.
    EXPECT_FALSE(m.item(Utils::MenuBar::MenuId::EAddToGroup)->getAggregator()->isVisible());
    EXPECT_FALSE(m.shown(Utils::MenuBar::ActionId::EAddContact));
    // Goes back to Bob, which also takes the handler off the local history object before that is
    // destroyed. The group menu must come back.
    m.handler->onSourceChanged(f.bob.data());
    EXPECT_TRUE(m.item(Utils::MenuBar::MenuId::EAddToGroup)->getAggregator()->isVisible());
}

// --- Participants sub-menu ---------------------------------------------------------------------

// A participants model with a reset of its own (QStandardItemModel offers none with new rows).
class Rows : public QStandardItemModel {
public:
    // The participant is stored under role 334 before the item enters the model, so whoever
    // handles the inserted row can already read it. Null leaves the role unset, and a negative row
    // appends.
    void add(QObject* participant, int row = -1)
    {
        auto* item = new QStandardItem;
        if (participant)
            item->setData(QVariant::fromValue(participant), 334);
        if (row < 0)
            appendRow(item);
        else
            insertRow(row, item);
    }
    void resetTo(const QList<QObject*>& participants)
    {
        // The signals are blocked between begin and end, so the handler sees one reset and not a
        // removal followed by insertions. They must be unblocked before endResetModel(), or the
        // end of the reset would not be announced either.
        beginResetModel();
        blockSignals(true);
        removeRows(0, rowCount());
        for (QObject* participant : participants)
            add(participant);
        blockSignals(false);
        endResetModel();
    }
};

// The handler starts on an empty row model; the tests add rows afterwards, so the items are made
// in answer to row signals.
struct Bar {
    explicit Bar(Fixture& f) : model(new MenuModel(nullptr, Utils::MenuBar::WindowContext::ECommsWindow))
    {
        handler = new Utils::CommsParticipantsHandler(model.get(), &rows, f.session->contactsManager(), f.factory.get(),
                                                      f.uiData->participantActions(), f.core, model.get());
    }
    ~Bar()
    {
        model.reset();
        deliverDeletes();
    }
    // A hidden item is put in parentheses and not left out, so that a test sees its place as well
    // as its visibility. A hidden item without a text reads "()".
    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < model->count(); ++row) {
            MenuItem* item = model->getItemAt(row);
            list << (item->getAggregator()->isVisible() ? item->text() : "(" + item->text() + ")");
        }
        return list;
    }

    Rows rows;
    std::unique_ptr<MenuModel> model;
    Utils::CommsParticipantsHandler* handler = nullptr;
};

struct People {
    explicit People(Fixture& f)
    {
        auto& contacts = *f.session->contactsManager();
        // The id comes from the size of the list before the append: Ann gets 10, Bob 11, Cy 12 and
        // Dee 13. The participants below get the same ids as their contacts.
        for (const char* name : {"Ann", "Bob", "Cy", "Dee"})
            keep << contacts.putContact(QString::number(10 + keep.size()), name, QString(name).toLower() + "@x.org");
        for (int i = 0; i < keep.size(); ++i)
            list << f.core->getParticipants()->addParticipant(keep.at(i).data(), 10 + i);
    }
    // Holds the contacts for as long as the participants made from their raw pointers are used.
    QList<Ulm::Contacts::ContactPtr> keep;
    QList<Participant*> list;
};

TEST(ParticipantsSubMenu, ItemsFollowRowsInsertedMovedRemovedAndReset)
{
    Fixture f;
    f.build();
    People people(f);
    Bar bar(f);
    for (Participant* p : people.list)
        bar.rows.add(p);
    EXPECT_EQ(bar.names(), (QStringList{"Ann", "Bob", "Cy", "Dee"}));
    // Id 12 is Cy. The item is remembered to check that moving and resetting keep this very
    // object.
    QPointer<MenuItem> cy = bar.handler->itemForParticipant(12);

    // Rows that move (here by sorting) move their items; they are not made again.
    const int keys[] = {2, 3, 1, 4};
    // The keys go under a separate role, so the participant under role 334 is untouched. Ann gets
    // 2, Bob 3, Cy 1 and Dee 4, which sorts to Cy, Ann, Bob, Dee.
    for (int row = 0; row < 4; ++row)
        bar.rows.item(row)->setData(keys[row], Qt::UserRole + 5);
    bar.rows.setSortRole(Qt::UserRole + 5);
    // QStandardItemModel reports a sort as a layout change and not as row moves, so the handler
    // has to work out the new order itself.
    bar.rows.sort(0);
    EXPECT_EQ(bar.names(), (QStringList{"Cy", "Ann", "Bob", "Dee"}));
    EXPECT_EQ(bar.handler->itemForParticipant(12), cy.data());

    // A reset in another order reorders; one with fewer rows drops the trailing items.
    bar.rows.resetTo({people.list.at(3), people.list.at(2), people.list.at(1)});
    EXPECT_EQ(bar.names(), (QStringList{"Dee", "Cy", "Bob"}));
    EXPECT_EQ(bar.handler->itemForParticipant(12), cy.data());
    // Counts the places the handler keeps for rows. Four rows became three with the reset, so
    // Ann's place must be gone too.
    EXPECT_EQ(bar.handler->storeCount(), 3);

    bar.rows.removeRow(1);
    EXPECT_EQ(bar.names(), (QStringList{"Dee", "Bob"}));
    // The removed item may be destroyed at once or later, so either a null pointer or absence from
    // the model is accepted.
    EXPECT_TRUE(cy.isNull() || bar.model->indexOf(cy.data()) < 0);

    // A participant the core destroys leaves the menu; its row keeps its place.
    f.core->getParticipants()->removeParticipant(13);
    EXPECT_EQ(bar.names(), QStringList{"Bob"});
    // Dee's item is gone, but her row is still in the row model and so is her place. Without it,
    // removing row 0 next would take away Bob.
    EXPECT_EQ(bar.handler->storeCount(), 2);
    bar.rows.removeRow(0);
    EXPECT_EQ(bar.names(), QStringList{"Bob"});
    EXPECT_EQ(bar.handler->storeCount(), 1);
}

// Rows without a participant or without a contact keep a place of their own, so that removing a
// later row removes that row's item and no other.
TEST(ParticipantsSubMenu, RowsWithoutAContactKeepTheirPlace)
{
    Fixture f;
    f.build();
    People people(f);
    // A participant without a contact. The test also adds a row without any participant, and
    // neither gives an entry in the menu.
    Participant* nobody = f.core->getParticipants()->addParticipant(nullptr, 30);
    Bar bar(f);
    bar.rows.add(people.list.at(0));
    bar.rows.add(nobody);
    bar.rows.add(nullptr);
    bar.rows.add(people.list.at(1));
    EXPECT_EQ(bar.names(), (QStringList{"Ann", "Bob"}));
    // Four rows give four places although the menu has two items, so a row's number and an item's
    // position in the menu are different things.
    EXPECT_EQ(bar.handler->storeCount(), 4);

    // Row 3 is Bob, whose item is the second in the menu. Using the row number as the menu
    // position would miss him.
    bar.rows.removeRow(3);
    EXPECT_EQ(bar.names(), QStringList{"Ann"});
    // The rows are now Ann, Cy, the participant without a contact and the empty row. Row 2
    // therefore has no item, and removing it must leave the names as they are.
    bar.rows.add(people.list.at(2), 1);
    EXPECT_EQ(bar.names(), (QStringList{"Ann", "Cy"}));
    bar.rows.removeRow(2);
    EXPECT_EQ(bar.names(), (QStringList{"Ann", "Cy"}));
    bar.rows.removeRow(0);
    EXPECT_EQ(bar.names(), QStringList{"Cy"});

    // A row past the end of what the handler knows is still placed.
    UiTest::LogCapture log;
    // The handler is called directly, because the row model would not send a row number beyond its
    // own end.
    bar.handler->onRowsInserted(QModelIndex(), 9, 9);
    bar.handler->onRowsRemoved(QModelIndex(), 9, 9);
    EXPECT_EQ(bar.names(), QStringList{"Cy"});
}

TEST(ParticipantsSubMenu, NamesFollowTheContactAndTheOwnCardAndOneToOneSessionsStayHidden)
{
    Fixture f;
    f.build();
    People people(f);
    // An empty name is shown as "Unknown". The 70 letters of the next contact are cut to 59 and
    // get "..." added, 62 characters in all.
    Ulm::Contacts::ContactPtr nameless = f.session->contactsManager()->putContact("40", "", "n@x.org");
    Ulm::Contacts::ContactPtr longName =
        f.session->contactsManager()->putContact("41", QString(70, QLatin1Char('x')), "l@x.org");
    Bar bar(f);
    // The user's own row is kept as a hidden item without a text, hence the "()" at the front, and
    // the others follow in row order.
    bar.rows.add(f.own);
    bar.rows.add(people.list.at(0));
    bar.rows.add(f.core->getParticipants()->addParticipant(nameless.data(), 40));
    bar.rows.add(f.core->getParticipants()->addParticipant(longName.data(), 41));
    EXPECT_EQ(bar.names(), (QStringList{"()", "Ann", "Unknown", QString(59, QLatin1Char('x')) + "..."}));

    // Changes the contact, not the row. The item has to follow the contact's own notification, as
    // no row signal is sent.
    people.keep.at(0).staticCast<Ulm::Contacts::Contact>()->setNames("Ann", "", "Lee", "Ann Lee");
    EXPECT_EQ(bar.names().at(1), "Ann Lee");

    // A one-to-one session shows none; the items come when it becomes a group session.
    f.core->changeState(Session::Chat | Session::Call);
    // The items are hidden and not removed: texts and order stay, so they can be shown again when
    // the session changes back.
    EXPECT_EQ(bar.names(), (QStringList{"()", "(Ann Lee)", "(Unknown)", "(" + QString(59, QLatin1Char('x')) + "...)"}));
    f.core->changeState(Session::Chat | Session::GroupChat | Session::Call);
    EXPECT_EQ(bar.names().at(1), "Ann Lee");
}

// The menu items anywhere below a model that stand for participants, in order.
void participantItems(const MenuModel* model, QList<MenuItem*>& found)
{
    // A null model ends the recursion, so items without a sub-menu need no check by the caller.
    for (int row = 0; model && row < model->count(); ++row) {
        MenuItem* item = model->getItemAt(row);
        // Does not descend into an item that stands for a participant, so the contact entries in
        // that participant's sub-menu are not collected.
        if (item->property("participantId").isValid())
            found << item;
        else
            participantItems(item->menuModel(), found);
    }
}

// The session's menu bar lists the participants of a group session, each sub-menu bound to its
// participant's contact; a chat of type 5 gets no such list.
TEST(ParticipantsSubMenu, AGroupSessionsMenuBarListsItsParticipants)
{
    Fixture f;
    // Set before make(), which creates the UI data whose menu bar is examined below.
    f.config().setValue(162, true);
    Ulm::Controllers::ChatInterface* chat = new Ulm::Controllers::ChatInterface(2);
    f.make(Session::Chat | Session::GroupChat, nullptr, chat);
    f.core->getParticipants()->addParticipant(f.session->contactsManager()->getOwnContact(), 1, true);
    Participant* bob = f.core->getParticipants()->addParticipant(f.bob.data(), 4);
    bob->setAcceptedIds({3, 18});
    // Announces the accepted actions, as the core would when they change.
    emit bob->actionsChanged();
    f.core->getParticipants()->addParticipant(f.cy.data(), 5);
    ASSERT_TRUE(f.uiData->menuBarHandler());
    QList<MenuItem*> items;
    participantItems(f.uiData->menuBarHandler()->menuModel(), items);
    QStringList names;
    // Hidden items are left out of the names, so the user's own entry does not count and two are
    // expected. The names are printed if the number differs.
    for (MenuItem* item : items)
        if (item->getAggregator()->isVisible())
            names << item->text();
    EXPECT_EQ(names.size(), 2) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Bob Young"));
    EXPECT_TRUE(names.contains("Cy Moss"));
    for (MenuItem* item : items) {
        if (item->text() != "Bob Young")
            continue;
        ASSERT_TRUE(item->menuModel());
        QList<MenuItem*> all;
        // A std::function, because the lambda calls itself by name, which a lambda held in an auto
        // variable cannot do.
        std::function<void(const MenuModel*)> walk = [&](const MenuModel* model) {
            for (int row = 0; model && row < model->count(); ++row) {
                all << model->getItemAt(row);
                walk(model->getItemAt(row)->menuModel());
            }
        };
        walk(item->menuModel());
        MenuItem* view = nullptr;
        // Entry 18 may sit at any depth of the sub-menu, so it is searched in the flattened list.
        for (MenuItem* sub : all)
            if (sub->itemId() == 18)
                view = sub;
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->getAggregator()->isVisible());
    }

    // Chat type 5: no participants in the menu bar.
    Fixture g;
    g.make(Session::Chat | Session::GroupChat, nullptr, new Ulm::Controllers::ChatInterface(5));
    g.core->getParticipants()->addParticipant(g.bob.data(), 4);
    QList<MenuItem*> none;
    participantItems(g.uiData->menuBarHandler()->menuModel(), none);
    EXPECT_TRUE(none.isEmpty());
}

// The texts follow the language: a real translation, made from a .ts file by lrelease.
TEST(ParticipantsSubMenu, ALanguageChangeRenamesTheEntries)
{
    TestSupport::TempDir dir("tessel-participant-qm");
    const QString folder = QString::fromStdString(dir.str());
    // Takes the usual Qt 5 location if the tool is there, and otherwise leaves the search to the
    // PATH.
    const QString lrelease = QFile::exists("/usr/lib/qt5/bin/lrelease") ? "/usr/lib/qt5/bin/lrelease" : "lrelease";
    QFile ts(folder + "/xx.ts");
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    // A translation is found by context and source text, and the context is the name of the class
    // that asks. "Unknown" therefore belongs to CommsParticipantsHandler and the "..." after a
    // shortened name to MenuBarHandler. The escaped bytes are the UTF-8 form of the single
    // ellipsis character.
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
             "<context><name>Utils::CommsParticipantsHandler</name>\n"
             "<message><source>Unknown</source><translation>Unbekannt</translation></message></context>\n"
             "<context><name>Utils::MenuBarHandler</name>\n"
             "<message><source>...</source><translation>\xe2\x80\xa6</translation></message></context>\n"
             "</TS>\n");
    // Closing writes out the buffered text; lrelease runs as another process and would otherwise
    // find an incomplete file.
    ts.close();
    QProcess process;
    process.start(lrelease, {folder + "/xx.ts", "-qm", folder + "/xx.qm"});
    // False both when the program cannot be started and when it takes longer than 60 seconds.
    ASSERT_TRUE(process.waitForFinished(60000)) << "lrelease (qttools5-dev-tools) must be installed";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    Fixture f;
    f.build();
    Ulm::Contacts::ContactPtr nameless = f.session->contactsManager()->putContact("40", "", "n@x.org");
    Ulm::Contacts::ContactPtr longName =
        f.session->contactsManager()->putContact("41", QString(70, QLatin1Char('y')), "l@x.org");
    Bar bar(f);
    bar.rows.add(f.core->getParticipants()->addParticipant(nameless.data(), 40));
    bar.rows.add(f.core->getParticipants()->addParticipant(longName.data(), 41));
    QTranslator translator;
    ASSERT_TRUE(translator.load(folder + "/xx.qm"));
    // The rows exist already, so their texts have to be made again when the language changes. The
    // check waits with the event loop running because the renaming need not happen within this
    // call.
    QCoreApplication::installTranslator(&translator);
    QTRY_COMPARE_WITH_TIMEOUT(bar.names().value(0), QString("Unbekannt"), 10000);
    // The text is still cut after 59 letters, but one ellipsis character now follows in place of
    // three dots.
    EXPECT_EQ(bar.names().value(1), QString(59, QLatin1Char('y')) + QString::fromUtf8("\xe2\x80\xa6"));
    // The translator applies to the whole application, so it is removed for the sake of later
    // tests. The check below also shows that the names change back.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE_WITH_TIMEOUT(bar.names().value(0), QString("Unknown"), 10000);
}

// The participant's sub-menu holds its contact entries, bound to the participant's contact.
TEST(ParticipantsSubMenu, AParticipantsSubMenuActsOnItsContact)
{
    Fixture f;
    f.build();
    // Set before the row is added, so the sub-menu is built with these actions on offer.
    f.p->setAcceptedIds({3, 16, 18});
    Bar bar(f);
    bar.rows.add(f.p);
    MenuItem* bob = bar.handler->itemForParticipant(4);
    ASSERT_TRUE(bob);
    ASSERT_TRUE(bob->menuModel());
    Utils::ContactActionsHandler* handler = bar.handler->handlerForParticipant(4);
    ASSERT_TRUE(handler);
    // The contact list names Bob's contact, while the source of the actions is the participant
    // itself.
    EXPECT_EQ(handler->contacts(), Utils::ContactActionsHandler::ContactList{f.bob.data()});
    EXPECT_EQ(handler->actionsProvider()->getActionSource(), f.p);
    // Triggers the provider's action and not the menu entry, so there is no queued call and the
    // record is filled at once.
    handler->actionsProvider()->getActionById(Ulm::Actions::Action::SetAsFavorite)->trigger();
    ASSERT_EQ(handler->actionsProvider()->triggers().size(), 1);
}

// A group session's page lists its participants; a right click on a row opens that participant's
// menu, and on the user's own row the user's menu.
TEST(ParticipantsList, ARightClickOnAParticipantRowOpensItsMenu)
{
    Fixture f;
    f.build();
    QList<QStringList> opened;
    QList<QPoint> openedAt;
    // Declared after the two lists that the lambda fills, so the connection ends before they are
    // destroyed.
    QObject guard;
    // Takes the place of the window that would show the menu. It notes the texts and the position
    // and then deletes the menu, which nobody else does here.
    QObject::connect(f.uiData.get(), &Utils::CommunicationSessionUiData::openMenu, &guard,
                     [&](QMenu* menu, QPoint pos, bool, Utils::Menu::MenuModel*) {
                         opened << texts(menu);
                         openedAt << pos;
                         delete menu;
                     });
    QQuickView view;
    // The context properties must be in place before setSource(), because the page's bindings are
    // evaluated while it loads.
    view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), f.uiData.get());
    view.rootContext()->setContextProperty(QStringLiteral("krMessageHandler"), f.session->krMessageHandler());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(560, 400);
    view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    // Mouse events and a real layout need a window that is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 10000));
    QQuickItem* root = view.rootObject();
    // Searches depth first through the visual children. QObject's findChild() follows object
    // parents instead, and items made by a view's delegate need not be found that way.
    std::function<QQuickItem*(QQuickItem*, const QString&)> find = [&](QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        // The cast keeps the return type the same in all branches; a bare nullptr would have a
        // type of its own and the lambda would not compile.
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* bobRow = nullptr;
    QQuickItem* ownRow = nullptr;
    // The rows appear some time after the page is shown, so the search is repeated for up to 10
    // seconds until both exist and have a width.
    const bool found = QTest::qWaitFor(
            [&] {
                for (int i = 0; i < 2; ++i) {
                    QQuickItem* row = find(root, QStringLiteral("participantRow%1").arg(i));
                    if (!row || row->width() <= 0)
                        return false;
                    // Which row is the user's is decided by the participant it shows and not by
                    // its index, so the test does not depend on the order of the list.
                    auto* participant = qobject_cast<Participant*>(row->property("participant").value<QObject*>());
                    (participant == f.own ? ownRow : bobRow) = row;
                }
                return bobRow && ownRow;
            },
            10000);
    // Looked up before the assertion so that a failure can say whether the list was missing,
    // hidden, empty or without a width.
    QQuickItem* list = find(root, QStringLiteral("participantsList"));
    ASSERT_TRUE(found) << (list ? QStringLiteral("list visible %1 count %2 width %3")
                                          .arg(list->isVisible())
                                          .arg(list->property("count").toInt())
                                          .arg(list->width())
                                          .toStdString()
                                    : std::string("no list"));

    // Clicks the middle of the row and returns the point. Scene coordinates are the window's
    // coordinates, so a row of 200 by 30 at (0, 40) is clicked at (100, 55).
    const auto rightClick = [&](QQuickItem* row) {
        const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, centre.toPoint());
        return centre.toPoint();
    };
    // Moves the window away from the corner of the screen, so that window and screen coordinates
    // differ and a position in the wrong system is noticed.
    view.setPosition(300, 200);
    const QPoint clicked = rightClick(bobRow);
    // The menu may be requested after the click has returned, so the test waits for the signal to
    // be recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 10000));
    EXPECT_EQ(opened.at(0), (QStringList{"Dismiss from Chat", "Mute", "View Profile", "Edit Profile"}));
    // The menu opens where the click was, in the window's own coordinates (the window maps them
    // to the screen).
    EXPECT_EQ(openedAt.at(0), clicked);
    rightClick(ownRow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 10000));
    // Looks for one entry that belongs to the user's own menu and not to a participant's; the rest
    // of that menu is covered by other tests.
    EXPECT_TRUE(opened.at(1).contains("Dismiss All from Chat")) << opened.at(1).join(", ").toStdString();

    // A participant's profile (View Profile, Add to Contacts) shows as a card in the information
    // pane, in the participants' place beside the chat; closing the card brings them back.
    QQuickItem* infoPane = find(root, QStringLiteral("infoPaneCardLoader"));
    ASSERT_NE(infoPane, nullptr);
    // No card is loaded at the start, which makes the change below meaningful.
    EXPECT_FALSE(infoPane->property("active").toBool());
    f.uiData->showParticipantContactCard(f.bob, 1);
    // Status 1 is Ready for a QML Loader. The width is checked too, since a loaded card without
    // any width would not be seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return infoPane->property("status").toInt() == 1 && infoPane->width() > 0; },
                                10000));
    EXPECT_FALSE(list->isVisible());
    QQuickItem* panel = find(root, QStringLiteral("panelLoader"));
    ASSERT_NE(panel, nullptr);
    // The right edge of the chat panel must not pass the left edge of the card; touching is
    // allowed.
    EXPECT_LE(panel->x() + panel->width(), infoPane->x()) << "the chat stays beside the card";
    f.uiData->closeContactCard();
    // Closing the card and setting the pane's view to None are two steps, and after both the list
    // must be visible again with the loader inactive.
    f.uiData->setInfoPaneView(Utils::CommsUIDefs::None, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && !infoPane->property("active").toBool(); }, 10000));
}

} // namespace
