// The tabs of the main window's communication area: adding (and asking the others to close),
// removing, the current tab, moves and drag and drop, and the plain list of session UI data.

#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "tests/ui/SessionToastsFixture.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/TabData.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QAction>
#include <QSignalSpy>

#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Model = Models::TabbedCommunicationsModel;
using Utils::TabData;

struct Tabs {
    // In Warning mode the tester logs a broken model contract and lets the test run on; Fatal
    // would abort the process.
    Tabs() : tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning) {}
    // A web tab named by its address.
    TabData* web(const char* name)
    {
        // The model is given raw pointers, and this list owns the objects. A returned pointer
        // stays valid when the vector grows, because only the unique_ptr moves and not the tab
        // behind it.
        owned.emplace_back(new Utils::WebTabData(QString::fromLatin1(name)));
        return owned.back().get();
    }
    QStringList order() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            // The cast gives null for a tab of another kind, which then shows as "?", so the list
            // keeps one entry for each row.
            auto* tab = qobject_cast<Utils::WebTabData*>(model.tabAt(row));
            names << (tab ? tab->url() : QStringLiteral("?"));
        }
        return names;
    }
    // Members are destroyed in reverse order: the tabs first, then the tester, then the model.
    // Tests may end with tabs still listed, so the model's destructor must not reach into them.
    Model model;
    QAbstractItemModelTester tester;
    std::vector<std::unique_ptr<TabData>> owned;
};

TEST(TabbedCommunicationsModel, AddingMakesTheTabCurrentAndAsksTheOthersToClose)
{
    Tabs t;
    QSignalSpy count(&t.model, &Model::countChanged);
    QSignalSpy sessions(&t.model, &Model::hasSessionsChanged);
    QSignalSpy two(&t.model, &Model::hasTwoOrMoreTabs);
    QSignalSpy active(&t.model, &Model::activeTabChanged);

    Utils::SettingsTabData settings;
    t.model.addTab(&settings);
    // takeFirst() also removes the signal from the spy, so the later check for 2 sees the next
    // signal and not this one.
    EXPECT_EQ(count.takeFirst(), QVariantList{1});
    EXPECT_EQ(sessions.takeFirst(), QVariantList{true});
    EXPECT_EQ(t.model.activeTab(), &settings);

    TabData* a = t.web("A");
    QSignalSpy aCloses(a, &TabData::closeTab);
    t.model.addTab(a);
    // A new tab goes to row 0 and pushes the settings tab to row 1. The move tests below rely on
    // this when they build their starting order.
    EXPECT_EQ(t.model.tabAt(0), a);
    EXPECT_EQ(t.model.activeTab(), a);
    EXPECT_TRUE(a->isActiveTab());
    EXPECT_FALSE(settings.isActiveTab());
    EXPECT_EQ(count.takeFirst(), QVariantList{2});
    EXPECT_EQ(two.takeFirst(), QVariantList{true});
    EXPECT_EQ(t.model.rowCount(), 2) << "the settings tab refuses to close and stays";
    EXPECT_EQ(aCloses.count(), 0);

    TabData* b = t.web("B");
    t.model.addTab(b);
    // closeTab is only a request. Nothing here answers it by removing A, so A stays listed and the
    // model ends with three rows: B, A and settings.
    EXPECT_EQ(aCloses.count(), 1) << "the web tab was asked to close";
    EXPECT_EQ(two.count(), 0) << "only the second tab announces two";

    // The same tab again, or none, changes nothing.
    UiTest::LogCapture log;
    // The earlier additions have already filled this spy; clearing it makes the final count of 0
    // speak for the two refused calls alone.
    active.clear();
    t.model.addTab(a);
    t.model.addTab(nullptr);
    EXPECT_EQ(t.model.rowCount(), 3);
    // The logged text starts with the condition that failed. The first message begins with "!", so
    // it cannot also satisfy the check for "tabData" below: each refused call must log its own.
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("!m_TabDatas.contains(tabData)")));
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("tabData")));
    EXPECT_EQ(active.count(), 0);
}

TEST(TabbedCommunicationsModel, RemovingKeepsOneCurrentTabAndTheCountsTold)
{
    Tabs t;
    TabData* a = t.web("A");
    TabData* b = t.web("B");
    t.model.addTab(a);
    t.model.addTab(b);
    QSignalSpy two(&t.model, &Model::hasTwoOrMoreTabs);
    QSignalSpy sessions(&t.model, &Model::hasSessionsChanged);
    // B was added last and is therefore the current tab, so removing it forces the model to choose
    // another.
    t.model.removeTab(b);
    EXPECT_EQ(t.model.activeTab(), a) << "the remaining tab becomes current";
    EXPECT_TRUE(a->isActiveTab());
    EXPECT_EQ(two.takeFirst(), QVariantList{false});
    t.model.removeTab(a);
    EXPECT_EQ(sessions.takeFirst(), QVariantList{false});
    EXPECT_EQ(t.model.activeTab(), nullptr);
    // A is no longer listed but still alive in the fixture. Removing it again, or removing null,
    // must leave the empty model as it is.
    t.model.removeTab(a);
    t.model.removeTab(nullptr);
    EXPECT_EQ(t.model.rowCount(), 0);
}

TEST(TabbedCommunicationsModel, TheCurrentIndexAndTheRows)
{
    Tabs t;
    TabData* a = t.web("A");
    Utils::SettingsTabData settings;
    t.model.addTab(a);
    t.model.addTab(&settings);
    UiTest::LogCapture log;
    QSignalSpy active(&t.model, &Model::activeTabChanged);
    // With two tabs the valid indexes are 0 and 1, so 2 is the first one past the end. Each of the
    // three must be refused with one message and no signal.
    for (int index : {-1, 2, 99})
        t.model.setCurrentIndex(index);
    EXPECT_EQ(log.countStart(QtCriticalMsg, QStringLiteral("index >= 0 && index < rowCount()")), 3);
    EXPECT_EQ(active.count(), 0);
    // Settings was added last and so is at row 0 and already current.
    t.model.setCurrentIndex(0);
    EXPECT_EQ(active.count(), 1) << "told also when the tab was current already";
    t.model.setCurrentTab(a);
    EXPECT_EQ(t.model.activeTab(), a);
    EXPECT_FALSE(settings.isActiveTab());

    const QModelIndex row = t.model.index(t.model.rowOf(&settings));
    EXPECT_EQ(row.data(Model::ItemTypeRole).toInt(), int(Model::SettingsTab));
    EXPECT_EQ(row.data(Model::SettingsTabDataRole).value<QObject*>(), &settings);
    // A row fills only the role of its own kind. The others give a null object, which lets a
    // reader tell the kinds apart without the type role.
    for (int role : {Model::CommsSessionUiDataRole, Model::CreationUiDataRole, Model::WebTabDataRole})
        EXPECT_EQ(row.data(role).value<QObject*>(), nullptr) << role;
    EXPECT_EQ(t.model.index(t.model.rowOf(a)).data(Model::ItemTypeRole).toInt(), int(Model::WebTab));
    // Row 5 does not exist, so sibling() returns an invalid index, and data() must answer that
    // with an invalid QVariant.
    EXPECT_FALSE(t.model.data(row.sibling(5, 0), Model::TabDataRole).isValid());

    // A bare TabData is of no kind the model has a type for, so it is reported as an error tab
    // with a warning, yet it is still listed, at row 0.
    TabData plain;
    t.model.addTab(&plain);
    EXPECT_EQ(t.model.index(0).data(Model::ItemTypeRole).toInt(), int(Model::ErrorTab));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Tab item type is not specified")));
    t.model.removeTab(&plain);
}

TEST(TabbedCommunicationsModel, MovesOnABC)
{
    // Each case starts from A, B, C in a fixture of its own. The callback gets the fixture and the
    // three tabs in that order, and the list holds the addresses expected afterwards.
    struct Case {
        const char* name;
        std::function<void(Tabs&, TabData*, TabData*, TabData*)> move;
        QStringList order;
    };
    // The target of moveTab() is counted before the source is taken out: the tab lands in front of
    // whatever stood at that row. From A, B, C, moving 0 to 2 puts A in front of C and gives B, A,
    // C; reaching the end takes 3, the row count. Moving 1 to 1 or 1 to 2 therefore changes
    // nothing.
    const Case cases[] = {
        {"moveTab 0 to 2", [](Tabs& t, TabData*, TabData*, TabData*) { t.model.moveTab(0, 2); }, {"B", "A", "C"}},
        {"moveTab 2 to 0", [](Tabs& t, TabData*, TabData*, TabData*) { t.model.moveTab(2, 0); }, {"C", "A", "B"}},
        {"moveTab 0 to 3", [](Tabs& t, TabData*, TabData*, TabData*) { t.model.moveTab(0, 3); }, {"B", "C", "A"}},
        {"moveTab i to i", [](Tabs& t, TabData*, TabData*, TabData*) { t.model.moveTab(1, 1); }, {"A", "B", "C"}},
        {"moveTab i to i+1", [](Tabs& t, TabData*, TabData*, TabData*) { t.model.moveTab(1, 2); }, {"A", "B", "C"}},
        {"moveTab out of range", [](Tabs& t, TabData*, TabData*, TabData*) {
             UiTest::LogCapture log;
             // Each call breaks one bound: source too low, target too high, source too high,
             // target too low. Target 3 would still be valid with three tabs, so 7 is used.
             t.model.moveTab(-1, 0);
             t.model.moveTab(0, 7);
             t.model.moveTab(5, 0);
             t.model.moveTab(0, -1);
             EXPECT_EQ(log.countStart(QtCriticalMsg, QStringLiteral("sourceIndex >= 0")), 4);
         }, {"A", "B", "C"}},
        {"moveAfter A, C", [](Tabs& t, TabData* a, TabData*, TabData* c) { t.model.moveAfter(a, c); }, {"B", "C", "A"}},
        {"moveAfter A, B (already there)", [](Tabs& t, TabData* a, TabData* b, TabData*) { t.model.moveAfter(b, a); },
         {"A", "B", "C"}},
        {"moveAfter with a tab not in the model moves it to the front",
         [](Tabs& t, TabData*, TabData*, TabData* c) { t.model.moveAfter(c, t.web("X")); }, {"C", "A", "B"}},
        {"moveBefore C, A", [](Tabs& t, TabData* a, TabData*, TabData* c) { t.model.moveBefore(c, a); }, {"C", "A", "B"}},
        {"moveBefore C, none", [](Tabs& t, TabData*, TabData*, TabData* c) { t.model.moveBefore(c, nullptr); },
         {"C", "A", "B"}},
        {"moveBefore with a target not in the model", [](Tabs& t, TabData*, TabData*, TabData* c) {
             // An unknown target is treated differently here than in moveAfter(), which moves the
             // tab to the front. Here the order stays, and only a null target means the front.
             t.model.moveBefore(c, t.web("X"));
         }, {"A", "B", "C"}},
        {"setCurrentTab moving first", [](Tabs& t, TabData*, TabData* b, TabData*) { t.model.setCurrentTab(b, true); },
         {"B", "A", "C"}},
        {"drag C before A", [](Tabs& t, TabData* a, TabData*, TabData* c) {
             // A drag takes three steps: name the dragged tab, name the target and the side, then
             // finalize, which makes the move. True places the tab before the target, false after
             // it.
             t.model.setDraggedTabData(c);
             t.model.setDragTargetTabData(a, true);
             t.model.finalizeDrag();
         }, {"C", "A", "B"}},
        {"drag A after C", [](Tabs& t, TabData* a, TabData*, TabData* c) {
             t.model.setDraggedTabData(a);
             t.model.setDragTargetTabData(c, false);
             t.model.finalizeDrag();
         }, {"B", "C", "A"}},
        {"drag onto nothing moves to the front, queued", [](Tabs& t, TabData*, TabData* b, TabData*) {
             t.model.setDraggedTabData(b);
             // A plain QObject is not a TabData, so the drag ends with no tab to aim at and B goes
             // to the front. The model is its parent and deletes it.
             t.model.setDragTargetTabData(new QObject(&t.model), false);
             // The move is queued, so it needs a turn of the event loop before the order can be
             // checked.
             t.model.finalizeDragAsync();
             QCoreApplication::processEvents();
         }, {"B", "A", "C"}},
    };
    for (const Case& c : cases) {
        Tabs t;
        // The tabs are added in the order C, B, A because each new one goes to the front, which
        // leaves A, B, C.
        TabData* tc = t.web("C");
        TabData* tb = t.web("B");
        TabData* ta = t.web("A");
        for (TabData* tab : {tc, tb, ta})
            t.model.addTab(tab);
        ASSERT_EQ(t.order(), (QStringList{"A", "B", "C"}));
        c.move(t, ta, tb, tc);
        EXPECT_EQ(t.order(), c.order) << c.name;
    }

    Tabs t;
    TabData* a = t.web("A");
    t.model.addTab(a);
    UiTest::LogCapture log;
    // Null is refused with a message here, while moveBefore() accepts it as the front.
    t.model.moveAfter(a, nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("target")));
    // No dragged tab was set on this model, so finalizing must warn and move nothing.
    t.model.finalizeDrag();
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Dragged TabData is null")));
}

TEST(TabbedCommunicationsModel, ADetachedTabDroppedBackJoinsOnceItsWindowIsGone)
{
    Tabs t;
    TabData* a = t.web("A");
    TabData* b = t.web("B");
    // B is not in the model yet, so the test makes the link itself. The removal at the end, when
    // the mode becomes NoUiShown, comes through this connection.
    QObject::connect(b, &TabData::uiShowModeChanged, &t.model, &Model::onUiShowModeChanged);
    t.model.addTab(a);
    b->setUiShowMode(Utils::CommsUIDefs::ShownInWindow);
    QSignalSpy closeWindow(b, &TabData::closeWindow);
    t.model.setDraggedTabData(b);
    t.model.setDragTargetTabData(a, false);
    t.model.finalizeDrag();
    // B is still shown in a window, so finalizing asks that window to close instead of adding B at
    // once. The model has to remember B and its target until the close is reported.
    EXPECT_EQ(closeWindow.count(), 1);
    EXPECT_EQ(t.order(), QStringList{"A"}) << "waits for the window";
    // There is no real window in this test, so the report that it has closed is made by hand.
    // Adding alone would put B at row 0; the remembered target A then moves it to row 1.
    t.model.onWindowClosedAfterAttach();
    EXPECT_EQ(b->uiShowMode(), Utils::CommsUIDefs::ShownInTab);
    EXPECT_EQ(t.order(), (QStringList{"A", "B"})) << "added, then placed after the target";
    b->setUiShowMode(Utils::CommsUIDefs::NoUiShown);
    EXPECT_EQ(t.order(), QStringList{"A"});
}

// The window manager removes a tab when the tab object is destroyed; by then the object is half
// gone, so the model compares the pointer only and finds the current tab through its own guard.
TEST(TabbedCommunicationsModel, ADestroyedTabIsRemovedByItsPointer)
{
    // Qt runs slots in the order they were connected. Linking before addTab() and then after it
    // puts the test's removal on either side of any connection that addTab() makes, and both
    // orders must end the same.
    for (bool managerFirst : {true, false}) {
        Tabs t;
        TabData* a = t.web("A");
        // B stays out of the fixture's list because the test deletes it itself; an owner would
        // delete it a second time.
        auto* b = new Utils::WebTabData(QStringLiteral("B"));
        if (managerFirst)
            QObject::connect(b, &QObject::destroyed, &t.model, [&t, b] { t.model.removeTab(b); });
        t.model.addTab(a);
        t.model.addTab(b);
        if (!managerFirst)
            QObject::connect(b, &QObject::destroyed, &t.model, [&t, b] { t.model.removeTab(b); });
        QSignalSpy two(&t.model, &Model::hasTwoOrMoreTabs);
        delete b;
        EXPECT_EQ(t.order(), QStringList{"A"}) << managerFirst;
        EXPECT_EQ(t.model.activeTab(), a) << managerFirst;
        EXPECT_TRUE(a->isActiveTab()) << managerFirst;
        // Going from two tabs to one must be announced exactly once in both orders.
        EXPECT_EQ(two.count(), 1) << managerFirst;
    }
}

TEST(TabbedCommunicationsModel, AddingATabKeepsASessionWhoseCallGoesOn)
{
    UiTest::SessionToasts f("tessel-tabs");
    Model model;
    Utils::CommunicationSessionUiData* inCall = f.make(UiTest::SessionToasts::Session::Call, nullptr, nullptr, "Ann");
    // The call is set on the core made last, so this line has to come before Bob's session is
    // made; after that, back() would be Bob's core.
    f.cores.back()->setCall(true, 3);
    Utils::CommunicationSessionUiData* chat = f.make(UiTest::SessionToasts::Session::Chat, nullptr, nullptr, "Bob");
    model.addTab(inCall);
    model.addTab(chat);
    Utils::WebTabData web(QStringLiteral("W"));
    // This asks both sessions to close: the chat, which was current, and Ann's, which had already
    // been asked when the chat was added. Only the chat may go through with it.
    model.addTab(&web);
    // Closing a session's tab closes its session on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_FALSE(inCall->getSession()->calls().contains(QStringLiteral("close"))) << "the call goes on";
    EXPECT_TRUE(chat->getSession()->calls().contains(QStringLiteral("close")));
    EXPECT_EQ(model.index(model.rowOf(inCall)).data(Model::ItemTypeRole).toInt(), int(Model::CommsSessionTab));

    QSignalSpy detached(&model, &Model::commsTabDetached);
    QObject::connect(inCall, &TabData::uiShowModeChanged, &model, &Model::onUiShowModeChanged);
    // The tab must first be shown in the tab area, since a detach is the step from there to a
    // window. Of these two changes only the second gives the signal, and it also takes the session
    // out of the model.
    inCall->setUiShowMode(Utils::CommsUIDefs::ShownInTab);
    inCall->setUiShowMode(Utils::CommsUIDefs::ShownInWindow);
    EXPECT_EQ(detached.count(), 1);
    EXPECT_EQ(model.rowOf(inCall), -1);

    // The menu's close item closes the current tab.
    QSignalSpy webCloses(&web, &TabData::closeTab);
    model.setCurrentTab(&web);
    model.closeActiveTab();
    EXPECT_EQ(webCloses.count(), 1);
    // Only the chat and the web tab are left to remove, because the session in a call left the
    // model when it was detached.
    model.removeTab(chat);
    model.removeTab(&web);
}

TEST(TabbedCommunicationsModel, TheWindowMenuClosesAndSelectsTabs)
{
    Tabs t;
    QWindow window;
    Utils::MenuActionStore store(nullptr, nullptr, nullptr, false, &window, nullptr);
    // The store gets its model before the items are connected, so the close item can take its
    // state from the number of tabs straight away.
    store.setTabbedCommunicationsModel(&t.model);
    Utils::Menu::MenuItem close(QStringLiteral("Close Tab"), nullptr);
    Utils::Menu::MenuItem next(QStringLiteral("Next Tab"), nullptr);
    Utils::Menu::MenuItem previous(QStringLiteral("Previous Tab"), nullptr);
    store.connectWindowMenuItem(&close, Utils::MenuBar::ActionId::ECloseTab);
    store.connectWindowMenuItem(&next, Utils::MenuBar::ActionId::ESelectNextTab);
    store.connectWindowMenuItem(&previous, Utils::MenuBar::ActionId::ESelectPreviousTab);
    EXPECT_FALSE(close.isEnabled()) << "no tab to close";
    TabData* a = t.web("A");
    t.model.addTab(a);
    EXPECT_TRUE(close.isEnabled());
    QSignalSpy closes(a, &TabData::closeTab);
    close.trigger();
    // Triggering the item sends the current tab a request to close. The tab stays in the model
    // until removeTab() is called below, and only then is the item disabled again.
    EXPECT_EQ(closes.count(), 1);
    QSignalSpy selectNext(&t.model, &Model::selectNextTab);
    QSignalSpy selectPrevious(&t.model, &Model::selectPreviousTab);
    next.trigger();
    // Previous is triggered twice and next once, so swapped connections would show up in the
    // counts. The model only passes the wish on as a signal, even with a single tab.
    previous.trigger();
    previous.trigger();
    EXPECT_EQ(selectNext.count(), 1);
    EXPECT_EQ(selectPrevious.count(), 2);
    t.model.removeTab(a);
    EXPECT_FALSE(close.isEnabled());
}

TEST(MenuActionProvider, TheTestCallActionFollowsTheCoresTestCall)
{
    Ulm::Sessions::SessionManagerBase session;
    Ulm::Actions::ActionsProviderFactory factory(&session);
    // Both settings are in place before the provider is given the session and asked to create its
    // actions.
    session.config()->setValue(125, true);
    session.config()->setValue(110, true);
    Providers::MenuActionProvider provider;
    provider.applyConfiguration(&session);
    provider.createActionsProvider(&factory);
    QAction* testCall = provider.getAction(Providers::MenuActionId::ActionTestCall);
    ASSERT_NE(testCall, nullptr);
    ASSERT_NE(provider.coreProvider(), nullptr);
    Ulm::Actions::Action* core = provider.coreProvider()->getActionById(static_cast<Ulm::Actions::Action::Id>(33));
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(testCall->isEnabled());
    // Enabled state travels from the core action to the QAction, and triggering travels the other
    // way.
    core->setEnabled(false);
    EXPECT_FALSE(testCall->isEnabled());
    // The action has to be enabled again first, because a disabled QAction ignores trigger().
    core->setEnabled(true);
    testCall->trigger();
    EXPECT_EQ(core->triggerCount(), 1);
    // A new core provider takes over the action.
    provider.createActionsProvider(&factory);
    // The QAction object stays the same when the core provider changes, so a menu that holds it
    // need not fetch it again.
    EXPECT_EQ(provider.getAction(Providers::MenuActionId::ActionTestCall), testCall);
    // The core action does have to be fetched again. A count of 1 afterwards, not 2, shows that
    // the new one started from zero and got the trigger once.
    core = provider.coreProvider()->getActionById(static_cast<Ulm::Actions::Action::Id>(33));
    testCall->trigger();
    EXPECT_EQ(core->triggerCount(), 1);
}

TEST(CommunicationsModel, SessionsInCreationOrder)
{
    UiTest::SessionToasts f("tessel-comms-model");
    Models::CommunicationsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    Utils::CommunicationSessionUiData* a = f.make(UiTest::SessionToasts::Session::Chat, nullptr, nullptr, "Ann");
    Utils::CommunicationSessionUiData* b = f.make(UiTest::SessionToasts::Session::Chat, nullptr, nullptr, "Bob");
    model.addCommunication(a);
    model.addCommunication(b);
    // Sessions are appended here, so the second one is at row 1, unlike in the tab model, where a
    // new tab goes to the front.
    EXPECT_EQ(model.index(1).data(377).value<QObject*>(), b);
    EXPECT_EQ(model.roleNames().value(377), "commsSessionUiData");
    UiTest::LogCapture log;
    model.removeCommunication(a);
    // The second removal finds no row for the session. It must log that and leave Bob's row alone,
    // which keeps the count at 1.
    model.removeCommunication(a);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("row >= 0")));
    model.removeCommunication(b);
}

} // namespace
