// The main window's views and list filters: switching views from both sides, the search texts
// and their typing delay, the type and group filters, and the hub's links.
#include "outside/ulm/Client.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Ulm::Setting::Settings;
using Buttons = Models::LeftPaneButtonsModel;

// The first item of that name in the visual tree under an item (a repeater's items have no QObject
// parent).
QQuickItem* visualItem(QObject* under, const char* name)
{
    // A null pointer or an object that is not a visual item casts to null, which leaves the queue
    // empty, so the search ends with nullptr.
    auto* top = qobject_cast<QQuickItem*>(under);
    QList<QQuickItem*> queue;
    if (top)
        queue << top;
    // Breadth first: items are taken from the front and their children appended at the back, so
    // the match nearest the top wins. The starting item is tested too.
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (next->objectName() == QLatin1String(name))
            return next;
        queue << next->childItems();
    }
    return nullptr;
}

// A signed-in session's main window, activated, on its first view (the messages).
struct ViewsWindow : UiTest::SessionWindow {
    // A constructor cannot return the outcome of activate(), so tests using this type assert
    // v.activated before they touch the window.
    ViewsWindow() { activate(); }
    QString rootState() const
    {
        // Reads the state of the QML item itself, so a test can compare what the page shows with
        // what currentViewName() says on the C++ side.
        return window->rootObject()->findChild<QQuickItem*>(QStringLiteral("activeView"))->state();
    }
    // Counts how often exactly this name appears in the timeline model's list of calls. Tests
    // mostly compare two such counts.
    int timelineCalls(const QString& call) const { return window->getTimelineModel()->calls().count(call); }

};

// Runs the show slots from one table and checks both sides after each call: the QML state, the C++
// view name, the marked button, the timeline filter and the search. The rows run in order in one
// window, so each starts from the view the previous one left.
TEST(MainWindowViews, ShowSlotsSwitchTheViewMarkTheButtonAndSetTheTimeline)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    EXPECT_EQ(w.currentViewName(), QStringLiteral("chatHistoryView"));
    ASSERT_NE(w.engine(), nullptr);
    EXPECT_EQ(v.warnings, QStringList()) << "the page loads without a QML warning";

    // One row: the slot to call and what must hold afterwards.
    struct Case {
        void (QML::MainWindow::*slot)();
        const char* view;
        int button;       // -1: no button is marked
        int timeline;     // -1: the timeline filter stays
        bool stopsSearch;
    };
    // The last two rows reach the same view. showMessages therefore runs when chatHistoryView is
    // already current, which shows that it ends the search even without a change of view, while
    // showChatHistory leaves the search running.
    const Case cases[] = {
        {&QML::MainWindow::showContactList, "contactsView", Buttons::Contacts, -1, true},
        {&QML::MainWindow::showEnterpriseDirectory, "directoryView", Buttons::Directory, -1, true},
        {&QML::MainWindow::showRoomsList, "roomsView", Buttons::Rooms, -1, true},
        {&QML::MainWindow::showDialpad, "dialpadView", Buttons::Dialpad, -1, true},
        {&QML::MainWindow::showHub, "hubView", Buttons::Hub, -1, true},
        {&QML::MainWindow::showCallHistory, "callHistoryView", Buttons::CallHistory, 0, true},
        {&QML::MainWindow::showVvmHistory, "voicemailHistoryView", Buttons::VoicemailHistoryButton, 2, false},
        {&QML::MainWindow::showSettings, "oldSettingsView", -1, -1, true},
        {&QML::MainWindow::showChatHistory, "chatHistoryView", Buttons::ChatHistory, 1, false},
        {&QML::MainWindow::showMessages, "chatHistoryView", Buttons::ChatHistory, 1, true},
    };
    // The messages button exists (its view is reached through it).
    w.leftPaneButtonsModel()->setButtonTypes({Buttons::Contacts, Buttons::ChatHistory, Buttons::CallHistory});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // Clears the mark left by the previous row. Without this the settings row, which expects
        // -1, would see the voicemail button, and a slot that forgot to mark its button could go
        // unnoticed.
        w.leftPaneButtonsModel()->markActiveView(-1);
        // The search is switched on before each slot, so that a slot which ends it can be told
        // from one which leaves it alone.
        w.searchManager()->setActive(true);
        // Taken anew for each row, because rows with -1 must keep whatever filter was in force.
        // The settings row, for example, follows voicemail and must still find 2.
        const int before = w.timelineFilterFlag();
        // A spy records only what is emitted after it is made, so it has to exist before the slot
        // runs.
        QSignalSpy ready(&w, &QML::MainWindow::activeViewReady);
        (w.*c.slot)();
        EXPECT_EQ(v.rootState(), QLatin1String(c.view));
        EXPECT_EQ(w.currentViewName(), QLatin1String(c.view));
        EXPECT_EQ(w.leftPaneButtonsModel()->lastActiveView(), c.button);
        EXPECT_EQ(w.timelineFilterFlag(), c.timeline < 0 ? before : c.timeline);
        // The expectation is inverted: a row with stopsSearch true must find the search inactive.
        EXPECT_EQ(w.searchManager()->isActive(), !c.stopsSearch);
        // A switch to the current view changes nothing and announces nothing.
        EXPECT_LE(ready.count(), 1);
    }

    // The call list stamps its visit and clears the missed calls on entry.
    const int visits = v.timelineCalls(QStringLiteral("setLastCallLogsVisitedTime"));
    w.showCallHistory();
    // Two in total: one from the table's call history row and one from the call just above.
    EXPECT_EQ(v.timelineCalls(QStringLiteral("clearMissedCalls")), 2);
    // Leaving the calls for the chats stamps once more.
    w.showChatHistory();
    // The count was taken after the table had run. Entering the calls again adds one and leaving
    // them for the chats adds the second.
    EXPECT_EQ(v.timelineCalls(QStringLiteral("setLastCallLogsVisitedTime")), visits + 2);
    // A timeline filter proxy shows the timeline's rows of the current type.
    ASSERT_NE(w.timelineFilter(), nullptr);
    // Type 1 comes from the switch to the chats just above, so the proxy follows the same filter
    // that timelineFilterFlag() reports.
    EXPECT_EQ(w.timelineFilter()->filterType(), 1);
    EXPECT_EQ(w.timelineFilter()->sourceModel(), w.getTimelineModel());
}

// Help on the settings view opens the help of the page shown there; elsewhere the view's own.
TEST(MainWindowViews, HelpOnTheSettingsViewNamesTheShownPage)
{
    // Declared before the window, which is given its address. Locals are destroyed in reverse
    // order, so the model outlives the window.
    Utils::Settings::SettingsModel settings(nullptr);
    UiTest::SessionWindow v({}, &settings);
    ASSERT_TRUE(v.activate());
    QML::MainWindow& w = *v.window;
    settings.configure(Utils::Settings::SettingsConfig(v.session), false);
    // Choosing the page here fixes the expected answer: the help context must be this page's
    // "general", not the view's name "oldSettingsView".
    settings.activatePage(Utils::Settings::SettingsPageType::General);
    ASSERT_NE(settings.activePage(), nullptr);
    w.showSettings();
    ASSERT_EQ(w.currentViewName(), QStringLiteral("oldSettingsView"));
    EXPECT_EQ(w.getHelpContext(), QStringLiteral("general"));
    w.showContactList();
    EXPECT_EQ(w.getHelpContext(), QStringLiteral("contactsView"));
}

// The same slot, showSettings, has two results: the view oldSettingsView without a tab, or the
// view settingsView with one tab. The test runs it in both modes on one window.
TEST(MainWindowViews, InSingleClickModeTheSettingsOpenAsATab)
{
    // Single-click mode needs configuration value 162, which the window reads when it is made.
    UiTest::SessionWindow v;
    // The fixture has already made a window, which read the configuration too early. It is
    // destroyed first, so the old and the new window never exist side by side on the same client.
    v.window.reset();
    v.client->getConfig()->setValue(162, true);
    // The replacement is built from the fixture's own client, factory and windows manager, so the
    // rest of the fixture stays usable. It has not been activated yet, hence the activate() that
    // follows.
    v.window.reset(new QML::MainWindow(v.client.get(), v.factory.get(), nullptr, v.windows.get(), nullptr, false));
    ASSERT_TRUE(v.activate());
    QML::MainWindow& w = *v.window;
    QAbstractItemModel* tabs = w.tabbedCommunicationsModel();
    ASSERT_NE(tabs, nullptr);
    // Outside single-click mode the list column shows the settings pages; no tab opens.
    w.showSettings();
    EXPECT_EQ(w.currentViewName(), QStringLiteral("oldSettingsView"));
    EXPECT_EQ(tabs->rowCount(), 0);
    // Leaves the settings, so that the next showSettings() is a real change of view and not a call
    // for the view already shown.
    w.showContactList();

    // Writes the user's stored setting 38 through a separate object. The assertion on
    // singleClickMode() then proves that the existing window sees the new value without being made
    // again.
    Ulm::Utils::SettingsValueBool singleClick(38, false, v.session->getUserLocalDataDb());
    singleClick.setValue(true);
    ASSERT_TRUE(w.singleClickMode());
    w.showSettings();
    EXPECT_EQ(w.currentViewName(), QStringLiteral("settingsView"));
    EXPECT_EQ(tabs->rowCount(), 1) << "the settings tab";
    // The settings again: the same tab, not another one.
    w.showContactList();
    w.showSettings();
    EXPECT_EQ(tabs->rowCount(), 1);
}

// The communication area's tabs show their own pages: the settings tab the settings, a creation
// tab its page (the room invitation's too), a web tab its address.
TEST(MainWindowViews, EachKindOfTabShowsItsPage)
{
    // Must outlive the window that receives its address, so it is declared first.
    Utils::Settings::SettingsModel settings(nullptr);
    UiTest::SessionWindow v({}, &settings);
    ASSERT_TRUE(v.activate());
    settings.configure(Utils::Settings::SettingsConfig(v.session), false);
    QML::MainWindow& w = *v.window;
    QObject* root = w.rootObject();
    // Searches the tree afresh on each call, since a page may appear only after its tab has
    // opened. It tells whether the page exists in the visual tree, not whether it is visible.
    const auto page = [&](const char* name) { return visualItem(root, name); };
    v.windows->openTabSettings();
    // qWaitFor runs the event loop while it polls, which gives the page time to load. It returns
    // as soon as the item is found, so 30 seconds is an upper limit and not a fixed wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page("korvelSettingsContainer") != nullptr; }, 30000));
    w.onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewMessage));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page("createChatUi") != nullptr; }, 30000));
    w.onNewVorraInvitationTriggered();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page("createVorraInvitationUi") != nullptr; }, 30000));
    w.onOpenLinkInTab(QStringLiteral("https://example.com/a"));
    // Asserted, not just expected, because the next line dereferences the item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page("webTabUrl") != nullptr; }, 30000));
    EXPECT_EQ(page("webTabUrl")->property("text").toString(), QStringLiteral("https://example.com/a"));
    // Checked last, so it covers the loading of all the pages opened above.
    EXPECT_EQ(v.warnings, QStringList());
}

// A type filter does not survive a new visit to its list: it is set to a nonzero value while
// another view is shown, and must read 0 once the list is opened.
TEST(MainWindowViews, EachListOpensWithItsTypeFilterCleared)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    // Member pointers for one list: the setter, the getter and the slot that opens it.
    struct Case {
        void (QML::MainWindow::*setFilter)(int);
        int (QML::MainWindow::*filter)() const;
        void (QML::MainWindow::*show)();
    };
    const Case cases[] = {
        {&QML::MainWindow::setCallLogFilter, &QML::MainWindow::callLogFilter, &QML::MainWindow::showCallHistory},
        {&QML::MainWindow::setMessageTypeFilter, &QML::MainWindow::messageTypeFilter, &QML::MainWindow::showChatHistory},
        {&QML::MainWindow::setVoicemailTypeFilter, &QML::MainWindow::voicemailTypeFilter, &QML::MainWindow::showVvmHistory},
        {&QML::MainWindow::setContactTypeFilter, &QML::MainWindow::contactTypeFilter, &QML::MainWindow::showContactList},
    };
    for (const Case& c : cases) {
        // Moves to a view that is not in the table first. The window starts on the chats, and
        // showing a view that is already current would not count as opening it.
        w.showDialpad();
        (w.*c.setFilter)(2);
        (w.*c.show)();
        EXPECT_EQ((w.*c.filter)(), 0);
    }
    w.setBlfContactTypeFilter(1);
    // This view is opened by name through setActiveView, so the clearing is shown to belong to the
    // change of view and not just to the show slots.
    w.setActiveView(QStringLiteral("blfView"));
    EXPECT_EQ(w.blfContactTypeFilter(), 0);
    EXPECT_EQ(w.timelineFilterFlag(), 3);
    EXPECT_EQ(v.warnings, QStringList());
}

// showCallHistory can take its timeline type from the action that triggered it. With an action
// carrying 2 the call view opens on type 2; called directly, it opens on its usual type 0.
TEST(MainWindowViews, CallHistoryFromAMenuActionTakesItsTimelineType)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    QAction voicemail;
    // A dynamic property on the action, which the slot can reach only while it runs as a result of
    // the action's signal.
    voicemail.setProperty("timelineFilterType", 2);
    QObject::connect(&voicemail, &QAction::triggered, &w, &QML::MainWindow::showCallHistory);
    // Action and window live in one thread, so the connected slot runs inside trigger() and its
    // results can be checked at once.
    voicemail.trigger();
    EXPECT_EQ(w.currentViewName(), QStringLiteral("callHistoryView"));
    EXPECT_EQ(w.timelineFilterFlag(), 2);

    // Leaves the call view and replaces type 2, so that the 0 expected next cannot be a leftover.
    w.showChatHistory();
    w.showCallHistory(); // no sender: the view's own filter stays
    EXPECT_EQ(w.timelineFilterFlag(), 0);

    QSignalSpy fetches(&w, &QML::MainWindow::fetchCallLogs);
    w.setTimelineFilter(0);
    w.setTimelineFilter(0);
    // The filter was already 0 before both calls, so a fetch is requested each time it is set,
    // even when the value does not change.
    EXPECT_EQ(fetches.count(), 2);
}

// Which view showMessages() opens depends on the buttons present. Without the chat button it goes
// to the meeting home; with neither button it logs a critical message and stays where it was.
TEST(MainWindowViews, MessagesFallBackToTheMeetingHomeOrLogWhenNeitherButtonExists)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    // Starts away from the chats, the window's first view, so that staying put and falling back to
    // another view can be told apart.
    w.showContactList();

    w.leftPaneButtonsModel()->setButtonTypes({Buttons::Contacts, Buttons::ConferoHome});
    w.showMessages();
    EXPECT_EQ(w.currentViewName(), QStringLiteral("conferoHome"));
    EXPECT_EQ(w.leftPaneButtonsModel()->lastActiveView(), int(Buttons::ConferoHome));
    EXPECT_EQ(w.listProxy(QStringLiteral("contacts"))->sourceModel(), nullptr) << "the meeting home has no list";

    // Back to the contacts, which is the view that must still be current after the failed attempt
    // below.
    w.showContactList();
    w.leftPaneButtonsModel()->setButtonTypes({Buttons::Contacts});
    // Made just before the call, so that it is listening when the message is logged.
    UiTest::LogCapture log;
    w.showMessages();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("both chatHistoryView and conferoHome are unavailable")));
    EXPECT_EQ(w.currentViewName(), QStringLiteral("contactsView"));
}

// The signal belongs to leaving the settings view, not to changing views in general, so a second
// switch between two other views must not repeat it.
TEST(MainWindowViews, LeavingTheSettingsPagesIsLoggedAndAnnounced)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    // Calls the function on the QML root by name, so this switch starts on the QML side. The C++
    // view name must follow.
    QMetaObject::invokeMethod(w.rootObject(), "showSettingsAndScrollE911Section");
    EXPECT_EQ(w.currentViewName(), QStringLiteral("oldSettingsView"));
    QSignalSpy leaving(&w, &QML::MainWindow::leavingSettingsTab);
    UiTest::LogCapture log;
    w.showContactList();
    EXPECT_EQ(leaving.count(), 1);
    // The log says settingsView although currentViewName() gave oldSettingsView, so anyone
    // changing either name has to keep this text in mind.
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("changing from settingsView to contactsView")));
    w.showDialpad();
    // Still one: contacts to dialpad does not start from the settings.
    EXPECT_EQ(leaving.count(), 1);
}

// Goes through the four search fields. A typed text must wait for a pause, and an empty one must
// take effect before the call returns, which is why no wait follows the clearing calls.
TEST(MainWindowViews, SearchAppliesTheLastTextAfterThePauseAndAnEmptyTextAtOnce)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    w.showContactList();
    // This proxy stays the same while its source is exchanged: the contact list when there is no
    // text, the search results when there is one. The source therefore shows which of them the
    // user sees.
    Ulm::Models::SelectionHandler* mainList = w.listProxy(QStringLiteral("contacts"));
    QAbstractItemModel* contactList = mainList->sourceModel();
    ASSERT_NE(contactList, nullptr);

    // The exchange of the source is the visible sign that a text was applied, so this spy serves
    // both for counting and for waiting.
    QSignalSpy switched(mainList, &QAbstractProxyModel::sourceModelChanged);
    QSignalSpy active(w.searchManager(), &Utils::Search::SearchManager::activeChanged);
    // No event loop runs between these calls, so the delay cannot run out halfway, and "a" and
    // "al" are replaced before they can apply.
    for (const char* typed : {"a", "al", "ali"})
        w.searchTextChanged(QString::fromLatin1(typed));
    // Nothing applies while the user types.
    EXPECT_EQ(w.mainSearchFilter()->filterRegExp().pattern(), QString());
    EXPECT_EQ(switched.count(), 0);
    // Waiting runs the event loop, which lets the delay expire. Asserted, because the checks below
    // mean nothing if the text was never applied.
    ASSERT_TRUE(switched.wait(30000));
    EXPECT_EQ(switched.count(), 1) << "only the last text applies";
    EXPECT_EQ(w.mainSearchFilter()->filterRegExp().pattern(), QStringLiteral("ali"));
    EXPECT_EQ(w.searchManager()->searchText(), QStringLiteral("ali"));
    EXPECT_EQ(active.count(), 0) << "a text never switches the result pages on";
    EXPECT_NE(mainList->sourceModel(), contactList);

    w.searchTextChanged(QString());
    // The second change is counted without running the event loop, so it happened inside the call.
    EXPECT_EQ(switched.count(), 2) << "clearing applies at once";
    EXPECT_EQ(mainList->sourceModel(), contactList);
    EXPECT_FALSE(w.searchManager()->isActive());

    // The other three texts wait the same way.
    QSignalSpy dialer(&w, &QML::MainWindow::isDialerSearchViewChanged);
    w.dialerSearchTextChanged(QStringLiteral("5"));
    w.dialerSearchTextChanged(QStringLiteral("55"));
    EXPECT_FALSE(w.isDialerSearchView());
    ASSERT_TRUE(dialer.wait(30000));
    EXPECT_TRUE(w.isDialerSearchView());
    EXPECT_EQ(w.dialerSearchFilter()->filterRegExp().pattern(), QStringLiteral("55"));
    w.dialerSearchTextChanged(QString());
    EXPECT_FALSE(w.isDialerSearchView());
    // One change when "55" applied and one when the text was cleared; the "5" typed first caused
    // none.
    EXPECT_EQ(dialer.count(), 2);

    QSignalSpy sectionC(w.listProxy(QStringLiteral("sectionC")), &QAbstractProxyModel::sourceModelChanged);
    w.searchTextChangedSectionC(QStringLiteral("bo"));
    ASSERT_TRUE(sectionC.wait(30000));
    EXPECT_EQ(w.sectionCSearchFilter()->filterRegExp().pattern(), QStringLiteral("bo"));

    w.showChatHistory();
    w.timelineSearchTextChanged(QStringLiteral("meeting"));
    // Right after typing the pattern is still empty, so this text is delayed too.
    EXPECT_EQ(w.timelineFilter()->filterRegExp().pattern(), QString());
    // Here the text goes into the timeline proxy itself, so the test polls its pattern instead of
    // spying on a change of source.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.timelineFilter()->filterRegExp().pattern() == QLatin1String("meeting"); }, 30000));
    w.timelineSearchTextChanged(QString());
    EXPECT_EQ(w.timelineFilter()->filterRegExp().pattern(), QString());
}

// Phone numbers and punctuation are searched for as typed, not read as patterns.
TEST(MainWindowViews, SearchTextsAreMatchedAsTheyStand)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    w.showContactList();
    // A text to type, a string that contains it literally, and a string in which it must not be
    // found.
    struct Case {
        QString text;
        QString matches;
        QString doesNotMatch;
    };
    // Read as a regular expression, "." would also match "jdoe", and "+1 (555" would be invalid
    // because of its open bracket. The last row, "ANN" finding "ann", shows that case is ignored.
    const Case cases[] = {
        {QStringLiteral("+1 (555"), QStringLiteral("Ann +1 (555) 010-0199"), QStringLiteral("+1 555")},
        {QStringLiteral("."), QStringLiteral("j.doe"), QStringLiteral("jdoe")},
        {QStringLiteral("*"), QStringLiteral("star*"), QStringLiteral("star")},
        {QStringLiteral("\\"), QStringLiteral("a\\b"), QStringLiteral("ab")},
        {QStringLiteral("ANN"), QStringLiteral("ann"), QStringLiteral("bob")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w.searchTextChanged(c.text);
        w.dialerSearchTextChanged(c.text);
        w.searchTextChangedSectionC(c.text);
        w.timelineSearchTextChanged(c.text);
        // Calls the delayed slots directly instead of waiting, so the four texts given above apply
        // now and the loop needs no event loop.
        w.searchTextChangedDelayed();
        w.dialerSearchTextChangedDelayed();
        w.searchTextChangedDelayedSectionC();
        w.timelineSearchTextChangedDelay();
        // The type is spelled out because the four getters return different proxy classes, which a
        // braced list could not deduce to one common pointer.
        for (QSortFilterProxyModel* filter : std::initializer_list<QSortFilterProxyModel*>{
                 w.mainSearchFilter(), w.dialerSearchFilter(), w.sectionCSearchFilter(), w.timelineFilter()}) {
            const QRegExp pattern = filter->filterRegExp();
            EXPECT_TRUE(pattern.isValid());
            // indexIn gives the position of the first match, or -1 for none. "+1 (555" is found at
            // 4 in "Ann +1 (555) 010-0199".
            EXPECT_GE(pattern.indexIn(c.matches), 0);
            EXPECT_EQ(pattern.indexIn(c.doesNotMatch), -1);
        }
    }

    // The rooms list filters at once, as typed; without a rooms list the text goes nowhere.
    QStringListModel rooms({QStringLiteral("team.chat"), QStringLiteral("teamXchat")});
    QSortFilterProxyModel roomsFilter;
    roomsFilter.setSourceModel(&rooms);
    w.showRoomsList();
    w.searchTextChanged(QStringLiteral("ali"));
    // "ANN" is the last text of the table above. That it is still there shows that "ali" did not
    // reach the main list's filter instead.
    EXPECT_EQ(w.mainSearchFilter()->filterRegExp().pattern(), QStringLiteral("ANN")) << "dropped without a rooms list";
    w.setChatRoomsFilter(&roomsFilter);
    w.searchTextChanged(QStringLiteral("."));
    // Read as a pattern, "." would keep both rows; taken as typed, it removes "teamXchat". No wait
    // is needed before counting.
    EXPECT_EQ(roomsFilter.rowCount(), 1);
    EXPECT_EQ(roomsFilter.index(0, 0).data().toString(), QStringLiteral("team.chat"));
}

// Follows the contact type and group filters to the proxies they act on, then checks how often and
// in what order the filter signals are sent, and last the timeline tabs.
TEST(MainWindowViews, TypeAndGroupFilters)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    QList<Ulm::Models::ContactGroupSortProxy*> proxies = w.contactSortProxies();
    // The proxies are found by position, so the order of contactSortProxies() matters here: 5 is
    // section C and 6 its favourites.
    Ulm::Models::ContactGroupSortProxy* sectionC = proxies.at(5);
    Ulm::Models::ContactGroupSortProxy* sectionCFavourites = proxies.at(6);

    QSignalSpy groupChanged(&w, &QML::MainWindow::tesselContactGroupFilterChanged);
    // Set by property name, as QML does it, so the property's own write path is covered as well as
    // the getter.
    w.setProperty("tesselContactGroupFilter", QStringLiteral("Sales"));
    EXPECT_EQ(w.tesselContactGroupFilter(), QStringLiteral("Sales"));
    EXPECT_EQ(sectionC->showDepartment(), QStringLiteral("Sales"));
    EXPECT_EQ(sectionCFavourites->showDepartment(), QStringLiteral("Sales"));

    // The product's own directory keeps the group; any other contact type clears it.
    w.setContactTypeFilter(3);
    EXPECT_EQ(w.tesselContactGroupFilter(), QStringLiteral("Sales"));
    EXPECT_EQ(sectionC->showContactType(), 3);
    // Still one, from setting "Sales": choosing type 3 left the group alone and announced nothing
    // about it.
    EXPECT_EQ(groupChanged.count(), 1);
    UiTest::LogCapture log;
    w.setContactTypeFilter(1);
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("filter=ContactLocal")));
    EXPECT_EQ(w.tesselContactGroupFilter(), QString());
    EXPECT_EQ(sectionCFavourites->showContactType(), 1);
    // Clearing the group through the contact type is announced just like setting it.
    EXPECT_EQ(groupChanged.count(), 2);

    w.setTesselContactGroupFilter(Ulm::Models::TesselContactGroups::NoFilter());
    EXPECT_EQ(w.tesselContactGroupFilter(), QString());
    EXPECT_EQ(groupChanged.count(), 3) << "announced even when unchanged";

    // While a text is typed the list shows the search results, filtered by type and group alike.
    w.showContactList();
    QSignalSpy searched(w.listProxy(QStringLiteral("sectionC")), &QAbstractProxyModel::sourceModelChanged);
    w.searchTextChangedSectionC(QStringLiteral("an"));
    ASSERT_TRUE(searched.wait(30000));
    // The list proxy gives its source as a plain item model, so the cast is needed to read the
    // type and group. It fails with null if the source is some other model.
    auto* shown = qobject_cast<Ulm::Models::ContactGroupSortProxy*>(w.listProxy(QStringLiteral("sectionC"))->sourceModel());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, sectionC) << "the search results show";
    w.setContactTypeFilter(3);
    w.setTesselContactGroupFilter(QStringLiteral("Sales"));
    EXPECT_EQ(shown->showContactType(), 3);
    EXPECT_EQ(shown->showDepartment(), QStringLiteral("Sales"));
    // Clearing the group must reach the search results too, or the list would go on hiding people
    // outside "Sales" with no group chosen.
    w.setContactTypeFilter(1);
    EXPECT_EQ(shown->showContactType(), 1);
    EXPECT_EQ(shown->showDepartment(), QString());

    // The call list re-filters twice; refreshing sends every filter again, in order.
    QSignalSpy callLog(&w, &QML::MainWindow::callLogFilterChanged);
    w.setCallLogFilter(1);
    // Two signals from a single call to the setter.
    EXPECT_EQ(callLog.count(), 2);
    EXPECT_EQ(w.callLogFilter(), 1);
    w.setMessageTypeFilter(3);
    w.setVoicemailTypeFilter(2);
    w.setBlfContactTypeFilter(1);
    // Collects the signals in the order they arrive. The tens tell which filter sent the value and
    // the units carry it, so 23 is message type 3 and 42 is voicemail type 2.
    QList<int> sent;
    QObject::connect(&w, &QML::MainWindow::callLogFilterChanged, [&](int value) { sent << 10 + value; });
    QObject::connect(&w, &QML::MainWindow::messageTypeFilterChanged, [&](int value) { sent << 20 + value; });
    QObject::connect(&w, &QML::MainWindow::blfContactTypeFilterChanged, [&](int value) { sent << 30 + value; });
    QObject::connect(&w, &QML::MainWindow::voicemailTypeFilterChanged, [&](int value) { sent << 40 + value; });
    w.refreshCurrentFilter();
    // Refreshing sends the call log filter once, unlike the setter, which sends it twice: 2 + 1 =
    // 3.
    EXPECT_EQ(callLog.count(), 3);
    EXPECT_EQ(sent, QList<int>({11, 23, 31, 42}));

    // QML sees the tabs in their configured order: the sorted rows carry ascending positions.
    auto* sorted = w.property("timelinetabsSorted").value<QAbstractItemModel*>();
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(w.property("timelinetabsModel").value<QAbstractItemModel*>()->rowCount(), sorted->rowCount());
    // Compares each row with the one before it, so it starts at 1, and a model with fewer than two
    // rows passes. Role 359 carries the position; equal positions are accepted.
    for (int row = 1; row < sorted->rowCount(); ++row)
        EXPECT_LE(sorted->index(row - 1, 0).data(359).toInt(), sorted->index(row, 0).data(359).toInt());

    // A timeline tab out of range gives the first tab's type (calls).
    w.setTimelineFilter(2);
    // A nonzero type first, so that the fall back to 0 below is a visible change.
    EXPECT_EQ(w.timelineFilterFlag(), 2);
    w.setFilterForTimelineTab(9);
    EXPECT_EQ(w.timelineFilterFlag(), 0);
}

// The new-tab button of the communication area opens the window's menu of creation tabs; each entry
// opens its tab. The window's other members answer as this program has them.
TEST(MainWindowViews, TheNewTabButtonOffersEveryKindOfCreationTab)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    // The button shows with the communication area's tabs.
    v.windows->openTabSettings();
    QQuickItem* button = nullptr;
    // The lambda stores what it finds in button, so the item is at hand once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = visualItem(w.rootObject(), "newTabButton")) != nullptr; }, 30000));
    QSignalSpy shown(&w, &QML::MainWindow::newTabMenuShown);
    // Emits the button's clicked signal by name, so the test depends on neither the button's
    // position nor mouse events.
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
    ASSERT_EQ(shown.count(), 1);
    // The menu arrives as the signal's argument. A QPointer turns null if the menu is deleted,
    // where a plain pointer would dangle.
    QPointer<QMenu> menu = shown.first().first().value<QMenu*>();
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction* entry : menu->actions())
        entries << entry->text();
    EXPECT_EQ(entries, (QStringList{"New Message", "New Space", "New Contact", "New Contact Group",
                                    "New Room Invitation"}));
    // The last entry is "New Room Invitation", which is why the tab's mode is compared with
    // NewVorraInvitation below.
    menu->actions().last()->trigger();
    menu->close();
    Models::TabbedCommunicationsModel* tabs = v.windows->tabbedCommunicationsModel();
    ASSERT_GE(tabs->count(), 1);
    // The settings tab was opened earlier, yet the creation tab is expected at index 0. The cast
    // gives null if any other kind of tab is there.
    auto* tab = qobject_cast<Utils::CreationUiData*>(tabs->tabAt(0));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(int(tab->mode()), int(Models::CreationUiModes::Mode::NewVorraInvitation));

    EXPECT_NE(w.property("dialpadButtonsModel").value<QAbstractItemModel*>(), nullptr);
    // The C++ getter and the property QML reads must hand out the same model.
    EXPECT_EQ(w.getActiveCommsModel(), w.property("activeCommsModel").value<QAbstractItemModel*>());
    EXPECT_EQ(w.property("maxWidthExcludingTabs").toInt(), 404);
    EXPECT_FALSE(w.property("xmppError").toBool());
    EXPECT_FALSE(w.property("rosterReceived").toBool());
    // The taskbar entry: a window left out of the task bar is a tool window, and back.
    w.showWindowInTaskbar(&w, false);
    EXPECT_TRUE(w.flags().testFlag(Qt::Tool));
    w.showWindowInTaskbar(&w, true);
    EXPECT_FALSE(w.flags().testFlag(Qt::Tool));
    // The messaging preview setting announces its changes.
    QSignalSpy preview(&w, &QML::MainWindow::messagingPreviewChanged);
    Ulm::Utils::SettingsValueBool(39, false, v.session->getUserLocalDataDb()).setValue(true);
    // The setting is written through a temporary object of its own, and the window's signal has
    // already arrived here without the event loop running.
    EXPECT_EQ(preview.count(), 1);
    EXPECT_TRUE(w.enableMessagingPreview());
    EXPECT_EQ(v.warnings, QStringList());
}

// A hub link carries the real address percent-encoded in its url parameter. http and https
// addresses with a host are opened; the others are dropped with a warning that quotes the link.
TEST(MainWindowViews, HubLinksOpenOnlyWebPages)
{
    ViewsWindow v;
    ASSERT_TRUE(v.activated);
    QML::MainWindow& w = *v.window;
    // One recorder for each scheme. The last three are there to show that nothing reaches them.
    UiTest::OpenedUrls http(QStringLiteral("http"));
    UiTest::OpenedUrls https(QStringLiteral("https"));
    UiTest::OpenedUrls file(QStringLiteral("file"));
    UiTest::OpenedUrls script(QStringLiteral("javascript"));
    UiTest::OpenedUrls custom(QStringLiteral("tesselx"));

    struct Case {
        const char* link;
        const char* opened; // nullptr: nothing opens and a warning is logged
    };
    // In the first row %26 decodes to an ampersand inside the inner address, so b=2 must stay part
    // of it and not become a parameter of the hub link. The last two rows have a web scheme
    // without a host, and no url parameter at all.
    const Case cases[] = {
        {"hub://openurl?url=https%3A%2F%2Fexample.com%2Fnews%3Fa%3D1%26b%3D2", "https://example.com/news?a=1&b=2"},
        {"hub://openurl?url=http%3A%2F%2Fexample.com%2F", "http://example.com/"},
        {"hub://openurl?url=file%3A%2F%2F%2Fetc%2Fpasswd", nullptr},
        {"hub://openurl?url=javascript%3Aalert(1)", nullptr},
        {"hub://openurl?url=tesselx%3A%2F%2Frun%3Fcmd%3Dx", nullptr},
        {"hub://openurl?url=http%3A%2F%2F", nullptr},
        {"hub://openurl", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A new capture for each row, so that a warning from an earlier link cannot satisfy this
        // one.
        UiTest::LogCapture log;
        // The recorders keep their addresses from row to row, so each row is judged by the
        // increase: the first goes from 0 to 1, the second from 1 to 2.
        const int before = http.urls.size() + https.urls.size();
        w.customHubUrlClicked(QString::fromLatin1(c.link));
        if (c.opened) {
            const QList<QUrl> opened = http.urls + https.urls;
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_TRUE(opened.contains(QUrl(QString::fromLatin1(c.opened))));
        } else {
            EXPECT_EQ(http.urls.size() + https.urls.size(), before);
            // The warning holds the whole hub link as it was clicked, still encoded, not the
            // decoded address.
            EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unable to open url with openurl ") +
                                                       QString::fromLatin1(c.link)));
        }
    }
    // Checked once after the loop, since these lists must stay empty over all the rows.
    EXPECT_TRUE(file.urls.isEmpty());
    EXPECT_TRUE(script.urls.isEmpty());
    EXPECT_TRUE(custom.urls.isEmpty());

    w.customHubUrlClicked(QStringLiteral("hub://showhublinks"));
    EXPECT_EQ(w.currentViewName(), QStringLiteral("hubView"));
    w.customHubUrlClicked(QStringLiteral("hub://elsewhere?url=https%3A%2F%2Fexample.com"));
    EXPECT_EQ(w.currentViewName(), QStringLiteral("hubView"));
    // The one https address is that of the first table row, so the link to "elsewhere" opened
    // nothing.
    EXPECT_EQ(https.urls.size(), 1);
}

} // namespace
