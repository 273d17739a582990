// The main window's search over the scripted search controller: the typing delay, minimum lengths,
// the pages and groups of each context, late reports of replaced queries, local filters fed with
// odd texts, chat-message results, Outlook errors, and the recent searches across a restart.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Models/ItemCountLimitFilter.h"
#include "outside/ulm/Models/SearchGroups.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "outside/ulm/Models/GroupMessagings.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Utils/Search/MessagesModel.h"
#include "ui/pc/Utils/Search/RecentSearhesModel.h"
#include "ui/pc/Utils/Search/Search.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Search/SearchPagesModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Utils::Search;
using Ulm::Controllers::Search::ContactSearchResult;
using Ulm::Controllers::Search::ContactSearchResultPtr;
using Ulm::Controllers::Search::MessageSearchResult;
using Ulm::Controllers::Search::MessagingGroupSearchResult;
using Ulm::Controllers::Search::SearchController;
using Ulm::Controllers::Search::SearchResult2;
using Ulm::Controllers::Search::SearchResultList;
using Page = SearchPagesModel::Page;

bool waitFor(const std::function<bool()>& done)
{
    return UiTest::waitFor(done, 60000);
}

ContactSearchResultPtr person(const QString& first, const QString& last, const QString& display = QString())
{
    auto result = ContactSearchResultPtr::create();
    result->firstName = first;
    result->lastName = last;
    result->displayName = display.isNull() ? first + QLatin1Char(' ') + last : display;
    result->jid = first.toLower() + QStringLiteral("@example.test");
    return result;
}

QStringList rowNames(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QStringList groupNames(const SearchPage* page)
{
    return page ? page->groups()->groupNames() : QStringList();
}

// A signed-in session whose configuration turns searching on (225), with a minimum directory
// length of 3 (232), and a store with a few contacts.
struct Session {
    Session()
    {
        session.config()->setValue(225, true);
        session.config()->setValue(232, 3);
        session.config()->setValue(162, true);
        session.config()->setValue(494, true);
        contacts()->putContact(QStringLiteral("11"), QStringLiteral("Ann Archer"), QStringLiteral("ann@example.test"));
        contacts()->putContact(QStringLiteral("12"), QStringLiteral("Bo Brown"), QStringLiteral("bo@example.test"));
        contacts()->putContact(QStringLiteral("0"), QStringLiteral("Me Myself"), QStringLiteral("me@example.test"));
    }
    SearchController* controller() { return session.searchController(); }
    Ulm::Contacts::Contacts* contacts() { return session.contactsManager().data(); }
    Ulm::Sessions::SessionManagerBase session;
    Ulm::Models::Timeline timeline{&session, session.contactsManager().data(), 1};
};

class SearchFixture : public ::testing::Test {
protected:
    Session s;
};

// Typing: three keys within the delay start one query, with the last text, once the delay after
// the last key has passed; nothing runs before.
TEST_F(SearchFixture, KeysWithinTheDelayStartOneSearchWithTheLastText)
{
    SearchManager manager(&s.session, s.controller(), &s.timeline, 0, nullptr);
    EXPECT_EQ(manager.searchTimer()->interval(), 1000);
    EXPECT_TRUE(manager.searchTimer()->isSingleShot());
    manager.onActiveViewChanged(1);
    manager.setActive(true);
    ASSERT_EQ(manager.searchPagesModel()->getPage(manager.pageIndex())->getPage(), static_cast<int>(Page::Contacts));

    QSignalSpy shown(&manager, &SearchManager::showingResultsChanged);
    for (const char* typed : {"a", "an", "ann"})
        manager.setSearchText(QString::fromLatin1(typed));
    EXPECT_TRUE(s.controller()->started().isEmpty()) << "nothing runs while the user types";
    EXPECT_FALSE(manager.isShowingResults());
    ASSERT_TRUE(waitFor([&] { return !s.controller()->started().isEmpty(); }));
    // Directory, Outlook and corporate directory of the Contacts page, each once, with "ann*".
    const QList<QPair<int, QString>> expected{{1, "ann*"}, {6, "ann*"}, {7, "ann*"}};
    EXPECT_EQ(s.controller()->started(), expected);
    EXPECT_TRUE(manager.isShowingResults());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(manager.recentSearches()->texts(), QStringList{"ann"});

    // Clearing while a text waits clears at once; the later timeout finds the empty text.
    manager.setSearchText(QStringLiteral("anne"));
    manager.clearSearches();
    EXPECT_FALSE(manager.isShowingResults());
    ASSERT_TRUE(waitFor([&] { return !manager.searchTimer()->isActive(); }));
    EXPECT_EQ(s.controller()->started().size(), 3) << "the cleared text never searches";
}

// The page counts a text's length without its wildcards and appends one "*" when it lacks it.
TEST_F(SearchFixture, MinimumLengthAndWildcardTable)
{
    struct Case {
        const char* text;
        const char* directory; // what type 1 (minimum 3) is sent; null: no query
        const char* messages;  // what type 9 (minimum 3) is sent
    };
    const Case cases[] = {
        {"ab*", nullptr, nullptr}, {"abc", "abc*", "abc*"},   {"abc*", "abc*", "abc*"}, {"*", nullptr, nullptr},
        {"**a", nullptr, nullptr}, {"a*b*c", "a*b*c*", "a*b*c*"}, {"c++", "c++*", "c++*"},
        {"+1 (555", "+1 (555*", "+1 (555*"},
    };
    SearchPagesModel pages(0, &s.session, s.controller(), &s.timeline, nullptr);
    SearchPage* contacts = pages.findPage(Page::Contacts);
    SearchPage* messages = pages.findPage(Page::Messages);
    ASSERT_TRUE(contacts && messages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = s.controller()->started().size();
        contacts->setSearchText(QString::fromUtf8(c.text));
        messages->setSearchText(QString::fromUtf8(c.text));
        QStringList sent1, sent9;
        for (const auto& started : s.controller()->started().mid(before)) {
            if (started.first == 1)
                sent1 << started.second;
            if (started.first == 9)
                sent9 << started.second;
        }
        EXPECT_EQ(sent1, c.directory ? QStringList{c.directory} : QStringList());
        EXPECT_EQ(sent9, c.messages ? QStringList{c.messages} : QStringList());
    }
    // An empty text cancels every query and keeps the groups, empty.
    contacts->setSearchText(QString());
    EXPECT_EQ(groupNames(contacts), (QStringList{"My Contacts", "Directory", "Outlook", "Corporate Directory"}));
    for (Search* search : contacts->searches())
        EXPECT_FALSE(search->isSearching());
}

// Which pages, groups (in order) and row limits each context makes.
TEST_F(SearchFixture, PagesGroupsAndLimitsPerContext)
{
    Ulm::Models::ContactSelectionModel chosen(s.session.contactsManager());
    struct Case {
        int context;
        bool timeline;
        QList<Page> pages;
        QList<QStringList> groups; // per page
        int contactsLimit;         // limit of the groups of the contacts page; 0 none
    };
    const QList<Case> cases{
        {0,
         true,
         {Page::Messages, Page::Contacts, Page::Calls},
         {{"Messages"}, {"My Contacts", "Directory", "Outlook", "Corporate Directory"}, {"Recents", "Voicemail"}},
         5},
        {1, true, {Page::NoPage}, {{"My Contacts", "Recents", "Voicemail"}}, 0},
        {2, false, {Page::NoPage}, {{"Directory"}}, 0},
        {3, false, {Page::NoPage}, {{"Group Chats", "My Contacts", "Directory", "Outlook", "Corporate Directory"}}, 0},
        {4, false, {Page::NoPage}, {{"My Contacts", "Directory", "Outlook", "Corporate Directory"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        SearchPagesModel pages(c.context, &s.session, s.controller(), c.timeline ? &s.timeline : nullptr,
                               c.context == 3 ? &chosen : nullptr);
        QAbstractItemModelTester tester(&pages, QAbstractItemModelTester::FailureReportingMode::Warning);
        QList<Page> made;
        for (SearchPage* page : pages.pages())
            made << static_cast<Page>(page->getPage());
        EXPECT_EQ(made, c.pages);
        for (int i = 0; i < pages.pages().size() && i < c.groups.size(); ++i)
            EXPECT_EQ(groupNames(pages.getPage(i)), c.groups.at(i)) << i;
        SearchPage* page = c.context == 0 ? pages.findPage(Page::Contacts) : pages.getPage(0);
        ASSERT_TRUE(page);
        for (const QSharedPointer<Ulm::Contacts::IGroup>& group : page->groups()->groups()) {
            auto* limit = qobject_cast<Ulm::Models::ItemCountLimitFilter*>(page->groups()->groupModel(group));
            EXPECT_EQ(limit ? limit->limit() : 0, c.contactsLimit) << group->getName().toStdString();
        }
        if (c.context == 3) {
            // The group chats read the session's communications database.
            auto* chats = pages.findChild<Ulm::Models::GroupMessagingsModel*>();
            ASSERT_TRUE(chats);
            EXPECT_EQ(chats->commsDatabase(), s.session.getCommsDatabase());
        }
        if (c.context == 0) {
            EXPECT_EQ(pages.index(0).data(1).toString(), QStringLiteral("windows/Search/search_tab_messages"));
            EXPECT_EQ(pages.findPage(Page::Messages)->getTooltip(), QStringLiteral("Messages"));
            auto* messagesLimit = qobject_cast<Ulm::Models::ItemCountLimitFilter*>(
                pages.findPage(Page::Messages)->groups()->groupModel(pages.findPage(Page::Messages)->groups()->groups().value(0)));
            ASSERT_TRUE(messagesLimit);
            EXPECT_EQ(messagesLimit->limit(), 10);
        }
    }
    // A refused controller or no session: an empty model, logged.
    UiTest::LogCapture log;
    SearchPagesModel none(0, nullptr, s.controller(), nullptr, nullptr);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("searchCtrl && sessionManager failed")));
}

// A query replaced by a newer one is cancelled and unheard: its late reports never replace the
// results of the current text; reports after a cancel and a refused query change nothing.
TEST_F(SearchFixture, LateReportsOfAReplacedQueryAreDropped)
{
    SearchController::Script manual;
    manual.manual = true;
    s.controller()->setScript(1, manual);
    SearchPagesModel pages(4, &s.session, s.controller(), nullptr, nullptr);
    SearchPage* page = pages.getPage(0);
    Search* directory = nullptr;
    for (Search* search : page->searches())
        if (search->getType() == 1)
            directory = search;
    ASSERT_TRUE(directory);
    QAbstractItemModelTester tester(page->selectionProxy(), QAbstractItemModelTester::FailureReportingMode::Warning);

    page->setSearchText(QStringLiteral("ann"));
    QPointer<SearchResult2> old = s.controller()->lastResult(1);
    ASSERT_TRUE(old);
    page->setSearchText(QStringLiteral("bob"));
    QPointer<SearchResult2> current = s.controller()->lastResult(1);
    ASSERT_TRUE(current && current != old);
    EXPECT_TRUE(old->isCancelled());

    old->sendPartial({person("Ann", "Archer")});
    old->sendDone({person("Ann", "Archer"), person("Anna", "Ames")});
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(directory->getModel()->rowCount(), 0) << "the old query's reports are dropped";
    EXPECT_TRUE(directory->isSearching()) << "the current query still runs";

    current->sendPartial({person("Bob", "Baker"), person("Bobby", "Blue")});
    ASSERT_TRUE(waitFor([&] { return directory->getModel()->rowCount() == 2; }));
    // A partial with fewer entries leaves only the newer ones.
    current->sendPartial({person("Bob", "Baker")});
    ASSERT_TRUE(waitFor([&] { return directory->getModel()->rowCount() == 1; }));
    current->sendDone({person("Bob", "Baker")});
    ASSERT_TRUE(waitFor([&] { return !directory->isSearching(); }));
    EXPECT_EQ(rowNames(directory->getModel()), QStringList{"Bob Baker"});

    // Reports after a cancel.
    page->setSearchText(QStringLiteral("cyd"));
    QPointer<SearchResult2> cancelled = s.controller()->lastResult(1);
    directory->cancelSearch();
    cancelled->sendDone({person("Cyd", "Cole")});
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(directory->getModel()->rowCount(), 0);
    EXPECT_FALSE(directory->isSearching());

    // A refused query leaves the search idle and says nothing.
    manual.refuse = true;
    s.controller()->setScript(1, manual);
    QSignalSpy searching(directory, &Search::searching);
    page->setSearchText(QStringLiteral("dee"));
    EXPECT_FALSE(directory->isSearching());
    EXPECT_EQ(searching.count(), 0);
}

// Searches belong to their page: when the pages go, a running query is cancelled and the searches
// are deleted with them.
TEST_F(SearchFixture, SearchesDieWithTheirPage)
{
    SearchController::Script manual;
    manual.manual = true;
    s.controller()->setScript(1, manual);
    auto pages = std::make_unique<SearchPagesModel>(4, &s.session, s.controller(), nullptr, nullptr);
    QList<QPointer<Search>> searches;
    for (Search* search : pages->getPage(0)->searches())
        searches << search;
    ASSERT_EQ(searches.size(), 3);
    pages->getPage(0)->setSearchText(QStringLiteral("ann"));
    QPointer<SearchResult2> running = s.controller()->lastResult(1);
    ASSERT_TRUE(running && !running->isCancelled());
    pages.reset();
    EXPECT_TRUE(running->isCancelled());
    for (const QPointer<Search>& search : searches)
        EXPECT_TRUE(search.isNull());
    running->sendDone({person("Ann", "Archer")}); // nobody listens; nothing breaks
    QCoreApplication::processEvents();
}

// The local groups filter with the page's text as plain text: characters that mean something in a
// pattern are matched as written, and no text breaks the filter.
TEST_F(SearchFixture, LocalGroupsFilterWithThePlainText)
{
    for (const char* name : {"+1 (555) 0100", "c++ guild", "(089) office", "Star * Ltd", "back\\slash", "Plain Pat"})
        s.contacts()->putContact(QString::fromUtf8(name), QString::fromUtf8(name), QString());
    SearchPagesModel pages(0, &s.session, s.controller(), &s.timeline, nullptr);
    SearchPage* page = pages.findPage(Page::Contacts);
    ASSERT_TRUE(page);
    QAbstractItemModel* myContacts = page->groups()->groupModel(page->groups()->groups().value(0));
    ASSERT_TRUE(myContacts);
    auto* limit = qobject_cast<Ulm::Models::ItemCountLimitFilter*>(myContacts);
    ASSERT_TRUE(limit);
    limit->setShowingAll(true);
    struct Case {
        QString text;
        QStringList rows;
    };
    const QList<Case> cases{
        {"+1 (555", {"+1 (555) 0100"}},
        {"c++", {"c++ guild"}},
        {"(089)", {"(089) office"}},
        {"*", {"Star * Ltd"}},
        {"\\", {"back\\slash"}},
        {QString(10000, QLatin1Char('x')), {}},
        {"   ", {}},
        {"PAT", {"Plain Pat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        page->setSearchText(c.text);
        limit->setShowingAll(true);
        EXPECT_EQ(rowNames(myContacts), c.rows);
    }
}

// Contact results become contacts of the search's own store, with the directory's display-name
// rule, missing fields left out and empty ones kept where the core wants them.
TEST_F(SearchFixture, ContactResultsBecomeContactsOfTheSearchStore)
{
    Ulm::Models::SearchGroups groups(s.session.config());
    std::unique_ptr<Search> ldap(createSearch(&s.session, s.controller(), 7, s.session.config(), &groups));
    std::unique_ptr<Search> directory(createSearch(&s.session, s.controller(), 1, s.session.config(), &groups));
    EXPECT_FALSE(createSearch(&s.session, s.controller(), 3, s.session.config(), &groups));
    ASSERT_TRUE(ldap && directory);
    EXPECT_EQ(ldap->minimumSearchLength(), 3);

    struct Case {
        Search* search;
        ContactSearchResultPtr result;
        bool hasDisplayName;
    };
    auto same = person("Ann", "Archer", "Ann Archer");
    auto empty = person("Ann", "Archer", "");
    auto other = person("Ann", "Archer", "Dr. Ann");
    const QList<Case> cases{{ldap.get(), same, false},      {ldap.get(), empty, false},
                            {ldap.get(), other, true},      {directory.get(), same, true},
                            {directory.get(), empty, true}, {directory.get(), ContactSearchResultPtr::create(), true}};
    for (const Case& c : cases) {
        auto* contact = qobject_cast<Ulm::Contacts::SearchContact*>(c.search->addResult(c.result));
        ASSERT_TRUE(contact);
        EXPECT_EQ(contact->getPropertyValue(1).isValid(), c.hasDisplayName) << c.result->displayName.toStdString();
        EXPECT_FALSE(contact->getPropertyValue(2).isValid()) << "an empty uri is left out";
        EXPECT_TRUE(contact->getPropertyValue(30).isValid()) << "field 14 is kept even when empty";
        EXPECT_TRUE(contact->isSearchResult());
    }
    auto full = person("Cy", "Cole");
    full->uri = QStringLiteral("sip:cy@example.test");
    full->jid = QStringLiteral("CY@Example.Test");
    full->setValue(23, QStringLiteral("Main St"));
    full->setValue(24, QStringLiteral("5"));
    full->setValue(0, QStringLiteral("+15550100"));
    auto* contact = qobject_cast<Ulm::Contacts::SearchContact*>(directory->addResult(full));
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->getPropertyValue(2).toString(), QStringLiteral("sip:cy@example.test"));
    EXPECT_EQ(contact->getPropertyValue(43).toString(), QStringLiteral("cy@example.test"));
    EXPECT_EQ(contact->getPropertyValue(21).toString(), QStringLiteral("Main St 5"));
    EXPECT_EQ(contact->getPropertyValue(28).toString(), QStringLiteral("+15550100"));
    EXPECT_TRUE(contact->isIdentified());

    // A store that refuses contacts drops the result silently.
    directory->results()->setRefuseContacts(true);
    EXPECT_FALSE(directory->addResult(person("Di", "Dunn")));

    // Groups: inserted once; removed and added again it is the same group object.
    directory->insertGroup();
    directory->insertGroup();
    EXPECT_EQ(groups.groupNames(), QStringList{"Directory"});
    QSharedPointer<Ulm::Contacts::IGroup> group = directory->group();
    directory->removeGroup();
    EXPECT_FALSE(directory->hasGroup());
    directory->insertGroup();
    EXPECT_EQ(directory->group(), group);
    EXPECT_TRUE(directory->hasGroup());
}

// Outlook's error codes become its texts; the search ends and clears either way.
TEST_F(SearchFixture, OutlookErrorTexts)
{
    struct Case {
        int code;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {1, "", "Outlook search is initializing"},
        {2, "ignored", "Operation timeout"},
        {3, "Profile locked", "Profile locked"},
        {3, "", "Unknown error while obtaining contacts from Outlook"},
        {7, "odd", "Unknown error while obtaining contacts from Outlook"},
    };
    SearchPagesModel pages(4, &s.session, s.controller(), nullptr, nullptr);
    SearchOutlook* outlook = nullptr;
    for (Search* search : pages.getPage(0)->searches())
        if (!outlook)
            outlook = qobject_cast<SearchOutlook*>(search);
    ASSERT_TRUE(outlook);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SearchController::Script script;
        script.errorCode = c.code;
        script.errorText = QString::fromUtf8(c.text);
        s.controller()->setScript(6, script);
        UiTest::LogCapture log;
        pages.getPage(0)->setSearchText(QStringLiteral("query%1").arg(++round));
        ASSERT_TRUE(waitFor([&] { return !outlook->isSearching(); }));
        EXPECT_EQ(outlook->lastError(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Outlook error: ") + QString::fromUtf8(c.shown)));
        EXPECT_EQ(outlook->getModel()->rowCount(), 0);
    }
}

// A chat-message result that the tests build: its conversation, participants and message context.
Ulm::Controllers::Search::SearchResultBasePtr messageResult(int chatType, const QStringList& participants,
                                                            const QString& order = QStringLiteral("1"),
                                                            const QString& content = QStringLiteral("hello there"))
{
    auto result = QSharedPointer<MessageSearchResult>::create();
    result->chatType = chatType;
    result->participants = participants;
    result->conversationContext = QStringLiteral("room-%1@example.test").arg(chatType);
    result->messageContext = QStringLiteral("msg-42");
    result->orderData = order;
    result->content = content;
    return result;
}

// The participant line: up to three names, the own card left out, unknown ids shown as they are,
// and the count of the others.
TEST_F(SearchFixture, ParticipantLines)
{
    ChatMessagesModel model(s.session.contactsManager(), s.session.commsSessionController());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    s.contacts()->putContact(QStringLiteral("13"), QStringLiteral("Cy Cole"), QStringLiteral("cy@example.test"));
    s.contacts()->putContact(QStringLiteral("14"), QStringLiteral("Di Dunn"), QStringLiteral("di@example.test"));
    struct Case {
        QStringList participants;
        QString line;
    };
    const QList<Case> cases{
        {{"0", "11", "12", "13", "14"}, "Ann Archer, Bo Brown, Cy Cole + 1 more"},
        {{"11", "12"}, "Ann Archer, Bo Brown"},
        {{"11", "stranger@example.test"}, "Ann Archer, stranger@example.test"},
        {{"11", "12", "13", "14", "x", "y"}, "Ann Archer, Bo Brown, Cy Cole + 3 more"},
        {{}, ""},
    };
    SearchResultList results;
    for (const Case& c : cases)
        results << messageResult(1, c.participants);
    model.setData(results);
    ASSERT_EQ(model.rowCount(), cases.size());
    for (int row = 0; row < cases.size(); ++row) {
        auto* message = qobject_cast<Message*>(model.index(row).data(331).value<QObject*>());
        ASSERT_TRUE(message);
        EXPECT_EQ(message->participantNames(), cases.at(row).line) << row;
        EXPECT_EQ(model.index(row).data(322).toInt(), 7);
    }
    // A named participant's new name reaches the line.
    auto* message = qobject_cast<Message*>(model.index(1).data(331).value<QObject*>());
    QSignalSpy changed(message, &Message::participantNamesChanged);
    auto* ann = qobject_cast<Ulm::Contacts::Contact*>(s.contacts()->getContact(QStringLiteral("11")).data());
    {
        UiTest::LogCapture lines;
        ann->setNames(QString(), QString(), QString(), QStringLiteral("Ann Bright"));
        EXPECT_EQ(message->participantNames(), QStringLiteral("Ann Bright, Bo Brown"));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_GE(lines.countStart(QtInfoMsg, "Search message participants:"), 1);
        // Another change of the contact leaves the names as they are.
        lines.clear();
        emit ann->changed();
        EXPECT_EQ(lines.countStart(QtInfoMsg, "Search message participants:"), 0);
        EXPECT_EQ(changed.count(), 1);
    }

    // A result that is missing, or no conversation, gets a row without a line; reading its order
    // data is refused with the failed check.
    UiTest::LogCapture log;
    model.setData({Ulm::Controllers::Search::SearchResultBasePtr(), ContactSearchResultPtr::create()});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.index(0).data().isValid());
    EXPECT_EQ(qobject_cast<Message*>(model.index(1).data(331).value<QObject*>())->participantNames(), QString());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("result failed")));

    // A second list with no entries: one removal notice, no rows.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setData({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(removed.count(), 1);
}

// Opening a message result asks the session core for the conversation that fits its chat type.
TEST_F(SearchFixture, OpeningAResultByChatType)
{
    ChatMessagesModel model(s.session.contactsManager(), s.session.commsSessionController());
    QSignalSpy chats(&model, &MessagesModel::createChat);
    QSignalSpy groupChats(&model, &MessagesModel::createGroupChat);
    struct Case {
        int chatType;
        int chat;      // createChat signals
        int groupChat; // createGroupChat signals
        int contacts;  // contacts handed to createChat
    };
    const Case cases[] = {{0, 1, 0, 1}, {6, 1, 0, 1}, {1, 0, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0},
                          {4, 1, 0, 2}, {5, 0, 0, 0}, {7, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chatType);
        chats.clear();
        groupChats.clear();
        auto result = messageResult(c.chatType, {"11", "12", "unknown"});
        qobject_cast<MessagingGroupSearchResult*>(result.data())->contextContact =
            s.contacts()->getContact(QStringLiteral("12"));
        model.setData({result});
        auto* message = qobject_cast<Message*>(model.index(0).data(331).value<QObject*>());
        ASSERT_TRUE(message);
        emit message->openConversation();
        ASSERT_EQ(chats.count(), c.chat);
        ASSERT_EQ(groupChats.count(), c.groupChat);
        if (c.chat) {
            EXPECT_EQ(chats.at(0).at(0).value<QList<Ulm::Contacts::ContactPtr>>().size(), c.contacts);
            EXPECT_EQ(chats.at(0).at(2).toString(), QStringLiteral("msg-42"));
        }
        if (c.groupChat) {
            EXPECT_EQ(groupChats.at(0).at(0).toString(), QStringLiteral("room-%1@example.test").arg(c.chatType));
            EXPECT_EQ(groupChats.at(0).at(1).toInt(), c.chatType);
            EXPECT_EQ(groupChats.at(0).at(2).toString(), QStringLiteral("msg-42"));
        }
    }
    // Without the session core's chat operations the request goes through its chat by address.
    const QStringList calls = s.session.commsSessionController()->calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("createChat bo@example.test"))) << calls.join(", ").toStdString();
}

// The search field's road in the main window: recent searches first, then the page's groups with
// contacts and messages from the scripted core, limited to their short lists; a view switch picks
// the fitting page.
TEST_F(SearchFixture, ManagerShowsContactsAndMessagesFromTheCore)
{
    QList<ContactSearchResultPtr> people;
    for (int i = 0; i < 12; ++i)
        people << person(QStringLiteral("Anna%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Nord"));
    s.controller()->setContacts(1, people);
    SearchResultList messages;
    for (int i = 0; i < 15; ++i)
        messages << messageResult(0, {"11"}, QString::number(i), i % 2 ? QStringLiteral("hi Anna") : QStringLiteral("hi all"));
    s.controller()->setMessages(messages);

    SearchManager manager(&s.session, s.controller(), &s.timeline, 0, nullptr);
    QAbstractItemModelTester pagesTester(manager.pagesModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_FALSE(manager.isShowingResults());
    EXPECT_EQ(manager.getModel(), manager.getModel());
    EXPECT_EQ(manager.getSelectionHandler(), nullptr);
    manager.setActive(true);
    manager.onActiveViewChanged(1); // Contacts
    SearchPage* contacts = manager.getPage(Page::Contacts);
    ASSERT_TRUE(contacts);
    EXPECT_EQ(manager.searchPagesModel()->getPage(manager.pageIndex()), contacts);

    QSignalSpy model(&manager, &SearchManager::modelChanged);
    manager.setSearchText(QStringLiteral("anna"));
    ASSERT_TRUE(model.wait(30000));
    EXPECT_EQ(manager.getModel(), contacts->selectionProxy());
    QAbstractItemModelTester groupsTester(manager.getModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(waitFor([&] { return !contacts->isSearching(); }));
    // "My Contacts" has no Anna; the directory shows its short list of 5, sorted.
    QStringList rows = rowNames(manager.getModel());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.first(), QStringLiteral("Anna00 Nord"));
    EXPECT_EQ(rows.last(), QStringLiteral("Anna04 Nord"));

    // The chat history view switches to the Messages page, which searches the current text.
    manager.onActiveViewChanged(4);
    SearchPage* messagesPage = manager.getPage(Page::Messages);
    ASSERT_TRUE(messagesPage);
    EXPECT_EQ(manager.searchPagesModel()->getPage(manager.pageIndex()), messagesPage);
    EXPECT_EQ(messagesPage->searchText(), QStringLiteral("anna"));
    ASSERT_TRUE(waitFor([&] { return !messagesPage->isSearching(); }));
    EXPECT_EQ(messagesPage->searches().value(0)->getModel()->rowCount(), 7) << "the messages with \"anna\"";
    EXPECT_EQ(manager.getModel()->rowCount(), 7);

    // Views without a page select the first page.
    for (int view : {6, 7, 8, 9, 10, 2}) {
        manager.onActiveViewChanged(view);
        EXPECT_EQ(manager.pageIndex(), 0) << view;
    }
    // The same index again emits nothing.
    QSignalSpy index(&manager, &SearchManager::pageIndexChanged);
    manager.setPageIndex(0);
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(manager.recentSearches()->texts(), QStringList{"anna"});
}

// The main window's search fields of one user keep one list of recent searches: a search in one
// never drops what another stored.
TEST_F(SearchFixture, SearchFieldsOfOneUserShareTheirRecentSearches)
{
    SearchManager first(&s.session, s.controller(), &s.timeline, 0, nullptr);
    SearchManager second(&s.session, s.controller(), &s.timeline, 0, nullptr);
    for (SearchManager* manager : {&first, &second}) {
        manager->onActiveViewChanged(1);
        manager->setActive(true);
    }
    first.setSearchText(QStringLiteral("a"));
    ASSERT_TRUE(waitFor([&] { return first.recentSearches()->texts() == QStringList{"a"}; }));
    second.setSearchText(QStringLiteral("b"));
    ASSERT_TRUE(waitFor([&] { return second.recentSearches()->texts() == QStringList({"b", "a"}); }));
    SearchManager later(&s.session, s.controller(), &s.timeline, 0, nullptr);
    EXPECT_EQ(later.recentSearches()->texts(), (QStringList{"b", "a"}));
    // Each field shows the current list at once, not only after a search of its own.
    EXPECT_EQ(first.recentSearches()->texts(), (QStringList{"b", "a"}));
    EXPECT_EQ(first.recentSearches()->rowCount(), 2);
    emit first.clearRecentSearches();
    EXPECT_EQ(second.recentSearches()->rowCount(), 0);
    EXPECT_EQ(later.recentSearches()->texts(), QStringList());
}

// Other contexts show results from the start and refuse to show recent searches.
TEST_F(SearchFixture, OtherContextsShowResultsFromTheStart)
{
    UiTest::LogCapture log;
    SearchManager manager(&s.session, s.controller(), nullptr, 4, nullptr);
    EXPECT_TRUE(manager.isShowingResults());
    EXPECT_TRUE(manager.isActive());
    EXPECT_FALSE(manager.getRecentSearchesGroup());
    manager.clearSearches();
    EXPECT_TRUE(manager.isShowingResults());
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, QStringLiteral("m_RecentSearchesGroups || show")));
}

// Recent searches: most recent first, at most five, one entry per text; stored on every change.
TEST(RecentSearches, ListRulesAndStoredForm)
{
    Ulm::Data::UserLocalDataDb data;
    {
        RecentSearhesModel model(&data);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        for (const char* text : {"one", "two", "one", "three", "four", "five", "six", "   "})
            model.addSearch(QString::fromUtf8(text));
        EXPECT_EQ(model.texts(), (QStringList{"six", "five", "four", "three", "one"}));
        EXPECT_EQ(model.index(0).data(322).toInt(), 8);
        EXPECT_EQ(RecentSearhesModel::decode(data.userSetting(80).toByteArray()), model.texts())
            << "written at once, not only when the model goes";
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.clear();
        model.clear();
        EXPECT_EQ(removed.count(), 1);
    }
    // Seven stored entries all load (with the failed check); the next text leaves five. A part
    // that is no Base64 is dropped.
    const QStringList seven{"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    QByteArray stored = RecentSearhesModel::encode(seven) + "|@@not base64@@";
    data.setUserSetting(80, stored);
    UiTest::LogCapture log;
    RecentSearhesModel model(&data);
    EXPECT_EQ(model.texts(), seven);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("oldSearchesList.count() <= sMaxSearchesCount failed")));
    model.addSearch(QStringLiteral("b"));
    EXPECT_EQ(model.texts(), (QStringList{"b", "a1", "a2", "a3", "a4"}));
}

class RecentSearchesProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-recent-searches"};
};

QString settingsFile()
{
    return QDir::homePath() + QStringLiteral("/.local/share/tessel-search-test/user_setting.ini");
}

// Texts with "|" and non-ASCII characters come back after a restart; the first run ends without
// destroying its model, as a crash would.
TEST_F(RecentSearchesProcess, TextsComeBackAfterARestart)
{
    const QStringList texts{QStringLiteral("a|b"), QStringLiteral("Zürich – 東京"), QStringLiteral("c++ | (089)")};
    EXPECT_EXIT(
        {
            Ulm::Data::UserLocalDataDb data;
            data.setFile(settingsFile());
            auto* model = new RecentSearhesModel(&data);
            for (const QString& text : texts)
                model->addSearch(text);
            UiTest::finish({}, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Data::UserLocalDataDb data;
            data.setFile(settingsFile());
            RecentSearhesModel model(&data);
            QStringList expected = texts;
            std::reverse(expected.begin(), expected.end());
            UiTest::check(failures, model.texts() == expected, QStringLiteral("read back: ") + model.texts().join("/"));
            UiTest::finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

} // namespace
