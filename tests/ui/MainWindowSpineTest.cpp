// The main window as its session makes it: the rules its construction reads from the user's and
// the carrier's settings, sessions that lack optional objects, the geometry that the destructor
// keeps for the next start of the program, the wiring (one-shot connections, failed connections,
// device deactivation, busy-lamp lines, voice messages) and the badge pictures as QML shows them.
#include "tests/support/qml/QmlFaultGate.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/KrwProvision/krwE911ChangeHandler.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "ui/pc/Models/ErrorInfoModel.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/ConnectSingleShot.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/Dialogs/MessageWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <QKeySequence>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Ulm::Setting::Settings;

// A client with its configuration, one open session (or none), the session's factory and window
// manager, and the main window made over them as the application makes it.
struct Spine {
    // Builds the parts from the inside out: configuration, client, session, window manager,
    // setting helper, factory, window. Without a session the pointers in between stay null and the
    // window is still made, which is how the tests reach its behaviour with missing objects.
    explicit Spine(const std::function<void(Ulm::Configuration::Config&)>& configure = {},
                   const Ulm::Sessions::SessionParts& parts = Ulm::Sessions::SessionParts(), bool withSession = true,
                   bool withFactory = true,
                   const std::function<void(Ulm::Sessions::SessionManagerBase&)>& prepare = {})
        : client(new Ulm::Client(nullptr, nullptr))
    {
        auto config = std::make_unique<Ulm::Configuration::Config>();
        // The callbacks are optional and default to an empty std::function; calling an empty one
        // would throw std::bad_function_call, hence the tests before both calls.
        if (configure)
            configure(*config);
        // The configuration is filled and handed over before the session is opened and the window
        // made, so values that are read during construction are already there.
        client->setConfig(std::move(config));
        if (withSession) {
            session = client->openSession(parts);
            // Runs on the open session but before the window exists. Tests use it to store user
            // settings, contacts or search results that the window's constructor has to find.
            if (prepare)
                prepare(*session);
            windows.reset(new Utils::CommunicationsWindowManager(session));
            // The application makes the session's setting-change helper before the window.
            settingChanges.reset(new Ulm::Utils::UserSettingChangeHelper(session->getUserLocalDataDb()));
            if (withFactory)
                factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(),
                                                     session->ftController()));
        }
        // The window gets plain pointers to the client, the factory and the window manager; the
        // last two are null when they were not made. The third argument is the menu action
        // provider, which only the menu test supplies, for a window of its own.
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
    }
    ~Spine()
    {
        // The order is fixed by hand: the window goes first because it points to the objects below
        // it, the factory goes before the window manager it was given, and the client goes last
        // because the session came from it.
        window.reset();
        factory.reset();
        windows.reset();
        settingChanges.reset();
        client.reset();
        // No event loop runs between two Spines in one test, so objects given to deleteLater()
        // would linger into the next case. This deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Goes through the session's user data, so it may be called only on a Spine that was made with
    // a session.
    Ulm::Setting::UserSettings user() const { return Ulm::Setting::UserSettings(session->getUserLocalDataDb()); }

    std::unique_ptr<Ulm::Client> client;
    // Not owned: the client opened it, and the pointer is of no use once the client is gone.
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Ulm::Utils::UserSettingChangeHelper> settingChanges;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
};

class MainWindowSpine : public ::testing::Test {
protected:
    // The application settings are shared by the whole process. Clearing them before and after
    // keeps a stored language or geometry from reaching the next test.
    void SetUp() override { Settings::reset(); }
    void TearDown() override { Settings::reset(); }
};

// Settings stored for the user before the window is made.
std::function<void(Ulm::Sessions::SessionManagerBase&)> stored(int key, const QVariant& value)
{
    // Key and value are captured by copy because the function runs later, inside the Spine
    // constructor, when the arguments of stored() are gone.
    return [key, value](Ulm::Sessions::SessionManagerBase& session) {
        Ulm::Setting::UserSettings(session.getUserLocalDataDb()).setValue(key, value);
    };
}

// Up to a stored count of 2 the screen is offered and the count goes up by one; from 3 on it is
// not offered and the count stays. Values that make no sense are taken as 0.
TEST_F(MainWindowSpine, OnboardingIsOfferedThreeTimesPerUser)
{
    struct Case {
        QVariant storedCount;
        bool offered;
        int countAfter;
    };
    // With 2 stored the screen is offered for the third time and 3 is written; with 3 stored
    // nothing is offered or written. A count of -4 ends at 1 and not at -3, so it is set to 0
    // before the increment.
    const Case cases[] = {
        {QVariant(), true, 1},  {0, true, 1}, {1, true, 2}, {2, true, 3}, {3, false, 3}, {7, false, 7},
        {-4, true, 1},          // below 0 counts as never shown
        {QStringLiteral("many"), true, 1}, // not a number
    };
    for (const Case& c : cases) {
        // The count is stored before the window is made. An invalid QVariant means that the name
        // is left unset, which is the state of a new user.
        Spine spine({}, Ulm::Sessions::SessionParts(), true, true, [&](Ulm::Sessions::SessionManagerBase& session) {
            if (c.storedCount.isValid())
                session.getUserLocalDataDb()->setNamedValue(QStringLiteral("OnboardingShownCount"), c.storedCount);
        });
        EXPECT_EQ(spine.window->canShowOnboardingScreen(), c.offered) << c.storedCount.toString().toStdString();
        EXPECT_EQ(Settings::getKrwOnboardingShownCount(spine.session->getUserLocalDataDb()), c.countAfter)
            << c.storedCount.toString().toStdString();
    }
}

// Configuration value 111 is a list of language and number pairs. The language's own number is
// used if it has one, else the first pair with a number; with no usable pair there is no test
// contact at all.
TEST_F(MainWindowSpine, TestCallNumberByLanguage)
{
    const QVariantList pairs = {QStringList{"de", ""}, QStringList{"fr", "1"}, QStringList{"en", "2"}};
    struct Case {
        QVariant pairs;
        QVariant language; // application setting 54; invalid: not stored (English)
        QString number;
    };
    // With the three pairs above, "es" has no entry and "de" has an empty number, so both fall
    // back to the first number in the list, "1" of "fr". In the last case the entries with one and
    // with three strings are passed over, which leaves "9".
    const Case cases[] = {
        {pairs, QStringLiteral("en"), "2"},
        {pairs, QVariant(), "2"},
        {pairs, QStringLiteral("es"), "1"},
        {pairs, QStringLiteral("de"), "1"},
        {QVariantList{}, QStringLiteral("en"), ""},
        {QVariant(), QStringLiteral("en"), ""},
        {QVariantList{QStringList{"en", ""}}, QStringLiteral("en"), ""},
        {QStringLiteral("en=2"), QStringLiteral("en"), ""}, // of another type
        {QVariantList{QStringList{"en"}, QStringList{"fr", "1", "x"}, QStringList{"es", "9"}}, QStringLiteral("en"),
         "9"},
    };
    for (const Case& c : cases) {
        // The language is an application setting and would outlive the Spine of the previous case.
        Settings::reset();
        if (c.language.isValid())
            Settings::applicationSettings().setValue(54, c.language);
        Spine spine([&](Ulm::Configuration::Config& config) {
            if (c.pairs.isValid())
                config.setValue(111, c.pairs);
        });
        const std::string what = c.language.toString().toStdString() + " -> " + c.number.toStdString();
        // No number means neither a contact nor an actions provider. The case ends here because
        // the checks below use both pointers.
        if (c.number.isEmpty()) {
            EXPECT_FALSE(spine.window->testCallContact()) << what;
            EXPECT_FALSE(spine.window->testCallActionsProvider()) << what;
            continue;
        }
        Ulm::Contacts::IContact* contact = spine.window->testCallContact();
        ASSERT_TRUE(contact) << what;
        EXPECT_EQ(contact->getPropertyValue(27).toString(), c.number) << what;
        EXPECT_TRUE(static_cast<Ulm::Contacts::Contact*>(contact)->isTemporary()) << what;
        ASSERT_TRUE(spine.window->testCallActionsProvider()) << what;
        // The provider has to act on this very contact, or the test call would go to something
        // else than the number just checked.
        EXPECT_EQ(spine.window->testCallActionsProvider()->actionSource(),
                  static_cast<Ulm::Actions::Source*>(contact))
            << what;
    }

    // A change of language reaches the contact with the next preferences change.
    Settings::reset();
    // The window is made while the language is still the default, so its contact starts with "2".
    // The number becomes "1" through preferencesChanged(), on the contact that the window has by
    // then.
    Spine spine([&](Ulm::Configuration::Config& config) { config.setValue(111, pairs); });
    Settings::applicationSettings().setValue(54, QStringLiteral("fr"));
    spine.window->preferencesChanged();
    EXPECT_EQ(spine.window->testCallContact()->getPropertyValue(27).toString(), QStringLiteral("1"));
}

// An assistant's window keeps the store's executives list (configuration value 485).
TEST_F(MainWindowSpine, TheExecutivesListComesWithTheConfiguration)
{
    for (const bool executives : {false, true}) {
        UiTest::LogCapture log;
        Spine spine([&](Ulm::Configuration::Config& config) { config.setValue(485, executives); });
        // The expected object is the store's own model, compared by pointer: the window passes it
        // on and makes no copy of the list.
        QObject* expected = executives ? spine.session->contactsManager()->getModel(0x8000) : nullptr;
        EXPECT_EQ(spine.window->executivesModel(), expected) << executives;
        // The same value is read once more through the property system, which is the way QML gets
        // at it.
        EXPECT_EQ(spine.window->property("executivesModel").value<QObject*>(), expected) << executives;
        EXPECT_EQ(log.contains(QtInfoMsg, QStringLiteral("Creating executives model")), executives);
    }
}

// The signature is kept for the user; the active chat can be forgotten.
TEST_F(MainWindowSpine, SignatureIsStoredAndTheActiveChatForgotten)
{
    Spine spine;
    spine.window->saveSignature(QStringLiteral("Sent from my desk"));
    EXPECT_EQ(spine.window->signatureText(), QStringLiteral("Sent from my desk"));
    // Read from the settings as well as from the window, so a signature that is merely remembered
    // by the window would not pass.
    EXPECT_EQ(Settings::getKrwSignatureText(spine.session->getUserLocalDataDb()), QStringLiteral("Sent from my desk"));
    Ulm::Controllers::KrwChatController* chats = spine.session->krwChatController();
    ASSERT_TRUE(chats);
    chats->setCurrentActiveChatId(QStringLiteral("chat-5"));
    spine.window->clearActiveChatId();
    EXPECT_TRUE(chats->getCurrentActiveChatId().isEmpty());
}

// A new highlight shortcut is stored and handed to the shortcut dialling.
TEST_F(MainWindowSpine, ANewShortcutReachesTheShortcutDialling)
{
    Spine spine;
    // Set on the open session, before the dial controller is initialised below.
    spine.session->getConfiguration()->setValue(125, true);
    auto* dial = new Ulm::Services::ShortcutDialController(spine.session);
    // The controller is handed to the session first and saves come afterwards, so the window can
    // find it through the session when the shortcut changes.
    spine.session->setShortcutDialController(dial);
    dial->init(spine.session);
    spine.window->saveShortcutForWindows(QStringLiteral("Ctrl+Alt+K"));
    // The new key is in force at once: the test makes no second window and runs no event loop
    // between saving and checking.
    EXPECT_EQ(dial->key(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    EXPECT_EQ(spine.window->highlightShortcut(), QStringLiteral("Ctrl+Alt+K"));
}

// The test call goes to the test number: a video call where the core offers video, else audio.
TEST_F(MainWindowSpine, TheTestCallCallsTheTestNumber)
{
    Settings::reset();
    Spine spine([](Ulm::Configuration::Config& config) {
        config.setValue(111, QVariantList{QStringList{"en", "5550199"}});
    });
    Ulm::Actions::Provider* provider = spine.window->testCallActionsProvider();
    ASSERT_TRUE(provider);
    struct Case {
        const char* what;
        // Changes what the provider offers just before the trigger. The first case changes nothing
        // and uses the provider as the window made it.
        std::function<void()> core;
        int expected;
    };
    // The cases share one provider and run in this order. Video is available at first, then
    // present but disabled, then withheld altogether; in the last two the call has to go out as
    // audio.
    const Case cases[] = {
        {"video offered", [] {}, int(Ulm::Actions::Action::VideoCall)},
        {"video switched off", [&] { provider->addAction(Ulm::Actions::Action::VideoCall, false); },
         int(Ulm::Actions::Action::AudioCall)},
        {"video withheld", [&] { provider->withholdAction(Ulm::Actions::Action::VideoCall); },
         int(Ulm::Actions::Action::AudioCall)},
    };
    for (const Case& c : cases) {
        c.core();
        // Triggers pile up in the provider, so they are cleared to leave exactly the one that this
        // case causes.
        provider->clearTriggers();
        spine.window->testCallTriggered();
        const QList<Ulm::Actions::Provider::Trigger> triggers = provider->triggers();
        ASSERT_EQ(triggers.size(), 1) << c.what;
        EXPECT_EQ(triggers.first().data.getId(), c.expected) << c.what;
        EXPECT_EQ(triggers.first().number, QStringLiteral("5550199")) << c.what;
        EXPECT_EQ(triggers.first().source, static_cast<Ulm::Actions::Source*>(spine.window->testCallContact()))
                << c.what;
    }
}

// The user's setting 38 counts only while configuration value 162 is the boolean true. Otherwise
// the window turns the stored setting off while it is being made.
TEST_F(MainWindowSpine, SingleClickModeNeedsTheConfiguration)
{
    struct Case {
        QVariant allowed; // configuration value 162
        bool storedOn;
        bool on;
    };
    // The text "yes" is there for its type: QVariant::toBool() would make it true, yet it must not
    // allow the mode. A missing value does not allow it either.
    const Case cases[] = {
        {false, true, false}, {QVariant(), true, false}, {true, true, true},
        {false, false, false}, {QStringLiteral("yes"), true, false},
    };
    for (const Case& c : cases) {
        Spine spine(
            [&](Ulm::Configuration::Config& config) {
                if (c.allowed.isValid())
                    config.setValue(162, c.allowed);
            },
            Ulm::Sessions::SessionParts(), true, true, stored(38, c.storedOn));
        // The switch-off happens inside the constructor: what it left behind is stored.
        EXPECT_EQ(spine.window->singleClickMode(), c.on) << c.allowed.toString().toStdString();
        // The setting itself has been written back, not just masked in the window, so other
        // readers of key 38 see the same state.
        EXPECT_EQ(spine.user().value(38).toBool(), c.on) << c.allowed.toString().toStdString();
        QSignalSpy changed(spine.window.get(), &QML::MainWindow::singleClickModeChanged);
        // The setting is flipped behind the window's back. One signal with the new value follows,
        // also in the cases where the configuration does not allow the mode.
        spine.user().setValue(38, !c.on);
        ASSERT_EQ(changed.count(), 1) << "later changes are followed";
        EXPECT_EQ(changed.first().first().toBool(), !c.on);
    }
}

// Highlight to call is switched on by the first main window; switched off by the user, it stays
// off when the next main window is made (at the next start).
TEST_F(MainWindowSpine, HighlightToCallSwitchedOffStaysOff)
{
    {
        // Nothing is stored for this user yet, so the window writes the value itself. The inner
        // scope ends this Spine before the next one is made.
        Spine spine;
        EXPECT_TRUE(spine.user().value(59).toBool());
    }
    // A stored false is not the same as nothing stored: the default must not be written over it,
    // or the user's choice would be lost at each start.
    Spine spine({}, Ulm::Sessions::SessionParts(), true, true, stored(59, false));
    EXPECT_FALSE(spine.user().value(59).toBool());
}

TEST_F(MainWindowSpine, HighlightShortcutBadgeModelAndStatusBarActions)
{
    {
        Spine spine;
        // With nothing stored the window uses Ctrl+Shift+C and also writes it to setting 60. The
        // second block below shows that a stored shortcut is neither replaced nor rewritten.
        EXPECT_EQ(spine.window->highlightShortcut(), QStringLiteral("Ctrl+Shift+C"));
        EXPECT_EQ(spine.user().value(60).toString(), QStringLiteral("Ctrl+Shift+C"));
        EXPECT_TRUE(spine.user().value(59).toBool());
        using Id = Ulm::Actions::Action::Id;
        ASSERT_TRUE(spine.window->statusBarActionsProvider());
        // QList compares element by element, so the order of the accepted actions is part of what
        // is checked.
        EXPECT_EQ(spine.window->statusBarActionsProvider()->acceptedActions(),
                  (QList<Id>{Id(3), Id(4), Id(6), Id(5), Id(18), Id(19), Id(23), Id(8), Id(41)}));
        // A call started from the status bar closes the search.
        spine.window->searchManager()->setActive(true);
        Ulm::Contacts::Contact source;
        // The trigger is sent as the user interface would send it, with a contact as its source.
        // The search was switched on just before, so its end is the effect of this call.
        spine.window->statusBarActionsProvider()->userTriggered(Ulm::Actions::ActionData(4, 0, QVariant()), source);
        EXPECT_FALSE(spine.window->searchManager()->isActive());
    }
    {
        Spine spine({}, Ulm::Sessions::SessionParts(), true, true, stored(60, QStringLiteral("Ctrl+Alt+H")));
        EXPECT_EQ(spine.window->highlightShortcut(), QStringLiteral("Ctrl+Alt+H"));
        EXPECT_EQ(spine.user().value(60).toString(), QStringLiteral("Ctrl+Alt+H"));
    }

    // The badge counters follow the timeline when any of configuration values 12, 162, 125 and
    // 132 is on, and get no model when all four are off.
    for (int key : {0, 12, 162, 125, 132}) {
        // Key 0 equals none of the four numbers and so gives the run with all of them off; the
        // other runs switch on exactly one.
        Spine spine([&](Ulm::Configuration::Config& config) {
            for (int k : {12, 162, 125, 132})
                config.setValue(k, k == key);
        });
        Utils::BadgeHandler* badges = spine.window->getBadgeHandler();
        ASSERT_TRUE(badges) << key;
        // One of the four values is enough for the counters to get the timeline. Without a model
        // there is nothing to count, so the run with key 0 ends after this check.
        EXPECT_EQ(badges->timelineModel() != nullptr, key != 0) << key;
        if (key == 0)
            continue;
        // A call and a chat with new items raise their own counter and send one signal apiece. The
        // last call has nothing new, so the counts stay at 1 and 1 and the signals at 2.
        QSignalSpy changed(badges, &Utils::BadgeHandler::badgeCountChanged);
        auto* missed = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call);
        missed->setHasNewComms(true);
        spine.window->getTimelineModel()->addEntry(missed);
        auto* chat = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Chat);
        chat->setHasNewComms(true);
        spine.window->getTimelineModel()->addEntry(chat);
        spine.window->getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call));
        EXPECT_EQ(badges->missedCallCount(), 1);
        EXPECT_EQ(badges->missedChatCount(), 1);
        EXPECT_EQ(changed.count(), 2);
    }
}

// A stand-in for the window's QML tree: its root records what the back end asks of it (the
// dialogs it is to show, the chat toasts, the search field and chat-loading requests).
struct RecordingRoot {
    // Writes a small QML file, loads it into the window as its root and keeps the root object. The
    // window calls the root's functions by name, and the tests read back what the functions noted
    // in the root's properties.
    explicit RecordingRoot(QML::MainWindow& window)
    {
        const std::string path = (folder / "Root.qml").string();
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Function names and parameter counts have to match what the window invokes; a call that
        // finds no match would leave no trace in the properties.
        file.write("import QtQuick 2.15\n"
                   "Item {\n"
                   "    property var dialogs: []\n"
                   "    property var toasts: []\n"
                   "    property int searchFieldClears: 0\n"
                   "    property int loadedConversations: 0\n"
                   "    function showBackendConfirmation(tag, title, text, confirm, cancel, icon, w, h) {\n"
                   "        dialogs = dialogs.concat([String(tag)]) }\n"
                   "    function chatMessageReceived(message, sender, contact, receivers) {\n"
                   "        toasts = toasts.concat([sender + \" \" + message]) }\n"
                   "    function clearSearchField() { searchFieldClears++ }\n"
                   "    function conversationFinishedLoading() { loadedConversations++ }\n"
                   "}\n");
        // Closing flushes the text to disk; the engine would otherwise read an empty or partial
        // file.
        file.close();
        EXPECT_TRUE(window.loadQML(QString::fromStdString(path), false));
        root = window.rootQmlObject();
        EXPECT_TRUE(root);
    }
    QStringList dialogs() const { return root ? root->property("dialogs").toStringList() : QStringList(); }
    QStringList toasts() const { return root ? root->property("toasts").toStringList() : QStringList(); }
    // Without a root the answer is -1, which cannot be taken for a counter that is still at 0.
    int count(const char* name) const { return root ? root->property(name).toInt() : -1; }

    // Member initialisers run before the constructor's body, so the folder is there when the body
    // writes the file into it. It lives as long as this struct.
    TestSupport::TempDir folder{"tessel-spine-root"};
    QObject* root = nullptr;
};

// The message boxes made so far (shown or still waiting for their delay) whose text holds the words.
int messageBoxesWith(const QString& words)
{
    int found = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Other top-level widgets of the program are passed over, as is a message window whose
        // dialog has not been made.
        auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (!box || !box->dialog())
            continue;
        for (QLabel* label : box->dialog()->findChildren<QLabel*>())
            if (label->text().contains(words)) {
                // A box is counted once, however many of its labels hold the words; the break
                // leaves its other labels unread.
                ++found;
                break;
            }
    }
    return found;
}

// Answers the next message box that shows with the button (a question that waits in its own
// event loop is answered from there).
void answerNextQuestion(QDialogButtonBox::StandardButton answer)
{
    // The timer is on the heap because this function returns before the question appears. It looks
    // for a visible box every 10 ms and needs a running event loop, which a waiting question
    // provides.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
            if (!box || !box->isVisible())
                continue;
            // The timer is stopped before the click, since the click can open a further box or
            // turn the event loop, and a second tick would then answer a question that nobody
            // meant it to.
            timer->stop();
            timer->deleteLater();
            // A box without this button gives null. It is then left as it is, but the timer has
            // ended all the same.
            if (QPushButton* button = box->ui_message_window_dialog.buttonBox->button(answer))
                button->click();
            return;
        }
    });
    timer->start();
}

// Closes and deletes every message box made so far.
void dropMessageBoxes()
{
    // QApplication::topLevelWidgets() returns a list of its own, so deleting boxes does not
    // disturb the loop over it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget))
            delete box;
}

// Sessions lacking each optional object, and no session at all: construction completes, what
// needs the missing object is skipped, and only the null receivers of the wiring are reported.
using Utils::KeyboardShortcuts;

// Presses a window shortcut's keys as the user would; the window runs it from the event loop.
void pressShortcut(QML::MainWindow& window, KeyboardShortcuts::Shortcut shortcut)
{
    // The first key combination carries key and modifiers in one integer. Ctrl+Shift+C is
    // 0x04000000 + 0x02000000 + 0x43; the mask splits it into the key 0x43 and the two modifiers,
    // which the event wants apart.
    const QKeySequence keys = KeyboardShortcuts::getShortcut(shortcut);
    const int combined = keys[0];
    QKeyEvent press(QEvent::KeyPress, combined & ~Qt::KeyboardModifierMask,
                    Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
    // The event is delivered before sendEvent() returns, so it may live on the stack. The
    // shortcut's own work comes later, hence the processEvents() after the presses in the tests.
    QCoreApplication::sendEvent(&window, &press);
}

// Makes the window once per missing object and runs the same checks and calls on it. The flags of
// the case say which parts must then exist, so one set of checks serves the whole table.
TEST_F(MainWindowSpine, SessionsLackingOptionalObjects)
{
    // Starts from a session with its default parts and lets the case switch off the ones it names,
    // so each entry shows just what differs.
    auto without = [](std::function<void(Ulm::Sessions::SessionParts&)> drop) {
        Ulm::Sessions::SessionParts parts;
        drop(parts);
        return parts;
    };
    struct Case {
        const char* name;
        Ulm::Sessions::SessionParts parts;
        bool withSession;
        bool withFactory;
        QStringList criticalStarts; // lines that must be logged
    };
    // Start of the line that is logged when the timeline is null as a signal's receiver. It is
    // compared as a prefix, so what follows in the line does not matter.
    const QString nullTimeline =
        QStringLiteral("(m_TimelineModel) failed. \"Signal receiver must not be NULL because it causes a crash.\"");
    const QString noProvider = QStringLiteral(
        "QObject::connect( (m_StatusBarActionsProvider), (&Ulm::Actions::Provider::actionTriggered), (this), "
        "(&MainWindow::commActionTriggered) ) failed");
    // Only the last two cases expect critical lines. A missing factory leaves the status bar
    // without its provider; a missing session takes the timeline away as well.
    const Case cases[] = {
        {"every object", Ulm::Sessions::SessionParts(), true, true, {}},
        {"nothing optional", Ulm::Sessions::SessionParts::none(), true, true, {}},
        {"no SIP session", without([](auto& p) { p.sipSession = false; }), true, true, {}},
        {"no call controller", without([](auto& p) { p.callController = false; }), true, true, {}},
        {"no audio handler", without([](auto& p) { p.audioHandler = false; }), true, true, {}},
        {"no busy-lamp controller", without([](auto& p) { p.blfController = false; }), true, true, {}},
        {"no search controller", without([](auto& p) { p.searchController = false; }), true, true, {}},
        {"no communications controller", without([](auto& p) { p.commsSessionController = false; }), true, true, {}},
        {"no voicemail or message handler", without([](auto& p) { p.vvmHandler = p.messageHandler = false; }), true,
         true, {}},
        {"no chat controller", without([](auto& p) { p.chatController = false; }), true, true, {}},
        {"no contact imports or call settings",
         without([](auto& p) { p.remoteContactsManager = p.callSettingsHandler = false; }), true, true, {}},
        {"no factory", Ulm::Sessions::SessionParts(), true, false, {noProvider}},
        {"no session", Ulm::Sessions::SessionParts(), false, false, {nullTimeline, noProvider}},
    };
    for (const Case& c : cases) {
        UiTest::LogCapture log;
        Spine spine({}, c.parts, c.withSession, c.withFactory);
        QML::MainWindow& window = *spine.window;
        for (const QString& line : c.criticalStarts) {
            EXPECT_TRUE(log.containsStart(QtCriticalMsg, line))
                << c.name << ": " << line.toStdString() << "\n"
                << log.lines(QtCriticalMsg).join('\n').toStdString();
        }
        // The opposite check: a case that does not list one of the two lines must not log it, so a
        // new null receiver in an ordinary session is noticed.
        for (const QString& line : {nullTimeline, noProvider}) {
            if (!c.criticalStarts.contains(line)) {
                EXPECT_FALSE(log.containsStart(QtCriticalMsg, line)) << c.name << ": " << line.toStdString();
            }
        }
        // The timeline and the own contact come with the session. The badge handler, selection
        // handlers, search manager, menu handler and buttons model have to be there without one.
        EXPECT_EQ(window.getTimelineModel() != nullptr, c.withSession) << c.name;
        EXPECT_TRUE(window.getBadgeHandler()) << c.name;
        EXPECT_TRUE(window.activeSelectionHandler() && window.timelineSelectionHandler()) << c.name;
        EXPECT_TRUE(window.searchManager() && window.menuHandler() && window.leftPaneButtonsModel()) << c.name;
        EXPECT_EQ(window.ownContact() != nullptr, c.withSession) << c.name;
        // The image handler needs three things at once: a session, the chat controller and the
        // message handler. Dropping either of the two parts leaves it null.
        EXPECT_EQ(window.chatAttachmentImageHandler() != nullptr,
                  c.withSession && c.parts.chatController && c.parts.messageHandler)
            << c.name;
        EXPECT_EQ(window.isNetworkAvailable(), c.withSession) << c.name;
        // The session's handlers are in the window's QML context (null where the session has none).
        QQmlContext* context = window.childContext();
        ASSERT_TRUE(context) << c.name;
        for (const char* name : {"vvmHandler", "krMessageHandler"}) {
            // The name must be registered even when its handler is missing. QML reads a registered
            // null as null, while an unknown name would raise a ReferenceError in each expression
            // that uses it.
            const QVariant handler = context->contextProperty(QLatin1String(name));
            EXPECT_TRUE(handler.isValid()) << c.name << " " << name;
            // The first letter picks the flag: 'v' stands for vvmHandler and the other name for
            // the message handler.
            EXPECT_EQ(handler.value<QObject*>() != nullptr,
                      c.withSession && (name[0] == 'v' ? c.parts.vvmHandler : c.parts.messageHandler))
                << c.name << " " << name;
        }
        // The delays of the search fields are wired; the debugging and mute shortcuts answer.
        EXPECT_TRUE(log.lines(QtCriticalMsg).filter(QStringLiteral("timeout()")).isEmpty()) << c.name;
        QSignalSpy debugWindow(&window, &QML::MainWindow::showCallDebugInfoWindow);
        QSignalSpy sessionDebugWindow(&window, &QML::MainWindow::showLMSessionDebugWindow);
        // The mute shortcut works in full screen, so the window is put there first. That way its
        // code also runs in the cases without a call controller.
        window.setWindowStates(Qt::WindowFullScreen);
        for (auto shortcut : {KeyboardShortcuts::sShowCallDebugInfoWindow, KeyboardShortcuts::sShowCallDebugInfoWindow2,
                              KeyboardShortcuts::sShowCVSessionDebugWindow, KeyboardShortcuts::sMute})
            pressShortcut(window, shortcut);
        QCoreApplication::processEvents();
        // Two of the four shortcuts open the call debug window, which makes 2 signals; one opens
        // the session debug window.
        EXPECT_EQ(debugWindow.count(), 2) << c.name;
        EXPECT_EQ(sessionDebugWindow.count(), 1) << c.name;
        window.setWindowStates(Qt::WindowNoState);
        // These four calls reach for parts that some of the cases lack. Getting past them is the
        // check; the voicemail count is then read back because the badge handler exists in each
        // case.
        window.createBlfWindow(true);
        window.testCallTriggered();
        window.preferencesChanged();
        window.onVoiceMessageCountChanged(2);
        EXPECT_EQ(window.getBadgeHandler()->voicemailCount(), 2) << c.name;
        if (!c.withSession) {
            // The log is emptied so that the line found below comes from getWebCachePath() and not
            // from construction. Without a session the method reports the failed assertion and
            // returns an empty path.
            log.clear();
            EXPECT_EQ(window.getWebCachePath(), QString());
            EXPECT_TRUE(log.containsStart(QtCriticalMsg,
                                          "m_Session failed. Returning from failed assertion with return value"))
                << log.lines(QtCriticalMsg).join('\n').toStdString();
        }
    }
}

// Walks through the wiring of one complete session: defaults read at construction, then the
// timeline, voice messages, device deactivation and busy-lamp lines. The signals are emitted by
// hand and their effects read straight away.
TEST_F(MainWindowSpine, WiringOfTheSession)
{
    // Value 154 switches on the voicemail wiring; a test further down leaves it unset and sees the
    // same kind of signals go nowhere.
    Spine spine([](Ulm::Configuration::Config& config) { config.setValue(154, true); });
    QML::MainWindow& window = *spine.window;

    // Quick responses fall back when empty (a blank is kept); volumes from the user settings.
    EXPECT_EQ(window.firstQuickRespondMessage(), QStringLiteral("I will call you back."));
    EXPECT_EQ(window.secondQuickRespondMessage(), QStringLiteral("I can't talk right now."));
    EXPECT_EQ(window.thirdQuickRespondMessage(), QStringLiteral("On my way."));
    EXPECT_EQ(window.speakerVolume(), 50);
    EXPECT_EQ(window.getWebCachePath(), spine.session->getDataPath() + "/WebCache");

    // The history starts on the call list, visited now.
    Ulm::Models::Timeline* timeline = window.getTimelineModel();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->mode(), 1);
    EXPECT_TRUE(timeline->calls().contains(QStringLiteral("setLastCallLogsVisitedTime")));
    // The timeline notes each call as text with its argument as a number, so the two filters
    // appear as 3 and 1. The names in the expected texts must match the notes letter for letter.
    emit window.voicemailTypeFilterChanged(Ulm::Data::Comms::VoicemailFax);
    emit window.callLogFilterChanged(Ulm::Data::Comms::CallLogMissed);
    emit window.refreshVoiceMails();
    EXPECT_TRUE(timeline->calls().contains(QStringLiteral("voicemailTypeFilterChagned 3")));
    EXPECT_TRUE(timeline->calls().contains(QStringLiteral("callLogFilterChanged 1")));
    EXPECT_TRUE(timeline->calls().contains(QStringLiteral("refreshVoiceMails")));

    // Voice messages reach the badge counters with both signals.
    QSignalSpy voicemail(window.getBadgeHandler(), &Utils::BadgeHandler::voiceMailCountChanged);
    QSignalSpy badge(window.getBadgeHandler(), &Utils::BadgeHandler::badgeCountChanged);
    // One message from the session sets the count and sends both signals of the badge handler,
    // once apiece.
    emit spine.session->sipSession()->voiceMessageCount(4);
    EXPECT_EQ(window.getBadgeHandler()->voicemailCount(), 4);
    EXPECT_EQ(voicemail.count(), 1);
    EXPECT_EQ(badge.count(), 1);

    // Each deactivation outcome reaches its member once, and the sign-out starts once.
    // This device's deactivation drops the local messaging data and signs out; a successful
    // deactivation fetches the device list again; a failed one is told to the user.
    QSignalSpy logout(&window, &QML::MainWindow::startLogoutForDeviceDeactivation);
    QSignalSpy errors(&window, &QML::MainWindow::showKrwError);
    // Construction may already have asked for the device list, so the test compares with this
    // number and not with 0.
    const int listRequests = spine.client->deviceListRequests();
    // The three outcomes are sent one after the other on the same window. Each must have its own
    // connection, or the first outcome would use up the others.
    emit spine.client->thisDeviceDeactivated();
    emit spine.client->deactivateDevicesRequestSuccess();
    emit spine.client->deactivateDevicesRequestFailed(QStringLiteral("500"), QStringLiteral("2"));
    EXPECT_EQ(logout.count(), 1);
    // The local messages are dropped by this device's deactivation alone; the other two outcomes
    // leave the count at 1.
    EXPECT_EQ(spine.session->krMessageHandler()->calls().count(QStringLiteral("resetMessageData")), 1);
    EXPECT_EQ(spine.client->deviceListRequests(), listRequests + 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(0).toString(), QStringLiteral("500"));
    EXPECT_EQ(errors.first().at(1).toString(), QStringLiteral("2"));

    // Busy-lamp lines: the first one turns the feature on, once, before the timeline hears of it.
    QSignalSpy supported(&window, &QML::MainWindow::blfSupportedStatusChanged);
    // Starts at -1 so that a switch that never came differs from one that came before the timeline
    // was told. The lambda notes how many lines the timeline had heard of at that moment, and 0 is
    // the expected answer.
    int timelineCallsAtSwitch = -1;
    QObject::connect(&window, &QML::MainWindow::blfSupportedStatusChanged, &window,
                     [&] { timelineCallsAtSwitch = timeline->calls().count(QStringLiteral("onBlfInfoReceived")); });
    {
        UiTest::LogCapture log;
        window.createBlfWindow(false);
        EXPECT_TRUE(log.contains(QtInfoMsg, "blfAvailable: false"))
            << log.lines(QtInfoMsg).join('\n').toStdString();
    }
    Ulm::Data::Call::KrBLFInfo line;
    // The false above has connected nothing, so this line reaches neither the window nor the
    // timeline. That is also why the timeline's count further down is 2 and not 3.
    emit spine.session->getBlfController()->blfContactCreated(&line);
    EXPECT_FALSE(window.isBLFSupported()) << "nothing connected after false";
    window.createBlfWindow(true);
    // Two lines and one state change follow: the feature is announced once, with the first line,
    // while the timeline gets both lines and the change.
    emit spine.session->getBlfController()->blfContactCreated(&line);
    emit spine.session->getBlfController()->blfContactCreated(&line);
    emit spine.session->getBlfController()->blfContactStateChanged(&line);
    EXPECT_TRUE(window.isBLFSupported());
    EXPECT_EQ(supported.count(), 1);
    EXPECT_EQ(timelineCallsAtSwitch, 0);
    EXPECT_EQ(timeline->calls().count(QStringLiteral("onBlfInfoReceived")), 2);
    EXPECT_EQ(timeline->calls().count(QStringLiteral("onBlfContactStateChanged")), 1);
}

// Runs twice, with configuration value 120 off and on. The value decides whether a background
// activation brings the window forward; the drop has the same effect in both runs.
TEST_F(MainWindowSpine, CommunicationsControllerRequests)
{
    // Background activation is wired unless the configuration turns it off; a drop on a
    // communication always reaches the search field.
    const QString noRoot = QStringLiteral("QMetaObject::invokeMethod(rootObject(), \"clearSearchField\") failed");
    for (const bool off : {false, true}) {
        Spine spine([off](Ulm::Configuration::Config& config) { config.setValue(120, off); });
        QML::MainWindow& window = *spine.window;
        Ulm::Controllers::CommsSessionController* controller = spine.session->commsSessionController();
        ASSERT_TRUE(controller);
        // The window comes to the front from behind another window.
        window.show();
        // A second window takes the focus first, since a window that is already in front could not
        // be seen to come forward.
        QWindow other;
        other.show();
        other.requestActivate();
        // The window system hands over the focus in its own time, so the test waits for it. Going
        // on earlier would let the old focus pass for the result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }, 60000)) << off;
        emit controller->handleBackgroundActivationChange();
        // There is no signal for something that does not happen: the loop is turned once and the
        // other window must still have the focus.
        if (off) {
            QCoreApplication::processEvents();
            EXPECT_EQ(QGuiApplication::focusWindow(), &other);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &window; }, 60000));
        }
        // Made after the activation part, so it holds just what the drop logs.
        UiTest::LogCapture log;
        QSignalSpy dialpad(&window, &QML::MainWindow::dialpadText);
        // A drop does two things: it sends an empty dial pad text and asks the QML root to clear
        // its search field. No root is loaded here, so the logged failure is the sign that the
        // request was made.
        emit controller->droppedOnCommunication();
        ASSERT_EQ(dialpad.count(), 1) << off;
        EXPECT_TRUE(dialpad.first().first().toString().isEmpty()) << off;
        EXPECT_TRUE(log.contains(QtCriticalMsg, noRoot)) << "the QML tree is not loaded yet";
    }
}

// Each signal of the core and of the window's own parts reaches the member that the wiring names,
// once; the message handler's conversation events arrive on the next turn of the event loop.
TEST_F(MainWindowSpine, SignalsReachTheirMembers)
{
    // Value 154 is on because several cases below need the voicemail wiring.
    Spine spine([](Ulm::Configuration::Config& config) { config.setValue(154, true); });
    QML::MainWindow& window = *spine.window;
    Ulm::Sessions::SessionManagerBase& session = *spine.session;
    Ulm::Models::Timeline& timeline = *window.getTimelineModel();
    Ulm::Sessions::SubSession chatService;
    Ulm::Communications::GreetingsData greeting(2);
    Ulm::Data::Call::TimeLineInfo voicemail(QStringLiteral("v1"));
    Ulm::Contacts::ConflictContactData ann, bo;
    // Two conflicts under two names, so the window's conflict list has to show 2 rows when the
    // case is done.
    Ulm::Contacts::krwConflictContactList conflicts{{QStringLiteral("Ann"), &ann}, {QStringLiteral("Bo"), &bo}};
    const Ulm::Data::MessageWithContext::Data conversation{QStringLiteral("c7"), QStringLiteral("m1"), QString()};
    Ulm::Communications::KrMessageHandler* messages = session.krwChatController()->getChatMessageHandler();
    ASSERT_TRUE(messages);

    // Loaded before the first signal is sent, because the dialogs and toasts can be noted only
    // once the root exists.
    RecordingRoot tree(window);
    // Returns a function that looks for the tag when it is called, not now: the table is built
    // before its signals are sent.
    const auto dialogShown = [&](const char* tag) { return [&tree, tag] { return tree.dialogs().contains(tag); }; };
    // A voicemail selected in the history (for the Delete key) and a conversation entry that the
    // chat view shows (for the own-badge reset).
    auto* shownVoicemail = new Ulm::Models::TimelineEntryVoiceMail;
    // The ids tie the cases together. "v9" is the voicemail that panel C is told to drop, and "c7"
    // is at once the conversation in the signals, the chat entry shown and the active chat.
    shownVoicemail->setMessageId(QStringLiteral("v9"));
    timeline.addEntry(shownVoicemail);
    auto* shownChat = new Ulm::Models::TimelineEntryChat;
    shownChat->setConversationId(QStringLiteral("c7"));
    shownChat->setChatId(QStringLiteral("c7"));
    timeline.addEntry(shownChat);
    session.krwChatController()->setCurrentActiveChatId(QStringLiteral("c7"));
    // The auto-minimise after a call that another program started from a minimised window.
    const auto armAutoMinimise = [&] {
        // The window is minimised first, because the later return to that state is armed only for
        // a call that finds it minimised.
        window.showMinimized();
        bool canSucceed = false;
        // The member is called by name, with parameter types that have to match its signature. The
        // direct connection runs it before the call returns, so the reference to the local
        // canSucceed is still good.
        EXPECT_TRUE(QMetaObject::invokeMethod(&window, "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                              Q_ARG(QString, QStringLiteral("alice@x")), Q_ARG(bool&, canSucceed)));
        // Seen to be armed here, so a case cannot pass just because there was nothing to cancel.
        EXPECT_TRUE(window.needsToMinimize());
    };
    const auto cancelsAutoMinimise = [&] {
        // The flag is read before the window state is put back, so the clean-up cannot be what
        // cleared it.
        const bool cancelled = !window.needsToMinimize();
        window.setWindowStates(Qt::WindowNoState);
        return cancelled;
    };
    const auto removedAfterTheDelay = [&](const char* what) {
        return [&timeline, what] {
            // The timeline is told after a short delay, so this waits for the noted call for up to
            // 60 seconds and turns the event loop meanwhile.
            return QTest::qWaitFor([&] { return timeline.calls().contains(QLatin1String(what)); }, 60000);
        };
    };
    const QString shouldClose = QStringLiteral("Should close Window");

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> emitSignal;
        std::function<bool()> reached; // what the member did
        // Set for the events of the message handler: the loop below then also checks that nothing
        // has happened before the event loop turns.
        bool afterEventLoop;           // queued: nothing is done before the event loop turns
    };
    // The spies span the whole table and are not reset between cases, so some counts build on
    // earlier ones: the name signature changes once with the greeting and has count 2 after its
    // deletion. Moving a case can change the numbers that later ones expect.
    QSignalSpy sortOrder(spine.windows.get(), &Utils::CommunicationsWindowManager::primarySortFieldChanged);
    QSignalSpy googleStatus(&window, &QML::MainWindow::googleSyncStatusChanged);
    QSignalSpy conflictPopup(&window, &QML::MainWindow::showConflictPopupChanged);
    QSignalSpy forwarding(&window, &QML::MainWindow::callForwardingChanged);
    QSignalSpy krwErrors(&window, &QML::MainWindow::showKrwError);
    QSignalSpy nameSignature(&window, &QML::MainWindow::voicemailWithNameVoiceSignatureChanged);
    QSignalSpy saving(&window, &QML::MainWindow::savingVoicemailSettingChanged);
    QSignalSpy presence(&window, &QML::MainWindow::contactPresenceUpdated);
    QSignalSpy sipStatus(&window, &QML::MainWindow::sipSessionStatusChanged);
    QSignalSpy titles(&window, &QML::MainWindow::formCommunicationTitleChangePropertyChanged);
    QSignalSpy marked(&window, &QML::MainWindow::chatHistorySelectionChanged);
    QSignalSpy sorted(&window, &QML::MainWindow::primarySortFieldChanged);
    QSignalSpy newNetwork(&window, &QML::MainWindow::newNetworkIdFoundChanged);
    UiTest::LogCapture log;
    const auto nothing = [] {};
    const Case cases[] = {
        {"import state", nothing,
         [&] { emit session.getRemoteContactsManager()->krwRemoteContactSyncStateChanged(
                   "googleContact", Ulm::Contacts::SyncDone, QString(), false); },
         [&] { return googleStatus.count() == 1 && window.googleSyncStatus() == int(Ulm::Contacts::SyncDone); }, false},
        {"CSV conflicts", nothing, [&] { emit session.getRemoteContactsManager()->sendConflictingData(conflicts); },
         [&] { return conflictPopup.count() == 1 && window.conflictListModel()->rowCount() == 2; }, false},
        {"next forwarding", nothing,
         [&] { emit session.getCallSettingsHandler()->triggerNextCallForwarding(
                   Ulm::Services::CallSettingsObject::ForwardBusy, true); },
         [&] { return forwarding.count() == 1; }, false},
        // A failure answers the pending request: the user hears of it.
        {"forwarding failed",
         [&] { window.saveCallForwarding(true, QStringLiteral("5550100"), false, QString(), false, QString(), 0); },
         [&] { emit session.getCallSettingsHandler()->callForwardingFailed(); }, dialogShown("-1002"), false},
        // A chat with someone else than the party of the call cancels the minimise.
        {"chat changed", armAutoMinimise, [&] { emit session.commsSessionController()->chatChanged("bob@x"); },
         cancelsAutoMinimise, false},
        {"chat activity", armAutoMinimise, [&] { emit session.commsSessionController()->chatActivityChanged(); },
         cancelsAutoMinimise, false},
        {"always on top", armAutoMinimise, [&] { emit window.alwaysOnTopChanged(true); }, cancelsAutoMinimise, false},
        {"full screen", armAutoMinimise,
         [&] {
             // The state is changed before the signal is sent, so a member that looks at the
             // window finds it in full screen.
             window.setWindowStates(Qt::WindowFullScreen);
             emit window.isFullscreenChanged(true);
         },
         cancelsAutoMinimise, false},
        {"voicemail list", nothing, [&] { emit session.sendVoicemailList({&voicemail, &voicemail}); },
         [&] { return timeline.calls().contains(QStringLiteral("voiceMailListReceived 2")); }, false},
        // A failed deletion tells the user once, and the timeline hears of it after a short delay.
        {"voicemail deleted", nothing,
         [&] { emit session.deletedVoicemailMessage("v1", Ulm::Communications::DeleteFailed); },
         [&, removed = removedAfterTheDelay("removeVoiceMailMessage v1 3")] {
             // The error count is tested first because removed() may wait. The text "v1 3" is the
             // message id and the failed deletion's status, as the timeline notes them.
             return krwErrors.count() == 1 && krwErrors.first().first().toString() == QStringLiteral("-1002") && removed();
         },
         false},
        {"greeting", nothing, [&] { emit session.activeVoicemailGreetingChanged(&greeting); },
         [&] { return nameSignature.count() == 1 && window.voicemailWithNameVoiceSignature(); }, false},
        {"greeting failed", nothing, [&] { emit session.savingVoicemailSettingFailed(); },
         [&, shown = dialogShown("-10001")] { return saving.count() == 2 && shown(); }, false},
        {"greeting deleted", nothing,
         [&] { emit session.vvmGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType::Name); },
         [&] { return nameSignature.count() == 2 && !window.voicemailWithNameVoiceSignature(); }, false},
        {"presence", nothing, [&] { emit session.contactPresenceUpdated(); },
         [&] { return presence.count() == 1 && window.contactPresenceChanged(); }, false},
        {"service state", nothing,
         [&] { emit session.subSessionStateChanged(&session, &chatService, Ulm::Sessions::SubSession::Connected); },
         [&] { return sipStatus.count() == 1 && window.isSipSessionConnected(); }, false},
        {"generic error", [&] { tree.root->setProperty("dialogs", QStringList()); },
         [&] { emit session.showGenericError(); }, dialogShown("-1002"), false},
        // A second failed deletion is not told again until a new deletion starts.
        {"voicemails to delete",
         [&] {
             // The failure of "v1" above has already been told, so that of "v2" stays silent.
             // Announcing a new deletion clears this memory, and the failure of "v3" is told
             // again: one error after the reset of the spy.
             krwErrors.clear();
             emit session.deletedVoicemailMessage("v2", Ulm::Communications::DeleteFailed);
             EXPECT_EQ(krwErrors.count(), 0) << "told once per deletion";
         },
         [&] {
             emit timeline.setNumberOfVMsToBeDeleted();
             emit session.deletedVoicemailMessage("v3", Ulm::Communications::DeleteFailed);
         },
         [&] { return krwErrors.count() == 1; }, false},
        {"call contact", nothing,
         [&] {
             // The contact is not from the store and is marked temporary. The local pointer keeps
             // it alive while the signal, delivered at once, hands on its plain pointer.
             Ulm::Contacts::ContactPtr stranger = session.contactsManager()->createContact(-1);
             stranger->setTemporary(true);
             emit session.callController()->callContactSynchronized(stranger.data());
         },
         [&] { return titles.count() == 1; }, false},
        {"delete call ids", [&] { log.clear(); }, [&] { emit timeline.deleteTimelineCallIds({4, 5, 6}); },
         [&] { return log.count(QtInfoMsg, shouldClose) == 1; }, false},
        {"delete chat ids", [&] { log.clear(); }, [&] { emit timeline.deleteTimelineChatIds({"a", "b"}); },
         [&] { return log.count(QtInfoMsg, shouldClose) == 1; }, false},
        // The panel of a voicemail that goes closes: section C empties and no history row stays marked.
        {"panel C",
         [&] {
             // The voicemail is shown and row 1 is marked before "v9" goes, so there is something
             // to undo; -1 means that no row is marked.
             window.krwSetActiveChatEntry(shownVoicemail);
             window.setmarkHistorySelectionIndex(1);
         },
         [&] { emit timeline.removeSelectedItemFromPanelC({"v9"}); },
         [&] { return window.markHistorySelectionIndex() == -1; }, false},
        {"clear selected entry", [&] { window.krwSetActiveChatEntry(shownChat); },
         [&] { emit timeline.clearSelectedTimelineEntry(); },
         [&] {
             // With no entry shown, a badge reset for "c7" must not mark the chat as read. The
             // "own badge" case does the same with the chat shown and expects the mark.
             emit messages->resetSelfBadgeCount("c7");
             return !messages->markedRead().contains(QStringLiteral("c7"));
         },
         false},
        {"voicemail delete failed", nothing, [&] { emit timeline.voicemailDeleteFailed(); },
         [&] { return messageBoxesWith(QStringLiteral("Unable to delete selected message(s)")) == 1; }, false},
        {"read status failed", nothing, [&] { emit timeline.voicemailSetReadStatusFailed(); },
         [&] { return messageBoxesWith(QStringLiteral("Unable to set selected state for message(s)")) == 1; }, false},
        {"new chat message", nothing, [&] { emit session.krwChatController()->newMessage("ann", {"me"}, "c7|hi"); },
         [&] { return tree.toasts().size() == 1 && tree.toasts().first().startsWith(QStringLiteral("ann ")); }, false},
        // The chat view in front marks the history row of the chat it shows.
        {"conversation updated", [&] { window.setmarkHistorySelectionIndex(-1); marked.clear(); },
         [&] { emit messages->krConversationUpdated(conversation); },
         [&] { return marked.count() == 1 && window.markHistorySelectionIndex() == 0; }, true},
        {"conversation loaded", nothing, [&] { emit messages->krConversationLoaded(conversation); },
         [&] { return tree.count("loadedConversations") == 1; }, true},
        {"file error", [&] { tree.root->setProperty("dialogs", QStringList()); },
         [&] { emit messages->showFileError("Too big", "text"); },
         [&] { return tree.dialogs() == QStringList{QString::number(int(Ulm::KrwDialog::FileTransferError))}; },
         true},
        // An upgrade notice waits while another dialog is open, and shows once it is answered.
        {"upgrade", nothing,
         [&] {
             // This event is queued too, but the case turns the loop itself. It checks that
             // something is absent, which already holds before the turn, so the check of the
             // queued cases would not suit it.
             emit messages->showAppUpgradePopup("Upgrade", "text");
             QCoreApplication::processEvents();
         },
         [&] { return window.isDialogShown() && !tree.dialogs().contains(QString::number(int(Ulm::KrwDialog::AppUpgrade))); },
         false},
        {"own badge", [&] { window.krwSetActiveChatEntry(shownChat); },
         [&] { emit messages->resetSelfBadgeCount("c7"); },
         [&] { return messages->markedRead().count(QStringLiteral("c7")) == 1; }, false},
        {"sort order", nothing, [&] { emit Ulm::Utils::UserSettingChangeHelper::Instance()->contactSortOrderChanged(); },
         [&] { return sorted.count() == 1; }, false},
        {"new network",
         [&] { Ulm::KrwProvision::krwE911ChangeHandler::getInstance()->setStatus(
                   Ulm::KrwProvision::krwE911ChangeHandler::NewNetworkFound); },
         [&] { emit Ulm::KrwProvision::krwE911ChangeHandler::getInstance()->newNetworkIdFound(); },
         [&] { return newNetwork.count() == 1; }, false},
        // Delete asks before the selected voicemail goes; another key asks nothing.
        {"delete key",
         [&] {
             // Old boxes are removed so that the count of 1 means the new question. The filter
             // leaves voicemails in the history, which puts one in row 0 to be selected.
             dropMessageBoxes();
             window.timelineSelectionHandler()->selectionModel()->clear();
             window.setTimelineFilter(Ulm::Models::TimelineEntry::VoiceMail);
             window.timelineSelectionHandler()->select(0, 0);
         },
         [&] { window.handleVoicemailDeleteKeyAction(Qt::Key_Delete); },
         [&] { return messageBoxesWith(QStringLiteral("Are you sure you want to delete this message?")) == 1; },
         false},
        {"another key", [&] { dropMessageBoxes(); },
         [&] { window.handleVoicemailDeleteKeyAction(Qt::Key_Backspace); },
         [&] { return messageBoxesWith(QStringLiteral("Are you sure")) == 0; }, false},
    };
    for (const Case& c : cases) {
        c.prepare();
        c.emitSignal();
        if (c.afterEventLoop) {
            // A queued effect that is already there would mean that the connection has become a
            // direct one, running inside the sender's call.
            EXPECT_FALSE(c.reached()) << c.name << ": queued";
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(c.reached()) << c.name;
    }
    // Leftovers of the last cases go first: their boxes, the selected voicemail and the voicemail
    // filter. The later part relies on the filter being 0 again.
    dropMessageBoxes();
    window.timelineSelectionHandler()->selectionModel()->clear();
    window.setTimelineFilter(0);
    // The waiting upgrade notice shows once the open dialogs are answered.
    window.cancelCallback(int(Ulm::KrwDialog::ConfirmEmergencyAddress));
    // The open dialogs are answered from the newest to the oldest: the file error, the generic
    // error, the greeting's failure and the failed forwarding. The tag -1002 appears twice because
    // two cases opened it.
    for (int tag : {int(Ulm::KrwDialog::FileTransferError), -1002, -10001, -1002})
        window.confirmCallback(tag);
    EXPECT_FALSE(window.isDialogShown() && !tree.dialogs().contains(QString::number(int(Ulm::KrwDialog::AppUpgrade))));
    // The notice was held back while the others were open, and it has reached the root now that
    // they are answered. It was not dropped.
    EXPECT_TRUE(tree.dialogs().contains(QString::number(int(Ulm::KrwDialog::AppUpgrade)))) << tree.dialogs().join(' ').toStdString();
    // The import's conflicts are the rows of the window's conflict list.
    ASSERT_NE(window.conflictListModel(), nullptr);
    EXPECT_EQ(window.conflictListModel()->rowCount(), 2);
    // The rows stay until they are cleared by this call; merely showing the list did not use them
    // up.
    window.clearConflictList();
    EXPECT_EQ(window.conflictListModel()->rowCount(), 0);

    // Requests of the window reach the client, the login handler, the window manager and the timeline.
    const int retrievals = spine.client->e911AddressRequests();
    emit window.sendRetrieve911AddressRequest();
    EXPECT_EQ(spine.client->e911AddressRequests(), retrievals + 1);
    emit window.deviceNameChanged(true);
    // The flag of the signal is passed on unchanged, and one signal leads to one renewal.
    EXPECT_EQ(spine.client->getLoginHandler()->tokenRenewals(), QList<bool>{true});
    // This one comes from the "sort order" case in the table: the same change reached the window
    // manager's signal as well as the window's.
    EXPECT_EQ(sortOrder.count(), 1) << "after the sort order";
    // With a voicemail number the manager dials the voicemail box through the core's actions.
    session.config()->setValue(157, QStringLiteral("*86"));
    // The voicemail number is in the configuration before the manager is initialised, and the
    // manager has its voicemail provider afterwards. The check for null comes before the provider
    // is used.
    ASSERT_TRUE(spine.windows->Initialize(&session, spine.factory.get()));
    Ulm::Actions::Provider* voicemailBox = spine.windows->mwiActionProvider();
    ASSERT_TRUE(voicemailBox);
    emit window.checkVoiceMails();
    EXPECT_EQ(voicemailBox->triggeredActions().size(), 1);
    emit window.messageTypeFilterChanged(Ulm::Data::Comms::MessageSms);
    emit window.blfContactTypeFilterChanged(Ulm::Data::Comms::BlfBusy);
    emit window.customMeetingDeleted(2);
    emit window.customMeetingSaved();
    // The window's own meeting records came at construction; this one comes on top of them.
    const int meetingRecords = timeline.calls().count(QStringLiteral("onMeetingInfoCreated"));
    emit window.meetingInfoCreated(new Ulm::Data::Call::KrwMeetingInfo);
    // Compared with the count taken just before, since the records made at construction are
    // already among the timeline's notes.
    EXPECT_EQ(timeline.calls().count(QStringLiteral("onMeetingInfoCreated")), meetingRecords + 1);
    // Each text holds the argument as a number: 3 for the SMS filter, 1 for busy lines, 2 for the
    // deleted meeting. A count of exactly 1 rules out a doubled connection.
    for (const char* call : {"messageTypeFilterChanged 3", "blfContactTypeFilterChanged 1", "onCustomMeetingDeleted 2",
                             "onCustomMeetingSaved"})
        EXPECT_EQ(timeline.calls().count(QLatin1String(call)), 1) << call;

    // Calls that start or arrive pause the voicemail playback.
    emit session.callController()->outgoingCall();
    emit session.callController()->incomingCall();
    EXPECT_EQ(timeline.calls().count(QStringLiteral("pauseMedia")), 2);

    // Relayed signals: roster, reconnection, the error banners' and the toolbar's settings links.
    QSignalSpy roster(&window, &QML::MainWindow::xmppRosterReceivedChanged);
    QSignalSpy network(&window, &QML::MainWindow::networkStatusChanged);
    QSignalSpy settings(&window, &QML::MainWindow::openSettingsPage);
    emit spine.client->xmppRosterReceivedChanged();
    emit session.reconnectionStateChanged(2);
    // Calling the banner's link stands for a click on it. The request arrives with page, section
    // and item, so the settings open at the LDAP credentials.
    window.errorInfoModel()->openPreferencesLDAP();
    EXPECT_EQ(roster.count(), 1);
    EXPECT_EQ(network.count(), 1);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0), (QVariantList{int(Utils::Settings::SettingsPageType::Advanced),
                                            int(Utils::Settings::SettingsSectionType::Credentials),
                                            int(Utils::Settings::SettingsItemTextId::LDAPCredentials)}));

    // The error banners hear of the communications limit and of the search back ends' errors.
    Models::ErrorInfoModel& errors = *window.errorInfoModel();
    using Banner = Models::ErrorInfoModel;
    // The watcher reports the limit when it is disabled and takes it back when enabled. A row of
    // -1 means that the banner is not shown.
    spine.factory->getCommsSessionWatcherEnabler()->setEnabled(false);
    EXPECT_GE(errors.rowOf(Banner::CommsSessionLimit), 0);
    spine.factory->getCommsSessionWatcherEnabler()->setEnabled(true);
    EXPECT_EQ(errors.rowOf(Banner::CommsSessionLimit), -1);
    emit session.initSearchErrorSignals()->ldapQueryAuthenticationFailed(false);
    EXPECT_GE(errors.rowOf(Banner::LDAP), 0);
    emit session.initSearchErrorSignals()->ldapQueryAuthenticationFixed();
    EXPECT_EQ(errors.rowOf(Banner::LDAP), -1);
    // The availability changes first and the signal follows, because the signal has no argument
    // and the state has to be read from the session.
    session.setOutlookAvailable(false);
    emit session.initSearchErrorSignals()->outlookFeatureChanged();
    EXPECT_GE(errors.rowOf(Banner::Outlook), 0);
    session.setOutlookAvailable(true);

    // The services answer: the call list is fetched again only while the history shows calls; the
    // construction applied the first tab's filter (the calls).
    EXPECT_EQ(window.timelineFilterFlag(), 0);
    int fetches = timeline.calls().count(QStringLiteral("fetchCallLogs"));
    emit session.getCallSettingsHandler()->servicesReady();
    EXPECT_EQ(timeline.calls().count(QStringLiteral("fetchCallLogs")), fetches + 1);
    // The history leaves the calls here, and the fetches are counted again afterwards: the switch
    // itself may have caused some, and just those after servicesReady() matter.
    window.setTimelineFilter(1);
    fetches = timeline.calls().count(QStringLiteral("fetchCallLogs"));
    emit session.getCallSettingsHandler()->servicesReady();
    EXPECT_EQ(timeline.calls().count(QStringLiteral("fetchCallLogs")), fetches);

    // The chat attachments' pictures come from the session's message handler.
    ASSERT_TRUE(window.chatAttachmentImageHandler());
    // The same object that the chat controller gave at the start of the test, compared by pointer.
    EXPECT_EQ(window.chatAttachmentImageHandler()->messageHandler(), messages);
    EXPECT_EQ(window.chatAttachmentImageHandler()->mode(), 1);
}

// Switching the search on or off clears the history's selection.
TEST_F(MainWindowSpine, SearchSwitchClearsTheHistorySelection)
{
    Spine spine;
    QML::MainWindow& window = *spine.window;
    window.getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call));
    window.getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call));
    Utils::TimelineSelectionHandler* history = window.timelineSelectionHandler();
    ASSERT_EQ(history->model()->rowCount(), 2);
    // Row 1 of two is chosen, so the selection is a real choice and the window has one action
    // source before the search is switched.
    history->select(1, 0);
    ASSERT_EQ(history->selection().size(), 1);
    // The selected entry is what the window's actions work on.
    EXPECT_EQ(window.contactSourceComposite()->getSources().size(), 1);
    // The signal is sent without switching the search itself, which shows that the signal alone
    // clears the selection.
    emit window.searchManager()->activeChanged(true);
    EXPECT_TRUE(history->selection().isEmpty());
}

// Without voicemail in the configuration the timeline's voicemail failures reach nothing, and a
// refresh stays with the window.
TEST_F(MainWindowSpine, VoicemailWiringNeedsTheConfiguration)
{
    // The configuration is left empty, so value 154 is unset. The rest mirrors the voicemail cases
    // of the signal table and expects no box and no noted call.
    Spine spine;
    QML::MainWindow& window = *spine.window;
    Ulm::Models::Timeline& timeline = *window.getTimelineModel();
    emit timeline.voicemailDeleteFailed();
    emit timeline.voicemailSetReadStatusFailed();
    emit window.refreshVoiceMails();
    EXPECT_EQ(messageBoxesWith(QStringLiteral("Unable to delete selected message(s)")), 0);
    EXPECT_EQ(messageBoxesWith(QStringLiteral("Unable to set selected state for message(s)")), 0);
    EXPECT_FALSE(timeline.calls().contains(QStringLiteral("refreshVoiceMails")));
}

// The application's menu actions that the window answers; missing actions are skipped.
TEST_F(MainWindowSpine, MenuActions)
{
    Spine spine;
    Providers::MenuActionProvider menus;
    using Providers::MenuActionId;
    // Four actions are made and the provider has no others, so the window's constructor also meets
    // the missing ones here.
    for (auto id : {MenuActionId::ActionSettingsIncomingCalls, MenuActionId::ActionSettingsOutgoingCalls,
                    MenuActionId::ActionAlwaysOnTop, MenuActionId::ActionCallCenterQueues})
        menus.createAction(id);
    // trigger() flips an action that can be checked. Without this the always-on-top action would
    // have no checked state to turn on below.
    menus.getAction(MenuActionId::ActionAlwaysOnTop)->setCheckable(true);
    // A second window over the same client, because the one in the Spine was made without menu
    // actions. It is declared after the provider and so is destroyed before it.
    QML::MainWindow window(spine.client.get(), spine.factory.get(), &menus, spine.windows.get(), nullptr, false);
    QSignalSpy settings(&window, &QML::MainWindow::openSettingsPage);

    menus.getAction(MenuActionId::ActionSettingsIncomingCalls)->trigger();
    menus.getAction(MenuActionId::ActionSettingsOutgoingCalls)->trigger();
    EXPECT_EQ(settings.count(), 0) << "the two settings pages open on the next turn of the event loop";
    // The two queued pages are delivered before the third action is triggered, which fixes the
    // order of the signals checked by index below.
    QCoreApplication::processEvents();
    menus.getAction(MenuActionId::ActionCallCenterQueues)->trigger();
    ASSERT_EQ(settings.count(), 3);
    // The three numbers are page, section and item; -1 stands where none is asked for. The call
    // centre entry goes to section 32 on page 5.
    EXPECT_EQ(settings.at(0), (QVariantList{2, -1, -1}));
    EXPECT_EQ(settings.at(1), (QVariantList{3, -1, -1}));
    EXPECT_EQ(settings.at(2), (QVariantList{5, 32, -1}));

    menus.getAction(MenuActionId::ActionAlwaysOnTop)->trigger();
    EXPECT_TRUE(window.alwaysOnTop());
}

// Each entry of the window's menus ends in the window, its window manager or the timeline; a group
// entry passes its group on unchanged.
TEST_F(MainWindowSpine, MenuEntries)
{
    Spine spine({}, Ulm::Sessions::SessionParts(), true, true, [](Ulm::Sessions::SessionManagerBase& session) {
        session.contactsManager()->putContact(QStringLiteral("7"), QStringLiteral("Ann"), QStringLiteral("sip:ann@x"));
    });
    QML::MainWindow& window = *spine.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = spine.session->contactsManager();
    Ulm::Contacts::ContactPtr ann = store->getContact(QStringLiteral("7"));
    ASSERT_TRUE(ann);
    // Ann starts in group -2 so that the "remove from group" case has a membership to take away.
    ann->joinGroup(-2);
    // Selects Ann's row in the main list.
    const auto selectAnn = [&] {
        Utils::ContactSelectionHandler* contacts = window.contactSelectionHandler();
        // The row is looked up by name each time, since the list can regroup between two cases.
        // The old selection is cleared first, and the check for one entry fails if Ann is not
        // found.
        contacts->selectionModel()->clear();
        for (int row = 0; row < contacts->model()->rowCount(); ++row)
            if (contacts->model()->index(row, 0).data().toString() == QLatin1String("Ann"))
                contacts->select(row, 0);
        EXPECT_EQ(contacts->selection().size(), 1);
    };
    // The delete entry works on the voicemail selected in the history.
    auto* voicemail = new Ulm::Models::TimelineEntryVoiceMail;
    voicemail->setMessageId(QStringLiteral("vm-1"));
    window.getTimelineModel()->addEntry(voicemail);
    Ulm::Presence::PresenceData* ownPresence = store->getContact(0) ? store->getContact(0)->getPresence() : nullptr;
    ASSERT_TRUE(ownPresence);
    // The case that clears the picture compares with this number, as the count may not start at 0.
    const int clearedPictures = ownPresence->clearAvatarCount();
    Utils::MenuHandler& menu = *window.menuHandler();
    Ulm::Models::Timeline& timeline = *window.getTimelineModel();
    QSignalSpy vorra(&window, &QML::MainWindow::startVorra);
    QSignalSpy room(&window, &QML::MainWindow::crossLaunchRoom);
    QSignalSpy avatar(&window, &QML::MainWindow::changeAvatar);
    Ulm::Actions::ActionData call(4);

    struct Case {
        const char* name;
        std::function<void()> choose;
        std::function<bool()> reached;
    };
    // A creation tab of the mode, opened first and current.
    auto tab = [&](int mode) {
        return [&spine, mode] {
            // A new tab opens in front of the older ones, so index 0 is the latest although tabs
            // from earlier cases stay open. A tab of another kind makes the cast null and the
            // answer false.
            Models::TabbedCommunicationsModel* tabs = spine.windows->tabbedCommunicationsModel();
            auto* first = qobject_cast<Utils::CreationUiData*>(tabs->tabAt(0));
            return first && int(first->mode()) == mode && tabs->activeTab() == first;
        };
    };
    // Exactly one noted call: an entry that is not wired gives 0 and one that is wired twice gives
    // 2.
    auto cleared = [&](const char* call) { return [&timeline, call] { return timeline.calls().count(call) == 1; }; };
    const Case cases[] = {
        // A call closes the search.
        {"communication",
         [&] {
             // The search is switched on before the entry is chosen, so that its closing can be
             // seen.
             window.searchManager()->setActive(true);
             emit menu.commActionTriggered(call);
         },
         [&] { return !window.searchManager()->isActive(); }},
        {"start meeting", [&] { emit menu.startVorra(); },
         [&] { return vorra.count() == 1 && vorra.at(0).at(0).toString().isEmpty(); }},
        {"room", [&] { emit menu.crossLaunchRoom(); }, [&] { return room.count() == 1; }},
        {"change picture", [&] { emit menu.changeAvatarTriggered(); }, [&] { return avatar.count() == 1; }},
        {"clear picture", [&] { emit menu.clearAvatarTriggered(); },
         [&] { return ownPresence->clearAvatarCount() == clearedPictures + 1; }},
        {"new chat", [&] { emit menu.newChatTriggered(); }, tab(0)},
        {"new space", [&] { emit menu.newSpaceTriggered(); }, tab(1)},
        {"new contact", [&] { emit menu.newContactTriggered(); }, tab(2)},
        {"new group", [&] { emit menu.addGroupTriggered(); }, tab(3)},
        // The contact entries work on the selected contact (the search switch above cleared the selection).
        {"add to group",
         [&] {
             selectAnn();
             // The number 17 is carried from the menu to the contact unchanged. Ann stays in it
             // for the next case.
             emit menu.addContactsToGroup(17);
         },
         [&] { return ann->groupIds().contains(17); }},
        // (The list may regroup when a contact joins a group: the user selects the contact again.)
        {"remove from group",
         [&] {
             selectAnn();
             // Ann is in -2 and 17 at this point. Only -2 may go, so the check also asks for 17.
             emit menu.removeContactsFromGroup(-2);
         },
         [&] { return !ann->groupIds().contains(-2) && ann->groupIds().contains(17); }},
        // The selected contact goes once the user confirms.
        {"remove contacts",
         [&] {
             selectAnn();
             // The answer is prepared before the entry is chosen, because the question waits in
             // its own event loop and the emit below does not return until it is answered.
             answerNextQuestion(QDialogButtonBox::Yes);
             emit menu.removeContactsTriggered();
         },
         [&] { return store->calls().contains(QStringLiteral("removeContact 7")); }},
        {"missed calls and voicemails", [&] { emit menu.clearMissedCallsAndVoiceMails(); },
         cleared("clearMissedCallsAndVoiceMails")},
        {"missed chats", [&] { emit menu.clearMissedChats(); }, cleared("clearMissedChatItems")},
        {"missed calls", [&] { emit menu.clearMissedCalls(); }, cleared("clearMissedCalls")},
        {"unread voicemails", [&] { emit menu.clearUnreadVoiceMails(); }, cleared("clearUnreadVoiceMails")},
        {"delete voicemails",
         [&] {
             // Shows voicemails and selects the first, since the entry works on the history's
             // selection. The question is enough here; nobody answers it and the box is removed
             // after the loop.
             window.setTimelineFilter(Ulm::Models::TimelineEntry::VoiceMail);
             window.timelineSelectionHandler()->select(0, 0);
             emit menu.deleteVoiceMails();
         },
         [&] { return messageBoxesWith(QStringLiteral("Are you sure you want to delete this message?")) == 1; }},
    };
    for (const Case& c : cases) {
        c.choose();
        EXPECT_TRUE(c.reached()) << c.name;
    }
    dropMessageBoxes();
}

// The contact lists over the session's contact store: sorted by name, the favourites apart, each
// with its selection reaching the window; a search switch clears the main list's selection.
TEST_F(MainWindowSpine, ContactLists)
{
    Spine spine({}, Ulm::Sessions::SessionParts(), true, true, [](Ulm::Sessions::SessionManagerBase& session) {
        QSharedPointer<Ulm::Contacts::Contacts> store = session.contactsManager();
        // The names are added out of order on purpose: by insertion the list would read Bo, Ann,
        // Cy and by number Ann, Cy, Bo. Only sorting by name gives Ann, Bo, Cy.
        store->putContact(QStringLiteral("12"), QStringLiteral("Bo"), QStringLiteral("sip:bo@x"));
        store->putContact(QStringLiteral("7"), QStringLiteral("Ann"), QStringLiteral("sip:ann@x"));
        store->putContact(QStringLiteral("9"), QStringLiteral("Cy"), QStringLiteral("sip:cy@x"));
        store->addFavourite(QStringLiteral("9"));
    });
    QML::MainWindow& window = *spine.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = spine.session->contactsManager();

    // Sources of the sort proxies, in their order: three searches, the main list, the dial pad and
    // section C over all contacts, then the favourites twice.
    const QList<Ulm::Models::ContactGroupSortProxy*> sorts = window.contactSortProxies();
    // The tests and the window address these proxies by position, so both their number and their
    // order matter.
    ASSERT_EQ(sorts.size(), 8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sorts.at(i)->sourceModel(), window.contactSearchGroups().at(i)) << i;
        EXPECT_EQ(window.contactSearchGroups().at(i)->groupNames(), QStringList{"My Contacts"}) << i;
    }
    EXPECT_EQ(sorts.at(3)->sourceModel(), store->getGroupsModel());
    EXPECT_EQ(sorts.at(4)->sourceModel(), store->getModel(3));
    // The dial pad and section C read the same model through separate proxies, so each can have
    // its own filter and selection. The two favourites lists do the same.
    EXPECT_EQ(sorts.at(5)->sourceModel(), store->getModel(3));
    EXPECT_EQ(sorts.at(6)->sourceModel(), store->getModel(0x1003));
    EXPECT_EQ(sorts.at(7)->sourceModel(), store->getModel(0x1003));

    auto names = [](QAbstractItemModel* model) {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    };
    EXPECT_EQ(names(window.listProxy("dialer")), (QStringList{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(names(window.listProxy("contacts")), (QStringList{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(names(window.listProxy("favorites")), QStringList{"Cy"});
    EXPECT_EQ(names(window.listProxy("sectionCFavorites")), QStringList{"Cy"});
    // A case-insensitive search of the dial pad.
    Ulm::Models::SearchGroups* dialerGroups = window.contactSearchGroups().at(1);
    // The filter is set on the first group's model, inside the search of index 1, the dial pad's.
    // "ANN" has to find "Ann", which a case-sensitive match would not.
    qobject_cast<QSortFilterProxyModel*>(dialerGroups->groupModel(dialerGroups->groups().value(0)))
        ->setFilterFixedString(QStringLiteral("ANN"));
    EXPECT_EQ(names(window.contactSearchGroups().at(1)), QStringList{"Ann"});

    // The main list's and the favourites' selections are what the window's actions work on; the
    // dial pad's list only asks for the capabilities of what it selects.
    const auto actOn = [&](const char* id) {
        return [&window, id] {
            // The sources can be of several kinds. The dynamic cast picks out the contacts, and
            // the id decides whether it is the one that was selected.
            for (Ulm::Actions::Source* source : window.contactSourceComposite()->getSources())
                if (auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(source);
                    contact && contact->getId() == QLatin1String(id))
                    return true;
            return false;
        };
    };
    const auto capabilityRequests = [&] {
        return spine.session->calls().count(QStringLiteral("setCapabilityRequestsPending 1"));
    };
    // The dial pad's case reads this variable by reference, so it can be renewed before each
    // selection although the table is built once.
    int capabilitiesBefore = 0;
    struct Case {
        const char* list;
        Utils::ContactSelectionHandler* handler;
        std::function<bool()> reached;
        QString ids;
    };
    // Row 0 is Ann, id 7, in the two full lists and Cy, id 9, in the favourites. The last column
    // repeats that id as the handler's own text.
    const Case cases[] = {
        {"contacts", window.contactSelectionHandler(), actOn("7"), "7"},
        {"dialer", window.dialerContactSelectionHandler(),
         [&] { return capabilityRequests() == capabilitiesBefore + 1; }, "7"},
        {"favorites", window.favoritesContactSelectionHandler(), actOn("9"), "9"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.handler) << c.list;
        EXPECT_EQ(c.handler->model(), window.listProxy(c.list)) << c.list;
        // The list and its handler share one selection model, so a choice made on either side is
        // seen by the other.
        EXPECT_EQ(window.listProxy(c.list)->selectionModel(), c.handler->selectionModel()) << c.list;
        capabilitiesBefore = capabilityRequests();
        c.handler->select(0, 0);
        EXPECT_EQ(c.handler->selectionAsString(), c.ids) << c.list;
        EXPECT_TRUE(c.reached()) << c.list;
    }
    // Sent with false here, while the history's test sends true: switching the search clears the
    // selection in both directions.
    emit window.searchManager()->activeChanged(false);
    EXPECT_TRUE(window.contactSelectionHandler()->selection().isEmpty());
    EXPECT_EQ(window.dialerContactSelectionHandler()->selection().size(), 1) << "only the main list is cleared";

    // The program's contact groups follow the store's synchronisation.
    emit spine.session->getRemoteContactsManager()->krwRemoteContactSyncStateChanged(
        QStringLiteral("tessel"), Ulm::Contacts::SyncDone, QString(), false);
    emit store->remoteContactsLoaded();
    // The two signals have separate effects: the finished synchronisation counts as one sync, and
    // the loaded contacts as one load.
    EXPECT_EQ(window.tesselContactGroups()->syncs(), 1);
    EXPECT_EQ(window.tesselContactGroups()->loads(), 1);
}

// The directory group of the main window depends on the enterprise search, which this program
// never makes: no directory group, with or without a search controller. The search pages of the
// main window's search are there, with their Calls page.
TEST_F(MainWindowSpine, NoDirectoryGroupWithoutAnEnterpriseSearch)
{
    {
        Spine spine;
        QML::MainWindow& window = *spine.window;
        EXPECT_FALSE(window.searchManager()->getRovaEnterpriseSearch());
        EXPECT_FALSE(window.directoryGroup());
        // The missing directory group does not take the search pages away: with the search
        // controller in place the Calls page is there.
        EXPECT_TRUE(window.searchManager()->getPage(Utils::Search::SearchPagesModel::Page::Calls));
    }
    Ulm::Sessions::SessionParts parts;
    // Without the search controller the Calls page goes as well, and the directory's sort proxy is
    // null like its group.
    parts.searchController = false;
    Spine spine({}, parts);
    EXPECT_FALSE(spine.window->directoryGroup());
    EXPECT_FALSE(spine.window->directorySortProxy());
    EXPECT_FALSE(spine.window->searchManager()->getPage(Utils::Search::SearchPagesModel::Page::Calls));
}

// The meetings list shows the timeline's meeting entries only.
TEST_F(MainWindowSpine, MeetingsList)
{
    Spine spine;
    QML::MainWindow& window = *spine.window;
    // The window's own rooms (Confero, Zoom and the empty custom entry) are listed from the start.
    const int rooms = window.listProxy("meetings")->rowCount();
    EXPECT_EQ(rooms, 3);
    window.getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call));
    window.getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Meeting));
    window.getTimelineModel()->addEntry(new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Chat));
    // Filter type 4 lets the meeting entry through and holds back the call and the chat, so three
    // new entries add one row.
    EXPECT_EQ(window.meetingsFilter()->filterType(), 4);
    EXPECT_EQ(window.listProxy("meetings")->rowCount(), rooms + 1);
}

TEST_F(MainWindowSpine, ActiveCommunicationsList)
{
    // Value 162 allows the single-click mode, without which the setting below could not take
    // effect.
    Spine spine([](Ulm::Configuration::Config& config) { config.setValue(162, true); });
    QML::MainWindow& window = *spine.window;
    Ulm::Models::ActiveCommsModel* model = window.activeCommsModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->controller(), spine.session->commsSessionController());
    EXPECT_EQ(window.activeCommsFilter()->sourceModel(), model);
    EXPECT_FALSE(window.activeCommsFilter()->showChatOnlyVorraSessions());

    // The filter follows the single-click setting.
    Ulm::Utils::SettingsValueBool singleClick(38, false, spine.session->getUserLocalDataDb());
    // The setting is written from outside the window, as another part of the program would do it.
    // Window and filter both have to follow without being asked.
    singleClick.setValue(true);
    EXPECT_TRUE(window.singleClickMode());
    EXPECT_TRUE(window.activeCommsFilter()->showChatOnlyVorraSessions());

    // Rows reach the list through the filter; each change of the count reaches the window.
    Ulm::Controllers::CommunicationSession inCall(spine.session->contactsManager()->createContact(-1));
    Ulm::Controllers::CommunicationSession chat(spine.session->contactsManager()->createContact(-1));
    // Only this session has a call, so it is the one that the requests below must select.
    inCall.setCall(true, 3);
    model->addSession(&inCall);
    model->addSession(&chat);
    Utils::ActiveSelectionHandler* handler = window.activeSelectionHandler();
    ASSERT_EQ(handler->model()->rowCount(), 2);

    // Both the core and the window can ask for the session of the active call to be selected.
    for (const bool fromCore : {true, false}) {
        // The selection is emptied in each round, otherwise the second request would find the
        // first one's result and prove nothing.
        handler->selectionModel()->clearSelection();
        EXPECT_TRUE(window.activeCommsSourceComposite()->getSources().isEmpty()) << fromCore;
        if (fromCore)
            emit model->selectActiveSession();
        else
            emit window.selectActiveSession();
        // One entry and no more: the chat session is in the list too and must stay unselected.
        EXPECT_EQ(handler->selection(), QList<QObject*>{&inCall}) << fromCore;
        // The selected session is what the window's actions work on.
        EXPECT_EQ(window.activeCommsSourceComposite()->getSources(),
                  QList<Ulm::Actions::Source*>{static_cast<Ulm::Actions::Source*>(&inCall)})
            << fromCore;
    }
    handler->selectionModel()->clearSelection();
    // With the window minimised when another program started the call, the window minimises
    // again once the last communication ends.
    window.show();
    // The window has to be minimised at the moment the other program asks for the call; that state
    // is remembered for the end of the call.
    window.showMinimized();
    bool canSucceed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("alice@x")), Q_ARG(bool&, canSucceed)));
    // Brought back as it would be during the call, so that the later minimising is a visible
    // change. The event loop is turned to let the new state settle.
    window.showNormal();
    QCoreApplication::processEvents();
    // One of two sessions ends, and the window stays open. It is minimised only when the second
    // goes and the list is empty.
    model->removeSession(&inCall);
    EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized) << "a communication is left";
    model->removeSession(&chat);
    EXPECT_TRUE(window.windowStates() & Qt::WindowMinimized) << "after the last one";
}

// Presses the same shortcut three times: once in a normal window, where nothing may happen, and
// twice in full screen, where it mutes and unmutes.
TEST_F(MainWindowSpine, MuteShortcutWorksOnlyInFullScreen)
{
    Spine spine;
    QML::MainWindow& window = *spine.window;
    Ulm::Controllers::CallController* calls = spine.session->callController();
    ASSERT_TRUE(calls);
    pressShortcut(window, KeyboardShortcuts::sMute);
    // The shortcut runs from the event loop, so without this turn the first check would pass even
    // if the window did mute.
    QCoreApplication::processEvents();
    EXPECT_FALSE(calls->microphoneMuted()) << "a normal window leaves the microphone alone";
    window.setWindowStates(Qt::WindowFullScreen);
    pressShortcut(window, KeyboardShortcuts::sMute);
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls->microphoneMuted());
    pressShortcut(window, KeyboardShortcuts::sMute);
    QCoreApplication::processEvents();
    EXPECT_FALSE(calls->microphoneMuted()) << "a second press unmutes";
    window.setWindowStates(Qt::WindowNoState);
}

// Two receivers hang on the same signal, one with a single-shot connection and one with an
// ordinary one. The first delivery must end the former and leave the latter alone.
TEST(ConnectSingleShot, DeliversOnceBesideAPermanentConnection)
{
    Ulm::Client client(nullptr, nullptr);
    // A local class cannot carry Q_OBJECT, but connections by member pointer do not need it for
    // the receiving side.
    struct Receiver : QObject {
        QStringList got;
        void failed(QString code, QString status) { got << code + "/" + status; }
        void success() { got << QStringLiteral("success"); }
    };
    Receiver once;
    Receiver always;
    Utils::connectSingleShot(&client, &Ulm::Client::deactivateDevicesRequestFailed, &once, &Receiver::failed);
    Utils::connectSingleShot(&client, &Ulm::Client::deactivateDevicesRequestSuccess, &once, &Receiver::success);
    QObject::connect(&client, &Ulm::Client::deactivateDevicesRequestFailed, &always, &Receiver::failed);
    emit client.deactivateDevicesRequestFailed(QStringLiteral("a"), QStringLiteral("1"));
    emit client.deactivateDevicesRequestFailed(QStringLiteral("b"), QStringLiteral("2"));
    // The second failure, "b/2", reaches only the permanent receiver. The success connection of
    // the same object is still unused after both failures and delivers once further down.
    EXPECT_EQ(once.got, QStringList{"a/1"});
    EXPECT_EQ(always.got, (QStringList{"a/1", "b/2"}));
    emit client.deactivateDevicesRequestSuccess();
    emit client.deactivateDevicesRequestSuccess();
    EXPECT_EQ(once.got, (QStringList{"a/1", "success"}));

    // A receiver that goes before the signal takes its connection along.
    auto gone = std::make_unique<Receiver>();
    const QMetaObject::Connection pending =
        Utils::connectSingleShot(&client, &Ulm::Client::thisDeviceDeactivated, gone.get(), &Receiver::success);
    // The handle tells that the connection exists before the receiver is deleted, so the quiet
    // emission afterwards is not due to a connection that was never made.
    EXPECT_TRUE(bool(pending));
    gone.reset();
    // The receiver is already deleted. The emission has to pass without touching it, which is all
    // that is checked here.
    emit client.thisDeviceDeactivated();
}

// Stored values come from a settings file and may be anything. The test feeds keys 33 to 37 with
// good, odd and huge values and checks that a usable rectangle always comes out for them.
TEST_F(MainWindowSpine, StoredGeometryRejectsBadValues)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    struct Case {
        const char* name;
        QVariant x, y, width, height, communication;
        bool centred;
        QSize size;
        int communicationWidth;
    };
    const QSize minimum(628, 482);
    // A value that is no whole number counts as missing: "700.5" gives the minimum width 628, and
    // x = 20.5 loses the whole place, so the window is centred although y is 30. Sizes under 628
    // by 482 are raised to it; a communication width of 0 or below becomes 672.
    const Case cases[] = {
        {"nothing stored", {}, {}, {}, {}, {}, true, minimum, 672},
        {"a saved place", 20, 30, 700, 500, 300, false, {700, 500}, 300},
        {"(0, 0) counts as unset", 0, 0, 700, 500, 300, true, {700, 500}, 300},
        {"not numbers", "left", "top", "wide", QVariant(true), "x", true, minimum, 672},
        {"negative sizes", 20, 30, -700, -1, -5, false, minimum, 672},
        {"below the minimum", 20, 30, 10, 10, 0, false, minimum, 672},
        {"huge sizes are cut to the screen", 0, 0, 99999999, 99999999, 99999999, true,
         QSize(qMax(628, available.width()), qMax(482, available.height())), 672},
        {"off every screen", 500000, 500000, 700, 500, 300, true, {700, 500}, 300},
        {"negative place off the screens", -5000, -3000, 700, 500, 300, true, {700, 500}, 300},
        {"above the screen's top", 20, -200, 700, 500, 300, true, {700, 500}, 300},
        {"a number with a fraction", 20.5, 30, "700.5", 500, 300, true, QSize(628, 500), 300},
    };
    for (const Case& c : cases) {
        Settings::reset();
        const QVariant values[] = {c.x, c.y, c.width, c.height, c.communication};
        // The array has the order of the keys: index 0 is key 33, x, and index 4 is key 37, the
        // communication width. Invalid entries are left unstored.
        for (int i = 0; i < 5; ++i)
            if (values[i].isValid())
                Settings::applicationSettings().setValue(33 + i, values[i]);
        const QML::MainWindow::Geometry geometry = QML::MainWindow::storedGeometry();
        EXPECT_EQ(geometry.centred, c.centred) << c.name;
        EXPECT_EQ(geometry.rect.size(), c.size) << c.name;
        EXPECT_EQ(geometry.communicationAreaWidth, c.communicationWidth) << c.name;
        // The left area starts as wide as the stored window when a width was stored.
        bool storedWidth = false;
        const int width = c.width.toString().toInt(&storedWidth);
        // It follows the corrected width, not the stored one: 700 gives 700, and 10 gives 628.
        // Without a positive whole number, as with -700, "wide" or "700.5", it is 404.
        EXPECT_EQ(geometry.leftAreaWidth, storedWidth && width > 0 ? geometry.rect.width() : 404) << c.name;
        if (c.centred) {
            // Centred means on the available area, which leaves out task bars, and not on the full
            // screen.
            EXPECT_EQ(geometry.rect.center(), available.center()) << c.name;
        } else {
            EXPECT_EQ(geometry.rect.topLeft(), QPoint(c.x.toInt(), c.y.toInt())) << c.name;
        }
    }
}

// Two starts of the program in one data folder: the first closes its session with the window
// moved and resized, the second reads that geometry back and the user's settings with it.
class MainWindowRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style the child process runs the test program anew up to the EXPECT_EXIT, so
        // SetUp() is run in the child as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The starts are child processes that inherit the folder through the environment.
        if (qEnvironmentVariableIsEmpty("TESSEL_SPINE_DATA")) {
            // Only the parent finds the variable empty and makes a folder. A child inherits the
            // name and uses that folder, so both starts work on the same data.
            folder = std::make_unique<TestSupport::TempDir>("tessel-spine");
            ::setenv("TESSEL_SPINE_DATA", folder->str().c_str(), 1);
        }
    }
    void TearDown() override
    {
        // The folder pointer is set only in the process that made it, so a child leaves the
        // variable and the data alone.
        if (folder)
            ::unsetenv("TESSEL_SPINE_DATA");
    }
    std::unique_ptr<TestSupport::TempDir> folder;
};

// The two starts share nothing but the data folder and the user name. As each runs in its own
// process, whatever the second one finds must have been written to disk by the first.
TEST_F(MainWindowRestart, GeometryAndUserSettingsSurviveARestart)
{
    // The first start saves a shortcut and moves the window, then destroys the window itself,
    // because its destructor is what stores the geometry. The child has to end with code 0 and
    // print the text given below.
    EXPECT_EXIT(
        {
            QStringList failures;
            Settings::reset();
            Settings::setPath(1, QString::fromLocal8Bit(qgetenv("TESSEL_SPINE_DATA")));
            Settings::setLoginUsername(QStringLiteral("2145550101"));
            Spine spine;
            UiTest::check(failures, spine.window->canShowOnboardingScreen(), "onboarding offered");
            spine.window->saveShortcutForWindows(QStringLiteral("Ctrl+Alt+K"));
            spine.window->setGeometry(QRect(40, 50, 700, 520));
            spine.window.reset();
            UiTest::finish(failures, "first start done", false);
        },
        ::testing::ExitedWithCode(0), "first start done");
    // The second start sets nothing and only reads. The geometry has to be the 40, 50, 700 by 520
    // of the first, and the onboarding count is 2, one for each start.
    EXPECT_EXIT(
        {
            QStringList failures;
            Settings::reset();
            Settings::setPath(1, QString::fromLocal8Bit(qgetenv("TESSEL_SPINE_DATA")));
            Settings::setLoginUsername(QStringLiteral("2145550101"));
            Spine spine;
            spine.window->activate();
            const QRect shown = spine.window->geometry();
            UiTest::check(failures, shown == QRect(40, 50, 700, 520),
                          QStringLiteral("geometry %1,%2 %3x%4")
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height()));
            UiTest::check(failures, spine.window->communicationAreaWidth() == 672, "communication width");
            UiTest::check(failures, spine.window->highlightShortcut() == QLatin1String("Ctrl+Alt+K"), "shortcut");
            UiTest::check(failures,
                          Settings::getKrwOnboardingShownCount(spine.session->getUserLocalDataDb()) == 2,
                          "onboarding count");
            UiTest::finish(failures, "second start done", false);
        },
        ::testing::ExitedWithCode(0), "second start done");
}

TEST_F(MainWindowSpine, DestructorStoresTheNormalGeometry)
{
    {
        Spine spine;
        // The size is above the minimum of 628 by 482, so no correction can change the numbers
        // that are compared below.
        spine.window->setGeometry(QRect(60, 70, 650, 490));
        spine.window->showMaximized();
        // Gives the window time to be maximised; destroyed too early, it would still have its
        // normal geometry and the test would show nothing.
        QTest::qWait(50);
        spine.window.reset();
    }
    Ulm::Setting::ApplicationSettings& settings = Settings::applicationSettings();
    // What is stored is the place before maximising. The maximised rectangle would make the next
    // start open a normal window as large as the screen.
    EXPECT_EQ(settings.value(33).toInt(), 60);
    EXPECT_EQ(settings.value(34).toInt(), 70);
    EXPECT_EQ(settings.value(35).toInt(), 650);
    EXPECT_EQ(settings.value(36).toInt(), 490);
    EXPECT_EQ(settings.value(37).toInt(), 672);
}

} // namespace

namespace {

// The main window's search field reaches the scripted core: a typed text lists the directory's
// contacts on the Contacts page, and the chat history view shows the messages that hold it.
TEST_F(MainWindowSpine, SearchFieldListsContactsAndMessagesOfTheCore)
{
    // The values go into the configuration before the window and its search manager are made.
    auto configure = [](Ulm::Configuration::Config& config) {
        config.setValue(225, true);
        config.setValue(232, 2);
    };
    // The directory and the message list are filled before the window exists, so the first search
    // already has something to find. One contact and the one message hold the text "alis"; Bo Lind
    // does not.
    auto prepare = [](Ulm::Sessions::SessionManagerBase& session) {
        auto ali = Ulm::Controllers::Search::ContactSearchResultPtr::create();
        ali->displayName = QStringLiteral("Alison Park");
        auto bo = Ulm::Controllers::Search::ContactSearchResultPtr::create();
        bo->displayName = QStringLiteral("Bo Lind");
        session.searchController()->setContacts(1, {ali, bo});
        auto message = QSharedPointer<Ulm::Controllers::Search::MessageSearchResult>::create();
        message->content = QStringLiteral("ask Alison about the plan");
        message->orderData = QStringLiteral("1");
        session.searchController()->setMessages({message});
    };
    Spine spine(configure, Ulm::Sessions::SessionParts(), true, true, prepare);
    QML::MainWindow& window = *spine.window;
    Utils::Search::SearchManager* manager = window.searchManager();
    window.leftPaneButtonsModel()->markActiveView(1);
    // The signal is sent by hand after the view is marked, so the search manager hears which view
    // is in front and picks its result page by it.
    emit window.leftPaneButtonsModel()->activeViewChanged(Models::LeftPaneButtonsModel::Contacts);
    // Ctrl+F: the result pages take the text.
    window.setSearchFieldFocused();
    window.searchTextChanged(QStringLiteral("alis"));
    // Two waits in a row: first for results to be shown at all, then for the page to finish.
    // Counting rows earlier could catch a list that is still being filled.
    ASSERT_TRUE(UiTest::waitFor([&] { return manager->isShowingResults() && manager->getModel()->rowCount() > 0; }));
    ASSERT_TRUE(UiTest::waitFor([&] { return !manager->getPage(Utils::Search::SearchPagesModel::Page::Contacts)->isSearching(); }));
    EXPECT_EQ(manager->getModel()->index(0, 0).data().toString(), QStringLiteral("Alison Park"));
    // Of the two contacts only Alison Park matches, without regard to case, so the second one has
    // to be missing.
    EXPECT_EQ(manager->getModel()->rowCount(), 1);

    // The text is not typed again: changing the view is enough for the same search to show
    // messages instead of contacts.
    emit window.leftPaneButtonsModel()->activeViewChanged(Models::LeftPaneButtonsModel::ChatHistory);
    Utils::Search::SearchPage* messages = manager->getPage(Utils::Search::SearchPagesModel::Page::Messages);
    ASSERT_TRUE(messages);
    ASSERT_TRUE(UiTest::waitFor([&] { return !messages->isSearching(); }));
    // Asserted, because the line below reads row 0 and needs it to exist.
    ASSERT_EQ(manager->getModel()->rowCount(), 1);
    EXPECT_EQ(manager->getModel()->index(0, 0).data(322).toInt(), 7);
}

} // namespace
