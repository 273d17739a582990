/*
 * Hosts a communication session or a creation page in a window of its own; when both data objects
 * are given, the session's decides the wiring and the title. The constructor connects signals,
 * shortcuts and context properties, Activate then loads the page and places the window, and the
 * destructor saves the geometry. Alerts that arrive while the window is inactive collect in the
 * pending flags and title until focus or activation releases them. Questions about calls and
 * numbers are forwarded to the main window, and closing is decided by the hosted data object.
 */
#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Application.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsDragDropHandler.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>

namespace QML {
namespace {

constexpr int kConfigTransferOnDrop = 113;
constexpr int kUserSettingDarkMode = 40;
// The alert bit of a share that became active while the window was in the background.
constexpr int kShareAlertFlag = 4;
// Counted in characters, not digits: "+123456789" has ten and is long enough, while "123456789"
// has nine and is passed over by requestCapabilities.
constexpr int kMinimumCapabilityNumberLength = 10;
const char kRootQml[] = "qrc:/windows/CommunicationsWindow/CommunicationsWindow.qml";

// A saved measure: the stored number when it is one, else the default.
int settingNumber(const Ulm::Setting::Settings& settings, int key, int defaultValue)
{
    // Text that is no number, such as "abc", leaves ok false and gives the default; a key that was
    // never stored gives the default through value itself.
    bool ok = false;
    const int value = settings.value(Ulm::Setting::ApplicationKey(key), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

bool configBool(Ulm::Sessions::SessionManagerBase* session, int key)
{
    Ulm::Configuration::Config* config = session ? session->config() : nullptr;
    if (!config)
        return false;
    const QVariant value = config->value(key);
    // Strings are compared by hand because QVariant::toBool takes nearly any non-empty text as
    // true. Here " TRUE " and "1" are true, while "yes" is false. Other types use the ordinary
    // conversion.
    if (value.type() == QVariant::String) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return value.toBool();
}

} // namespace

CommunicationsWindow::CommunicationsWindow(Ulm::Sessions::SessionManagerBase* session,
                                           Utils::CommunicationSessionUiData* uiData,
                                           Utils::CreationUiData* creationUiData, const Providers::Factory* factory,
                                           bool alwaysOnTop, Utils::CommunicationSessionUiHelper* uiHelper,
                                           Models::TabbedCommunicationsModel* tabModel, QWindow*)
    : Window(alwaysOnTop, true, false, nullptr)
    , m_CommsUiData(uiData)
    , m_CreationUiData(creationUiData)
    , m_Session(session)
    , m_Factory(factory)
    , m_TabbedCommsModel(tabModel)
{
    qCInfo(appUi) << "new CommunicationsWindow";

    // The configuration value is read once, here, so the handler is made with the setting in force
    // when the window is created.
    m_DragDropHandler =
        new Utils::CommunicationsDragDropHandler(session, configBool(session, kConfigTransferOnDrop), uiHelper, this);
    // These names are set before Activate loads the page, so its first bindings can already
    // resolve them. tabData is the session's data when there is any, else the creation data.
    if (childContext()) {
        setContextProperty(QStringLiteral("commsDragDropHandler"), m_DragDropHandler);
        setContextProperty(QStringLiteral("presenceHelper"), nullptr);
        setContextProperty(QStringLiteral("commsSessionUiData"), uiData);
        setContextProperty(QStringLiteral("creationUiData"), creationUiData);
        setContextProperty(QStringLiteral("tabData"),
                           uiData ? static_cast<QObject*>(uiData) : static_cast<QObject*>(creationUiData));
    }

    if (uiData) {
        connectCommSessionSignals();
        setTextFieldActionsHandler(uiData->textFieldActionsHandler());
        addWindowShortcuts();
        uiData->connectWindowSpecificSignals(this, true);
    } else if (creationUiData) {
        setTextFieldActionsHandler(creationUiData->textFieldActionsHandler());
        creationUiData->connectWindowSpecificSignals(this, true);
        // A creation window has nothing left to show once its data object is destroyed, so it
        // closes along with it.
        ULM_CONNECT(creationUiData, &QObject::destroyed, this, &QWindow::close);
    }

    auto* darkMode = new Ulm::Utils::SettingsValueBool(kUserSettingDarkMode, false, session, this);
    ULM_CONNECT(darkMode, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &CommunicationsWindow::setDarkModeEnabled);
    // The starting value is stored directly and emits no darkModeChanged. Later changes come
    // through setDarkModeEnabled, which compares them with this value.
    m_DarkModeEnabled = darkMode->getValue();

    if (uiData)
        setTitle(uiData->title());
    else if (creationUiData)
        setTitle(Models::CreationUiModes::getText(creationUiData->mode()));

    QSize size(kDefaultWidth, kDefaultHeight);
    // Only the size is restored here; Activate applies the saved position once the page has
    // loaded. Otherwise the window starts at the default size and Activate cascades it.
    if (Ulm::Setting::Settings::isConvocatVariant())
        size = savedGeometry().size();
    resize(size);

    // The session's window actions gain the window's always-on-top entry.
    if (uiData && uiData->menuActions())
        uiData->menuActions()->addAlwaysOnTopAction(this);

    // The chat header follows the main window's active communications.
    if (QML::MainWindow* main = mainWindow()) {
        // These connections are made only if the main window exists when this window is
        // constructed. The queries below look the main window up on each call instead.
        ULM_CONNECT(main, &QML::MainWindow::hasActiveCommunicationsChanged, this,
                    &CommunicationsWindow::hasActiveCommunicationsChanged);
        ULM_CONNECT(main, &QML::MainWindow::contactPresenceUpdated, this, &CommunicationsWindow::contactPresenceUpdated);
    }
}

QObject* CommunicationsWindow::rootWindow()
{
    // Falls back to this window, so the result is never null.
    if (QML::MainWindow* main = mainWindow())
        return main;
    return this;
}

QML::MainWindow* CommunicationsWindow::mainWindow()
{
    // The cast gives null when there is no application object or it is of another type, so callers
    // have to test the result. The forwarded queries below then answer false, and sendEmail does
    // nothing.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->qmlMainWindow() : nullptr;
}

bool CommunicationsWindow::hasActiveCommunications() const
{
    QML::MainWindow* main = mainWindow();
    return main && main->hasActiveCommunications();
}

bool CommunicationsWindow::isActiveOnCallForPhoneNumber(const QString& number) const
{
    QML::MainWindow* main = mainWindow();
    return main && main->isActiveOnCallForPhoneNumber(number);
}

bool CommunicationsWindow::isPhoneNumberOnCall(const QString& number) const
{
    QML::MainWindow* main = mainWindow();
    return main && main->isPhoneNumberOnCall(number);
}

bool CommunicationsWindow::isPhoneNumberVideoCapable(const QString& number) const
{
    QML::MainWindow* main = mainWindow();
    return main && main->isPhoneNumberVideoCapable(number);
}

bool CommunicationsWindow::isPremiumCode(const QString& number) const
{
    QML::MainWindow* main = mainWindow();
    return main && main->isPremiumCode(number);
}

void CommunicationsWindow::sendEmail(const QString& address) const
{
    if (QML::MainWindow* main = mainWindow())
        main->sendEmail(address);
}

bool CommunicationsWindow::contactPresenceChanged() const
{
    QML::MainWindow* main = mainWindow();
    return main && main->contactPresenceChanged();
}

CommunicationsWindow::~CommunicationsWindow()
{
    // saveGeometry stores the current geometry, so full screen or maximized is left first. Saving
    // before this would store the screen-filling rectangle as the size for the next window.
    if (isFullscreen() || isMaximized())
        showNormal();
    saveGeometry();
    emit aboutToBeDestroyed();
    if (m_CommsUiData) {
        m_CommsUiData->resetVideoRenderers();
        // The session's data may already be shown by another window, for example after its tab
        // moved. Disconnecting then would cut the signals of the new window, so only the current
        // holder does it.
        if (m_CommsUiData->getWindow() == this)
            m_CommsUiData->disconnectWindowSpecificSignals();
    }
    // hideEvent of this class is no longer reached once the base destructor runs, so listeners are
    // told here. A window hidden earlier has already sent this signal, so they must accept it
    // twice.
    emit windowVisible(false, this);
}

QRect CommunicationsWindow::savedGeometry()
{
    const Ulm::Setting::Settings app(1, nullptr);
    // Width and height are raised to at least 1, so a stored 0 or -5 cannot give an empty size.
    // The position is taken as it is, since negative coordinates are valid on a desktop with
    // several screens.
    return QRect(settingNumber(app, kSettingX, 0), settingNumber(app, kSettingY, 0),
                 qMax(1, settingNumber(app, kSettingWidth, kDefaultWidth)),
                 qMax(1, settingNumber(app, kSettingHeight, kDefaultHeight)));
}

void CommunicationsWindow::saveGeometry()
{
    // The client area in both places: the position and the size are restored as they are saved,
    // so a window opens as large as it closed, whatever its frame adds.
    const QRect rect = geometry();
    Ulm::Setting::Settings app(1, nullptr);
    app.setValue(Ulm::Setting::ApplicationKey(kSettingX), rect.x());
    app.setValue(Ulm::Setting::ApplicationKey(kSettingY), rect.y());
    app.setValue(Ulm::Setting::ApplicationKey(kSettingWidth), rect.width());
    app.setValue(Ulm::Setting::ApplicationKey(kSettingHeight), rect.height());
}

void CommunicationsWindow::connectCommSessionSignals()
{
    // The session can be null; then only the signals of the data object are connected. That object
    // itself must exist, which the constructor checks before calling this.
    Ulm::Controllers::CommunicationSession* session = getSession();
    if (session) {
        ULM_CONNECT(session, &Ulm::Controllers::CommunicationSession::sessionStateChanged, this,
                    [this](Ulm::Controllers::CommunicationSession* s, uint oldState, uint newState, bool incoming,
                           bool) { sessionStateChanged(s, oldState, newState, incoming); });
        ULM_CONNECT(session, &Ulm::Controllers::CommunicationSession::backgroundActiveChanged, this,
                    &CommunicationsWindow::backgroundActivateWindow);
        ULM_CONNECT(session, &Ulm::Controllers::CommunicationSession::handleShareActivation, this,
                    &CommunicationsWindow::shareActiveInWindow);
    }
    Utils::CommunicationSessionUiData* uiData = m_CommsUiData.data();
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::alertUser, this, &CommunicationsWindow::alertUser);
    ULM_CONNECT(uiData, &Utils::CommunicationSessionUiData::shareStateChanged, this,
                &CommunicationsWindow::onShareStateChanged);
    ULM_CONNECT(uiData, &Utils::TabData::titleChanged, this, &CommunicationsWindow::setTitle);
}

void CommunicationsWindow::addWindowShortcuts()
{
    using Utils::KeyboardShortcuts;
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCallDebugInfoWindow),
                new Utils::Functor(
                    [this] {
                        qCDebug(appUi) << "Show call debug window shortcut hit in communications window.";
                        emit showCallDebugInfoWindow();
                    },
                    this));
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCallDebugInfoWindow2),
                new Utils::Functor(
                    [this] {
                        qCDebug(appUi) << "Show call debug window shortcut hit in communications window 2.";
                        emit showCallDebugInfoWindow();
                    },
                    this));
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCVSessionDebugWindow),
                new Utils::Functor([this] { emit showCVSessionDebugWindow(); }, this));
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sMute), new Utils::Functor(
                                                                              [this] {
                                                                                  // The chord acts only in full screen; in a normal or
                                                                                  // maximized window the key press is ignored here.
                                                                                  // The session and its call controller are looked up
                                                                                  // at each press, not when the shortcut is added.
                                                                                  if (!isFullscreen() || !m_Session)
                                                                                      return;
                                                                                  if (auto* calls =
                                                                                          m_Session->callController())
                                                                                      calls->toggleMicrophoneMuteInOpenCall();
                                                                              },
                                                                              this));
}

Utils::CommunicationSessionUiData* CommunicationsWindow::getUiData() const
{
    return m_CommsUiData.data();
}

Utils::CreationUiData* CommunicationsWindow::getCreationUiData() const
{
    return m_CreationUiData.data();
}

Ulm::Controllers::CommunicationSession* CommunicationsWindow::getSession() const
{
    // Null for a creation window and after the session's data is gone, so each caller has to test
    // it.
    return m_CommsUiData ? m_CommsUiData->getSession() : nullptr;
}

bool CommunicationsWindow::Activate()
{
    qCInfo(appUi) << "CommunicationsWindow::Activate";
    // A page that fails to load leaves the window unplaced and returns false. On success the
    // window is loaded and placed but not yet shown; showAndActivate does that.
    if (!loadQML(QString::fromLatin1(kRootQml), false))
        return false;
    if (Ulm::Setting::Settings::isConvocatVariant())
        Utils::WindowManager::moveToScreenPosition(this, savedGeometry());
    else
        Utils::WindowManager::cascadeWindow(this);
    return true;
}

QAbstractItemModel* CommunicationsWindow::tabbedCommunicationsModel() const
{
    return m_TabbedCommsModel.data();
}

QObject* CommunicationsWindow::configXml() const
{
    return m_Factory ? m_Factory->getConfigXml() : nullptr;
}

QString CommunicationsWindow::productName() const
{
    return QCoreApplication::applicationName();
}

void CommunicationsWindow::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void CommunicationsWindow::setWindowTitle(const QString& title)
{
    // While an alert is pending the visible title is left alone and the newest title waits. With
    // "A" on the frame, setting "B" keeps "A" there, windowTitle already answers "B", and
    // releasePendingAlert puts "B" on the frame. An empty m_PendingTitle means that no title is
    // waiting.
    if (m_PendingAlert) {
        m_PendingTitle = title;
        return;
    }
    Window::setWindowTitle(title);
    m_PendingTitle.clear();
}

QString CommunicationsWindow::windowTitle() const
{
    if (m_PendingAlert && !m_PendingTitle.isEmpty())
        return m_PendingTitle;
    return Window::windowTitle();
}

void CommunicationsWindow::setDarkModeEnabled(bool enabled)
{
    // Repeated values stop here, so darkModeChanged is emitted only for a real change.
    if (enabled == m_DarkModeEnabled)
        return;
    m_DarkModeEnabled = enabled;
    emit darkModeChanged(enabled);
}

void CommunicationsWindow::onShareStateChanged(bool shareOngoing)
{
    // Without this, the next activation would maximize the window for a share that has already
    // ended. Only the share bit goes: flags 5 become 1. m_PendingAlert stays set, so a waiting
    // title is still held until activation.
    if (!shareOngoing)
        m_PendingAlertFlags &= ~kShareAlertFlag;
}

void CommunicationsWindow::alertUser(int type)
{
    if (isActive())
        return;
    // The types are combined as bits, so alerts of type 1 and 2 before the next activation give 3.
    // A type that carries the share bit also maximizes the window on release.
    m_PendingAlertFlags |= type;
    m_PendingAlert = true;
}

void CommunicationsWindow::shareActiveInWindow()
{
    if (isActive())
        return;
    m_PendingAlertFlags |= kShareAlertFlag;
    m_PendingAlert = true;
}

void CommunicationsWindow::releasePendingAlert()
{
    // Runs on each focus or activation, and with nothing pending it changes nothing. The flags are
    // cleared last because the share bit is still tested after the title is applied.
    m_PendingAlert = false;
    if (!m_PendingTitle.isEmpty()) {
        Window::setWindowTitle(m_PendingTitle);
        m_PendingTitle.clear();
    }
    if (m_PendingAlertFlags & kShareAlertFlag)
        showMaximized();
    m_PendingAlertFlags = 0;
}

void CommunicationsWindow::showAndActivate()
{
    // Position (0, 0) is taken to mean that the window was never placed. In the variant with saved
    // geometry it can be a genuine saved position, so the window is not cascaded there.
    if (position() == QPoint(0, 0) && !Ulm::Setting::Settings::isConvocatVariant())
        Utils::WindowManager::cascadeWindow(this);
    doShowAndActivate(false);
}

void CommunicationsWindow::sessionStateChanged(Ulm::Controllers::CommunicationSession*, uint oldState,
                                               uint newState, bool incoming)
{
    // Only outgoing progress brings the window forward: a step from 1 to 2, or a repeat of 2,
    // raises it, while 2 to 1 or any change to 0 does not. Incoming sessions never take the focus
    // here.
    if (newState != 0 && !isActive() && !incoming && newState >= oldState) {
        raise();
        requestActivate();
    }
}

void CommunicationsWindow::backgroundActivateWindow()
{
    // There is no native window before the first show, and so nothing to bring to the foreground.
    // Past this point showNormal also ends a minimized, maximized or full-screen state.
    if (!handle())
        return;
    showNormal();
    Platform::services().forceForeground(this);
}

bool CommunicationsWindow::handleClose()
{
    Utils::TabData* tab = m_CommsUiData ? static_cast<Utils::TabData*>(m_CommsUiData.data())
                                        : static_cast<Utils::TabData*>(m_CreationUiData.data());
    // The tab being dragged keeps its data, so this returns before requestClose or closeUi could
    // end a session that is only moving to another place.
    if (tab && m_TabbedCommsModel && m_TabbedCommsModel->draggedTabData() == tab)
        return true;
    // The user closing the window that shows the session ends an active call or an own room only
    // after confirming it; a window closed because its tab left it ends the session at once.
    if (m_CommsUiData) {
        if (m_CommsUiData->uiShowMode() == Utils::CommsUIDefs::ShownInWindow)
            return m_CommsUiData->requestClose();
        return m_CommsUiData->closeUi();
    }
    if (m_CreationUiData)
        return m_CreationUiData->closeUi();
    return true;
}

QSize CommunicationsWindow::getMinimumWindowSize() const
{
    return QSize(kDefaultWidth, kDefaultHeight);
}

QString CommunicationsWindow::getHelpContext() const
{
    Ulm::Controllers::CommunicationSession* session = getSession();
    if (!m_CommsUiData || !session)
        return QString();
    QString context = QStringLiteral("comm");
    Ulm::MediaEngine::Call* call = session->getCall();
    // Video depends on the type of the call object alone, while "|call" also needs callActive. A
    // video call with an active chat gives "comm|chat|video", and an active audio call without
    // chat gives "comm|call".
    const bool video = call && call->getType() == Ulm::MediaEngine::Call::Video;
    if (session->isChatActive())
        context += QStringLiteral("|chat");
    if (session->callActive() && !video)
        context += QStringLiteral("|call");
    if (video)
        context += QStringLiteral("|video");
    // The contact card decides only when no chat, call or video was added. Modes 2 and 3 give
    // "editContact", other non-zero modes "viewContact", and mode 0 leaves "comm".
    if (context == QLatin1String("comm")) {
        const int mode = m_CommsUiData->contactCardMode();
        if (mode != 0)
            context = mode == 2 || mode == 3 ? QStringLiteral("editContact") : QStringLiteral("viewContact");
    }
    return context;
}

bool CommunicationsWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        // Activation and focus often arrive together; the second release finds no flags and no
        // title and has no effect.
        releasePendingAlert();
        break;
    case QEvent::LanguageChange:
        if (m_CommsUiData)
            m_CommsUiData->contactNameChanged();
        break;
    case QEvent::ActivationChange:
        // Done only when activation is lost, so the participant's hover card does not stay up over
        // another window.
        if (!isActive() && m_CommsUiData)
            m_CommsUiData->hideParticipantMouseOver();
        break;
    default:
        break;
    }
    return Window::event(event);
}

void CommunicationsWindow::requestCapabilities()
{
    Ulm::Controllers::CommunicationSession* session = getSession();
    Ulm::Models::CommsSessionParticipants* participants = session ? session->getParticipants() : nullptr;
    if (!participants || !m_Session)
        return;
    QList<Ulm::Contacts::IContact*> contacts;
    // The user's own entry and participants without a contact are left out, so a session with
    // nobody else in it asks for nothing.
    for (Ulm::Data::CommsSessionParticipant* participant : participants->participants())
        if (participant && !participant->isOwnParticipant() && participant->getContact())
            contacts << participant->getContact();
    if (contacts.isEmpty())
        return;
    // Set before the SIP session is looked up, so the pending mark is in place even when there is
    // no SIP session to ask.
    m_Session->setCapabilityRequestsPending(true);
    Ulm::Sessions::TundraSipSession* sip = m_Session->sipSession();
    if (!sip)
        return;
    for (Ulm::Contacts::IContact* contact : contacts) {
        bool requested = false;
        for (const QVariant& entry : contact->phoneNumbers()) {
            const QString number = entry.toMap().value(QStringLiteral("number")).toString();
            if (number.size() >= kMinimumCapabilityNumberLength) {
                sip->requestCapabilityForPhone(number);
                requested = true;
            }
        }
        // The contact's addresses are a fallback, tried only when none of its phone numbers was
        // long enough to be asked about.
        if (requested)
            continue;
        for (const QString& address : contact->getAddresses()) {
            if (!address.contains(QLatin1String("sip:")))
                continue;
            // The number is the part between the scheme and the "@": "sip:0123456789@host" gives
            // "0123456789", which has ten characters and is requested, while "sip:desk@host" gives
            // "desk" and is skipped.
            QString number = address;
            number.remove(QStringLiteral("sip:"));
            const int at = number.indexOf(QLatin1Char('@'));
            if (at >= 0)
                number.truncate(at);
            if (number.size() >= kMinimumCapabilityNumberLength)
                sip->requestCapabilityForPhone(number);
        }
    }
}

void CommunicationsWindow::showEvent(QShowEvent* event)
{
    // Capabilities are requested again on every show, so participants who joined while the window
    // was hidden are covered. windowVisible is emitted after the base class has handled the event.
    requestCapabilities();
    Window::showEvent(event);
    emit windowVisible(true, this);
}

void CommunicationsWindow::hideEvent(QHideEvent* event)
{
    Window::hideEvent(event);
    emit windowVisible(false, this);
}

} // namespace QML
