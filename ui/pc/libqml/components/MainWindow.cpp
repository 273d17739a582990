/*
 * Builds the main window of a signed-in user and ties its models, searches and menus to the
 * session, the client and the settings. Rows travel from a source model through a filter or sort
 * proxy into a selection proxy; a selection handler on top reports the user's choice to the
 * window's slots, which feed the action sources. The constructor makes the objects in an order
 * later steps rely on, while the contents of the contact lists and two of the searches wait until
 * they are needed. Size and position are read back by storedGeometry and written by the
 * destructor, which runs when the session closes.
 */
#include "ui/pc/libqml/components/MainWindow.h"

#include "ui/pc/Utils/HeldOrderSelectionHandler.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Utils/AudioRecorder.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "ui/pc/Models/RecentNumbersModel.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/KrwProvision/krwE911ChangeHandler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Smileys.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/ContactListModel.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "ui/pc/Models/DialpadButtonsModel.h"
#include "ui/pc/Models/ErrorInfoModel.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"
#include "ui/pc/Utils/PresenceHelper.h"
#include "ui/pc/Utils/Functor.h"
#include "outside/ulm/Services/ShortcutDialController.h"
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
#include <QDialog>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace QML {
namespace {

// Ctrl+Q pressed in any window of the program triggers its quit; the other keys go on.
class QuitKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application object, so it sees the events of the program's objects before
    // they do. Returning true ends the delivery of an event; anything not matched goes to the base
    // class and carries on as usual.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A key press reaches the QWindow first and is then passed on to widgets or items, and an
        // application filter sees those further deliveries too. Testing for a window object
        // handles the press once, at its first stop. The cast below is valid because the event
        // type has been checked.
        if (e->type() == QEvent::KeyPress && watched->isWindowType()) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // The modifiers are compared for equality, not tested for the Ctrl bit, so
            // Ctrl+Shift+Q or Ctrl+Alt+Q does not quit and goes on to the window.
            if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier) {
                // Holding the keys down sends a stream of repeated presses. The first one asks for
                // the quit; the repeats are swallowed by the return below without asking again.
                if (!key->isAutoRepeat())
                    QML::MainWindow::quitApplication();
                // Consumed here, so a focused text field or another shortcut does not act on the
                // same press as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

// The same number as the Executives entry of ConfigKey below. createContactLists reads this
// constant and the constructor's log line reads the enum entry, so the two have to stay equal.
constexpr int kConfigExecutives = 485;

// Numbers of the core's settings and configuration values used here.
enum UserKey { ShowOfflineContacts = 0, SingleClickModeOff = 38, MessagingPreview = 39, DarkMode = 40,
               HighlightShortcutSet = 59, HighlightShortcut = 60, SpeakerVolume = 117, MicrophoneVolume = 118 };
// These are keys under which values lie in the stored settings, so renumbering an entry makes the
// window read another setting's value. The enums are unscoped so that their entries pass directly
// as the int keys of storedInt, userSetting and configBool.
enum ApplicationKey { WindowX = 33, WindowY = 34, WindowWidth = 35, WindowHeight = 36, CommunicationAreaWidth = 37,
                      Language = 54, ShowHub = 71 };
enum ConfigKey { BadgeCalls = 12, TestCallNumbers = 111, BackgroundActivationOff = 120, BadgeChats = 125,
                 BadgeVoicemail = 132, Voicemail = 154, VideoVoicemail = 155, SingleClickAllowed = 162,
                 Executives = 485 };

// Compared with the count stored before this start: 0, 1 and 2 still offer the screen, 3 no longer
// does.
const int kOnboardingShows = 3;
// Lower bounds of the stored size in storedGeometry. They win even over a smaller screen. The
// width is also what a window without a stored width opens with, whereas the height then comes
// from the caller.
const int kMinimumWidth = 628;
const int kMinimumHeight = 482;
const int kDefaultLeftAreaWidth = 404;
const int kDefaultCommunicationAreaWidth = 672;
// Waiting time in milliseconds shared by the five single-shot delay timers set up in the
// constructor.
const int kDelayMs = 1000;
const QLatin1String kDefaultHighlightShortcut("Ctrl+Shift+C");

// An application setting read as a whole number; false for a missing value or one of another type.
bool storedInt(int key, int* value)
{
    // The output is written on success alone, so callers set their variable beforehand and can
    // rely on it staying as it was after a false result.
    const QVariant stored = Ulm::Setting::Settings::applicationSettings().value(key);
    if (!stored.isValid())
        return false;
    bool ok = false;
    // Reading through text accepts both a real number and a number saved as a string: 640 and "
    // 640 " both give 640. Text such as "640.5" or "wide" fails, and so does a list, whose text
    // form is empty.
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
        // The available geometry leaves out panels and docks, so a title bar hidden beneath one of
        // them does not count as within reach.
        const QRect available = screen->availableGeometry();
        // Only the top 40 pixels are looked at, or the whole height if the window is lower than
        // that. A window whose lower part hangs off the screen is still fine, since it can be
        // dragged by its top.
        const QRect top(rect.topLeft(), QSize(rect.width(), qMin(rect.height(), 40)));
        const QRect shared = top.intersected(available);
        // The strip must qualify on a single screen; parts on two screens are not added up. On a
        // screen 1920 wide, an 800 wide window at x = 1850 shares 70 pixels and fails, while at x
        // = 1800 it shares 120 and passes. A top edge above the available area fails regardless of
        // the width.
        if (rect.top() >= available.top() && shared.width() >= qMin(100, rect.width()) && shared.height() >= 20)
            return true;
    }
    return false;
}

} // namespace

// Many steps here use what earlier ones made. The timeline must exist before the search manager,
// the badge handler and the meetings filter take it, createContactLists must run before the search
// is tied to the contact selection handler, and the left pane's buttons must exist before the main
// list is chosen. Moving a step up can leave a receiver null at the moment it is connected. The
// parent window argument is ignored; the base class gets no parent.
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
    , m_MenuActionProvider(menuActionProvider)
{
    setObjectName(QStringLiteral("mainWindow"));
    // A plain copy of the session pointer for the rest of the constructor. It is null when there
    // is no client or no current session, which is why the session's parts are fetched below with
    // a test in front.
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();

    qCInfo(appUiProd) << "krwE911ChangeHandler - main window network available change connection";
    connect(this, SIGNAL(newNetworkIdFoundChanged()), this, SLOT(onNewNetworkIdFoundChanged()));

    // The onboarding screen is offered at most three times per user; a stored count below 0 is
    // taken as never shown.
    const int shown = qMax(0, Ulm::Setting::Settings::getKrwOnboardingShownCount(userData()));
    // Traced for a stored count of 2: 2 is below 3, so the screen is offered and 3 is stored; at
    // the next start 3 is not below 3, nothing is offered and the count stays at 3.
    m_CanShowOnboardingScreen = shown < kOnboardingShows;
    // The count goes up when the window is built, not when the screen is really displayed, so a
    // start in which the user never gets to see it uses up one of the three offers as well.
    if (m_CanShowOnboardingScreen)
        Ulm::Setting::Settings::setKrwOnboardingShownCount(shown + 1, userData());

    m_Smileys = new Ulm::Models::Smileys(this);

    // Stored as "has been shown" and kept here the other way round, as "may still be shown".
    m_CanShowOnHoldInfo = !Ulm::Setting::Settings::getKrwOnHoldInfoShown(userData());
    m_IsSignatureOn = Ulm::Setting::Settings::getKrwSignatureState(userData());
    m_SignatureText = Ulm::Setting::Settings::getKrwSignatureText(userData());
    m_FirstRespondMessage = Ulm::Setting::Settings::getKrwFirstRespondMessage(userData());
    m_SecondRespondMessage = Ulm::Setting::Settings::getKrwSecondRespondMessage(userData());
    m_ThirdRespondMessage = Ulm::Setting::Settings::getKrwThirdRespondMessage(userData());

    // The timer is only prepared here and not started. Being single-shot, it runs the import once
    // for a start, and starting it again before it expires puts the import off.
    m_TesselContactImportTimer.setSingleShot(true);
    connect(&m_TesselContactImportTimer, &QTimer::timeout, this, &MainWindow::importTesselContacts);

    // Volumes: a stored value of another type reads as the default.
    bool ok = false;
    // The default passed to userSetting covers a missing value. A value that is not a number makes
    // toInt return 0 and clear ok, and without the test that follows the speaker would start
    // silent.
    m_SpeakerVolume = userSetting(SpeakerVolume, 50).toInt(&ok);
    if (!ok)
        m_SpeakerVolume = 50;
    m_MicrophoneVolume = userSetting(MicrophoneVolume, 50).toInt(&ok);
    if (!ok)
        m_MicrophoneVolume = 50;
    // The audio engine is given the user's volumes right away, speaker as output and microphone as
    // input. Without a session, a call controller or an audio handler the volumes stay in the
    // members alone.
    if (Ulm::Controllers::CallController* calls = session ? session->callController() : nullptr) {
        if (Ulm::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio()) {
            audio->setOutputVolume(m_SpeakerVolume);
            audio->setInputVolume(m_MicrophoneVolume);
        }
    }

    // Imports of remote contacts report their state and the conflicts of a CSV file.
    m_ConflictListModel = new Ulm::Models::ConflictContactListModel(session, this);
    // The conflict model above is made even without a session, so it can be handed out; its signal
    // and those of the import manager are connected just when there is a manager to import with.
    if (Ulm::Contacts::KrwImportContactsManager* imports = session ? session->getRemoteContactsManager() : nullptr) {
        ULM_CONNECT(m_ConflictListModel, &Ulm::Models::ConflictContactListModel::addOrUpdateContact, this,
                    &MainWindow::onAddOrUpdateContact);
        // The window has more than one function of this name, and qOverload picks the one with
        // these four parameters. A plain member pointer would be ambiguous and would not compile.
        ULM_CONNECT(imports, &Ulm::Contacts::KrwImportContactsManager::krwRemoteContactSyncStateChanged, this,
                    qOverload<QString, Ulm::Contacts::KrwRemoteContactSyncState, QString, bool>(
                        &MainWindow::krwRemoteContactSyncStateChanged));
        // A direct connection runs the slot inside the sender's emission and in the sender's
        // thread, before the sender goes on. The slot therefore must not rely on being in the
        // window's own thread.
        ULM_CONNECT(imports, &Ulm::Contacts::KrwImportContactsManager::sendConflictingData, this,
                    &MainWindow::onConflictingDataReceived, Qt::DirectConnection);
    }

    // Highlight shortcut.
    m_HighlightShortcut = userSetting(HighlightShortcut, QString()).toString();
    // Highlight to call is on from the first start; a user who switched it off keeps it off.
    if (!Ulm::Setting::UserSettings(userData()).contains(HighlightShortcutSet))
        setUserSetting(HighlightShortcutSet, true);
    // An empty text counts like a missing one, so a cleared shortcut comes back as the default the
    // next time the window is built. Saving goes through saveShortcutForWindows so that the
    // shortcut dialling hears of the new keys too.
    if (m_HighlightShortcut.isEmpty()) {
        saveShortcutForWindows(kDefaultHighlightShortcut);
        m_HighlightShortcut = kDefaultHighlightShortcut;
    }

    // Connected ahead of the first retrieval below; a request emitted during that call would
    // otherwise have no receiver and be lost.
    if (m_Client)
        ULM_CONNECT(this, &MainWindow::sendRetrieve911AddressRequest, m_Client, &Ulm::Client::sendRetrieve911AddressRequest);
    else
        ::Ulm::nullReceiver("(m_Client)");
    // The first retrieval reports no error to the user (see retrieveE911Address).
    retrieveE911Address(true);

    // Has to be known before the single-click setting is checked further down, because that check
    // switches the mode off when the configuration does not allow it.
    m_SingleClickAllowed = configBool(SingleClickAllowed);

    if (Ulm::Controllers::CallSettingsHandler* callSettings = session ? session->getCallSettingsHandler() : nullptr) {
        // The filter flag is looked at when the services report ready, not now. The logs are
        // fetched then if no filter has been set on the history in the meantime, that is, while
        // the flag is 0. The request itself travels over the connection that connectTimeline
        // makes.
        ULM_CONNECT(callSettings, &Ulm::Controllers::CallSettingsHandler::servicesReady, this, [this] {
            if (m_TimelineFilterFlag == 0)
                emit fetchCallLogs();
        });
        connect(callSettings, SIGNAL(triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type, bool)), this,
                SLOT(triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type, bool)));
        connect(callSettings, SIGNAL(callForwardingFailed()), this, SLOT(callForwardingFailed()));
    }
    // Follows the connections above, so that the settings handler's signals already have their
    // slots when the forwarding settings are loaded.
    loadCallForwardingSettings();
    if (m_SettingsModel)
        ULM_CONNECT(m_SettingsModel.data(), &Utils::Settings::SettingsModel::activeSettingsPageTypeChanged, this,
                    &MainWindow::activeSettingsPageTypeChanged);
    if (session)
        ULM_CONNECT(session, &Ulm::Sessions::SessionManagerBase::reconnectionStateChanged, this,
                    &MainWindow::reconnectionStateChanged);

    QString user = Ulm::Setting::Settings::getLoginUsername();
    setWindowTitle(getAppTitle(Ulm::Utils::PhoneNumberParser::getFormattedNumberForHeader(user)));

    // Takes the audio helper if a factory exists, else null. It must be made before the
    // connections below that name it as sender or receiver.
    m_CallSettingsToolbarHelper = new Utils::CallSettingsToolbarHelper(
        session, m_Factory ? m_Factory->getMediaAudioHelper() : nullptr, this);

    // Single-click mode cannot stay on without the configuration's permission.
    m_SingleClickMode = new Ulm::Utils::SettingsValueBool(SingleClickModeOff, false, userData(), this);
    // The change signal is connected only after this block, which is why the change is passed on
    // by hand. With the connection made first, processSingleClickModeChanged could run twice for
    // one change.
    if (!m_SingleClickAllowed && m_SingleClickMode->getValue()) {
        m_SingleClickMode->setValue(false);
        processSingleClickModeChanged();
    }
    ULM_CONNECT(m_SingleClickMode, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::processSingleClickModeChanged);
    ULM_CONNECT(m_CallSettingsToolbarHelper, &Utils::CallSettingsToolbarHelper::openCallSettings, this,
                &MainWindow::openSettingsPage);
    // The menu items hold texts that were translated when they were built, so a new language needs
    // them built again.
    ULM_CONNECT(this, &Window::languageChanged, m_CallSettingsToolbarHelper,
                &Utils::CallSettingsToolbarHelper::rebuildMenuItems);
    if (Ulm::Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr) {
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::chatChanged, this,
                    &MainWindow::handleChatChangedActivityToDisableMinimize);
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::chatActivityChanged, this,
                    &MainWindow::disableAutoMinimize);
    }
    ULM_CONNECT(this, &Window::alwaysOnTopChanged, this, &MainWindow::windowAlwaysOnTopChanged);
    ULM_CONNECT(this, &Window::isFullscreenChanged, this, &MainWindow::windowFullScreenChanged);
    // The window manager is optional. With it, the window's requests go out to it and its report
    // of an added call comes back, so that the automatic minimising can be stopped.
    if (m_CommsWindowManager) {
        ULM_CONNECT(this, &MainWindow::checkVoiceMails, m_CommsWindowManager,
                    &Utils::CommunicationsWindowManager::checkVoiceMails);
        ULM_CONNECT(this, &MainWindow::primarySortFieldChanged, m_CommsWindowManager,
                    &Utils::CommunicationsWindowManager::primarySortFieldChanged);
        ULM_CONNECT(m_CommsWindowManager, &Utils::CommunicationsWindowManager::handleCallAddedToDisableMinimize, this,
                    &MainWindow::onHandleCallAddedToDisableMinimize);
    }
    if (m_Client)
        ULM_CONNECT(m_Client, &Ulm::Client::xmppRosterReceivedChanged, this, &MainWindow::xmppRosterReceivedChanged);

    // Active communications.
    m_ActiveCommsModel =
        new Ulm::Models::ActiveCommsModel(session ? session->commsSessionController() : nullptr, this);
    // One change of the count feeds two signals, the number of active calls and whether there are
    // any communications, so that bindings on either are refreshed.
    ULM_CONNECT(m_ActiveCommsModel, &Ulm::Models::ActiveCommsModel::countChanged, this,
                &MainWindow::activeCallsCountChanged);
    ULM_CONNECT(m_ActiveCommsModel, &Ulm::Models::ActiveCommsModel::countChanged, this,
                &MainWindow::hasActiveCommunicationsChanged);
    // The filter starts with the present single-click value; later changes reach it through
    // activeCommsFilterChatUpdate. The sort order is set on the filter, so the selection proxy
    // above it receives rows already in order.
    m_ActiveCommsFilter = new Ulm::Models::ActiveCommsFilter(m_SingleClickMode->getValue(), this);
    m_ActiveCommsFilter->setSourceModel(m_ActiveCommsModel);
    m_ActiveCommsFilter->sort(0, Qt::DescendingOrder);
    ULM_CONNECT(m_SingleClickMode, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::activeCommsFilterChatUpdate);
    // Top of the chain from model to filter to selection proxy. The selection model has to be
    // built on this proxy and not on the filter or the model, since its indexes must belong to the
    // rows the list shows.
    m_ActiveCommsProxy = new Ulm::Models::SelectionHandler(this);
    m_ActiveCommsProxy->setSourceModel(m_ActiveCommsFilter);
    auto* activeSelection = new QItemSelectionModel(m_ActiveCommsProxy, this);
    m_ActiveSelectionHandler = new Utils::ActiveSelectionHandler(m_ActiveCommsProxy, activeSelection, this);
    ULM_CONNECT(activeSelection, &QItemSelectionModel::selectionChanged, this, &MainWindow::activeCommsSelectionChanged);
    // The core's model and the window itself can both ask for a session to be selected. Both
    // requests end in the same lookup of the handler, so the selection changes along one path.
    ULM_CONNECT(m_ActiveCommsModel, &Ulm::Models::ActiveCommsModel::selectActiveSession, m_ActiveSelectionHandler,
                &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
    ULM_CONNECT(this, &MainWindow::selectActiveSession, m_ActiveSelectionHandler,
                &Utils::ActiveSelectionHandler::activeSelectionSessionLookup);
    // Given back to the proxy last, once the handler and the slots are connected, so no selection
    // made through the proxy goes unheard.
    m_ActiveCommsProxy->setSelectionModel(activeSelection);

    // The device's name and the carrier's errors reach the core's login handler and the application.
    Ulm::LoginHandler* loginHandler = m_Client ? m_Client->getLoginHandler() : nullptr;
    // A new device name makes the login handler renew its token. Without a client or a login
    // handler the connection is left out and the missing receiver is reported.
    if (loginHandler)
        ULM_CONNECT(this, &MainWindow::deviceNameChanged, loginHandler, &Ulm::LoginHandler::renewTokenOnDeviceNameChanged);
    else
        ::Ulm::nullReceiver("(m_Client->getLoginHandler())");
    // The cast gives null if the running application object is of another class; the carrier's
    // errors then have no receiver, and that is reported instead of a connection being tried.
    if (auto* application = qobject_cast<TesselApplication*>(QCoreApplication::instance()))
        ULM_CONNECT(this, &MainWindow::showKrwError, application, &TesselApplication::showKrwError);
    else
        ::Ulm::nullReceiver("(qobject_cast<Application*>(qApp))");

    // Makes the lists' proxies and selection handlers, still without contents. The steps below
    // that use m_ContactSelectionHandler and the "contacts" proxy depend on this call coming
    // first.
    createContactLists();

    // History.
    QSharedPointer<Ulm::Contacts::Contacts> contacts = session ? session->contactsManager() : nullptr;
    if (session) {
        // Gives 0 without voicemail, 1 with voicemail and 2 with voicemail and video voicemail.
        // The video flag alone still gives 0, because it is looked at only when voicemail is on.
        const int mode = configBool(Voicemail) ? 1 + (configBool(VideoVoicemail) ? 1 : 0) : 0;
        m_TimelineModel = new Ulm::Models::Timeline(session, contacts.data(), mode, this);
    }

    // The voicemail and message views reach the session's handlers through the window's context.
    setContextProperty(QStringLiteral("vvmHandler"), session ? session->krVvmHandler(true) : nullptr);
    setContextProperty(QStringLiteral("krMessageHandler"), session ? session->krMessageHandler() : nullptr);

    // Called with a session alone, as the method uses the session without testing it.
    if (session)
        connectSessionObjects();

    qCDebug(appUi) << "krwE911ChangeHandler -- connecting signal to slot";
    connect(Ulm::KrwProvision::krwE911ChangeHandler::getInstance(), SIGNAL(newNetworkIdFound()), this,
            SLOT(onNewNetworkIdFound()));
    if (Ulm::Sessions::TundraSipSession* sip = session ? session->sipSession() : nullptr)
        ULM_CONNECT(sip, &Ulm::Sessions::TundraSipSession::voiceMessageCount, this,
                    &MainWindow::onVoiceMessageCountChanged);
    if (m_TimelineModel)
        connect(m_TimelineModel, &Ulm::Models::Timeline::setNumberOfVMsToBeDeleted, this,
                &MainWindow::onSetNumberOfVMsToBeDeleted);

    setupTestCallContact();
    setupActionSources();

    Ulm::Controllers::Search::SearchController* search = session ? session->searchController() : nullptr;
    // Takes the timeline so that the history can be searched as well, hence its place after the
    // timeline is made.
    m_SearchManager = new Utils::Search::SearchManager(session, search, m_TimelineModel, 0, nullptr, this);
    // Its result pages are made at the first search; their selections reach the window.
    ULM_CONNECT(m_SearchManager, &Utils::Search::SearchManager::pagesMade, this, &MainWindow::mainSearchPagesMade);
    // Without a directory model none of the directory's objects are made. m_DirectorySortProxy
    // then stays null, and chooseMainList and the methods that sort the lists again test for that.
    if (QAbstractItemModel* directory = m_SearchManager->getSearchContactsModel()) {
        m_DirectorySearchGroups = new Ulm::Models::SearchGroups(config(), this);
        m_DirectoryGroup = m_DirectorySearchGroups->addGroup(tr("Directory"), directory);
        // The connection reports changes from now on, so the present state is copied first.
        // Without that, a search already running would not show on the group until its state
        // changed again.
        if (Utils::Search::Search* enterprise = m_SearchManager->getRovaEnterpriseSearch()) {
            m_DirectoryGroup->setSearching(enterprise->isSearching());
            connect(enterprise, &Utils::Search::Search::searching, m_DirectoryGroup.data(),
                    &Ulm::Contacts::IGroup::setSearching);
        } else {
            qCCritical(appUlm).noquote() << "condition: ( m_SearchManager->getRovaEnterpriseSearch() ) failed";
        }
        // Two proxies over the same groups, because each proxy carries its own filter and sort
        // state. The first one ignores case when it filters and is the one chooseMainList gives to
        // the main list.
        m_DirectorySortProxy = new Ulm::Models::ContactGroupSortProxy(session, this);
        m_DirectorySortProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_DirectorySortProxy->setSourceModel(m_DirectorySearchGroups);
        m_DirectorySortProxy->sort(0, Qt::AscendingOrder);
        m_DirectorySortProxy2 = new Ulm::Models::ContactGroupSortProxy(session, this);
        m_DirectorySortProxy2->setSourceModel(m_DirectorySearchGroups);
        m_DirectorySortProxy2->sort(0, Qt::AscendingOrder);
    }
    // The dial pad's and section C's searches are made with their first text (see
    // dialerSearchManager and sectionCSearchManager).

    m_ContactMouseOver = new ContactMouseOver(m_Factory);
    // The hover card is activated once and hidden at once, so it is ready when
    // showContactMouseOver hands it a contact. It is given no parent here; the destructor deletes
    // it.
    m_ContactMouseOver->activate();
    m_ContactMouseOver->hide();

    // Any call that starts or arrives pauses the voicemail playing in the history.
    if (Providers::MediaAudioHelper* audio = m_Factory ? m_Factory->getMediaAudioHelper() : nullptr) {
        // Mute and volume changes of the system go straight to the timeline, which plays the
        // voicemails.
        if (m_TimelineModel) {
            ULM_CONNECT(audio, &Providers::MediaAudioHelper::systemMuteChanged, m_TimelineModel,
                        &Ulm::Models::Timeline::mediaMuteChanged);
            ULM_CONNECT(audio, &Providers::MediaAudioHelper::systemVolumeChanged, m_TimelineModel,
                        &Ulm::Models::Timeline::mediaVolumeChanged);
        } else {
            ::Ulm::nullReceiver("(m_TimelineModel)");
        }
    }
    // Outgoing and incoming calls pause the playback through two connections to the same slot. The
    // contact synchronisation is connected whether or not there is a timeline.
    if (Ulm::Controllers::CallController* calls = session ? session->callController() : nullptr) {
        if (m_TimelineModel) {
            ULM_CONNECT(calls, &Ulm::Controllers::CallController::outgoingCall, m_TimelineModel,
                        &Ulm::Models::Timeline::pauseMedia);
            ULM_CONNECT(calls, &Ulm::Controllers::CallController::incomingCall, m_TimelineModel,
                        &Ulm::Models::Timeline::pauseMedia);
        }
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::callContactSynchronized, this,
                    &MainWindow::onCallContactSynchronized);
    }

    // Connected before the timeline filter is applied below, so that the window's filter signals
    // already reach the timeline by then.
    connectTimeline();
    createMeetingInfos();
    // Stays null without voicemail in the configuration, so whoever uses it has to expect null.
    if (configBool(Voicemail))
        m_TimelineUiHelper = new Utils::TimelineUiHelper(this);

    m_TimeLineTabsModel = new Models::TimeLineTabsModel(config(), this);
    m_TimeLineTabsProxy = new QSortFilterProxyModel(this);
    m_TimeLineTabsProxy->setSourceModel(m_TimeLineTabsModel);
    // The tabs are ordered by what the model returns for role 359 and not by their display text,
    // which Qt would take by default. The left pane's buttons are ordered by the same role.
    m_TimeLineTabsProxy->setSortRole(359);
    m_TimeLineTabsProxy->sort(0, Qt::AscendingOrder);
    // Just a type other than 1 is applied here; with type 1 the filter flag is left as it is.
    if (m_TimeLineTabsModel->currentFilterType() != 1)
        setTimelineFilter(m_TimeLineTabsModel->currentFilterType());
    // Applies the stored choice, or "show" when none is stored, through the same slot the menu
    // would use. It therefore also writes the value back and clears the contact selection, for
    // which the handler from createContactLists is used.
    showOfflineContactsTriggered(userSetting(ShowOfflineContacts, true).toBool());

    // The history list shows the timeline through its filter (one kind at a time).
    if (!m_TimelineFilterProxy) {
        // Made here unless an earlier step has already made it. The flag is set before the source
        // model, so the rows are filtered once with the right flag, not first with another and
        // then again.
        m_TimelineFilterProxy = new Ulm::Models::TimelineFilter(this);
        m_TimelineFilterProxy->resetFilter(m_TimelineFilterFlag);
        m_TimelineFilterProxy->setSourceModel(m_TimelineModel);
    }
    // This kind of proxy can hold the order of its rows, and holdHistoryOrder casts back to it.
    // Putting a plain selection proxy here would compile but turn that method into a no-op.
    // Without a timeline the proxy stays empty but still exists for QML.
    m_TimelineProxy = new Utils::HeldOrderSelectionHandler(this);
    if (m_TimelineModel)
        m_TimelineProxy->setSourceModel(m_TimelineFilterProxy);
    auto* timelineSelection = new QItemSelectionModel(m_TimelineProxy, this);
    m_TimelineSelectionHandler = new Utils::TimelineSelectionHandler(m_TimelineProxy, timelineSelection, this);
    ULM_CONNECT(m_TimelineSelectionHandler, &Utils::TimelineSelectionHandler::selectionChanged, this,
                &MainWindow::timelineSelectionChanged);
    // Switching the search on or off clears the history selection.
    ULM_CONNECT(m_SearchManager, &Utils::Search::SearchManager::activeChanged, m_TimelineSelectionHandler,
                &Utils::SelectionHandlerBase::clearSelection);
    // The same rule for the contact selection, so that after entering or leaving the search no
    // action works on a row the user no longer sees.
    ULM_CONNECT(m_SearchManager, &Utils::Search::SearchManager::activeChanged, m_ContactSelectionHandler,
                &Utils::SelectionHandlerBase::clearSelection);
    m_TimelineProxy->setSelectionModel(timelineSelection);

    // Meetings.
    m_MeetingsFilter = new Ulm::Models::TimelineFilter(this);
    // A second filter over the same timeline, fixed to flag 4. The meetings list is thus
    // independent of whichever filter the user picks for the history.
    m_MeetingsFilter->resetFilter(4);
    m_MeetingsFilter->setSourceModel(m_TimelineModel);
    auto* meetings = new Ulm::Models::SelectionHandler(this);
    meetings->setSourceModel(m_MeetingsFilter);
    // Kept in the same table as the contact lists, so contactList("meetings") finds it. It has its
    // source already and is no entry of kContactLists, so ensureContactLists leaves it alone.
    m_ListProxies.insert(QStringLiteral("meetings"), meetings);
    // Sorts the favourites model itself. The same model, number 0x1003, is later put under the
    // favourites' sort proxies in ensureContactLists.
    if (QAbstractItemModel* favourites = contacts ? contacts->getModel(0x1003) : nullptr)
        favourites->sort(0, Qt::AscendingOrder);

    // One of the four flags is enough to count badges. With none set the handler is still made,
    // but without a timeline, so that badgeHandler and onVoiceMessageCountChanged have an object
    // to work with.
    const bool badges = configBool(BadgeCalls) || configBool(SingleClickAllowed) || configBool(BadgeChats) ||
                        configBool(BadgeVoicemail);
    m_BadgeHandler = new Utils::BadgeHandler(badges ? m_TimelineModel : nullptr, QQmlImageProviderBase::Pixmap, this);

    // The signal that opens a settings page is overloaded, so it is connected below with a cast
    // that names the variant with page, section and item. Should its parameter types change, that
    // cast has to change with them.
    m_ErrorInfoModel = new Models::ErrorInfoModel(session, this);
    using SettingsActivated = void (Models::ErrorInfoModel::*)(Utils::Settings::SettingsPageType::Value,
                                                               Utils::Settings::SettingsSectionType::Value,
                                                               Utils::Settings::SettingsItemTextId::Value);
    ::Ulm::Detail::connectChecked("m_ErrorInfoModel, &Models::ErrorInfoModel::settingsActivated, this, "
                                  "&MainWindow::openSettingsPage",
                                  m_ErrorInfoModel, static_cast<SettingsActivated>(&Models::ErrorInfoModel::settingsActivated),
                                  this, &MainWindow::openSettingsPage);
    if (Ulm::Actions::CommsSessionWatcherEnabler* watcher = m_Factory ? m_Factory->getCommsSessionWatcherEnabler() : nullptr)
        ULM_CONNECT(watcher, &Ulm::Actions::CommsSessionWatcherEnabler::enable, m_ErrorInfoModel,
                    &Models::ErrorInfoModel::allowedToStartNewCommsSessionChanged);
    // Search errors come through a mediator the session sets up on this call. They end in the
    // error model, not in the window, so the errors of the directory search show up beside the
    // other ones.
    if (Ulm::Controllers::Search::SignalMediator* searchErrors = session ? session->initSearchErrorSignals() : nullptr) {
        using Ulm::Controllers::Search::SignalMediator;
        ULM_CONNECT(searchErrors, &SignalMediator::ldapQueryAuthenticationFailed, m_ErrorInfoModel,
                    &Models::ErrorInfoModel::ldapQueryAuthenticationFailed);
        ULM_CONNECT(searchErrors, &SignalMediator::ldapQueryAuthenticationFixed, m_ErrorInfoModel,
                    &Models::ErrorInfoModel::ldapQueryAuthenticationFixed);
        ULM_CONNECT(searchErrors, &SignalMediator::outlookFeatureChanged, m_ErrorInfoModel,
                    &Models::ErrorInfoModel::outlookFeatureChanged);
    }

    m_LeftpaneButtonsModel = new Models::LeftPaneButtonsModel(session, this);
    ULM_CONNECT(m_LeftpaneButtonsModel, &Models::LeftPaneButtonsModel::activeViewChanged, m_SearchManager,
                &Utils::Search::SearchManager::onActiveViewChanged);
    // The connection above tells of later changes only, so the view the pane starts with is passed
    // on by hand.
    m_SearchManager->onActiveViewChanged(m_LeftpaneButtonsModel->currentViewType());
    // The hub starts as the user left it, so that the first change of the setting refilters.
    m_HubEnabled = Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr)
                       .value(Ulm::Setting::ApplicationKey(ShowHub), true)
                       .toBool();
    // The filter decides from the configuration which buttons are offered. It is invalidated after
    // the source is set and before sorting, so that the sort works on the final set of rows.
    m_LeftpaneButtonFilter = new Models::LeftPaneButtonFilter(config(), this);
    m_LeftpaneButtonFilter->setSourceModel(m_LeftpaneButtonsModel);
    m_LeftpaneButtonFilter->setSortRole(359);
    m_LeftpaneButtonFilter->invalidateFilter();
    m_LeftpaneButtonFilter->sort(0, Qt::AscendingOrder);
    // While the contact lists are not made yet, this merely records the view; ensureContactLists
    // carries the choice out later.
    chooseMainList(m_LeftpaneButtonsModel->currentViewType());

    // connectChat uses m_Session without testing it, so this test must stay with the call.
    if (session)
        connectChat();
    connectMenuActions(menuActionProvider);

    // Gets plain pointers to the two action source composites, which remain the window's. Both
    // must exist by now and must outlive the handler's use of them.
    m_MenuHandler = new Utils::MenuHandler(session, m_Factory, menuActionProvider, config(),
                                           m_ActiveCommsSourceComposite.get(), m_ContactSourceComposite.get(),
                                           m_CommsWindowManager, this);
    // The menu entry's tick follows the state the window was created with. It is set before the
    // handler's signals are connected, so this first setting is not taken for a click of the user.
    m_MenuHandler->setAlwaysOnTopChecked(onTop);
    setTextFieldActionsHandler(m_MenuHandler->getTextFieldActionsHandler());
    connectMenuHandler();

    if (configBool(Executives))
        qCInfo(appUi) << "Creating executives model";

    if (Ulm::Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr) {
        // The configuration value switches this off: unless it is set, a background activation
        // reported by the controller brings the window to the front.
        if (!configBool(BackgroundActivationOff))
            ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::handleBackgroundActivationChange, this,
                        &MainWindow::handleBackgroundActivation);
        ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::droppedOnCommunication, this,
                    &MainWindow::clearSearchField);
    }

    m_DialpadButtonsModel = new Models::DialpadButtonsModel(m_StatusBarActionsProvider.data(), this);
    m_DialpadButtonsModel->setSourceModel(m_StatusBarActionsProvider.data());
    m_DialpadButtonsModel->sort(0, Qt::AscendingOrder);

    // The five timers all wait 1000 ms and fire once for each start. A timer that is started anew
    // by keystrokes at 0, 300 and 700 ms runs its slot a single time, at 1700 ms, so fast typing
    // costs one search and not three.
    for (QTimer* timer : {&m_SearchTextChangedDelay, &m_DialerSearchTextChangedDelay,
                          &m_SearchTextChangedDelaySectionC, &m_TimelineSearchTextChangedDelay,
                          &m_CustomMeetingProcessDelay}) {
        timer->setInterval(kDelayMs);
        timer->setSingleShot(true);
    }
    // These connections name signal and slot as text, so a renamed slot still compiles and fails
    // only at run time.
    ULM_CONNECT(&m_SearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(searchTextChangedDelayed()));
    ULM_CONNECT(&m_DialerSearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(dialerSearchTextChangedDelayed()));
    ULM_CONNECT(&m_SearchTextChangedDelaySectionC, SIGNAL(timeout()), this,
                SLOT(searchTextChangedDelayedSectionC()));
    ULM_CONNECT(&m_TimelineSearchTextChangedDelay, SIGNAL(timeout()), this, SLOT(timelineSearchTextChangedDelay()));
    ULM_CONNECT(&m_CustomMeetingProcessDelay, SIGNAL(timeout()), this, SLOT(triggerCustomMeetingDeleting()));

    m_MessagingPreview = new Ulm::Utils::SettingsValueBool(MessagingPreview, false, userData(), this);
    m_DarkMode = new Ulm::Utils::SettingsValueBool(DarkMode, false, userData(), this);
    // One change of the setting sets off two signals of the window, so both have to stay connected
    // for their listeners to keep in step.
    ULM_CONNECT(m_MessagingPreview, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::enableMessagingPreviewChanged);
    ULM_CONNECT(m_MessagingPreview, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &MainWindow::messagingPreviewChanged);
    ULM_CONNECT(m_DarkMode, &Ulm::Utils::SettingsValueBool::valueChanged, this, &MainWindow::updateDarkMode);
    // The connection covers later changes; this call brings the style in line with the stored
    // choice before anything is drawn.
    updateDarkMode();

    addWindowShortcuts();

    // From here on the history can tell entries that came after this start from those before it.
    if (m_TimelineModel)
        m_TimelineModel->setLastCallLogsVisitedTime(QDateTime::currentDateTime());

    if (Utils::PresenceHelper* presence = m_Factory ? m_Factory->getPresenceHelper() : nullptr)
        ULM_CONNECT(presence, &Utils::PresenceHelper::openAdvancedPresenceDialog, this,
                    &MainWindow::onOpenAdvancedPresenceDialog);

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

    // Until this line setDefaultCallAction finds no provider and merely remembers its value.
    if (m_Factory)
        m_ActionsProvider = m_Factory->createActionsProvider(this, false, config());

    // The four signals share one signature, which is what lets them stand in one list. The slot
    // takes no arguments and reads the whole geometry itself, so it does not matter which of the
    // four changed.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(this, changed, this, &MainWindow::noteNormalGeometry);
}

// Runs when the search manager has made its result pages. Their selection handlers do not exist
// before, so connecting them in the constructor would find nothing to connect.
void MainWindow::mainSearchPagesMade()
{
    // Handlers are picked by what their rows are: history entries report to
    // timelineSelectionChanged, contacts to contactSelectionChanged. A selection in the results
    // thereby acts like one in the matching ordinary list.
    for (Utils::SelectionHandlerBase* handler :
         m_SearchManager->getSelectionHandlers(Utils::SelectionHandlerBase::TimelineEntryRole))
        ULM_CONNECT(handler, &Utils::SelectionHandlerBase::selectionChanged, this, &MainWindow::timelineSelectionChanged);
    for (Utils::SelectionHandlerBase* handler :
         m_SearchManager->getSelectionHandlers(Utils::SelectionHandlerBase::ContactRole))
        ULM_CONNECT(handler, &Utils::SelectionHandlerBase::selectionChanged, this, &MainWindow::contactSelectionChanged);
    if (!m_SearchManager->getPage(Utils::Search::SearchPagesModel::Page::Calls))
        qCCritical(appUlm).noquote()
            << "condition: ( m_SearchManager->getPage(Utils::Search::SearchPagesModel::Page::Calls) ) failed";
}

// Makes the dial pad's search on the first call and returns the same one afterwards. Callers
// should come through here and not read the member, which is null until then. The window is the
// parent and so deletes it.
Utils::Search::SearchManager* MainWindow::dialerSearchManager()
{
    if (!m_DialerSearchManager) {
        Ulm::Sessions::SessionManagerBase* session = m_Session.data();
        m_DialerSearchManager = new Utils::Search::SearchManager(
            session, session ? session->searchController() : nullptr, m_TimelineModel, 0, nullptr, this);
        // Connected within the first-call branch, so repeated calls do not add connections and a
        // selection is reported once. The dial pad has its own slot, apart from the one of the
        // main contact list.
        for (Utils::SelectionHandlerBase* handler :
             m_DialerSearchManager->getSelectionHandlers(Utils::SelectionHandlerBase::ContactRole))
            ULM_CONNECT(handler, &Utils::SelectionHandlerBase::selectionChanged, this,
                        &MainWindow::dialerContactSelectionChanged);
    }
    return m_DialerSearchManager;
}

// Made on demand like the dial pad's search, but no selection handlers of it are connected here.
Utils::Search::SearchManager* MainWindow::sectionCSearchManager()
{
    if (!m_SearchManagerSectionC) {
        Ulm::Sessions::SessionManagerBase* session = m_Session.data();
        m_SearchManagerSectionC = new Utils::Search::SearchManager(
            session, session ? session->searchController() : nullptr, m_TimelineModel, 0, nullptr, this);
    }
    return m_SearchManagerSectionC;
}

// The functors are children of the window, because their code uses it through the captured
// pointer; they must not outlive it.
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
    // The search pages: the search field takes the keys and the lists give way to the results.
    for (KeyboardShortcuts::Shortcut search : {KeyboardShortcuts::sFind, KeyboardShortcuts::sSearch})
        addShortcut(KeyboardShortcuts::getShortcut(search), new Utils::Functor([this] { setSearchFieldFocused(); }, this));
    // The directory, where the configuration offers its button.
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sEnterpriseDirectory),
                new Utils::Functor(
                    [this] {
                        // Tested when the keys are pressed and not when the shortcut is added, so
                        // the answer follows the buttons as they are at that moment. Without the
                        // button the shortcut does nothing.
                        if (m_LeftpaneButtonsModel
                            && m_LeftpaneButtonsModel->hasButton(Models::LeftPaneButtonsModel::Directory))
                            showEnterpriseDirectory();
                    },
                    this));
    // Ctrl+Q quits, as on the Linux desktop: from any of the program's windows while the session
    // is open (a dialog, a chat window or the calling window in front included).
    qApp->installEventFilter(new QuitKeyFilter(this));
    // Mute works from the keyboard only while the window fills the screen.
    addShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sMute),
                new Utils::Functor(
                    [this] {
                        // Looked up at the press, because the window can enter or leave full
                        // screen after the shortcut was added. Outside full screen the press has
                        // no effect here.
                        if (!(windowStates() & Qt::WindowFullScreen) || !m_Session)
                            return;
                        if (Ulm::Controllers::CallController* calls = m_Session->callController())
                            calls->toggleMicrophoneMuteInOpenCall();
                    },
                    this));
}

void MainWindow::handleBackgroundActivation()
{
    requestActivate();
}

// A drop on a communication empties the dial-pad entry.
void MainWindow::clearSearchField()
{
    // Two places hold the entry: the page's field, emptied by calling its root, and the listeners
    // of the dialpadText signal, which receive an empty text.
    invokeRoot("clearSearchField");
    emit dialpadText(QString());
}

void MainWindow::activeCommsFilterChatUpdate()
{
    // Keeps the filter in step with the setting after the constructor has given it the first
    // value.
    m_ActiveCommsFilter->setShowChatOnlyVorraSessions(m_SingleClickMode->getValue());
}

// The active-communications source follows the list's selection; a plain click takes the
// actions from the contact lists, a Ctrl-click adds to them.
void MainWindow::activeCommsSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The slot can run while the handler is not there, and everything below needs it.
    if (!m_ActiveSelectionHandler)
        return;
    // Both lists are turned into action sources before any selection is cleared. They hold just
    // the rows that changed, not the whole selection, which is why sources are removed and added
    // further down instead of being replaced.
    const QList<Ulm::Actions::Source*> removed = sourcesOf(deselected, Utils::SelectionHandlerBase::CommunicationSessionRole);
    const QList<Ulm::Actions::Source*> added = sourcesOf(selected, Utils::SelectionHandlerBase::CommunicationSessionRole);
    // With nothing left selected the composite is emptied as a whole, and the selections in the
    // other lists stay untouched.
    if (m_ActiveSelectionHandler->selection().isEmpty()) {
        m_ActiveCommsSourceComposite->reset();
        return;
    }
    // With A selected, a plain click on B reports A as deselected and B as selected, and the
    // contacts are dropped: B alone remains as source. A Ctrl-click on B reports no deselected row
    // and skips this block, so A, B and the selected contacts act together.
    if (!(m_ActiveSelectionHandler->modifiers() & Qt::ControlModifier)) {
        if (m_ContactSelectionHandler && m_ContactSelectionHandler->selectionModel())
            m_ContactSelectionHandler->selectionModel()->clear();
        m_ContactSourceComposite->reset();
    }
    // The conversation and history selections give way in both cases, with Ctrl as well; only
    // contacts can be combined with communications. The casts give the two handlers the common
    // type that the list needs.
    for (Utils::SelectionHandlerBase* handler :
         {static_cast<Utils::SelectionHandlerBase*>(m_ConversationSelectionHandler),
          static_cast<Utils::SelectionHandlerBase*>(m_TimelineSelectionHandler)}) {
        if (handler && handler->selectionModel())
            handler->selectionModel()->clear();
    }
    m_ActiveCommsSourceComposite->removeSources(removed);
    m_ActiveCommsSourceComposite->addSources(added);
}


void MainWindow::noteNormalGeometry()
{
    // In these states the geometry is that of the screen or of an icon. Noting it would overwrite
    // the size the window has to return to.
    if (windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    // The last size and position in the normal state; the destructor prefers it when the window
    // closes maximised.
    m_NormalGeometry = geometry();
}

MainWindow::~MainWindow()
{
    qCInfo(appUi) << "Called destruct ~MainWindow";
    // What the page makes in the background is finished while this window is whole: its bindings
    // read the window's properties, and the page's end would otherwise finish it on a window that
    // is half gone.
    if (QQuickItem* page = rootObject()) {
        // The page is asked first whether it has the method, since invoking a missing one makes Qt
        // log a warning. In the same thread the call is direct, so the work is done when it
        // returns.
        if (page->metaObject()->indexOfMethod("finishBackgroundWork()") >= 0)
            QMetaObject::invokeMethod(page, "finishBackgroundWork");
    }
    // Nothing that the window's end sets off makes the contact lists now.
    m_ContactListsClosed = true;
    // The normal geometry is stored, also when the window is maximised; it is kept as the window
    // changes, since not every platform hands it back on the way out of the maximised state.
    const bool maximised = windowStates() & Qt::WindowMaximized;
    // The state was read into a variable beforehand because this call changes it; the choice of
    // the geometry below still needs the old answer.
    if (maximised)
        showNormal();
    // For a maximised window the noted geometry is used when there is one. A window that was
    // maximised from its start may have none, and then what geometry() gives after showNormal has
    // to do.
    const QRect normal = maximised && m_NormalGeometry.isValid() ? m_NormalGeometry : geometry();
    // The same keys are read back by storedGeometry, which checks and limits them, so the values
    // are written here as they are.
    Ulm::Setting::ApplicationSettings& settings = Ulm::Setting::Settings::applicationSettings();
    settings.setValue(WindowX, normal.x());
    settings.setValue(WindowY, normal.y());
    settings.setValue(WindowWidth, normal.width());
    settings.setValue(CommunicationAreaWidth, m_CommunicationAreaWidth);
    settings.setValue(WindowHeight, normal.height());
    m_TestCallContact.reset();
    m_DialpadContact.reset();
    // The card was made without a parent, so nothing else in this window would delete it. If it is
    // already gone, the pointer is null and deleting null does nothing.
    delete m_ContactMouseOver.data();
}

// Works out size first, then position, then the widths of the two areas, since a stored position
// is judged with the final size. A value that is missing, not a number or not above zero falls
// back to a default one by one; a bad height does not discard a good width.
MainWindow::Geometry MainWindow::storedGeometry(int defaultHeight)
{
    Geometry geometry;
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without any screen a plain area of 1024 by 768 stands in, so the limits below still have
    // something to work with.
    const QRect available = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    int width = 0;
    int height = 0;
    if (!storedInt(WindowWidth, &width) || width <= 0)
        width = kMinimumWidth;
    if (!storedInt(WindowHeight, &height) || height <= 0)
        height = defaultHeight;
    // The upper limit is never below the minimum, as qBound needs. A stored 1920 on a screen with
    // 1366 available becomes 1366, and on one with 600 available the result is 628, the minimum,
    // even though that is wider than the screen.
    width = qBound(kMinimumWidth, width, qMax(kMinimumWidth, available.width()));
    height = qBound(kMinimumHeight, height, qMax(kMinimumHeight, available.height()));
    geometry.rect = QRect(0, 0, width, height);
    // The centred place is the starting point and is replaced below only by a stored position that
    // can be used.
    geometry.rect.moveCenter(available.center());

    int x = 0;
    int y = 0;
    // Both coordinates must be readable. The pair 0, 0 counts as no stored position, so a window
    // saved there opens centred; 0, 50 is used.
    if (storedInt(WindowX, &x) && storedInt(WindowY, &y) && !(x == 0 && y == 0)) {
        const QRect stored(QPoint(x, y), geometry.rect.size());
        // Guards against a position on a monitor that has been unplugged since, where the user
        // could not take hold of the window. centred tells the caller which of the two cases it
        // got.
        if (reachable(stored)) {
            geometry.rect = stored;
            geometry.centred = false;
        }
    }

    int communication = 0;
    // Compared with the limited width, not the stored one. A saved area of 900 in a window cut
    // down to 800 is dropped and the preset width stays; in a window of 1000 it is taken.
    if (storedInt(CommunicationAreaWidth, &communication) && communication > 0 && communication <= width)
        geometry.communicationAreaWidth = communication;
    // The left area starts as wide as the saved window was.
    int saved = 0;
    // The stored value just decides whether there was a saved window; the width used is the
    // limited one. Saved 1920 and limited to 1366 gives 1366, and nothing saved gives 404.
    geometry.leftAreaWidth = storedInt(WindowWidth, &saved) && saved > 0 ? width : kDefaultLeftAreaWidth;
    return geometry;
}

Ulm::Configuration::Config* MainWindow::config() const
{
    // Null without a client. configValue turns that into an invalid value and configBool into
    // false, so features that depend on a flag are off then.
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
    // Numbers count as on when they are not 0. Types are listed one by one because QVariant's own
    // conversion would be too generous with text.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toBool();
    case QMetaType::QString:
        // An exact comparison: "true" and "1" are on, while "True", "yes" and "on" are off.
        // QVariant's toBool would take every text but an empty one, "0" and "false" as true.
        return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
    default:
        return false;
    }
}

Ulm::Data::UserLocalDataDb* MainWindow::userData() const
{
    // The database belongs to the session, so it is asked for at each use and not kept, and it is
    // null without a session.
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

// Expects a list of pairs of language and number and returns the number for the language, or else
// the first usable one. With en/111 and ja/222, "ja" gives 222 and "fr" gives 111. An empty list
// gives an empty text.
QString MainWindow::testCallNumber(const QVariant& pairs, const QString& language)
{
    QString fallback;
    const QVariantList list = pairs.toList();
    for (const QVariant& item : list) {
        const QStringList pair = item.toStringList();
        // Entries that are not exactly a pair, or whose number is empty, are passed over. They
        // neither match a language nor become the fallback.
        if (pair.size() != 2 || pair.at(1).isEmpty())
            continue;
        if (pair.at(0) == language)
            return pair.at(1);
        // Kept for the first usable pair only, so the order of the configuration decides which
        // number serves the languages that are not listed.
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
    // The language is read at each call and not remembered, which lets preferencesChanged pick up
    // a new one. A missing setting counts as English.
    const QString language =
        Ulm::Setting::Settings::applicationSettings().value(Language, QStringLiteral("en")).toString();
    return testCallNumber(pairs, language);
}

void MainWindow::setupTestCallContact()
{
    const QString number = currentTestCallNumber();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    // Without a number or a contact store no test contact is made. The members stay null, and
    // testCallTriggered and preferencesChanged check for that.
    if (number.isEmpty() || !contacts)
        return;
    m_TestCallContact = contacts->createContact(-1);
    if (!m_TestCallContact)
        return;
    // Marked as temporary since it exists to carry the test number and is no entry of the user's
    // own contacts.
    m_TestCallContact->setTemporary(true);
    // The number goes into property 27; testCallTriggered names the same property as the one to
    // call. The two places must agree.
    m_TestCallContact->setPropertyValue(27, number);
    if (m_Factory) {
        m_TestCallActionsProvider = m_Factory->createActionsProvider(this, true, config());
        if (m_TestCallActionsProvider) {
            // Accepts the two call actions that testCallTriggered asks for. The accepted actions
            // are set before the source, so the provider already knows them when it meets the
            // contact.
            m_TestCallActionsProvider->setAcceptedActions(
                    {Ulm::Actions::Action::AudioCall, Ulm::Actions::Action::VideoCall}, false);
            m_TestCallActionsProvider->setActionSource(m_TestCallContact.data());
        }
    }
}

// Makes the provider that the dial pad's buttons model takes as its source in the constructor,
// limited to a fixed list of action ids. commActionTriggered has two variants, so the connection
// casts to the one that also takes the source; connectMenuHandler picks the one without it.
void MainWindow::createStatusBarActionProvider()
{
    if (m_Factory)
        m_StatusBarActionsProvider = m_Factory->createActionsProvider(this, true, config());
    if (m_StatusBarActionsProvider) {
        using Id = Ulm::Actions::Action::Id;
        m_StatusBarActionsProvider->setAcceptedActions(
            {Id(3), Id(4), Id(6), Id(5), Id(18), Id(19), Id(23), Id(8), Id(41)}, false);
    }
    using ProviderAction = void (MainWindow::*)(Ulm::Actions::ActionData&, Ulm::Actions::Source&);
    ::Ulm::Detail::connectChecked(
        "m_StatusBarActionsProvider, &Ulm::Actions::Provider::actionTriggered, this, &MainWindow::commActionTriggered",
        m_StatusBarActionsProvider, &Ulm::Actions::Provider::actionTriggered, this,
        static_cast<ProviderAction>(&MainWindow::commActionTriggered));
}

void MainWindow::testCallTriggered()
{
    if (!m_TestCallActionsProvider)
        return;
    // A video test call where the core offers video, else an audio one, to the test number.
    using Ulm::Actions::Action;
    // Video is taken if its action exists and is enabled. In all other cases the audio action is
    // used, whether enabled or not; if that is missing too, a warning is logged and nothing is
    // called.
    Action* video = m_TestCallActionsProvider->getActionById(Action::VideoCall);
    Action* action = video && video->isEnabled() ? video : m_TestCallActionsProvider->getActionById(Action::AudioCall);
    if (!action) {
        qCWarning(appUi) << "Test call: the core offers no call on the test number";
        return;
    }
    Ulm::Actions::ActionData data(action->getId());
    // Tells the action which number of the contact to call: the first entry, index 0, of property
    // 27, where setupTestCallContact put it.
    data.setContactPropertyType(27);
    data.setContactPropertyTypeIndex(0);
    action->trigger(data);
}

void MainWindow::preferencesChanged()
{
    // A language change can select another test number, so the existing contact gets it anew. A
    // contact is not made here: if there was no number at the start, there is still no test
    // contact now.
    if (m_TestCallContact)
        m_TestCallContact->setPropertyValue(27, currentTestCallNumber());
}

void MainWindow::saveShortcutForWindows(QString shortcut)
{
    // Stored before the shortcut dialling is told, so that it finds the new keys when it looks
    // them up.
    setUserSetting(HighlightShortcut, shortcut);
    m_HighlightShortcut = shortcut;
    // The shortcut dialling takes the new key sequence.
    if (Ulm::Services::ShortcutDialController* dial = m_Session ? m_Session->shortcutDialController() : nullptr)
        dial->shortcutKeySequenceChanged();
}

void MainWindow::showOfflineContactsTriggered(bool show)
{
    // Done before the filter changes, since a selected contact may be among those that vanish from
    // the list and actions would go on working on a row no longer visible.
    if (m_ContactSelectionHandler)
        m_ContactSelectionHandler->clearSelection();
    QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    // The cast gives null for a missing model as well as for one of another class, and the filter
    // is skipped then. The choice is stored and announced all the same.
    if (auto* groups = qobject_cast<Ulm::Models::ContactListModel*>(store ? store->getGroupsModel() : nullptr))
        groups->setFilter(show ? 0 : 16);
    setUserSetting(ShowOfflineContacts, show);
    m_ShowOfflineContacts = show;
    emit showOfflineContactsChanged();
}

void MainWindow::processSingleClickModeChanged()
{
    emit singleClickModeChanged(singleClickMode());
    // When single-click mode comes on while the settings view is in front, the settings are opened
    // as a tab by the window manager. Switching the mode off, or being in another view, just sends
    // the signal.
    if (singleClickMode() && m_CurrentView == QLatin1String("settingsView") && m_CommsWindowManager)
        m_CommsWindowManager->openTabSettings();
}

void MainWindow::onVoiceMessageCountChanged(int count)
{
    // The count is connected earlier in the constructor than the badge handler is made, so a count
    // can arrive before there is a handler for it.
    if (!m_BadgeHandler)
        return;
    m_BadgeHandler->setVoicemailCount(count);
    // The handler's own signals are emitted from here after the count is set, so that bindings
    // read the new number.
    emit m_BadgeHandler->voiceMailCountChanged();
    emit m_BadgeHandler->badgeCountChanged();
}

void MainWindow::desktopResized(int)
{
    emit screenInfoChanged();
}

void MainWindow::desktopScreenCountChanged(int)
{
    emit screenInfoChanged();
}

void MainWindow::updateDarkMode()
{
    Style* style = Style::instance();
    // Leaves the method when there is no style object; darkModeChanged is not sent in that case.
    TESSEL_ASSERT_RETURN(style);
    const bool dark = isDarkModeEnabled();
    // The derived colours are worked out again just for a real change. The first call from the
    // constructor with an unchanged mode thus costs next to nothing.
    if (style->m_darkMode != dark) {
        style->m_darkMode = dark;
        style->updateDerivedColors(false);
        // Colour bindings can exist only once the shared QML engine does. Before that the new
        // colours are simply in place when the first page reads them.
        if (Utils::SharedQmlEngineHelper::getSharedQmlEngine())
            emit style->colorsChanged();
    }
    // Sent even if the style already had the right mode, so that bindings on the window's own
    // property follow the setting.
    emit darkModeChanged();
}

void MainWindow::createBlfWindow(bool blfAvailable)
{
    qCInfo(appUi).nospace() << "blfAvailable: " << blfAvailable;
    // Recorded before the tests below, so it tells what was reported and not whether the
    // connections were made.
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
    // The first information switches the support on, and nothing here switches it off. Further
    // ones leave at this test, so the signal is sent once.
    if (m_IsBLFSupported)
        return;
    m_IsBLFSupported = true;
    emit blfSupportedStatusChanged();
}

QObject* MainWindow::ownContact() const
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    return contacts ? contacts->getOwnContact() : nullptr;
}

bool MainWindow::singleClickMode() const
{
    // The setting object is made late in the constructor, so the test covers a question asked
    // before that. A stored true means that the mode is on, despite the name of its key.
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
    // Without a session the result is an empty text and not "/WebCache", which would be a path at
    // the root of the file system.
    TESSEL_ASSERT_RETURN_VALUE(m_Session, QString());
    return m_Session->getDataPath() + QStringLiteral("/WebCache");
}

QString MainWindow::firstQuickRespondMessage() const
{
    // The default text is translated at each read and not stored, so an unset message follows a
    // change of language, whereas a text of the user's own is returned as it is. The other two
    // messages work the same way.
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
    // The core remembers the last call placed; before that, the dial pad's last number.
    Ulm::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    const QString dialed = comms ? comms->getLastDialedNumber() : QString();
    return dialed.isEmpty() ? property("dialpadText").toString() : dialed;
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
    // Signing out from the window triggers the menu's own action, so both ways run the same steps.
    // A disabled action ignores the trigger.
    if (QAction* signOut = m_MenuActionProvider ? m_MenuActionProvider->getAction(Providers::MenuActionId::ActionSignOut)
                                                : nullptr)
        signOut->trigger();
}

// The hover card shows only over the window the user works in.
void MainWindow::showContactMouseOver(QVariant contact)
{
    // The value comes from QML and may hold no object, for instance when a delegate is just being
    // removed; the result is null then and the card is left as it is.
    QObject* object = contact.value<QObject*>();
    if (m_ContactMouseOver && object && QGuiApplication::focusWindow() == this)
        m_ContactMouseOver->setContact(object, false, QString(), QString(), false, false);
}

void MainWindow::showChatContactMouseOver(QVariant contact, QString message, QString timestamp,
                                          bool isArchivedConversation, bool isVorra)
{
    QObject* object = contact.value<QObject*>();
    if (m_ContactMouseOver && object && QGuiApplication::focusWindow() == this)
        m_ContactMouseOver->setContact(object, false, message, timestamp, isArchivedConversation, isVorra);
}

void MainWindow::showSpaceMouseOver(QVariant conversation, QString message, QString timestamp,
                                    bool isArchivedConversation, bool isConferoSpace)
{
    QObject* object = conversation.value<QObject*>();
    // Spaces are handed over as a conversation and not as a contact, which is why this is a
    // separate call with the same conditions as the two methods above.
    if (m_ContactMouseOver && object && QGuiApplication::focusWindow() == this)
        m_ContactMouseOver->setConversation(object, message, timestamp, isArchivedConversation, isConferoSpace);
}

// Japanese names sort by their reading now: the contact lists sort again (those not made yet
// sort when they are).
void MainWindow::onFuriganaSelectedChanged()
{
    // Position 3 is the sort proxy over the grouped contacts, which the main list shows. value
    // gives null as long as the proxies are not made, and the directory's two may be missing for
    // good; the test in the loop covers both.
    for (QSortFilterProxyModel* proxy :
         {static_cast<QSortFilterProxyModel*>(m_ContactSortProxies.value(3)),
          static_cast<QSortFilterProxyModel*>(m_DirectorySortProxy),
          static_cast<QSortFilterProxyModel*>(m_DirectorySortProxy2)}) {
        if (proxy)
            proxy->invalidate();
    }
}

void MainWindow::cbSessionClosed()
{
    // A local object that logs the end of the method. It lives on the stack and not in the window,
    // so it can still finish after the window has deleted itself.
    Hx::TraceScope trace("AppLogger", "QML::MainWindow::cbSessionClosed");
    // The window lives for its session only; nothing touches it after this.
    delete this;
}

void MainWindow::setDefaultCallAction(Ulm::Actions::Action::Id defaultCallAction)
{
    m_DefaultCallAction = defaultCallAction;
    if (m_ActionsProvider)
        m_ActionsProvider->setDefaultCallAction(defaultCallAction);
}

// The session's own signals: voicemails, greetings, presence, its service connections and errors.
void MainWindow::connectSessionObjects()
{
    // The caller has made sure that there is a session; it is not tested here.
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();
    // Signal and slot are matched by the text of their parameter types while the program runs. A
    // type spelled differently from its declaration gives a warning in the log and no connection,
    // but no compile error.
    connect(session, SIGNAL(sendVoicemailList(QList<Ulm::Data::Call::TimeLineInfo*>)), this,
            SLOT(addVoicemailList(QList<Ulm::Data::Call::TimeLineInfo*>)));
    connect(session, SIGNAL(deletedVoicemailMessage(QString, Ulm::Communications::DeleteStatus)), this,
            SLOT(onDeletedVoicemailMessage(QString, Ulm::Communications::DeleteStatus)));
    connect(session, SIGNAL(activeVoicemailGreetingChanged(Ulm::Communications::GreetingsData*)), this,
            SLOT(onActiveVoicemailGreetingChanged(Ulm::Communications::GreetingsData*)));
    connect(session, SIGNAL(savingVoicemailSettingFailed()), this, SLOT(onSavingVoicemailSettingFailed()));
    connect(session, SIGNAL(enableGUIComponents(bool)), this, SLOT(onEnableGUIComponents(bool)));
    connect(session, SIGNAL(vvmGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType)), this,
            SLOT(onVVMGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType)));
    connect(session, SIGNAL(contactPresenceUpdated()), this, SLOT(onContactPresenceUpdated()));
    connect(session,
            SIGNAL(subSessionStateChanged(Ulm::Sessions::SessionManagerBase*, const Ulm::Sessions::SubSession*,
                                          Ulm::Sessions::SubSession::State)),
            this,
            SLOT(subSessionStateChanged(Ulm::Sessions::SessionManagerBase*, const Ulm::Sessions::SubSession*,
                                        Ulm::Sessions::SubSession::State)));
    connect(session, SIGNAL(showGenericError()), this, SLOT(onShowGenericError()));
}

// Requests to the timeline and its answers; the core's slot names are its own.
void MainWindow::connectTimeline()
{
    // Two directions: the window's filter and meeting signals go to the timeline, and the
    // timeline's orders to delete or deselect entries come back to the window.
    if (m_TimelineModel) {
        ULM_CONNECT(this, SIGNAL(callLogFilterChanged(Ulm::Data::Comms::CallLogDirection)), m_TimelineModel,
                    SLOT(callLogFilterChanged(Ulm::Data::Comms::CallLogDirection)));
        ULM_CONNECT(this, SIGNAL(messageTypeFilterChanged(Ulm::Data::Comms::MessageType)), m_TimelineModel,
                    SLOT(messageTypeFilterChanged(Ulm::Data::Comms::MessageType)));
        // The slot's unusual spelling is part of its name. Changing it just here would still
        // compile, but the connection would be missing at run time.
        ULM_CONNECT(this, SIGNAL(voicemailTypeFilterChanged(Ulm::Data::Comms::VisualVoicemailType)),
                    m_TimelineModel, SLOT(voicemailTypeFilterChagned(Ulm::Data::Comms::VisualVoicemailType)));
        ULM_CONNECT(this, SIGNAL(blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType)), m_TimelineModel,
                    SLOT(blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType)));
        ULM_CONNECT(this, &MainWindow::fetchCallLogs, m_TimelineModel, &Ulm::Models::Timeline::fetchCallLogs);
        ULM_CONNECT(this, SIGNAL(meetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo*)), m_TimelineModel,
                    SLOT(onMeetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo*)));
        ULM_CONNECT(this, SIGNAL(customMeetingDeleted(int)), m_TimelineModel, SLOT(onCustomMeetingDeleted(int)));
        ULM_CONNECT(this, SIGNAL(customMeetingSaved()), m_TimelineModel, SLOT(onCustomMeetingSaved()));

        ULM_CONNECT(m_TimelineModel, SIGNAL(deleteTimelineCallIds(QList<int>)), this,
                    SLOT(deleteTimelineCallIds(QList<int>)));
        ULM_CONNECT(m_TimelineModel, SIGNAL(deleteTimelineChatIds(QStringList)), this,
                    SLOT(deleteTimelineChatIds(QStringList)));
        ULM_CONNECT(m_TimelineModel, SIGNAL(removeSelectedItemFromPanelC(QStringList)), this,
                    SLOT(removeSelectedItemFromPanelC(QStringList)));
        ULM_CONNECT(m_TimelineModel, SIGNAL(clearSelectedTimelineEntry()), this,
                    SLOT(onClearSelectedTimelineEntry()));
    } else {
        ::Ulm::nullReceiver("(m_TimelineModel)");
    }
    // Without voicemail in the configuration neither the refresh nor the two failure reports are
    // connected, so refreshVoiceMails has no effect on the timeline.
    if (configBool(Voicemail) && m_TimelineModel) {
        ULM_CONNECT(this, &MainWindow::refreshVoiceMails, m_TimelineModel, &Ulm::Models::Timeline::refreshVoiceMails);
        ULM_CONNECT(m_TimelineModel, &Ulm::Models::Timeline::voicemailDeleteFailed, this,
                    &MainWindow::deleteVoicemailsFailed);
        ULM_CONNECT(m_TimelineModel, &Ulm::Models::Timeline::voicemailSetReadStatusFailed, this,
                    &MainWindow::settingVoicemailsReadStatusFailed);
    }
}

// New chat messages, and the message handler's conversation events (queued: the handler reports
// them from inside its own updates).
void MainWindow::connectChat()
{
    // The method relies on the constructor calling it with a session in place. Without a chat
    // controller, or further down without a message handler, the remaining connections are left
    // out.
    Ulm::Controllers::KrwChatController* chats = m_Session->krwChatController();
    if (!chats)
        return;
    ULM_CONNECT(chats, SIGNAL(newMessage(QString, QStringList, QString)), this,
                SLOT(chatMessageReceived(QString, QStringList, QString)));
    Ulm::Communications::KrMessageHandler* messages = chats->getChatMessageHandler();
    if (!messages)
        return;
    // Made before the handler's events are connected, and made here and not in the constructor's
    // body since it needs the message handler.
    m_ChatAttachmentImageHandler = new Utils::KRChatAttachmentImageHandler(messages, 1, this);
    // Queued events are delivered from the event loop, with their arguments copied. The argument
    // type must therefore be known to Qt's meta-type system, and the slot must expect that the
    // conversation may have changed again since.
    ULM_CONNECT(messages, SIGNAL(krConversationUpdated(Ulm::Data::MessageWithContext::Data)), this,
                SLOT(conversationUpdated(Ulm::Data::MessageWithContext::Data)), Qt::QueuedConnection);
    ULM_CONNECT(messages, SIGNAL(krConversationLoaded(Ulm::Data::MessageWithContext::Data)), this,
                SLOT(conversationLoaded(Ulm::Data::MessageWithContext::Data)), Qt::QueuedConnection);
    // A conversation that comes into the history above the open one (a new one, or one that got
    // a newer message and went up) shifts the rows: the open one stays the marked row.
    if (m_TimelineModel) {
        // Removing and inserting rows are both watched, because an entry that moves up can arrive
        // as one of each. Running queued, the correction looks at the rows after the model has
        // finished its change and not in the middle of it.
        connect(m_TimelineModel, &QAbstractItemModel::rowsInserted, this, &MainWindow::keepMarkedConversation,
                Qt::QueuedConnection);
        connect(m_TimelineModel, &QAbstractItemModel::rowsRemoved, this, &MainWindow::keepMarkedConversation,
                Qt::QueuedConnection);
    }
    ULM_CONNECT(messages, SIGNAL(showFileError(QString, QString)), this, SLOT(showFileErrorReceived(QString, QString)),
                Qt::QueuedConnection);
    ULM_CONNECT(messages, SIGNAL(showLineNotice(QString, QString)), this, SLOT(lineNoticeReceived(QString, QString)),
                Qt::QueuedConnection);
    ULM_CONNECT(messages, SIGNAL(showAppUpgradePopup(QString, QString)), this,
                SLOT(onShowAppUpgradePopup(QString, QString)), Qt::QueuedConnection);
    // This connection is direct where threads allow, unlike those above, and its result is kept to
    // be written to the log.
    const bool reset = connect(messages, &Ulm::Communications::KrMessageHandler::resetSelfBadgeCount, this,
                               &MainWindow::onResetSelfBadgeCount);
    qCDebug(appUi).noquote() << "**** MARK MSG READ API: reset badge count connection success ? - "
                             << (reset ? "true" : "false");
}

// The application's menu actions that the window answers; each only when it exists.
void MainWindow::connectMenuActions(Providers::MenuActionProvider* menuActionProvider)
{
    // Gives null for a missing provider and for a missing action alike, so each use below needs a
    // single test.
    auto action = [menuActionProvider](Providers::MenuActionId::Value id) -> QAction* {
        return menuActionProvider ? menuActionProvider->getAction(id) : nullptr;
    };
    // Queued so that the settings page opens after the click on the menu has been dealt with. The
    // arguments are page, section and item as in the error model's signal: page 2 for incoming
    // calls here, page 3 for outgoing ones below.
    if (QAction* incoming = action(Providers::MenuActionId::ActionSettingsIncomingCalls))
        ULM_CONNECT(incoming, &QAction::triggered, this, [this] { emit openSettingsPage(2, -1, -1); },
                    Qt::QueuedConnection);
    if (QAction* outgoing = action(Providers::MenuActionId::ActionSettingsOutgoingCalls))
        ULM_CONNECT(outgoing, &QAction::triggered, this, [this] { emit openSettingsPage(3, -1, -1); },
                    Qt::QueuedConnection);
    // triggered carries the new tick of the entry, which is passed on unchanged, so the window
    // follows the menu and does not toggle by itself.
    if (QAction* onTop = action(Providers::MenuActionId::ActionAlwaysOnTop))
        ULM_CONNECT(onTop, &QAction::triggered, this, [this](bool checked) { setAlwaysOnTop(checked); });
    ULM_CONNECT(Ulm::Utils::UserSettingChangeHelper::Instance(), &Ulm::Utils::UserSettingChangeHelper::contactSortOrderChanged,
                this, &MainWindow::contactSortByNameChanged);
    if (QAction* testCall = action(Providers::MenuActionId::ActionTestCall))
        ULM_CONNECT(testCall, &QAction::triggered, this, &MainWindow::testCallTriggered);
    if (QAction* queues = action(Providers::MenuActionId::ActionCallCenterQueues))
        ULM_CONNECT(queues, &QAction::triggered, this, &MainWindow::openCallCenterQueuesSettings);
}

void MainWindow::reconnectionStateChanged(int)
{
    emit networkStatusChanged();
}

void MainWindow::handleVoicemailDeleteKeyAction(int key)
{
    // Other keys are ignored; the caller can pass on any key without sorting them first.
    if (key == Qt::Key_Delete)
        deleteVoiceMails();
}

// The chat connection is up when its service connection reports state 3.
void MainWindow::onXmppConnectStateChanged(const Ulm::Sessions::SubSession* subSession)
{
    if (!m_Session || !subSession)
        return;
    const bool connected = subSession->state() == Ulm::Sessions::SubSession::Connected;
    // A report that changes nothing ends here. It also leaves the offline mode alone, which the
    // part below ends.
    if (m_XmppConnected == connected)
        return;
    m_XmppConnected = connected;
    // The first real change of the connection, up or down, ends the offline mode. The flag is
    // cleared before the signal goes out, so listeners read the new value.
    if (m_OfflineMode) {
        m_OfflineMode = false;
        emit offlineModeChanged();
    }
    emit xmppConnectStateChanged();
}

// Each call adds one more connection of the helper's configure action.
void MainWindow::presenceRulesEnabled()
{
    Utils::PresenceHelper* helper = m_Factory ? m_Factory->getPresenceHelper() : nullptr;
    if (!helper)
        return;
    helper->createConfigureAction();
    ULM_CONNECT(helper, &Utils::PresenceHelper::configureActionTriggered, this, &MainWindow::openPresenceRules);
}

// The availability-rules screen is not part of this program.
void MainWindow::openPresenceRules() {}

void MainWindow::openCallCenterQueuesSettings()
{
    emit openSettingsPage(5, 32, -1);
}

void MainWindow::onOpenAdvancedPresenceDialog()
{
    // The model is made at the first opening and kept. The connection to the presence helper lies
    // within this branch, so opening the dialog again neither adds a second one nor loses the
    // numbers gathered.
    if (!m_RecentNumbersModel) {
        m_RecentNumbersModel = new Models::RecentNumbersModel(
            userData(), m_Session ? m_Session->getCountryCodeDataRetriever() : nullptr,
            m_Session ? m_Session->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(),
            m_Session ? m_Session->searchController() : nullptr, this);
        emit recentNumbersModelChanged();
        if (Utils::PresenceHelper* presence = m_Factory ? m_Factory->getPresenceHelper() : nullptr) {
            // The transfer number set at present is added by hand, as the connection below brings
            // later changes only.
            if (Ulm::Presence::PresenceData* own = presence->presenceData())
                m_RecentNumbersModel->addOwnPresenceTransferNumber(own->getTransferNumber());
            ULM_CONNECT(presence, &Utils::PresenceHelper::ownPresenceTransferNumberChanged, m_RecentNumbersModel,
                        &Models::RecentNumbersModel::addOwnPresenceTransferNumber);
        }
    }
    // The dialog is marked as shown before the window comes to the front, so that it is already
    // there when the user sees the window.
    setShowNordicPresenceDialog(true);
    doShowAndActivate(true);
}

QObject* MainWindow::recentNumbersModel() const
{
    return m_RecentNumbersModel;
}

void MainWindow::setShowNordicPresenceDialog(bool show)
{
    // Sending the signal for an unchanged value could send a two-way QML binding round in circles,
    // so equal values end here.
    if (show == m_ShowNordicPresenceDialog)
        return;
    m_ShowNordicPresenceDialog = show;
    emit showNordicPresenceDialogChanged(show);
}

QAbstractItemModel* MainWindow::advPresenceContactModel() const
{
    if (!m_AdvPresenceSearchManager) {
        Ulm::failedAssertion("m_AdvPresenceSearchManager", Ulm::FailedAssertion::ReturnValue, Q_FUNC_INFO, __FILE__);
        return nullptr;
    }
    return nullptr;
}

QObject* MainWindow::advPresenceSearchManager() const
{
    return nullptr;
}

void MainWindow::clearConflictList()
{
    if (m_ConflictListModel)
        m_ConflictListModel->clearData();
}
void MainWindow::onEnableGUIComponents(const bool&) {}
// The core has stored the new sort field: the lists of the view in front sort again (those not
// made yet sort when they are).
void MainWindow::contactSortByNameChanged()
{
    // Sorting again is done for the view in front alone, which saves sorting lists the user does
    // not see. A proxy that is not made yet is null here and skipped.
    if (m_CurrentView == QLatin1String("contactsView")) {
        if (Ulm::Models::ContactGroupSortProxy* contacts = m_ContactSortProxies.value(3))
            contacts->updatePrimarySortField();
    } else if (m_CurrentView == QLatin1String("directoryView")) {
        if (m_DirectorySortProxy)
            m_DirectorySortProxy->updatePrimarySortField();
        if (m_DirectorySortProxy2)
            m_DirectorySortProxy2->updatePrimarySortField();
    }
    // Sent whatever the view is; the constructor passes it on to the window manager, so that the
    // communication windows follow the new order too.
    emit primarySortFieldChanged();
}

// A menu entry ends where the matching button of the window's page ends.
void MainWindow::connectMenuHandler()
{
    using Utils::MenuHandler;
    // The menus go out through the base class's signals, so the page opens those of the menu
    // handler the same way as those of any other window.
    ULM_CONNECT(m_MenuHandler, &MenuHandler::aboutToOpenMenu, this, &Window::aboutToOpenMenu);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::openMenu, this, &Window::openMenu);
    using MenuAction = void (MainWindow::*)(Ulm::Actions::ActionData&);
    ::Ulm::Detail::connectChecked("m_MenuHandler, &Utils::MenuHandler::commActionTriggered, this, "
                                  "&MainWindow::commActionTriggered",
                                  m_MenuHandler, &MenuHandler::commActionTriggered, this,
                                  static_cast<MenuAction>(&MainWindow::commActionTriggered));
    ULM_CONNECT(m_MenuHandler, &MenuHandler::startVorra, this, &MainWindow::emitStartVorra);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::crossLaunchRoom, this, &MainWindow::crossLaunchRoom);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::changeAvatarTriggered, this, &MainWindow::changeAvatar);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::clearAvatarTriggered, this, &MainWindow::clearAvatar);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::newChatTriggered, this, &MainWindow::onNewChatTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::newSpaceTriggered, this, &MainWindow::onNewSpaceTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::newContactTriggered, this, &MainWindow::onNewContactTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::addGroupTriggered, this, &MainWindow::onNewGroupTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::addContactsToGroup, this, &MainWindow::addContactsToGroupTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::removeContactsFromGroup, this,
                &MainWindow::removeContactsFromGroupTriggered);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::removeContactsTriggered, this, &MainWindow::removeContactsTriggered);
    // These four clearing requests go directly to the timeline, since they need neither a
    // selection nor a question to the user. The two deletions after them go through the window's
    // own methods.
    ULM_CONNECT(m_MenuHandler, &MenuHandler::clearMissedCallsAndVoiceMails, m_TimelineModel,
                &Ulm::Models::Timeline::clearMissedCallsAndVoiceMails);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::clearMissedChats, m_TimelineModel,
                &Ulm::Models::Timeline::clearMissedChatItems);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::clearMissedCalls, m_TimelineModel,
                &Ulm::Models::Timeline::clearMissedCalls);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::clearUnreadVoiceMails, m_TimelineModel,
                &Ulm::Models::Timeline::clearUnreadVoiceMails);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::deleteVoiceMails, this, &MainWindow::deleteVoiceMails);
    ULM_CONNECT(m_MenuHandler, &MenuHandler::deleteHistoryEntry, this, &MainWindow::deleteHistoryEntry);
}

void MainWindow::emitStartVorra()
{
    emit startVorra(QString());
}

void MainWindow::clearAvatar()
{
    qCDebug(appUi) << "QML::MainWindow::clearAvatar entry";
    QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    // Contact number 0 is asked for as the user's own. If the store, the contact or its presence
    // is missing, nothing is cleared and just the entry and exit lines appear in the log.
    Ulm::Contacts::IContact* own = store ? store->getContact(0) : nullptr;
    if (Ulm::Presence::PresenceData* presence = own ? own->getPresence() : nullptr) {
        qCInfo(appUi) << "Contact obj ok.";
        presence->clearAvatar();
    }
    qCDebug(appUi) << "QML::MainWindow::clearAvatar exit";
}
void MainWindow::addContactsToGroupTriggered(int groupId)
{
    if (!m_ContactSelectionHandler)
        return;
    for (QObject* object : m_ContactSelectionHandler->selection()) {
        // The selection holds plain objects, and those that are no contacts are passed over. The
        // group itself is not checked here.
        if (auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object))
            contact->joinGroup(groupId);
    }
}
void MainWindow::removeContactsFromGroupTriggered(int groupId)
{
    if (!m_ContactSelectionHandler)
        return;
    for (QObject* object : m_ContactSelectionHandler->selection()) {
        if (auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object))
            contact->leaveGroup(groupId);
    }
}
// The selected contacts go after the user confirms: those of the search page in front when it
// lists contacts, else those of the contact list.
void MainWindow::removeContactsTriggered()
{
    // The cast gives null if the search has no page in front or if its page lists history entries.
    // The contact list's handler is used then, so the selection the user sees decides.
    auto* handler = m_SearchManager ? qobject_cast<Utils::ContactSelectionHandler*>(m_SearchManager->getSelectionHandler())
                                    : nullptr;
    if (!handler)
        handler = m_ContactSelectionHandler;
    // The handler leaves out the selected contacts that cannot be removed. If none is left, the
    // method ends without asking the user anything.
    const QList<QObject*> contacts = handler ? handler->getRemovableSelectedContacts() : QList<QObject*>();
    if (contacts.isEmpty())
        return;
    // A single entry that is no contact is caught before the question, so the user is not asked
    // about something that cannot be deleted. In a longer list such entries are skipped in the
    // loop at the end.
    if (contacts.size() == 1 && !qobject_cast<Ulm::Contacts::IContact*>(contacts.first())) {
        qCCritical(appUi) << "Failed to cast as an IContact.";
        return;
    }
    const bool onTop = m_Factory && m_Factory->isWindowAlwaysOnTop();
    // No is the preset button, so pressing Enter by mistake deletes nothing. The question is kept
    // on top when the window is, or it could open hidden behind it.
    const int answer = Dialogs::MessageWindow::execQuestion(tr("Confirm Deletion"), removalQuestion(contacts), onTop,
                                                            QDialogButtonBox::Yes | QDialogButtonBox::No,
                                                            QDialogButtonBox::No);
    if (answer != QDialog::Accepted)
        return;
    QSharedPointer<Ulm::Contacts::Contacts> store = m_Session ? m_Session->contactsManager() : nullptr;
    if (!store)
        return;
    for (QObject* object : contacts) {
        auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
        if (!contact)
            continue;
        // The store removes by its own kind of pointer and not by the object from the selection. A
        // contact it gives no pointer for is passed over.
        if (const Ulm::Contacts::ContactPtr removed = store->getContactPtr(contact))
            store->removeContact(removed);
    }
}

namespace {
// The contact lists QML is given, each over its sort proxy (a position of m_ContactSortProxies):
// the main list, the dial pad's, the favourites, section C's and its favourites.
const QPair<const char*, int> kContactLists[] = {
    {"contacts", 3}, {"dialer", 4}, {"favorites", 7}, {"sectionC", 5}, {"sectionCFavorites", 6}};
} // namespace

// The contact lists of the main list, the dial pad, section C and the favourites, with their
// selection proxies and selection handlers, which QML is given; what they list (the searches,
// "My Contacts", and the sort proxies) is made when first needed (ensureContactLists).
void MainWindow::createContactLists()
{
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = session ? session->contactsManager() : nullptr;
    // The executives of an assistant (configuration value 485).
    if (contacts && configBool(kConfigExecutives)) {
        qCInfo(appUi) << "Creating executives model";
        // Model number 0x8000 is asked for only if the configuration names executives; otherwise
        // the member keeps its earlier value.
        m_ExecutivesModel = contacts->getModel(0x8000);
    }
    for (const auto& list : kContactLists)
        m_ListProxies.insert(QLatin1String(list.first), new Ulm::Models::SelectionHandler(this));

    // Made without a session too, with a null store; in that case the two connections that would
    // fill it are left out.
    m_TesselContactGroups = new Ulm::Models::TesselContactGroups(contacts.data(), this);
    if (Ulm::Contacts::KrwImportContactsManager* imports = session ? session->getRemoteContactsManager() : nullptr)
        connect(imports, &Ulm::Contacts::KrwImportContactsManager::krwRemoteContactSyncStateChanged,
                m_TesselContactGroups, &Ulm::Models::TesselContactGroups::krwTesselContactSynced);
    if (contacts)
        connect(contacts.data(), &Ulm::Contacts::Contacts::remoteContactsLoaded, m_TesselContactGroups,
                &Ulm::Models::TesselContactGroups::krwTesselContactsLoaded);

    // Gives one area its selection model and handler, both built on the area's selection proxy.
    // That proxy stays the same for the window's life and receives its source later, so QML and
    // the handlers can hold on to these objects before there is a single contact.
    auto contactHandler = [&](const QString& area) {
        Ulm::Models::SelectionHandler* proxy = m_ListProxies.value(area);
        auto* selection = new QItemSelectionModel(proxy, this);
        auto* handler = new Utils::ContactSelectionHandler(proxy, selection, contacts, this);
        proxy->setSelectionModel(selection);
        return handler;
    };
    m_ContactSelectionHandler = contactHandler(QStringLiteral("contacts"));
    m_DialerContactSelectionHandler = contactHandler(QStringLiteral("dialer"));
    m_FavoritesContactSelectionHandler = contactHandler(QStringLiteral("favorites"));
    // The contacts view lists section C's contacts, which its filters act on: its rows are
    // selected there, not in the main list.
    m_SectionCContactSelectionHandler = contactHandler(QStringLiteral("sectionC"));
    m_SectionCFavoritesSelectionHandler = contactHandler(QStringLiteral("sectionCFavorites"));
    Ulm::Models::SelectionHandler* mainList = m_ListProxies.value(QStringLiteral("contacts"));
    // A second selection model on the proxy that already serves the contacts. The main list can
    // show either kind of row, and chooseMainList decides which of the two selection models is in
    // use.
    m_ConversationSelectionHandler =
        new Utils::TimelineSelectionHandler(mainList, new QItemSelectionModel(mainList, this), this);

    // The contact list, section C and its favourites share one slot, while the dial pad and the
    // favourites area have their own, so their selections can be treated differently.
    ULM_CONNECT(m_ContactSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::contactSelectionChanged);
    ULM_CONNECT(m_SectionCContactSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::contactSelectionChanged);
    ULM_CONNECT(m_SectionCFavoritesSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::contactSelectionChanged);
    ULM_CONNECT(m_DialerContactSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::dialerContactSelectionChanged);
    ULM_CONNECT(m_FavoritesContactSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::favoriteContactSelectionChanged);
    ULM_CONNECT(m_ConversationSelectionHandler, &Utils::SelectionHandlerBase::selectionChanged, this,
                &MainWindow::conversationSelectionChanged);

    // The window's first frame shows no contact list: they fill once it is on the screen, before
    // the calling window and the start view (which QML makes then) look at them.
    ULM_CONNECT(this, &Window::firstFrameShownChanged, this, &MainWindow::ensureContactLists);
}

// What the contact lists list, made now when it is not yet: each sort proxy over its source
// (the three searches' groups, the grouped contacts, all contacts and the favourites), and each
// list over its sort proxy; then the choices the window made of them before.
void MainWindow::ensureContactLists()
{
    // The second flag is set by the destructor. Without it, a binding read during the window's end
    // could build all these models on a window that is being taken apart.
    if (m_ContactListsMade || m_ContactListsClosed)
        return;
    // Set before the work starts: a call that comes back here while the models are being made
    // returns at once, and chooseMainList, called at the end, acts directly and does not put its
    // choice off again.
    m_ContactListsMade = true;
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = session ? session->contactsManager() : nullptr;
    QAbstractItemModel* all = contacts ? contacts->getModel(3) : nullptr;
    QAbstractItemModel* favourites = contacts ? contacts->getModel(0x1003) : nullptr;

    // Three filters over the same contacts, so that three searches can each have their own text at
    // the same time. Each gets its own group below, and those groups take positions 0 to 2 of the
    // sort proxies.
    for (int i = 0; i < 3; ++i) {
        auto* filter = new Ulm::Models::SearchFilter(all, true, this);
        filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_ContactSearchFilters << filter;
    }
    for (Ulm::Models::SearchFilter* filter : qAsConst(m_ContactSearchFilters)) {
        auto* groups = new Ulm::Models::SearchGroups(config(), this);
        groups->addGroup(tr("My Contacts"), filter);
        m_ContactSearchGroups << groups;
    }
    // The order is fixed by the positions in kContactLists: 0 to 2 are the search groups, 3 the
    // grouped contacts, 4 and 5 all contacts, 6 and 7 the favourites. "dialer" with 4 therefore
    // shows all contacts and "favorites" with 7 the favourites. Inserting a source in the middle
    // would shift every list behind it.
    const QList<QAbstractItemModel*> sources{m_ContactSearchGroups.at(0), m_ContactSearchGroups.at(1),
                                             m_ContactSearchGroups.at(2), contacts ? contacts->getGroupsModel() : nullptr,
                                             all, all, favourites, favourites};
    for (QAbstractItemModel* source : sources) {
        auto* proxy = new Ulm::Models::ContactGroupSortProxy(session, this);
        proxy->setSourceModel(source);
        proxy->sort(0, Qt::AscendingOrder);
        m_ContactSortProxies << proxy;
    }
    // The sources are set after all proxies are made, because the lists refer to them by position.
    // at would stop a debug build on a position that does not exist.
    for (const auto& list : kContactLists)
        m_ListProxies.value(QLatin1String(list.first))->setSourceModel(m_ContactSortProxies.at(list.second));

    // Comes after the loop above, which has just given the main list its contacts; a choice
    // carried out earlier would be overwritten. The flag is cleared before the call.
    if (m_PendingMainList) {
        m_PendingMainList = false;
        chooseMainList(m_PendingMainListView);
    }
    if (m_PendingMainContactSort) {
        m_PendingMainContactSort = false;
        setMainContactSortSource(m_PendingMainContactSortView);
    }
}

Ulm::Models::ContactGroupSortProxy* MainWindow::contactSort(int position)
{
    // Asking for a proxy is enough to have the lists made. Once the window is closing they are not
    // made any more, and the result is null if they had not been before, as it is for a position
    // out of range.
    ensureContactLists();
    return m_ContactSortProxies.value(position);
}

Ulm::Models::SelectionHandler* MainWindow::contactList(const QString& area)
{
    // The proxy itself exists from the constructor on; this call makes sure it has its rows before
    // it is handed out. An unknown name gives null.
    ensureContactLists();
    return m_ListProxies.value(area);
}

// The main list at the start: the conversations on the home view (view type 0); the directory's
// search results on the directory view (6), when the directory search exists. Other views keep
// the contact list until the views switch it.
void MainWindow::chooseMainList(int viewType)
{
    // Before the lists are made, the choice waits for them.
    if (!m_ContactListsMade) {
        // One choice is remembered: a later call before the lists are made replaces the earlier
        // one, and the last view wins.
        m_PendingMainList = true;
        m_PendingMainListView = viewType;
        return;
    }
    Ulm::Models::SelectionHandler* mainList = m_ListProxies.value(QStringLiteral("contacts"));
    if (viewType == 0) {
        // The contact source is taken away, not merely hidden, and the conversations' selection
        // model takes over on the same proxy. Selections then reach conversationSelectionChanged
        // and not the contacts' slot.
        mainList->setSourceModel(nullptr);
        mainList->setSelectionModel(m_ConversationSelectionHandler->selectionModel());
    } else if (viewType == 6 && m_DirectorySortProxy) {
        // Directory results are contacts too, so the contacts' selection model is used and their
        // selection reaches contactSelectionChanged. Setting both again also undoes what the home
        // view's branch did to the proxy.
        mainList->setSourceModel(m_DirectorySortProxy);
        mainList->setSelectionModel(m_ContactSelectionHandler->selectionModel());
    }
}


QAbstractItemModel* MainWindow::communicationsModel() const
{
    return m_CommsWindowManager ? m_CommsWindowManager->communicationsModel() : nullptr;
}

QAbstractItemModel* MainWindow::tabbedCommunicationsModel() const
{
    return m_CommsWindowManager ? m_CommsWindowManager->tabbedCommunicationsModel() : nullptr;
}

} // namespace QML

namespace QML {

void MainWindow::holdHistoryOrder(bool held)
{
    // The member has the type of the base class, so the cast finds out whether the proxy is the
    // kind that can hold its order. Before the proxy is made the cast gives null and the call does
    // nothing.
    if (auto* proxy = qobject_cast<Utils::HeldOrderSelectionHandler*>(m_TimelineProxy))
        proxy->setHeld(held);
}

} // namespace QML
