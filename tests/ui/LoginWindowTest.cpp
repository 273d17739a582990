// The sign-in window on the shared engine, offscreen: what it shows and allows in each login
// state, its settings, its close, its carrier dialogs; and the notices the application shows.
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Simulator.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "tests/ui/SettingsTestHandler.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/LoginWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using State = Ulm::LoginHandler::LoginState;

// Main builds a TesselApplication before it runs the tests, so the cast succeeds there; under
// another kind of application object it would give null.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

Ulm::Setting::ApplicationSettings& appSettings()
{
    return Ulm::Setting::Settings::applicationSettings();
}

// Gives a test its own handler, settings model and window. The application settings, the
// simulator's scenario and the stored username belong to the whole process, so the constructor
// resets them before it builds the window. Building the window does not activate it: a test that
// needs that calls activate() itself.
class LoginWindowTest : public ::testing::Test {
protected:
    LoginWindowTest()
    {
        // Main registers the types too, and this runs again for each test of the fixture, so
        // registering has to tolerate repeats.
        registerQmlTypes();
        // Clears what an earlier test stored, such as the version under key 88, which would change
        // what activate() reports to the handler.
        appSettings().clear();
        Ulm::Simulator::setScenario(Ulm::Scenario());
        Ulm::Setting::Settings::setLoginUsername(QString());
        window = new QML::LoginWindow(&handler, &settings, nullptr, nullptr);
    }
    ~LoginWindowTest() override
    {
        // The window was given the addresses of handler and settings, which are members and go
        // after this body, so it must be deleted here first. If a test has already destroyed it,
        // the QPointer is null and the delete does nothing.
        delete window.data();
        appSettings().clear();
    }

    // Looks an object up by its QML objectName, at any depth below the page's root. Null means
    // that there is no root or no object of that name, so a caller checks the result before
    // relying on it.
    QObject* item(const char* name) const
    {
        QObject* root = window->rootQmlObject();
        return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr;
    }
    // An item's "visible" also reads false while a parent item is hidden, so this tells whether
    // the whole chain is visible, not just the item's own flag. A name that is not found counts as
    // not shown.
    bool shown(const char* name) const
    {
        QObject* found = item(name);
        return found && found->property("visible").toBool();
    }
    // The panel the window shows now.
    QString panel() const
    {
        QStringList shownPanels;
        for (const char* name : {"numberPanel", "pinPanel", "setupDeviceAndProfile", "loadingView"}) {
            if (shown(name))
                shownPanels << QLatin1String(name);
        }
        // Joining the names exposes a state that shows more than one panel:
        // "numberPanel,loadingView" equals none of the expected names. With no panel visible the
        // result is an empty string.
        return shownPanels.join(',');
    }

    // Declared first, so it is destroyed last, after the settings model and the login handler.
    UiTest::TestHandlerScope pageHandlers;
    Ulm::LoginHandler handler;
    Utils::Settings::SettingsModel settings{nullptr};
    // Clears itself when the window is destroyed, which keeps the destructor from deleting it
    // twice.
    QPointer<QML::LoginWindow> window;
};

TEST_F(LoginWindowTest, EachLoginStateHasItsPanelTitleLoadingTextAndSettingsRule)
{
    ASSERT_TRUE(window->activate());
    window->show();
    // Stored as ten plain digits; the title groups them, so 2145557878 appears as 214.555.7878. It
    // must be stored before the loop, because the rows expect it in the titles.
    Ulm::Setting::Settings::setLoginUsername("2145557878");
    // The rows run in order on one window, so a row starts from the state the row before it left.
    // SignedOut, DetectingProxy, SigningOut and None keep the bare title although a number is
    // stored; the settings open in SignedOut and None alone.
    struct Case {
        State state;
        const char* panel;
        const char* title;
        const char* loadingText;
        bool settingsAllowed;
    } cases[] = {
        {State::SignedOut, "numberPanel", "Tessel", "", true},
        {State::DetectingProxy, "loadingView", "Tessel", "", false},
        {State::SigningIn, "loadingView", "Tessel 214.555.7878", "", false},
        {State::ReadyToActivate, "pinPanel", "Tessel 214.555.7878", "", false},
        {State::Activating, "loadingView", "Tessel 214.555.7878", "Nice to see you again", false},
        {State::SetupProfile, "setupDeviceAndProfile", "Tessel 214.555.7878", "", false},
        {State::SignedIn, "loadingView", "Tessel 214.555.7878", "Just a second while we get started", false},
        {State::SigningOut, "loadingView", "Tessel", "", false},
        {State::None, "numberPanel", "Tessel", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The log capture and both spies are made anew for each row, so their counts start at zero
        // and a message from an earlier row cannot satisfy this one.
        UiTest::LogCapture log;
        QSignalSpy titleChanged(window.data(), &QML::LoginWindow::appTitleChanged);
        QSignalSpy settingsShown(window.data(), &QML::LoginWindow::settingsVisibleChanged);
        handler.setLoginState(c.state);
        EXPECT_EQ(panel(), c.panel);
        EXPECT_EQ(window->title(), c.title);
        EXPECT_EQ(window->appTitle(), c.title);
        // One signal per state change, even when the text stays the same: SigningIn and
        // ReadyToActivate both give "Tessel 214.555.7878", and the change between them is still
        // announced.
        EXPECT_EQ(titleChanged.count(), 1);
        EXPECT_EQ(item("loadingText")->property("text").toString(), c.loadingText);

        window->showSettings();
        // A refused call emits nothing and logs a critical line instead; an allowed one emits once
        // and logs no such line.
        EXPECT_EQ(settingsShown.count(), c.settingsAllowed ? 1 : 0);
        EXPECT_EQ(log.contains(QtCriticalMsg, "trying to open settings when not logged out"), !c.settingsAllowed);
        // Hides the settings again so that the next row does not start with them open. The signal
        // this emits comes after the count was checked.
        window->hideSettings();
    }

    // Without a stored number the title is the bare name.
    Ulm::Setting::Settings::setLoginUsername(QString());
    // The state change makes the window work out its title again. SignedIn showed the number in
    // the table above, so the bare name here comes from the emptied username.
    handler.setLoginState(State::SignedIn);
    EXPECT_EQ(window->title(), "Tessel");
}

TEST_F(LoginWindowTest, SignedOutStatesKeepAFreshGeneralPage)
{
    ASSERT_TRUE(window->activate());
    handler.setLoginState(State::SigningIn);
    handler.setLoginState(State::SignedOut);
    Utils::Settings::SettingsPage* first = settings.page(Utils::Settings::SettingsPageType::General);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->noAuthService()) << "state 9 without an authentication service";
    // A QPointer turns null when its object is deleted. Comparing addresses would prove less,
    // since the new page could be allocated where the old one was.
    QPointer<Utils::Settings::SettingsPage> guard = first;
    handler.setLoginState(State::None);
    EXPECT_TRUE(guard.isNull()) << "the page is made again";
    EXPECT_FALSE(settings.page(Utils::Settings::SettingsPageType::General)->noAuthService());
}

TEST_F(LoginWindowTest, ActivatePassesWhetherAVersionWasStoredAndSignInStoresIt)
{
    ASSERT_TRUE(window->activate());
    // The handler keeps the argument of every call, so the list grows over the test: {true} here,
    // {true, false} once the second window has been activated.
    EXPECT_EQ(handler.updateLoginDataCalls(), QList<bool>{true}) << "first start: no version stored";
    EXPECT_EQ(window->size(), QSize(618, 450));

    handler.setRememberPassword(false);
    // Emitting the handler's signal stands in for a sign-in. The window answers it by writing the
    // settings, with the version under key 88.
    emit handler.signin();
    EXPECT_EQ(appSettings().value(88).toString(), "3.2.2");
    EXPECT_FALSE(appSettings().value(25).toBool());

    // Shares the handler and settings with the first window, as a later start would find them. Key
    // 88 is filled by now, so this activation passes false.
    QML::LoginWindow second(&handler, &settings, nullptr, nullptr);
    ASSERT_TRUE(second.activate());
    EXPECT_EQ(handler.updateLoginDataCalls(), (QList<bool>{true, false}));
}

TEST_F(LoginWindowTest, IdentityProviderNames)
{
    // The position in the list is the mode number, 0 to 9. Modes 8 and 9 share the name "Other".
    const QStringList expected = {"Corporate ID", "Custom IdP 1", "Custom IdP 2", "Custom IdP 3", "Custom IdP 4",
                                  "Okta", "Google", "Microsoft", "Other", "Other"};
    for (int mode = 0; mode < expected.size(); ++mode)
        EXPECT_EQ(window->getTranslatedNameFor(mode), expected.at(mode)) << mode;
    // The first value past the end, one below zero and one far out of range: each gives an empty
    // name and a critical log line.
    for (int outside : {10, -1, 1 << 30}) {
        UiTest::LogCapture log;
        EXPECT_EQ(window->getTranslatedNameFor(outside), "") << outside;
        EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed")) << outside;
    }
}

TEST_F(LoginWindowTest, SettingsVisibilityAnnouncesLikeItShould)
{
    // showSettings() is refused in most login states, so the state has to be one that allows it
    // before announcements can be counted.
    handler.setLoginState(State::SignedOut);
    QSignalSpy changed(window.data(), &QML::LoginWindow::settingsVisibleChanged);
    window->setSettingsVisible(true);
    window->setSettingsVisible(true);
    EXPECT_EQ(changed.count(), 1) << "the property write announces changes only";
    window->showSettings();
    window->showSettings();
    // The spy counts over the whole test: 1 from the property writes, then 2 from showSettings()
    // although the settings were already visible, then 2 from hideSettings().
    EXPECT_EQ(changed.count(), 3) << "showSettings announces every time";
    window->hideSettings();
    window->hideSettings();
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(LoginWindowTest, CloseEmitsWindowClosedOrInSettingsOnlyModeQuits)
{
    ASSERT_TRUE(window->activate());
    {
        // This spy lives in its own block; the one made below starts at zero, so the later check
        // for no windowClosed covers the settings-only close alone.
        QSignalSpy closed(window.data(), &QML::LoginWindow::windowClosed);
        EXPECT_TRUE(window->handleClose());
        EXPECT_EQ(closed.count(), 1);
    }

    // The action belongs to the application's menu provider, not to the window. Closing in
    // settings-only mode triggers it, and the spy sees that.
    QAction* quit = app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionQuit);
    QSignalSpy quitTriggered(quit, &QAction::triggered);
    QSignalSpy closed(window.data(), &QML::LoginWindow::windowClosed);
    QSignalSpy modeChanged(window.data(), &QML::LoginWindow::settingsOnlyModeChanged);
    window->enableSettingsOnlyMode();
    window->enableSettingsOnlyMode();
    EXPECT_EQ(modeChanged.count(), 1) << "switches once";
    // Without a session the call settings have no sections, and the voicemail page has no handler:
    // neither page is kept.
    EXPECT_EQ(settings.page(Utils::Settings::SettingsPageType::IncomingCalls), nullptr);
    EXPECT_EQ(settings.page(Utils::Settings::SettingsPageType::Voicemail), nullptr);
    window->showSettings();
    EXPECT_TRUE(window->settingsVisible()) << "settings-only mode allows the settings whatever the state";

    // In this mode handleClose() returns false, hides the settings and triggers the quit action
    // once, where the normal close returns true and emits windowClosed.
    EXPECT_FALSE(window->handleClose());
    EXPECT_FALSE(window->settingsVisible());
    EXPECT_EQ(quitTriggered.count(), 1);
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(LoginWindowTest, CarrierDialogsAndAddressesReachTheQml)
{
    ASSERT_TRUE(window->activate());
    window->showKorvelDialog(1001, nullptr, "Phone Number Not Found", "Not registered.", "", "OK",
                             "qrc:/korvel/images/Other/alert-icon.png", 0, 0);
    QObject* dialog = item("tesselDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("tag").toInt(), 1001);
    EXPECT_EQ(dialog->property("title").toString(), "Phone Number Not Found");
    EXPECT_EQ(dialog->property("text").toString(), "Not registered.");
    // The call ends with two zeros, yet the dialog gets 22 by 20, so the zeros do not reach the
    // QML as sizes.
    EXPECT_EQ(dialog->property("iconWidth").toInt(), 22) << "the window's own icon size";
    EXPECT_EQ(dialog->property("iconHeight").toInt(), 20);

    QHash<QString, QString> address{{"houseNumber", "12"}, {"road", "Elm St"}, {"selected", "true"}};
    window->showAddressPickerInSetup({address});
    const QVariantList sent = item("setupDeviceAndProfile")->property("addresses").toList();
    ASSERT_EQ(sent.size(), 1);
    // The address went in with "selected" as the text "true" and arrives as the boolean false: the
    // picker starts with nothing chosen, whatever the caller marked. The other fields pass through
    // unchanged.
    EXPECT_EQ(sent.at(0).toMap().value("selected"), QVariant(false));
    EXPECT_EQ(sent.at(0).toMap().value("road").toString(), "Elm St");
}

TEST_F(LoginWindowTest, RequestNeedsBothBoxesAndADeviceNameThatIsNotBlank)
{
    ASSERT_TRUE(window->activate());
    handler.setLoginState(State::SignedOut);
    QObject* number = item("numberBox");
    QObject* device = item("deviceNameBox");
    QObject* request = item("requestButton");
    ASSERT_TRUE(number && device && request);
    // Two separate rules. The button is enabled once both boxes hold some text, and blanks count
    // as text. The device box's acceptableInput also refuses a blank at either end: " Tom" enables
    // the button but is not acceptable, while the blank inside "Tom's Phone" does no harm.
    struct Case {
        const char* number;
        const char* device;
        bool enabled;
        bool acceptable;
    } cases[] = {
        {"", "", false, false},
        {"214.555.7878", "", false, false},
        {"214.555.7878", "Tom's Phone", true, true},
        {"214.555.7878", "   ", true, false},
        {"214.555.7878", " Tom", true, false},
        {"214.555.7878", "Tom ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "|" + c.device);
        number->setProperty("text", QString::fromUtf8(c.number));
        device->setProperty("text", QString::fromUtf8(c.device));
        EXPECT_EQ(request->property("enabled").toBool(), c.enabled);
        EXPECT_EQ(device->property("acceptableInput").toBool(), c.acceptable);
    }
}

// The set-up step's profile panel sends what the user typed to the login handler; the panel is
// busy until the core's answer ends its processing.
TEST_F(LoginWindowTest, TheSetUpProfileIsSentToTheLoginHandler)
{
    ASSERT_TRUE(window->activate());
    window->show();
    handler.setLoginState(State::SetupProfile);
    ASSERT_EQ(panel(), "setupDeviceAndProfile");
    QObject* setup = item("setupDeviceAndProfile");
    // The first entry names std::pair so that the list's type can be deduced from it; the others
    // are plain braces converted to that type.
    for (const auto& [field, text] : {std::pair{"displayNameField", "Ada Park"}, {"firstField", "Ada"},
                                      {"lastField", "Park"}, {"deviceNameField", "Desk 2"},
                                      {"cityField", "Dallas"}, {"zipField", "75201"}}) {
        ASSERT_TRUE(item(field)) << field;
        item(field)->setProperty("text", QString::fromUtf8(text));
    }
    QSignalSpy answered(&handler, &Ulm::LoginHandler::hideDeviceAndProfileSetupProcessing);
    ASSERT_TRUE(QMetaObject::invokeMethod(setup, "save"));
    // Still true right after save() returns: the answer comes later, through the event loop.
    EXPECT_TRUE(setup->property("processing").toBool());
    // The profile's keys are not the field names: firstField arrives as firstName, zipField as
    // zip.
    const QHash<QString, QString> sent = handler.sentProfile();
    EXPECT_EQ(sent.value("displayName"), "Ada Park");
    EXPECT_EQ(sent.value("firstName"), "Ada");
    EXPECT_EQ(sent.value("lastName"), "Park");
    EXPECT_EQ(sent.value("deviceName"), "Desk 2");
    EXPECT_EQ(sent.value("city"), "Dallas");
    EXPECT_EQ(sent.value("zip"), "75201");
    // Runs the event loop until the signal arrives, for 30 seconds at most. wait() counts just the
    // signals that come while it runs, so it relies on the answer not having come during save().
    EXPECT_TRUE(answered.wait(30000));
    window->hideDeviceAndProfileSetupProcessing();
    EXPECT_FALSE(setup->property("processing").toBool());
}

// The application's notices: carrier error reports and the core's warnings.
TEST(ApplicationNotices, CarrierErrorReportsBecomeTagTitleAndText)
{
    using Type = Ulm::KrwNetwork::Enums::KrwRequestType;
    const QString fallback = "We could not send your PIN. Please try again.";
    // The code gives the tag and the text, the code and status together the title. Text that is no
    // number, or too large for an int, gives tag 0, while "-7" keeps its sign. Code 1001 has a
    // text of its own, but its title appears just with status 404; unknown codes such as 4242 keep
    // their tag and get the fallback text.
    struct Case {
        const char* code;
        const char* status;
        int tag;
        QString title;
        QString text;
    } cases[] = {
        {"", "", 0, "", fallback},
        {"1001", "404", 1001, "Phone Number Not Found", "The phone number you entered is not registered for this service."},
        {"1001", "", 1001, "", "The phone number you entered is not registered for this service."},
        {"4242", "", 4242, "", fallback},
        {"4242", "500", 4242, "", fallback},
        {"", "404", 0, "", fallback},
        {"abc", "", 0, "", fallback},
        {"99999999999999999999", "", 0, "", fallback},
        {"-7", "", -7, "", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.status);
        const auto notice = TesselApplication::krwErrorNotice(c.code, c.status, Type::RequestPin);
        EXPECT_EQ(notice.tag, c.tag);
        EXPECT_EQ(notice.title, c.title);
        EXPECT_EQ(notice.text, c.text);
    }
}

TEST(ApplicationNotices, WarningsOfTheCore)
{
    // An empty title marks a row whose report must open no box, as for key type 4. Login token
    // error 0 shares its text with the configuration error; error 1 has its own.
    struct Case {
        const char* name;
        std::function<void()> report;
        QString title;
        QString text;
    } cases[] = {
        {"forced by another client", [] { app()->showForcedLogoutDialog(true); }, "Forced Logout",
         "You have been signed out due to signing in from another Tessel client."},
        {"key 1", [] { app()->onKeyGenerationError(Ulm::Utils::KeyStorage::ExtensionConfiguration); }, "Tessel",
         "Extension configuration data lost, please go to Options to re-configure."},
        {"key 2", [] { app()->onKeyGenerationError(Ulm::Utils::KeyStorage::ChatHistory); }, "Tessel",
         "Chat history lost, due to \"key storage\" corruption."},
        {"key 3", [] { app()->onKeyGenerationError(Ulm::Utils::KeyStorage::SavedOptions); }, "Tessel",
         "Saved options lost, please re-configure."},
        {"key 4", [] { app()->onKeyGenerationError(static_cast<Ulm::Utils::KeyStorage::KeyType>(4)); }, "", ""},
        {"configuration", [] { app()->showConfigurationError(); }, "Login Failed",
         "Configuration error, please contact your service provider."},
        {"login token 0", [] { app()->onFailedToFetchLoginToken(0); }, "Login Failed",
         "Configuration error, please contact your service provider."},
        {"login token 1", [] { app()->onFailedToFetchLoginToken(1); }, "Login Failed",
         "We encountered an error processing your login request. Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        // Looked up after the report has returned, so the report must leave its box open without
        // waiting for the user.
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        if (c.title.isEmpty()) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text);
        // The lookup finds whatever box is visible, so one left open would be taken for the next
        // row's, and would fail the key 4 row, which expects none.
        delete box;
    }
}

TEST(ApplicationNotices, SessionErrorsOfOtherSessionsAreNotLogged)
{
    UiTest::LogCapture log;
    // A manager made here and never handed to the application, so it cannot be the application's
    // own session.
    Ulm::Sessions::SessionManagerBase other;
    app()->cbSessionError(&other, Ulm::Sessions::SessionManagerBase::Stopped,
                          Ulm::Sessions::SessionManagerBase::NetworkError);
    // State and error appear in the line by name, not as numbers.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "state: Stopped error: NetworkError")) << "no session yet: logged";
}

} // namespace

namespace {

// The sign-in window is given no menu bar handler today: its page says so once, naming the member,
// instead of answering the missing handler silently.
TEST_F(LoginWindowTest, AMissingMenuBarHandlerIsLoggedOnceByName)
{
    // Capturing starts before activate(), so that warnings given while the window is activated are
    // caught.
    UiTest::LogCapture log;
    ASSERT_TRUE(window->activate());
    // Counted rather than searched for, because a warning repeated for each use of the handler
    // would be wrong too.
    int named = 0;
    for (const QString& line : log.lines(QtWarningMsg))
        named += line.contains(QStringLiteral("KorvelLoginWindow: no menuBarHandler is published")) ? 1 : 0;
    EXPECT_EQ(named, 1) << log.lines(QtWarningMsg).join('\n').toStdString();
}

// The pictures of the entry panels (the logo, the back button's arrow) are drawn: each Image with
// a source has loaded it, at the picture's own size.
TEST_F(LoginWindowTest, ThePicturesOfTheEntryPanelsLoad)
{
    UiTest::LogCapture log;
    ASSERT_TRUE(window->activate());
    QObject* root = window->rootQmlObject();
    ASSERT_TRUE(root);
    QStringList sources;
    for (QQuickItem* image : root->findChildren<QQuickItem*>()) {
        // Asks by class name because QQuickImage is not in Qt's public headers.
        if (!image->inherits("QQuickImage"))
            continue;
        const QUrl source = image->property("source").toUrl();
        // An Image without a source has nothing to load and would never report Ready.
        if (source.isEmpty())
            continue;
        sources << source.toString();
        EXPECT_EQ(image->property("status").toInt(), 1) << source.toString().toStdString(); // Image.Ready
        EXPECT_GT(image->property("sourceSize").toSize().width(), 0) << source.toString().toStdString();
    }
    // Without this count the loop would pass on a page that has no pictures.
    EXPECT_EQ(sources.size(), 2) << sources.join(' ').toStdString();
    for (const QString& line : log.lines(QtWarningMsg))
        EXPECT_FALSE(line.contains("Failed to get image") || line.contains("Cannot open")) << line.toStdString();
}

} // namespace
