/*
 * Keeps one UI data object per communication session and decides where that session appears: in a
 * window of its own, in a tab of the main window, or nowhere yet. The session controller announces
 * a session to sessionCreated, which builds and wires the UI data and then either raises a
 * notification or goes on to showCommsUi, where window or tab is chosen. Later state changes,
 * detach requests and the end of the session find their way back through the map from session to
 * UI data, so an entry there is the condition for nearly everything else. Notifications that
 * arrive while the desktop is not visible are parked and replayed when it returns. Initialize has
 * to run after construction, because the controller's signals are connected there. Web, settings
 * and creation tabs share the same tabbed model.
 */
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NativeEventObserver.h"
#include "ui/pc/Application.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/TabData.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace Utils {
namespace {

using Session = Ulm::Controllers::CommunicationSession;

// The kConfig numbers are keys looked up in the session's configuration and the kMwi ones are
// property numbers set on the temporary contact in initMWI; both must agree with the tables of
// their owners. The chat load delay is in milliseconds, as QTimer takes it.
constexpr int kConfigControlsMode = 5;
constexpr int kConfigShowEverySession = 120;
constexpr int kConfigVoicemailBySecondAction = 125;
constexpr int kConfigVoicemailNumber = 157;
constexpr int kChatLoadDelayMs = 500;
constexpr int kMwiNumberProperty = 27;
constexpr int kMwiNumbersProperty = 90;

// Reads a configuration value as a bool only when it is one (or a text that plainly says so); a
// missing value or one of another kind is false.
bool configBool(const QVariant& value)
{
    // The type is tested first because QVariant::toBool is more generous with text: it turns "no"
    // into true, while here " True " and "1" are true and "no" is false.
    if (value.type() == QVariant::Bool)
        return value.toBool();
    if (value.type() == QVariant::String) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    // Any non-zero integer counts as true, so 2 and -1 do as well. A double or an unsigned 64-bit
    // value is not in this list and falls through to false.
    if (value.type() == QVariant::Int || value.type() == QVariant::UInt || value.type() == QVariant::LongLong)
        return value.toLongLong() != 0;
    return false;
}

// A configuration text; a value of another kind (a list, a map, nothing) is empty.
QString configText(const QVariant& value)
{
    // No conversion is tried: a voicemail number stored as the integer 123 reads as empty here,
    // and initMWI then treats it as not configured.
    if (value.type() == QVariant::String)
        return value.toString();
    return QString();
}

// Null when there is no application object yet or when it is of another class, so callers test the
// result before use.
Application* application()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

} // namespace

// Builds the models and helpers but leaves the session and the factory unset; both arrive with
// Initialize. A null watcher is allowed and just means that preference changes do not reach the
// call helper.
CommunicationsWindowManager::CommunicationsWindowManager(NotificationManager* notificationManager,
                                                         QSharedPointer<Ulm::Contacts::Contacts> contacts,
                                                         const Preferences::Watcher* preferencesWatcher,
                                                         QObject* parent)
    : QObject(parent), m_NotificationManager(notificationManager), m_Contacts(std::move(contacts))
{
    // The models are children of the manager, and QObject deletes children after the destructor
    // body has run. The destructor can therefore still take rows out of them.
    m_CommsModel = new Models::CommunicationsModel(this);
    m_TabbedCommsModel = new Models::TabbedCommunicationsModel(this);
    m_ChatHelper = new WindowManagerChatHelper(notificationManager, this);
    m_CallHelper = new WindowManagerCallHelper(this);
    if (preferencesWatcher)
        ULM_CONNECT(preferencesWatcher, &Preferences::Watcher::preferencesChanged, m_CallHelper,
                    &WindowManagerCallHelper::onPreferencesChanged);
    ULM_CONNECT(m_TabbedCommsModel, &Models::TabbedCommunicationsModel::commsTabAttached, this,
                &CommunicationsWindowManager::onCommsTabAttached);
    if (Application* app = application())
        connectNativeEventObserver(app->getNativeEventObserver());
}

// Delegates with a null notification manager and a null watcher, and takes the contacts from the
// session if there is one. The session is stored after the delegated constructor returns, ready
// for the one-argument Initialize, which passes it on.
CommunicationsWindowManager::CommunicationsWindowManager(Ulm::Sessions::SessionManagerBase* session, QObject* parent)
    : CommunicationsWindowManager(nullptr, session ? session->contactsManager() : nullptr, nullptr, parent)
{
    m_Session = session;
}

// The order matters here: timer, windows, parked entries and contacts, then the UI data, while the
// child models are still alive.
CommunicationsWindowManager::~CommunicationsWindowManager()
{
    // Goes first so that no delayed chat load can start while the objects it would touch are being
    // torn down.
    delete m_LoadCommsUiTimer;
    m_LoadCommsUiTimer = nullptr;
    m_PendingChatLoads.clear();
    // The windows of a session end with it, the last opened first.
    while (!m_CommsWindows.isEmpty()) {
        // The entry leaves the list before the window is deleted, because the window's destroyed
        // signal leads to comWindowDestroyed, which edits the same list. A window that is already
        // gone leaves a null QPointer, and deleting null does nothing.
        QPointer<QML::CommunicationsWindow> window = m_CommsWindows.takeLast();
        delete window.data();
    }
    m_PendingIncoming.clear();
    m_Contacts.clear();
    m_MwiContact.clear();
    // The UI data go before the models they are rows of.
    const QList<CommunicationSessionUiData*> uiData = m_UiDataBySession.values();
    // Emptied before the objects are deleted, so a lookup set off by one of the deletions finds
    // nothing instead of a dangling pointer.
    m_UiDataBySession.clear();
    for (CommunicationSessionUiData* data : uiData) {
        m_TabbedCommsModel->removeTab(data);
        delete data;
    }
}

// May be called again with another observer or with null. The old observer is disconnected first,
// so desktop visibility comes from one source at a time.
void CommunicationsWindowManager::connectNativeEventObserver(Ulm::Utils::NativeEventObserver* observer)
{
    if (m_NativeEventObserver)
        disconnect(m_NativeEventObserver, nullptr, this, nullptr);
    m_NativeEventObserver = observer;
    if (observer)
        ULM_CONNECT(observer, &Ulm::Utils::NativeEventObserver::desktopVisibleChanged, this,
                    &CommunicationsWindowManager::onDesktopVisibleChanged);
}

// Works on the session stored by the session constructor; without one it returns false. A factory
// object of another class becomes null in the cast, which the main overload accepts but records in
// m_Initialized.
bool CommunicationsWindowManager::Initialize(QObject* providersFactory)
{
    return Initialize(m_Session, qobject_cast<Providers::Factory*>(providersFactory));
}

// Second stage of construction. The result tells whether there was a session, while m_Initialized
// tells whether there was also a factory: a session with a null factory returns true and leaves
// the flag false.
bool CommunicationsWindowManager::Initialize(Ulm::Sessions::SessionManagerBase* session,
                                             const Providers::Factory* factory)
{
    m_Session = session;
    m_Factory = factory;
    if (!session)
        return false;
    // Contacts handed to the constructor win over the session's own. They have to be settled
    // before the chat helper's setup below, which receives them.
    if (!m_Contacts)
        m_Contacts = session->contactsManager();
    m_ChatHelper->setup(m_Contacts, session, factory);
    m_CallHelper->Initialize(session, factory, this, m_NotificationManager);
    ULM_CONNECT(m_ChatHelper, &WindowManagerChatHelper::chatAccepted, this,
                [this](Session* s, bool force) { showCommsUi(s, force); });
    // A session without a controller is reported, yet initialization goes on and still returns
    // true; such a manager gets no sessions announced through these connections.
    if (Ulm::Controllers::CommsSessionController* controller = session->commsSessionController()) {
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::sessionCreated, this,
                    &CommunicationsWindowManager::sessionCreated);
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::showUiForSession, this,
                    [this](Session* s, bool force) { showCommsUi(s, force); });
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::failedToAddContacts, m_ChatHelper,
                    &WindowManagerChatHelper::failedToAddContacts);
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::changeHubVisibility, this,
                    &CommunicationsWindowManager::onChangeHubVisibility);
    } else {
        Ulm::nullReceiver("(m_Session->commsSessionController())");
    }
    // Needs the session, contacts and factory stored above, as it reads the configuration, creates
    // a contact and asks the factory for an action provider.
    initMWI();
    if (QML::MainWindow* main = mainWindow())
        ULM_CONNECT(m_ChatHelper, &WindowManagerChatHelper::projectRoomCreated, main, &QML::MainWindow::showRoomsList);
    m_Initialized = factory != nullptr;
    return true;
}

// Null both without an application and while the application has no main window; the tab paths in
// this class depend on that test.
QML::MainWindow* CommunicationsWindowManager::mainWindow() const
{
    Application* app = application();
    return app ? app->qmlMainWindow() : nullptr;
}

// Without a session or configuration the result is an invalid QVariant, which configBool reads as
// false and configText as empty, so callers need no test of their own.
QVariant CommunicationsWindowManager::configValue(int key) const
{
    Ulm::Configuration::Config* config = m_Session ? m_Session->config() : nullptr;
    return config ? config->value(key) : QVariant();
}

bool CommunicationsWindowManager::isCommunicationControlsModeOn() const
{
    Application* app = application();
    return app && app->isCommunicationControlsModeOn(configText(configValue(kConfigControlsMode)));
}

// Windows are held as QPointers, and entries whose window is gone are skipped. The returned list
// holds plain pointers, a snapshot that is good while those windows live.
QList<QML::Window*> CommunicationsWindowManager::communicationWindows() const
{
    QList<QML::Window*> result;
    for (const QPointer<QML::CommunicationsWindow>& window : m_CommsWindows)
        if (window)
            result << window;
    return result;
}

QList<QML::CommunicationsWindow*> CommunicationsWindowManager::commsWindows() const
{
    QList<QML::CommunicationsWindow*> result;
    for (const QPointer<QML::CommunicationsWindow>& window : m_CommsWindows)
        if (window)
            result << window;
    return result;
}

// Null means that the session has no window of its own; it may still be shown in a tab. Several
// methods use this result to choose between window and main window.
QML::CommunicationsWindow* CommunicationsWindowManager::findCommsWindow(Session* session) const
{
    for (const QPointer<QML::CommunicationsWindow>& window : m_CommsWindows)
        if (window && window->getSession() == session)
            return window;
    return nullptr;
}

// A linear search, since the map is keyed by session and not by call id. Callers take null as an
// unknown call.
CommunicationSessionUiData* CommunicationsWindowManager::getUiDataForCallId(int callId) const
{
    for (CommunicationSessionUiData* data : m_UiDataBySession)
        if (data && data->callId() == callId)
            return data;
    return nullptr;
}

// Follows the row order of the communications model, not the order of the session map.
QList<CommunicationSessionUiData*> CommunicationsWindowManager::getAllUiData() const
{
    QList<CommunicationSessionUiData*> result;
    for (int row = 0; row < m_CommsModel->rowCount(); ++row)
        result << m_CommsModel->at(row);
    return result;
}

// A session counts as full screen in two ways: its own window is full screen, or it is the active
// tab of a full-screen main window. A session in a background tab is passed over even when the
// main window fills the screen.
CommunicationSessionUiData* CommunicationsWindowManager::getUiDataForFullScreenSession() const
{
    for (CommunicationSessionUiData* data : getAllUiData()) {
        if (!data) {
            qCWarning(appUi) << "CommsUi data null pointer";
            continue;
        }
        if (!data->getSession())
            continue;
        if (data->uiShowMode() == CommsUIDefs::ShownInWindow) {
            QML::CommunicationsWindow* window = findCommsWindow(data->getSession());
            if (window && window->isFullscreen())
                return data;
        } else if (data->uiShowMode() == CommsUIDefs::ShownInTab && data->isActiveTab()) {
            QML::MainWindow* main = mainWindow();
            if (main && main->isFullscreen())
                return data;
        }
    }
    return nullptr;
}

Actions::CommunicationsWindowMenuActions* CommunicationsWindowManager::getMenuActionsForSession(Session* session) const
{
    CommunicationSessionUiData* data = m_UiDataBySession.value(session);
    return data ? data->menuActions() : nullptr;
}

// With show false this is a pure query for the current visibility. With show true a visible UI is
// also brought to the front, and for a hidden one the answer comes from the configuration and the
// kind of session.
bool CommunicationsWindowManager::ensureCommunicationControlsAreVisible(int callId, bool show)
{
    CommunicationSessionUiData* data = getUiDataForCallId(callId);
    if (!data)
        return false;
    Session* session = data->getSession();
    if (!session) {
        Ulm::checkFailed(false, "session");
        return false;
    }
    if (!show)
        return data->uiVisible();
    if (data->uiVisible()) {
        // The signal is used as a request: createCommsUiData connects it to showCommsUiForUiData,
        // which ends in showCommsUi with the force flag set.
        emit data->showAndActivateWindow(true);
        return true;
    }
    // For a hidden session: with the setting off, an audio-only call gives false and a session
    // with more than audio gives true; with the setting on both give true.
    return configBool(configValue(kConfigShowEverySession)) || !session->isOnlyAudioCall();
}

bool CommunicationsWindowManager::activateDialpad(int callId)
{
    CommunicationSessionUiData* data = getUiDataForCallId(callId);
    if (!data || !data->uiVisible())
        return false;
    switch (data->uiShowMode()) {
    case CommsUIDefs::NoUiShown:
        return false;
    case CommsUIDefs::ShownInWindow:
    case CommsUIDefs::ShownInTab:
        data->setDialpadVisible(true);
        return true;
    }
    // The switch has no default, so this point is reached by a mode value outside the three listed
    // ones.
    Ulm::checkFailed(false, "false");
    return false;
}

// A window of its own is asked first, whatever the show mode says. Without one, the session is
// active when it is in a tab, that tab is the current one and the main window is active; a missing
// main window gives false.
bool CommunicationsWindowManager::isCommsUiActive(CommunicationSessionUiData* uiData) const
{
    if (!uiData)
        return false;
    if (QML::CommunicationsWindow* window = findCommsWindow(uiData->getSession()))
        return window->isActive();
    QML::MainWindow* main = mainWindow();
    return uiData->uiShowMode() == CommsUIDefs::ShownInTab && main && main->isActive() && uiData->isActiveTab();
}

// Entry point for a new session. An incoming one is announced by a notification and gets no UI
// yet; an outgoing one is shown at once if the setting, the mode or its media call for it.
void CommunicationsWindowManager::sessionCreated(Session* session, bool incoming, int mode)
{
    if (!session)
        return;
    // A second announcement of a session already followed keeps its UI data and connections.
    if (m_UiDataBySession.contains(session)) {
        qCWarning(appUi) << "sessionCreated: the session is known already";
        return;
    }
    // The state change is queued; it reaches the manager only while the session still lives, so
    // a session that ended meanwhile, or a new one at the same address, is never mistaken for it.
    QPointer<Session> guarded(session);
    ULM_CONNECT(
            session, &Session::sessionStateChanged, this,
            [this, guarded](Session*, uint oldState, uint newState, bool in, bool transferred) {
                if (guarded)
                    sessionStateChanged(guarded.data(), oldState, newState, in, transferred);
            },
            Qt::QueuedConnection);
    ULM_CONNECT(session, &Session::showGuestNotification, this, &CommunicationsWindowManager::displayGuestNotification);
    ULM_CONNECT(session, &Session::hideGuestNotification, this, &CommunicationsWindowManager::destroyGuestNotification);

    // Leaves before any UI data exist, so the session has no entry in the map and later state
    // changes for it end at the lookup in sessionStateChanged.
    if (!m_Session || !m_Session->config()) {
        Ulm::checkFailed(false, "config");
        return;
    }
    // With the setting on, an outgoing session passes the shown test below anyway; with it off,
    // this signal can bring up an audio session later. The SIGNAL and SLOT texts are matched by
    // name at run time, so renaming either method does not fail at compile time.
    if (!configBool(configValue(kConfigShowEverySession)))
        ULM_CONNECT(session, SIGNAL(hasAssociatedFirstCallChanged()), this, SLOT(onAssociatedFirstCallChanged()));

    // Has to come before the notification and showCommsUi below, since both work from the map
    // entry made here.
    createCommsUiData(session, mode);

    if (incoming) {
        // m_Ready follows the visibility of the desktop. While it is false the session is parked
        // with its state as of now, and onDesktopVisibleChanged raises the notification with that
        // recorded state.
        if (m_Ready)
            showNotification(m_UiDataBySession.value(session), session->getState());
        else
            m_PendingIncoming << PendingEntry{guarded, session->getState()};
        return;
    }
    // With the setting off, mode 0 and an audio-only call nothing is shown; mode 2 for the same
    // call, or a session with more than audio, goes on to the chat test.
    const bool shown = configBool(configValue(kConfigShowEverySession)) || mode != 0 || !session->isOnlyAudioCall();
    if (!shown)
        return;
    Ulm::Controllers::ChatInterface* chat = qobject_cast<Ulm::Controllers::ChatInterface*>(session->getChat());
    // A session without a chat or with a one-to-one chat passes. A multi-user chat has to be a
    // persistent room, an own room or a broadcast, otherwise it gets its UI data but does not open
    // by itself.
    const bool showable = !chat || !chat->isMultiUserChat() || chat->isPersistentRoom() || chat->isOwnVorraRoom()
                          || chat->isBroadcast();
    if (showable && !session->isUiSuppressed())
        showCommsUi(session, false);
}

// Creates the UI data, registers them in the map and the communications model and wires their
// signals. The session must not be null. No window or tab is made here; that is left to
// showCommsUi.
void CommunicationsWindowManager::createCommsUiData(Session* session, int mode)
{
    auto* uiData = new CommunicationSessionUiData(session, m_Factory, m_Session, nullptr, this);
    // An earlier object for the same session is taken out of both models before the map entry is
    // replaced. deleteLater lets code still running inside that object return first.
    if (CommunicationSessionUiData* earlier = m_UiDataBySession.value(session)) {
        m_CommsModel->removeCommunication(earlier);
        m_TabbedCommsModel->removeTab(earlier);
        earlier->deleteLater();
    }
    m_UiDataBySession.insert(session, uiData);
    m_CommsModel->addCommunication(uiData);
    if (mode != 0)
        uiData->setContactCardMode(mode);

    ULM_CONNECT(this, &CommunicationsWindowManager::primarySortFieldChanged, uiData,
                &CommunicationSessionUiData::primarySortFieldChanged);
    // The signal that announces the end is needed here: sessionDestroyed casts the sender to a
    // Session, and by the time QObject::destroyed is emitted that cast gives null.
    ULM_CONNECT(session, &Session::aboutToBeDestroyed, this, &CommunicationsWindowManager::sessionDestroyed);
    ULM_CONNECT(uiData, &CommunicationSessionUiData::playIncomingMessageSound, this,
                &CommunicationsWindowManager::onPlayIncomingMessageSound);
    // The way for UI data to ask for their own window or tab. The manager emits the same signal
    // itself, from sessionStateChanged for example, so both kinds of request take one path.
    ULM_CONNECT(uiData, &CommunicationSessionUiData::showAndActivateWindow, this,
                &CommunicationsWindowManager::showCommsUiForUiData);
    ULM_CONNECT(uiData, &TabData::detachTab, this, &CommunicationsWindowManager::onDetachTab);
    ULM_CONNECT(uiData, &CommunicationSessionUiData::openPreferences, this,
                &CommunicationsWindowManager::openPreferences);
    // Direct connections run in the order they were made, so the tabbed model handles a mode
    // change before onUiShowModeChanged may close the window.
    ULM_CONNECT(uiData, &TabData::uiShowModeChanged, m_TabbedCommsModel,
                &Models::TabbedCommunicationsModel::onUiShowModeChanged);
    ULM_CONNECT(uiData, &TabData::uiShowModeChanged, this, &CommunicationsWindowManager::onUiShowModeChanged);
    if (m_Session) {
        ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::guestLinkCopied, uiData,
                    &CommunicationSessionUiData::guestLinkCopied);
        ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::guestLinkReset, uiData,
                    &CommunicationSessionUiData::guestLinkReset);
    }
    if (QML::MainWindow* main = mainWindow()) {
        ULM_CONNECT(uiData, &TabData::detachTab, main, &QML::MainWindow::disableAutoMinimize);
    }
    // A call that already exists when the session is announced is activated here;
    // sessionStateChanged takes care of calls that start afterwards.
    if (session->getCall())
        uiData->activateCall();
    m_CallHelper->connectSignals(session);
    if (Ulm::Controllers::ChatInterface* chat = session->chatObject()) {
        chat->setChatWindowActive(false);
        m_ChatHelper->setChatInComWin(uiData);
        // One single-shot timer serves all new chats; it is made with the first of them.
        if (!m_LoadCommsUiTimer) {
            m_LoadCommsUiTimer = new QTimer(this);
            m_LoadCommsUiTimer->setSingleShot(true);
            ULM_CONNECT(m_LoadCommsUiTimer, &QTimer::timeout, this, &CommunicationsWindowManager::loadCommsUiWithDelay);
        }
        // A new chat restarts the wait for those already queued: with chats created at 0 ms and
        // 300 ms, both are loaded at about 800 ms in one run.
        m_LoadCommsUiTimer->stop();
        m_PendingChatLoads << uiData;
        m_LoadCommsUiTimer->start(kChatLoadDelayMs);
    }
}

// Runs once the chat creations have paused for the delay. The messages are reloaded before the
// chat is activated.
void CommunicationsWindowManager::loadCommsUiWithDelay()
{
    qCCritical(appUi) << "loadCommsUiWithDelay";
    // Every chat created since the timer last ran is loaded; one that ended meanwhile is skipped.
    const QList<QPointer<CommunicationSessionUiData>> pending = m_PendingChatLoads;
    // The loop walks its own copy, so a chat queued by a call made inside the loop goes to the
    // emptied list and does not disturb the iteration.
    m_PendingChatLoads.clear();
    for (const QPointer<CommunicationSessionUiData>& uiData : pending) {
        if (!uiData)
            continue;
        uiData->reloadChatMessages();
        uiData->activateChat();
    }
    if (m_LoadCommsUiTimer)
        m_LoadCommsUiTimer->stop();
}

// Expects exactly one of the Call and Chat bits: either alone passes the check, zero or both
// together fail it. Other bits, such as GroupChat, may be set beside it and have no effect here.
void CommunicationsWindowManager::showNotification(CommunicationSessionUiData* uiData, uint mediasToNotify)
{
    if (!uiData)
        return;
    const uint both = Session::Call | Session::Chat;
    Ulm::checkFailed(mediasToNotify && (mediasToNotify & both) != both,
                     "mediasToNotify && !(mediasToNotify.testFlag(Ulm::Controllers::CommunicationSession::Call) && "
                     "mediasToNotify.testFlag(Ulm::Controllers::CommunicationSession::Chat))");
    if (mediasToNotify & Session::Call)
        m_CallHelper->showCallNotification(uiData, false);
    if (mediasToNotify & Session::Chat)
        m_ChatHelper->showChatNotification(uiData, false, false);
    // A session without any UI yet, the usual case for an incoming one, alerts the main window
    // just as a session in a tab does.
    if (uiData->uiShowMode() == CommsUIDefs::ShownInWindow) {
        if (QML::CommunicationsWindow* window = findCommsWindow(uiData->getSession()))
            window->alert(0);
    } else if (QML::MainWindow* main = mainWindow()) {
        main->alert(0);
    }
}

// Besides setting m_Ready, the return of the desktop replays the parked notifications in the order
// they were parked. When the desktop disappears just the flag changes.
void CommunicationsWindowManager::onDesktopVisibleChanged(bool desktopVisible)
{
    m_Ready = desktopVisible;
    if (!desktopVisible)
        return;
    // The list is copied and emptied before the replay, so no entry is announced again at the next
    // change and one parked meanwhile is kept for then.
    const QList<PendingEntry> pending = m_PendingIncoming;
    m_PendingIncoming.clear();
    for (const PendingEntry& entry : pending) {
        // A session that ended meanwhile, or already lost its UI data, has nothing to show.
        if (!entry.session)
            continue;
        CommunicationSessionUiData* uiData = m_UiDataBySession.value(entry.session.data());
        if (!uiData)
            continue;
        // Uses the media recorded when the entry was parked, which keeps to the one-medium rule of
        // showNotification even if the session has gained others since.
        showNotification(uiData, entry.flags);
    }
}

// Old and new state are bit sets, and the work is driven by the bits that differ. Chat is handled
// first, then the call, then the controller is updated, and last the UI may be brought up. A
// session without UI data is ignored.
void CommunicationsWindowManager::sessionStateChanged(Session* session, uint oldState, uint newState, bool incoming,
                                                      bool transferred)
{
    CommunicationSessionUiData* uiData = m_UiDataBySession.value(session);
    if (!uiData)
        return;
    qCCritical(appUi).noquote() << QStringLiteral("Spinner: sessionStateChanged: oldState: %1 newState: %2")
                                           .arg(oldState)
                                           .arg(newState);
    // True just on the step from clear to set: going from Chat to Chat with Call reports Call as
    // new and Chat as not new.
    auto newlySet = [&](uint bit) { return (newState & bit) && !(oldState & bit); };

    if (newlySet(Session::Chat)) {
        m_ChatHelper->setChatInComWin(uiData);
        // An incoming chat in a session with no UI gets a notification and waits for the user. If
        // the session is shown already, or is outgoing, the chat is accepted and shown straight
        // away, except for chat type 1.
        if (uiData->uiShowMode() != CommsUIDefs::NoUiShown || !incoming) {
            Ulm::Controllers::ChatInterface* chat = session->chatObject();
            if (chat && chat->getChatType() != 1) {
                session->acceptChat();
                showCommsUi(session, false);
            }
        } else {
            showNotification(uiData, Session::Chat);
        }
    }
    if (newlySet(Session::GroupChat))
        uiData->chatConvertedToGroupChat();

    if (Ulm::MediaEngine::Call* call = session->getCall()) {
        // A call counts as starting when its bit is new, or when it was running and the session
        // becomes a group chat in this change. The second case takes the same path, so the call is
        // attached to the UI and activated again.
        const bool callStarts = newlySet(Session::Call)
                                || ((oldState & Session::Call) && (newState & Session::Call)
                                    && newlySet(Session::GroupChat));
        if (callStarts) {
            m_CallHelper->setCallInComWin(uiData);
            if (incoming) {
                QML::MainWindow* main = mainWindow();
                // Stays false for a session that is hidden, in a background tab or in an inactive
                // window; in those cases the user needs a notification to learn of the call.
                bool visibleAndActive = false;
                if (uiData->uiVisible()) {
                    if (uiData->uiShowMode() == CommsUIDefs::ShownInTab)
                        visibleAndActive = main && main->isActive() && uiData->isActiveTab();
                    else if (QML::CommunicationsWindow* window = findCommsWindow(session))
                        visibleAndActive = window->isActive();
                }
                if (!visibleAndActive) {
                    // The same parking as in sessionCreated, but with the Call bit alone, because
                    // a chat in this change was dealt with above.
                    if (m_Ready)
                        showNotification(uiData, Session::Call);
                    else
                        m_PendingIncoming << PendingEntry{QPointer<Session>(session), uint(Session::Call)};
                }
                // Outside the visibility test on purpose of the flow: the ringer starts for an
                // incoming call even when its session is in front and the notification is left
                // out.
                m_CallHelper->startIncomingRinger(call);
            }
            uiData->activateCall();
        } else if (call->isAttachedToWindow()) {
            // No call starts in this change, but one is already attached to a window, so the
            // helper is given the current UI data again.
            m_CallHelper->setCallInComWin(uiData);
        }
    }

    if (m_Session && m_Session->commsSessionController())
        m_Session->commsSessionController()->updateSession(session);

    // Brings an outgoing session to the front after a change, unless the new state is 0 or exactly
    // 8, or the change is exactly the bit of value 4. From 1 to 5 the difference is 4 and nothing
    // happens; from 1 to 3 it is 2 and the UI comes up. A transferred session also needs the
    // setting.
    if (!incoming && newState != 0 && newState != 8 && (newState ^ oldState) != 4
        && (!transferred || configBool(configValue(kConfigShowEverySession))))
        emit uiData->showAndActivateWindow(false);
}

// The common end of the requests to show a session. A session keeps the place it has; one not
// shown yet goes to its own window in controls mode and otherwise to a tab. The force flag affects
// the window path alone, as the main window is activated without it.
void CommunicationsWindowManager::showCommsUi(Session* session, bool forceShowWindow)
{
    if (!session || session->isUiSuppressed())
        return;
    CommunicationSessionUiData* uiData = m_UiDataBySession.value(session);
    if (!uiData) {
        ULM_CHECK(uiData);
        return;
    }
    // Marks the chat active as soon as the session has any state, except when its call is an
    // executive call.
    if (session->getState() != 0 && (!session->getCall() || !session->getCall()->isExecutiveCall()))
        session->setChatActive(true);
    // Controls mode counts just for a session that is not shown yet, so one already in a tab is
    // not moved to a window.
    const bool controlsMode = isCommunicationControlsModeOn() && uiData->uiShowMode() == CommsUIDefs::NoUiShown;
    if (uiData->uiShowMode() == CommsUIDefs::ShownInWindow || controlsMode) {
        createAndShowCommsWindow(uiData, nullptr, forceShowWindow);
    } else if (QML::MainWindow* main = mainWindow()) {
        if (uiData->uiShowMode() == CommsUIDefs::NoUiShown) {
            uiData->setUiShowMode(CommsUIDefs::ShownInTab);
            if (!uiData->isActiveTab())
                uiData->setIsActiveTab(true);
        }
        m_TabbedCommsModel->setCurrentTab(uiData, false);
        main->doShowAndActivate(false);
    } else {
        ULM_CHECK(false);
    }
    if (!uiData->uiVisible())
        uiData->setUiVisible(true);
}

// Shows a session or a creation tab in its own window and returns that window. Pass uiData for a
// session, or the creation object with uiData null; a creation object of another class is treated
// as null.
QML::CommunicationsWindow* CommunicationsWindowManager::createAndShowCommsWindow(CommunicationSessionUiData* uiData,
                                                                                 QObject* creationUiData,
                                                                                 bool forceShowWindow)
{
    if (uiData) {
        // Keeps to one window per session: a second request raises the existing window and builds
        // nothing.
        if (QML::CommunicationsWindow* existing = findCommsWindow(uiData->getSession())) {
            existing->doShowAndActivate(forceShowWindow);
            return existing;
        }
    }
    auto* creation = qobject_cast<CreationUiData*>(creationUiData);
    auto* window = new QML::CommunicationsWindow(m_Session, uiData, creation, m_Factory,
                                                 m_Factory ? m_Factory->isWindowAlwaysOnTop() : false,
                                                 m_Factory ? m_Factory->getSessionUiHelper() : nullptr,
                                                 m_TabbedCommsModel);
    connectWindowSignals(window);
    // Listed before the window is activated and the mode is set, so a findCommsWindow call made
    // during those steps already finds it.
    m_CommsWindows << window;
    window->Activate();
    // The two branches have different classes, and the conditional needs a common one; casting the
    // first to the base lets the second convert by itself.
    TabData* shown = uiData ? static_cast<TabData*>(uiData) : creation;
    if (shown)
        shown->setUiShowMode(CommsUIDefs::ShownInWindow);
    // A call that was running before this window existed has to be attached to it now, since no
    // new state change will do so.
    if (uiData && uiData->getSession() && uiData->getSession()->getCall())
        m_CallHelper->setCallInComWin(uiData);
    window->doShowAndActivate(forceShowWindow);
    return window;
}

void CommunicationsWindowManager::connectWindowSignals(QML::CommunicationsWindow* window)
{
    ULM_CONNECT(window, &QObject::destroyed, this, &CommunicationsWindowManager::comWindowDestroyed);
}

// A QPointer already reads null when its object emits destroyed, so null entries are what normally
// matches; the comparison covers a pointer that is still set. Walking backwards keeps the
// remaining indexes right: removing entry 2 of 4 leaves 0 and 1 where they were.
void CommunicationsWindowManager::comWindowDestroyed(QObject* window)
{
    for (int i = m_CommsWindows.size() - 1; i >= 0; --i)
        if (!m_CommsWindows.at(i) || static_cast<QObject*>(m_CommsWindows.at(i).data()) == window)
            m_CommsWindows.removeAt(i);
}

// Brings up a session that was kept hidden at creation, once it has an associated first call. It
// relies on sender(), so it works as a slot and not as a plain call.
void CommunicationsWindowManager::onAssociatedFirstCallChanged()
{
    auto* session = qobject_cast<Session*>(sender());
    if (session && session->getHasAssociatedFirstCall())
        showCommsUi(session, false);
}

// Takes a session apart before it is gone: first its window, then the map entry, then the rows in
// both models, and the UI data last. The data are deleted at once, not through the event loop, so
// nothing tied to the ending session stays behind.
void CommunicationsWindowManager::sessionDestroyed()
{
    auto* session = qobject_cast<Session*>(sender());
    if (!session)
        return;
    if (QML::CommunicationsWindow* window = findCommsWindow(session)) {
        // Taken off the list before deletion, so comWindowDestroyed, called by the deletion, has
        // no entry left to remove for it.
        m_CommsWindows.removeAll(window);
        delete window;
    }
    CommunicationSessionUiData* uiData = m_UiDataBySession.take(session);
    if (uiData)
        m_CommsModel->removeCommunication(uiData);
    m_TabbedCommsModel->removeTab(uiData);
    qCCritical(appUi) << "CommunicationsWindowManager:  sessionDestroyed";
    delete uiData;
}

// Moves the sending tab out of the main window into its own. Two kinds can be detached, session
// tabs and creation tabs; any other sender is reported and left alone.
void CommunicationsWindowManager::onDetachTab()
{
    auto* tab = qobject_cast<TabData*>(sender());
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(tab);
    // Compared by class name text, which must stay equal to the qualified name of CreationUiData,
    // namespace included.
    const bool creation = tab && tab->inherits("Utils::CreationUiData");
    if (!uiData && !creation) {
        Ulm::checkFailed(false, "false");
        return;
    }
    if (tab->uiShowMode() != CommsUIDefs::ShownInWindow)
        tab->setUiShowMode(CommsUIDefs::ShownInWindow);
    if (tab->isActiveTab())
        tab->setIsActiveTab(false);
    // Undoes what onCommsTabAttached connected to the main window, before the new window takes the
    // tab over.
    tab->disconnectWindowSpecificSignals();
    QML::MainWindow* main = mainWindow();
    if (!main) {
        Ulm::checkFailed(false, "false");
        return;
    }
    Ulm::Setting::Settings app(1, nullptr);
    // Without a stored size the window starts with the size the communication area has in the main
    // window at this moment.
    const int width = app.value(Ulm::Setting::ApplicationKey(15), main->communicationAreaWidth()).toInt();
    const int height = app.value(Ulm::Setting::ApplicationKey(16), main->height()).toInt();
    QML::CommunicationsWindow* window = createAndShowCommsWindow(uiData, creation ? tab : nullptr, false);
    if (!window) {
        Ulm::checkFailed(false, "false");
        return;
    }
    window->setPosition(QCursor::pos());
    window->resize(width, height);
    // Caps the size to the usable area of the screen the window is on after the move: a width of
    // 2000 on a screen with 1600 available becomes 1600. The last call then works with the capped
    // size.
    if (QScreen* screen = window->screen())
        window->resize(qMin(window->width(), screen->availableGeometry().width()),
                       qMin(window->height(), screen->availableGeometry().height()));
    Utils::WindowManager::ensureWindowFitsScreen(window, window->size());
}

// Counterpart of the disconnect in onDetachTab: a session tab that joins the tabbed model has its
// window signals connected to the main window.
void CommunicationsWindowManager::onCommsTabAttached(CommunicationSessionUiData* uiData)
{
    QML::MainWindow* main = mainWindow();
    if (!uiData || !main) {
        Ulm::checkFailed(false, "false");
        return;
    }
    uiData->connectWindowSpecificSignals(main, false);
}

// Closes the separate window when its session switches to not being shown. A change to window or
// tab mode is let through without action here.
void CommunicationsWindowManager::onUiShowModeChanged()
{
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(sender());
    if (!uiData || uiData->uiShowMode() != CommsUIDefs::NoUiShown)
        return;
    if (QML::CommunicationsWindow* window = findCommsWindow(uiData->getSession()))
        window->close();
}

// The sound is for messages the user is not looking at: it is left out when the session's own
// window, or its tab in the main window, is active.
void CommunicationsWindowManager::onPlayIncomingMessageSound(CommunicationSessionUiData* uiData)
{
    if (!isCommsUiActive(uiData))
        m_ChatHelper->playIncomingMessageSound();
}

void CommunicationsWindowManager::displayGuestNotification(Session* session, Ulm::Contacts::ContactPtr contact,
                                                           bool isGuest)
{
    CommunicationSessionUiData* uiData = m_UiDataBySession.value(session);
    if (!session || !session->isChatActive() || !uiData)
        return;
    // If some session is full screen, which may be a different one, the notice goes there and the
    // toast is suppressed. Otherwise the toast is held back only when this session is active and
    // its info pane is open.
    bool suppressToast = true;
    if (CommunicationSessionUiData* fullScreen = getUiDataForFullScreenSession())
        emit fullScreen->showGuestNotificationInFullScreen();
    else
        suppressToast = isCommsUiActive(uiData) && uiData->infoPaneView() != CommsUIDefs::None;
    m_ChatHelper->showGuestNotification(uiData, contact, isGuest, suppressToast);
}

// Matches type, session and contact together, so closing one guest's toast leaves those of other
// guests and sessions open. A manager built from the session constructor has no notification
// manager and returns at once.
void CommunicationsWindowManager::destroyGuestNotification(Session* session, Ulm::Contacts::ContactPtr contact)
{
    if (!m_NotificationManager)
        return;
    QML::CommunicationNotification* toast =
        m_NotificationManager->getNotification([session, contact](QML::CommunicationNotification* n) {
            return n->type() == QML::CommunicationNotification::GuestNotification && n->session() == session
                && n->contact() == contact;
        });
    if (toast)
        toast->close();
}

// Sets the visibility first and then asks for the UI, so the window or tab comes up with the hub
// already in the wanted state.
void CommunicationsWindowManager::onChangeHubVisibility(Session* session, bool visible)
{
    CommunicationSessionUiData* uiData = m_UiDataBySession.value(session);
    if (!uiData)
        return;
    uiData->setHubVisible(visible, true);
    emit uiData->showAndActivateWindow(false);
}

// Works on the snapshot from commsWindows, so the loop is not disturbed if showing a window
// changes the member list.
void CommunicationsWindowManager::showCommsWindowsWithPendingAlert()
{
    for (QML::CommunicationsWindow* window : commsWindows()) {
        if (!window->hasPendingAlert())
            continue;
        // (0, 0) is the position a QWindow starts with, so such a window is cascaded before it
        // appears. One that has been placed elsewhere stays where it is.
        if (window->position() == QPoint(0, 0) && !Ulm::Setting::Settings::isConvocatVariant())
            Utils::WindowManager::cascadeWindow(window);
        window->doShowAndActivate(false);
        window->releasePendingAlert();
    }
}

// Prepares the voicemail call: a temporary contact carrying the configured number, and an action
// provider that acts on it. If no number is configured, no provider is created here, and
// checkVoiceMails does nothing without one.
void CommunicationsWindowManager::initMWI()
{
    Ulm::Configuration::Config* config = m_Session ? m_Session->config() : nullptr;
    const QString number = config ? configText(config->value(kConfigVoicemailNumber)) : QString();
    if (number.isEmpty() || !m_Contacts)
        return;
    QSharedPointer<Ulm::Contacts::Contact> contact = m_Contacts->createContact(0).dynamicCast<Ulm::Contacts::Contact>();
    if (!contact)
        return;
    contact->setTemporary(true);
    contact->setPropertyValue(kMwiNumberProperty, number);
    contact->setPropertyValue(kMwiNumbersProperty, QStringList{number});
    // The provider below receives a plain pointer to the contact, so this member holds the shared
    // reference that keeps it alive.
    m_MwiContact = contact;
    delete m_MwiActionProvider;
    m_MwiActionProvider = m_Factory ? m_Factory->createActionsProvider(this, true, nullptr) : nullptr;
    if (m_MwiActionProvider)
        m_MwiActionProvider->setActionSource(contact.data());
}

// With the setting off the number is called through OtherDeviceCall. With it on, VideoCall is used
// if that action exists and is enabled, and AudioCall if not.
void CommunicationsWindowManager::checkVoiceMails()
{
    if (!m_MwiActionProvider)
        return;
    Ulm::Actions::Action::Id id = Ulm::Actions::Action::OtherDeviceCall;
    if (configBool(configValue(kConfigVoicemailBySecondAction))) {
        Ulm::Actions::Action* video = m_MwiActionProvider->findAction(Ulm::Actions::Action::VideoCall);
        id = video && video->isEnabled() ? Ulm::Actions::Action::VideoCall : Ulm::Actions::Action::AudioCall;
    }
    m_MwiActionProvider->triggerAction(id);
}

// Drops the first parked notification of the sending session and then disconnects from both
// signals, so it acts once per connection. The loop stops after the removal, since the indexes
// behind it have shifted.
void CommunicationsWindowManager::onCallOpenedOrClosed()
{
    auto* session = qobject_cast<Session*>(sender());
    if (!session)
        return;
    for (int i = 0; i < m_PendingIncoming.size(); ++i) {
        if (m_PendingIncoming.at(i).session == session) {
            m_PendingIncoming.removeAt(i);
            break;
        }
    }
    disconnect(session, &Session::callOpened, this, &CommunicationsWindowManager::onCallOpenedOrClosed);
    disconnect(session, &Session::callClosed, this, &CommunicationsWindowManager::onCallOpenedOrClosed);
}

namespace {

// Web tabs show pages only: an address of any other scheme (file, javascript, a custom handler)
// from the connector is refused.
bool isWebAddress(const QString& url)
{
    // Strict parsing does not repair malformed text. A bare host name has an empty scheme and is
    // refused, as is an http or https address without a host.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !parsed.host().isEmpty();
}

} // namespace

// Reached from the tab's own closeTab signal, so deletion is left to the event loop; deleting at
// once would destroy the sender while it is still emitting.
void CommunicationsWindowManager::removeAndDeleteTab(TabData* tab)
{
    if (!tab)
        return;
    m_TabbedCommsModel->removeTab(tab);
    tab->deleteLater();
}

// Returns null for a refused address and creates no tab, which onOpenWebTab relies on.
WebTabData* CommunicationsWindowManager::openTabWebView(const QString& url)
{
    if (!isWebAddress(url)) {
        qCWarning(appUi).noquote() << QStringLiteral("Refusing a web tab for an address that is not http or https");
        return nullptr;
    }
    auto* tab = new WebTabData(url, this);
    m_TabbedCommsModel->addTab(tab);
    // A weak pointer in the lambda: if the tab is gone by then, removeAndDeleteTab receives null
    // and returns.
    QPointer<WebTabData> guard(tab);
    ULM_CONNECT(tab, &TabData::closeTab, this, [this, guard] { removeAndDeleteTab(guard.data()); });
    return tab;
}

void CommunicationsWindowManager::onOpenWebTab(int clientId, const QString& url, const QString& name)
{
    qCDebug(appUi).noquote() << QStringLiteral("Open a new web tab with url: ") + url + QStringLiteral(", name: ")
                                    + name;
    WebTabData* tab = openTabWebView(url);
    if (!tab)
        return;
    tab->setTitle(name);
    // The id sent here is the one by which onUpdateWebTab and onCloseWebTab find the tab again.
    // For a refused address the signal is not emitted.
    emit webTabOpened(clientId, QUuid(tab->id()), url);
}

void CommunicationsWindowManager::onUpdateWebTab(const QUuid& tabId, const QString& url, const QString& name)
{
    qCDebug(appUi).noquote() << QStringLiteral("Update the web tab with id ") + tabId.toString()
                                    + QStringLiteral(" to have url: ") + url + QStringLiteral(", and name: ") + name;
    // The cast also gives null for the id of another kind of tab, which is then logged as not
    // found and left unchanged.
    auto* tab = qobject_cast<WebTabData*>(m_TabbedCommsModel->getTabById(tabId));
    if (!tab) {
        qCInfo(appUi).noquote() << QStringLiteral("No web tab found with id ") + tabId.toString();
        return;
    }
    // An unchanged address is not set again. A refused one leaves the tab on its present address,
    // while the title is updated in both cases.
    if (url != tab->url()) {
        if (isWebAddress(url))
            tab->setUrl(url);
        else
            qCWarning(appUi).noquote() << QStringLiteral("Refusing a web tab address that is not http or https");
    }
    tab->setTitle(name);
}

void CommunicationsWindowManager::onCloseWebTab(const QUuid& tabId)
{
    qCDebug(appUi).noquote() << QStringLiteral("Close the web tab with id ") + tabId.toString();
    TabData* tab = m_TabbedCommsModel->getTabById(tabId);
    if (!tab) {
        qCInfo(appUi).noquote() << QStringLiteral("No web tab found with id ") + tabId.toString();
        return;
    }
    m_TabbedCommsModel->removeTab(tab);
}

SettingsTabData* CommunicationsWindowManager::openTabSettings()
{
    // One settings tab: opening the settings again shows it.
    for (int row = 0; row < m_TabbedCommsModel->count(); ++row) {
        // The cast gives null for other kinds of tab, so the walk passes over them and stops at
        // the first settings tab.
        if (auto* open = qobject_cast<SettingsTabData*>(m_TabbedCommsModel->tabAt(row))) {
            m_TabbedCommsModel->setCurrentIndex(row);
            return open;
        }
    }
    auto* tab = new SettingsTabData(this);
    m_TabbedCommsModel->addTab(tab);
    QPointer<SettingsTabData> guard(tab);
    ULM_CONNECT(tab, &TabData::closeTab, this, [this, guard] { removeAndDeleteTab(guard.data()); });
    return tab;
}

// Opens a tab for composing a new chat or space. Name and contacts are filled in before the tab
// joins the model, so it appears complete. Its startChat signal leads to onStartChat and its
// detach request to the creation branch of onDetachTab.
CreationUiData* CommunicationsWindowManager::createUiDataForCreationUi(Models::CreationUiModes::Mode mode,
                                                                       const QList<Ulm::Contacts::ContactPtr>& contacts,
                                                                       const QString& spaceName)
{
    auto* tab = new CreationUiData(m_Factory, m_Session, mode, this);
    ULM_CONNECT(tab, &CreationUiData::startChat, this, &CommunicationsWindowManager::onStartChat);
    ULM_CONNECT(tab, &QObject::destroyed, this, &CommunicationsWindowManager::onCreationUiDataDestroyed);
    ULM_CONNECT(tab, &TabData::detachTab, this, &CommunicationsWindowManager::onDetachTab);
    if (!spaceName.isEmpty())
        tab->setSpaceName(spaceName);
    for (const Ulm::Contacts::ContactPtr& contact : contacts)
        tab->contactSelectionModel()->append(contact);
    m_TabbedCommsModel->addTab(tab);
    return tab;
}

// Creates the chat from the contacts picked in the sending tab and sends the first message.
// Without a session or controller there is no chat, and the method ends in the log entry below;
// chatStarted is then not called on the tab.
void CommunicationsWindowManager::onStartChat(const QString& message)
{
    auto* tab = qobject_cast<CreationUiData*>(sender());
    if (!tab || !tab->contactSelectionModel())
        return;
    Ulm::Controllers::CommsSessionController* controller = m_Session ? m_Session->commsSessionController() : nullptr;
    const QList<Ulm::Contacts::ContactPtr> contacts = tab->contactSelectionModel()->contacts();
    Session* chat = controller ? controller->createChatSession(contacts, 1, QString(), QString(), 0, 0) : nullptr;
    if (chat) {
        chat->sendMessage(message, QList<QUrl>());
        // The tab may end now: its message went out.
        tab->chatStarted();
        return;
    }
    qCCritical(appUi).noquote() << QStringLiteral("Failed to create chat with contacts: ")
                                       + tab->contactSelectionModel()->getContactJids().join(QStringLiteral(", "));
}

void CommunicationsWindowManager::onCreationUiDataDestroyed(QObject* uiData)
{
    // The object is past its tab part here, so it is never used as a tab: the tab model drops the
    // row of every tab that is destroyed by itself, and a window showing it closes by itself.
    Q_UNUSED(uiData)
}

// Receives showAndActivateWindow. The signal carries just the force flag, so the session is found
// through sender(), and a plain call without a sender ends in the check.
void CommunicationsWindowManager::showCommsUiForUiData(bool forceShowWindow)
{
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(sender());
    if (!uiData) {
        ULM_CHECK(uiData);
        return;
    }
    Session* session = uiData->getSession();
    if (!session || session->isUiSuppressed())
        return;
    showCommsUi(session, forceShowWindow);
}

} // namespace Utils
