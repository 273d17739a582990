#include "ui/pc/TesselApplication.h"

#include "outside/hx2/Logger.h"
#include "outside/hx2/TraceScope.h"
#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Utils/OnTheFlyBrandingParser.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Settings/SettingsModel.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/components/LoginWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>

TesselApplication::TesselApplication(int& argc, char** argv)
    : Application(argc, argv)
{
    Hx::Logger::write("AppLogger", QStringLiteral("TesselApplication"));
}

TesselApplication::~TesselApplication()
{
    Hx::Logger::write("AppLogger", QStringLiteral("~TesselApplication"));
    if (client())
        client()->cbActionQuit();
    delete m_NotificationManager;
    if (m_ActiveCommsQuestion) {
        m_ActiveCommsQuestion->close();
        delete m_ActiveCommsQuestion.data();
    }
    delete m_LoginWindow.data();
}

bool TesselApplication::createInitialWindow()
{
    Ulm::Client* core = client();
    Ulm::LoginHandler* handler = core ? core->getLoginHandler() : nullptr;
    ULM_CONNECT(handler, &Ulm::LoginHandler::showKrwError, this, &TesselApplication::showKrwError);
    ULM_CONNECT(handler, &Ulm::LoginHandler::krwSpcTokenRenewed, this, &TesselApplication::refreshSipSession);
    ULM_CONNECT(handler, &Ulm::LoginHandler::startingLogout, this, &TesselApplication::startingLogout);
    ULM_CONNECT(handler, &Ulm::LoginHandler::showKorvelDialog, this, &TesselApplication::showKorvelDialog);
    ULM_CONNECT(handler, &Ulm::LoginHandler::hideDeviceAndProfileSetupProcessing, this,
                &TesselApplication::hideDeviceAndProfileSetupProcessing);
    ULM_CONNECT(handler, &Ulm::LoginHandler::showAddressPickerInSetup, this,
                &TesselApplication::showAddressPickerInSetup);

    ULM_CONNECT(this, &Application::loggingOut, &windowManager(), &Utils::WindowManager::cbSigningOut,
                Qt::QueuedConnection);
    ULM_CONNECT(this, &Application::quitting, &windowManager(), &Utils::WindowManager::cbSigningOut,
                Qt::QueuedConnection);

    m_LoginWindow = createLoginWindow();
    if (m_LoginWindow) {
        m_NotificationManager = new NotificationManager();
        ULM_CONNECT(core, &Ulm::Client::sessionClosed, m_NotificationManager,
                    &NotificationManager::removeNotifications);
        ULM_CONNECT(this, &Application::loggingOut, m_NotificationManager, &NotificationManager::removeNotifications);
        ULM_CONNECT(this, &Application::quitting, m_NotificationManager, &NotificationManager::removeNotifications);
        ULM_CONNECT(core, &Ulm::Client::showDisclaimerDialog, this, &TesselApplication::onShowDisclaimerDialog,
                    Qt::QueuedConnection);
        ULM_CONNECT(this, &TesselApplication::disclaimerAccepted, core, &Ulm::Client::disclaimerAccepted);
        ULM_CONNECT(this, &TesselApplication::disclaimerRejected, core, &Ulm::Client::disclaimerRejected);
        return true;
    }

    Dialogs::MessageWindow::execCritical(
            QCoreApplication::applicationName() + QStringLiteral(": ")
                    + tr("Initialization error", "ERROR TITLE for Unable to initialize login window!"),
            tr("Unable to initialize login window!", "ERROR DESCRIPTION Unable to initialize login window!"),
            isWindowAlwaysOnTop(), QDialogButtonBox::Ok);
    qCCritical(appUi) << "Unable to initialize login window!";
    return false;
}

QML::LoginWindow* TesselApplication::createLoginWindow()
{
    TESSEL_ASSERT_RETURN_VALUE(client(), nullptr);
    Ulm::Client* core = client();

    if (m_SettingsModel)
        m_SettingsModel->configure(Utils::Settings::SettingsConfig(), false);

    Ulm::LoginHandler* handler = core->getLoginHandler();
    auto* window = new QML::LoginWindow(handler, m_SettingsModel, m_LoginUiHelper, nullptr);
    window->activate();

    ULM_CONNECT(window, &QML::LoginWindow::windowClosed, core, &Ulm::Client::maybeQuit);
    ULM_CONNECT(window, &QML::LoginWindow::showHelpClicked, this, &Application::cbActionHelp);
    ULM_CONNECT(handler, &Ulm::LoginHandler::failedToFetchLoginToken, this,
                &TesselApplication::onFailedToFetchLoginToken);
    ULM_CONNECT(window, &QML::LoginWindow::raiseDialogs, this, &Application::raiseDialogs);
    if (m_PreferencesWatcher)
        ULM_CONNECT(m_PreferencesWatcher, &Preferences::Watcher::preferencesChanged, window,
                    &QML::LoginWindow::preferencesChanged);
    return window;
}

void TesselApplication::handOverPreferences()
{
    Providers::MenuActionProvider* provider = menuActionProvider();
    QAction* preferences = provider ? provider->getAction(Providers::MenuActionId::ActionPreferences) : nullptr;
    if (m_LoginWindow && preferences)
        m_LoginWindow->setPreferencesAction(preferences);
}

void TesselApplication::showAndInitLoginWindow(bool atStartup, bool afterSessionClosed)
{
    if (!m_LoginWindow) {
        qCCritical(appUi) << "m_LoginWindow is null";
        return;
    }
    handOverPreferences();
    Ulm::LoginHandler* handler = client()->getLoginHandler();
    if (handler->prepareSignin(atStartup, afterSessionClosed)) {
        qCDebug(appUi) << "Showing login window. Either we not waiting for any responses or network is not available";
        onLoginInitializationFinished();
        return;
    }
    qCDebug(appUi) << "Login window will be shown when image downloading is finished or oyl discovery is failed";
    ULM_CONNECT(Ulm::Utils::OnTheFlyBrandingParser::instance(),
                &Ulm::Utils::OnTheFlyBrandingParser::imageDownloadingFinished, this,
                &TesselApplication::onLoginInitializationFinished);
    ULM_CONNECT(handler, &Ulm::LoginHandler::oylDiscoverFailed, this,
                &TesselApplication::onLoginInitializationFinished);
}

void TesselApplication::onLoginInitializationFinished()
{
    Hx::TraceScope trace("AppLogger", "TesselApplication::onLoginInitializationFinished");
    if (auto* parser = qobject_cast<Ulm::Utils::OnTheFlyBrandingParser*>(sender()))
        disconnect(parser, &Ulm::Utils::OnTheFlyBrandingParser::imageDownloadingFinished, this,
                   &TesselApplication::onLoginInitializationFinished);
    if (!m_LoginWindow)
        return;
    if (!m_LoginWindow->isVisible())
        m_LoginWindow->doShowAndActivate(false);
    m_LoginWindow->showAndInitLoginDialog(false);
}

void TesselApplication::startLoginAfterProxyInitialization()
{
    if (m_LoginWindow)
        showAndInitLoginWindow(true, false);
}

void TesselApplication::ensureLoginWindow()
{
    if (m_LoginWindow) {
        handOverPreferences();
        return;
    }
    m_LoginWindow = createLoginWindow();
    showAndInitLoginWindow(false, true);
}

QWindow* TesselApplication::initialWindow() const
{
    return m_LoginWindow.data();
}

void TesselApplication::applicationActivated()
{
    if (m_LoginWindow && m_LoginWindow->isVisible())
        m_LoginWindow->doShowAndActivate(false);
    if (auto* main = qobject_cast<QML::Window*>(mainWindow()))
        main->doShowAndActivate(false);
}

void TesselApplication::hideDeviceAndProfileSetupProcessing()
{
    if (m_LoginWindow)
        m_LoginWindow->hideDeviceAndProfileSetupProcessing();
}

void TesselApplication::showAddressPickerInSetup(QList<QHash<QString, QString>> address)
{
    if (m_LoginWindow)
        m_LoginWindow->showAddressPickerInSetup(address);
}

void TesselApplication::onShowDisclaimerDialog()
{
    Ulm::Client* core = client();
    Ulm::Configuration::Config* config = core ? core->getConfig() : nullptr;
    if (!config)
        qCInfo(appUi) << "Config is NULL";
    const QString mode = config ? config->value(425).toString() : QString();
    const bool disabled = mode == QLatin1String("disabled");

    const int answer = Dialogs::MessageWindow::execQuestion(
            tr("E911 Disclosure"),
            tr("WARNING: Do not use your soft phone to dial 911 except from your registered physical location. Use at "
               "a location other than the registered physical location may route 911 calls to an incorrect 911 "
               "dispatch center, potentially delaying or preventing emergency services. It is recommended that you "
               "maintain alternative access to 911 services."),
            isWindowAlwaysOnTop(),
            disabled ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
            QDialogButtonBox::NoButton);
    if (answer == QDialog::Accepted) {
        emit disclaimerAccepted();
        return;
    }
    if (config)
        QDesktopServices::openUrl(QUrl(config->value(426).toString()));
    if (mode == QLatin1String("exit")) {
        QCoreApplication::quit();
        return;
    }
    emit disclaimerRejected();
}

void TesselApplication::onLicenseAccepted(bool)
{
}

void TesselApplication::enableBasicLogging(bool)
{
}

void TesselApplication::enableAdvancedLogging(bool enable)
{
    emit advancedLoggingEnabled(enable);
}

void TesselApplication::refreshSipSession()
{
}

void TesselApplication::startingLogout()
{
    Hx::TraceScope trace("AppLogger", "TesselApplication::startingLogout");
    Providers::MenuActionProvider* provider = menuActionProvider();
    const bool isQuitting = provider && sender() == provider->getAction(Providers::MenuActionId::ActionQuit);
    // Without the windows of a session there is no active communication to ask about.
    startLogout(isQuitting);
}

void TesselApplication::startLogout(bool isQuitting)
{
    qCInfo(appUi).noquote() << QStringLiteral("Starting logout. quitting: ") + (isQuitting ? "yes" : "no");
    Ulm::LoginHandler* handler = client() ? client()->getLoginHandler() : nullptr;
    if (handler)
        handler->resetUiData();
    const bool loginWindowExisted = !m_LoginWindow.isNull();
    if (!m_LoginWindow)
        m_LoginWindow = createLoginWindow();
    if (isQuitting) {
        if (handler)
            handler->onActionQuit(loginWindowExisted);
        emit quitting();
        return;
    }
    if (m_LoginWindow)
        m_LoginWindow->cbActionSignout();
    emit loggingOut();
}
