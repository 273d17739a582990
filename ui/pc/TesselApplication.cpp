/*
 * Moves the program between its sign-in window and its main window, and ends it.
 * createInitialWindow() connects the core to this object and makes the first sign-in window;
 * showLoggedInWindow() puts the main window in its place, and startLogout() goes the other way,
 * for a sign-out as well as a quit. The windows are held through pointers that can be null,
 * because either window may be absent at a given moment. m_SignOutPending and m_QuitPending stop a
 * request that repeats one already under way.
 */
#include "ui/pc/TesselApplication.h"

#include "ui/pc/libqml/components/About.h"
#include "ui/pc/Utils/UniqueConnect.h"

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
#include "ui/pc/Tray.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Assertions.h"
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/components/PresenceRequestDialog.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QDesktopServices>
#include <QDialog>

namespace {

// Configuration value of the session: start with the main window minimised.
constexpr int kConfigStartMinimized = 4;

} // namespace

TesselApplication::TesselApplication(int& argc, char** argv)
    : Application(argc, argv)
{
    Hx::Logger::write("AppLogger", QStringLiteral("TesselApplication"));
}

TesselApplication::~TesselApplication()
{
    Hx::Logger::write("AppLogger", QStringLiteral("~TesselApplication"));
    // The core hears of the end (a session still open closes), but nothing of this object runs on
    // its answers any more.
    if (client()) {
        disconnect(client(), nullptr, this, nullptr);
        client()->cbActionQuit();
    }
    delete m_NotificationManager;
    m_NotificationManager = nullptr;
    if (m_ActiveCommsQuestion) {
        // close() can lead to a deleteLater() through the closed signal, but there may be no event
        // loop left to carry it out, so the question is deleted here. Qt drops a pending deferred
        // delete together with its object.
        m_ActiveCommsQuestion->close();
        delete m_ActiveCommsQuestion.data();
    }
}

// Connects the login handler, the core and the window manager, then makes the sign-in window. The
// connections made first do not depend on a particular window; those of the window itself belong
// to createLoginWindow(), which runs again for later windows. Returns false, after a critical
// message box, when no window could be made.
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

    // Queued here and for quitting below: the window manager's slot runs from the event loop,
    // after the function that emitted the signal has finished its own work on the windows.
    ULM_CONNECT(this, &Application::loggingOut, &windowManager(), &Utils::WindowManager::cbSigningOut,
                Qt::QueuedConnection);
    ULM_CONNECT(this, &Application::quitting, &windowManager(), &Utils::WindowManager::cbSigningOut,
                Qt::QueuedConnection);
    // A sign-out is done once the core closed its session; the next one is a new request.
    ULM_CONNECT(core, &Ulm::Client::sessionClosed, this, [this] { m_SignOutPending = false; });

    m_LoginWindow = createLoginWindow();
    if (m_LoginWindow) {
        m_NotificationManager = new NotificationManager();
        ULM_CONNECT(core, &Ulm::Client::sessionClosed, m_NotificationManager,
                    &NotificationManager::removeNotifications);
        ULM_CONNECT(this, &Application::loggingOut, m_NotificationManager, &NotificationManager::removeNotifications);
        ULM_CONNECT(this, &Application::quitting, m_NotificationManager, &NotificationManager::removeNotifications);
        // Queued, so the core's emit returns before the question opens and waits for the user. The
        // answer goes back to the core through the two signals connected next.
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

// Makes a sign-in window and connects it but does not begin the sign-in, which is the part of
// showAndInitLoginWindow(). Besides the first start, startLogout() and ensureLoginWindow() call it
// when they find no window. The caller stores the result in m_LoginWindow.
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

// Passes the Preferences action of the menu action provider to the sign-in window. Nothing happens
// while the provider, the action or the window is missing, which is why the call is repeated
// whenever the window is about to be shown and when ensureLoginWindow() finds one that already
// exists.
void TesselApplication::handOverPreferences()
{
    Providers::MenuActionProvider* provider = menuActionProvider();
    QAction* preferences = provider ? provider->getAction(Providers::MenuActionId::ActionPreferences) : nullptr;
    if (m_LoginWindow && preferences)
        m_LoginWindow->setPreferencesAction(preferences);
}

// prepareSignin() chooses between two ways. When it returns true, the dialog comes up at once
// through a direct call of onLoginInitializationFinished(). When it returns false, the same
// function is connected to two signals, the finished image download and the failed discovery, and
// the window waits for either.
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
    // The parser and the login handler outlive each sign-in window: one connection each.
    ULM_UNIQUE_CONNECT(Ulm::Utils::OnTheFlyBrandingParser::instance(),
                       &Ulm::Utils::OnTheFlyBrandingParser::imageDownloadingFinished, this,
                       &TesselApplication::onLoginInitializationFinished);
    ULM_UNIQUE_CONNECT(handler, &Ulm::LoginHandler::oylDiscoverFailed, this,
                       &TesselApplication::onLoginInitializationFinished);
}

void TesselApplication::onLoginInitializationFinished()
{
    Hx::TraceScope trace("AppLogger", "TesselApplication::onLoginInitializationFinished");
    // The parser's signal is disconnected once it has arrived, so a later image download does not
    // bring up the sign-in dialog again; the next wait in showAndInitLoginWindow() connects it
    // anew. With any other sender the cast gives null and the connection stays as it is.
    if (auto* parser = qobject_cast<Ulm::Utils::OnTheFlyBrandingParser*>(sender()))
        disconnect(parser, &Ulm::Utils::OnTheFlyBrandingParser::imageDownloadingFinished, this,
                   &TesselApplication::onLoginInitializationFinished);
    // The window can be gone by the time a signal arrives, for example because
    // showLoggedInWindow() has deleted it.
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

// An existing window is kept and only gets its Preferences action; startLogout() may have made it
// already. Otherwise a new window goes through the sign-in preparation as one that follows a
// closed session, not as one at startup.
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
    // A hidden sign-in window stays hidden, since it may still be waiting for
    // onLoginInitializationFinished(). The main window is activated without such a test.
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

// Shows the disclosure and answers the core through disclaimerAccepted() or disclaimerRejected().
// Value 425 of the configuration sets the mode: "disabled" leaves only the OK button, "exit" makes
// a refusal quit the program, and with any other text a refusal is just reported. A missing
// configuration counts as an empty mode, so both buttons appear and no page is opened.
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
    if (config) {
        // The carrier's page on the disclosure: a web page only, never a file or another scheme.
        const QString address = config->value(426).toString().trimmed();
        // Strict parsing makes a malformed address an invalid URL, where the tolerant mode would
        // try to repair it. The log gets at most 64 characters of an address that was turned down.
        const QUrl url(address, QUrl::StrictMode);
        if (isAllowedEmergencyAddressUrl(url))
            QDesktopServices::openUrl(url);
        else
            qCWarning(appUi) << "Disclosure page not opened, no http or https address:" << address.left(64);
    }
    // quit() only asks the event loop to end and then comes back, so the return is needed to keep
    // disclaimerRejected() from being emitted as well.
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

// Decides whether to ask before a sign-out or a quit. The question comes when there is a session
// and at least one communication cannot be closed without confirmation. A sign-out that is forced
// or follows an expired session skips it, while a quit asks even then. In the other cases
// startLogout() runs at once.
void TesselApplication::startingLogout()
{
    Hx::TraceScope trace("AppLogger", "TesselApplication::startingLogout");
    Providers::MenuActionProvider* provider = menuActionProvider();
    // A quit is recognised by its sender, the Quit action. A request that comes another way, such
    // as through startLogoutForDeviceDeactivation(), therefore counts as a sign-out.
    const bool isQuitting = provider && sender() && sender() == provider->getAction(Providers::MenuActionId::ActionQuit);
    Ulm::Sessions::SessionManagerBase* session = client() ? client()->currentSession() : nullptr;
    const bool ask = session && (isQuitting || !session->isForcedLogoutOrSessionExpired());

    // One communication that needs confirmation is enough to end the search. Without a window
    // manager everything counts as idle.
    bool idle = true;
    if (m_CommWindowManager) {
        for (Utils::CommunicationSessionUiData* data : m_CommWindowManager->getAllUiData()) {
            if (!data->canCloseWithoutConfirmation()) {
                idle = false;
                break;
            }
        }
    }
    if (ask && !idle)
        showActiveCommsDialog(isQuitting);
    else
        startLogout(isQuitting);
}

// Asks without blocking: the function returns before the window is visible, and the click on the
// accepting button, not a return value, continues with startLogout(). There is one question at a
// time; while it is open, a further request only raises it.
void TesselApplication::showActiveCommsDialog(bool isQuitting)
{
    qCInfo(appUi).noquote() << QStringLiteral("Showing dialog about active comms sessions on logout")
                                   + (isQuitting ? QStringLiteral(" when quitting") : QString());
    const QString title = isQuitting ? tr("Exit") : tr("Sign Out");
    const QString text = isQuitting
            ? tr("Are you sure you want to exit? All active communications will stop on this device.")
            : tr("Are you sure you want to sign out? All active communications will stop on this device.");
    if (m_ActiveCommsQuestion) {
        m_ActiveCommsQuestion->raise();
        return;
    }
    // Not registered with the window registry: the registry closes its windows on the very Sign Out
    // or Quit request that opens this question.
    auto* question = new Dialogs::MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxQuestion,
                                                QDialogButtonBox::NoButton, true, false, false, false);
    // Closed without an answer, it goes; the next request asks anew.
    connect(question, &Dialogs::MessageWindow::closed, question, &QObject::deleteLater);
    m_ActiveCommsQuestion = question;
    QPushButton* close = question->ui_message_window_dialog.buttonBox->addButton(tr("Close"),
                                                                                QDialogButtonBox::RejectRole);
    QPushButton* accept = question->ui_message_window_dialog.buttonBox->addButton(title,
                                                                                 QDialogButtonBox::AcceptRole);
    close->setDefault(false);
    close->setAutoDefault(false);
    accept->setDefault(false);
    accept->setAutoDefault(false);
    // isQuitting is captured by value because the click comes after this function has returned.
    connect(accept, &QPushButton::clicked, this, [this, isQuitting] { startLogout(isQuitting); });
    // The window is shown on the next turn of the event loop. The question can be deleted before
    // that, so the lambda holds a QPointer, which becomes null with the deletion, and not the bare
    // pointer.
    QPointer<Dialogs::MessageWindow> guard(question);
    QTimer::singleShot(0, this, [guard] {
        if (!guard)
            return;
        guard->show();
        if (guard->isMinimized())
            guard->showNormal();
        guard->raise();
        guard->activateWindow();
    });
}

// Carries out a sign-out or a quit. After the test for repeats it clears the user's data (for a
// sign-out), the tray menus and the main window, makes a sign-in window if there is none, sets the
// pending flag and then tells the login handler or the window. The signal goes out last, so
// receivers that are called directly find the main window already gone.
void TesselApplication::startLogout(bool isQuitting)
{
    qCInfo(appUi).noquote() << QStringLiteral("Starting logout. quitting: ") + (isQuitting ? "yes" : "no");
    Ulm::Client* core = client();
    // A request that repeats one already on its way to the core (or a sign-out with nothing to
    // sign out of) stops before it changes anything.
    if (isQuitting ? m_QuitPending : (m_SignOutPending || m_QuitPending || !core || !core->currentSession())) {
        // During a sign-out, a second sign-out ends here but a quit passes, because only
        // m_QuitPending stops a quit. A quit also needs neither a core nor a session.
        if (m_Tray)
            m_Tray->clearMenus();
        qCInfo(appUi) << "Main window is already deleted, so not required again.";
        return;
    }
    // A quit leaves the stored user data alone; only a sign-out clears it.
    if (!isQuitting) {
        if (Ulm::ApiProvider::Controller* api = apiProviderController())
            api->Signout();
        clearKrwUserData();
    }
    if (m_Tray)
        m_Tray->clearMenus();
    // The window is deleted at once, not through deleteLater(). A signal of the main window that
    // leads here must therefore be connected queued, or the window would be destroyed while its
    // own code is still running.
    if (m_MainWindow)
        delete m_MainWindow.data();
    Ulm::LoginHandler* handler = core ? core->getLoginHandler() : nullptr;
    if (handler)
        handler->resetUiData();
    // Noted before the next step can create a window: onActionQuit() is told whether a sign-in
    // window was there when the request came, not whether there is one now.
    const bool loginWindowExisted = !m_LoginWindow.isNull();
    if (!m_LoginWindow)
        m_LoginWindow = createLoginWindow();
    if (isQuitting) {
        // Set before the calls below, so that a quit request they might cause stops at the test
        // above.
        m_QuitPending = true;
        // The program's other windows go with it (About may be in front of the main window).
        if (QML::About* about = aboutWindow())
            about->close();
        if (handler)
            handler->onActionQuit(loginWindowExisted);
        emit quitting();
        return;
    }
    // Stays set until the core emits sessionClosed (see createInitialWindow()); until then,
    // further sign-outs stop at the test above.
    m_SignOutPending = true;
    if (m_LoginWindow)
        m_LoginWindow->cbActionSignout();
    emit loggingOut();
}

// Sets the stored values of the signed-in user to empty or false. A new setting that belongs to
// one user has to be cleared here too, or it would still be there for whoever signs in next.
void TesselApplication::clearKrwUserData()
{
    using Ulm::Setting::Settings;
    Settings::setKrwAspToken(QString());
    Settings::setKrwBCEProvisioningStatus(QString());
    Settings::setKrwBCERequestEventId(QString());
    Settings::setKrwDeviceNameChangeStatus(false);
    Settings::setKrwE911Status(QString());
    Settings::setLoginUsername(QString());
    Settings::setKrwPrId(QString());
    Settings::setKrwUlmMEToken(QString());
    Settings::setKrwUlmSysTime(QString());
    Settings::setKrwUserCompany(QString());
    Settings::setKrwUsername(QString());
    Settings::setKrwUserPassword(QString());
    Settings::setKrwUserPosition(QString());
    Settings::clearKrwUserInfoHash();
    qCInfo(appUi) << "Cleared user data";
}

// Signs out after this device was deactivated. The two settings are emptied here already, because
// clearKrwUserData() runs only once startingLogout() has got past its question.
// prepareForSignOut() comes before startingLogout(), which looks at the state of the same session.
void TesselApplication::startLogoutForDeviceDeactivation()
{
    qCInfo(appUi) << "Logout for Self Deactivation";
    Ulm::Setting::Settings::setKrwUlmMEToken(QString());
    Ulm::Setting::Settings::setKrwPrId(QString());
    if (Ulm::Sessions::SessionManagerBase* session = client() ? client()->currentSession() : nullptr)
        session->prepareForSignOut();
    startingLogout();
}

void TesselApplication::forceQuit()
{
    qCInfo(appUi) << "Force quitting the application";
    // One forced road: no question, and the Quit action is not triggered again.
    startLogout(true);
}

// Makes the manager and connects its requests for a settings page; the session and the provider
// factory follow later, in initializeCommunicationsWindowManager(). Without a session the manager
// gets an empty contacts pointer.
Utils::CommunicationsWindowManager* TesselApplication::createCommunicationsWindowManager()
{
    // The opening of a settings page from a communication window comes with the preferences.
    auto* manager = new Utils::CommunicationsWindowManager(m_NotificationManager,
                                                  m_CurrentSession ? m_CurrentSession->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(),
                                                  m_PreferencesWatcher, this);
    ULM_CONNECT(manager, &Utils::CommunicationsWindowManager::openPreferences, this,
                [this](int page, int section, int item) { openSettingsAt(page, section, item); });
    return manager;
}

void TesselApplication::openSettingsAt(int page, int section, int item)
{
    // The numbers travel as they are: the Preferences action checks them against the enumerations.
    openPreferences(static_cast<Utils::Settings::SettingsPageType::Value>(page),
                    static_cast<Utils::Settings::SettingsSectionType::Value>(section),
                    static_cast<Utils::Settings::SettingsItemTextId::Value>(item));
}

// Hands the session and the provider factory to the window manager made earlier. The result is
// false without a manager or when its Initialize() fails. A missing session controller or factory
// only leaves out the connection for the session limit and does not by itself decide the result
// here.
bool TesselApplication::initializeCommunicationsWindowManager()
{
    if (m_NotificationManager)
        m_NotificationManager->m_ProviderFactory = m_ProvidersFactory;
    Ulm::Controllers::CommsSessionController* comms =
        m_CurrentSession ? m_CurrentSession->commsSessionController() : nullptr;
    if (comms && m_ProvidersFactory)
        ULM_CONNECT(m_ProvidersFactory->getCommsSessionWatcherEnabler(),
                    &Ulm::Actions::CommsSessionWatcherEnabler::commsSessionsLimitExceeded, comms,
                    &Ulm::Controllers::CommsSessionController::closeLastSessionWithChatOnly);
    else
        Ulm::nullReceiver("(m_CurrentSession->commsSessionController())");
    return m_CommWindowManager && m_CommWindowManager->Initialize(m_CurrentSession, m_ProvidersFactory);
}

// Takes the program from the sign-in to the signed-in state. The main window is made before the
// sign-in window is deleted, so the program is not without a window in between, and the steps
// after that can reach it through qmlMainWindow().
void TesselApplication::showLoggedInWindow()
{
    qDebug() << "showLoggedInWindow: ";
    createAndShowMainWindow();
    if (m_LoginWindow)
        delete m_LoginWindow.data();

    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_CurrentSession ? m_CurrentSession->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>();
    if (contacts) {
        // The main window loads the profile image of the setup before the login handler removes
        // the setup data.
        if (QML::MainWindow* main = qmlMainWindow())
            main->loadSetupProfileImage();
        if (Ulm::LoginHandler* handler = client()->getLoginHandler())
            handler->removeSetupProfileData();
    }
    // One run can see several sign-ins, so the dialog that belongs to an earlier session is
    // deleted before one for the current session takes its place. On the first sign-in the pointer
    // is null and the delete does nothing.
    delete m_PresenceRequestDialog.data();
    m_PresenceRequestDialog = new QML::PresenceRequestDialog(m_CurrentSession, contacts ? contacts->getModel(132) : nullptr,
                                                             isWindowAlwaysOnTop());

    if (Ulm::KrwSCA::KrwScaCallController* sca =
            m_CurrentSession ? m_CurrentSession->getKrwScaCallController() : nullptr) {
        if (QML::MainWindow* main = qmlMainWindow())
            ULM_CONNECT(sca, &Ulm::KrwSCA::KrwScaCallController::onCallParkNotify, main,
                        &QML::MainWindow::onCallParkHandler);
        else
            Ulm::nullReceiver("(m_MainWindow)");
    }
}

// Makes the main window, connects it and decides how it appears. Connections that have the window
// as sender or receiver end when startLogout() deletes it, so they are made again for each new
// window. The session may be null; what depends on it is then left out.
void TesselApplication::createAndShowMainWindow()
{
    qDebug() << "createAndShowMainWindow: ";
    Ulm::Sessions::SessionManagerBase* session = m_CurrentSession;
    auto* main = new QML::MainWindow(client(), m_ProvidersFactory, menuActionProvider(), m_CommWindowManager,
                                     m_SettingsModel, isWindowAlwaysOnTop(), nullptr);
    m_MainWindow = main;

    if (Ulm::Services::ShortcutDialController* dial = shortcutDialController())
        ULM_CONNECT(dial, &Ulm::Services::ShortcutDialController::callToAddress, main,
                    &QML::MainWindow::onShortcutCallTriggered);
    ULM_CONNECT(main, &QML::MainWindow::openSettingsPage, this,
                [this](int page, int section, int item) { openSettingsAt(page, section, item); });
    ULM_CONNECT(main, &QML::MainWindow::qeltLinkClicked, this, [](QString) {});
    if (m_PreferencesWatcher)
        ULM_CONNECT(m_PreferencesWatcher, &Preferences::Watcher::preferencesChanged, main,
                    &QML::MainWindow::preferencesChanged);
    if (QSharedPointer<Ulm::Contacts::Contacts> contacts = session ? session->contactsManager() : nullptr) {
        ULM_CONNECT(contacts.data(), &Ulm::Contacts::Contacts::groupAdded, main, &QML::MainWindow::hasGroupsChanged);
        ULM_CONNECT(contacts.data(), &Ulm::Contacts::Contacts::groupRemoved, main,
                    &QML::MainWindow::hasGroupsChanged);
        ULM_CONNECT(contacts.data(), &Ulm::Contacts::Contacts::furiganaSelectedChanged, main,
                    &QML::MainWindow::onFuriganaSelectedChanged);
    }
    ULM_CONNECT(this, &Application::customHubUrlClicked, main, &QML::MainWindow::customHubUrlClicked);
    // Queued: the sign-out deletes the window that asks for it.
    ULM_CONNECT(main, &QML::MainWindow::startLogoutForDeviceDeactivation, this,
                &TesselApplication::startLogoutForDeviceDeactivation, Qt::QueuedConnection);

    if (session && session->getBlfController())
        main->createBlfWindow(true);

    ULM_CONNECT(client(), &Ulm::Client::sessionClosed, main, &QML::MainWindow::cbSessionClosed);
    // Both ends outlive the main window. A plain connection would add another one at each sign-in,
    // and the slot would then run several times for one signal.
    ULM_UNIQUE_CONNECT(client(), &Ulm::Client::showConfigureUpdateDialog, this,
                       &TesselApplication::showConfigureUpdateDialog);
    if (m_NotificationManager)
        ULM_CONNECT(main, &QML::MainWindow::singleClickModeChanged, m_NotificationManager,
                    &NotificationManager::setSingleClickMode);
    else
        Ulm::nullReceiver("(m_NotificationManager)");
    if (m_CommWindowManager)
        ULM_CONNECT(main, &QML::MainWindow::mainWindowFocusedChanged, m_CommWindowManager,
                    &Utils::CommunicationsWindowManager::setMainWindowFocused);
    else
        Ulm::nullReceiver("(m_CommWindowManager)");

    main->activate();

    // With the windowing model tested here, the window is not shown by this function. Otherwise it
    // starts minimised when the configuration asks for that, and is shown normally in the
    // remaining cases, also without a session. The minimised start returns early, so no update
    // request dialog is raised then.
    const bool sfb = session && session->isSfbWindowingModelEnabled();
    if (!sfb && session && session->config()->value(kConfigStartMinimized).toBool()) {
        main->showMinimized();
        return;
    }
    if (!sfb)
        main->show();
    if (m_UpdateRequestDialogHelper)
        m_UpdateRequestDialogHelper->raiseUpdateRequestDialog();
}

// Brings the default call action to the places that use it. It needs the main window, so it has
// effect only after createAndShowMainWindow(), and a new window needs a new call.
void TesselApplication::setupDefaultCallAction(Ulm::Sessions::SessionManagerBase& session)
{
    QML::MainWindow* main = qmlMainWindow();
    if (!main || !m_DefaultCallProvider)
        return;
    ULM_CONNECT(m_DefaultCallProvider, &Providers::DefaultCallActionProvider::defaultCallActionChanged, main,
                &QML::MainWindow::setDefaultCallAction);
    // The signal reports later changes only, so the action that holds now is handed over directly
    // to the actions provider, the contact card and the handler for call addresses.
    const Ulm::Actions::Action::Id current = m_DefaultCallProvider->defaultCallAction();
    if (Ulm::Actions::Provider* provider = main->actionsProvider())
        provider->setDefaultCallAction(current);
    if (QML::ContactMouseOver* card = main->contactMouseOver())
        card->setDefaultCallActionId(current);
    if (Ulm::Communications::ProtocolUriSchemeHandler* handler = session.getProtocolUriSchemeHandler()) {
        handler->setCallActionType(current);
        ULM_CONNECT(m_DefaultCallProvider, &Providers::DefaultCallActionProvider::defaultCallActionChanged, handler,
                    &Ulm::Communications::ProtocolUriSchemeHandler::onDefaultCallActionChanged);
    }
    // startLogout() clears the tray's menus, so this menu has to be added again after each
    // sign-in.
    if (m_Tray) {
        if (QMenu* menu = m_DefaultCallProvider->getMenu())
            m_Tray->addMenu(menu);
    }
}
