// Starting calls and chats from the main window, read from what the core's actions recorded: the
// contact, the number's key and index, the chat type and the group, and what is refused. Also
// the voicemail synchronisation and the removal of the playback copies as the views change.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::GroupChatEntry;
using Ulm::Actions::Provider;
using Ulm::Contacts::Contact;
using Ulm::Setting::Settings;

// The numbers are bare digits so that a test can compare them directly with what a trigger or a
// contact holds. Where punctuation or a country code matters, the test spells that form out
// itself, such as "(555) 123-4567" for this number.
const QString kAliceWork = QStringLiteral("5551234567");
const QString kAliceMobile2 = QStringLiteral("5559990001");
const QString kAlicePremium = QStringLiteral("9005550000");
const QString kOwnNumber = QStringLiteral("5557654321");
const QString kUnknown = QStringLiteral("5550000000");

// A signed-in session's activated main window with one contact, Alice (id 7): a work number
// (key 27), two mobile numbers (key 28, the second her favourite's number) and a premium number
// (key 29); the own contact holds the own number.
struct CallsWindow {
    // The steps build on each other: the client needs its configuration before the session opens,
    // and Alice is complete before the window exists. A constructor cannot use the ASSERT macros,
    // which return from the function, so the outcome is kept in activated and each test asserts it
    // first.
    CallsWindow()
        : client(new Ulm::Client(nullptr, nullptr))
    {
        Settings::reset();
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        contacts = session->contactsManager().data();
        alice = contacts->putContact(QStringLiteral("7"), QStringLiteral("Alice"), QStringLiteral("sip:alice@x"))
                        .staticCast<Contact>();
        alice->setPropertyValue(27, kAliceWork);
        // The position in this list is the index the tests expect: "5559990000" is key 28, index
        // 0, and kAliceMobile2 is key 28, index 1. Reordering the list would break the favourite
        // and second-mobile cases.
        alice->setPropertyValue(28, QStringList{QStringLiteral("5559990000"), kAliceMobile2});
        alice->setPropertyValue(29, kAlicePremium);
        alice->setDefaultPhoneNumber(kAliceMobile2);
        // Although the own contact holds this number under key 27, calls and chats to it are
        // expected on a temporary contact at key 90, so the own contact is never taken as the
        // other party.
        contacts->getOwnContact()->setPropertyValue(27, kOwnNumber);
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(), session->ftController()));
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
        // wait() counts only an emission that arrives while it runs, so the view has to become
        // ready from the event loop after activate() returns. If activate() returns false, the &&
        // skips the wait of up to 30 seconds.
        QSignalSpy ready(window.get(), &QML::MainWindow::activeViewReady);
        activated = window->activate() && ready.wait(30000);
    }
    ~CallsWindow()
    {
        // The view switches' background clean-ups end here, their threads joined.
        QThreadPool::globalInstance()->waitForDone();
        // The teardown runs against the order of construction. The window was given raw pointers
        // to the factory, the window manager and the client, and the factory one to the window
        // manager, so each user goes before what it points to.
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        // Objects released with deleteLater() are destroyed only when their event is delivered. No
        // event loop is sure to run between two tests, so the events are delivered here, before
        // the next window is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The settings are static and outlive the window. Without this reset a value such as the
        // UCaaS variant set by one test would reach the next one.
        Settings::reset();
    }
    Provider& provider() const { return *window->contactActionsProvider(); }
    // Reads the recorded triggers and empties the record, so each call returns just what was
    // started since the last one. A step that skips it leaves its triggers to be counted in the
    // next step.
    QList<Provider::Trigger> takeTriggers() const
    {
        const QList<Provider::Trigger> triggers = provider().triggers();
        provider().clearTriggers();
        return triggers;
    }

    std::unique_ptr<Ulm::Client> client;
    // The session and the contacts are borrowed through the client, so both pointers must not be
    // used after client.reset().
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    Ulm::Contacts::Contacts* contacts = nullptr;
    // This shared reference is released after the destructor's body has run, hence after the
    // client is gone.
    QSharedPointer<Contact> alice;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
    bool activated = false;
};

// What one start should have recorded: no trigger ("" contact), or one trigger on Alice ("7"),
// on a new temporary contact ("temporary") at key and index.
struct Expected {
    // With an empty contact the other three fields are ignored, so the tables fill them with
    // zeros.
    const char* contact;
    int action;
    int key;
    int index;
};

// Compares one start's triggers with the expected row. The number matters only for a temporary
// contact, which must hold it as its single value under key 90. An ASSERT in here leaves only this
// helper, so a caller that goes on to use triggers.first() has to check for an empty list itself.
void expectOneTrigger(const CallsWindow& w, const QList<Provider::Trigger>& triggers, const Expected& e,
                      const QString& number)
{
    if (QLatin1String(e.contact).isEmpty()) {
        EXPECT_TRUE(triggers.isEmpty()) << "nothing may start";
        return;
    }
    ASSERT_EQ(triggers.size(), 1);
    const Provider::Trigger& t = triggers.first();
    EXPECT_EQ(t.data.getId(), e.action);
    EXPECT_EQ(t.data.getContactPropertyType(), e.key);
    EXPECT_EQ(t.data.getContactPropertyTypeIndex(), e.index);
    if (QLatin1String(e.contact) == QLatin1String("temporary")) {
        // The cast yields null if the source is some other kind of object than a contact. The
        // source is a raw pointer that is read here, so the check belongs right after the start,
        // while the contact still exists.
        auto* temporary = dynamic_cast<Ulm::Contacts::IContact*>(t.source);
        ASSERT_NE(temporary, nullptr);
        EXPECT_TRUE(temporary->isTemporary());
        EXPECT_EQ(temporary->getPropertyValue(90).toStringList(), QStringList(number))
                << "the temporary contact holds the number as it was given";
        EXPECT_NE(temporary, w.alice.data());
    } else {
        EXPECT_EQ(t.contactId, QLatin1String(e.contact));
    }
}

TEST(MainWindowCalls, ActionSetUpOffersTheCommunicationActions)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    using Id = Action::Id;
    // Comparing the lists checks the order as well as the members: 6 comes before 5 here, and a
    // sorted list would fail.
    EXPECT_EQ(w.provider().acceptedActions(),
              (QList<Id>{Id(3), Id(4), Id(6), Id(5), Id(18), Id(19), Id(34), Id(35), Id(36)}));
    ASSERT_NE(w.window->dialpadContact(), nullptr);
    EXPECT_TRUE(w.window->dialpadContact()->isTemporary());
    EXPECT_EQ(w.window->statusBarActionsProvider()->actionSource(), w.window->contactSourceComposite());
    EXPECT_EQ(w.window->activeCommsSourceComposite()->ownIdentity(), w.contacts->getOwnContact()->getAddress());
}

// Runs each number through the audio or video entry point and checks both ends: the trigger the
// provider recorded and the signal the session sent. A number that a stored contact holds resolves
// to that contact's key and index, and any other non-empty text goes to a temporary contact at key
// 90, index 0. So "555123456", one digit short of Alice's work number, does not count as hers.
TEST(MainWindowCalls, TypedNumbersCallTheirHolderOrATemporaryContact)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    struct Case {
        QString number;
        bool video;
        Expected expected;
    };
    // The back end passes the number as it gets it (the calling window normalises what the user
    // typed); the core refuses what it cannot dial.
    const Case cases[] = {
        {kAliceWork, false, {"7", Action::AudioCall, 27, 0}},
        {QStringLiteral("(555) 123-4567"), false, {"7", Action::AudioCall, 27, 0}},
        {kAliceMobile2, true, {"7", Action::VideoCall, 28, 1}},
        {kUnknown, false, {"temporary", Action::AudioCall, 90, 0}},
        {kUnknown, true, {"temporary", Action::VideoCall, 90, 0}},
        {QStringLiteral("CALLME"), false, {"temporary", Action::AudioCall, 90, 0}},
        {QStringLiteral("555123456"), false, {"temporary", Action::AudioCall, 90, 0}},
        {QStringLiteral("19005551234"), false, {"temporary", Action::AudioCall, 90, 0}}, // a premium code is called
        {kOwnNumber, false, {"temporary", Action::AudioCall, 90, 0}},
        {QString(), false, {"", 0, 0, 0}},
    };
    QSignalSpy reached(w.session, &Ulm::Sessions::SessionManagerBase::communicationStarted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + (c.video ? " video" : " audio"));
        // The spy collects signals over the whole loop, so it is emptied for each case to make the
        // count of one below meaningful.
        reached.clear();
        if (c.video)
            w.window->krwVideoCallEnteredNumber(c.number);
        else
            w.window->krwCallEnteredNumber(c.number);
        const QList<Provider::Trigger> triggers = w.takeTriggers();
        expectOneTrigger(w, triggers, c.expected, c.number);
        // An empty list is right for the empty number, and after a failed helper check it would
        // make first() invalid. Both end the case here.
        if (triggers.isEmpty())
            continue;
        // The session's simulated network hears of the call and the number it goes to.
        ASSERT_EQ(reached.count(), 1);
        EXPECT_EQ(reached.first().at(0).toInt(), c.expected.action);
        EXPECT_EQ(reached.first().at(1).toString(), triggers.first().number);
        // Two empty strings would also compare equal in the line above, so the number is checked
        // for content too.
        EXPECT_FALSE(triggers.first().number.isEmpty());
    }
}

TEST(MainWindowCalls, ANumberTheLookupFindsButTheContactDoesNotHoldStartsNothing)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    // The core's lookup matches "+15551234567" to Alice's "5551234567"; Alice's own key-and-index
    // query does not hold that form.
    const QString international = QStringLiteral("+15551234567");
    // The capture starts before the call and the chat and is not emptied between them, so the
    // check below covers both starts together.
    UiTest::LogCapture log;
    w.window->krwCallEnteredNumber(international);
    EXPECT_TRUE(w.takeTriggers().isEmpty());

    w.window->krwInitiateChatWithNumber(international);
    EXPECT_TRUE(w.takeTriggers().isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Property Key and propertyKeyIndex is 0") + international));

    // A quick response to that number is refused the same way instead of going out on key 0
    // with an index of -1.
    log.clear();
    // The log has just been emptied, so the message looked for below can come only from this
    // response.
    w.window->sendQuickResponseMessage(international, QStringLiteral("Can't talk now"));
    EXPECT_TRUE(w.takeTriggers().isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Property Key and propertyKeyIndex is 0") + international));
}

// Takes each way of starting a chat through the same checks. An accepted chat records one trigger,
// switches to the chat history and selects the row of that number's conversation. A refused one
// records nothing, logs its reason and leaves the view alone.
TEST(MainWindowCalls, ChatsStartOnTheChosenNumberAndRefuseBlankAndPremiumNumbers)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    Ulm::Communications::KrMessageHandler* messages = w.session->krMessageHandler();
    ASSERT_NE(messages, nullptr);

    struct Case {
        const char* name;
        // The functions capture the window and the fixture by reference, so they may run only
        // while both exist, as they do inside this test.
        std::function<void()> start;
        QString number;
        Expected expected;
        const char* refusal; // the info line of a refused chat
    };
    // Alice has no value under key 30, so that case stands for a blank number. The premium code is
    // refused both as a contact's number and as a bare one with a leading 1, while the same
    // "19005551234" is accepted for a call in the test of typed numbers.
    const Case cases[] = {
        {"contact's work number", [&] { window.krwInitiateChat(w.alice.data(), 27, 0); }, kAliceWork,
         {"7", Action::Chat, 27, 0}, nullptr},
        {"contact's second mobile", [&] { window.krwInitiateChatWithNumber(w.alice.data(), kAliceMobile2); },
         kAliceMobile2, {"7", Action::Chat, 28, 1}, nullptr},
        {"bare number a contact holds", [&] { window.krwInitiateChatWithNumber(kAliceWork); }, kAliceWork,
         {"7", Action::Chat, 27, 0}, nullptr},
        {"favourite", [&] { window.krwInitiateChatWithFavoriteContact(w.alice.data()); }, kAliceMobile2,
         {"7", Action::Chat, 28, 1}, nullptr},
        {"blank number", [&] { window.krwInitiateChat(w.alice.data(), 30, 0); }, QString(), {"", 0, 0, 0},
         "Skipped initiating Chat for Blank Number:"},
        {"premium number of a contact", [&] { window.krwInitiateChat(w.alice.data(), 29, 0); }, kAlicePremium,
         {"", 0, 0, 0}, "Skipped initiating Chat for Premium Number:"},
        {"premium bare number", [&] { window.krwInitiateChatWithNumber(QStringLiteral("19005551234")); },
         QStringLiteral("19005551234"), {"", 0, 0, 0}, "Skipped initiating Chat for Premium Number:"},
        {"unknown number", [&] { window.krwInitiateChatWithNumber(kUnknown); }, kUnknown,
         {"temporary", Action::Chat, 90, 0}, nullptr},
        {"letters", [&] { window.krwInitiateChatWithNumber(QStringLiteral("CALLME")); }, QStringLiteral("CALLME"),
         {"temporary", Action::Chat, 90, 0}, nullptr},
        {"nine digits", [&] { window.krwInitiateChatWithNumber(QStringLiteral("555123456")); },
         QStringLiteral("555123456"), {"temporary", Action::Chat, 90, 0}, nullptr},
        {"own number", [&] { window.krwInitiateChatWithNumber(kOwnNumber); }, kOwnNumber,
         {"temporary", Action::Chat, 90, 0}, nullptr},
    };
    // The history row of the conversation with that number (one per number, made on first use).
    Ulm::Models::Timeline& timeline = *window.getTimelineModel();
    // Finds the one-to-one conversation whose first number matches, or adds one, and returns its
    // row among the chat entries alone. Cases that share a number, such as the two with
    // kAliceWork, therefore share a row. value(0) gives an empty string for an entry without
    // numbers, where at(0) would be out of range.
    const auto conversationRow = [&](const QString& number) {
        QList<Ulm::Models::TimelineEntry*> chats = timeline.getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat);
        for (int row = 0; row < chats.size(); ++row)
            if (chats.at(row)->getSubType() == Ulm::Models::TimelineEntry::SingleChat
                && chats.at(row)->getEntryPhoneNumbers().value(0) == number)
                return row;
        auto* chat = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Chat);
        chat->setSubType(Ulm::Models::TimelineEntry::SingleChat);
        chat->setEntryPhoneNumbers({number});
        timeline.addEntry(chat);
        // The list fetched earlier does not contain the new entry, so it is read again, and the
        // row is looked up because the model decides where the entry goes.
        chats = timeline.getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat);
        return int(chats.indexOf(chat));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the contact list. Otherwise the chat history left open by the
        // previous case would hide a missing switch, or look like a wrong one after a refusal.
        window.showContactList();
        const int row = conversationRow(c.number);
        // No row has the index -1, so a selection left over from the previous case cannot pass for
        // the one this start should make.
        window.setmarkHistorySelectionIndex(-1);
        // The handler's record grows over the whole loop, so its state before the start is kept to
        // tell apart what this case adds.
        const QStringList markedBefore = messages->markedRead();
        UiTest::LogCapture log;
        c.start();
        const QList<Provider::Trigger> triggers = w.takeTriggers();
        expectOneTrigger(w, triggers, c.expected, c.number);
        if (c.refusal) {
            // The log line is the reason followed directly by the number. For the blank number it
            // is the reason alone.
            EXPECT_TRUE(log.contains(QtInfoMsg, QLatin1String(c.refusal) + c.number));
            EXPECT_EQ(window.currentViewName(), QStringLiteral("contactsView")) << "a refused chat switches nothing";
            continue;
        }
        // The helper's own ASSERT does not end this test, so the list is checked again before
        // first() is used.
        ASSERT_FALSE(triggers.isEmpty());
        EXPECT_EQ(triggers.first().data.getChatType(), 0);
        EXPECT_EQ(window.currentViewName(), QStringLiteral("chatHistoryView"));
        // The history marks the conversation with that number.
        EXPECT_EQ(window.markHistorySelectionIndex(), row);
        // Starts by number mark the conversation's messages read; starts by key and index do not.
        const bool byKeyAndIndex = QLatin1String(c.name).startsWith(QLatin1String("contact's work"))
                || QLatin1String(c.name) == QLatin1String("favourite");
        // The branch is chosen by the case names, so renaming "contact's work number" or
        // "favourite" in the table changes which check applies to them.
        if (byKeyAndIndex) {
            EXPECT_EQ(messages->markedRead(), markedBefore);
            continue;
        }
        // mid() cuts off the entries that were there before, so exactly one conversation, the one
        // with this number, must have been added.
        EXPECT_EQ(messages->markedRead().mid(markedBefore.size()), QStringList(messages->getConversationId(c.number)));
    }
}

TEST(MainWindowCalls, GroupChatsCarryEveryMemberAndFlipTheProgressFlag)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    QSignalSpy progress(&window, &QML::MainWindow::showChatProgressBarChanged);
    // A one-to-one conversation with the first member and the group conversation of both.
    for (const bool group : {false, true}) {
        // Both conversations begin with kAliceMobile2, so a search by the first number alone could
        // pick the one-to-one chat. That is what gives the later check of the marked row its
        // force.
        auto* chat = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Chat);
        chat->setSubType(group ? Ulm::Models::TimelineEntry::GroupChat : Ulm::Models::TimelineEntry::SingleChat);
        chat->setEntryPhoneNumbers(group ? QStringList{kAliceMobile2, kUnknown} : QStringList{kAliceMobile2});
        window.getTimelineModel()->addEntry(chat);
    }
    const QList<Ulm::Models::TimelineEntry*> chats =
            window.getTimelineModel()->getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat);
    // The row is found by its subtype, since the order the model gives the entries is not assumed.
    // The -1 stays if no group chat is listed, and the test stops.
    int groupRow = -1;
    for (int row = 0; row < chats.size(); ++row)
        if (chats.at(row)->getSubType() == Ulm::Models::TimelineEntry::GroupChat)
            groupRow = row;
    ASSERT_GE(groupRow, 0);

    window.krwInitiateChatWithNumbers(nullptr, {kAliceMobile2, kUnknown});
    // The flag is toggled by each start rather than set and cleared: the first start turns it on,
    // and the second, further down, turns it off again.
    EXPECT_EQ(progress.count(), 1);
    EXPECT_TRUE(window.showChatProgressBar());
    QList<Provider::Trigger> triggers = w.takeTriggers();
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers.first().data.getId(), int(Action::Chat));
    // Chat type 1 marks the group chat; the starts with a single number below record 0.
    EXPECT_EQ(triggers.first().data.getChatType(), 1);
    EXPECT_EQ(triggers.first().contactId, QStringLiteral("7")) << "the first member is the action's source";
    const QList<GroupChatEntry> group = triggers.first().data.getGroupChatInfo();
    ASSERT_EQ(group.size(), 2);
    // The entry holds the contact's id as a number, then key and index: Alice is 7, and
    // kAliceMobile2 is the second value under key 28, so {7, 28, 1}.
    EXPECT_EQ(group.at(0), (GroupChatEntry{7, 28, 1}));
    EXPECT_LT(group.at(1).contactId, 0) << "a temporary contact of the core";
    EXPECT_EQ(group.at(1).contactPropertyType, 90);
    EXPECT_EQ(group.at(1).contactPropertyTypeIndex, 0);
    EXPECT_EQ(window.currentViewName(), QStringLiteral("chatHistoryView"));
    // The history marks the group conversation, not the one-to-one one.
    EXPECT_EQ(window.markHistorySelectionIndex(), groupRow);

    // A contact with one number is a one-to-one chat, and still flips the flag.
    window.krwInitiateChatWithNumbers(w.alice.data(), {kAliceWork});
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(window.showChatProgressBar());
    triggers = w.takeTriggers();
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers.first().data.getChatType(), 0);
    EXPECT_EQ(triggers.first().data.getContactPropertyType(), 27);

    // A history row of a number that no stored contact holds may come without a contact: the
    // number's temporary contact carries the chat.
    const QString unknownRow = QStringLiteral("2125550111");
    window.krwInitiateChatWithNumbers(nullptr, {unknownRow});
    EXPECT_EQ(progress.count(), 3);
    triggers = w.takeTriggers();
    expectOneTrigger(w, triggers, {"temporary", Action::Chat, 90, 0}, unknownRow);
    ASSERT_FALSE(triggers.isEmpty());
    EXPECT_EQ(triggers.first().data.getChatType(), 0);
    // The same with a number a contact holds: that contact.
    window.krwInitiateChatWithNumbers(nullptr, {kAliceWork});
    triggers = w.takeTriggers();
    expectOneTrigger(w, triggers, {"7", Action::Chat, 27, 0}, kAliceWork);

    UiTest::LogCapture log;
    // This overload takes only the list. With no numbers it starts nothing and logs an error.
    window.krwInitiateChatWithNumbers(QStringList());
    EXPECT_TRUE(w.takeTriggers().isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No number selected")));
}

TEST(MainWindowCalls, QuickResponsesGoToTheNumberAndNeverToAPremiumCode)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    // The contact list is opened first so that a switch to the chat history would show in the view
    // name checked below.
    window.showContactList();
    const QString message = QStringLiteral("Call you back");

    window.sendQuickResponseMessage(kAliceWork, message);
    QList<Provider::Trigger> triggers = w.takeTriggers();
    ASSERT_EQ(triggers.size(), 1);
    EXPECT_EQ(triggers.first().contactId, QStringLiteral("7"));
    EXPECT_EQ(triggers.first().data.getMessage(), message);
    EXPECT_EQ(triggers.first().data.getChatType(), 0);
    EXPECT_EQ(window.currentViewName(), QStringLiteral("contactsView")) << "a quick response switches no view";

    window.sendQuickResponseMessage(kUnknown, message);
    expectOneTrigger(w, w.takeTriggers(), {"temporary", Action::Chat, 90, 0}, kUnknown);

    // A response goes out as a chat, so the premium code is refused here just as for a chat
    // started by hand.
    window.sendQuickResponseMessage(QStringLiteral("19005551234"), message);
    EXPECT_TRUE(w.takeTriggers().isEmpty());

    // What the user writes or selects never reaches the log.
    UiTest::LogCapture log;
    window.sendQuickResponseMessage(kAliceWork, QStringLiteral("secret words"));
    window.setSelectedText(QStringLiteral("secret words"));
    // Exactly one trigger shows that the response was really sent, so the log check below covers a
    // message that took the whole path, and that selecting text starts nothing.
    EXPECT_EQ(w.takeTriggers().size(), 1);
    QStringList all;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        all << log.lines(type);
    // An empty log would pass the search for the text without proving anything, so some output is
    // required first.
    EXPECT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.filter(QStringLiteral("secret")).isEmpty()) << all.filter(QStringLiteral("secret")).join('\n').toStdString();
    // The length may be logged: "secret words" is 12 characters, counting the space.
    EXPECT_FALSE(all.filter(QStringLiteral("sendQuickResponseMessage of 12 characters")).isEmpty());
}

TEST(MainWindowCalls, CallsOnAContactUseItsKeyAndIndex)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    // The entry points accept any QObject, so a plain one stands for an argument that is not a
    // contact. It must be refused without a trigger.
    QObject notAContact;
    struct Case {
        const char* name;
        std::function<void()> start;
        Expected expected;
    };
    const Case cases[] = {
        {"key and index", [&] { window.krwInitiateCall(w.alice.data(), 28, 0); }, {"7", Action::AudioCall, 28, 0}},
        {"video, key and index", [&] { window.krwInitiateVideoCall(w.alice.data(), 27, 0); },
         {"7", Action::VideoCall, 27, 0}},
        {"number", [&] { window.krwInitiateCall(w.alice.data(), kAliceMobile2); }, {"7", Action::AudioCall, 28, 1}},
        {"favourite", [&] { window.krwInitiateCallWithFavoriteContact(w.alice.data()); },
         {"7", Action::AudioCall, 28, 1}},
        {"video favourite", [&] { window.krwInitiateVideoCallWithFavoriteContact(w.alice.data()); },
         {"7", Action::VideoCall, 28, 1}},
        {"empty number", [&] { window.krwInitiateCall(w.alice.data(), QString()); }, {"", 0, 0, 0}},
        {"no contact", [&] { window.krwInitiateCall(&notAContact, kAliceWork); }, {"", 0, 0, 0}},
        {"favourite of no contact", [&] { window.krwInitiateCallWithFavoriteContact(&notAContact); }, {"", 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        // The number is used only for temporary contacts, and no case here expects one, so an
        // empty string will do.
        expectOneTrigger(w, w.takeTriggers(), c.expected, QString());
    }

    // An action the core does not offer ends the start silently.
    w.provider().withholdAction(Action::VideoCall);
    // The same call started a video call in the table above, so only the withheld action can make
    // the difference.
    window.krwInitiateVideoCall(w.alice.data(), 27, 0);
    EXPECT_TRUE(w.takeTriggers().isEmpty());

    // Without a favourite number nothing starts.
    w.alice->setDefaultPhoneNumber(QString());
    window.krwInitiateCallWithFavoriteContact(w.alice.data());
    EXPECT_TRUE(w.takeTriggers().isEmpty());

    // The phone-number reader refuses blank numbers, and premium codes unless asked for.
    EXPECT_EQ(window.krwGetContactPhoneNumber(w.alice.data(), 29, 0, false), QString());
    // Leaving out the last argument lets the premium number through, so a caller that must not
    // receive one has to pass false.
    EXPECT_EQ(window.krwGetContactPhoneNumber(w.alice.data(), 29, 0), kAlicePremium);
    EXPECT_EQ(window.krwGetContactPhoneNumber(w.alice.data(), 31, 0), QString());
    EXPECT_EQ(window.krwGetContactPhoneNumber(&notAContact, 27, 0), QString());
}

TEST(MainWindowCalls, TemporaryContactsForNumbers)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    // The stored contact itself comes back, not a copy, so the pointers are equal. An empty number
    // gives null, which callers have to expect.
    EXPECT_EQ(window.getContactForNumber(kAliceWork), w.alice.data());
    EXPECT_EQ(window.getContactForNumber(QString()), nullptr);
    Ulm::Contacts::IContact* temporary = window.getContactForNumber(kUnknown);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->isTemporary());
    EXPECT_EQ(temporary->getDisplayName(), kUnknown);
    EXPECT_EQ(temporary->getPropertyValue(90).toStringList(), QStringList(kUnknown));

    // A call's party matched with a temporary contact makes the communication views retitle.
    QSignalSpy retitle(&window, &QML::MainWindow::formCommunicationTitleChangePropertyChanged);
    window.onCallContactSynchronized(w.alice.data());
    window.onCallContactSynchronized(nullptr);
    // Neither a stored contact nor null may cause a retitle, so the one signal counted below
    // belongs to the temporary contact.
    EXPECT_EQ(retitle.count(), 0);
    window.onCallContactSynchronized(temporary);
    EXPECT_EQ(retitle.count(), 1);
}

TEST(MainWindowCalls, DefaultActionConfirmsCallsOnlyForChatUsersOfTheUCaaSVariant)
{
    struct Case {
        bool ucaas;
        bool xmpp;
        Action::Id defaultAction;
        bool confirmation;
    };
    // The question appears only if all three conditions hold: the UCaaS variant, chat enabled, and
    // an audio or other-device call. The last three rows each change one condition of the first
    // row and expect the call to start at once.
    const Case cases[] = {
        {true, true, Action::AudioCall, true},
        {true, true, Action::OtherDeviceCall, true},
        {true, true, Action::VideoCall, false},
        {true, false, Action::AudioCall, false},
        {false, true, Action::AudioCall, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ucaas) + std::to_string(c.xmpp) + std::to_string(int(c.defaultAction)));
        // Each case gets its own window, because the default action, the source and an open dialog
        // would carry over. The variant is set after this line, since the constructor resets the
        // settings.
        CallsWindow w;
        ASSERT_TRUE(w.activated);
        Settings::setUCaaSVariant(c.ucaas);
        w.session->setXmppEnabled(c.xmpp);
        Provider* statusBar = w.window->statusBarActionsProvider();
        statusBar->setDefaultAction(c.defaultAction);
        statusBar->setActionSource(w.alice.data());
        w.window->handleDefaultAction();
        // The user is asked before a call to a contact that takes calls only.
        EXPECT_EQ(w.window->callConfirmationDialog() != nullptr, c.confirmation);
        // Deleting null does nothing, so the line also suits the cases without a dialog.
        delete w.window->callConfirmationDialog();
        // While the question is open nothing has been triggered yet; without one the action has
        // already run exactly once.
        EXPECT_EQ(statusBar->triggers().size(), c.confirmation ? 0 : 1);
    }
}

TEST(MainWindowCalls, ACommunicationStartedClosesTheSearchUnlessItAwaitsConfirmation)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    Utils::Search::SearchManager* search = w.window->searchManager();
    struct Case {
        int action;
        int confirmState;
        bool searchStays;
    };
    // The second value is the confirm state: an audio call closes the search with 0 and leaves it
    // open with 1. Viewing a profile is no communication, so the search stays open even with 0.
    const Case cases[] = {{Action::AudioCall, 0, false}, {Action::Chat, 0, false}, {Action::AudioCall, 1, true},
                          {Action::ViewProfile, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // An earlier case may have closed the search, so it is opened again for each one.
        search->setActive(true);
        Ulm::Actions::ActionData data(c.action);
        data.setConfirmState(c.confirmState);
        w.provider().userTriggered(data, *w.alice);
        EXPECT_EQ(search->isActive(), c.searchStays);
    }
}

TEST(MainWindowCalls, TheDialPadTextFeedsTheDialPadContact)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    Ulm::Contacts::IContact* dialpad = window.dialpadContact();
    ASSERT_NE(dialpad, nullptr);

    window.setDialpadLastDialedNumber(QString());
    EXPECT_TRUE(window.contactSourceComposite()->getSources().isEmpty());

    // The typed text is kept as it is, while the contact gets only the digits: "555-123-4567"
    // becomes "5551234567" under key 27. The source is the dial pad's own contact even though
    // Alice holds that number.
    window.setDialpadLastDialedNumber(QStringLiteral("555-123-4567"));
    EXPECT_EQ(window.property("dialpadText").toString(), QStringLiteral("555-123-4567"));
    EXPECT_EQ(dialpad->getPropertyValue(27).toString(), kAliceWork);
    EXPECT_EQ(window.contactSourceComposite()->getSources(), QList<Ulm::Actions::Source*>{dialpad});

    // Letters are no number: the contact holds none, yet it stays the source of the typed text.
    window.setDialpadLastDialedNumber(QStringLiteral("abc"));
    EXPECT_EQ(dialpad->getPropertyValue(27).toString(), QString());
    EXPECT_EQ(window.contactSourceComposite()->getSources(), QList<Ulm::Actions::Source*>{dialpad});

    // A view switch clears the composite.
    window.showContactList();
    EXPECT_TRUE(window.contactSourceComposite()->getSources().isEmpty());
}

TEST(MainWindowCalls, VoicemailViewsSynchroniseAndLeavingThemDropsThePlaybackCopies)
{
    CallsWindow w;
    ASSERT_TRUE(w.activated);
    QML::MainWindow& window = *w.window;
    Ulm::Communications::KrVvmHandler* vvm = w.session->krVvmHandler(true);
    ASSERT_NE(vvm, nullptr);
    const QString folder = QML::MainWindow::temporaryVvmFolder();
    EXPECT_NE(folder, QDir::tempPath() + QStringLiteral("/vtmp")) << "no fixed name in the shared folder";
    // The lambda makes the folder with one empty file in it, as only its existence matters. The
    // file closes when the lambda ends. An ASSERT in here leaves the lambda and not the test.
    auto makeCopy = [&] {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile copy(folder + QStringLiteral("/vm1.wav"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    };

    QThreadPool::globalInstance()->waitForDone(); // the removal the first view started
    makeCopy();
    // The removal runs on the global thread pool, so the pool is drained after each view switch
    // before the folder is looked at. Otherwise the check could run ahead of it.
    window.showVvmHistory();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(vvm->voicemailSyncs(), 1);
    EXPECT_TRUE(QFile::exists(folder)) << "entering the voicemail history keeps the copies";

    window.showContactList();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFile::exists(folder));

    makeCopy();
    window.setActiveView(QStringLiteral("oldSettingsView"));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(vvm->greetingSyncs(), 1);
    // The count is still 1 from the voicemail history, so the settings view synchronises the
    // greetings alone.
    EXPECT_EQ(vvm->voicemailSyncs(), 1);
    EXPECT_FALSE(QFile::exists(folder)) << "every other view drops them too";

    // A link in the folder's place is removed; what it points to stays.
    const QString elsewhere = folder + QStringLiteral("-target");
    // The target lies beside the folder and holds a file, so a removal that followed the link
    // would be noticed by the missing file. The link can be made because the folder itself was
    // removed in the step before.
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile kept(elsewhere + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    window.showChatHistory();
    QThreadPool::globalInstance()->waitForDone();
    // The link itself is asked for, because QFile::exists() follows a link and would report on its
    // target instead.
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/keep.txt")));
    // The view switch leaves the target alone, so the test has to remove it itself.
    QDir(elsewhere).removeRecursively();
}

} // namespace
