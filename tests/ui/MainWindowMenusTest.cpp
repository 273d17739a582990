// The main window's popup menus: what each selection offers (texts, order, enabled state,
// separators), the group sub-menus, the history and voicemail entries, the active-communications
// popup, the personal room and own-profile menus, and what their entries reach.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Ulm::Actions::Action;
using Ulm::Contacts::Contact;
using Ulm::Models::TimelineEntry;
using Ulm::Models::TimelineEntryVoiceMail;
using Session = Ulm::Controllers::CommunicationSession;
using WindowActions = Utils::Actions::CommunicationsWindowMenuActions;
using Providers::MenuActionId;

// Both built-in ids lie far above the 1 and 2 that the tests give to the user's own groups
// (0xFFFFF3 is 16777203), so the two kinds cannot collide.
constexpr int kMyContacts = 0xFFFFF3;
constexpr int kFavorites = 0xFFFFF4;

// A menu's entries as texts: "-" for a separator, "<text>[a,b]" for a sub-menu with its entries,
// " (off)" after a disabled entry; hidden entries are left out.
QStringList entries(const QMenu* menu)
{
    // A null menu and an empty menu give the same empty list. A test for which the difference
    // matters has to check the pointer or the opened counter as well.
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction* action : menu->actions()) {
        // Skipping hidden actions lets a test set visibility on a shared application action and
        // then compare the complete list, as the room menu test does for the invitation entries.
        if (!action->isVisible())
            continue;
        QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        // The recursion joins a sub-menu's entries into the text of its parent, so a sub-menu is
        // still one list element. An empty one reads "Add to Group[]", which keeps it apart from a
        // plain entry of the same name.
        if (action->menu())
            text += "[" + entries(action->menu()).join(",") + "]";
        // The suffix is added after the brackets, so a disabled empty sub-menu becomes "Add to
        // Group[] (off)". Separators carry no enabled state in the expected lists.
        if (!action->isSeparator() && !action->isEnabled())
            text += " (off)";
        texts << text;
    }
    return texts;
}

// Searches depth first and returns the first exact match, or null. A group name may occur under
// either group sub-menu, so callers choose groups that appear in just one of them. The menu itself
// must not be null.
QAction* findEntry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = findEntry(action->menu(), text))
                return inner;
    }
    return nullptr;
}

void settle()
{
    // Handling one event can post another, so a single pass may not reach the end of a chain; five
    // passes cover short ones. Deferred deletions are not delivered this way outside a running
    // event loop, and tests that depend on them send those events explicitly.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The main window's side of the handler: a session with its factory and window manager, the
// application actions, the two selections, and the last menu the handler opened.
struct Menus {
    // The initialisers may use session.get() for the window manager because members are built in
    // declaration order and the session is declared first.
    Menus()
        : session(new Ulm::Sessions::SessionManagerBase(nullptr))
        , windows(new Utils::CommunicationsWindowManager(session.get()))
    {
        // Both values are set before the factory and the handler exist, so code that reads them
        // during construction already finds them on.
        session->config()->setValue(125, true);
        session->config()->setValue(113, true);
        factory.reset(new Providers::Factory(session.get(), session->contactsManager(), windows.get(),
                                             session->ftController()));
        // The handler receives the addresses of members of this struct, so the struct must stay
        // where it was built for as long as the handler lives.
        handler.reset(new Utils::MenuHandler(session.get(), factory.get(), &application, session->config(), &active,
                                             &contacts, windows.get()));
        // The connection has no context object, so it lasts as long as the handler. The captured
        // pointer stays valid because the destructor removes the handler before the members the
        // lambda writes to.
        QObject::connect(handler.get(), &Utils::MenuHandler::openMenu,
                         [this](QMenu* menu, QPoint pos, bool deleteOnClose, Utils::Menu::MenuModel* model) {
                             ++opened;
                             lastPos = pos;
                             // These two checks run for every menu opened through this struct,
                             // whichever test opened it.
                             EXPECT_TRUE(deleteOnClose);
                             EXPECT_EQ(model, nullptr);
                             // Taking ownership here deletes the previously opened menu. Pointers
                             // to an earlier menu or to the entries it owned are dangling after
                             // the next popup, so tests look entries up again or hold a QPointer.
                             last.reset(menu);
                         });
        QObject::connect(handler.get(), &Utils::MenuHandler::aboutToOpenMenu, [this] { ++announced; });
    }
    ~Menus()
    {
        // The menu goes first, while the handler and the sources its entries refer to still exist;
        // then each object goes before those it was constructed from. Doing this in the body also
        // lets both selections outlive the factory. Left to member destruction, they would go
        // between the handler and the factory.
        last.reset();
        handler.reset();
        factory.reset();
        windows.reset();
    }
    Ulm::Contacts::Contacts& store() { return *session->contactsManager(); }
    Ulm::Actions::Provider& provider() { return *handler->actionsProvider(); }
    // The core offers only these of its actions.
    void offerOnly(const QList<int>& ids)
    {
        // Withholding adds up and nothing here gives an action back, so a second call could only
        // narrow the offer further. An empty list withholds all 47 ids, which leaves the entries
        // the handler adds by itself.
        for (int id = 1; id <= 47; ++id)
            if (!ids.contains(id))
                provider().withholdAction(Action::Id(id));
    }
    QSharedPointer<Contact> contact(const QString& id, const QString& name, const QList<int>& groups)
    {
        auto stored = store().putContact(id, name, name.toLower() + "@example.com").staticCast<Contact>();
        for (int group : groups)
            stored->joinGroup(group);
        return stored;
    }
    void groups()
    {
        // The positions fix the order in which the sub-menus list the groups: My Contacts,
        // Favorites, Work, Friends. They also make Work the first of the user's own groups, which
        // the group popup test needs.
        store().putGroup(kMyContacts, "My Contacts")->setPosition(0);
        store().putGroup(kFavorites, "Favorites")->setPosition(1);
        store().putGroup(1, "Work")->setPosition(2);
        store().putGroup(2, "Friends")->setPosition(3);
    }
    // Gives a look at the menu without passing on ownership. It is null until the first popup and
    // again after last.reset().
    QMenu* menu() const { return last.get(); }

    // The application actions and both selections are declared before the handler that uses their
    // addresses, so they are built earlier and destroyed later than it.
    Providers::MenuActionProvider application;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    Ulm::Actions::ActiveCommsSourceComposite active;
    Ulm::Actions::ContactSourceComposite contacts;
    std::unique_ptr<Utils::MenuHandler> handler;
    // Owns the latest menu. Resetting it is how a test stands in for the window deleting a closed
    // popup.
    std::unique_ptr<QMenu> last;
    QPoint lastPos;
    // Counts openings since construction. A menu from an earlier popup stays in last when a call
    // opens nothing, so this counter is what shows that no new one came.
    int opened = 0;
    int announced = 0;
};

bool holds(const QMenu* menu, const QAction* action)
{
    // A null action counts as not held, so a negative result covers both an entry that was left
    // out and an action that does not exist. The comparison is by pointer and goes into sub-menus,
    // which tells a session's own action from another entry with the same text.
    if (!action)
        return false;
    for (QAction* entry : menu->actions())
        if (entry == action || (entry->menu() && holds(entry->menu(), action)))
            return true;
    return false;
}

bool repeatedSeparators(const QMenu* menu)
{
    // Each action is compared with the one before it, so empty and one-entry menus give false.
    // Sub-menus are not entered, and hidden actions count as neighbours too.
    const QList<QAction*> actions = menu->actions();
    for (int i = 1; i < actions.size(); ++i)
        if (actions.at(i)->isSeparator() && actions.at(i - 1)->isSeparator())
            return true;
    return false;
}

// The contact popup for each kind of selection: group sub-menus only for stored contacts, the
// built-in groups only for a single contact, "Delete Contacts" only for several, read-only stores
// and unstored contacts.
TEST(MainWindowMenus, ContactPopupPerSelection)
{
    struct Case {
        const char* name;
        // The selection is a function because its contacts belong to the store of a Menus object
        // that does not exist until the case runs.
        std::function<void(Menus&)> select;
        QStringList expected;
    };
    const Case cases[] = {
        {"one stored contact: every group, built-in ones too",
         [](Menus& m) { m.contacts.addSource(m.contact("1", "Ann", {1}).data()); },
         {"-", "Audio Call", "Add to Group[My Contacts,Favorites,Friends]", "Remove from Group[Work]", "-",
          "View Profile"}},
        {"one contact in no group: the remove sub-menu is empty and off",
         [](Menus& m) { m.contacts.addSource(m.contact("1", "Ann", {}).data()); },
         {"-", "Audio Call", "Add to Group[My Contacts,Favorites,Work,Friends]", "Remove from Group[] (off)", "-",
          "View Profile"}},
        {"two contacts: only groups holding both under remove; built-in groups left out",
         [](Menus& m) {
             // The shared groups are Work and Favorites. Favorites is built in and drops out for
             // several contacts, which leaves Work under remove. Friends is held by Ann alone, so
             // it is still offered under add.
             m.contacts.addSource(m.contact("1", "Ann", {1, 2, kFavorites}).data());
             m.contacts.addSource(m.contact("2", "Bo", {1, kFavorites}).data());
         },
         {"-", "Audio Call", "Add to Group[Friends]", "Remove from Group[Work]", "-", "Delete Contacts", "-",
          "View Profile"}},
        {"two contacts sharing every group: the add sub-menu is off",
         [](Menus& m) {
             // Work and Friends are shared and go under remove. My Contacts and Favorites hold
             // neither contact, yet they are not offered for two contacts, so nothing remains to
             // add.
             m.contacts.addSource(m.contact("1", "Ann", {1, 2}).data());
             m.contacts.addSource(m.contact("2", "Bo", {1, 2}).data());
         },
         {"-", "Audio Call", "Add to Group[] (off)", "Remove from Group[Work,Friends]", "-", "Delete Contacts", "-",
          "View Profile"}},
        {"two contacts, one temporary: no group entries, no delete",
         [](Menus& m) {
             m.contacts.addSource(m.contact("1", "Ann", {1}).data());
             auto temporary = m.contact("2", "Bo", {1});
             // One temporary contact is enough to change the popup for the whole selection, even
             // though both contacts are members of Work.
             temporary->setTemporary(true);
             m.contacts.addSource(temporary.data());
         },
         {"-", "Audio Call", "-", "View Profile"}},
        {"one temporary contact: no group entries",
         [](Menus& m) {
             auto temporary = m.contact("1", "Ann", {1});
             temporary->setTemporary(true);
             m.contacts.addSource(temporary.data());
         },
         {"-", "Audio Call", "-", "View Profile"}},
        {"read-only store, two contacts: no group entries, delete off",
         [](Menus& m) {
             // With several contacts a read-only store removes both sub-menus but keeps "Delete
             // Contacts" in its place, switched off.
             m.store().setReadOnly(true);
             m.contacts.addSource(m.contact("1", "Ann", {1}).data());
             m.contacts.addSource(m.contact("2", "Bo", {1}).data());
         },
         {"-", "Audio Call", "-", "Delete Contacts (off)", "-", "View Profile"}},
        {"read-only store, one contact: both sub-menus empty and off",
         [](Menus& m) {
             // A single contact differs from several here: its two sub-menus stay in the popup,
             // emptied and disabled, instead of disappearing.
             m.store().setReadOnly(true);
             m.contacts.addSource(m.contact("1", "Ann", {1}).data());
         },
         {"-", "Audio Call", "Add to Group[] (off)", "Remove from Group[] (off)", "-", "View Profile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case brings the counters back to zero and drops the withheld actions,
        // so the checks for exactly one announcement and one opening hold for each case alone.
        Menus m;
        m.groups();
        // Offering just these two keeps the core's share of the popup fixed; the rest of each
        // expected list comes from the handler.
        m.offerOnly({Action::AudioCall, Action::ViewProfile});
        c.select(m);
        m.handler->showPopupMenu();
        // ASSERT leaves the whole test function, so a missing menu also stops the cases that
        // follow.
        ASSERT_NE(m.menu(), nullptr);
        EXPECT_EQ(entries(m.menu()), c.expected);
        EXPECT_EQ(m.announced, 1);
        EXPECT_EQ(m.opened, 1);
    }
}

// Several contacts while the store has no groups: neither sub-menus nor "Delete Contacts".
TEST(MainWindowMenus, SeveralContactsWithoutGroupsGetNoGroupEntries)
{
    // The groups() call is left out on purpose: the store has no group at all, which is different
    // from contacts that merely belong to none. The separators around the core's entry still
    // appear.
    Menus m;
    m.offerOnly({Action::AudioCall});
    m.contacts.addSource(m.contact("1", "Ann", {}).data());
    m.contacts.addSource(m.contact("2", "Bo", {}).data());
    m.handler->showPopupMenu();
    EXPECT_EQ(entries(m.menu()), (QStringList{"-", "Audio Call", "-"}));
}

// Group entries of a single contact reach the factory with the contact's id; those of several
// contacts ask the main window with the group id; an entry without data asks nothing.
TEST(MainWindowMenus, GroupEntriesReachTheirReceivers)
{
    Menus m;
    m.groups();
    m.offerOnly({Action::AudioCall});
    // The shared pointer is kept so that the group membership can be read back after the entry was
    // triggered.
    auto ann = m.contact("1", "Ann", {1});
    m.contacts.addSource(ann.data());
    m.handler->showPopupMenu();
    // Ann is in Work but not in Friends, so "Friends" exists only under the add sub-menu and the
    // search cannot land in the other one.
    QAction* addFriends = findEntry(m.menu(), "Friends");
    ASSERT_NE(addFriends, nullptr);
    // An entry carries two things: the group id as its data, and the ids of the selected contacts
    // in the CONTACT_ID property.
    EXPECT_EQ(addFriends->data().toInt(), 2);
    EXPECT_EQ(addFriends->property("CONTACT_ID").toList(), (QVariantList{1}));
    // For a single contact the change is made during the trigger, so the membership can be checked
    // at once without running the event loop.
    addFriends->trigger();
    EXPECT_TRUE(ann->groupIds().contains(2));

    // Ann is now in groups 1 and 2 and Bo joins with 1. The one shared group is Work, so in the
    // next popup "Work" is a remove entry and "Friends" an add entry.
    auto bo = m.contact("2", "Bo", {1});
    m.contacts.addSource(bo.data());
    QSignalSpy added(m.handler.get(), &Utils::MenuHandler::addContactsToGroup);
    QSignalSpy removed(m.handler.get(), &Utils::MenuHandler::removeContactsFromGroup);
    QSignalSpy deleted(m.handler.get(), &Utils::MenuHandler::removeContactsTriggered);
    m.handler->showPopupMenu();
    // With two contacts the entry asks through a signal that carries the group id; choosing the
    // contacts is left to the receiver.
    findEntry(m.menu(), "Work")->trigger();
    findEntry(m.menu(), "Delete Contacts")->trigger();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(deleted.count(), 1);

    // The capture starts after the earlier triggers, so the message it finds comes from the direct
    // call below.
    UiTest::LogCapture log;
    // Calling the slot directly means that no menu entry supplies a group id. The handler must
    // then log the failed check and send no request with an invented group.
    m.handler->addContactsToGroupTriggered();
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "data.isValid() failed"));
}

// populateAddRemoveGroupMenus on its own (the contact actions handler uses it): common groups of
// several contacts under remove, every other group under add, nothing for an empty list.
TEST(MainWindowMenus, PopulateAddRemoveGroupMenus)
{
    Menus m;
    m.groups();
    // Ann has {1, 2} and Bo has {2, My Contacts}. Only 2 is common, so Friends goes under remove
    // and the other three go under add. Unlike the popup, this function lists the built-in groups
    // for several contacts too.
    auto ann = m.contact("1", "Ann", {1, 2});
    auto bo = m.contact("2", "Bo", {2, kMyContacts});
    QMenu add;
    QMenu remove;
    // The call is static and fills menus that the caller owns, so it needs the store and the
    // factory but no open popup.
    Utils::MenuHandler::populateAddRemoveGroupMenus(m.session->contactsManager(), m.factory.get(),
                                                    {ann.data(), bo.data()}, &add, &remove);
    EXPECT_EQ(entries(&add), (QStringList{"My Contacts", "Favorites", "Work"}));
    EXPECT_EQ(entries(&remove), (QStringList{"Friends"}));
    // One entry stands for all the contacts passed in, so its property lists both ids.
    EXPECT_EQ(findEntry(&remove, "Friends")->property("CONTACT_ID").toList(), (QVariantList{1, 2}));

    QMenu emptyAdd;
    QMenu emptyRemove;
    Utils::MenuHandler::populateAddRemoveGroupMenus(m.session->contactsManager(), m.factory.get(), {}, &emptyAdd,
                                                    &emptyRemove);
    // An empty selection must leave both menus disabled as well as empty, so that the user cannot
    // open a blank sub-menu.
    EXPECT_TRUE(emptyAdd.isEmpty());
    EXPECT_FALSE(emptyAdd.isEnabled());
    EXPECT_FALSE(emptyRemove.isEnabled());
}

// History and voicemail entries for each kind of history selection.
TEST(MainWindowMenus, HistoryAndVoicemailEntries)
{
    // The state is taken as an int and cast, so the cases can pass plain numbers such as 10 and 7.
    // The new entry belongs to the caller; the loop over the cases deletes it.
    const auto voiceMail = [](int state, int subType = TimelineEntry::Audio) {
        auto* entry = new TimelineEntryVoiceMail;
        entry->setSubType(subType);
        entry->setMediaState(TimelineEntryVoiceMail::MediaState(state));
        return entry;
    };
    const auto make = [](TimelineEntry::Type type) { return new TimelineEntry(type); };
    constexpr int ready = TimelineEntryVoiceMail::MediaReadyToPlay;
    struct Case {
        const char* name;
        // Entries are created when their case runs and deleted at its end, so no case sees an
        // entry changed by another.
        std::function<QList<TimelineEntry*>()> selection;
        // Passed as the second argument of showPopupMenu, and it picks the mark entry: the same
        // ready voicemail gives "Mark as New" for false and "Mark as Viewed" for true.
        bool newComms;
        QStringList expected;
    };
    // The table shows three choices. State 10 turns "Play" into "Pause", and 7 leaves "Play"
    // switched off. A second voicemail replaces the single-entry commands with the "Selected"
    // ones. With a call before a voicemail none of the voicemail entries appear. Deleting a call
    // or a conversation is offered for one entry alone, so the pair of call and chat gets the mark
    // entry but no delete.
    const Case cases[] = {
        {"one voicemail", [&] { return QList<TimelineEntry*>{voiceMail(ready)}; }, false,
         {"Play", "Mark as New", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"one voicemail playing", [&] { return QList<TimelineEntry*>{voiceMail(10)}; }, false,
         {"Pause", "Mark as New", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"one voicemail that cannot play", [&] { return QList<TimelineEntry*>{voiceMail(7)}; }, false,
         {"Play (off)", "Mark as New", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"one fax", [&] { return QList<TimelineEntry*>{voiceMail(ready, TimelineEntry::Fax)}; }, false,
         {"Open", "Mark as New", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"one new voicemail", [&] { return QList<TimelineEntry*>{voiceMail(ready)}; }, true,
         {"Play", "Mark as Viewed", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"one new voicemail playing", [&] { return QList<TimelineEntry*>{voiceMail(10)}; }, true,
         {"Pause", "Mark as Viewed", "Save As...", "Delete", "-", "Audio Call", "-"}},
        {"two new voicemails", [&] { return QList<TimelineEntry*>{voiceMail(ready), voiceMail(10)}; }, true,
         {"Mark Selected Viewed", "Mark Selected New", "Delete Selected", "-", "Audio Call", "-"}},
        {"a missed call and a chat", [&] { return QList<TimelineEntry*>{make(TimelineEntry::Call), make(TimelineEntry::Chat)}; },
         true, {"Mark as Viewed", "-", "-", "Audio Call", "-"}},
        {"one call", [&] { return QList<TimelineEntry*>{make(TimelineEntry::Call)}; }, false,
         {"-", "Audio Call", "-", "Delete call entry"}},
        {"one new chat", [&] { return QList<TimelineEntry*>{make(TimelineEntry::Chat)}; }, true,
         {"Mark as Viewed", "-", "-", "Audio Call", "-", "Delete Conversation"}},
        {"a call first, then a voicemail", [&] { return QList<TimelineEntry*>{make(TimelineEntry::Call), voiceMail(ready)}; },
         false, {"-", "Audio Call", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        m.offerOnly({Action::AudioCall});
        const QList<TimelineEntry*> selection = c.selection();
        // Entries are added in list order, which matters for the mixed cases where the call comes
        // first.
        for (TimelineEntry* entry : selection)
            m.contacts.addSource(entry);
        m.handler->showPopupMenu(true, c.newComms);
        EXPECT_EQ(entries(m.menu()), c.expected);
        // The order counts: the menu that refers to the selection goes first, then the selection
        // lets go of its raw pointers, and then the entries are deleted. Deleting them earlier
        // would leave dangling pointers in the selection.
        m.last.reset();
        m.contacts.reset();
        qDeleteAll(selection);
    }
}

// What the history entries reach: the selected entries' own operations and the handler's signals.
TEST(MainWindowMenus, HistoryEntriesActOnTheSelection)
{
    Menus m;
    m.offerOnly({Action::AudioCall});
    // The entries in this test are locals declared after the Menus object, so they are destroyed
    // before it. The selection therefore has to be emptied before the test ends.
    TimelineEntry call(TimelineEntry::Call);
    call.setHasNewComms(true);
    TimelineEntry chat(TimelineEntry::Chat);
    chat.setHasNewComms(true);
    chat.setUnreadMessageIds({"m1"});
    m.contacts.addSource(&call);
    m.contacts.addSource(&chat);
    m.handler->showPopupMenu(true, true);
    // One trigger works on the whole selection: both flags are cleared, and the chat loses its
    // unread message ids as well.
    findEntry(m.menu(), "Mark as Viewed")->trigger();
    EXPECT_FALSE(call.hasNewComms());
    EXPECT_FALSE(chat.hasNewComms());
    EXPECT_TRUE(chat.unreadMessageIds().isEmpty());

    TimelineEntryVoiceMail first;
    TimelineEntryVoiceMail second;
    // The two voicemails start in different states, one new and one not, so marking them has to
    // bring both to the same state rather than flip each one.
    first.setHasNewComms(true);
    m.contacts.reset();
    m.contacts.addSource(&first);
    m.contacts.addSource(&second);
    QSignalSpy deleteRequests(m.handler.get(), &Utils::MenuHandler::deleteVoiceMails);
    // The flag is false here, yet both mark entries are present: with several voicemails the popup
    // offers both directions, and the same menu is used for each in turn.
    m.handler->showPopupMenu(true, false);
    findEntry(m.menu(), "Mark Selected New")->trigger();
    EXPECT_TRUE(first.hasNewComms());
    EXPECT_TRUE(second.hasNewComms());
    findEntry(m.menu(), "Mark Selected Viewed")->trigger();
    EXPECT_FALSE(first.hasNewComms());
    EXPECT_FALSE(second.hasNewComms());
    // The entry sends one request for the selection and deletes nothing itself; the voicemails are
    // stack objects and must survive it.
    findEntry(m.menu(), "Delete Selected")->trigger();
    EXPECT_EQ(deleteRequests.count(), 1);

    // One call is deleted through the window's confirmation.
    m.contacts.reset();
    // The call had its new flag cleared earlier in this test, so it is shown as an ordinary
    // history entry.
    m.contacts.addSource(&call);
    QSignalSpy historyDeletions(m.handler.get(), &Utils::MenuHandler::deleteHistoryEntry);
    m.handler->showPopupMenu(true, false);
    findEntry(m.menu(), "Delete call entry")->trigger();
    ASSERT_EQ(historyDeletions.count(), 1);
    // The signal carries the entry itself as a QObject, which lets the window name the exact entry
    // to delete after it has been confirmed.
    EXPECT_EQ(historyDeletions.at(0).at(0).value<QObject*>(), &call);

    // A fax opens from the event loop.
    TimelineEntryVoiceMail fax;
    fax.setSubType(TimelineEntry::Fax);
    m.contacts.reset();
    m.contacts.addSource(&fax);
    m.handler->showPopupMenu(true, false);
    findEntry(m.menu(), "Open")->trigger();
    // Checking before and after the event loop runs shows that opening is queued: the trigger
    // returns with the fax still closed, and settle() delivers the queued work.
    EXPECT_FALSE(fax.faxOpened());
    settle();
    EXPECT_TRUE(fax.faxOpened());
    // Empties the selection while the fax, the voicemails and the call still exist.
    m.contacts.reset();
}

// The call and chat history buttons' menus, with configuration values 154 and 162.
TEST(MainWindowMenus, HistoryButtonMenus)
{
    struct Case {
        bool voiceMail;
        bool chat;
        QStringList calls;
        QStringList chats;
    };
    const Case cases[] = {
        {false, false, {"Mark Calls as Viewed"}, {}},
        {true, true, {"Mark All as Viewed", "-", "Mark Calls as Viewed", "Mark Voicemails as Viewed"}, {"Mark All as Read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voiceMail);
        Menus m;
        // The values change after the handler was built, so the menus have to reflect the
        // configuration as it is when they are shown.
        m.session->config()->setValue(154, c.voiceMail);
        m.session->config()->setValue(162, c.chat);
        m.handler->showCallHistoryMenu();
        EXPECT_EQ(entries(m.menu()), c.calls);
        m.handler->showChatHistoryMenu();
        // entries() gives an empty list for a null menu too, so the pointer is checked separately
        // where the expected chat list is empty.
        ASSERT_NE(m.menu(), nullptr) << "an empty menu is handed over too";
        EXPECT_EQ(entries(m.menu()), c.chats);
        // Two openings show that the chat menu really was handed over, even without entries, and
        // that the menu examined is not the one left from the call button.
        EXPECT_EQ(m.opened, 2);
    }
    Menus m;
    m.session->config()->setValue(154, true);
    m.session->config()->setValue(162, true);
    // Each menu entry has its own signal, so there is one spy for each of the four.
    QSignalSpy all(m.handler.get(), &Utils::MenuHandler::clearMissedCallsAndVoiceMails);
    QSignalSpy calls(m.handler.get(), &Utils::MenuHandler::clearMissedCalls);
    QSignalSpy voiceMails(m.handler.get(), &Utils::MenuHandler::clearUnreadVoiceMails);
    QSignalSpy chats(m.handler.get(), &Utils::MenuHandler::clearMissedChats);
    m.handler->showCallHistoryMenu();
    // The loop also triggers the separator, which must not cause a request.
    for (QAction* action : m.menu()->actions())
        action->trigger();
    m.handler->showChatHistoryMenu();
    m.menu()->actions().first()->trigger();
    // Three call entries and one chat entry make 4. With one falling to the chat spy, the
    // remaining three belong to the call menu, so the separator added none.
    EXPECT_EQ(all.count() + calls.count() + voiceMails.count() + chats.count(), 4);
    EXPECT_EQ(chats.count(), 1);
}

// A second popup neither adds a second connection to commActionTriggered nor logs; the core's
// action reaches the window once.
TEST(MainWindowMenus, SecondPopupAddsNoSecondConnection)
{
    Menus m;
    m.offerOnly({Action::AudioCall});
    m.contacts.addSource(m.contact("1", "Ann", {}).data());
    // The capture starts before the first popup, so a message logged while any of the three menus
    // connects would be seen.
    UiTest::LogCapture log;
    QSignalSpy comm(m.handler.get(), &Utils::MenuHandler::commActionTriggered);
    m.handler->showPopupMenu();
    m.handler->showPopupMenu();
    m.handler->showCallHistoryMenu();
    // The action is sent from the provider as the core would send it. After two contact popups a
    // second connection would make the count 2 instead of 1.
    m.provider().userTriggered(Ulm::Actions::ActionData(Action::AudioCall), m.contacts);
    EXPECT_EQ(comm.count(), 1);
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, "___uniq_conn4_chk___"));
    // The accepted list of a popup other than the active communications', in order.
    const QList<Action::Id> accepted = m.provider().acceptedActions();
    // The size is asserted first because the checks after it read the first three elements and the
    // last one. StartSharing must be missing here; the active communications popup is the one that
    // accepts it.
    ASSERT_EQ(accepted.size(), 25);
    EXPECT_EQ(accepted.mid(0, 3), (QList<Action::Id>{Action::AudioCall, Action::Chat, Action::VideoCall}));
    EXPECT_EQ(accepted.last(), Action::AnswerCallOtherDevice);
    EXPECT_FALSE(accepted.contains(Action::StartSharing));
}

// A contact removed from the store while its popup is open leaves the selection; the popup's
// entries act on what is left, and a mixed popup closes.
TEST(MainWindowMenus, RemovedContactLeavesTheOpenPopup)
{
    Menus m;
    m.groups();
    m.offerOnly({Action::AudioCall});
    // Both contacts are kept in shared pointers so that the test decides when its own reference to
    // Bo is dropped.
    auto ann = m.contact("1", "Ann", {1});
    auto bo = m.contact("2", "Bo", {1});
    m.contacts.addSource(ann.data());
    m.contacts.addSource(bo.data());
    m.handler->showPopupMenu();
    QAction* call = findEntry(m.menu(), "Audio Call");
    ASSERT_NE(call, nullptr);
    // Removing the contact from the store and then dropping the test's reference lets the object
    // go while the popup is open. The selection must release it by then, or the next trigger would
    // reach a dead contact.
    m.store().removeContact(bo);
    bo.reset();
    EXPECT_EQ(m.contacts.getSources().size(), 1);
    // The entry was created for two contacts and is triggered with one left. It must use the live
    // selection and not a copy taken when the popup was built.
    call->trigger();
    const auto triggers = m.provider().triggers();
    ASSERT_FALSE(triggers.isEmpty());
    // The trigger names the selection object itself as its source, which is why the later change
    // to the selection counts.
    EXPECT_EQ(triggers.last().source, &m.contacts);

    // The mixed popup: contacts and an active communication together.
    Session session(ann);
    // The session is a local destroyed before the Menus object, so the active selection is reset
    // at the end of the test while the session still exists.
    m.active.addSource(&session);
    m.handler->showPopupMenu();
    QPointer<QMenu> mixed = m.menu();
    ASSERT_FALSE(mixed.isNull());
    // The popup has to be visible first; otherwise the later check that it closed would pass for a
    // menu that was never shown.
    mixed->show();
    EXPECT_TRUE(mixed->isVisible());
    // The active communication is still selected, so losing the contacts alone is enough to close
    // the mixed popup.
    m.contacts.reset();
    EXPECT_FALSE(mixed->isVisible()) << "replacing the selection closes the mixed popup";
    m.active.reset();
}

// With contacts and active communications selected the contact popup is the mixed one (unless
// it is for history entries); the mixed source goes with its menu.
TEST(MainWindowMenus, MixedSelection)
{
    Menus m;
    // Two actions are offered so that the mixed list can be told from the plain popup, which puts
    // separators around the core's entries.
    m.offerOnly({Action::AudioCall, Action::Chat});
    auto ann = m.contact("1", "Ann", {});
    Session session(ann);
    m.contacts.addSource(ann.data());
    m.active.addSource(&session);
    m.handler->showPopupMenu();
    ASSERT_NE(m.menu(), nullptr);
    EXPECT_EQ(entries(m.menu()), (QStringList{"Audio Call", "Chat"}));
    EXPECT_EQ(m.provider().actionSource()->getSourceType(), Ulm::Actions::Source::MixedSource);
    // QPointer needs a QObject, and the provider returns its source through the Source interface,
    // hence the dynamic cast. The pointer then shows when the mixed source is destroyed.
    auto* mixed = dynamic_cast<QObject*>(m.provider().actionSource());
    QPointer<QObject> mixedSource(mixed);
    m.last.reset();
    settle();
    // processEvents() does not deliver deferred deletions outside a running event loop, so they
    // are sent explicitly before the source is expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mixedSource.isNull());

    // The first argument marks a popup for history entries. The active session is still selected,
    // so this argument alone decides between the plain and the mixed popup.
    m.handler->showPopupMenu(true);
    EXPECT_EQ(m.provider().actionSource(), &m.contacts) << "history entries get the plain popup";
    m.handler->showActiveCommsPopupMenu(false);
    EXPECT_EQ(m.provider().actionSource()->getSourceType(), Ulm::Actions::Source::MixedSource);
    // The menu is dropped before the selections are cleared, and those are cleared before the
    // local session and contact go out of scope.
    m.last.reset();
    m.contacts.reset();
    m.active.reset();
}

// Group headers: a group's own entries; a group whose core answer withholds the menu opens none,
// unless it is the favourites.
TEST(MainWindowMenus, GroupPopup)
{
    Menus m;
    m.groups();
    // Nothing from the core is offered, so the entries seen are the handler's own.
    m.offerOnly({});
    Ulm::Contacts::IGroup* work = m.store().getGroup(1);
    m.handler->popupGroupMenu(QVariant::fromValue<QObject*>(work));
    ASSERT_EQ(m.opened, 1);
    // Work is third in the store, but the two before it are built in and do not count for moving.
    // It is thus the first movable group: "Move Down" and "Move Last" appear, and no entry moves
    // it up.
    EXPECT_EQ(entries(m.menu()), (QStringList{"-", "Edit Work", "Remove Work", "-", "Move Down", "Move Last"}))
            << "the first of the user's own groups";
    // The counter has to stay at 1 after this, because the earlier menu is still held and its
    // pointer would not show that nothing was opened.
    work->setMenuSuppressed(true);
    m.handler->popupGroupMenu(QVariant::fromValue<QObject*>(work));
    EXPECT_EQ(m.opened, 1);
    Ulm::Contacts::IGroup* favorites = m.store().getGroup(kFavorites);
    favorites->setMenuSuppressed(true);
    m.handler->popupGroupMenu(QVariant::fromValue<QObject*>(favorites));
    EXPECT_EQ(m.opened, 2);
    // The argument is a QVariant and may hold a QObject that is not a group, or nothing at all.
    // Both must be ignored without opening a menu.
    m.handler->popupGroupMenu(QVariant::fromValue<QObject*>(m.factory.get()));
    m.handler->popupGroupMenu(QVariant());
    EXPECT_EQ(m.opened, 2);
}

// The search field menu ends with the text field's commands; the busy-lamp popup has no group
// entries and forwards its triggers; the contacts button shows the sort entries.
TEST(MainWindowMenus, SearchFieldBlfAndContactsMenus)
{
    Menus m;
    m.groups();
    m.offerOnly({Action::AudioCall, Action::ViewProfile});
    auto ann = m.contact("1", "Ann", {1});
    m.contacts.addSource(ann.data());
    // A selection is set before the menu opens, so that the text field has something for commands
    // such as "Cut" to work on.
    m.handler->getTextFieldActionsHandler()->setSelectedText("ann");
    m.handler->openSearchFieldMenu();
    QStringList search = entries(m.menu());
    // The size is asserted because first() and last() must not be called on an empty list.
    ASSERT_GE(search.size(), 4);
    EXPECT_EQ(search.first(), "Audio Call");
    EXPECT_TRUE(search.contains("Cut"));
    EXPECT_EQ(search.last(), "Select All");

    QSignalSpy blf(m.handler.get(), &Utils::MenuHandler::menuActionTriggered);
    m.handler->showBlfContactMenu(ann.data());
    // Joining the texts makes one search cover both "Add to Group" and "Remove from Group", though
    // Ann is a stored contact in Work and would get them in the ordinary popup.
    EXPECT_FALSE(entries(m.menu()).join(" ").contains("Group"));
    // The contact itself is the source here, not the selection that also holds it. The cast gives
    // both sides the base type that the provider returns.
    EXPECT_EQ(m.provider().actionSource(), static_cast<Ulm::Actions::Source*>(ann.data()));
    m.provider().userTriggered(Ulm::Actions::ActionData(Action::AudioCall), *ann);
    EXPECT_EQ(blf.count(), 1);

    // The contacts menu shows the shared application action, so the text given here is the one
    // found in the menu below.
    m.application.createAction(MenuActionId::ActionContactSortByFirstName)->setText("Sort by First Name");
    m.handler->showContactsMenu();
    ASSERT_NE(m.menu(), nullptr);
    EXPECT_EQ(m.menu()->title(), "Sort Contacts");
    EXPECT_TRUE(entries(m.menu()).contains("Sort by First Name"));
    m.contacts.reset();
}

// The personal room menu: the room entries with configuration 98 or 501, "Configure Vorra" in
// the plenar mode, "Add Room" for the left pane. Building the menu leaves the shared Preferences
// action as it was; only choosing the entry sends the preferences to the room's dial-in item.
TEST(MainWindowMenus, RoomMenuAndPreferences)
{
    // This setting is static and outlives the Menus object, so it has to be put back at the end or
    // later tests would run in this mode.
    Ulm::Setting::Settings::setDesktopPlenarMode(true);
    Menus m;
    for (int key : {98, 125, 99, 100})
        m.session->config()->setValue(key, true);
    // The room menu and the application share this one action, so properties left on it would also
    // affect a plain "Preferences".
    QAction* preferences = m.application.createAction(MenuActionId::ActionPreferences);
    m.application.createAction(MenuActionId::ActionNewVorraInvitation)->setText("New Invitation");
    m.application.createAction(MenuActionId::ActionCopyMeetingLink)->setText("Copy Link");
    // The provider makes every application action; which invitation entries show is its
    // configuration's choice: here only the two above.
    for (MenuActionId::Value id : {MenuActionId::ActionEmailGuestInvitation, MenuActionId::ActionCopyGuestInvitation,
                                   MenuActionId::ActionEmailMeetingLink})
        m.application.createAction(id)->setVisible(false);
    // Records the page, section and item properties found on each trigger of the action.
    QList<QVariantList> opened;
    // Stands in for the receiver of the preferences action: it reads the three properties and then
    // clears them, so that one request cannot leak into the next.
    QObject::connect(preferences, &QAction::triggered, [&] {
        opened << QVariantList{preferences->property("SettingsPageTypeProperty"),
                               preferences->property("SettingsSectionTypeProperty"),
                               preferences->property("SettingsItemTextIdProperty")};
        // Setting an invalid QVariant removes a dynamic property, so the next plain trigger reads
        // three invalid values.
        for (const char* key : {"SettingsPageTypeProperty", "SettingsSectionTypeProperty", "SettingsItemTextIdProperty"})
            preferences->setProperty(key, QVariant());
    });
    QSignalSpy vorra(m.handler.get(), &Utils::MenuHandler::startVorra);

    m.handler->showVorraMenu(true);
    EXPECT_EQ(entries(m.menu()), (QStringList{"Join Room", "New Invitation", "-", "Copy Link", "-", "-",
                                              "Configure Vorra", "-", "Add Room"}));
    EXPECT_FALSE(preferences->property("SettingsPageTypeProperty").isValid()) << "nothing set while building";
    // Triggered after the menu was built but before its entry was chosen. Three invalid values
    // show that building the menu did not redirect the shared action.
    preferences->trigger();
    EXPECT_EQ(opened.last(), (QVariantList{QVariant(), QVariant(), QVariant()})) << "Preferences opens as before";

    // Choosing the entry sets the properties and triggers the shared action, so the record ends
    // with 7, 39 and 176 for page, section and item.
    findEntry(m.menu(), "Configure Vorra")->trigger();
    EXPECT_EQ(opened.last(), (QVariantList{7, 39, 176}));
    preferences->trigger();
    EXPECT_EQ(opened.last(), (QVariantList{QVariant(), QVariant(), QVariant()}));

    findEntry(m.menu(), "Join Room")->trigger();
    EXPECT_EQ(vorra.count(), 1);
    findEntry(m.menu(), "Add Room")->trigger();
    // The session controller keeps a record of its calls, which shows that the entry asks for a
    // chat in a new room.
    EXPECT_TRUE(m.session->commsSessionController()->calls().contains("createChat (new room)"));

    // No room: only "Add Room" for the left pane, nothing otherwise; without Preferences no entry.
    m.session->config()->setValue(98, false);
    m.handler->showVorraMenu(true);
    EXPECT_EQ(entries(m.menu()), (QStringList{"-", "Add Room"}));
    // Without the left pane "Add Room" goes too, and its separator with it, so the menu has no
    // entries.
    m.handler->showVorraMenu(false);
    EXPECT_TRUE(entries(m.menu()).isEmpty());
    // Puts the static setting back. The checks above use EXPECT, which does not leave the test, so
    // this line is also reached after a failed check.
    Ulm::Setting::Settings::setDesktopPlenarMode(false);
}

// The own-profile menu: photo entries off while the user is offline; the availability sub-menu
// only when asked for.
TEST(MainWindowMenus, OwnProfileMenu)
{
    Menus m;
    QSignalSpy change(m.handler.get(), &Utils::MenuHandler::changeAvatarTriggered);
    m.handler->showOwnContactMenu(true);
    // The availability sub-menu is present and enabled although it has no entries here; the
    // brackets show that it is a sub-menu.
    EXPECT_EQ(entries(m.menu()), (QStringList{"Availability[]", "-", "Change Profile Photo", "Clear Profile Photo"}));
    findEntry(m.menu(), "Change Profile Photo")->trigger();
    EXPECT_EQ(change.count(), 1);

    // The user's own contact is read from the store under id 0, and its presence decides whether
    // the photo entries are enabled.
    Ulm::Presence::PresenceData* presence = m.store().getContact(0)->getPresence();
    ASSERT_NE(presence, nullptr);
    presence->setOnline(false);
    // Passing false removes the sub-menu and the separator after it, so the photo entries come
    // first.
    m.handler->showOwnContactMenu(false);
    EXPECT_EQ(entries(m.menu()), (QStringList{"Change Profile Photo (off)", "Clear Profile Photo (off)"}));
}

// The always-on-top application action follows the window's setting.
TEST(MainWindowMenus, AlwaysOnTopChecked)
{
    Menus m;
    // Called once before the test asks for the action and again afterwards, so the setting has to
    // work at both moments.
    m.handler->setAlwaysOnTopChecked(true);
    QAction* onTop = m.application.createAction(MenuActionId::ActionAlwaysOnTop);
    m.handler->setAlwaysOnTopChecked(true);
    // An action that is not checkable never reports itself as checked, so the handler has to make
    // it checkable as well as set the state.
    EXPECT_TRUE(onTop->isCheckable());
    EXPECT_TRUE(onTop->isChecked());
    m.handler->setAlwaysOnTopChecked(false);
    EXPECT_FALSE(onTop->isChecked());
}

// The call controls' buttons: 6, 8 and 9 follow configuration values 199, 200 and 201; any other
// id is off.
TEST(MainWindowMenus, ButtonEnabled)
{
    Menus m;
    // Value 200 is left unset between the two that are on, so button 8 must be off while 6 and 9
    // are on. A mapping shifted by one would show up here.
    m.session->config()->setValue(199, true);
    m.session->config()->setValue(201, true);
    EXPECT_TRUE(m.handler->getButtonEnabled(6));
    EXPECT_FALSE(m.handler->getButtonEnabled(8));
    EXPECT_TRUE(m.handler->getButtonEnabled(9));
    // The ids include the neighbours 5, 7 and 10 and a negative one, so an id inside the range 6
    // to 9 is not enough to be enabled.
    for (int other : {-1, 0, 5, 7, 10, 25})
        EXPECT_FALSE(m.handler->getButtonEnabled(other)) << other;
}

// The popup of one active call from its row and from the "more" button, of a held call, and of
// two selected communications.
TEST(MainWindowMenus, ActiveCommsPopup)
{
    Menus m;
    for (int key : {199, 200, 201})
        m.session->config()->setValue(key, true);
    // The window manager is initialised before the session starts; the check after startSession
    // confirms that it has menu actions for that session.
    ASSERT_TRUE(m.windows->Initialize(m.session.get(), m.factory.get()));
    m.offerOnly({Action::AudioCall, Action::Chat});
    auto* call = new Ulm::MediaEngine::Call(501, Ulm::MediaEngine::Call::Audio);
    // The popup's entries depend on the call state. With 3 the end entry is offered, and later
    // with 7 it is not.
    call->setState(3);
    Session* session = m.session->commsSessionController()->startSession(m.contact("1", "Ann", {}), Session::Call,
                                                                         false, 0, call);
    ASSERT_NE(m.windows->getMenuActionsForSession(session), nullptr);
    m.active.addSource(session);
    // Fetches the session's action by type, or null if the returned object is not a QAction. It
    // uses the session pointer, so it must not be called after the session has ended.
    const auto action = [&](int type) { return qobject_cast<QAction*>(m.handler->getCommsWindowAction(session, type)); };
    // These three are asserted because they are compared by pointer below, where a null would make
    // the comparison meaningless.
    ASSERT_NE(action(WindowActions::ActionEndCommunications), nullptr);
    ASSERT_NE(action(WindowActions::ActionHoldCall), nullptr);
    ASSERT_NE(action(WindowActions::ActionMuteMic), nullptr);

    m.handler->showActiveCommsPopupMenu(false, QPoint(3, 4));
    ASSERT_NE(m.menu(), nullptr);
    EXPECT_EQ(m.lastPos, QPoint(3, 4));
    QList<QAction*> actions = m.menu()->actions();
    ASSERT_GE(actions.size(), 5);
    // The pointers must match: the popup shows the session's own actions and not copies, so their
    // state is the same wherever they appear.
    EXPECT_EQ(actions.mid(0, 3), (QList<QAction*>{action(WindowActions::ActionEndCommunications),
                                                  action(WindowActions::ActionHoldCall),
                                                  action(WindowActions::ActionMuteMic)}));
    EXPECT_TRUE(actions.at(3)->isSeparator());
    EXPECT_EQ(actions.last(), action(WindowActions::ActionOpenTabOrWindow)) << "the session is not shown";
    EXPECT_FALSE(repeatedSeparators(m.menu()));
    ASSERT_NE(m.factory->getMediaAudioHelper(), nullptr);
    EXPECT_TRUE(entries(m.menu()).contains("Set Audio Device[Headset,Speakers]"))
            << entries(m.menu()).join("|").toStdString();
    EXPECT_TRUE(entries(m.menu()).contains("Chat")) << entries(m.menu()).join("|").toStdString();
    // The core was allowed to offer this action, so it is the popup that leaves it out for a
    // running audio call.
    EXPECT_FALSE(entries(m.menu()).contains("Audio Call")) << "the call runs already";
    EXPECT_FALSE(m.provider().acceptedActions().contains(Action::OtherDeviceCall));
    EXPECT_TRUE(m.provider().acceptedActions().contains(Action::StartSharing));
    EXPECT_FALSE(m.provider().actionEnablers().contains(m.factory->getCommsSessionWatcherEnabler()));

    // From the "more" button, with the buttons of their own: no end, hold, mute, transfer,
    // conference or park entry.
    m.handler->showActiveCommsPopupMenu(true);
    // The search goes by pointer and into sub-menus, so an entry moved into a sub-menu would be
    // noticed as well.
    for (int type : {WindowActions::ActionEndCommunications, WindowActions::ActionHoldCall,
                     WindowActions::ActionMuteMic, WindowActions::ActionTransferCall,
                     WindowActions::ActionAddParticipants, WindowActions::ActionCallPark})
        EXPECT_FALSE(holds(m.menu(), action(type))) << type;
    EXPECT_EQ(m.menu()->actions().last(), action(WindowActions::ActionOpenTabOrWindow));
    EXPECT_FALSE(repeatedSeparators(m.menu()));

    // A held call offers hold and mute, but not the end of the communication.
    call->setState(7);
    m.handler->showActiveCommsPopupMenu(false);
    actions = m.menu()->actions();
    // With the end entry gone, hold moves from the second place to the first and mute from the
    // third to the second.
    EXPECT_EQ(actions.mid(0, 2), (QList<QAction*>{action(WindowActions::ActionHoldCall),
                                                  action(WindowActions::ActionMuteMic)}));
    EXPECT_FALSE(holds(m.menu(), action(WindowActions::ActionEndCommunications)));

    // The session ends while its popup is open: the popup closes.
    QPointer<QMenu> open = m.menu();
    open->show();
    QSignalSpy gone(session, &QObject::destroyed);
    // The selection lets go of the session before it is ended, so that it does not keep a pointer
    // to a destroyed object.
    m.active.reset();
    m.session->commsSessionController()->endSession(session);
    // The session may be destroyed at once or later. wait() looks for a new emission, so the count
    // is checked first; otherwise a signal that has already arrived would cost the full minute and
    // then fail.
    ASSERT_TRUE(gone.count() == 1 || gone.wait(60000));
    EXPECT_TRUE(open.isNull() || !open->isVisible());

    // Two communications: only the core's entries; the popup closes with the selection.
    Session first(m.contact("2", "Bo", {}));
    Session second(m.contact("3", "Cy", {}));
    m.active.addSource(&first);
    m.active.addSource(&second);
    m.handler->showActiveCommsPopupMenu(false);
    ASSERT_NE(m.menu(), nullptr);
    // An entry created for this menu has the menu as its parent, whereas a session's own action
    // belongs elsewhere. Checking the parent therefore rules out session entries without naming
    // each type.
    for (QAction* entry : m.menu()->actions())
        EXPECT_EQ(entry->parent(), m.menu()) << "no session entries";
    m.menu()->show();
    // The reset closes the popup and also frees the selection from the two local sessions before
    // they go out of scope.
    m.active.reset();
    EXPECT_FALSE(m.menu()->isVisible());
}

// Repeated active-communications popups leave nothing behind on the handler.
TEST(MainWindowMenus, ActiveCommsPopupsLeaveNothingBehind)
{
    Menus m;
    ASSERT_TRUE(m.windows->Initialize(m.session.get(), m.factory.get()));
    auto* call = new Ulm::MediaEngine::Call(502, Ulm::MediaEngine::Call::Audio);
    call->setState(3);
    Session* session = m.session->commsSessionController()->startSession(m.contact("1", "Ann", {}), Session::Call,
                                                                         false, 0, call);
    m.active.addSource(session);
    ASSERT_NE(m.factory->getMediaAudioHelper(), nullptr) << "the popup has its audio device helper";
    // The first popup may create helpers that the handler keeps, so the baseline is taken after it
    // and not on a new handler.
    m.handler->showActiveCommsPopupMenu(false);
    m.last.reset();
    const int children = m.handler->children().size();
    for (int i = 0; i < 3; ++i) {
        // Each round opens a popup and deletes it as a closed one would be, so an object left on
        // the handler per popup would add three to the count.
        m.handler->showActiveCommsPopupMenu(false);
        m.last.reset();
    }
    m.contacts.addSource(m.contact("2", "Bo", {}).data());
    m.contacts.addSource(m.contact("3", "Cy", {}).data());
    // Several contacts get group sub-menus only if the store has a group. Adding one makes the
    // next popups build those sub-menus, and they too must leave nothing on the handler.
    m.store().putGroup(1, "Work");
    // With the active selection empty, the following popups are plain contact popups and not mixed
    // ones.
    m.active.reset();
    for (int i = 0; i < 3; ++i) {
        m.handler->showPopupMenu();
        m.last.reset();
    }
    // Queued work is run before counting, so that objects released through ordinary posted events
    // are not counted as left behind.
    settle();
    EXPECT_EQ(m.handler->children().size(), children);
    m.contacts.reset();
}

// The main window's handler works on the window's own selections: a contact selected in the
// window opens its popup as the window's menu model, whose items QML shows; the window's text
// field handler is the handler's.
TEST(MainWindowMenus, MainWindowOpensThePopupAsItsMenuModel)
{
    auto client = std::make_unique<Ulm::Client>(nullptr, nullptr);
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    // The session is a raw pointer obtained from the client, so the client is the last of the
    // objects to be reset.
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session);
    auto settingChanges = std::make_unique<Ulm::Utils::UserSettingChangeHelper>(session->getUserLocalDataDb());
    auto factory = std::make_unique<Providers::Factory>(session, session->contactsManager(), windows.get(),
                                                        session->ftController());
    auto window = std::make_unique<QML::MainWindow>(client.get(), factory.get(), nullptr, windows.get(), nullptr,
                                                    false);
    Utils::MenuHandler* handler = window->menuHandler();
    ASSERT_NE(handler, nullptr);
    // Both must be the same object: a contact selected through the window is then what the
    // handler's popup works on, with no copying between them.
    EXPECT_EQ(handler->getContactsSource(), window->contactSourceComposite());
    EXPECT_EQ(window->property("textFieldActionsHandler").value<QObject*>(), handler->getTextFieldActionsHandler());

    auto ann = session->contactsManager()->putContact("1", "Ann Lee", "ann@example.com");
    window->contactSourceComposite()->addSource(ann.data());
    handler->showPopupMenu();
    // In the other tests the menu arrives as a QMenu with a null model; here the window receives
    // it and offers its entries through its own menu model.
    Utils::Menu::MenuModel* model = window->menuModel();
    ASSERT_NE(model, nullptr);
    QStringList texts;
    for (int i = 0; i < model->count(); ++i)
        texts << model->getItemAt(i)->text();
    EXPECT_TRUE(texts.contains("Audio Call")) << texts.join("|").toStdString();

    // The teardown runs against the order of construction: the selection is emptied, then the
    // window goes, then the factory and the window manager it was given, and the client at the
    // end.
    window->contactSourceComposite()->reset();
    window.reset();
    factory.reset();
    settingChanges.reset();
    windows.reset();
    client.reset();
    // Objects deleted with deleteLater() during the teardown are destroyed now, so their deletion
    // does not fall into a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
