// The main window's QML tree driven through its own controls: the view strip, the list column's
// filter bar and the chat toasts.
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include "tests/ui/SessionWindow.h"

#include <gtest/gtest.h>

namespace {

using Ulm::Setting::Settings;

// A signed-in session's main window, activated and shown, on its first view.
struct TreeWindow : UiTest::SessionWindow {
    TreeWindow()
    {
        activate();
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get(), 30000);
    }
    // Found through the visual tree as well: a repeater's items have no QObject parent.
    QQuickItem* item(const char* name) const
    {
        const QString wanted = QLatin1String(name);
        QList<QQuickItem*> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* next = queue.takeFirst();
            if (next->objectName() == wanted)
                return next;
            queue << next->childItems();
        }
        return window->rootObject()->findChild<QQuickItem*>(wanted);
    }
    QObject* object(const char* name) const { return window->rootObject()->findChild<QObject*>(QLatin1String(name)); }
    // A left click in the middle of the named item; false when the item is missing or hidden.
    bool click(const char* name) const
    {
        QQuickItem* target = item(name);
        if (!target || !target->isVisible())
            return false;
        // Rows place their items when polished, before the next frame: a grab renders one now.
        window->grabWindow();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    QString state() const { return item("activeView")->state(); }

    bool exposed = false;
};

TEST(MainWindowTree, TheViewStripSwitchesViewsAndEachViewShowsItsList)
{
    TreeWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    QML::MainWindow& w = *t.window;
    struct Case {
        const char* button;
        const char* view;
        bool history;   // the history container shows
        bool contacts;  // the contact lists show
        bool settings;  // the settings cover the lists
        const char* newButton;  // the search row's "New ..." link of this view, if any
    };
    const Case cases[] = {
        {"tabButtonCalls", "callHistoryView", true, false, false, "newCallButton"},
        {"tabButtonContacts", "contactsView", false, true, false, "newContactButton"},
        {"tabButtonVoicemail", "voicemailHistoryView", true, false, false, "callVoicemailButton"},
        {"tabButtonMeetings", "conferenceView", true, false, false, nullptr},
        {"tabButtonSettings", "oldSettingsView", false, false, true, nullptr},
        {"tabButtonMessages", "chatHistoryView", true, false, false, "newMessageButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ASSERT_TRUE(t.click(c.button));
        EXPECT_EQ(t.state(), QLatin1String(c.view));
        EXPECT_EQ(w.currentViewName(), QLatin1String(c.view));
        QQuickItem* history = t.item("historyContainer");
        EXPECT_EQ(history->isVisible(), c.history);
        if (c.history) {
            EXPECT_EQ(history->property("historyView").toString(), QLatin1String(c.view));
        }
        // The contact lists are made when first shown: before that, no list shows.
        QQuickItem* lists = t.item("contactLists");
        EXPECT_EQ(lists && lists->isVisible(), c.contacts);
        EXPECT_EQ(t.item("settingsPanel")->isVisible(), c.settings);
        EXPECT_EQ(t.item("meetingsHeader")->isVisible(), QLatin1String(c.view) == QLatin1String("conferenceView"));
        for (const char* link : {"newCallButton", "newContactButton", "callVoicemailButton", "newMessageButton"})
            EXPECT_EQ(t.item(link)->isVisible(), c.newButton && qstrcmp(link, c.newButton) == 0) << link;
    }
    // Without busy-lamp support there is no BLF button.
    EXPECT_FALSE(t.item("tabButtonBLF")->isVisible());
    EXPECT_EQ(t.warnings, QStringList());
}

TEST(MainWindowTree, DeleteInTheCallFilterBarResetsTheFilterAndStartsEditing)
{
    TreeWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    QML::MainWindow& w = *t.window;
    ASSERT_TRUE(t.click("tabButtonCalls"));
    EXPECT_FALSE(t.item("filterBar")->isVisible());
    ASSERT_TRUE(t.click("filterToggle"));
    ASSERT_TRUE(t.item("filterBar")->isVisible());
    ASSERT_TRUE(t.click("filterEntryMissed"));
    EXPECT_EQ(w.callLogFilter(), 1);
    ASSERT_TRUE(t.click("filterEntryDelete"));
    EXPECT_EQ(w.callLogFilter(), 0);
    EXPECT_TRUE(t.object("historyContainer")->property("editing").toBool());
    // While editing, the bar takes no clicks.
    ASSERT_TRUE(t.click("filterEntryPlaced"));
    EXPECT_EQ(w.callLogFilter(), 0);
    // Another view ends the editing; coming back finds the bar closed.
    ASSERT_TRUE(t.click("tabButtonMessages"));
    EXPECT_FALSE(t.object("historyContainer")->property("editing").toBool());
    ASSERT_TRUE(t.click("tabButtonCalls"));
    EXPECT_FALSE(t.item("filterBar")->isVisible());
    // Hiding the bar puts its filter back to all.
    ASSERT_TRUE(t.click("filterToggle"));
    ASSERT_TRUE(t.click("filterEntryReceived"));
    EXPECT_EQ(w.callLogFilter(), 3);
    ASSERT_TRUE(t.click("filterToggle"));
    EXPECT_FALSE(t.item("filterBar")->isVisible());
    EXPECT_EQ(w.callLogFilter(), 0);
    EXPECT_EQ(t.warnings, QStringList());
}

// A message from an unknown sender gets a temporary contact while its toast is open; once no toast
// or tab shows it, the next message lets the core free it.
TEST(MainWindowTree, TemporaryContactsOfUnknownSendersLastWhileAToastShowsThem)
{
    TreeWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    QObject* root = t.window->rootObject();
    Ulm::Contacts::Contacts* contacts = t.session->contactsManager().data();
    const auto toasts = [&] {
        QList<QObject*> list;
        for (const QVariant& toast : root->property("openChatToasts").toList())
            list << toast.value<QObject*>();
        return list;
    };
    const auto contactOf = [](QObject* toast) { return toast->property("contact").value<QObject*>(); };
    t.window->chatMessageReceived(QStringLiteral("5550001111"), {}, QStringLiteral("chat-a|one"));
    t.window->chatMessageReceived(QStringLiteral("5550001111"), {}, QStringLiteral("chat-a|two"));
    ASSERT_EQ(toasts().size(), 2);
    QPointer<QObject> first = contactOf(toasts().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(contactOf(toasts().at(1)), first.data()) << "one contact per sender";
    const int disposed = contacts->disposedContacts();

    // Another sender while the first one's toasts are open: both stay.
    t.window->chatMessageReceived(QStringLiteral("5550002222"), {}, QStringLiteral("chat-b|hi"));
    EXPECT_EQ(contacts->disposedContacts(), disposed);
    for (QObject* toast : toasts())
        QMetaObject::invokeMethod(toast, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().isEmpty(); }, 30000));
    // The toasts closed: the next message frees the contacts nobody shows.
    t.window->chatMessageReceived(QStringLiteral("5550003333"), {}, QStringLiteral("chat-c|hi"));
    EXPECT_EQ(contacts->disposedContacts(), disposed + 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 30000)) << "the first sender's contact is freed";
    t.window->chatMessageReceived(QStringLiteral("5550001111"), {}, QStringLiteral("chat-a|back"));
    ASSERT_EQ(toasts().size(), 2);
    EXPECT_NE(contactOf(toasts().at(1)), nullptr) << "a sender coming back gets a contact again";
}

TEST(MainWindowTree, AChatMessageRaisesAToastUnlessItsChatIsOnScreen)
{
    TreeWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    QObject* root = t.window->rootObject();
    root->setProperty("currentChatId", QStringLiteral("chat-1"));
    auto receive = [&](const QString& message) {
        QVariant toast;
        QMetaObject::invokeMethod(root, "chatMessageReceived", Q_RETURN_ARG(QVariant, toast),
                                  Q_ARG(QVariant, message), Q_ARG(QVariant, QStringLiteral("2145557878")),
                                  Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        return toast.value<QObject*>();
    };
    t.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.window.get(), 30000));
    EXPECT_EQ(receive(QStringLiteral("chat-1|on screen")), nullptr);
    EXPECT_EQ(root->property("openChatToastCount").toInt(), 0);
    // Another chat raises a toast with the text after the bar.
    QObject* toast = receive(QStringLiteral("chat-2|hello|there"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->property("text").toString(), QStringLiteral("hello|there"));
    EXPECT_EQ(toast->property("number").toString(), QStringLiteral("2145557878"));
    EXPECT_EQ(root->property("openChatToastCount").toInt(), 1);
    // The chat on screen while the window is hidden (another window took the focus) raises one too.
    t.window->hide();
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
    ASSERT_TRUE(t.window->property("windowHidden").toBool());
    EXPECT_NE(receive(QStringLiteral("chat-1|while hidden")), nullptr);
    EXPECT_EQ(root->property("openChatToastCount").toInt(), 2);
    QMetaObject::invokeMethod(toast, "close");
    EXPECT_EQ(root->property("openChatToastCount").toInt(), 1);
    EXPECT_EQ(t.warnings, QStringList());
}

} // namespace

namespace {

// The window's open pop-up menu (its context menu over the menu model), entry by entry with texts.
QList<QPair<QObject*, QString>> openMenuEntries(QML::MainWindow& window)
{
    QList<QPair<QObject*, QString>> entries;
    QObject* menu = window.rootObject() ? window.rootObject()->property("contextMenu").value<QObject*>() : nullptr;
    if (!menu || !menu->property("__popupVisible").toBool())
        return entries;
    QQmlListReference items(menu, "items");
    for (int i = 0; i < items.count(); ++i) {
        QObject* entry = items.at(i);
        if (entry && entry->property("visible").toBool() && entry->property("text").isValid()
            && !entry->property("text").toString().isEmpty())
            entries << qMakePair(entry, entry->property("text").toString());
    }
    return entries;
}

QStringList texts(const QList<QPair<QObject*, QString>>& entries)
{
    QStringList found;
    for (const auto& entry : entries)
        found << entry.second;
    return found;
}

// A right click on the Calls button offers "Mark All as Viewed" (the calls and voicemails), and on
// the Messages button "Mark All as Read"; each clears what it names and nothing else.
TEST(MainWindowTree, TheViewButtonsMenusMarkTheHistoryAsViewed)
{
    TreeWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    QML::MainWindow& w = *t.window;
    // The configuration that offers the voicemail and chat entries.
    t.client->getConfig()->setValue(154, true);
    t.client->getConfig()->setValue(162, true);
    Ulm::Models::Timeline* timeline = w.getTimelineModel();
    ASSERT_NE(timeline, nullptr);
    auto* call = new Ulm::Models::TimelineEntryCall;
    call->setMissed(true);
    call->setHasNewComms(true);
    auto* chat = new Ulm::Models::TimelineEntryChat;
    chat->setChatId(QStringLiteral("c1"));
    chat->setHasNewComms(true);
    auto* voicemail = new Ulm::Models::TimelineEntryVoiceMail;
    voicemail->setHasNewComms(true);
    timeline->addEntry(call);
    timeline->addEntry(chat);
    timeline->addEntry(voicemail);
    const QPointer<Ulm::Models::TimelineEntry> calls(call), chats(chat), voicemails(voicemail);

    const auto rightClick = [&](const char* name) {
        QQuickItem* button = t.item(name);
        if (!button || !button->isVisible())
            return false;
        w.grabWindow();
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&w, Qt::RightButton, Qt::NoModifier, centre.toPoint());
        return true;
    };
    const auto choose = [&](const QString& text) {
        for (const auto& entry : openMenuEntries(w)) {
            if (entry.second == text)
                return QMetaObject::invokeMethod(entry.first, "trigger");
        }
        return false;
    };
    const QString view = t.state();

    ASSERT_TRUE(rightClick("tabButtonCalls"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openMenuEntries(w).isEmpty(); }, 30000));
    EXPECT_EQ(texts(openMenuEntries(w)), (QStringList{QStringLiteral("Mark All as Viewed"), QStringLiteral("Mark Calls as Viewed"),
                                                      QStringLiteral("Mark Voicemails as Viewed")}));
    ASSERT_TRUE(choose(QStringLiteral("Mark All as Viewed")));
    ASSERT_TRUE(calls && chats && voicemails);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !calls->hasNewComms() && !voicemails->hasNewComms(); }, 30000));
    EXPECT_TRUE(chats->hasNewComms());
    EXPECT_EQ(t.state(), view);

    ASSERT_TRUE(rightClick("tabButtonMessages"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts(openMenuEntries(w)) == QStringList{QStringLiteral("Mark All as Read")}; }, 30000))
        << texts(openMenuEntries(w)).join('|').toStdString();
    ASSERT_TRUE(choose(QStringLiteral("Mark All as Read")));
    ASSERT_TRUE(chats);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chats->hasNewComms(); }, 30000));
    EXPECT_EQ(t.state(), view);
    EXPECT_TRUE(t.warnings.isEmpty()) << t.warnings.join('\n').toStdString();
}

} // namespace

namespace {

// Translates the main window's "Directory" (and nothing else).
class DirectoryTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        return qstrcmp(context, "QML::MainWindow") == 0 && qstrcmp(sourceText, "Directory") == 0
                   ? QStringLiteral("Verzeichnis")
                   : QString();
    }
};

// With a directory search configured the window has a Directory group over the enterprise
// directory's results, which lists the directory once the directory view shows, and which is
// named again when the language changes.
TEST(MainWindowDirectory, TheDirectoryGroupListsTheDirectoryAndFollowsTheLanguage)
{
    UiTest::SessionWindow t([](Ulm::Sessions::SessionManagerBase* session) { session->config()->setValue(225, true); });
    ASSERT_TRUE(t.activate());
    QML::MainWindow& w = *t.window;
    ASSERT_NE(w.directoryGroup(), nullptr);
    EXPECT_EQ(w.directoryGroup()->getName(), QStringLiteral("Directory"));
    Ulm::Controllers::Search::SearchController* controller = t.session->searchController();
    ASSERT_NE(controller, nullptr);
    auto person = Ulm::Controllers::Search::ContactSearchResultPtr::create();
    person->firstName = QStringLiteral("Priya");
    person->lastName = QStringLiteral("Raman");
    person->displayName = QStringLiteral("Priya Raman");
    person->phone = QStringLiteral("+15550100");
    controller->setContacts(2, {person});
    w.showEnterpriseDirectory();
    Ulm::Models::SelectionHandler* shown = w.listProxy(QStringLiteral("contacts"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->rowCount() == 1; }, 30000)) << shown->rowCount();

    DirectoryTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w, &change);
    EXPECT_EQ(w.directoryGroup()->getName(), QStringLiteral("Verzeichnis"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendEvent(&w, &change);
    EXPECT_EQ(w.directoryGroup()->getName(), QStringLiteral("Directory"));
}

} // namespace
