// The core's actions as native menus: texts, which actions each popup offers, number sub-menus,
// group entries, and the application's own actions menus.
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/ActionsHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::ActionData;
using Session = Ulm::Controllers::CommunicationSession;
using Utils::ActionsHelper;

// A menu's entries as texts, "-" for a separator and "<text>>" for an entry with a sub-menu.
QStringList entries(const QMenu* menu)
{
    QStringList texts;
    // isSeparator is tested first because a separator has no text to tell it apart. A sub-menu is
    // only marked with ">", so its own entries need a second call with action->menu().
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->menu() ? ">" : ""));
    return texts;
}

// The casts let a test list actions by plain number, including numbers such as 99 for which no
// text exists.
QList<Action::Id> ids(const QList<int>& numbers)
{
    QList<Action::Id> result;
    for (int id : numbers)
        result << Action::Id(id);
    return result;
}

// The member order matters. The helper is constructed with contacts and &controller, so both come
// before it. The composite gets a raw pointer to stranger and the provider gets a pointer to the
// composite, so each is declared after what it points to and is destroyed before it.
struct Fixture {
    Fixture()
        : contacts(new Ulm::Contacts::Contacts)
        , helper(contacts, &controller, nullptr)
    {
        // Ann is put into the contacts store while the stranger is created outside it. That
        // difference decides whether "Add to Contacts" appears: menus for the stranger have it, a
        // menu for Ann does not.
        ann = contacts->putContact("1", "Ann Lee", "ann@example.com");
        stranger = QSharedPointer<Ulm::Contacts::Contact>::create("900");
        stranger->setNames("Sam", QString(), "Stone", "Sam Stone");
        composite.addSource(stranger.data());
        // The provider starts out with the stranger as its only source contact. A test that needs
        // Ann, a session or a group changes the composite or sets another source.
        provider.setActionSource(&composite);
    }
    // The provider offers these actions, enabled.
    void offer(const QList<int>& numbers)
    {
        provider.setAcceptedActions(ids(numbers), false);
        for (int id : numbers)
            provider.addAction(Action::Id(id), true);
    }
    // The caller owns the menu. In a call such as entries(f.menu(...).get()) the temporary lives
    // until the end of the full expression, long enough for its texts to be read. Every call
    // builds a new menu, so a change to the provider or a session shows in the next one.
    std::unique_ptr<QMenu> menu(Utils::MenuContexts context, bool noDisabled = false, QAction* extra = nullptr,
                                int* groupStart = nullptr)
    {
        return std::unique_ptr<QMenu>(helper.createActionsMenu(&provider, extra, context, noDisabled, groupStart));
    }

    QSharedPointer<Ulm::Contacts::Contacts> contacts;
    Ulm::Controllers::CommsSessionController controller;
    ActionsHelper helper;
    Ulm::Contacts::ContactPtr ann;
    QSharedPointer<Ulm::Contacts::Contact> stranger;
    Ulm::Actions::ContactSourceComposite composite;
    Ulm::Actions::Provider provider;
};

TEST(ActionsHelper, TextsFollowTheSessionOfTheProvider)
{
    // The braces keep this an object with an empty contact pointer. With parentheses instead, the
    // line would declare a function.
    Session session(Ulm::Contacts::ContactPtr{});
    Ulm::Actions::Provider sessionProvider;
    sessionProvider.setActionSource(&session);
    // The lambdas capture the session by reference and each sets its call anew. A row of the table
    // therefore doesn't depend on the state that the row before it left behind.
    const auto audioCall = [&] { session.setCallObject(new Ulm::MediaEngine::Call(1, Ulm::MediaEngine::Call::Audio)); };
    const auto videoCall = [&] { session.setCallObject(new Ulm::MediaEngine::Call(1, Ulm::MediaEngine::Call::Video)); };
    const auto blockedVideo = [&] {
        auto* call = new Ulm::MediaEngine::Call(1, Ulm::MediaEngine::Call::Video);
        call->setOutgoingVideoBlocked(true);
        session.setCallObject(call);
    };
    const auto noCall = [&] { session.setCallObject(nullptr); };
    // Id 5 shows how state and menu combine: "Video Call" without a call, "Start Video" without a
    // call in a communication menu or during an audio call, "Stop Video" during a video call, and
    // "Video Call" again when outgoing video is blocked. Ids 14, 11 and 99 have no text here and
    // give an empty string, not an error.
    const struct {
        int id;
        std::function<void()> state;
        bool commsMenu;
        const char* text;
    } cases[] = {
        {1, noCall, false, "Answer Call"},
        {2, noCall, false, "Answer Call from Other Device"},
        {3, noCall, false, "Chat"},
        {41, noCall, false, "Chat"},
        {4, noCall, false, "Audio Call"},
        {4, audioCall, false, "End Call"},
        {5, noCall, false, "Video Call"},
        {5, noCall, true, "Start Video"},
        {5, audioCall, false, "Start Video"},
        {5, videoCall, false, "Stop Video"},
        {5, blockedVideo, false, "Video Call"},
        {13, noCall, false, "View Hub"},
        {37, noCall, false, "End All Calls"},
        {38, noCall, false, "End All Chats"},
        {39, noCall, false, "Conference"},
        {40, noCall, false, "Transfer"},
        {14, noCall, false, ""},
        {11, noCall, false, ""},
        {99, noCall, false, ""},
    };
    for (const auto& c : cases) {
        c.state();
        EXPECT_EQ(ActionsHelper::getActionText(Action::Id(c.id), &sessionProvider, c.commsMenu), c.text)
                << "id " << c.id << " comms menu " << c.commsMenu;
    }
    // Without a provider nothing is active.
    EXPECT_EQ(ActionsHelper::getActionText(Action::AudioCall, nullptr, false), "Audio Call");
    // The session is found through the provider's action source. A null provider gives a null
    // session, so both lookups accept a missing provider.
    EXPECT_EQ(ActionsHelper::getProviderSession(&sessionProvider), &session);
    EXPECT_EQ(ActionsHelper::getProviderSession(nullptr), nullptr);
}

// Which actions each popup offers, in which order, with which separators.
TEST(ActionsHelper, EachPopupOffersItsOwnActions)
{
    Fixture f;
    // One offer serves all popups, so the differences between the expected lists come from the
    // context alone. For example, the answer actions 1 and 2 are offered every time but appear
    // only in BlfContext.
    f.offer({1, 2, 3, 4, 13, 14, 15, 16, 18, 20});
    const struct {
        Utils::MenuContexts context;
        QStringList expected;
    } cases[] = {
        {Utils::ContactContext,
         {"Chat", "Audio Call", "-", "View Hub", "-", "Set as Favorite", "View Profile", "Add to Contacts"}},
        {Utils::HistoryContext,
         {"Chat", "Audio Call", "-", "View Hub", "-", "Copy Phone Number", "View Profile", "Add to Contacts"}},
        {Utils::BlfContext,
         {"Answer Call", "Answer Call from Other Device", "-", "Chat", "Audio Call", "-", "View Hub", "-",
          "View Profile", "Add to Contacts"}},
        {Utils::SearchFieldContext, {"Chat", "Audio Call"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entries(f.menu(c.context).get()), c.expected) << int(c.context);

    // The group starts at the first group action; "View Profile" brings the extra entry with it.
    QAction extra("Extra");
    // The start value is no valid index, so the check below passes only if the helper really
    // writes the position.
    int groupStart = -1;
    EXPECT_EQ(entries(f.menu(Utils::ContactContext, false, &extra, &groupStart).get()),
              QStringList({"Chat", "Audio Call", "-", "View Hub", "-", "Set as Favorite", "Extra", "View Profile",
                           "Add to Contacts"}));
    // Separators count as entries. In the list above "Chat" is 0, "Audio Call" 1, a separator 2,
    // "View Hub" 3, and the separator before "Set as Favorite" is 4.
    EXPECT_EQ(groupStart, 4);
}

TEST(ActionsHelper, ContactsAlreadyStoredOrInACallAreNotOfferedAgain)
{
    Fixture f;
    // The stranger has to leave the composite first. Otherwise the menu would be for two contacts
    // and not for Ann alone.
    f.composite.reset();
    f.composite.addSource(f.ann.data());
    f.offer({3, 4, 5, 6, 20});
    // The capture must exist before the menu is built, because the message checked below is logged
    // during the build.
    UiTest::LogCapture log;
    EXPECT_EQ(entries(f.menu(Utils::ContactContext).get()),
              QStringList({"Chat", "Audio Call", "Video Call", "Call from Other Device"}));
    EXPECT_TRUE(log.contains(QtInfoMsg, "not ok"));

    // Ann in a one-to-one call: no call actions.
    Session call(f.ann);
    call.setCallObject(new Ulm::MediaEngine::Call(5));
    // The provider's source is the contact, not this session. The helper can learn of the call
    // only through the controller it was constructed with, so the session has to be registered
    // there.
    f.controller.addSession(&call);
    EXPECT_EQ(entries(f.menu(Utils::ContactContext).get()), QStringList({"Chat"}));
    // An executive call does not count.
    call.getCall()->setExecutiveCall(true);
    // Four entries are the full list from the first check: "Chat" and the three call actions.
    EXPECT_EQ(entries(f.menu(Utils::ContactContext).get()).size(), 4);
    // Nor does a group session.
    call.getCall()->setExecutiveCall(false);
    // The executive flag has been cleared first, so only the group chat state can bring the call
    // actions back here.
    call.setInitialState(Session::Call | Session::GroupChat);
    EXPECT_EQ(entries(f.menu(Utils::ContactContext).get()).size(), 4);
}

TEST(ActionsHelper, DisabledJoinRoomOnlyInAContactOrHistoryMenuThatAsksForIt)
{
    Fixture f;
    // Chat stays enabled as a control while Join Room is then added as disabled. What the table
    // varies is whether the menu shows the disabled action.
    f.offer({3, 8});
    f.provider.addAction(Action::JoinRoom, false);
    // A false noDisabled permits disabled entries but isn't enough by itself: in the last row the
    // ActiveCommsContext flag suppresses the entry although ContactContext is set too.
    const struct {
        Utils::MenuContexts context;
        bool noDisabled;
        bool shown;
    } cases[] = {
        {Utils::ContactContext, false, true},
        {Utils::ContactContext, true, false},
        {Utils::HistoryContext, false, true},
        {Utils::MenuContexts(Utils::ContactContext) | Utils::ActiveCommsContext, false, false},
    };
    for (const auto& c : cases) {
        const QStringList texts = entries(f.menu(c.context, c.noDisabled).get());
        EXPECT_EQ(texts.contains("Join Room"), c.shown) << int(c.context) << " " << c.noDisabled;
    }
    // Two contacts: no disabled entry either.
    f.composite.addSource(f.ann.data());
    EXPECT_FALSE(entries(f.menu(Utils::ContactContext).get()).contains("Join Room"));
}

// Audio Call (4) is offered but missing from the result because the session already has a call,
// and Video Call (5) appears as "Start Video". Chat stays until the session's chat is active as
// well.
TEST(ActionsHelper, ActiveCommunicationMenuLeavesOutWhatIsAlreadyActive)
{
    Fixture f;
    Session session(f.ann);
    session.setCallObject(new Ulm::MediaEngine::Call(5));
    Ulm::Actions::ActiveCommsSourceComposite active;
    active.addSource(&session);
    f.provider.setActionSource(&active);
    f.offer({3, 4, 5, 8, 9, 18});
    EXPECT_EQ(entries(f.menu(Utils::ActiveCommsContext).get()),
              QStringList({"Chat", "Start Video", "-", "Join Room", "Invite to Room", "-", "View Profile"}));
    session.setChatActive(true);
    EXPECT_FALSE(entries(f.menu(Utils::ActiveCommsContext).get()).contains("Chat"));
}

// Sub-actions become a sub-menu, one entry per number; each entry runs its own sub-action.
TEST(ActionsHelper, SubActionsBecomeNumberEntries)
{
    Fixture f;
    f.stranger->setPropertyValue(27, "5550100");
    f.stranger->setPropertyValue(28, "5550101");
    // Qt reads a single "&" in a menu text as the mark of a shortcut letter. The value has to
    // appear as "Tom && Anna" for the user to see one ampersand.
    f.stranger->setPropertyValue(31, "Tom & Anna");
    f.offer({4});
    Action* call = f.provider.getActionById(Action::AudioCall);
    ActionData data(4);
    // Each sub-action pairs the action id with a contact property type. The entry's label and
    // number both follow from the type: 27 gives "Work" and the value set above, "5550100".
    data.setSubActions({ActionData(4, 27), ActionData(4, 28), ActionData(4, 31)});
    call->setActionData(data);

    std::unique_ptr<QMenu> menu = f.menu(Utils::ContactContext);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* entry = menu->actions().first();
    ASSERT_NE(entry->menu(), nullptr);
    // The QPointer becomes null when the sub-menu is destroyed, which lets the test observe the
    // deletion further down.
    QPointer<QMenu> subMenu = entry->menu();
    EXPECT_EQ(entries(subMenu), QStringList({"Work: 5550100", "Mobile: 5550101", "Pager: Tom && Anna"}));
    // Each entry carries its index in the sub-action list, not the property type: 0, 1 and 2 for
    // types 27, 28 and 31.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(subMenu->actions().at(i)->property("SUBMENU_ACTION"), QVariant(i));
    // Entry 1 stands for ActionData(4, 28), so the last linked trigger must carry type 28. Running
    // the wrong sub-action would dial a different number of the same contact.
    subMenu->actions().at(1)->trigger();
    ASSERT_FALSE(call->linkedTriggers().isEmpty());
    EXPECT_EQ(call->linkedTriggers().last().getContactPropertyType(), 28);

    // The sub-menu goes with its entry.
    menu.reset();
    // No event loop runs in the test, so deletions requested with deleteLater stay queued until
    // they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subMenu.isNull());

    // The mnemonic flag affects only the label, whose marked letter need not be the first, as in
    // "Pa&ger". Types without a stored value keep the label and end after the colon, and type 12,
    // which has no label, leaves just ": ".
    const struct {
        int type;
        bool mnemonic;
        const char* text;
    } texts[] = {
        {27, true, "&Work: 5550100"}, {28, false, "Mobile: 5550101"}, {29, true, "&Personal: "},
        {30, false, "Extension: "},   {31, true, "Pa&ger: Tom && Anna"}, {58, false, "Conference: "},
        {12, true, ": "},
    };
    for (const auto& t : texts)
        EXPECT_EQ(ActionsHelper::getSubActionText(ActionData(4, t.type), f.stranger.data(), t.mnemonic), t.text);
    // A null contact is accepted and reads like a contact without a number.
    EXPECT_EQ(ActionsHelper::getSubActionText(ActionData(4, 27), nullptr, false), "Work: ");
}

TEST(ActionsHelper, CallActionsOfAContactInACallGetNoNumbers)
{
    Fixture f;
    f.stranger->setPropertyValue(28, "5550101");
    Session session(f.stranger);
    session.setCallObject(new Ulm::MediaEngine::Call(5));
    f.controller.addSession(&session);
    // This replaces the composite, so the source is the contact itself and the helper has to find
    // the call through the registered session.
    f.provider.setActionSource(f.stranger.data());
    f.offer({4});
    ActionData data(4);
    data.setSubActions({ActionData(4, 28)});
    f.provider.getActionById(Action::AudioCall)->setActionData(data);
    // The contact itself is the source: the entry comes without a sub-menu.
    QAction* action = f.helper.createAction(*f.provider.getActionById(Action::AudioCall), f.provider, nullptr,
                                            Utils::ActiveCommsContext, false);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->menu(), nullptr);
    // The action comes back outside any menu, so the test deletes it.
    delete action;
    // Once the call has ended the numbers are back.
    session.setCallObject(nullptr);
    action = f.helper.createAction(*f.provider.getActionById(Action::AudioCall), f.provider, nullptr,
                                   Utils::ContactContext, false);
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->menu(), nullptr);
    EXPECT_EQ(action->menu()->actions().first()->text(), "Mobile: 5550101");
    delete action;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ActionsHelper, GroupEntriesFollowTheGroupAndItsPosition)
{
    Fixture f;
    auto* first = f.contacts->putGroup(1, "Friends");
    first->setPosition(0);
    auto* middle = f.contacts->putGroup(2, "Tom & Anna");
    middle->setPosition(1);
    auto* last = f.contacts->putGroup(3, "Work");
    last->setPosition(2);
    auto* myContacts = f.contacts->putGroup(0xFFFFF3, "My Contacts");
    auto* favorites = f.contacts->putGroup(0xFFFFF4, "Favorites");
    // The position decides the moves: the first group can't go up, the last can't go down and the
    // middle one has all four. "My Contacts" gets no moves and "Favorites" no entries at all.
    // Without withName the texts are the bare "Edit" and "Remove".
    const struct {
        Ulm::Contacts::IGroup* group;
        bool withName;
        QStringList expected;
    } cases[] = {
        {favorites, true, {}},
        {myContacts, true, {"Edit My Contacts", "Remove My Contacts", "-"}},
        {first, true, {"Edit Friends", "Remove Friends", "-", "Move Down", "Move Last"}},
        {last, false, {"Edit", "Remove", "-", "Move First", "Move Up"}},
        {middle, true, {"Edit Tom && Anna", "Remove Tom && Anna", "-", "Move First", "Move Up", "Move Down", "Move Last"}},
    };
    for (const auto& c : cases) {
        // A fresh menu per case serves both as the parent passed to the helper and as the
        // container that entries can read.
        QMenu holder;
        holder.addActions(f.helper.createGroupActions(c.group, &holder, c.withName));
        EXPECT_EQ(entries(&holder), c.expected) << c.group->getId();
    }
    QObject parent;
    const QList<QAction*> actions = f.helper.createGroupActions(middle, &parent, true);
    // The entry carries the group's id, here 2, as its data.
    EXPECT_EQ(actions.first()->data(), QVariant(2));
    // Index 5 is "Move Down": Edit 0, Remove 1, a separator 2, Move First 3, Move Up 4, Move Down
    // 5.
    actions.at(5)->trigger();
    EXPECT_EQ(middle->calls(), QStringList({"moveDown"}));
    // The store moved it: it is the last of the groups now, and its menu moves it up only.
    QList<Ulm::Contacts::IGroup*> order;
    for (Ulm::Contacts::IGroup* group : f.contacts->getGroups(false))
        if (group->getId() < Ulm::Contacts::IGroup::MyContactsGroupId)
            order << group;
    // The loop above keeps only ids below MyContactsGroupId, which leaves "My Contacts" and
    // "Favorites" out of the comparison.
    EXPECT_EQ(order, (QList<Ulm::Contacts::IGroup*>{first, last, middle}));
    EXPECT_TRUE(f.contacts->isLastGroupPosition(middle->getPosition()));

    // Without a factory the edit entries stay unconnected, and that is logged.
    UiTest::LogCapture log;
    f.helper.createGroupActions(first, &parent, false);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "(m_ProvidersFactory) failed"));

    // The group menu: the group's own actions, then its entries while the store may change.
    f.provider.setActionSource(middle);
    f.offer({3});
    std::unique_ptr<QMenu> menu(f.helper.createGroupMenu(&f.provider));
    // The count depends on the move above. As the last group, middle now has five entries of its
    // own: Edit, Remove, a separator, Move First and Move Up. Before the move it had seven.
    EXPECT_EQ(entries(menu.get()).size(), 7);
    EXPECT_EQ(entries(menu.get()).first(), "Chat");
    // A read-only store removes all the group entries, and no separator is left hanging after
    // "Chat".
    f.contacts->setReadOnly(true);
    menu.reset(f.helper.createGroupMenu(&f.provider));
    EXPECT_EQ(entries(menu.get()), QStringList({"Chat"}));
}

struct AppMenuFixture {
    // Only the actions a test adds exist.
    AppMenuFixture()
    {
        // LastValue is the exclusive end of the range. Deleting a null pointer does nothing, so an
        // id without an action would do no harm here.
        for (int id = Providers::MenuActionId::ActionAbout; id < Providers::MenuActionId::LastValue; ++id)
            delete provider.getAction(static_cast<Providers::MenuActionId::Value>(id));
    }
    QAction* add(Providers::MenuActionId::Value id, const QString& text)
    {
        // The text is replaced with a short fixed one, so the expected lists don't depend on the
        // provider's own wording.
        QAction* action = provider.createAction(id);
        action->setText(text);
        return action;
    }
    void addSettingsAndHelp()
    {
        using Providers::MenuActionId;
        add(MenuActionId::ActionSettingsIncomingCalls, "Incoming");
        add(MenuActionId::ActionSettingsOutgoingCalls, "Outgoing");
        add(MenuActionId::ActionPreferences, "Preferences");
        add(MenuActionId::ActionCallCenterQueues, "Queues");
        add(MenuActionId::ActionUpdateEmergencyAddress, "Emergency");
        add(MenuActionId::ActionAbout, "About");
        add(MenuActionId::ActionHelp, "Help");
        add(MenuActionId::ActionSignOut, "Sign Out");
        add(MenuActionId::ActionQuit, "Quit");
    }
    Providers::MenuActionProviderWin provider;
};

// A translator that answers only the application menu's own titles, in the menu provider's class.
class ApplicationMenuTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Qt passes the class name used for the lookup as the context. A title looked up under
        // another class gets no answer here and stays in English, which is how the test notices
        // it.
        if (qstrcmp(context, "Providers::MenuActionProviderWin") != 0)
            return QString();
        if (qstrcmp(source, "Retrieve Parked Call") == 0)
            return QStringLiteral("Geparkten Anruf holen");
        if (qstrcmp(source, "Sort Contacts") == 0)
            return QStringLiteral("Kontakte sortieren");
        // A null string tells Qt that this translator has no answer, so the source text is used.
        return QString();
    }
    // Nothing is loaded into this translator, so the base class would report it as empty. The
    // override tells Qt that it does have translations.
    bool isEmpty() const override { return false; }
};

TEST(ActionsHelper, ApplicationMenuTitlesAreTranslatedInTheProvidersClass)
{
    AppMenuFixture f;
    using Providers::MenuActionId;
    // Two retrieval actions and two sort actions are needed because the titles under test belong
    // to the sub-menus that group them.
    f.add(MenuActionId::ActionCallParkRetrieveSIP, "SIP");
    f.add(MenuActionId::ActionCallParkRetrieveROVA, "ROVA");
    f.add(MenuActionId::ActionContactSortByFirstName, "First");
    f.add(MenuActionId::ActionContactSortByLastName, "Last");
    ApplicationMenuTranslator translator;
    // The titles are fixed while the menu is built, so the translator is needed only for that
    // call. It is removed before the checks and can't affect later tests.
    QCoreApplication::installTranslator(&translator);
    std::unique_ptr<QMenu> menu(f.provider.getActionsMenu(false));
    QCoreApplication::removeTranslator(&translator);
    const QStringList shown = entries(menu.get());
    EXPECT_TRUE(shown.contains("Geparkten Anruf holen>")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("Kontakte sortieren>")) << shown.join(", ").toStdString();
}

TEST(ActionsHelper, ApplicationActionsMenuOrderAndSelfDeletion)
{
    AppMenuFixture f;
    f.addSettingsAndHelp();
    // This menu deletes itself after hiding, so the test watches it through a QPointer. Owning it
    // with a unique_ptr would risk a second deletion.
    QPointer<QMenu> menu = f.provider.getActionsMenu(false);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu->parent(), nullptr);
    // The leading separator remains even though no call or sort action exists to stand before it.
    EXPECT_EQ(entries(menu),
              QStringList({"-", "Incoming", "Outgoing", "Preferences", "Queues", "Emergency", "-", "About", "Help", "-",
                           "Sign Out", "Quit"}));
    // The menu is never shown, so the signal is emitted by hand. The deletion it triggers is only
    // queued and takes effect with the next line.
    emit menu->aboutToHide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());

    // With pull, both parked-call retrievals, the sort actions and always on top.
    using Providers::MenuActionId;
    f.add(MenuActionId::ActionCallPull, "Pull");
    f.add(MenuActionId::ActionCallParkRetrieveSIP, "SIP");
    f.add(MenuActionId::ActionCallParkRetrieveROVA, "ROVA");
    f.add(MenuActionId::ActionContactSortByFirstName, "First");
    f.add(MenuActionId::ActionContactSortByLastName, "Last");
    f.add(MenuActionId::ActionAlwaysOnTop, "On Top");
    menu = f.provider.getActionsMenu(false);
    EXPECT_EQ(entries(menu),
              QStringList({"Pull", "Retrieve Parked Call>", "-", "Sort Contacts>", "Incoming", "Outgoing", "Preferences",
                           "Queues", "Emergency", "-", "On Top", "-", "About", "Help", "-", "Sign Out", "Quit"}));
    // The indexes follow the list above: "Pull" is 0, the parked-call sub-menu 1, a separator 2
    // and the sort sub-menu 3.
    QMenu* park = menu->actions().at(1)->menu();
    EXPECT_EQ(entries(park), QStringList({"SIP", "ROVA"}));
    EXPECT_FALSE(park->actions().at(0)->shortcut().isEmpty());
    QMenu* sort = menu->actions().at(3)->menu();
    EXPECT_EQ(entries(sort), QStringList({"First", "Last", "-"}));
    // Exactly one sort order is checked; with no stored order that is the last name.
    EXPECT_FALSE(sort->actions().at(0)->isChecked());
    EXPECT_TRUE(sort->actions().at(1)->isChecked());
    // This menu was never hidden, so its self-deletion hasn't been triggered and the test has to
    // delete it.
    delete menu.data();

    // A hidden ROVA entry puts both retrievals into the menu itself; the full menu keeps itself.
    f.provider.getAction(MenuActionId::ActionCallParkRetrieveROVA)->setVisible(false);
    f.add(MenuActionId::ActionTestCall, "Test Call");
    std::unique_ptr<QMenu> full(f.provider.getFullActionsMenu());
    // "ROVA" is still listed because a menu's actions() include invisible ones. Compared with the
    // menu before, the parked-call sub-menu is gone and "Test Call" comes after a separator of its
    // own.
    EXPECT_EQ(entries(full.get()),
              QStringList({"Pull", "SIP", "ROVA", "-", "Sort Contacts>", "-", "Test Call", "Incoming", "Outgoing",
                           "Preferences", "Queues", "Emergency", "-", "On Top", "-", "About", "Help", "-", "Sign Out",
                           "Quit"}));
    emit full->aboutToHide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same signal that deleted the first menu must leave this one alone, since the caller owns
    // it. All 20 entries listed above, separators included, are still there.
    EXPECT_EQ(full->actions().size(), 20);
}

} // namespace
