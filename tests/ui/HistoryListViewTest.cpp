// The history list as QML shows it: the empty texts, the day sections, the context menus and
// the editing mode of each row kind, over the stand-in timeline and a real main window.
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QFile>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Models::TimelineEntry;

// An upper bound for the waits below, not a delay: each wait returns as soon as its condition
// holds, so the full minute is spent only when a test fails.
constexpr int kWaitMs = 60000;

// The page that the fixture writes to disk and loads as the window's root. The alias lets C++
// reach the history container, and showBackendConfirmation only records the tag it is given, so no
// answer comes back by itself: the tests call confirmCallback themselves.
const char* const kRoot = R"(
import QtQuick 2.15
import "qrc:/windows/MainWindow/History"
Item {
    width: 400; height: 800
    property alias container: history
    property var dialogs: []
    function showBackendConfirmation(tag, title, text, confirmText, cancelText, icon, width, height) {
        dialogs.push(tag)
    }
    KorvelHistoryContainer { id: history; anchors.fill: parent }
}
)";

// Builds everything a history list needs, from the client up to a shown window. Each test creates
// it inside its own body, so it starts after the settings were reset in SetUp and is gone again
// before TearDown.
struct ListFixture {
    // The order follows the dependencies: the session comes from the client, the window manager
    // takes the session, the factory takes both, and the main window takes the client, the factory
    // and the manager. The checks are EXPECTs because a gtest ASSERT cannot be used in a
    // constructor, so a failed step is reported and construction goes on.
    ListFixture() : client(new Ulm::Client(nullptr, nullptr))
    {
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(),
                                             session->ftController()));
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
        const QString path = QString::fromStdString((dir / "Root.qml").string());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRoot);
        // QFile buffers what is written, so the file is closed before loadQML reads it; otherwise
        // the page could still be empty or cut short on disk.
        file.close();
        EXPECT_TRUE(window->loadQML(path, false));
        window->resize(400, 800);
        window->show();
        // A Qt Quick view creates its row items while the window lays out and draws, so tests that
        // look for rows need a window that is really exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), kWaitMs));
        container = window->rootObject()->property("container").value<QObject*>();
        EXPECT_TRUE(container);
        // The objects are wrapped as QObject* so that QML receives them as objects it can read
        // properties from. The list's model comes from the selection handler, while the timeline
        // itself is passed separately.
        container->setProperty("window", QVariant::fromValue<QObject*>(window.get()));
        container->setProperty("timeline", QVariant::fromValue<QObject*>(window->getTimelineModel()));
        container->setProperty("selection", QVariant::fromValue<QObject*>(window->timelineSelectionHandler()));
        container->setProperty("historyModel",
                               QVariant::fromValue<QObject*>(window->timelineSelectionHandler()->model()));
    }
    // The objects go in the reverse order of their creation, so none outlives something it was
    // built from. Deferred deletions need a separate push, because no event loop runs here to
    // carry them out, and they are flushed while the temporary folder still exists.
    ~ListFixture()
    {
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An item that is not found gives "<missing>", so the check fails with a readable value
    // instead of a crash and is not mistaken for an item whose text is empty.
    QString text(const char* name) const
    {
        auto* item = container->findChild<QObject*>(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    // Calls a function of the container with as many arguments as given.
    QVariant call(const char* function, const QVariantList& args = {}) const
    {
        QVariant result;
        bool ok = false;
        // invokeMethod takes each argument as a parameter of its own, so a list has to be spread
        // out by its length. Functions written in QML take and return QVariant, which is why both
        // sides use that type whatever the value holds.
        switch (args.size()) {
        case 0:
            ok = QMetaObject::invokeMethod(container, function, Q_RETURN_ARG(QVariant, result));
            break;
        case 1:
            ok = QMetaObject::invokeMethod(container, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]));
            break;
        case 2:
            ok = QMetaObject::invokeMethod(container, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]),
                                           Q_ARG(QVariant, args[1]));
            break;
        default:
            // Reached with three arguments, as in editingQuestion(filter, ticked, total); no more
            // than three are passed on.
            ok = QMetaObject::invokeMethod(container, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, args[0]),
                                           Q_ARG(QVariant, args[1]), Q_ARG(QVariant, args[2]));
        }
        // A wrong name or argument count makes the call fail and leaves the result invalid, which
        // would read as an empty text or map further on. This check names the function at the
        // point of the failure.
        EXPECT_TRUE(ok) << function;
        return result;
    }
    QQuickItem* list() const { return container->findChild<QQuickItem*>("historyList"); }
    // The items under the list, however deep.
    static void collect(QQuickItem* item, QList<QQuickItem*>& all)
    {
        // Follows the visual tree instead of the QObject tree that findChild searches, because the
        // row items of a view are visual children of its content and need not be its QObject
        // children. A parent comes before its descendants in the result.
        for (QQuickItem* child : item->childItems()) {
            all << child;
            collect(child, all);
        }
    }
    QList<QQuickItem*> items() const
    {
        QList<QQuickItem*> all;
        collect(list(), all);
        return all;
    }
    // A row is recognised by its properties: it knows its historyContainer and has an entry that
    // is not null. Only rows that the view has created are found, and the view may destroy them
    // later, so the tests ask again instead of keeping the pointers while events run.
    QList<QQuickItem*> rows() const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* item : items())
            if (item->property("historyContainer").isValid() && item->property("entry").value<QObject*>())
                found << item;
        return found;
    }

    // Declared first so that it is created before the constructor writes Root.qml into it and
    // destroyed after the window that loaded the page.
    TestSupport::TempDir dir{"tessel-history-list"};
    std::unique_ptr<Ulm::Client> client;
    // Borrowed from openSession; the fixture does not delete it.
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
    // Belongs to the loaded QML page, so it is valid only as long as the window is.
    QObject* container = nullptr;
};

// Settings are reached through static calls and so outlive a single test. Resetting them on both
// sides keeps a test from inheriting a changed value or passing one on.
class HistoryListView : public ::testing::Test {
protected:
    void SetUp() override { Ulm::Setting::Settings::reset(); }
    void TearDown() override { Ulm::Setting::Settings::reset(); }
};

// No entry is ever added, so the list stays empty and only the flags and properties decide what is
// shown. One window serves all the cases, which is why each part sets every value it depends on.
TEST_F(HistoryListView, EmptyTexts)
{
    ListFixture f;
    struct Case {
        int filter;
        bool failed;
        const char* title;
        const char* line;
    };
    // A failed retrieval changes only the title of the call history, where the hint stays, while
    // for voicemail the line always equals the title.
    const Case cases[] = {
        {TimelineEntry::Call, false, "No call history to display",
         "Recent calls will eventually show up here once you start using the app."},
        {TimelineEntry::Call, true, "Call Logs list failed to load",
         "Recent calls will eventually show up here once you start using the app."},
        {TimelineEntry::Chat, false, "No conversation history to display",
         "Recent messages will eventually show up here once you start using the app."},
        {TimelineEntry::VoiceMail, false, "You have no voicemails", "You have no voicemails"},
        {TimelineEntry::VoiceMail, true, "Voicemail list failed to load", "Voicemail list failed to load"},
        {TimelineEntry::BLF, false, "No contacts are available", ""},
        {TimelineEntry::Meetings, false, "No meeting", ""},
    };
    for (const Case& c : cases) {
        // Set in every case, since the value of the case before would carry over: the chat case
        // follows a failed call case and has to clear the failure first.
        f.window->getTimelineModel()->setRetrievalFailed(c.failed, c.failed);
        f.window->setTimelineFilter(c.filter);
        EXPECT_EQ(f.text("emptyTitle"), c.title) << c.filter << c.failed;
        EXPECT_EQ(f.text("emptyLine"), c.line) << c.filter << c.failed;
        EXPECT_TRUE(f.container->findChild<QObject*>("historyEmpty")->property("visible").toBool());
        // A line that only repeats the title is not shown a second time.
        const bool lineShown = QString::fromUtf8(c.line) != "" && QString::fromUtf8(c.line) != c.title;
        // So the line is visible for calls and chats, and hidden for voicemail, where it equals
        // the title, and for BLF and Meetings, where it is empty.
        EXPECT_EQ(f.container->findChild<QObject*>("emptyLine")->property("visible").toBool(), lineShown)
            << c.filter << c.failed;
    }

    // A search that finds nothing says so, without the first-use hint.
    f.window->getTimelineModel()->setRetrievalFailed(false, false);
    // The loop ended on the Meetings filter, so the call history has to be chosen again.
    f.window->setTimelineFilter(TimelineEntry::Call);
    f.container->setProperty("searchText", "zz");
    EXPECT_EQ(f.text("emptyTitle"), "No results found");
    EXPECT_FALSE(f.container->findChild<QObject*>("emptyLine")->property("visible").toBool());
    // Clearing the search has to bring the usual title back, which shows that the text follows
    // searchText in both directions.
    f.container->setProperty("searchText", "");
    EXPECT_EQ(f.text("emptyTitle"), "No call history to display");

    // In the call history, new voicemails take the place of the empty text.
    f.window->getTimelineModel()->setRetrievalFailed(false, false);
    f.window->setTimelineFilter(TimelineEntry::Call);
    f.container->setProperty("isCallHistory", true);
    f.container->setProperty("newVoicemails", 2);
    EXPECT_FALSE(f.container->property("showEmpty").toBool());
    EXPECT_EQ(f.text("newVoicemailText"), "2 New voice messages");
    // One message takes the singular form, so the count and the noun have to change together.
    f.container->setProperty("newVoicemails", 1);
    EXPECT_EQ(f.text("newVoicemailText"), "1 New voice message");
    QObject* header = f.container->findChild<QObject*>("historyCallHeader");
    QObject* list = f.container->findChild<QObject*>("historyList");
    // Gives posted layout work a turn before the height is read.
    QCoreApplication::processEvents();
    EXPECT_GE(header->property("height").toDouble(), 64.0);
    // Out of the call history the voicemail row and its room go: the list starts below the bar.
    f.container->setProperty("isCallHistory", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->property("height").toDouble(), 0.0);
    // newVoicemails is still 1 here, so it is leaving the call history that hides the row, not a
    // count of zero.
    EXPECT_FALSE(f.container->findChild<QObject*>("newVoicemailRow")->property("visible").toBool());
    // With a header of height 0, equal positions mean that no gap is left above the list.
    EXPECT_EQ(list->property("y").toDouble(), header->property("y").toDouble());
}

// Three chats on two days and one call go in. The chats have to appear under two day labels, and
// collapsing one day must hide its rows and no others.
TEST_F(HistoryListView, RowsAreGroupedByDayAndGroupsCollapse)
{
    ListFixture f;
    const QDateTime now = QDateTime::currentDateTime();
    // The name is wrapped in bold tags on purpose, for the markup check below. The new entry is
    // handed to the timeline as a raw pointer, and the test does not delete it.
    auto add = [&](const QString& id, const QDateTime& when, const QString& text) {
        auto* chat = new Ulm::Models::TimelineEntryChat;
        chat->setChatId(id);
        chat->setMessageId(id);
        chat->setTimestamp(when);
        chat->setUserName("<b>" + id + "</b>");
        chat->setLatestMessage(text);
        f.window->getTimelineModel()->addEntry(chat);
    };
    // The run of spaces and the blank line are there to be folded: the row has to show "hello
    // <i>there</i> friend" on a single line.
    add("c1", now, "hello   <i>there</i>\n\nfriend");
    add("c2", now.addDays(-1), "x");
    add("c3", now.addDays(-1), "y");
    f.window->getTimelineModel()->addEntry(new TimelineEntry(TimelineEntry::Call)); // another kind: not listed
    f.window->setTimelineFilter(TimelineEntry::Chat);
    // Exactly three: the call added above would make a fourth row if the filter let it through.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.rows().size() == 3; }, kWaitMs)) << "f.rows().size()";
    EXPECT_FALSE(f.container->property("showEmpty").toBool());

    QStringList sections;
    // Section labels are picked out by their properties: they have collapsed and text, and the
    // test for entry keeps the rows out.
    for (QQuickItem* item : f.items())
        if (item->property("collapsed").isValid() && item->property("text").isValid() && !item->property("entry").isValid())
            sections << item->property("text").toString();
    // A label can occur more than once among the items, and their order in the tree need not be
    // the order on screen, so the labels are compared as a sorted set.
    sections.removeDuplicates();
    sections.sort();
    EXPECT_EQ(sections, (QStringList{"Today", "Yesterday"}));

    // Markup in names and texts is shown as it is, never interpreted.
    for (QQuickItem* row : f.rows()) {
        auto* name = row->findChild<QObject*>("rowName");
        // Plain text has the value 0 in Qt's text formats. With automatic detection the tags would
        // turn into bold type, although the text property would still read the same.
        EXPECT_EQ(name->property("textFormat").toInt(), 0) << "plain text";
        if (row->property("entry").value<QObject*>()->property("chatId") == "c1") {
            EXPECT_EQ(name->property("text").toString(), "<b>c1</b>");
            EXPECT_EQ(row->findChild<QObject*>("rowStatus")->property("text").toString(), "hello <i>there</i> friend");
        }
    }

    // Yesterday holds c2 and c3. Their rows stay among the items with height 0, so the wait counts
    // flat rows instead of missing ones; exactly two means that the row of c1 keeps its height.
    f.call("toggleHeader", {"Yesterday"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            int hidden = 0;
            for (QQuickItem* row : f.rows())
                hidden += row->height() == 0 ? 1 : 0;
            return hidden == 2;
        },
        kWaitMs));
    f.window->setMessageTypeFilter(1);
    f.window->setTimelineFilter(TimelineEntry::Chat);
    // The timeline filter was already Chat, so of these two calls this is the one that changes it.
    f.window->setTimelineFilter(TimelineEntry::Call);
    EXPECT_TRUE(f.container->property("collapsedHeaders").toList().isEmpty()) << "a filter change shows them again";
}

// nameFor is given plain maps instead of timeline entries, so each case holds only the keys that
// decide its name, and no row has to exist in the list.
TEST_F(HistoryListView, RowNamesByRowKind)
{
    ListFixture f;
    struct Name {
        QVariantMap row;
        const char* name;
    };
    // Neighbouring cases differ in one key to show what it does: redirectedToHuntGroup drops the
    // arrow and the called name, and a contactName adds the name in brackets to "Broadcast". A row
    // with nothing but a number as its userName shows that number.
    const Name names[] = {
        {{{"type", 0}, {"userName", "*86"}}, "Voicemail"},
        {{{"type", 0}, {"contactName", "Ann"}, {"calledName", "Sales"}}, "Ann \u21E2 Sales"},
        {{{"type", 0}, {"contactName", "Ann"}, {"calledName", "Sales"}, {"redirectedToHuntGroup", true}}, "Ann"},
        {{{"type", 0}, {"userName", "5551234567"}}, "5551234567"},
        {{{"type", 1}, {"subType", 6}, {"threadTitle", "Team"}}, "Team"},
        {{{"type", 1}, {"subType", 8}}, "Broadcast"},
        {{{"type", 1}, {"subType", 8}, {"contactName", "Ann"}}, "Broadcast (Ann)"},
        {{{"type", 1}, {"adHocRoom", true}}, "Group Chat"},
        {{{"type", 4}, {"meetingType", 0}}, "Orvane Confero"},
        {{{"type", 4}, {"meetingType", 2}}, "Zoom"},
        {{{"type", 4}, {"meetingType", 3}}, "Add other"},
    };
    for (const Name& n : names)
        EXPECT_EQ(f.call("nameFor", {n.row}).toString(), n.name);
}

// A history menu's deletion names the entry and raises the dialog of its kind with the timeline as
// the receiver of the answer; the confirmed answer deletes the row.
TEST_F(HistoryListView, AMenusDeletionIsConfirmedAndRemovesTheRow)
{
    ListFixture f;
    Ulm::Models::Timeline& timeline = *f.window->getTimelineModel();
    auto* chat = new Ulm::Models::TimelineEntryChat;
    chat->setChatId("chat-9");
    timeline.addEntry(chat);
    // This only asks: it notes the entry's id and opens the dialog, and the deletion waits for the
    // answer.
    f.window->deleteHistoryEntry(chat);
    EXPECT_EQ(timeline.entryToBeDeleted(), "chat-9");
    EXPECT_EQ(f.window->openDialogCount(), 1);
    f.window->confirmCallback(9);
    // Looked up by id and not through chat, which may point to a deleted entry by now.
    EXPECT_EQ(timeline.findEntry("chat-9"), nullptr);
}

// First checks the wording of the question as a plain function of its three numbers, then runs a
// whole deletion on three voicemails.
TEST_F(HistoryListView, EditingModeDeletesTheTickedRows)
{
    ListFixture f;
    struct Case {
        int filter;
        int ticked;
        int total;
        const char* title;
        const char* text;
    };
    // No ticked row gives a notice without a title, one gives the singular, and a count equal to
    // the total gives the question about all: 2 of 3 chats are counted, 3 of 3 are "all
    // conversations". The double spaces in two of the texts are part of what is compared.
    const Case cases[] = {
        {TimelineEntry::Chat, 0, 3, "", "No conversation selected."},
        {TimelineEntry::Chat, 1, 3, "Delete selected chat(s)?", "<b>1</b> conversation will be deleted."},
        {TimelineEntry::Chat, 2, 3, "Delete selected chat(s)?", "<b>2</b> conversations will be deleted."},
        {TimelineEntry::Chat, 3, 3, "Delete selected chat(s)?", "Are you sure you want to delete all conversations?"},
        {TimelineEntry::VoiceMail, 2, 3, "Delete selected voicemail(s)", "<b>2</b> voicemails  will be deleted."},
        {TimelineEntry::VoiceMail, 1, 3, "Delete selected voicemail(s)", "<b>1</b> voicemail will be deleted."},
        {TimelineEntry::Call, 2, 5, "Delete selected call(s)?", "<b>2</b> call logs  will be deleted."},
        {TimelineEntry::Call, 5, 5, "Delete selected call(s)?", "Are you sure you want to delete all call logs?"},
    };
    for (const Case& c : cases) {
        const QVariantMap question = f.call("editingQuestion", {c.filter, c.ticked, c.total}).toMap();
        EXPECT_EQ(question.value("title").toString(), c.title) << c.filter << " " << c.ticked;
        EXPECT_EQ(question.value("text").toString(), c.text) << c.filter << " " << c.ticked;
    }

    // Ticking two of three voicemails and confirming deletes those two, closing the panel first.
    Ulm::Models::Timeline& timeline = *f.window->getTimelineModel();
    for (const char* id : {"vm-1", "vm-2", "vm-3"}) {
        auto* voicemail = new Ulm::Models::TimelineEntryVoiceMail;
        voicemail->setMessageId(id);
        timeline.addEntry(voicemail);
    }
    f.window->setTimelineFilter(TimelineEntry::VoiceMail);
    f.container->setProperty("editing", true);
    f.call("selectAllTimelineEntries");
    // Selecting all may finish later than the call returns, so the test waits for the flag before
    // it changes a single tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.container->property("allEntriesSelected").toBool(); }, kWaitMs));
    // Takes the row's index and its entry; vm-2 was added second, so its index is 1. Everything is
    // ticked at this point, so the toggle removes this tick and leaves the other two.
    f.call("toggleTick", {1, QVariant::fromValue<QObject*>(timeline.findEntry("vm-2"))});
    EXPECT_EQ(f.container->property("selectedItemIds").toStringList(), (QStringList{"vm-1", "vm-3"}));
    // The panel shows vm-1 and a history row is marked: the panel closes with the deletion.
    f.window->krwSetActiveChatEntry(timeline.findEntry("vm-1"));
    f.window->setmarkHistorySelectionIndex(0);
    // Gives the container the answer directly, with the tag that stands for this question, so no
    // dialog has to be opened and clicked.
    f.call("confirmCallback", {"deleteTicked"});
    // filter keeps the recorded calls that contain this name, so other calls do not matter, but
    // the number and order of the deletions do, and vm-2 must not be among them.
    EXPECT_EQ(timeline.calls().filter("deleteVoiceMail"), (QStringList{"deleteVoiceMail vm-1", "deleteVoiceMail vm-3"}));
    // The index was set to 0 above, so -1 shows that the mark was taken away.
    EXPECT_EQ(f.window->markHistorySelectionIndex(), -1);
    EXPECT_FALSE(f.container->property("isEditing").toBool());
    // The ticks have to go along with the mode, or the ids of deleted rows would still count as
    // selected.
    EXPECT_TRUE(f.container->property("selectedItemIds").toStringList().isEmpty());
}

} // namespace
