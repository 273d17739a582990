// Sessions opening and closing in the real application object, each case in a fresh process of
// this test program: what a session makes must not outlive its close, a settings-only session
// makes nothing of a signed-in one, and the connector notification is made once.
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Settings/MediaEngineConfigurator.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ConnectorNotification.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QAction>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using UiTest::check;
using UiTest::finish;

TesselApplication* app()
{
    // The cast gives null when the application object is missing or of another class, and callers
    // use the result unchecked. So app() is meant for a process that runs a TesselApplication.
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// What one session made, held by guarded pointers so that its close can be checked.
struct SessionObjects {
    // A QPointer does not keep its object alive; Qt sets it to null when the object is destroyed.
    // Holding this struct across a close therefore cannot change the outcome.
    QPointer<Providers::Factory> factory;
    QPointer<Utils::CommunicationsWindowManager> windows;
    QPointer<Providers::DefaultCallActionProvider> defaultCalls;
    // Tracked apart from its provider, so an action that outlived the provider would be noticed.
    QPointer<QAction> defaultCallAction;
    // Null from the start for a session without media handlers, so its absence after a close
    // proves something only where it was seen before.
    QPointer<MediaEngineConfigurator> media;
    QPointer<Ulm::Utils::UserSettingChangeHelper> settingChanges;

    // Takes a snapshot of what the application hands out at this moment, so it has to be called
    // while the session is open. Accessors may return null, and such members simply stay null.
    static SessionObjects take()
    {
        SessionObjects o;
        o.factory = app()->providersFactory();
        o.windows = app()->commWindowManager();
        o.defaultCalls = app()->defaultCallProvider();
        // The provider is tested first because a session may have none; the action then stays null
        // as well.
        o.defaultCallAction = o.defaultCalls ? o.defaultCalls->action(0) : nullptr;
        o.media = app()->mediaEngineConfigurator();
        // Instance() does not create the helper on demand: in a settings-only session it is
        // expected to be null. Asking for it here is therefore no side effect that would spoil the
        // later check.
        o.settingChanges = Ulm::Utils::UserSettingChangeHelper::Instance();
        return o;
    }
    // A pointer that was null when taken also counts as gone, so an empty snapshot passes. Callers
    // first check that the objects they care about exist, and ask this after the close and a round
    // of events.
    bool allGone() const
    {
        return !factory && !windows && !defaultCalls && !defaultCallAction && !media && !settingChanges;
    }
};

class SessionLifecycle : public ::testing::Test {
protected:
    // In the "threadsafe" style the child starts the test program anew and runs up to the exit
    // assertion, instead of going on from a plain fork, which would carry over just the calling
    // thread. The style has to be set before EXPECT_EXIT runs, hence in SetUp.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Three sessions follow each other in one child process: a complete one, one without its optional
// objects and a settings-only one. Their order matters, because the second is compared with the
// first: its factory must be new, while the connector notification must be the same object. The
// client and the API controller are fetched once and serve all three. Generated ids are matched by
// shape: the answer for web tab 7 must hold 36 hex digits or hyphens in braces, followed by the
// address.
TEST_F(SessionLifecycle, OpenCloseCyclesBuildAndRemoveTheSessionsObjects)
{
    // The parent sees just the exit code and the error output, so the child collects failures in a
    // list and hands them to finish(). The pattern requires the opening, closing and final texts
    // in that order; (.|\n)* is used because a dot does not match a line break. After each close,
    // events are processed before the guarded pointers are read, so that posted work is done. The
    // block is a macro argument: a comma outside parentheses, as in a declaration of two
    // variables, would split it.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize returns true");
            Ulm::Client* client = app()->client();
            Ulm::ApiProvider::Controller* api = app()->apiProviderController();
            if (!client || !api || !app()->loginWindow())
                finish(failures << "client, API controller and sign-in window", "");
            UiTest::waitFor([] { return app()->loginWindow()->isVisible(); });

            // Without a session the communication-controls mode "api" is off; the privacy-policy
            // address has no user to put in.
            check(failures, app()->isCommunicationControlsModeOn("always") && !app()->isCommunicationControlsModeOn("ALWAYS")
                                && !app()->isCommunicationControlsModeOn("api"),
                  "controls mode without a session");
            QML::QmlHelper helper;
            check(failures, helper.resolvePrivacyPolicyUrl("https://example.org/%USERID%") == "https://example.org/%USERID%",
                  "privacy address without a session");

            // 1. A normal session: everything of a session exists and is wired.
            Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
            const SessionObjects first = SessionObjects::take();
            check(failures, app()->currentSession() == session, "current session");
            check(failures, first.factory && first.windows && first.defaultCalls && first.media && first.settingChanges,
                  "factory, window manager, default call provider, media configurator, setting helper");
            check(failures, first.windows && first.windows->isInitialized(), "window manager initialised");
            check(failures,
                  first.defaultCalls
                      && first.defaultCalls->acceptedActions()
                          == QList<Ulm::Actions::Action::Id>({Ulm::Actions::Action::AudioCall,
                                                              Ulm::Actions::Action::VideoCall,
                                                              Ulm::Actions::Action::OtherDeviceCall})
                      && first.defaultCalls->action(2) && first.defaultCalls->provider(),
                  "default call provider with ids 4, 5, 6 and three actions");
            check(failures, session->shortcutDialController() == app()->shortcutDialController()
                                && app()->shortcutDialController()->session() == session,
                  "dial shortcut works on the session");
            check(failures, api->initialized() && app()->connectorNotification(), "connector ready and shown");
            QPointer<QML::ConnectorNotification> notification = app()->connectorNotification();
            check(failures, app()->menuActionProvider()->session() == session
                                && app()->menuActionProvider()->coreProvider(),
                  "menu action provider has the session and a core provider");
            // The connector's requests reach the session.
            emit api->createCall(QStringLiteral("sip:bo@example.org"));
            emit api->openWebTab(7, QStringLiteral("https://example.org"), QStringLiteral("Example"));
            check(failures, session->commsSessionController()->calls().contains("createCall sip:bo@example.org"),
                  "API call reaches the session's controller");
            check(failures,
                  !api->calls().filter(QRegularExpression("^onWebTabOpened 7 \\{[0-9a-f-]{36}\\} https://example.org$"))
                       .isEmpty(),
                  "web tab opened answered with the new tab's id");
            emit session->guestJoinLinkReceived(QStringLiteral("g1"));
            check(failures, api->calls().contains("guestJoinLinkReceived g1"), "guest link relayed");
            check(failures, helper.resolvePrivacyPolicyUrl("https://example.org/%USERID%") == "https://example.org/own",
                  "privacy address completed for the session's user");
            check(failures, !app()->isCommunicationControlsModeOn("api"), "api mode off until a program drives a call");
            emit api->initiatingCommunication(true);
            check(failures, app()->isCommunicationControlsModeOn("api"), "api mode on while a program drives a call");
            // A user-setting change reaches the session.
            emit Ulm::Utils::UserSettingChangeHelper::Instance()->contactSortOrderChanged();
            check(failures, session->calls().contains("updatePrimarySortField"), "sort order relayed");

            // Close: nothing the session made survives; the sign-in window takes the connector's
            // request to show the client.
            client->closeSession();
            QCoreApplication::processEvents();
            check(failures, first.allGone(), "session objects gone after close");
            check(failures, app()->currentSession() == nullptr, "no current session");
            check(failures, !api->initialized(), "connector uninitialised");
            check(failures, app()->loginWindow() != nullptr, "sign-in window exists");
            emit session->guestJoinLinkReceived(QStringLiteral("g2"));
            check(failures, !api->calls().contains("guestJoinLinkReceived g2"), "guest link no longer relayed");
            app()->loginWindow()->hide();
            emit api->showClientWindowCommand();
            check(failures, app()->loginWindow()->isVisible(), "API show request brings up the sign-in window");

            // 2. A session lacking every optional object: no media configurator, null receivers
            //    logged, no crash; the connector notification is reused.
            {
                UiTest::LogCapture log;
                client->openSession(Ulm::Sessions::SessionParts::none());
                const SessionObjects second = SessionObjects::take();
                check(failures, second.factory && second.windows && second.defaultCalls, "second session's objects");
                check(failures, second.factory != first.factory || !first.factory, "a new factory");
                check(failures, !second.media, "no media configurator without media handlers");
                check(failures, app()->connectorNotification() == notification.data() && notification,
                          "connector notification reused");
                check(failures,
                      log.containsStart(QtCriticalMsg, "(m_CurrentSession->commsSessionController()) failed."),
                      "missing controller logged as a null receiver");
                // While signed in the main window stands in for the sign-in window, which is gone
                // with its connection to the connector's show request.
                check(failures, !app()->loginWindow() && app()->mainWindow(), "main window in place of the sign-in window");
                emit api->showClientWindowCommand();
                client->closeSession();
                QCoreApplication::processEvents();
                check(failures, second.allGone(), "second session's objects gone");
            }

            // 3. A settings-only session: the sign-in window shows only settings; nothing else.
            client->openSession(Ulm::Sessions::SessionParts(), true);
            check(failures, app()->currentSession() != nullptr, "settings-only session is current");
            check(failures,
                  !app()->providersFactory() && !app()->commWindowManager() && !app()->defaultCallProvider()
                      && !Ulm::Utils::UserSettingChangeHelper::Instance(),
                  "settings-only session makes no factory, window manager or call provider");
            check(failures, app()->loginWindow() && app()->loginWindow()->settingsOnlyMode(), "settings-only mode");
            client->closeSession();
            QCoreApplication::processEvents();
            check(failures, app()->currentSession() == nullptr, "closed");
            finish(failures, "session cycles checked");
        },
        ::testing::ExitedWithCode(0), "Application::cbSessionOpened(.|\n)*Session closed(.|\n)*session cycles checked");
}

// Connections to objects that outlive a session are made once: after three sign-ins each request
// acts once, and no expected refusal of a repeated connection is logged as a failure.
void repeatedSignInsChild()
{
    QStringList failures;
    // Set before initialize(), whose success is the first thing checked.
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize returns true");
    Ulm::Client* client = app()->client();
    Ulm::ApiProvider::Controller* api = app()->apiProviderController();
    // finish() has to end the child here, since the lines below use both pointers.
    if (!client || !api)
        finish(failures << "client and API controller", "");
    // Starts after initialisation, so start-up messages are not captured.
    UiTest::LogCapture log;
    // Three opens but two closes: i = 0 and 1 are closed again, and i = 2 stays open so that the
    // requests below meet a signed-in application.
    for (int i = 0; i < 3; ++i) {
        client->openSession(Ulm::Sessions::SessionParts());
        // Lets work posted by the opening run before the session is closed again, as it would
        // between real sign-ins.
        QCoreApplication::processEvents();
        if (i < 2) {
            client->closeSession();
            QCoreApplication::processEvents();
        }
    }
    // Drops the messages of the sign-ins themselves, so a main window shown by them does not add
    // to the one raise expected below.
    log.clear();
    // The controller outlives the sessions. A connection added at each sign-in would pile up, and
    // this one signal would then show the window several times.
    emit api->communicationAttempt();
    QCoreApplication::processEvents();
    // Exactly one is required, so a lost connection (0) fails just as a repeated one does. The
    // count goes into the failure text.
    check(failures, log.count(QtDebugMsg, "Showing main window") == 1,
          QStringLiteral("%1 raises for one attempt").arg(log.count(QtDebugMsg, "Showing main window")));
    // The same test for the client, another object that lives across sessions: each connected
    // handler would put up its own question. The emit has to return with the dialog still open,
    // because the windows are counted afterwards.
    emit client->showConfigureUpdateDialog();
    QCoreApplication::processEvents();
    int questions = 0;
    // The list holds hidden windows and other kinds of widget too. The cast gives null for those
    // that are no MessageWindow, and the visibility test leaves out dialogs that exist but are not
    // showing.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget); box && box->isVisible())
            ++questions;
    check(failures, questions == 1, QStringLiteral("%1 questions").arg(questions));
    QStringList failed;
    for (const QString& line : log.lines(QtCriticalMsg))
        if (line.contains("failed") && (line.contains("connect(") || line.contains("uniq_conn")))
            failed << line;
    check(failures, failed.isEmpty(), "failed connections logged: " + failed.join(" / "));
    // This text is what the parent looks for in the child's output, so the two must be changed
    // together.
    finish(failures, "signed in three times");
}

TEST_F(SessionLifecycle, ThreeSignInsLeaveEachConnectionOnce)
{
    // The child's work sits in a function of its own, which keeps its body out of the macro
    // argument. Exit code 0 and the closing text are both required, so a child that ends early
    // without reaching finish() does not pass.
    EXPECT_EXIT(repeatedSignInsChild(), ::testing::ExitedWithCode(0), "signed in three times");
}

} // namespace
