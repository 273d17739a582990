// Sign-out and quit in the real application object, each case in a fresh process of this test
// program: the question about active communications, the one road of a forced quit, a sign-out
// without a main window, the device deactivation, the main window's life across a session, and
// call links handed to a session whose controller refuses them.
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;
using Providers::MenuActionId;

// Key of the user setting that the table of cases below writes as true or false before a call
// starts.
constexpr int kConfirmEndingCommunications = 35;

TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

QAction* action(MenuActionId::Value id)
{
    return app()->menuActionProvider()->getAction(id);
}

// The application initialised and a session open, as after a sign-in.
Ulm::Sessions::SessionManagerBase* signIn(QStringList& failures, bool settingsOnly = false)
{
    // Set before initialize(), which the tests here expect to succeed. It is static and so belongs
    // to the process: a new child has to set it again.
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    // Opens the session directly at the client, with no typing in a sign-in window. With
    // settingsOnly true the session comes without a main window.
    Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts(), settingsOnly);
    // Without a session the tests have nothing to work on, so the child ends here with one more
    // failure in the list. finish() does not return, and callers may use the result unchecked.
    if (!session)
        finish(failures << "session", "");
    // The pointer is borrowed. The core deletes the session after closing it, so a test must not
    // read through it once currentSession() has become null.
    return session;
}

// A call under way in the session's window manager.
void startCall(Ulm::Sessions::SessionManagerBase* session, int callId)
{
    auto* call = new Ulm::MediaEngine::Call(callId);
    call->setState(3);
    // The contact is made in the contacts manager of the same session. Tests start the call before
    // they ask for a sign-out or quit, because the question concerns communications that are
    // already under way.
    session->commsSessionController()->startSession(
            session->contactsManager()->putContact(QStringLiteral("caller"), QStringLiteral("Caller"), QString()),
            Ulm::Controllers::CommunicationSession::Call, true, 0, call);
}

// Compares the whole label, so a text with an "&" for a shortcut would not match its plain form.
// The first match wins. The result is null if no label fits or the button is not a QPushButton,
// and callers test for that before they click.
QPushButton* button(Dialogs::MessageWindow* box, const QString& text)
{
    for (QAbstractButton* b : box->ui_message_window_dialog.buttonBox->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

// No home is shared here, unlike in the fixture further down: a case needs nothing from an earlier
// start. A fresh process also keeps static settings of one case, such as the answer to call links,
// away from the next.
class SignOutQuit : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Three requests are made in one session. The first opens the question, the second must find that
// same box, and the third comes after Close and is accepted. The spy covers all of them, so its
// final count of 1 shows that neither the ignored nor the closed request signed anybody out.
TEST_F(SignOutQuit, ActiveCallAsksOnceAndOnlyTheAcceptButtonSignsOut)
{
    // The box is held in a QPointer, which becomes null when the box is deleted, so the wait after
    // Close accepts a deleted box as well as a hidden one. The token is stored just before the
    // third request; finding it empty afterwards shows that this sign-out cleared it. The end of
    // the session is waited for and not read at once, because the sign-out completes while events
    // run.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Sessions::SessionManagerBase* session = signIn(failures);
            startCall(session, 7);
            QSignalSpy loggingOut(app(), &Application::loggingOut);

            action(MenuActionId::ActionSignOut)->trigger();
            check(failures, waitFor([] { return app()->activeCommsQuestion() && app()->activeCommsQuestion()->isVisible(); }),
                  "question shown");
            QPointer<Dialogs::MessageWindow> question = app()->activeCommsQuestion();
            check(failures, question && question->windowTitle() == "Sign Out", "title Sign Out");
            check(failures, loggingOut.isEmpty() && app()->client()->signOutCount() == 0, "nothing signed out yet");

            // A second request raises the same question; Close leaves the session alone.
            action(MenuActionId::ActionSignOut)->trigger();
            QCoreApplication::processEvents();
            check(failures, app()->activeCommsQuestion() == question.data(), "one question");
            if (QPushButton* close = question ? button(question, "Close") : nullptr)
                close->click();
            check(failures, waitFor([&] { return !question || !question->isVisible(); }), "closed");
            check(failures, loggingOut.isEmpty() && app()->currentSession() == session, "still signed in");

            // Asked again, and accepted: the core signs out and the carrier data is gone.
            Ulm::Setting::Settings::setKrwAspToken("token");
            action(MenuActionId::ActionSignOut)->trigger();
            check(failures, waitFor([] { return app()->activeCommsQuestion() && app()->activeCommsQuestion()->isVisible(); }),
                  "asked again");
            if (QPushButton* accept = app()->activeCommsQuestion() ? button(app()->activeCommsQuestion(), "Sign Out") : nullptr)
                accept->click();
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "session closed");
            check(failures, loggingOut.count() == 1 && app()->client()->signOutCount() == 1, "signed out once");
            check(failures, Ulm::Setting::Settings::krwValue("AspToken").toString().isEmpty(), "carrier data cleared");
            check(failures, app()->apiProviderController()->calls().contains("Signout"), "connector signed out");
            check(failures, app()->loginWindow() && !app()->mainWindow(), "sign-in window instead of the main window");
            finish(failures, "sign-out question checked");
        },
        ::testing::ExitedWithCode(0), "Showing dialog about active comms sessions on logout(.|\n)*sign-out question checked");
}

TEST_F(SignOutQuit, WhoIsAskedDependsOnSetting35AndOnAForcedSignOut)
{
    // The struct and its table stand outside EXPECT_EXIT because the macro would split a braced
    // list at its commas.
    struct Case {
        const char* name;
        bool setting35;
        bool forced;
        bool quit;
        // True means that the question appears and nothing has ended yet; false means that the
        // sign-out or quit goes ahead at once.
        bool asks;
    };
    // The rows differ in one respect at a time. With the setting on, both sign-out and quit ask;
    // with it off, neither does. A forced sign-out goes through without a question even though the
    // setting is on, but a quit during that state asks again, so the forced flag silences the
    // sign-out alone.
    const Case cases[] = {
        {"sign-out, setting on", true, false, false, true},
        {"sign-out, setting off", false, false, false, false},
        {"quit, setting on", true, false, true, true},
        {"quit, setting off", false, false, true, false},
        {"forced sign-out", true, true, false, false},
        {"quit after a forced sign-out began", true, true, true, true},
    };
    // One child per row. A child runs the test body again and skips forward to its own turn, so
    // the table has to come out the same, in the same order, on each run.
    for (const Case& c : cases) {
        // The rows share one source line, so without this name a failure would not tell which of
        // them it belongs to.
        SCOPED_TRACE(c.name);
        // A call is active in each row, so a missing question comes from the setting or the forced
        // flag and not from a lack of calls. The sign-out starts from the login handler's signal,
        // the quit from the menu action, and the spy watches the matching signal. The wait stops
        // at whichever comes first, question or end. A row that asks must then show 0 end signals,
        // and a row that does not must show exactly 1.
        EXPECT_EXIT(
            {
                QStringList failures;
                Ulm::Sessions::SessionManagerBase* session = signIn(failures);
                session->getUserLocalDataDb()->setUserSetting(kConfirmEndingCommunications, c.setting35);
                session->setForcedLogoutOrSessionExpired(c.forced);
                startCall(session, 3);
                QSignalSpy ended(app(), c.quit ? &Application::quitting : &Application::loggingOut);
                if (c.quit)
                    action(MenuActionId::ActionQuit)->trigger();
                else
                    emit app()->client()->getLoginHandler()->startingLogout();
                waitFor([&] { return app()->activeCommsQuestion() || !ended.isEmpty(); });
                const bool asked = app()->activeCommsQuestion() != nullptr;
                check(failures, asked == c.asks, asked ? "asked" : "not asked");
                check(failures, ended.count() == (c.asks ? 0 : 1), "ended unless asked");
                if (asked)
                    check(failures, app()->activeCommsQuestion()->windowTitle() == (c.quit ? "Exit" : "Sign Out"),
                          "title");
                finish(failures, "case checked");
            },
            ::testing::ExitedWithCode(0), "case checked");
    }
}

// A call is active, so a quit by the user could bring up the question. The core's request has to
// pass it by, and a repeated request must not start a second quit.
TEST_F(SignOutQuit, CloseRequestOfTheCoreQuitsOnceWithoutAsking)
{
    // Both spies are made before the request, since they record just what is emitted later. The
    // one on the Quit action must stay empty: it shows that the forced quit does not go through
    // the menu action, whose path can ask. The list {false} and the counter of 1 are exact, so
    // doing the work twice fails even if the result looks the same. The second request is followed
    // by processEvents(), so that a late effect would still be counted.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Sessions::SessionManagerBase* session = signIn(failures);
            startCall(session, 1);
            QSignalSpy quitting(app(), &Application::quitting);
            QSignalSpy quitTriggered(action(MenuActionId::ActionQuit), &QAction::triggered);
            emit app()->client()->closeApplication();
            waitFor([] { return app()->currentSession() == nullptr; });
            QCoreApplication::processEvents();
            check(failures, !app()->activeCommsQuestion(), "no question");
            check(failures, quitting.count() == 1, QStringLiteral("quitting %1 times").arg(quitting.count()));
            check(failures, quitTriggered.isEmpty(), "Quit action not triggered again");
            check(failures, app()->client()->getLoginHandler()->actionQuitCalls() == QList<bool>{false},
                  "the core's quit once, without a sign-in window before");
            check(failures, app()->client()->getLoginHandler()->resetUiDataCount() == 1, "UI data reset once");
            // A second close request while quitting changes nothing.
            emit app()->client()->closeApplication();
            QCoreApplication::processEvents();
            check(failures, quitting.count() == 1, "still once");
            finish(failures, "forced quit checked");
        },
        ::testing::ExitedWithCode(0), "Force quitting the application(.|\n)*forced quit checked");
}

// The session is opened in settings-only mode, so the sign-out has no main window to go through
// and has to reach the core without one.
TEST_F(SignOutQuit, SignOutWithoutMainWindowStillReachesTheCore)
{
    // "kept" is stored after the first sign-out, which would have emptied it. Still finding it
    // after the second request shows that the request stopped before the clearing step; the
    // unchanged signal count alone would not show that. The two processEvents() rounds run queued
    // work, including what the first round has queued. Without them the checks for "nothing
    // happened" could pass before the request was handled.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures, true);
            check(failures, !app()->mainWindow() && app()->loginWindow(), "settings-only: no main window");
            QSignalSpy loggingOut(app(), &Application::loggingOut);
            action(MenuActionId::ActionSignOut)->trigger();
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "session closed");
            check(failures, loggingOut.count() == 1 && app()->client()->signOutCount() == 1, "core told once");
            // Nothing left to sign out of: a repeated request stops before it clears anything.
            Ulm::Setting::Settings::setKrwAspToken("kept");
            action(MenuActionId::ActionSignOut)->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            check(failures, loggingOut.count() == 1, "no second sign-out");
            check(failures, Ulm::Setting::Settings::krwValue("AspToken").toString() == "kept", "nothing cleared");
            finish(failures, "settings-only sign-out checked");
        },
        ::testing::ExitedWithCode(0), "settings-only sign-out checked");
}

// The request comes from the main window's own signal and not from the menu, but it has to end in
// the same way: session closed, one loggingOut and the carrier token removed.
TEST_F(SignOutQuit, DeviceDeactivationFromTheMainWindowSignsOut)
{
    // The lambda copies the session's calls at the moment loggingOut is emitted, so
    // "prepareForSignOut" must already be recorded by then: preparing after the announcement would
    // fail the check. It reads the session while that still exists, and the checks after the wait
    // use the copy alone.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Sessions::SessionManagerBase* session = signIn(failures);
            Ulm::Setting::Settings::setKrwUlmMEToken("me");
            QSignalSpy loggingOut(app(), &Application::loggingOut);
            QML::MainWindow* main = app()->qmlMainWindow();
            if (!main)
                finish(failures << "main window", "");
            // What the session was asked, read when the sign-out is announced (the core deletes the
            // session after closing it).
            QStringList sessionCalls;
            QObject::connect(app(), &Application::loggingOut, [&] { sessionCalls = session->calls(); });
            emit main->startLogoutForDeviceDeactivation();
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "session closed");
            check(failures, sessionCalls.contains("prepareForSignOut"), "session prepared");
            check(failures, loggingOut.count() == 1, "signed out");
            check(failures, Ulm::Setting::Settings::krwValue("UlmMEToken").toString().isEmpty(), "token cleared");
            finish(failures, "deactivation checked");
        },
        ::testing::ExitedWithCode(0), "Logout for Self Deactivation(.|\n)*deactivation checked");
}

// Covers two sessions in one process. The first checks what is made along with the main window and
// that closing the session removes it again; the second checks that a new window follows the
// configuration valid when its session opens.
TEST_F(SignOutQuit, MainWindowComesWithTheSessionAndTakesTheDefaultCallAction)
{
    // The data path is set before the picture directory is asked for, and the picture is saved
    // before signIn(), because the avatar path is read right after the session opens. The path is
    // compared, not the image. Checks on the main window begin with a null test, so a missing
    // window gives failed checks and not a crash. The same default action, AudioCall, must reach
    // both the contact card and the link handler. Value 4 is set before the second openSession(),
    // which creates the window.
    EXPECT_EXIT(
        {
            QStringList failures;
            // The picture chosen at the set-up becomes the user's picture at the first start.
            TestSupport::TempDir data{"tessel-setup-picture"};
            Ulm::Utils::Path::setWritableDataPath(QString::fromStdString(data.str()));
            const QString pictures = Ulm::ApiProvider::Utils::getSetupProfileImageDirectoryPath();
            QDir().mkpath(pictures);
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            check(failures, picture.save(pictures + "/me.png"), "set-up picture saved");
            Ulm::Sessions::SessionManagerBase* session = signIn(failures);
            QML::MainWindow* main = app()->qmlMainWindow();
            check(failures, main && main->isActivated() && main->isVisible(), "main window activated and shown");
            check(failures, main && main->blfWindowCreated(), "busy-lamp view made");
            check(failures, !app()->loginWindow(), "sign-in window deleted");
            check(failures, app()->presenceRequestDialog() && !app()->presenceRequestDialog()->isVisible(),
                  "availability dialog made, hidden");
            auto* own = main ? qobject_cast<Ulm::Contacts::IContact*>(main->ownContact()) : nullptr;
            check(failures, own && own->getAvatarPath() == pictures + "/me.png", "set-up picture loaded");
            check(failures,
                  main && main->contactMouseOver()
                      && main->contactMouseOver()->defaultCallActionId() == Ulm::Actions::Action::AudioCall,
                  "card has the default call action");
            check(failures,
                  session->getProtocolUriSchemeHandler()->actions()
                      == QList<Ulm::Actions::Action::Id>{Ulm::Actions::Action::AudioCall},
                  "link handler has the default call action");
            emit session->getKrwScaCallController()->onCallParkNotify("555");
            check(failures, main && main->isCallParkAvailable(), "park notice reaches the main window");
            app()->client()->closeSession();
            QCoreApplication::processEvents();
            check(failures, !app()->mainWindow() && !app()->presenceRequestDialog(), "gone with the session");

            // Start minimised (configuration value 4); with the other client's windowing model the
            // window is left to the core.
            auto config = std::make_unique<Ulm::Configuration::Config>();
            config->setValue(4, true);
            app()->client()->setConfig(std::move(config));
            app()->client()->openSession(Ulm::Sessions::SessionParts());
            check(failures, app()->mainWindow() && app()->mainWindow()->windowStates().testFlag(Qt::WindowMinimized),
                  "started minimised");
            finish(failures, "main window checked");
        },
        ::testing::ExitedWithCode(0), "createAndShowMainWindow: (.|\n)*main window checked");
}

// One message carries two links. A refusal of the first must not keep the second from the
// controller, yet the user should see one box and not one per link.
TEST_F(SignOutQuit, RefusedCallLinksShowOneInvalidLinkBox)
{
    // The refusing answer is set before the message arrives. The box is looked up straight after
    // onMessageReceived(), without a wait, so it has to be open when that call returns. The count
    // takes in visible boxes of this type, and the filter keeps the controller's entries that
    // begin with "url ", in order of arrival: first the tel link, then the callto link. In the
    // last part callUri() has to be empty, since a stored link could otherwise be dialled by
    // whoever signs in next.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures);
            Ulm::Controllers::CommsSessionController::setTelAndCalltoAnswer(false);
            app()->onMessageReceived("Tessel --tel:2145550101 --callto:2145550102");
            Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
            check(failures, box && box->windowTitle() == "Invalid Link", "Invalid Link shown");
            int boxes = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<Dialogs::MessageWindow*>(widget); b && b->isVisible())
                    ++boxes;
            check(failures, boxes == 1, QStringLiteral("%1 boxes").arg(boxes));
            // (The controller also hears of stored settings changing; only the links count here.)
            check(failures, app()->currentSession()->commsSessionController()->calls().filter(QRegularExpression("^url "))
                                == QStringList({"url 2145550101", "url 2145550102"}),
                  "both handed over");

            // A link while nobody is signed in is dropped, not kept for the next session.
            app()->client()->closeSession();
            QCoreApplication::processEvents();
            app()->onMessageReceived("Tessel --tel:2145550103");
            check(failures, app()->callUri().isEmpty(), "dropped");
            finish(failures, "refused links checked");
        },
        ::testing::ExitedWithCode(0), "refused links checked");
}

// Three starts in one home: what each start finds of the carrier's user data is what the start
// before left in the settings file.
class CarrierDataAcrossStarts : public ::testing::Test {
protected:
    // Unlike SignOutQuit, this fixture hands its children a common home through the environment.
    // It is set before the first child starts, which inherits it like the two that follow.
    void SetUp() override
    {
        // Needed here too: a start has to go through main again, so that the settings come from
        // the file and not from memory shared with an earlier child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // Tests that run later in the same parent would otherwise hand this path on to their own
    // children.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-carrier-starts"};
};

// The three children depend on their order. The third alone would prove little, because a new home
// is empty as well; it counts because the second has read "asp" and "Oslo" from the same home
// before signing out. The children end with false as the last argument of finish(), which leaves
// the home in place for the next start.
TEST_F(CarrierDataAcrossStarts, QuitKeepsWhatTheNextStartReadsAndSignOutEmptiesIt)
{
    using Ulm::Setting::Settings;
    // The values are written after the session opens and before the quit is triggered. Waiting for
    // the quitting signal makes sure that the program's own quit has begun before the child ends,
    // so that this path is the one that had its chance to clear or keep the data.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures);
            Settings::setKrwAspToken("asp");
            Settings::setKrwUserInfo("city", "Oslo");
            QSignalSpy quitting(app(), &Application::quitting);
            action(MenuActionId::ActionQuit)->trigger();
            check(failures, waitFor([&] { return !quitting.isEmpty(); }), "quitting");
            UiTest::finish(failures, "quit with data", false);
        },
        ::testing::ExitedWithCode(0), "quit with data");
    // Nothing is written in this child, so both values can come from the start before. They are
    // read after signIn(), which means that opening a session must not empty them either. The
    // sign-out is then waited for until the session is gone, before the child ends.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures);
            check(failures, Settings::krwValue("AspToken").toString() == "asp", "token read back after quit");
            check(failures, Settings::krwUserInfoHash().value("city").toString() == "Oslo", "user info read back");
            action(MenuActionId::ActionSignOut)->trigger();
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "signed out");
            UiTest::finish(failures, "signed out", false);
        },
        ::testing::ExitedWithCode(0), "signed out");
    // No session is opened, because a sign-in might change the data before it is read.
    // initialize() is enough to read the settings, and both the token and the user info have to be
    // empty.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            check(failures, Settings::krwValue("AspToken").toString().isEmpty(), "token empty after sign-out");
            check(failures, Settings::krwUserInfoHash().value("city").toString().isEmpty(), "user info empty");
            UiTest::finish(failures, "third start", false);
        },
        ::testing::ExitedWithCode(0), "third start");
}

} // namespace
