// The objects of a signed-in session: built when the core reports a session opened, torn down in
// a fixed order when it reports the session closed. Also the operations other windows lean on
// while a session is open (communication controls, drag, the session's menu set-up).
#include "ui/pc/Application.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/IdPListModel.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "outside/ulm/Utils/WebButtonHelper.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Settings/MediaEngineConfigurator.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ImageProviderHelper.h"
#include "ui/pc/Utils/LoginUiHelper.h"
#include "ui/pc/Utils/ShortcutHandler.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/UniqueConnect.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"
#include "ui/pc/libqml/components/SessionDebugWindow.h"
#include "ui/pc/libqml/components/ConnectorNotification.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QDrag>
#include <QMimeData>

namespace {

// Numeric keys for the value() calls on the session's and the client's configuration. They have to
// agree with the core's numbering, which the compiler cannot check here. The 0 is a real key, not
// a marker for "none".
constexpr int kConfigSettingsOnly = 0;
constexpr int kConfigCommunicationControlsMode = 121;
constexpr int kConfigShowContactListActions = 385;
constexpr int kConfigPersonalAssistantStatus = 499;

// The API connector's request to show the client reaches the sign-in window while nobody is
// signed in; at most one such connection exists.
QMetaObject::Connection apiShowClientConnection;

} // namespace

// Builds the session's objects in dependency order: the session pointer, the window manager and
// factory, the settings and menu set-up, the logged-in window, then the API connector. The default
// call action and a waiting call URL come last, because they can use everything made before them.
void Application::cbSessionOpened(Ulm::Sessions::SessionManagerBase& session)
{
    Hx::TraceScope trace("AppLogger", "Application::cbSessionOpened");
    using Providers::MenuActionId;
    Ulm::Sessions::SessionManagerBase* s = &session;

    // Queued, so the sign-in helper reacts from the event loop and not inside the code that emits
    // the signal. This connection and the log handler's two are made before the settings-only
    // return below, so they hold in that mode too.
    ULM_CONNECT(s, &Ulm::Sessions::SessionManagerBase::rovaOrConferoAuthorizationFailed, m_LoginUiHelper,
                &Utils::LoginUiHelper::onAuthorizationFailed, Qt::QueuedConnection);
    if (Ulm::KrwLog::KrwTroubleshootLogHandler* handler = session.getKrwTroubleshootLogHandler()) {
        ULM_CONNECT(handler, &Ulm::KrwLog::KrwTroubleshootLogHandler::reStartLogging, this,
                    &Application::reStartLogging);
        ULM_CONNECT(handler, &Ulm::KrwLog::KrwTroubleshootLogHandler::showKrwError, this,
                    [this](QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType reqType) {
                        // Application declares no showKrwError, so Qt looks the method up by name
                        // in the object's real class at run time. Without a match it only prints a
                        // warning; a renamed method or changed argument type is therefore not
                        // caught by the compiler.
                        QMetaObject::invokeMethod(this, "showKrwError", Q_ARG(QString, errorCode),
                                                  Q_ARG(QString, statusCode),
                                                  Q_ARG(Ulm::KrwNetwork::Enums::KrwRequestType, reqType));
                    });
    }
    // Has to be set before the steps below: createCommunicationsWindowManager,
    // initializeCommunicationsWindowManager and initializeMenuActionProvider take no session
    // argument and read this member instead.
    m_CurrentSession = s;

    // In settings-only mode the session becomes current, but nothing further is built. The window
    // manager, factory and default call provider are not created, so a non-null currentSession()
    // does not mean that those accessors return an object.
    if (session.getConfiguration()->value(kConfigSettingsOnly).toBool()) {
        if (QML::LoginWindow* loginWindow = sessionLoginWindow())
            loginWindow->enableSettingsOnlyMode();
        return;
    }

    if (session.config()->value(kConfigPersonalAssistantStatus).toBool())
        session.fetchPersonalAssistantROVAStatus();
    // With a direct connection the session's handler runs inside the emit of aboutToShutdown, so
    // it has finished before the emitting code goes on with the shutdown.
    ULM_CONNECT(this, &Application::aboutToShutdown, s, &Ulm::Sessions::SessionManagerBase::handleAboutToShutdown,
                Qt::DirectConnection);
    // The session is given the pointer even when it is null; init() runs only when there is a
    // controller.
    session.setShortcutDialController(m_ShortcutDialController);
    if (m_ShortcutDialController)
        m_ShortcutDialController->init(s);
    // The session's signal carries a call id and a flag and so needs the two-argument overload.
    // The comms controller's callStarting, connected further down, uses the one with the id alone.
    ULM_CONNECT(s, &Ulm::Sessions::SessionManagerBase::callStarting, this,
                qOverload<int, bool>(&Application::ensureCommunicationControlsAreVisible));

    session.clearManualVorraConfigIfUvs();
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = session.contactsManager();
    Ulm::Controllers::CallController* callController = session.callController();
    Ulm::Controllers::FtController* ftController = session.ftController();

    // The configurator takes the watcher and both media handlers by reference, so all of them must
    // exist before they are dereferenced. If one is missing, no configurator is made and the rest
    // of the set-up goes on without it.
    if (m_PreferencesWatcher && callController && callController->GetMediaHandlerAudio()
        && callController->GetMediaHandlerVideo())
        m_MediaEngineConfigurator =
            new MediaEngineConfigurator(*m_PreferencesWatcher, *callController->GetMediaHandlerAudio(),
                                        *callController->GetMediaHandlerVideo(), s, this);

    // Window manager and factory need each other, so this takes two steps: the factory gets the
    // manager in its constructor, and the manager gets the factory later, in
    // initializeCommunicationsWindowManager(). Code that runs in between must not expect the
    // manager to know the factory.
    m_CommWindowManager = createCommunicationsWindowManager();
    m_ProvidersFactory = new Providers::Factory(s, contacts, m_CommWindowManager, ftController);

    if (m_SettingsModel) {
        Ulm::IdPListModel* idpModel = m_Client && m_Client->getLoginHandler()
                ? m_Client->getLoginHandler()->getIdPListModel()
                : nullptr;
        // The second argument is true when there is no identity provider model or when the model
        // reports its authentication service as unavailable. Without a client, idpModel is null
        // and the result is true; with a model that reports the service available it is false.
        m_SettingsModel->configure(Utils::Settings::SettingsConfig(s),
                                   !idpModel || !idpModel->getAuthServiceAvailable());
    }
    initializeCommunicationsWindowManager();
    // The providers are registered with this session's factory, so cbSessionClosed removes them
    // before it deletes that factory.
    Utils::ImageProviderHelper::addSessionImageProviders(m_ProvidersFactory);
    initializeMenuActionProvider();
    if (m_ShortcutHandler)
        m_ShortcutHandler->enableSessionShortcuts(session.getConfiguration());

    // cbSessionClosed leaves this pointer null, and deleting null does nothing. The delete matters
    // when a session opens while the provider of an earlier one still exists.
    delete m_DefaultCallProvider;
    m_DefaultCallProvider = new Providers::DefaultCallActionProvider(this);
    // The three actions are added before initialize() is called. Each is a child of the provider
    // and is destroyed with it.
    for (Providers::DefaultCallActionId type : {Providers::DefaultCallActionId::AudioCall,
                                                Providers::DefaultCallActionId::CallFromOtherDevice,
                                                Providers::DefaultCallActionId::VideoCall})
        m_DefaultCallProvider->addAction(type, new QAction(m_DefaultCallProvider));
    m_DefaultCallProvider->initialize(m_ProvidersFactory);

    // The result of new is not kept: the helper is reached through Instance() from here on, and
    // cbSessionClosed ends it with Destroy().
    new Ulm::Utils::UserSettingChangeHelper(session.getUserLocalDataDb());
    ULM_CONNECT(Ulm::Utils::UserSettingChangeHelper::Instance(),
                &Ulm::Utils::UserSettingChangeHelper::contactSortOrderChanged, s,
                &Ulm::Sessions::SessionManagerBase::updatePrimarySortField);

    // A subclass shows its window in this call. It has to come before the next block, which reads
    // m_MainWindow to find the window that the update dialog should follow.
    showLoggedInWindow();

    if (auto* main = qobject_cast<QML::Window*>(m_MainWindow.data()); main && m_UpdateRequestDialogHelper) {
        // The signal reports only later changes, so the present value is copied once by hand. The
        // helper is not deleted with the session, which is why the connection below must not be
        // doubled.
        m_UpdateRequestDialogHelper->setAlwaysOnTop(main->alwaysOnTop());
        ULM_UNIQUE_CONNECT(main, &QML::Window::alwaysOnTopChanged, m_UpdateRequestDialogHelper.data(),
                           &Utils::VersionUpdateUIHelper::setAlwaysOnTop);
    }

    // May be null. Each block that needs the comms controller tests it, and in the null case calls
    // nullReceiver instead of making the connection.
    Ulm::Controllers::CommsSessionController* comms = session.commsSessionController();
    if (comms)
        ULM_CONNECT(m_PreferencesWatcher, &Preferences::Watcher::preferencesChanged, comms,
                    &Ulm::Controllers::CommsSessionController::preferencesChanged);
    else
        Ulm::nullReceiver("(m_CurrentSession->commsSessionController())");
    ULM_CONNECT(m_PreferencesWatcher, &Preferences::Watcher::preferencesChanged, s,
                &Ulm::Sessions::SessionManagerBase::preferencesChanged);
    // The menu action and the API controller outlive the session: their connections are made once.
    ULM_UNIQUE_CONNECT(m_MenuActionProvider->getAction(MenuActionId::ActionAlwaysOnTop), &QAction::triggered, this,
                       &Application::cbAlwaysOnTop);

    if (Utils::AggregationEnabler* enabler = m_ProvidersFactory->getAvailabilityEnabler()) {
        for (MenuActionId::Value id : {MenuActionId::ActionSettingsIncomingCalls, MenuActionId::ActionSettingsOutgoingCalls})
            if (QAction* action = m_MenuActionProvider->getAction(id))
                enabler->aggregate(action);
    }

    if (Ulm::ApiProvider::Controller* api = m_ApiProviderController) {
        // The sign-in window's link to the connector is cut whether or not Initialize() succeeded,
        // because requests to show the client should no longer reach that window once a session is
        // open. The remaining connector wiring is done only when ready is true.
        const bool ready = api->Initialize(session.config(), contacts);
        if (apiShowClientConnection)
            QObject::disconnect(apiShowClientConnection);
        if (ready) {
            // cbSessionClosed does not delete the notification, so a later sign-in can find one
            // and keep it. It is created only when none exists and the controller supplies the
            // model.
            if (!m_ConnectorNotification)
                if (QAbstractItemModel* model = api->getModel(1))
                    m_ConnectorNotification = new QML::ConnectorNotification(model, nullptr);
            // The web tab and voicemail connections end at this session's window manager.
            // cbSessionClosed deletes that manager and Qt then drops them, so the next session can
            // connect its own manager without getting duplicates.
            ULM_CONNECT(api, &Ulm::ApiProvider::Controller::openWebTab, m_CommWindowManager,
                        &Utils::CommunicationsWindowManager::onOpenWebTab);
            ULM_CONNECT(api, &Ulm::ApiProvider::Controller::updateWebTab, m_CommWindowManager,
                        &Utils::CommunicationsWindowManager::onUpdateWebTab);
            ULM_CONNECT(api, &Ulm::ApiProvider::Controller::closeWebTab, m_CommWindowManager,
                        &Utils::CommunicationsWindowManager::onCloseWebTab);
            ULM_CONNECT(m_CommWindowManager, &Utils::CommunicationsWindowManager::webTabOpened, api,
                        &Ulm::ApiProvider::Controller::onWebTabOpened);
            ULM_CONNECT(api, &Ulm::ApiProvider::Controller::callVoicemail, m_CommWindowManager,
                        &Utils::CommunicationsWindowManager::checkVoiceMails);
            // The target is itself a signal of the controller, so the menu action merely sets it
            // off. After the session closes, cbSessionClosed ties the same signal to the sign-in
            // window. Action and controller both outlive the session, hence the unique connection.
            if (QAction* open = m_MenuActionProvider->getAction(MenuActionId::ActionOpenApplication))
                ULM_UNIQUE_CONNECT(open, &QAction::triggered, api,
                                   &Ulm::ApiProvider::Controller::showClientWindowCommand);
            if (comms) {
                ULM_CONNECT(api, &Ulm::ApiProvider::Controller::createCall, comms,
                            &Ulm::Controllers::CommsSessionController::createCall);
            } else {
                Ulm::nullReceiver("(m_CurrentSession->commsSessionController())");
            }
            ULM_UNIQUE_CONNECT(api, &Ulm::ApiProvider::Controller::communicationAttempt, this,
                               &Application::showAndActivateWindow);
            if (comms) {
                ULM_CONNECT(comms, &Ulm::Controllers::CommsSessionController::callStarting, this,
                            qOverload<int>(&Application::ensureCommunicationControlsAreVisible));
                ULM_CONNECT(api, &Ulm::ApiProvider::Controller::createChat, comms,
                            qOverload<const QString&>(&Ulm::Controllers::CommsSessionController::createChat));
                ULM_CONNECT(api, &Ulm::ApiProvider::Controller::activateSession, comms,
                            &Ulm::Controllers::CommsSessionController::handleActivateSessionOfCall);
                ULM_CONNECT(api, &Ulm::ApiProvider::Controller::setCommunicationControls, comms,
                            &Ulm::Controllers::CommsSessionController::setApiCommunicationControls);
                ULM_CONNECT(api, &Ulm::ApiProvider::Controller::initiatingCommunication, comms,
                            &Ulm::Controllers::CommsSessionController::setApiInitiatingCommunication);
            } else {
                Ulm::nullReceiver("(m_CurrentSession->commsSessionController())");
            }
            // cbSessionClosed undoes this connection explicitly, because closing does not delete
            // the session object there and Qt would otherwise keep it.
            ULM_CONNECT(s, &Ulm::Sessions::SessionManagerBase::guestJoinLinkReceived, api,
                        &Ulm::ApiProvider::Controller::guestJoinLinkReceived);
        }
    }

    if (contacts && m_MenuActionProvider) {
        Ulm::Contacts::OwnContact* own = contacts->getOwnContact();
        ULM_CONNECT(own, &Ulm::Contacts::OwnContact::useConferoMeetingPlatformChanged, m_MenuActionProvider,
                    &Providers::MenuActionProvider::useConferoMeetingPlatformChanged);
        ULM_CONNECT(own, &Ulm::Contacts::OwnContact::conferoMyPersonalRoomUrlChanged, m_MenuActionProvider,
                    &Providers::MenuActionProvider::useConferoMeetingPlatformUrlChanged);
    }

    if (session.outlookFirstRunPending())
        m_ProvidersFactory->showOutlookFirstRunDialog();
    setupDefaultCallAction(session);
    // Kept as the last step, since a waiting call URL is handed to the session and may place a
    // call at once. A settings-only session returned earlier and does not get here.
    handleProtocolUrl();
}

// Works on the members and not on its unnamed parameter. It also serves a settings-only session,
// for which most of the pointers below are null and their deletes do nothing.
void Application::cbSessionClosed(Ulm::Sessions::SessionManagerBase&)
{
    qCInfo(appUi) << "Session closed";
    // The main window ends itself with its session (its own connection to sessionClosed comes
    // later than this one, so it is asked here).
    if (auto* main = qobject_cast<QML::MainWindow*>(m_MainWindow.data()))
        main->cbSessionClosed();
    else
        delete m_MainWindow.data();
    // showSessionDebugWindow needs a current session; with the shortcut left in place, a key press
    // after sign-out would only log an error.
    if (m_ShortcutHandler)
        m_ShortcutHandler->removeShortcut(
            Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sShowSessionDebugWindow));

    Utils::ImageProviderHelper::removeSessionImageProviders();

    if (Ulm::ApiProvider::Controller* api = m_ApiProviderController) {
        // The pointer is null if the session object is already gone, and in that case Qt has
        // removed the connection itself.
        if (m_CurrentSession)
            QObject::disconnect(m_CurrentSession, &Ulm::Sessions::SessionManagerBase::guestJoinLinkReceived, api,
                                &Ulm::ApiProvider::Controller::guestJoinLinkReceived);
        // A session the core ended by itself left no sign-in window (sign-out and quit build one
        // first): it comes now, so that it can take the connector's request.
        if (!sessionLoginWindow())
            ensureLoginWindow();
        if (QML::LoginWindow* loginWindow = sessionLoginWindow()) {
            // The old connection is cut before the new one is stored; otherwise its handle would
            // be lost and one request could activate the window twice. Disconnecting an empty or
            // already broken connection is harmless.
            QObject::disconnect(apiShowClientConnection);
            apiShowClientConnection = QObject::connect(api, &Ulm::ApiProvider::Controller::showClientWindowCommand,
                                                       loginWindow, &QML::Window::showAndActivate);
        } else {
            Ulm::nullReceiver("(m_LoginWindow)");
        }
        api->Uninitialize();
    }

    // The window manager goes before the factory it was initialised with. Each pointer is cleared
    // after its delete, so the accessors return null to the code that follows, including
    // ensureLoginWindow().
    delete m_CommWindowManager;
    m_CommWindowManager = nullptr;
    delete m_ProvidersFactory;
    m_ProvidersFactory = nullptr;
    // The application only forgets the session here and does not delete it. From now on
    // currentSession() is null, and cbSessionError lets errors from any session through.
    m_CurrentSession = nullptr;
    delete m_MediaEngineConfigurator;
    m_MediaEngineConfigurator = nullptr;
    // m_PresenceRequestDialog is a QPointer, so it turns null by itself when the dialog is deleted
    // and needs no reset.
    delete m_PresenceRequestDialog.data();

    // Needed for the case without an API controller, where the block above did not run. Otherwise
    // the sign-in window has normally been made there already.
    ensureLoginWindow();

    // The member is cleared before the delete, so code that runs during the provider's destruction
    // gets null from defaultCallProvider() and not a half-destroyed object.
    Providers::DefaultCallActionProvider* provider = m_DefaultCallProvider;
    m_DefaultCallProvider = nullptr;
    delete provider;
    if (m_UpdateRequestDialogHelper)
        m_UpdateRequestDialogHelper->uninitialize();

    Ulm::Utils::UserSettingChangeHelper::Destroy();
}

// cbSessionClosed deletes the result, so an override must return an object made with new. Without
// a current session the manager receives an empty contacts pointer.
Utils::CommunicationsWindowManager* Application::createCommunicationsWindowManager()
{
    return new Utils::CommunicationsWindowManager(
            nullptr, m_CurrentSession ? m_CurrentSession->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(), m_PreferencesWatcher, this);
}

// Second step of the manager's set-up; the factory has to exist by now because it is passed on.
// Returns false when there is no manager.
bool Application::initializeCommunicationsWindowManager()
{
    return m_CommWindowManager && m_CommWindowManager->Initialize(m_CurrentSession, m_ProvidersFactory);
}

// Empty hook: a subclass that shows a window should also set m_MainWindow, which the rest of
// cbSessionOpened and many methods below rely on.
void Application::showLoggedInWindow()
{
}

void Application::setupDefaultCallAction(Ulm::Sessions::SessionManagerBase&)
{
}

// Runs after the factory is made, since the last step hands it to the provider. The session's
// configuration is applied first, and configurationApplied(true) is called only after the
// visibility and sort actions have been updated. Without a session or provider nothing happens.
void Application::initializeMenuActionProvider()
{
    using Providers::MenuActionId;
    if (!m_CurrentSession || !m_MenuActionProvider)
        return;
    m_MenuActionProvider->applyConfiguration(m_CurrentSession);
    const bool show = m_CurrentSession->config()->value(kConfigShowContactListActions).toBool();
    for (MenuActionId::Value id :
         {MenuActionId::ActionContactShowOfflineContacts, MenuActionId::ActionContactShowProfilePhotos})
        if (QAction* action = m_MenuActionProvider->getAction(id))
            action->setVisible(show);
    m_MenuActionProvider->updateContactSortActions();
    m_MenuActionProvider->configurationApplied(true);
    m_MenuActionProvider->createActionsProvider(m_ProvidersFactory);
}

// Both checks are needed: the default call provider exists only while a session is open, and a
// change of language can also come while nobody is signed in.
void Application::refreshSessionProviderTexts()
{
    if (m_MenuActionProvider)
        m_MenuActionProvider->retranslateActions();
    if (m_DefaultCallProvider)
        m_DefaultCallProvider->retranslateActions();
}

// The window manager gets the first chance to show the call. If it returns false, the main window
// comes forward only for an accepted call: with accepted = false nothing is activated, with
// accepted = true the main window is.
void Application::ensureCommunicationControlsAreVisible(int callId, bool accepted)
{
    qCDebug(appUi).nospace() << "callId: " << callId << ", accepted: " << accepted;
    if (!m_CommWindowManager)
        return;
    if (m_CommWindowManager->ensureCommunicationControlsAreVisible(callId, accepted))
        return;
    if (!accepted)
        return;
    if (auto* window = qobject_cast<QML::Window*>(m_MainWindow.data()))
        window->doShowAndActivate(true);
}

void Application::ensureCommunicationControlsAreVisible(int callId)
{
    Hx::TraceScope trace("AppLogger", "Application::ensureCommunicationControlsAreVisible");
    Utils::CommunicationSessionUiData* data =
            m_CommWindowManager ? m_CommWindowManager->getUiDataForCallId(callId) : nullptr;
    // False also when the manager has no data for this call id. The sign-in or main window is then
    // brought forward, so that the call does not start with nothing visible.
    const bool shown = data && data->uiVisible();
    if (m_CommWindowManager && !shown)
        showAndActivateWindow();
    Ulm::Configuration::Config* config = client() ? client()->getConfig() : nullptr;
    if (!config || !isCommunicationControlsModeOn(config->value(kConfigCommunicationControlsMode).toString()))
        return;
    // In communication-controls mode the call's dial pad opens: in its session's window or tab,
    // otherwise on the main window.
    if (shown) {
        // A call shown in a window or tab opens its own dial pad and the method ends. A mode of 0
        // falls through to the main window's dial pad without notice; any other mode is reported
        // through checkFailed first.
        const int type = int(data->uiShowMode());
        if (type == Utils::CommsUIDefs::ShownInWindow || type == Utils::CommsUIDefs::ShownInTab) {
            data->setDialpadVisible(true);
            return;
        }
        if (type != 0)
            Ulm::checkFailed(false, "false");
    }
    if (QML::MainWindow* main = qmlMainWindow())
        main->showDialpad();
}

// The sign-in window takes precedence when both windows exist. With neither, the call does
// nothing.
void Application::showAndActivateWindow()
{
    if (QML::LoginWindow* loginWindow = sessionLoginWindow()) {
        qCDebug(appUi) << "Showing login dialog";
        loginWindow->doShowAndActivate(false);
    } else if (auto* window = qobject_cast<QML::Window*>(m_MainWindow.data())) {
        qCDebug(appUi) << "Showing main window";
        window->doShowAndActivate(true);
    }
}

// The comparison is case-sensitive, and any other text, including an empty one, counts as off. For
// "api" the answer can change during a session, as it depends on whether the comms controller
// currently reports a communication initiated through the API.
bool Application::isCommunicationControlsModeOn(const QString& mode) const
{
    if (mode == QLatin1String("always"))
        return true;
    if (mode == QLatin1String("api"))
        return m_CurrentSession && m_CurrentSession->commsSessionController()
                && m_CurrentSession->commsSessionController()->isApiInitiatingCommunication();
    return false;
}

void Application::startDrag(const QString& mimeType, const QByteArray& data, const QPixmap& pixmap)
{
    // Shared by all calls: exec() returns only when the drag has ended, and a request arriving
    // before that is dropped. The flag must be reset on every path after it is set, or no further
    // drag could start.
    static bool dragging = false;
    if (mimeType.isEmpty() || data.isEmpty() || dragging)
        return;
    dragging = true;
    if (!m_MainWindow)
        ULM_CHECK(m_MainWindow);
    // The drag object has to come from new because Qt deletes it after the operation. It also
    // takes ownership of the mime data through setMimeData().
    auto* drag = new QDrag(m_MainWindow.data());
    auto* mime = new QMimeData;
    mime->setData(mimeType, data);
    // The same bytes are offered as plain text too, for targets that do not know the custom type.
    // They are decoded as UTF-8, so bytes that are not valid UTF-8 become replacement characters
    // in the text but stay intact under mimeType.
    mime->setText(QString::fromUtf8(data));
    drag->setMimeData(mime);
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    drag->exec(Qt::MoveAction);
    dragging = false;
}

// url is both input and result. Without a session the contacts pointer is empty and config is
// null, and the address is resolved with the interface language alone.
void Application::resolvePrivacyPolicyUrl(QString& url) const
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts;
    Ulm::Configuration::Config* config = nullptr;
    if (m_CurrentSession) {
        contacts = m_CurrentSession->contactsManager();
        config = m_CurrentSession->config();
    }
    Ulm::Utils::WebButtonHelper::resolveUrl(contacts, config, url, getLanguage(), QString());
}

void Application::cbAlwaysOnTop(bool checked)
{
    Q_UNUSED(checked)
    // The main window follows the action itself; the availability dialog follows the windows.
    const bool onTop = isWindowAlwaysOnTop();
    if (auto* dialog = qobject_cast<QML::Window*>(m_PresenceRequestDialog.data()))
        dialog->setAlwaysOnTop(onTop);
}

void Application::showSessionDebugWindow()
{
    if (!m_CurrentSession) {
        qCCritical(appUi) << "Session not set!";
        return;
    }
    // The window is reused while it exists. The QPointer turns null when the window is destroyed,
    // and the next request then builds a new one.
    if (!m_SessionDebugWindow) {
        m_SessionDebugWindow = new QML::SessionDebugWindow();
        if (!m_SessionDebugWindow->loadQML(QStringLiteral("qrc:/windows/SessionDebugWindow/SessionDebugWindow.qml"),
                                           true)) {
            // A window without content is not kept: the next request tries again.
            delete m_SessionDebugWindow.data();
            TESSEL_ASSERT_FAILED(m_SessionDebugWindow->loadQML("qrc:/windows/SessionDebugWindow/SessionDebugWindow.qml"),
                                 Return);
            return;
        }
    }
    // Set on each request, not just after creation: cbSessionClosed leaves this window alone, so a
    // reused one may still hold the model of an earlier session.
    m_SessionDebugWindow->setModel(m_CurrentSession->getSessionModel());
    m_SessionDebugWindow->show();
}
