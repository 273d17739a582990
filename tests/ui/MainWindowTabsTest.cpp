// The communication area's tabs as the main window closes them: the chat tabs of deleted
// conversations, the call sessions of deleted call entries, and every tab when the area is reset.
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Controllers::CommunicationSession;

// Puts sessions of its own making straight into the window's tab model, so a test decides which
// tabs exist before it calls the window's closing methods. The helpers hand back raw session
// pointers. The tests keep them in QPointers, because a session can be freed while its tab is
// being closed.
struct TabsWindow : UiTest::SessionWindow {
    // The result of activate() is not used here, since a gtest ASSERT cannot return from a
    // constructor. Each test therefore asserts w.activated before it does anything else.
    TabsWindow() { activate(); }
    Models::TabbedCommunicationsModel& tabs() const { return *windows->tabbedCommunicationsModel(); }
    // Looks the id up before adding it, so two tabs for one id share a single contact. The call
    // and the chat of "7" below depend on that.
    Ulm::Contacts::ContactPtr contact(const QString& id) const
    {
        Ulm::Contacts::Contacts* store = session->contactsManager().data();
        if (Ulm::Contacts::ContactPtr known = store->getContact(id))
            return known;
        return store->putContact(id, QStringLiteral("Person ") + id, QString());
    }
    // A chat session's tab; chatId null: the chat has no identifier yet.
    CommunicationSession* chatTab(const QString& contactId, const QString& chatId)
    {
        auto* chat = new Ulm::Controllers::ChatInterface(0);
        // The test is isNull(), not isEmpty(): an empty but non-null chatId still gives the chat
        // an identity.
        if (!chatId.isNull())
            chat->setIdentity(chatId, contactId, QString(), contactId);
        CommunicationSession* s = session->commsSessionController()->startSession(
                contact(contactId), CommunicationSession::Chat, false, 0, nullptr, chat);
        addTab(s);
        return s;
    }
    CommunicationSession* callTab(const QString& contactId)
    {
        // An empty contactId starts a session with a null contact, a call from nobody known. No
        // call object is passed either, so the session has no call under way until a test sets
        // one.
        CommunicationSession* s = session->commsSessionController()->startSession(
                contactId.isEmpty() ? Ulm::Contacts::ContactPtr() : contact(contactId), CommunicationSession::Call, false);
        addTab(s);
        return s;
    }
    void addTab(CommunicationSession* s)
    {
        auto* tab = new Utils::CommunicationSessionUiData(s, factory.get(), session, nullptr, windows.get());
        tabs().addTab(tab);
    }
    // The chat identifiers of the chat tabs, in row order ("-" for a tab of another kind).
    QStringList tabChats() const
    {
        QStringList ids;
        for (int row = 0; row < tabs().count(); ++row) {
            // The cast gives null for a tab that holds no session, such as a web tab. That tab and
            // a session without a chat interface both come out as "-", so the list keeps one entry
            // per row.
            auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tabs().tabAt(row));
            CommunicationSession* s = uiData ? uiData->getSession() : nullptr;
            ids << (s && s->getChatInterface() ? s->getChatInterface()->chatId() : QStringLiteral("-"));
        }
        return ids;
    }
    static int count(const CommunicationSession* s, const char* call)
    {
        // A null session counts as 0 rather than crashing. A caller that expects 1 from a session
        // that may already be freed has to test isNull() first.
        return s ? s->calls().count(QLatin1String(call)) : 0;
    }
};

TEST(MainWindowTabs, DeletedConversationsCloseTheirChatTabs)
{
    struct Case {
        const char* what;
        QStringList ids;
        QStringList remaining;
    };
    // Five tabs stand before each case: four chats and one call, which reads as "-". Listing c1
    // leaves the other four. With c1 and c2 side by side, a loop that steps to the next row after
    // removing one would pass over c2. Naming c3 twice must still ask its session only once.
    const Case cases[] = {
        {"an empty list closes nothing", {}, {"c1", "c2", "newConversation", "c3", "-"}},
        {"a listed chat keeps the draft", {"c1"}, {"c2", "newConversation", "c3", "-"}},
        {"two adjacent listed chats", {"c1", "c2"}, {"newConversation", "c3", "-"}},
        {"one chat named twice", {"c3", "c3"}, {"c1", "c2", "newConversation", "-"}},
        {"the draft named closes the draft only", {"newConversation"}, {"c1", "c2", "c3", "-"}},
        {"an unknown chat closes nothing", {"c9"}, {"c1", "c2", "newConversation", "c3", "-"}},
        {"a name differing in case closes nothing", {"C1"}, {"c1", "c2", "newConversation", "c3", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that neither closed tabs nor recorded calls carry over to
        // the next one.
        TabsWindow w;
        ASSERT_TRUE(w.activated);
        // A braced list is evaluated left to right, so the tabs are added in the order written and
        // c1 and c2 are neighbours.
        QList<QPointer<CommunicationSession>> chats{w.chatTab("1", "c1"), w.chatTab("2", "c2"),
                                                    w.chatTab("3", "newConversation"), w.chatTab("4", "c3")};
        w.callTab("5");
        // The comparison is about which tabs are left, not about their rows. The list is taken by
        // value because sort() works in place.
        const auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        // Checked before the deletion, so that a tab that was never added cannot pass for a closed
        // one.
        ASSERT_EQ(sorted(w.tabChats()), sorted({"c1", "c2", "newConversation", "c3", "-"}));
        w.window->deleteTimelineChatIds(c.ids);
        // Read straight after the call with no event loop in between: the chat tabs have to be
        // gone when deleteTimelineChatIds returns.
        EXPECT_EQ(sorted(w.tabChats()), sorted(c.remaining));
        for (const QPointer<CommunicationSession>& chat : chats) {
            // The chat interface is read after the tab has gone, so the session has to outlive its
            // tab here. For the list {"c1"}, c1 expects one closeChat and the other three expect
            // none.
            const bool closed = !c.remaining.contains(chat->getChatInterface()->chatId());
            EXPECT_EQ(TabsWindow::count(chat, "closeChat"), closed ? 1 : 0) << chat->getChatInterface()->chatId().toStdString();
        }
    }
}

TEST(MainWindowTabs, DeletedCallEntriesCloseOnlyTheCallSessionsOfTheirContacts)
{
    TabsWindow w;
    ASSERT_TRUE(w.activated);
    QPointer<CommunicationSession> call = w.callTab("7");
    QPointer<CommunicationSession> other = w.callTab("8");
    // Same contact as the first call, so only the kind of session tells the two apart.
    QPointer<CommunicationSession> chat = w.chatTab("7", "c7");
    QPointer<CommunicationSession> anonymous = w.callTab(QString());
    w.windows->openTabSettings();
    const int tabs = w.tabs().count();

    // 7 matches the contact "7"; 9 belongs to no tab and must do no harm.
    w.window->deleteTimelineCallIds({7, 9});
    EXPECT_EQ(TabsWindow::count(call, "close"), 1);
    EXPECT_EQ(TabsWindow::count(other, "close"), 0);
    EXPECT_EQ(TabsWindow::count(chat, "close"), 0) << "a chat session stays";
    EXPECT_EQ(TabsWindow::count(anonymous, "close"), 0);
    EXPECT_EQ(w.tabs().count(), tabs) << "tabs go when the core ends their sessions";
    w.window->deleteTimelineCallIds({});
    EXPECT_EQ(TabsWindow::count(other, "close"), 0);
}

TEST(MainWindowTabs, ResettingTheAreaAsksEveryTabToClose)
{
    TabsWindow w;
    ASSERT_TRUE(w.activated);
    // Without tabs nothing is announced.
    QSignalSpy counts(&w.tabs(), &Models::TabbedCommunicationsModel::countChanged);
    w.window->removeAllCommunications();
    EXPECT_TRUE(counts.isEmpty());

    QPointer<CommunicationSession> first = w.chatTab("1", "c1");
    QPointer<CommunicationSession> second = w.callTab("2");
    // A tab that closes at once when asked.
    auto* web = new Utils::WebTabData(QStringLiteral("https://example.com/"), w.windows.get());
    // The slot runs inside the emission of closeTab, so the model loses a row while
    // removeAllCommunications is still at work. The tab model is the connection's context, so the
    // connection ends with it.
    QObject::connect(web, &Utils::TabData::closeTab, &w.tabs(), [&w, web] { w.tabs().removeTab(web); });
    w.tabs().addTab(web);
    // Drops what adding the three tabs announced, leaving only the signals of the reset.
    counts.clear();
    w.window->removeAllCommunications();
    EXPECT_EQ(w.tabs().count(), 2) << "the web tab went at once";
    ASSERT_FALSE(counts.isEmpty());
    // The last signal is the one that counts: three tabs less the web tab is 2.
    EXPECT_EQ(counts.last().first().toInt(), 2);
    // The sessions are closed a moment later (their tabs go when the core ends them).
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Freed or asked exactly once are both good outcomes. isNull() comes first because a freed
        // session counts 0 and would never meet the second test.
        return (first.isNull() || TabsWindow::count(first, "close") == 1)
                && (second.isNull() || TabsWindow::count(second, "close") == 1);
    }, 5000));
    EXPECT_TRUE(first.isNull() || TabsWindow::count(first, "close") == 1);
}

// A session whose call is under way keeps its tab when the area is cleared: closing it would end
// the call. The other tabs are asked as before.
TEST(MainWindowTabs, ResettingTheAreaKeepsACallUnderWay)
{
    TabsWindow w;
    ASSERT_TRUE(w.activated);
    QPointer<CommunicationSession> chat = w.chatTab("1", "c1");
    QPointer<CommunicationSession> call = w.callTab("2");
    // The call object is what sets this session apart from the one for "3", which has none and is
    // asked to close.
    call->setCallObject(new Ulm::MediaEngine::Call(7, Ulm::MediaEngine::Call::Audio));
    QPointer<CommunicationSession> ended = w.callTab("3");
    w.window->removeAllCommunications();
    // Waiting for the other two lets the delayed closing run first, so the 0 expected below means
    // the call was passed over and not merely still pending.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return (chat.isNull() || TabsWindow::count(chat, "close") == 1)
                && (ended.isNull() || TabsWindow::count(ended, "close") == 1);
    }, 60000));
    // Has to stop the test: a freed session would also count 0 closes, and hasEnded() would be
    // called on null.
    ASSERT_FALSE(call.isNull());
    EXPECT_EQ(TabsWindow::count(call, "close"), 0);
    EXPECT_FALSE(call->hasEnded());
}

// The tab strip's item that shows the tab, and an item inside it, through the visual tree (a
// repeater's items have no QObject parent).
QQuickItem* itemOfTab(const TabsWindow& w, const Utils::TabData* tab)
{
    QList<QQuickItem*> queue{w.window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        // The name is the same for every tab's item, so the tabData property decides which one is
        // meant.
        if (next->objectName() == QLatin1String("communicationTab")
            && next->property("tabData").value<QObject*>() == tab)
            return next;
        queue << next->childItems();
    }
    return nullptr;
}

QQuickItem* inside(QQuickItem* item, const char* name)
{
    QList<QQuickItem*> queue{item};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        // The search starts with the item itself and goes level by level, so the match nearest to
        // it wins. A null item gives null.
        if (next && next->objectName() == QLatin1String(name))
            return next;
        if (next)
            queue << next->childItems();
    }
    return nullptr;
}

TEST(MainWindowTabs, ATabShowsItsCallsStateAndMarksAndItsChatsUnreadMessages)
{
    TabsWindow w;
    ASSERT_TRUE(w.activated);
    // Shown, so that the tab strip lays its tabs out.
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get(), 30000));
    auto* call = new Ulm::MediaEngine::Call(71);
    call->setState(1);
    CommunicationSession* calling = w.session->commsSessionController()->startSession(
            w.contact("7"), CommunicationSession::Call, false, 0, call);
    // Built here instead of through addTab, because itemOfTab needs the tab's pointer to find its
    // item.
    auto* callTab = new Utils::CommunicationSessionUiData(calling, w.factory.get(), w.session, nullptr, w.windows.get());
    w.tabs().addTab(callTab);

    auto* chat = new Ulm::Controllers::ChatInterface(0);
    chat->setIdentity(QStringLiteral("c8"), QStringLiteral("8"), QString(), QStringLiteral("8"));
    CommunicationSession* chatting = w.session->commsSessionController()->startSession(
            w.contact("8"), CommunicationSession::Chat, false, 0, nullptr, chat);
    auto* chatTab = new Utils::CommunicationSessionUiData(chatting, w.factory.get(), w.session, nullptr, w.windows.get());
    auto* rows = new Models::Chat::MessageModel(chat->getMessageModel(), chatting, nullptr, w.session->contactsManager());
    chatTab->setMessageModel(rows);
    w.tabs().addTab(chatTab);

    QQuickItem* callItem = nullptr;
    QQuickItem* chatItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        callItem = itemOfTab(w, callTab);
        chatItem = itemOfTab(w, chatTab);
        return callItem && chatItem && callItem->isVisible() && chatItem->isVisible();
    }, 20000)) << "the tab strip shows both tabs";
    // "(missing)" keeps an absent item apart from an empty text, which the chat tab's state is
    // expected to have.
    const auto text = [](QQuickItem* tab, const char* name) {
        QQuickItem* item = inside(tab, name);
        return item ? item->property("text").toString() : QStringLiteral("(missing)");
    };
    // An item's visible property is also false when a parent is hidden, so this tells whether the
    // mark can really be seen. An absent item counts as not shown.
    const auto shown = [](QQuickItem* tab, const char* name) {
        QQuickItem* item = inside(tab, name);
        return item && item->property("visible").toBool();
    };

    // The call's state follows the call; the chat tab has none.
    EXPECT_EQ(text(callItem, "communicationTabCallState"), "Calling");
    call->setState(3);
    EXPECT_EQ(text(callItem, "communicationTabCallState"), "In a Call");
    call->toggleHold();
    EXPECT_EQ(text(callItem, "communicationTabCallState"), "On Hold");
    EXPECT_EQ(text(chatItem, "communicationTabCallState"), "");

    // The marks: recording while recorded (not while paused), the lock while secure.
    EXPECT_FALSE(shown(callItem, "CallRecordingIndicator"));
    call->setCallRecordingState(1);
    EXPECT_TRUE(shown(callItem, "CallRecordingIndicator"));
    call->setCallRecordingState(2);
    EXPECT_FALSE(shown(callItem, "CallRecordingIndicator"));
    EXPECT_FALSE(shown(callItem, "CallSecurityIndicator"));
    call->setSecure(true);
    EXPECT_TRUE(shown(callItem, "CallSecurityIndicator"));
    // A call that is over shows no marks.
    call->setState(0);
    // The call is still secure and the lock showed just before, so it is the state that hides it.
    EXPECT_FALSE(shown(callItem, "CallSecurityIndicator"));

    // The chat's unread messages are counted on its tab until they are seen.
    EXPECT_FALSE(shown(chatItem, "communicationTabUnread"));
    chat->receive(QStringLiteral("hi"));
    chat->receive(QStringLiteral("are you there?"));
    EXPECT_TRUE(shown(chatItem, "communicationTabUnread"));
    EXPECT_EQ(text(chatItem, "communicationTabUnreadCount"), "2");
    EXPECT_FALSE(shown(callItem, "communicationTabUnread"));
    // Both messages came before this moment, so a last visible date of now covers them and the
    // mark goes.
    rows->lastVisibleDateChanged(QDateTime::currentDateTime());
    EXPECT_FALSE(shown(chatItem, "communicationTabUnread"));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
