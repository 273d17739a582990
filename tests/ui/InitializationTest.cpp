// The start as main runs it, each case in a fresh process of this test program (its main builds
// the real application object under a home of its own): a core client that cannot initialise
// ends the start with 1 after a box the user must answer; a good start wires the core client and
// reaches the first window.
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Logging/Controller.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/SecretSearch.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Startup/Run.h"
#include "tests/ui/ChildProcess.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

using UiTest::check;
using UiTest::finish;

class Initialization : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Initialization, FailingCoreClientEndsTheStartWithOneAfterTheBox)
{
    EXPECT_EXIT(
        {
            Ulm::Client::setInitializeResult(false);
            QStringList failures;
            bool boxSeen = false;
            // The box blocks; answer it once it shows, as the user would.
            QTimer::singleShot(0, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
                    if (!box || !box->isVisible())
                        continue;
                    boxSeen = true;
                    check(failures, box->windowTitle() == QStringLiteral("Tessel: Initialization Error"),
                          "title " + box->windowTitle());
                    check(failures,
                          box->ui_message_window_dialog.messageText->text()
                              == QStringLiteral("Initialization of the application failed!"),
                          "text " + box->ui_message_window_dialog.messageText->text());
                    check(failures, box->dialog() && box->dialog()->isModal(), "modal: the start waits for the answer");
                    check(failures, box->icon() == QStyle::SP_MessageBoxCritical, "critical icon");
                    box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
                }
            });
            const int exitCode = Startup::runApplication(*app());
            check(failures, boxSeen, "the box was shown before the start ended");
            check(failures, exitCode == 1, QStringLiteral("exit code %1").arg(exitCode));
            // None of the wiring after the failure: the client hears nothing of the application.
            Ulm::Client* client = app()->client();
            check(failures, client != nullptr, "client made");
            if (client) {
                emit app()->clearLogs();
                emit app()->updateTriggered();
                check(failures, client->clearLogsCount() == 0 && client->updateAnswers().isEmpty(),
                      "no connection to the client after the failure");
                check(failures, client->getProxyInitializer() == nullptr, "no proxy initializer");
            }
            check(failures, app()->initialWindow() == nullptr, "no first window");
            finish(failures, "failure path checked");
        },
        ::testing::ExitedWithCode(0), "Initialization of the application failed!(.|\n)*failure path checked");
}

TEST_F(Initialization, GoodStartWiresTheCoreClientAndShowsTheFirstWindow)
{
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            Ulm::Utils::Path::setWritableDataPath(QString());
            const bool result = app()->initialize();
            check(failures, result, "initialize returns true");
            Ulm::Client* client = app()->client();
            check(failures, client != nullptr, "client made");
            if (!client)
                finish(failures, "");

            // The credentials files in the data folder, and the two menu actions.
            const QString data = Ulm::Utils::Path::writableDataPath();
            check(failures, client->credentialsPath() == data + "/credentials.dat", client->credentialsPath());
            check(failures, client->encryptedCredentialsPath() == data + "/credentials_encrypted.db",
                  client->encryptedCredentialsPath());
            check(failures, client->signOutAction() && client->quitAction(), "sign-out and quit actions");

            // The application drives the core client...
            emit app()->basicLoggingEnabled(true);
            emit app()->advancedLoggingEnabled(true);
            emit app()->clearLogs();
            emit app()->updateTriggered();
            emit app()->updateRejected();
            emit app()->updateVersionSkipped();
            emit app()->versionUpdateDialogClosed();
            check(failures, client->basicLogging() && client->advancedLogging(), "logging switches");
            check(failures, client->clearLogsCount() == 1, "clear logs");
            check(failures,
                  client->updateAnswers() == QStringList({"triggered", "rejected", "skipped", "closed"}),
                  "update answers " + client->updateAnswers().join(','));
            // ... sign-out and quit only on the next turn of the event loop ...
            emit app()->loggingOut();
            check(failures, client->signOutCount() == 0, "sign-out queued");
            QCoreApplication::processEvents();
            check(failures, client->signOutCount() == 1, "sign-out delivered");

            // ... and the core's quit ends the event loop.
            QTimer::singleShot(0, client, &Ulm::Client::quit);
            const int loopResult = QCoreApplication::exec();
            check(failures, loopResult == 0, "event loop ended by the core's quit");

            // The rest of the start.
            check(failures, app()->initialWindow() && app()->initialWindow()->isVisible(), "first window shown");
            check(failures, app()->apiProviderController() && app()->apiProviderController()->isControllerInitialized(),
                  "API controller initialised");
            check(failures, app()->shortcutDialController() != nullptr, "dial shortcut controller");
            check(failures, client->getProxyInitializer() && client->getProxyInitializer()->isFinished(),
                  "proxy initializer made and finished");
            check(failures, !QGuiApplication::quitOnLastWindowClosed(), "closing the last window does not quit");
            check(failures, Ulm::Setting::Settings::upgradeKrwApplicationSettingsCount() == 1, "carrier settings");
            check(failures, QDir(data + "/CrashReports").exists(), "crash report folder");

            // Deleting the log files prints the core's configuration into the new log, secrets masked.
            TestSupport::SecretSearch::remember("hunter2");
            auto config = std::make_unique<Ulm::Configuration::Config>();
            config->setValue(12, QStringLiteral("sip-password"), QStringLiteral("hunter2"));
            config->setValue(4, QStringLiteral("display-name"), QStringLiteral("Anna Berg"));
            config->setValue(262, QStringList{QStringLiteral("Unknown")});
            client->setConfig(std::move(config));
            // Caller names follow the configuration the core client holds.
            QML::QmlHelper helper;
            check(failures, helper.getNameToDisplay(QStringLiteral("Unknown")) == QStringLiteral("Unavailable"),
                  "listed caller name");
            check(failures, helper.getNameToDisplay(QStringLiteral("Anna Berg")) == QStringLiteral("Anna Berg"),
                  "caller name shown as it is");
            // The TLS ciphers are listed on a thread of their own while the first window is built.
            const auto logText = [] {
                QFile file(Ulm::Logging::Controller::logFilePath());
                return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            };
            check(failures,
                  QTest::qWaitFor(
                      [&logText] { return logText().contains("Current system supports the following ciphers: \n"); },
                      60000),
                  "the TLS ciphers are logged");
            app()->deleteLogFiles();
            QFile log(Ulm::Logging::Controller::logFilePath());
            const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            check(failures, text.contains("Anna Berg") && !text.contains("hunter2"), "configuration in the log: " + text);
            check(failures, client->clearLogsCount() == 2, "the core client clears its logs too");
            finish(failures, "good start checked");
        },
        ::testing::ExitedWithCode(0),
        "Create mutex: Tessel-\\{632A3482-0302-4882-8842-11A40901DF3B\\}(.|\n)*"
        "Application initialization is complete. User agent is: Tessel/3.2.2(.|\n)*good start checked");
}

TEST_F(Initialization, ClosingTheSignInWindowQuitsAndShutdownQuits)
{
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize returns true");
            QWindow* window = app()->initialWindow();
            if (!window)
                finish(failures, "no sign-in window");
            // The sign-in window shows once the start's proxy and branding steps have answered.
            (void)QTest::qWaitFor([window] { return window->isVisible(); }, 60000);
            check(failures, window->isVisible(), "sign-in window shown");

            // A later start asks to see the program: the visible sign-in window stays up.
            app()->onMessageReceived(QStringLiteral("activate!"));
            check(failures, window->isVisible(), "activate keeps the sign-in window shown");

            // Closing the sign-in window (its close shortcut or the title bar) ends the event loop
            // through the quit road, with 0.
            QTimer::singleShot(0, window, &QWindow::close);
            QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
            const int loopResult = QCoreApplication::exec();
            check(failures, loopResult == 0, QStringLiteral("event loop result %1").arg(loopResult));

            // The system's shutdown takes the quit road too.
            QTimer::singleShot(0, [] { emit app()->aboutToShutdown(); });
            QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
            const int shutdownResult = QCoreApplication::exec();
            check(failures, shutdownResult == 0, QStringLiteral("shutdown result %1").arg(shutdownResult));
            finish(failures, "close and shutdown checked");
        },
        ::testing::ExitedWithCode(0), "close and shutdown checked");
}

} // namespace
