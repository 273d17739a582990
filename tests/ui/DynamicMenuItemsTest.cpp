// The menu items that follow the core's lists: one item per contact group in q-value order, and
// one item per other communication session in the transfer and conference menus.
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/GroupsHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/Menu/TransferConferenceHandler.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Contacts::IGroup;
using Utils::GroupsHandler;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;
using Session = Ulm::Controllers::CommunicationSession;

// Lists each row, hidden items included, with "-" for a separator. Use it to check positions; what
// the user can see needs a test of isVisible as well.
QStringList texts(const MenuModel& menu)
{
    QStringList list;
    for (int i = 0; i < menu.count(); ++i)
        list << (menu.getItemAt(i)->isSeparator() ? QStringLiteral("-") : menu.getItemAt(i)->text());
    return list;
}

// Work done in one round may post further events, so three rounds are run to give those a turn
// too.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Groups {
    // Works because session is declared before contacts and is therefore built first.
    Groups() : contacts(session.contactsManager()) {}
    IGroup* put(int id, const QString& name, int q)
    {
        IGroup* group = contacts->putGroup(id, name);
        // The value is set only after the group is in the store. With a handler already listening,
        // the group would be announced with its starting value and not with q.
        group->setQValue(q);
        return group;
    }
    // Kept apart from the constructor, so that a test decides whether the store is filled before
    // the handler reads it or stays empty.
    GroupsHandler& make()
    {
        handler = new GroupsHandler(menu, contacts, nullptr, menu);
        return *handler;
    }
    Ulm::Sessions::SessionManagerBase session;
    QSharedPointer<Ulm::Contacts::Contacts> contacts;
    MenuModel* menu = new MenuModel(nullptr);
    // Deletes the menu. As it is declared after session and contacts, the menu is gone before the
    // store it follows.
    std::unique_ptr<MenuModel> owner{menu};
    GroupsHandler* handler = nullptr;
};

TEST(GroupMenuItems, StoreGroupsAppearInQOrderWithoutTheBuiltInOnes)
{
    Groups g;
    g.put(1, "Five", 5);
    g.put(2, "One", 1);
    g.put(3, "Three", 3);
    // With 0 these two would stand before "One" if they were not left out.
    g.put(IGroup::MyContactsGroupId, "My Contacts", 0);
    g.put(IGroup::FavoritesGroupId, "Favorites", 0);
    g.make();
    EXPECT_EQ(texts(*g.menu), (QStringList{"One", "Three", "Five"}));
    // The same rule has to hold for a group announced after the start, not only for those found in
    // the store.
    g.contacts->putGroup(IGroup::FavoritesGroupId, "Favorites");
    // No value is set, so it counts as 0 and goes before "One" with 1.
    g.contacts->putGroup(7, "Zero");
    EXPECT_EQ(texts(*g.menu), (QStringList{"Zero", "One", "Three", "Five"})) << "announced with q 0";
}

// Groups announced with their q values in place (the store sets the value before it announces).
struct OrderedGroups : Groups {
    // Goes round the store and hands the group directly to the handler, with its value already
    // set, so that the value decides the row at the moment of insertion.
    IGroup* announce(int id, const QString& name, int q)
    {
        auto* group = new IGroup(id, name, contacts.data());
        group->setQValue(q);
        added << group;
        // The slot is called by name through the meta-object. make() has to come first, as handler
        // is null until then.
        QMetaObject::invokeMethod(handler, "onGroupAdded", Q_ARG(Ulm::Contacts::GroupPtr, Ulm::Contacts::GroupPtr(group)));
        return group;
    }
    QList<IGroup*> added;
};

TEST(GroupMenuItems, NewGroupsGoBeforeTheFirstEqualOrGreaterQValue)
{
    qRegisterMetaType<Ulm::Contacts::GroupPtr>("Ulm::Contacts::GroupPtr");
    OrderedGroups g;
    g.make();
    g.announce(1, "Five", 5);
    g.announce(2, "One", 1);
    IGroup* three = g.announce(3, "Three", 3);
    EXPECT_EQ(texts(*g.menu), (QStringList{"One", "Three", "Five"}));
    // The values in the menu are 1, 3 and 5. The first one not below 3 is that of "Three", so the
    // new item goes in front of it and not behind it.
    IGroup* newThree = g.announce(4, "New three", 3);
    EXPECT_EQ(texts(*g.menu), (QStringList{"One", "New three", "Three", "Five"}));
    // The handler's own list has to keep the same order as the rows of the menu.
    EXPECT_EQ(g.handler->groups().indexOf(newThree) + 1, g.handler->groups().indexOf(three));
    g.announce(5, "Minus", -4);
    // With -100 the two built-in groups would take the first rows if they were let in, ahead of
    // "Minus" with -4.
    g.announce(IGroup::FavoritesGroupId, "Favorites", -100);
    g.announce(IGroup::MyContactsGroupId, "My Contacts", -100);
    EXPECT_EQ(texts(*g.menu), (QStringList{"Minus", "One", "New three", "Three", "Five"}));

    // Every item opens its group's actions; a rename follows without a call.
    for (int row = 0; row < g.menu->count(); ++row)
        EXPECT_TRUE(g.menu->getItemAt(row)->menuModel() && g.menu->getItemAt(row)->menuModel()->count() > 0);
    three->setName(QStringLiteral("<b>Renamed</b>"));
    // Row 3 is "Three", after Minus, One and New three. The name is passed on unchanged, markup
    // characters included.
    EXPECT_EQ(g.menu->getItemAt(3)->text(), QStringLiteral("<b>Renamed</b>"));
    three->setName(QString());
    EXPECT_EQ(g.menu->getItemAt(3)->text(), QString());
}

TEST(GroupMenuItems, ABurstOfQChangesReordersOnce)
{
    qRegisterMetaType<Ulm::Contacts::GroupPtr>("Ulm::Contacts::GroupPtr");
    UiTest::LogCapture log;
    OrderedGroups g;
    g.make();
    IGroup* a = g.announce(1, "A", 1);
    IGroup* b = g.announce(2, "B", 2);
    IGroup* c = g.announce(3, "C", 3);
    // Created after the three insertions, so it counts only moves caused by the changes below.
    QSignalSpy moved(g.menu, &QAbstractItemModel::rowsMoved);
    for (int i = 0; i < 50; ++i) {
        // After the last round, with i = 49, A has 149, C has -49 and B has 49 % 7 = 0. Sorted
        // upwards that gives C, B, A, the order expected below.
        a->setQValue(100 + i);
        c->setQValue(-i);
        b->setQValue(i % 7);
    }
    EXPECT_EQ(moved.count(), 0) << "nothing moves before the event loop turns";
    settle();
    // There were 150 setter calls and one log line: the changes are gathered and handled together
    // when the event loop turns.
    EXPECT_EQ(log.countStart(QtDebugMsg, QStringLiteral("groups: ")), 1);
    EXPECT_EQ(texts(*g.menu), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(g.handler->groups(), (QList<IGroup*>{c, b, a}));
}

TEST(GroupMenuItems, RemovedAndDeletedGroupsLeaveTheirRows)
{
    qRegisterMetaType<Ulm::Contacts::GroupPtr>("Ulm::Contacts::GroupPtr");
    Groups g;
    g.put(1, "First", 0);
    g.put(2, "Second", 0);
    g.make();
    ASSERT_EQ(g.menu->count(), 2);
    // Here the row has to go at once, without a turn of the event loop.
    g.contacts->removeGroup(1);
    EXPECT_EQ(texts(*g.menu), (QStringList{"Second"}));
    // The store replaces a group under the same id (the old object goes without an announcement).
    g.contacts->putGroup(2, "Second again");
    settle();
    EXPECT_EQ(texts(*g.menu), (QStringList{"Second again"}));
    // The handler's list is checked as well, because an entry left over from the replaced group
    // would not show in the menu texts.
    EXPECT_EQ(g.handler->groups().size(), 1);
}

// Three sessions A (own), B and C, each with its window data.
struct Sessions {
    Sessions()
        : windows(new Utils::CommunicationsWindowManager(&session))
    {
        // The factory needs the window manager and the manager needs the factory. So the manager
        // is built first, the factory receives it, and Initialize closes the circle before any
        // session starts.
        factory.reset(new Providers::Factory(&session, session.contactsManager(), windows.get(),
                                             session.ftController()));
        windows->Initialize(&session, factory.get());
        controller = session.commsSessionController();
        a = start("Ann");
        b = start("Bob");
        c = start("Cy");
        // The three separators are at rows 1, 3 and 5. The handlers count separators to find their
        // place, so the tests depend on this layout.
        for (const char* text : {"Transfer", "-", "Park", "-", "Hold", "-", "End"}) {
            if (QLatin1String(text) == QLatin1String("-"))
                menu->addSeparator();
            else
                menu->addMenuItem(menu->createMenuItem(QString::fromLatin1(text)));
        }
    }
    ~Sessions()
    {
        // The order is spelled out: the menu first, then the window manager, then the factory the
        // manager was given. Left to the member order, the factory would go before the manager.
        owner.reset();
        windows.reset();
        factory.reset();
    }
    Session* start(const QString& name)
    {
        // Counts up before use, so each call has its own number, starting with 701.
        auto* call = new Ulm::MediaEngine::Call(++id, 0);
        return controller->startSession(
                session.contactsManager()->putContact(name.toLower(), name, name.toLower() + "@example.com"),
                Session::Call, false, 0, call);
    }
    // Builds a handler for session A, which is therefore the one session without an item. True
    // makes the transfer variant, false the conference one.
    Utils::TransferConferenceHandler& make(bool transfer)
    {
        handler = new Utils::TransferConferenceHandler(menu, transfer, QStringLiteral("own"), windows.get(),
                                                       controller, a, menu);
        return *handler;
    }
    // Unlike texts(), this leaves out separators and hidden items and so gives what the user sees.
    QStringList visible() const
    {
        QStringList list;
        for (int i = 0; i < menu->count(); ++i)
            if (!menu->getItemAt(i)->isSeparator() && menu->getItemAt(i)->isVisible())
                list << menu->getItemAt(i)->text();
        return list;
    }
    // Entries of the controller's call log. Each holds the action's number, the contact of the own
    // session and the contact of the other, as in "handleActionWithId … ann bob".
    QStringList actions() const { return controller->calls().filter("handleActionWithId"); }

    Ulm::Sessions::SessionManagerBase session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    Ulm::Controllers::CommsSessionController* controller = nullptr;
    int id = 700;
    Session* a = nullptr;
    Session* b = nullptr;
    Session* c = nullptr;
    MenuModel* menu = new MenuModel(nullptr);
    std::unique_ptr<MenuModel> owner{menu};
    Utils::TransferConferenceHandler* handler = nullptr;
};

TEST(TransferConferenceMenuItems, ItemsGoBeforeTheThirdOrTheFirstSeparator)
{
    Sessions s;
    ASSERT_EQ(texts(*s.menu), (QStringList{"Transfer", "-", "Park", "-", "Hold", "-", "End"}));
    s.a->setTransferTargets({s.b, s.c});
    s.make(true);
    // The transfer items stand in front of the third separator, between "Hold" and the last "-".
    EXPECT_EQ(texts(*s.menu), (QStringList{"Transfer", "-", "Park", "-", "Hold", "Bob", "Cy", "-", "End"}));

    Sessions t;
    t.a->setConferencingOption(t.b, 1);
    t.make(false);
    EXPECT_EQ(texts(*t.menu), (QStringList{"Transfer", "Bob", "Cy", "-", "Park", "-", "Hold", "-", "End"}));
    // Both other sessions have an item, but only Bob was given a conferencing option, so the one
    // for Cy exists and stays hidden.
    EXPECT_EQ(t.visible(), (QStringList{"Transfer", "Bob", "Park", "Hold", "End"}));
    // Row 0 is "Transfer", so row 1 is Bob.
    t.menu->getItemAt(1)->trigger();
    EXPECT_EQ(t.actions(), (QStringList{QStringLiteral("handleActionWithId %1 ann bob").arg(int(Ulm::Actions::Action::AddParticipantsTo))}));

    // Fewer separators than wanted: appended.
    MenuModel plain(nullptr);
    // Lives on the stack without a parent. It is declared after the menu, so it is destroyed
    // before it.
    Utils::TransferConferenceHandler onPlain(&plain, true, QString(), t.windows.get(), t.controller, t.a, nullptr);
    EXPECT_EQ(texts(plain), (QStringList{"Bob", "Cy"}));
}

TEST(TransferConferenceMenuItems, TransferFollowsTheCoreAndHidesForExecutiveCalls)
{
    Sessions s;
    s.a->setTransferTargets({s.b});
    s.make(true);
    EXPECT_EQ(s.visible(), (QStringList{"Transfer", "Park", "Hold", "Bob", "End"}));
    // The targets are changed first and the state is announced afterwards, so that the handler
    // finds the new list when it looks again. The state itself stays Call.
    s.a->setTransferTargets({s.b, s.c});
    s.a->changeState(Session::Call);
    EXPECT_EQ(s.visible(), (QStringList{"Transfer", "Park", "Hold", "Bob", "Cy", "End"}));
    s.handler->menuItem(s.c)->trigger();
    EXPECT_EQ(s.actions(), (QStringList{QStringLiteral("handleActionWithId %1 ann cy").arg(int(Ulm::Actions::Action::CallTransferTo))}));

    s.a->getCall()->setExecutiveCall(true);
    s.a->changeState(Session::Call);
    // The targets are still set, so the executive flag alone hides both items.
    EXPECT_EQ(s.visible(), (QStringList{"Transfer", "Park", "Hold", "End"})) << "an executive's call is not transferred";

    // A later session gets its item at once; its title follows its window data.
    s.a->getCall()->setExecutiveCall(false);
    // Started after the handler was built, so its item can only come from the handler following
    // the controller.
    Session* dee = s.start("Dee");
    s.a->setTransferTargets({s.b, s.c, dee});
    s.a->changeState(Session::Call);
    ASSERT_TRUE(s.handler->menuItem(dee));
    EXPECT_TRUE(s.handler->menuItem(dee)->isVisible());
    // Only the window data is changed; the item's text has to follow without another state change.
    s.windows->getUiDataForSession(dee)->setTitle(QStringLiteral("Dee (mobile)"));
    EXPECT_EQ(s.handler->menuItem(dee)->text(), QStringLiteral("Dee (mobile)"));

    // A session that ends leaves the menu.
    s.controller->endSession(dee);
    settle();
    // Looking up a session that has ended gives null, not a stale item.
    EXPECT_FALSE(s.handler->menuItem(dee));
    EXPECT_FALSE(s.visible().contains(QStringLiteral("Dee (mobile)")));
}

TEST(TransferConferenceMenuItems, MergeModeHidesTransfersAndKeepsOnlyMergingConferenceItems)
{
    Sessions s;
    s.a->setTransferTargets({s.b, s.c});
    Utils::TransferConferenceHandler& transfer = s.make(true);
    s.a->setConferencingOption(s.b, 1);
    s.a->setConferencingOption(s.c, 1);
    // A second handler on the same menu: each of the two keeps its own item for Bob and Cy, so the
    // checks below ask the handler and not the menu.
    auto* conference = new Utils::TransferConferenceHandler(s.menu, false, QString(), s.windows.get(), s.controller,
                                                            s.a, s.menu);
    s.a->setBeingAddedToConference(true);
    // The sessions taking part are marked before the mode is switched on. Cy is left unmarked, so
    // her conference item hides although her option is set.
    s.controller->setSessionBeingAddedToConference(s.b, true);
    s.controller->setAddingSessionsToConference(true);
    EXPECT_FALSE(transfer.menuItem(s.b)->isVisible());
    EXPECT_FALSE(transfer.menuItem(s.c)->isVisible());
    EXPECT_TRUE(conference->menuItem(s.b)->isVisible());
    EXPECT_FALSE(conference->menuItem(s.c)->isVisible());
    conference->menuItem(s.b)->trigger();
    // In merge mode the same kind of item sends AddToConference, where the plain conference menu
    // sends AddParticipantsTo.
    EXPECT_EQ(s.actions(), (QStringList{QStringLiteral("handleActionWithId %1 ann bob").arg(int(Ulm::Actions::Action::AddToConference))}));

    // Leaving the mode brings the items back from targets and options that were never changed.
    s.controller->setAddingSessionsToConference(false);
    EXPECT_TRUE(transfer.menuItem(s.b)->isVisible());
    EXPECT_TRUE(conference->menuItem(s.c)->isVisible());
}

TEST(TransferConferenceMenuItems, RemovingTheOwnSessionClearsIt)
{
    UiTest::LogCapture log;
    Sessions s;
    s.a->setTransferTargets({s.b});
    Utils::TransferConferenceHandler& handler = s.make(true);
    s.controller->endSession(s.a);
    settle();
    EXPECT_FALSE(handler.session());
    // Drops what was logged while the session ended, so the message below can only come from the
    // next state change.
    log.clear();
    // The handler still follows the remaining sessions. Without an own session it logs the failed
    // condition and leaves its items as they are.
    s.b->changeState(Session::Call);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("m_Session && sess")));
    ASSERT_TRUE(handler.menuItem(s.b)) << "the items stay";
}

} // namespace
