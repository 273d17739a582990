#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Smileys.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Models/DialpadButtonsModel.h"
#include "ui/pc/Models/ErrorInfoModel.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Settings/SettingsModel.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/Utils/TimelineUiHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/utils/AppTitle.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace QML {
namespace {

const char* const kMainWindowQml = "qrc:/windows/MainWindow/MainWindow.qml";

// Numbers of the core's settings and configuration values used here.
enum UserKey { ShowOfflineContacts = 0, SingleClickModeOff = 38, MessagingPreview = 39, DarkMode = 40,
               HighlightShortcutSet = 59, HighlightShortcut = 60, SpeakerVolume = 117, MicrophoneVolume = 118 };
enum ApplicationKey { WindowX = 33, WindowY = 34, WindowWidth = 35, WindowHeight = 36, CommunicationAreaWidth = 37,
                      Language = 54 };
enum ConfigKey { BadgeCalls = 12, TestCallNumbers = 111, BackgroundActivationOff = 120, BadgeChats = 125,
                 BadgeVoicemail = 132, Voicemail = 154, VideoVoicemail = 155, SingleClickAllowed = 162,
                 Executives = 485 };

const int kOnboardingShows = 3;
const int kMinimumWidth = 628;
const int kMinimumHeight = 482;
const int kDefaultLeftAreaWidth = 404;
const int kDefaultCommunicationAreaWidth = 672;
const int kDelayMs = 1000;
const QLatin1String kDefaultHighlightShortcut("Ctrl+Shift+C");

// An application setting read as a whole number; false for a missing value or one of another type.
bool storedInt(int key, int* value)
{
    const QVariant stored = Ulm::Setting::Settings::applicationSettings().value(key);
    if (!stored.isValid())
        return false;
    bool ok = false;
    const int number = stored.toString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    *value = number;
    return true;
}

// Whether enough of the window's top (its title bar) lies on some screen for the user to grab it.
bool reachable(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        const QRect available = screen->availableGeometry();
        const QRect top(rect.topLeft(), QSize(rect.width(), qMin(rect.height(), 40)));
        const QRect shared = top.intersected(available);
        if (rect.top() >= available.top() && shared.width() >= qMin(100, rect.width()) && shared.height() >= 20)
            return true;
    }
    return false;
}

} // namespace

MainWindow::MainWindow(Ulm::Client* client, Providers::Factory* factory,
                       Providers::MenuActionProvider* menuActionProvider,
                       Utils::CommunicationsWindowManager* commsWindowManager,
                       Utils::Settings::SettingsModel* settingsModel, bool onTop, QWindow*)
    : Window(onTop, true, false, nullptr)
    , m_Client(client)
    , m_Session(client ? client->currentSession() : nullptr)
    , m_Factory(factory)
    , m_CommsWindowManager(commsWindowManager)
    , m_SettingsModel(settingsModel)
{
    setObjectName(QStringLiteral("mainWindow"));
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();

    qCInfo(appUiProd) << "krwE911ChangeHandler - main window network available change connection";
    connect(this, SIGNAL(newNetworkIdFoundChanged()), this, SLOT(onNewNetworkIdFoundChanged()));

    // The onboarding screen is offered at most three times per user; a stored count below 0 is
    // taken as never shown.
    const int shown = qMax(0, Ulm::Setting::Settings::getKrwOnboardingShownCount(userData()));
    m_CanShowOnboardingScreen = shown < kOnboardingShows;
    if (m_CanShowOnboardingScreen)
        Ulm::Setting::Settings::setKrwOnboardingShownCount(shown + 1, userData());

    m_Smileys = new Ulm::Models::Smileys(this);

    m_CanShowOnHoldInfo = !Ulm::Setting::Settings::getKrwOnHoldInfoShown(userData());
    m_IsSignatureOn = Ulm::Setting::Settings::getKrwSignatureState(userData());
    m_SignatureText = Ulm::Setting::Settings::getKrwSignatureText(userData());
    m_FirstRespondMessage = Ulm::Setting::Settings::getKrwFirstRespondMessage(userData());
    m_SecondRespondMessage = Ulm::Setting::Settings::getKrwSecondRespondMessage(userData());
    m_ThirdRespondMessage = Ulm::Setting::Settings::getKrwThirdRespondMessage(userData());

    m_TesselContactImportTimer.setSingleShot(true);
    connect(&m_TesselContactImportTimer, &QTimer::timeout, this, &MainWindow::importTesselContacts);

    // Volumes: a stored value of another type reads as the default.
    bool ok = false;
    m_SpeakerVolume = userSetting(SpeakerVolume, 50).toInt(&ok);
    if (!ok)
        m_SpeakerVolume = 50;
    m_MicrophoneVolume = userSetting(MicrophoneVolume, 50).toInt(&ok);
    if (!ok)
        m_MicrophoneVolume = 50;
    if (Ulm::Controllers::CallController* calls = session ? session->callController() : nullptr) {
        if (Ulm::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio())
            audio->setOutputVolume(m_SpeakerVolume);
    }

    // Highlight shortcut.
    m_HighlightShortcut = userSetting(HighlightShortcut, QString()).toString();
    setUserSetting(HighlightShortcutSet, true);
    if (m_HighlightShortcut.isEmpty()) {
        saveShortcutForWindows(kDefaultHighlightShortcut);
        m_HighlightShortcut = kDefaultHighlightShortcut;
    }

    m_SingleClickAllowed = configBool(SingleClickAllowed);

    QString user = Ulm::Setting::Settings::getLoginUsername();
    setWindowTitle(getAppTitle(Ulm::Utils::PhoneNumberParser::getFormattedNumberForHeader(user)));

    m_CallSettingsToolbarHelper = new Utils::CallSettingsToolbarHelper(
        session, m_Factory ? m_Factory->getMediaAudioHelper() : nullptr, this);

    // Single-click mode cannot stay on without the configuration's permission.
    m_SingleClickMode = new Ulm::Utils::SettingsValueBool(SingleClickModeOff, false, userData(), this);
    if (!m_SingleClickAllowed && m_SingleClickMode->getValue()) {
        m_SingleClickMode->setValue(false);
        processSingleClickModeChanged();
    }
    ULM_CONNECT(m_SingleClickMode, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::processSingleClickModeChanged);

    // Active communications.
    m_ActiveCommsModel =
        new Ulm::Models::ActiveCommsModel(session ? session->commsSessionController() : nullptr, this);
    ULM_CONNECT(m_ActiveCommsModel, &Ulm::Models::ActiveCommsModel::countChanged, this,
                &MainWindow::activeCallsCountChanged);
    m_ActiveCommsFilter = new Ulm::Models::ActiveCommsFilter(m_SingleClickMode->getValue(), this);
    m_ActiveCommsFilter->setSourceModel(m_ActiveCommsModel);
    m_ActiveCommsFilter->sort(0, Qt::DescendingOrder);
    ULM_CONNECT(m_SingleClickMode, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::activeCommsFilterChatUpdate);
    m_ActiveCommsProxy = new Ulm::Models::SelectionHandler(this);
    m_ActiveCommsProxy->setSourceModel(m_ActiveCommsFilter);
    auto* activeSelection = new QItemSelectionModel(m_ActiveCommsProxy, this);
    m_ActiveSelectionHandler = new Utils::ActiveSelectionHandler(m_ActiveCommsProxy, activeSelection, this);
    ULM_CONNECT(activeSelection, &QItemSelectionModel::selectionChanged, this, &MainWindow::activeCommsSelectionChanged);
    ULM_CONNECT(m_ActiveCommsModel, &Ulm::Models::ActiveCommsModel::selectActiveSession, m_ActiveSelectionHandler,
                &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
    ULM_CONNECT(this, &MainWindow::selectActiveSession, m_ActiveSelectionHandler,
                &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
    m_ActiveCommsProxy->setSelectionModel(activeSelection);

    // History.
    QSharedPointer<Ulm::Contacts::Contacts> contacts = session ? session->contactsManager() : nullptr;
    if (session) {
        const int mode = configBool(Voicemail) ? 1 + (configBool(VideoVoicemail) ? 1 : 0) : 0;
        m_TimelineModel = new Ulm::Models::Timeline(session, contacts.data(), mode, this);
    }

    // The voicemail and message views reach the session's handlers through the window's context.
    setContextProperty(QStringLiteral("vvmHandler"), session ? session->krVvmHandler(true) : nullptr);
    setContextProperty(QStringLiteral("krMessageHandler"), session ? session->krMessageHandler() : nullptr);

    if (Ulm::Sessions::TundraSipSession* sip = session ? session->sipSession() : nullptr)
        ULM_CONNECT(sip, &Ulm::Sessions::TundraSipSession::voiceMessageCount, this,
                    &MainWindow::onVoiceMessageCountChanged);

    setupTestCallContact();
    createStatusBarActionProvider();

    Ulm::Controllers::Search::SearchController* search = session ? session->searchController() : nullptr;
    m_SearchManager = new Utils::Search::SearchManager(session, search, m_TimelineModel, 0, nullptr, this);
    m_DialerSearchManager = new Utils::Search::SearchManager(session, search, m_TimelineModel, 0, nullptr, this);
    m_SearchManagerSectionC = new Utils::Search::SearchManager(session, search, m_TimelineModel, 0, nullptr, this);

    m_ContactMouseOver = new ContactMouseOver(m_Factory);
    m_ContactMouseOver->activate();
    m_ContactMouseOver->hide();

    // Requests to the timeline; the core's slot names are its own.
    if (m_TimelineModel) {
        ULM_CONNECT(this, SIGNAL(callLogFilterChanged(Ulm::Data::Comms::CallLogDirection)), m_TimelineModel,
                    SLOT(callLogFilterChanged(Ulm::Data::Comms::CallLogDirection)));
        ULM_CONNECT(this, SIGNAL(voicemailTypeFilterChanged(Ulm::Data::Comms::VisualVoicemailType)),
                    m_TimelineModel, SLOT(voicemailTypeFilterChagned(Ulm::Data::Comms::VisualVoicemailType)));
        ULM_CONNECT(this, &MainWindow::fetchCallLogs, m_TimelineModel, &Ulm::Models::Timeline::fetchCallLogs);
    } else {
        ::Ulm::nullReceiver("(m_TimelineModel)");
    }
    if (configBool(Voicemail)) {
        if (m_TimelineModel)
            ULM_CONNECT(this, &MainWindow::refreshVoiceMails, m_TimelineModel,
                        &Ulm::Models::Timeline::refreshVoiceMails);
        m_TimelineUiHelper = new Utils::TimelineUiHelper(this);
    }

    m_TimeLineTabsModel = new Models::TimeLineTabsModel(config(), this);
    m_TimeLineTabsProxy = new QSortFilterProxyModel(this);
    m_TimeLineTabsProxy->setSourceModel(m_TimeLineTabsModel);
    m_TimeLineTabsProxy->setSortRole(359);
    m_TimeLineTabsProxy->sort(0, Qt::AscendingOrder);
    if (m_TimeLineTabsModel->currentFilterType() != 1)
        setTimelineFilter(m_TimeLineTabsModel->currentFilterType());
    showOfflineContactsTriggered(userSetting(ShowOfflineContacts, true).toBool());

    m_TimelineProxy = new Ulm::Models::SelectionHandler(this);
    if (m_TimelineModel)
        m_TimelineProxy->setSourceModel(m_TimelineModel);
    auto* timelineSelection = new QItemSelectionModel(m_TimelineProxy, this);
    m_TimelineSelectionHandler = new Utils::TimelineSelectionHandler(m_TimelineProxy, timelineSelection, this);
    m_TimelineProxy->setSelectionModel(timelineSelection);

    const bool badges = configBool(BadgeCalls) || configBool(SingleClickAllowed) || configBool(BadgeChats) ||
                        configBool(BadgeVoicemail);
    m_BadgeHandler = new Utils::BadgeHandler(badges ? m_TimelineModel : nullptr, true, this);

    m_ErrorInfoModel = new Models::ErrorInfoModel(session, nullptr, this);

    m_LeftpaneButtonsModel = new Models::LeftPaneButtonsModel(session, this);
    ULM_CONNECT(m_LeftpaneButtonsModel, &Models::LeftPaneButtonsModel::activeViewChanged, m_SearchManager,
                &Utils::Search::SearchManager::onActiveViewChanged);
    m_SearchManager->onActiveViewChanged(m_LeftpaneButtonsModel->currentViewType());
    m_LeftpaneButtonFilter = new Models::LeftPaneButtonFilter(config(), this);
    m_LeftpaneButtonFilter->setSourceModel(m_LeftpaneButtonsModel);
    m_LeftpaneButtonFilter->setSortRole(359);
    m_LeftpaneButtonFilter->invalidateFilter();
    m_LeftpaneButtonFilter->sort(0, Qt::AscendingOrder);

    m_MenuHandler = new Utils::MenuHandler(session, m_Factory, menuActionProvider, config(), nullptr, nullptr,
                                           nullptr, m_CommsWindowManager, this);
    m_MenuHandler->setAlwaysOnTopChecked(onTop);

    if (configBool(Executives))
        qCInfo(appUi) << "Creating executives model";

    if (Ulm::Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr) {
        if (!configBool(BackgroundActivationOff))
            ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::handleBackgroundActivationChange, this,
                        &MainWindow::handleBackgroundActivation);
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::droppedOnCommunication, this,
                    &MainWindow::clearSearchField);
    }

    m_DialpadButtonsModel = new Models::DialpadButtonsModel(m_StatusBarActionsProvider.data(), this);

    for (QTimer* timer : {&m_SearchTextChangedDelay, &m_DialerSearchTextChangedDelay,
                          &m_SearchTextChangedDelaySectionC, &m_TimelineSearchTextChangedDelay,
                          &m_CustomMeetingProcessDelay}) {
        timer->setInterval(kDelayMs);
        timer->setSingleShot(true);
    }
    ULM_CONNECT(&m_SearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(searchTextChangedDelayed()));
    ULM_CONNECT(&m_DialerSearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(dialerSearchTextChangedDelayed()));
    ULM_CONNECT(&m_SearchTextChangedDelaySectionC, SIGNAL(timeout()), this,
                SLOT(searchTextChangedDelayedSectionC()));
    ULM_CONNECT(&m_TimelineSearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(timelineSearchTextChangedDelay()));
    ULM_CONNECT(&m_CustomMeetingProcessDelay, SIGNAL(timeout()), this, SLOT(triggerCustomMeetingDeleting()));

    m_MessagingPreview = new Ulm::Utils::SettingsValueBool(MessagingPreview, false, userData(), this);
    m_DarkMode = new Ulm::Utils::SettingsValueBool(DarkMode, false, userData(), this);
    ULM_CONNECT(m_MessagingPreview, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::enableMessagingPreviewChanged);
    ULM_CONNECT(m_DarkMode, &Ulm::Utils::SettingsValueBool::valueChanged, this, &MainWindow::updateDarkMode);
    updateDarkMode();

    addWindowShortcuts();

    if (m_TimelineModel)
        m_TimelineModel->setLastCallLogsVisitedTime(QDateTime::currentDateTime());

    if (QDesktopWidget* desktop = QApplication::desktop()) {
        connect(desktop, SIGNAL(resized(int)), this, SLOT(desktopResized(int)));
        connect(desktop, SIGNAL(screenCountChanged(int)), this, SLOT(desktopScreenCountChanged(int)));
    }

    // Each outcome of a device deactivation reaches its member once: these permanent connections
    // are the only ones.
    qCDebug(appUi) << "Connect thisDeviceDeactivated";
    ULM_CONNECT(m_Client, &Ulm::Client::deactivateDevicesRequestFailed, this,
                &MainWindow::deactivateDevicesRequestFailed);
    ULM_CONNECT(m_Client, &Ulm::Client::deactivateDevicesRequestSuccess, this,
                &MainWindow::deactivateDevicesRequestSuccess);
    ULM_CONNECT(m_Client, &Ulm::Client::thisDeviceDeactivated, this, &MainWindow::thisDeviceDeactivated);

    if (m_Factory)
        m_ActionsProvider = m_Factory->createActionsProvider(this, false, config());

    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(this, changed, this, &MainWindow::noteNormalGeometry);
}

void MainWindow::addWindowShortcuts()
{
    using Utils::KeyboardShortcuts;
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCallDebugInfoWindow),
                new Utils::Functor(
                    [this] {
                        qCDebug(appUi) << "Show call debug window shortcut hit in main window.";
                        emit showCallDebugInfoWindow();
                    },
                    this));
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCallDebugInfoWindow2),
                new Utils::Functor(
                    [this] {
                        qCDebug(appUi) << "Show call debug window shortcut hit in main window 2.";
                        emit showCallDebugInfoWindow();
                    },
                    this));
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sShowCVSessionDebugWindow),
                new Utils::Functor([this] { emit showLMSessionDebugWindow(); }, this));
    // Mute works from the keyboard only while the window fills the screen.
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sMute),
                new Utils::Functor(
                    [this] {
                        if (!(windowStates() & Qt::WindowFullScreen) || !m_Session)
                            return;
                        if (Ulm::Controllers::CallController* calls = m_Session->callController())
                            calls->toggleMicrophoneMuteInOpenCall();
                    },
                    this));
}

void MainWindow::handleBackgroundActivation()
{
    m_Calls << QStringLiteral("handleBackgroundActivation");
    requestActivate();
}

// A drop on a communication empties the dial-pad entry.
void MainWindow::clearSearchField()
{
    m_Calls << QStringLiteral("clearSearchField");
    QObject* root = rootObject();
    if (!root || !QMetaObject::invokeMethod(root, "clearSearchField"))
        qCCritical(appUlm).noquote() << "QMetaObject::invokeMethod(rootObject(), \"clearSearchField\") failed";
}

// Closing or minimising the window once the last call ends is asked for by the call views; until
// one of them asks, a change of the count changes nothing.
void MainWindow::activeCallsCountChanged()
{
    m_Calls << QStringLiteral("activeCallsCountChanged");
}

void MainWindow::activeCommsFilterChatUpdate()
{
    m_ActiveCommsFilter->setShowChatOnlyVorraSessions(m_SingleClickMode->getValue());
}

// The action sources follow the selection in the lists once the lists exist.
void MainWindow::activeCommsSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    m_Calls << QStringLiteral("activeCommsSelectionChanged");
}

// The search fields and the custom meetings act on these once their views exist; until then the
// ends of the delays have nothing to update.
void MainWindow::searchTextChangedDelayed() {}
void MainWindow::dialerSearchTextChangedDelayed() {}
void MainWindow::searchTextChangedDelayedSectionC() {}
void MainWindow::timelineSearchTextChangedDelay() {}
void MainWindow::triggerCustomMeetingDeleting() {}

void MainWindow::noteNormalGeometry()
{
    if (windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    m_NormalGeometry = geometry();
}

MainWindow::~MainWindow()
{
    qCInfo(appUi) << "Called destruct ~MainWindow";
    // The normal geometry is stored, also when the window is maximised; it is kept as the window
    // changes, since not every platform hands it back on the way out of the maximised state.
    const bool maximised = windowStates() & Qt::WindowMaximized;
    if (maximised)
        showNormal();
    const QRect normal = maximised && m_NormalGeometry.isValid() ? m_NormalGeometry : geometry();
    Ulm::Setting::ApplicationSettings& settings = Ulm::Setting::Settings::applicationSettings();
    settings.setValue(WindowX, normal.x());
    settings.setValue(WindowY, normal.y());
    settings.setValue(WindowWidth, normal.width());
    settings.setValue(CommunicationAreaWidth, m_CommunicationAreaWidth);
    settings.setValue(WindowHeight, normal.height());
    m_TestCallContact.reset();
    delete m_ContactMouseOver.data();
}

MainWindow::Geometry MainWindow::storedGeometry()
{
    Geometry geometry;
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    int width = 0;
    int height = 0;
    if (!storedInt(WindowWidth, &width) || width <= 0)
        width = kMinimumWidth;
    if (!storedInt(WindowHeight, &height) || height <= 0)
        height = kMinimumHeight;
    width = qBound(kMinimumWidth, width, qMax(kMinimumWidth, available.width()));
    height = qBound(kMinimumHeight, height, qMax(kMinimumHeight, available.height()));
    geometry.rect = QRect(0, 0, width, height);
    geometry.rect.moveCenter(available.center());

    int x = 0;
    int y = 0;
    if (storedInt(WindowX, &x) && storedInt(WindowY, &y) && !(x == 0 && y == 0)) {
        const QRect stored(QPoint(x, y), geometry.rect.size());
        if (reachable(stored)) {
            geometry.rect = stored;
            geometry.centred = false;
        }
    }

    int communication = 0;
    if (storedInt(CommunicationAreaWidth, &communication) && communication > 0 && communication <= width)
        geometry.communicationAreaWidth = communication;
    geometry.leftAreaWidth = kDefaultLeftAreaWidth;
    return geometry;
}

void MainWindow::activate()
{
    setContextProperty(QStringLiteral("mainWindow"), this);
    setContextProperty(QStringLiteral("badgeHandler"), m_BadgeHandler);
    setContextProperty(QStringLiteral("activeSelectionHandler"), m_ActiveSelectionHandler);
    setContextProperty(QStringLiteral("timelineSelectionHandler"), m_TimelineSelectionHandler);
    if (QQmlEngine* sharedEngine = engine()) {
        sharedEngine->addImageProvider(QStringLiteral("badge"), m_BadgeHandler->createImageProvider());
        m_ImageProviderIds << QStringLiteral("badge");
    }
    loadQML(QLatin1String(kMainWindowQml), true);

    const Geometry geometry = storedGeometry();
    setGeometry(geometry.rect);
    if (m_LeftAreaWidth != geometry.leftAreaWidth) {
        m_LeftAreaWidth = geometry.leftAreaWidth;
        emit leftAreaWidthChanged();
    }
    if (m_CommunicationAreaWidth != geometry.communicationAreaWidth) {
        m_CommunicationAreaWidth = geometry.communicationAreaWidth;
        emit communicationAreaWidthChanged();
    }
    m_Activated = true;
}

Ulm::Configuration::Config* MainWindow::config() const
{
    return m_Client ? m_Client->getConfig() : nullptr;
}

QVariant MainWindow::configValue(int key) const
{
    Ulm::Configuration::Config* configuration = config();
    return configuration ? configuration->value(key) : QVariant();
}

bool MainWindow::configBool(int key) const
{
    // A value of another type than a flag (a list, a map) counts as off.
    const QVariant value = configValue(key);
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toBool();
    case QMetaType::QString:
        return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
    default:
        return false;
    }
}

Ulm::Data::UserLocalDataDb* MainWindow::userData() const
{
    return m_Session ? m_Session->getUserLocalDataDb() : nullptr;
}

QVariant MainWindow::userSetting(int key, const QVariant& defaultValue) const
{
    return Ulm::Setting::UserSettings(userData()).value(key, defaultValue);
}

void MainWindow::setUserSetting(int key, const QVariant& value)
{
    Ulm::Setting::UserSettings(userData()).setValue(key, value);
}

QString MainWindow::testCallNumber(const QVariant& pairs, const QString& language)
{
    QString fallback;
    const QVariantList list = pairs.toList();
    for (const QVariant& item : list) {
        const QStringList pair = item.toStringList();
        if (pair.size() != 2 || pair.at(1).isEmpty())
            continue;
        if (pair.at(0) == language)
            return pair.at(1);
        if (fallback.isEmpty())
            fallback = pair.at(1);
    }
    return fallback;
}

QString MainWindow::currentTestCallNumber() const
{
    const QVariant pairs = configValue(TestCallNumbers);
    if (pairs.toList().isEmpty())
        return QString();
    const QString language =
        Ulm::Setting::Settings::applicationSettings().value(Language, QStringLiteral("en")).toString();
    return testCallNumber(pairs, language);
}

void MainWindow::setupTestCallContact()
{
    const QString number = currentTestCallNumber();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (number.isEmpty() || !contacts)
        return;
    m_TestCallContact = contacts->createContact(-1);
    if (!m_TestCallContact)
        return;
    m_TestCallContact->setTemporary(true);
    m_TestCallContact->setPropertyValue(27, number);
    if (m_Factory) {
        m_TestCallActionsProvider = m_Factory->createActionsProvider(this, true, config());
        if (m_TestCallActionsProvider)
            m_TestCallActionsProvider->setActionSource(m_TestCallContact.data());
    }
}

void MainWindow::createStatusBarActionProvider()
{
    if (m_Factory)
        m_StatusBarActionsProvider = m_Factory->createActionsProvider(this, true, config());
    if (m_StatusBarActionsProvider) {
        using Id = Ulm::Actions::Action::Id;
        m_StatusBarActionsProvider->setAcceptedActions(
            {Id(3), Id(4), Id(6), Id(5), Id(18), Id(19), Id(23), Id(8), Id(41)}, false);
    }
    ULM_CONNECT(m_StatusBarActionsProvider, &Ulm::Actions::Provider::actionTriggered, this,
                &MainWindow::commActionTriggered);
}

void MainWindow::commActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source&)
{
    m_Calls << QStringLiteral("commAction %1").arg(int(actionData.getId()));
}

void MainWindow::testCallTriggered()
{
    if (!m_TestCallActionsProvider)
        return;
    m_Calls << QStringLiteral("testCall");
}

void MainWindow::preferencesChanged()
{
    m_Calls << QStringLiteral("preferencesChanged");
    if (m_TestCallContact)
        m_TestCallContact->setPropertyValue(27, currentTestCallNumber());
}

void MainWindow::saveShortcutForWindows(QString shortcut)
{
    setUserSetting(HighlightShortcut, shortcut);
    m_HighlightShortcut = shortcut;
}

void MainWindow::setTimelineFilter(int filterType)
{
    m_TimelineFilter = filterType;
    if (filterType == 0)
        emit fetchCallLogs();
}

void MainWindow::showOfflineContactsTriggered(bool show)
{
    m_ShowOfflineContacts = show;
}

void MainWindow::processSingleClickModeChanged()
{
    emit singleClickModeChanged(singleClickMode());
}

void MainWindow::onVoiceMessageCountChanged(int count)
{
    if (!m_BadgeHandler)
        return;
    m_BadgeHandler->setVoicemailCount(count);
    emit m_BadgeHandler->voiceMailCountChanged();
    emit m_BadgeHandler->badgeCountChanged();
}

void MainWindow::onNewNetworkIdFoundChanged()
{
    m_Calls << QStringLiteral("newNetworkIdFound");
}

void MainWindow::importTesselContacts()
{
    m_Calls << QStringLiteral("importTesselContacts");
}

void MainWindow::desktopResized(int)
{
}

void MainWindow::desktopScreenCountChanged(int)
{
}

void MainWindow::deactivateDevicesRequestFailed(QString errorCode, QString statusCode)
{
    m_Calls << QStringLiteral("deactivateDevicesRequestFailed ") + errorCode + QLatin1Char(' ') + statusCode;
}

void MainWindow::deactivateDevicesRequestSuccess()
{
    m_Calls << QStringLiteral("deactivateDevicesRequestSuccess");
    emit deviceListChanged();
}

void MainWindow::thisDeviceDeactivated()
{
    m_Calls << QStringLiteral("thisDeviceDeactivated");
    emit deviceListChanged();
    emit startLogoutForDeviceDeactivation();
}

void MainWindow::updateDarkMode()
{
    Style* style = Style::instance();
    TESSEL_ASSERT_RETURN(style);
    const bool dark = isDarkModeEnabled();
    if (style->m_darkMode != dark) {
        style->m_darkMode = dark;
        style->updateDerivedColors(false);
        if (Utils::SharedQmlEngineHelper::getSharedQmlEngine())
            emit style->colorsChanged();
    }
    emit darkModeChanged();
}

void MainWindow::createBlfWindow(bool blfAvailable)
{
    qCInfo(appUi).nospace() << "blfAvailable: " << blfAvailable;
    m_BlfWindowCreated = blfAvailable;
    if (!blfAvailable || !m_TimelineModel || !m_Session || !m_Session->getBlfController())
        return;
    ULM_CONNECT(m_Session->getBlfController(), &Ulm::Blf::BlfController::blfContactCreated, this,
                &QML::MainWindow::onBlfInfoReceived);
    ULM_CONNECT(m_Session->getBlfController(), &Ulm::Blf::BlfController::blfContactCreated, m_TimelineModel,
                &Ulm::Models::Timeline::onBlfInfoReceived);
    ULM_CONNECT(m_Session->getBlfController(), &Ulm::Blf::BlfController::blfContactStateChanged, m_TimelineModel,
                &Ulm::Models::Timeline::onBlfContactStateChanged);
}

void MainWindow::onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo*)
{
    if (m_IsBLFSupported)
        return;
    m_IsBLFSupported = true;
    emit blfSupportedStatusChanged();
}

void MainWindow::loadSetupProfileImage()
{
    m_Calls << QStringLiteral("loadSetupProfileImage");
}

QObject* MainWindow::ownContact() const
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    return contacts ? contacts->getOwnContact() : nullptr;
}

bool MainWindow::singleClickMode() const
{
    return m_SingleClickMode && m_SingleClickMode->getValue();
}

bool MainWindow::enableMessagingPreview() const
{
    return m_MessagingPreview && m_MessagingPreview->getValue();
}

bool MainWindow::isDarkModeEnabled() const
{
    return m_DarkMode && m_DarkMode->getValue();
}

QString MainWindow::getWebCachePath() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_Session, QString());
    return m_Session->getDataPath() + QStringLiteral("/WebCache");
}

QString MainWindow::firstQuickRespondMessage() const
{
    return m_FirstRespondMessage.isEmpty() ? tr("I will call you back.") : m_FirstRespondMessage;
}

QString MainWindow::secondQuickRespondMessage() const
{
    return m_SecondRespondMessage.isEmpty() ? tr("I can't talk right now.") : m_SecondRespondMessage;
}

QString MainWindow::thirdQuickRespondMessage() const
{
    return m_ThirdRespondMessage.isEmpty() ? tr("On my way.") : m_ThirdRespondMessage;
}

QString MainWindow::lastDialedNumber() const
{
    return property("dialpadText").toString();
}

bool MainWindow::isNetworkAvailable() const
{
    return m_Session && m_Session->isNetworkAvailable();
}

QObject* MainWindow::settingsModel() const
{
    return m_SettingsModel.data();
}

QString MainWindow::attachmentDownloadLocation() const
{
    return Ulm::Setting::Settings::getKrwAttachmentDownloadLocation(userData());
}

QObject* MainWindow::smileys() const
{
    return m_Smileys;
}

QObject* MainWindow::callSettingsToolbarHelper() const
{
    return m_CallSettingsToolbarHelper;
}

QObject* MainWindow::badgeHandler() const
{
    return m_BadgeHandler;
}

void MainWindow::triggerSignOut()
{
    m_Calls << QStringLiteral("triggerSignOut");
}

void MainWindow::showContactMouseOver(QVariant contact)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setContact(contact.value<QObject*>(), false, QString(), QString(), false, false);
}

void MainWindow::showChatContactMouseOver(QVariant contact, QString message, QString timestamp,
                                          bool isArchivedConversation, bool isVorra)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setContact(contact.value<QObject*>(), false, message, timestamp, isArchivedConversation,
                                       isVorra);
}

void MainWindow::showSpaceMouseOver(QVariant conversation, QString message, QString timestamp,
                                    bool isArchivedConversation, bool isConferoSpace)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setConversation(conversation.value<QObject*>(), message, timestamp,
                                            isArchivedConversation, isConferoSpace);
}

void MainWindow::hideContactMouseOver()
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->hide();
}

void MainWindow::onShortcutCallTriggered(QString addr, bool& accepted, bool)
{
    m_Calls << QStringLiteral("shortcutCall ") + addr;
    accepted = true;
}

void MainWindow::onFuriganaSelectedChanged()
{
    m_Calls << QStringLiteral("furiganaSelectedChanged");
}

void MainWindow::customHubUrlClicked(QString url)
{
    m_Calls << QStringLiteral("customHubUrlClicked ") + url;
}

void MainWindow::cbSessionClosed()
{
    m_Calls << QStringLiteral("sessionClosed");
}

void MainWindow::setDefaultCallAction(Ulm::Actions::Action::Id defaultCallAction)
{
    m_DefaultCallAction = defaultCallAction;
    if (m_ActionsProvider)
        m_ActionsProvider->setDefaultCallAction(defaultCallAction);
}

void MainWindow::onCallParkHandler(QString mdn)
{
    m_Calls << QStringLiteral("callPark ") + mdn;
}

} // namespace QML
