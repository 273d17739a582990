#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Communications/GreetingsData.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Data/MessageWithContext.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/KrwNetwork/Enums.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "ui/pc/Utils/Settings/GeneralPageHandler.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Data/Comms.h"
#include "outside/ulm/Data/KrBLFInfo.h"
#include "ui/pc/libqml/window/Window.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Menu/MenuItem.h"

#include <QHash>
#include <QJsonArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QItemSelection>
#include <QPointer>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;
class QPoint;

namespace Ulm {
class Client;
namespace MediaEngine {
class MediaFilePlayer;
}
namespace Actions {
class Provider;
}
namespace Configuration {
class Config;
}
namespace Data {
class UserLocalDataDb;
}
namespace Models {
class ActiveCommsFilter;
class ActiveCommsModel;
class ConflictContactListModel;
class ContactGroupSortProxy;
class SearchFilter;
class SearchGroups;
class TesselContactGroups;
class TimelineFilter;
class SelectionHandler;
class Smileys;
class Timeline;
} // namespace Models
namespace Sessions {
class SessionManagerBase;
}
namespace Utils {
class AudioRecorder;
class SettingsValueBool;
} // namespace Utils
} // namespace Ulm
namespace Providers {
class Factory;
class MenuActionProvider;
} // namespace Providers
namespace Models {
class DialpadButtonsModel;
class ErrorInfoModel;
class LeftPaneButtonFilter;
class LeftPaneButtonsModel;
class RecentNumbersModel;
class TimeLineTabsModel;
} // namespace Models
namespace Utils {
class ActiveSelectionHandler;
class BadgeHandler;
class CallSettingsToolbarHelper;
class CommunicationsDragDropHandler;
class CommunicationsWindowManager;
class ContactSelectionHandler;
class KRChatAttachmentImageHandler;
class SelectionHandlerBase;
class MenuHandler;
class TimelineSelectionHandler;
class TimelineUiHelper;
namespace Search {
class SearchManager;
}
namespace Settings {
class SettingsModel;
}
} // namespace Utils

class QMenu;
class QQuickWindow;

namespace QML {

class ContactMouseOver;

// The window of a signed-in session: it builds the session's list models, selection handlers,
// search managers and helpers, wires them to the core, and keeps the user's main-window settings.
// The application makes it when the session opens, activates it (loads its page) and deletes it
// when the session closes; the destructor saves the window's geometry.
class MainWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(QObject* ownContact READ ownContact CONSTANT)
    Q_PROPERTY(QAbstractItemModel* communicationsModel READ communicationsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* tabbedCommunicationsModel READ tabbedCommunicationsModel CONSTANT)
    // The left pane's buttons as configured (role 298 the view type), and the same in their order
    // without the ones the user hid.
    Q_PROPERTY(QAbstractItemModel* leftpaneButtonsModel READ leftpaneButtonsItemModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* leftpaneButtonsSorted READ leftpaneButtonsSorted CONSTANT)
    Q_PROPERTY(int timelinefilterflag READ timelineFilterFlag NOTIFY timelineFilterFlagChanged)
    Q_PROPERTY(QString tesselContactGroupFilter READ tesselContactGroupFilter WRITE setTesselContactGroupFilter NOTIFY
                   tesselContactGroupFilterChanged)
    Q_PROPERTY(bool isSearchView READ isSearchView NOTIFY isSearchViewChanged)
    Q_PROPERTY(bool isDialerSearchView READ isDialerSearchView NOTIFY isDialerSearchViewChanged)
    Q_PROPERTY(bool isOnboardingVisible READ isOnboardingVisible NOTIFY isOnboardingVisibleChanged)
    Q_PROPERTY(bool hubEnabled READ hubEnabled NOTIFY hubEnabledChanged)
    Q_PROPERTY(int callLogFilter READ callLogFilter NOTIFY timelineFilterFlagChanged)
    Q_PROPERTY(int messageTypeFilter READ messageTypeFilter NOTIFY messageTypeFilterChanged)
    Q_PROPERTY(int voicemailTypeFilter READ voicemailTypeFilter NOTIFY voicemailTypeFilterChanged)
    Q_PROPERTY(int blfContactTypeFilter READ blfContactTypeFilter NOTIFY blfContactTypeFilterChanged)
    Q_PROPERTY(int contactTypeFilter READ contactTypeFilter NOTIFY contactTypeFilterChanged)
    Q_PROPERTY(int leftAreaWidth READ leftAreaWidth NOTIFY leftAreaWidthChanged)
    Q_PROPERTY(int communicationAreaWidth READ communicationAreaWidth NOTIFY communicationAreaWidthChanged)
    Q_PROPERTY(bool singleClickMode READ singleClickMode NOTIFY singleClickModeChanged)
    Q_PROPERTY(bool enableMessagingPreview READ enableMessagingPreview NOTIFY enableMessagingPreviewChanged)
    Q_PROPERTY(bool isDarkModeEnabled READ isDarkModeEnabled NOTIFY darkModeChanged)
    Q_PROPERTY(QString webCachePath READ getWebCachePath CONSTANT)
    Q_PROPERTY(QString firstQuickRespondMessage READ firstQuickRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString secondQuickRespondMessage READ secondQuickRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString thirdQuickRespondMessage READ thirdQuickRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString firstRespondMessage READ firstRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString secondRespondMessage READ secondRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString thirdRespondMessage READ thirdRespondMessage NOTIFY quickRespondMessageChanged)
    Q_PROPERTY(QString lastDialedNumber READ lastDialedNumber NOTIFY lastDialedNumberChanged)
    Q_PROPERTY(bool isNetworkAvailable READ isNetworkAvailable NOTIFY networkStatusChanged)
    Q_PROPERTY(QObject* settingsModel READ settingsModel CONSTANT)
    Q_PROPERTY(QString formCommunicationTitleChangeProperty READ formCommunicationTitleChangeProperty NOTIFY
                   formCommunicationTitleChangePropertyChanged)
    Q_PROPERTY(QString attachmentDownloadLocation READ attachmentDownloadLocation NOTIFY
                   attachmentDownloadLocationChanged)
    Q_PROPERTY(bool canShowOnboardingScreen READ canShowOnboardingScreen NOTIFY canShowOnboardingScreenChanged)
    Q_PROPERTY(bool isSignatureOn READ isSignatureOn CONSTANT)
    Q_PROPERTY(QString signatureText READ signatureText CONSTANT)
    Q_PROPERTY(QString highlightShortcut READ highlightShortcut CONSTANT)
    Q_PROPERTY(bool canShowOnHoldInfo READ canShowOnHoldInfo NOTIFY canShowOnHoldInfoChanged)
    Q_PROPERTY(bool isBLFSupported READ isBLFSupported NOTIFY blfSupportedStatusChanged)
    Q_PROPERTY(bool isWindowsOS READ isWindowsOS CONSTANT)
    Q_PROPERTY(QObject* smileys READ smileys CONSTANT)
    Q_PROPERTY(QObject* callSettingsToolbarHelper READ callSettingsToolbarHelper CONSTANT)
    Q_PROPERTY(QObject* badgeHandler READ badgeHandler CONSTANT)
    Q_PROPERTY(bool offlineMode READ offlineMode NOTIFY offlineModeChanged)
    // Screens, the calling window and the chat views.
    Q_PROPERTY(QString screenInfo READ screenInfo NOTIFY screenInfoChanged)
    Q_PROPERTY(bool launchCallingWindowOnStartup READ launchCallingWindowOnStartup NOTIFY
                   launchCallingWindowOnStartupChanged)
    Q_PROPERTY(bool keepCallingWindowOnTop READ keepCallingWindowOnTop NOTIFY keepCallingWindowOnTopChanged)
    Q_PROPERTY(QDateTime chatHistoryLastUpdated READ chatHistoryLastUpdated NOTIFY chatHistoryLastUpdatedChanged)
    Q_PROPERTY(bool windowHidden READ isWindowHidden NOTIFY windowHiddenChanged)
    Q_PROPERTY(bool mainWindowFocused READ mainWindowFocused NOTIFY mainWindowFocusedChanged)
    Q_PROPERTY(int markHistorySelectionIndex READ markHistorySelectionIndex WRITE setmarkHistorySelectionIndex NOTIFY
                   chatHistorySelectionChanged)
    // Flips whenever a chat with several numbers is asked for; the page shows its progress then.
    Q_PROPERTY(bool showChatProgressBar READ showChatProgressBar NOTIFY showChatProgressBarChanged)
    // The emergency address and the user's profile.
    Q_PROPERTY(Utils::Settings::GeneralPageHandler::E911AddressStatus e911AddressStatus READ e911AddressStatus NOTIFY
                   e911AddressStatusChanged)
    Q_PROPERTY(QString houseNumber READ houseNumber NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString streetName READ streetName NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString location READ location NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString city READ city NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString state READ state NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString zip READ zip NOTIFY e911AddressStatusChanged)
    Q_PROPERTY(QString loggedInUserPhoneNumber READ loggedInUserPhoneNumber CONSTANT)
    // The profile view of the General settings page: the height of the window's content (set by
    // its QML; the window's height until then), and whether the page's other sections show
    // (hidden while the profile is edited).
    Q_PROPERTY(int mainWindowHeight READ mainWindowHeight WRITE setMainWindowHeight NOTIFY mainWindowHeightChanged)
    Q_PROPERTY(bool generalSettingSectionsVisible READ generalSettingSectionsVisible NOTIFY
                   generalSettingSectionsVisibleChanged)
    Q_PROPERTY(QString loggedInUserDeviceName READ loggedInUserDeviceName)
    // The devices registered for the user's line, and whether a request about them is under way.
    Q_PROPERTY(QVariantList registeredDevicesList READ registeredDevicesList NOTIFY registeredDevicesListChanged)
    Q_PROPERTY(bool isFetchingRegisteredDevices READ isFetchingRegisteredDevices NOTIFY
                   fetchingRegisteredDevicesChanged)
    // Support tools: the troubleshooting period, the audio test and the audio levels.
    Q_PROPERTY(bool showContinueTroubleShooting READ showContinueTroubleShooting NOTIFY
                   showContinueTroubleShootingChanged)
    Q_PROPERTY(int testCallStatus READ testCallStatus NOTIFY testCallStatusChanged)
    Q_PROPERTY(int updatePosition READ updatePosition NOTIFY updatePositionChanged)
    Q_PROPERTY(int speakerVolume READ speakerVolume NOTIFY speakerVolumeChanged)
    Q_PROPERTY(int microphoneVolume READ microphoneVolume NOTIFY microphoneVolumeChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    // The advanced presence dialog.
    Q_PROPERTY(QObject* recentNumbersModel READ recentNumbersModel NOTIFY recentNumbersModelChanged)
    Q_PROPERTY(bool showNordicPresenceDialog READ showNordicPresenceDialog WRITE setShowNordicPresenceDialog NOTIFY
                   showNordicPresenceDialogChanged)
    Q_PROPERTY(QAbstractItemModel* advPresenceContactModel READ advPresenceContactModel CONSTANT)
    Q_PROPERTY(QObject* advPresenceSearchManager READ advPresenceSearchManager CONSTANT)
    // Call park, the personal room, executive calls and the SIP connection.
    Q_PROPERTY(bool isCallParkAvailable READ isCallParkAvailable NOTIFY callParkAvailabilityChanged)
    Q_PROPERTY(QObject* callParkContact READ getCallParkContact NOTIFY callParkContactChanged)
    Q_PROPERTY(bool vorraReady READ isVorraReady NOTIFY vorraReadyChanged)
    Q_PROPERTY(bool hasVorra READ hasVorra CONSTANT)
    Q_PROPERTY(QObject* executiveCallContact READ executiveCallContact WRITE setExecutiveCallContact NOTIFY
                   executiveCallContactChanged)
    Q_PROPERTY(int executiveSelectorHeight READ executiveSelectorHeight CONSTANT)
    Q_PROPERTY(QObject* executivesModel READ executivesModel CONSTANT)
    Q_PROPERTY(QObject* sectionCContactSelectionHandler READ sectionCContactSelectionHandlerObject CONSTANT)
    Q_PROPERTY(QObject* sectionCFavoritesSelectionHandler READ sectionCFavoritesSelectionHandlerObject CONSTANT)
    // The popup menus and the core actions of the selection, for the rows that reach the window.
    Q_PROPERTY(QObject* menuHandler READ menuHandlerObject CONSTANT)
    Q_PROPERTY(QObject* actionsProvider READ actionsProviderObject CONSTANT)
    Q_PROPERTY(QObject* configXml READ configXmlObject CONSTANT)
    Q_PROPERTY(bool isAppInFocus READ mainWindowFocused NOTIFY appInFocusStateChanged)
    Q_PROPERTY(bool isAppActive READ isAppActive NOTIFY appActiveStateChanged)
    Q_PROPERTY(QString appTitle READ appTitle)
    Q_PROPERTY(bool isMacOS READ isMacOS CONSTANT)
    Q_PROPERTY(bool isSipSessionConnected READ isSipSessionConnected NOTIFY sipSessionStatusChanged)

public:
    MainWindow(Ulm::Client* client, Providers::Factory* factory, Providers::MenuActionProvider* menuActionProvider,
               Utils::CommunicationsWindowManager* commsWindowManager, Utils::Settings::SettingsModel* settingsModel,
               bool onTop, QWindow* parent = nullptr);
    ~MainWindow() override;

    // Sets the context properties, adds the window's image providers, loads the page and restores
    // the saved geometry; once, before the window is shown. False when the page failed to load.
    bool activate();
    QString currentViewName() const { return m_CurrentView; }
    void loadSetupProfileImage();

    // The stored geometry (application settings 33 to 37) as the window takes it: a value that
    // is missing, no number, negative, too large or off every screen gives way to the default
    // (the minimum size centred on the primary screen; widths 404 and 672).
    struct Geometry {
        QRect rect;
        bool centred = true;
        int leftAreaWidth = 404;
        int communicationAreaWidth = 672;
    };
    static Geometry storedGeometry(int defaultHeight = 482);

    // Views and list filters.
    void setActiveView(const QString& view, int buttonIndex = 0);
    QString tesselContactGroupFilter() const { return m_TesselContactGroupFilter; }
    void setTesselContactGroupFilter(const QString& group);
    bool isSearchView() const;
    bool isDialerSearchView() const;
    bool isOnboardingVisible() const { return m_IsOnboardingVisible; }
    bool hubEnabled() const { return m_HubEnabled; }
    int callLogFilter() const { return m_CallLogFilter; }
    int messageTypeFilter() const { return m_MessageTypeFilter; }
    int contactTypeFilter() const { return m_ContactTypeFilter; }
    int voicemailTypeFilter() const { return m_VoicemailTypeFilter; }
    int blfContactTypeFilter() const { return m_BlfContactTypeFilter; }
    // The timeline's rows of the current type; made by the first setTimelineFilter().
    Ulm::Models::TimelineFilter* timelineFilter() const { return m_TimelineFilterProxy; }
    // The search filters of the main list, the dial pad and section C.
    // The contact lists' searches (made with the lists, see ensureContactLists).
    Ulm::Models::SearchFilter* mainSearchFilter() const { return contactSearchFilter(0); }
    Ulm::Models::SearchFilter* dialerSearchFilter() const { return contactSearchFilter(1); }
    Ulm::Models::SearchFilter* sectionCSearchFilter() const { return contactSearchFilter(2); }
    void setChatRoomsFilter(QSortFilterProxyModel* filter) { m_ChatRoomsFilter = filter; }
    // The filter a search text becomes: the text as typed, never a pattern, any case.
    static QRegExp searchPattern(const QString& text);
    Q_INVOKABLE void searchTextChanged(QString text, bool clearSelection = false);
    Q_INVOKABLE void searchTextChangedSectionC(QString text);
    Q_INVOKABLE void timelineSearchTextChanged(QString text);
    Q_INVOKABLE void dialerSearchTextChanged(QString text, bool clearSelection = false);
    Q_INVOKABLE void setCallLogFilter(int filter);
    Q_INVOKABLE void setMessageTypeFilter(int filter);
    Q_INVOKABLE void setContactTypeFilter(int filter);
    Q_INVOKABLE void setVoicemailTypeFilter(int filter);
    Q_INVOKABLE void setBlfContactTypeFilter(int filter);
    Q_INVOKABLE void refreshCurrentFilter();
    Q_INVOKABLE void setFilterForTimelineTab(int index);
    Q_INVOKABLE void showOnboardingScreens();
    Q_INVOKABLE void skipOnboardingScreens();
    Q_INVOKABLE void doneOnboardingScreens();
    Q_INVOKABLE void skipShowOnboardingScreens();

    // Screens and geometry.
    Q_INVOKABLE QRect getContainingScreen(int x, int y);
    Q_INVOKABLE QRect getPrimaryScreen();
    Q_INVOKABLE QSize getScreenSize();
    Q_INVOKABLE QSize getUsableScreenSize();
    Q_INVOKABLE qlonglong getCurrentScreen();
    Q_INVOKABLE int getMinimumHeight();
    Q_INVOKABLE float getCallModelDockerY(QString screenName);
    Q_INVOKABLE int getImageWidth(QString imagePath);
    // A recoloured copy of an icon in the user's own cache folder; its file URL.
    Q_INVOKABLE QString getBrandedImage(QString img, QColor fromColor, QColor targetColor);
    QString screenInfo() const;
    bool launchCallingWindowOnStartup() const;
    bool keepCallingWindowOnTop() const;
    // The folder that holds the recoloured icons: owner-only, under the user's cache folder.
    static QString brandedImageFolder();

    // Text work for the chat and history views.
    Q_INVOKABLE QString getUnicodeStringForCode(QString code);
    Q_INVOKABLE QString replaceUnicodeEmoticonsWithSmileyText(QString text) { return text; }
    Q_INVOKABLE QString replaceUnicodeEmoticonsWithSmileyText10(QString text) { return text; }
    Q_INVOKABLE QString blankOutUnicodeEmoticons(QString text) { return text; }
    Q_INVOKABLE QString regenerateEmoticonList(QString text) { return text; }
    Q_INVOKABLE QString stripExtraSpaces(QString text);
    Q_INVOKABLE QString stripHTMLtagsEtc(QString text);
    Q_INVOKABLE int findTextX(QString text, QFont font, int width);
    Q_INVOKABLE QString getElidedText(QString text, QFont font, int width);
    Q_INVOKABLE QList<QString> getKrwNameProperyMapFromDisplayName(QString displayName);
    QDateTime chatHistoryLastUpdated() const { return QDateTime(); }

    // Window behaviour.
    bool handleClose() override;
    // Triggers the application's quit, from the event loop (no application: nothing).
    static void quitApplication();
    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;
    QString getHelpContext() const override;
    bool mainWindowFocused() const { return m_MainWindowFocused; }
    // Whether the program is pinned to the desktop's task bar; never on this platform.
    bool isPinnedToTaskbar() const { return false; }

    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider.data(); }
    Ulm::Actions::Provider* statusBarActionsProvider() const { return m_StatusBarActionsProvider.data(); }
    Ulm::Actions::Provider* testCallActionsProvider() const { return m_TestCallActionsProvider.data(); }
    Ulm::Contacts::IContact* testCallContact() const { return m_TestCallContact.data(); }
    ContactMouseOver* contactMouseOver() const { return m_ContactMouseOver.data(); }
    Ulm::Actions::Action::Id defaultCallAction() const { return m_DefaultCallAction; }
    bool isActivated() const { return m_Activated; }
    bool blfWindowCreated() const { return m_BlfWindowCreated; }

    Ulm::Models::Timeline* getTimelineModel() const { return m_TimelineModel; }
    Utils::BadgeHandler* getBadgeHandler() const { return m_BadgeHandler; }
    Utils::ActiveSelectionHandler* activeSelectionHandler() const { return m_ActiveSelectionHandler; }
    // The core's list of open communications, and the filter the list shows it through.
    Ulm::Models::ActiveCommsModel* activeCommsModel() const { return m_ActiveCommsModel; }
    // The communication sessions' UI data, and the tabs of the communication area.
    QAbstractItemModel* communicationsModel() const;
    QAbstractItemModel* tabbedCommunicationsModel() const;
    Ulm::Models::ActiveCommsFilter* activeCommsFilter() const { return m_ActiveCommsFilter; }
    Utils::TimelineSelectionHandler* timelineSelectionHandler() const { return m_TimelineSelectionHandler; }
    // The contact lists' selections: main list, dial pad and favourites, and the conversations of
    // the main list; the lists are made first when they are not yet (ensureContactLists).
    Utils::ContactSelectionHandler* contactSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_ContactSelectionHandler);
    }
    Utils::ContactSelectionHandler* dialerContactSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_DialerContactSelectionHandler);
    }
    Utils::ContactSelectionHandler* favoritesContactSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_FavoritesContactSelectionHandler);
    }
    Utils::TimelineSelectionHandler* conversationSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_ConversationSelectionHandler);
    }
    // The selection of the section-C contact list, which the contacts view shows.
    Utils::ContactSelectionHandler* sectionCContactSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_SectionCContactSelectionHandler);
    }
    QObject* sectionCContactSelectionHandlerObject() const;
    // The selection of the section-C favourites, which the contacts view shows above its contacts.
    Utils::ContactSelectionHandler* sectionCFavoritesSelectionHandler() const
    {
        return contactListsMade(&MainWindow::m_SectionCFavoritesSelectionHandler);
    }
    QObject* sectionCFavoritesSelectionHandlerObject() const;
    QObject* menuHandlerObject() const;
    QObject* actionsProviderObject() const;
    // The platform's configuration values of the provider factory (button widths and more).
    QObject* configXmlObject() const;
    // Whether the program is the active application; the window's title; never macOS here.
    bool isAppActive() const;
    QString appTitle() const { return title(); }
    bool isMacOS() const { return false; }
    // The drag-and-drop handler of the window's contact and communication lists (made by activate()).
    Utils::CommunicationsDragDropHandler* commsDragDropHandler() const { return m_CommsDragDropHandler; }
    // Proxies of the lists, by area: "contacts", "dialer", "favorites", "sectionC", "sectionCFavorites",
    // "meetings"; and the sort proxies in creation order.
    // The lists, their sort proxies and their searches' groups, made now if they are not yet.
    Ulm::Models::SelectionHandler* listProxy(const QString& area) const
    {
        return contactListsMade(&MainWindow::m_ListProxies).value(area);
    }
    QList<Ulm::Models::ContactGroupSortProxy*> contactSortProxies() const
    {
        return contactListsMade(&MainWindow::m_ContactSortProxies);
    }
    QList<Ulm::Models::SearchGroups*> contactSearchGroups() const
    {
        return contactListsMade(&MainWindow::m_ContactSearchGroups);
    }
    Ulm::Models::TesselContactGroups* tesselContactGroups() const { return m_TesselContactGroups; }
    Ulm::Models::TimelineFilter* meetingsFilter() const { return m_MeetingsFilter; }
    Ulm::Contacts::IGroup* directoryGroup() const { return m_DirectoryGroup.data(); }
    Ulm::Models::ContactGroupSortProxy* directorySortProxy() const { return m_DirectorySortProxy; }
    Utils::Search::SearchManager* searchManager() const { return m_SearchManager; }
    Utils::MenuHandler* menuHandler() const { return m_MenuHandler; }
    Models::LeftPaneButtonsModel* leftPaneButtonsModel() const { return m_LeftpaneButtonsModel; }
    QAbstractItemModel* leftpaneButtonsItemModel() const;
    QAbstractItemModel* leftpaneButtonsSorted() const;
    Models::ErrorInfoModel* errorInfoModel() const { return m_ErrorInfoModel; }
    // The conflicts of a CSV contact import (QML: conflictListModel).
    Ulm::Models::ConflictContactListModel* conflictListModel() const { return m_ConflictListModel; }
    // Forgets the conflicts of the last import.
    Q_INVOKABLE void clearConflictList();
    Utils::KRChatAttachmentImageHandler* chatAttachmentImageHandler() const { return m_ChatAttachmentImageHandler; }
    bool xmppConnected() const { return m_XmppConnected; }
    bool offlineMode() const { return m_OfflineMode; }
    int speakerVolume() const { return m_SpeakerVolume; }
    int microphoneVolume() const { return m_MicrophoneVolume; }

    QObject* ownContact() const;
    int timelineFilterFlag() const { return m_TimelineFilterFlag; }
    int leftAreaWidth() const { return m_LeftAreaWidth; }
    int communicationAreaWidth() const { return m_CommunicationAreaWidth; }
    bool singleClickMode() const;
    bool enableMessagingPreview() const;
    bool isDarkModeEnabled() const;
    QString getWebCachePath() const;
    QString firstQuickRespondMessage() const;
    QString secondQuickRespondMessage() const;
    QString thirdQuickRespondMessage() const;
    QString firstRespondMessage() const { return m_FirstRespondMessage; }
    QString secondRespondMessage() const { return m_SecondRespondMessage; }
    QString thirdRespondMessage() const { return m_ThirdRespondMessage; }
    QString lastDialedNumber() const;
    bool isNetworkAvailable() const;
    QObject* settingsModel() const;
    QString formCommunicationTitleChangeProperty() const { return QString(); }
    QString attachmentDownloadLocation() const;
    bool canShowOnboardingScreen() const { return m_CanShowOnboardingScreen; }
    bool isSignatureOn() const { return m_IsSignatureOn; }
    QString signatureText() const { return m_SignatureText; }
    QString highlightShortcut() const { return m_HighlightShortcut; }
    bool canShowOnHoldInfo() const { return m_CanShowOnHoldInfo; }
    bool isBLFSupported() const { return m_IsBLFSupported; }
    bool isWindowsOS() const { return false; }
    QObject* smileys() const;
    QObject* callSettingsToolbarHelper() const;
    QObject* badgeHandler() const;

    // Support tools: the log folder, mail to support or to an address, the troubleshooting period
    // (kept across restarts in the core's settings) and a crash on request.
    Q_INVOKABLE void openLogFolder();
    // The Advanced settings page: the folder of downloaded attachments (a local folder URL that
    // exists and can be written; anything else is refused and logged) and the desktop's settings
    // program.
    Q_INVOKABLE void saveAttachmentDownloadLocation(QString url);
    Q_INVOKABLE void openSystemPreferences();
    Q_INVOKABLE void sendLogsViaEmail();
    Q_INVOKABLE void sendEmail(QString emailID);
    Q_INVOKABLE void startTroubleshooting(int durationInMins);
    Q_INVOKABLE void continueTroubleshooting(int durationInMins);
    Q_INVOKABLE void startContinueTroubleshootTimer();
    Q_INVOKABLE void stopContinueTroubleshootTimer();
    Q_INVOKABLE int troubleshootingSessionTime();
    Q_INVOKABLE void stopTroubleshooting();
    Q_INVOKABLE void sendTroubleshootingLogs();
    Q_INVOKABLE void deleteTroubleshootingLogs();
    Q_INVOKABLE void triggerNativeCrash();
    bool showContinueTroubleShooting() const { return m_ShowContinueTroubleShooting; }
    // The end-of-period timer; null when none is armed.
    QTimer* continueTroubleshootTimer() const { return m_ShowContinueTroubleShootTimer; }
    // The mail URL of an address: "mailto:" and the address, or invalid for an address that is not
    // one plain address (no query, no second address, no control or escape characters).
    static QUrl mailUrl(const QString& address);

    // The audio test: record 11 s, play the recording back for 11 s, delete it.
    Q_INVOKABLE void initiateTestCall();
    Q_INVOKABLE void cancelTestCall();
    Q_INVOKABLE void setSpeakerVolume(int volume);
    Q_INVOKABLE void setMicrophoneVolume(int volume);
    Q_INVOKABLE void setMuted(bool mute);
    // The advanced presence dialog: the recent transfer numbers (made when the dialog first
    // opens) and whether the dialog shows.
    QObject* recentNumbersModel() const;
    Models::RecentNumbersModel* recentNumbers() const { return m_RecentNumbersModel; }
    bool showNordicPresenceDialog() const { return m_ShowNordicPresenceDialog; }
    void setShowNordicPresenceDialog(bool show);
    QAbstractItemModel* advPresenceContactModel() const;
    QObject* advPresenceSearchManager() const;
    int testCallStatus() const { return m_TestCallStatus; }
    int updatePosition() const { return m_UpdatePosition; }
    bool muted() const { return m_Muted; }

    // The test-call number for the configuration's (language, number) pairs and the language.
    static QString testCallNumber(const QVariant& pairs, const QString& language);

    Q_INVOKABLE void showContactMouseOver(QVariant contact);
    Q_INVOKABLE void showChatContactMouseOver(QVariant contact, QString message, QString timestamp,
                                              bool isArchivedConversation = false, bool isVorra = false);
    Q_INVOKABLE void showSpaceMouseOver(QVariant conversation, QString message, QString timestamp,
                                        bool isArchivedConversation = false, bool isConferoSpace = true);
    Q_INVOKABLE void hideContactMouseOver();
    Q_INVOKABLE void nextContact();
    Q_INVOKABLE void prevContact();
    Q_INVOKABLE void openSelection();
    Q_INVOKABLE void triggerSignOut();
    Q_INVOKABLE void saveShortcutForWindows(QString shortcut);
    Q_INVOKABLE void removeSelectedItemFromPanelC(QStringList ids);

    // Carrier dialogs: raised on the root QML item; each open dialog keeps its tag and the object
    // that gets its confirmation.
    void showKorvelDialog(int tag, QObject* receiver, const QString& title, const QString& text,
                          const QString& confirmButtonText, const QString& cancelButtonText,
                          const QString& iconSourcePath, int iconWidth, int iconHeight);
    Q_INVOKABLE void confirmCallback(int tag);
    Q_INVOKABLE void cancelCallback(int tag);
    void showErrorCodeDialog(const QString& code);
    bool isDialogShown() const { return !m_OpenDialogs.isEmpty(); }
    int openDialogCount() const { return m_OpenDialogs.size(); }
    int pendingDialogTag() const { return m_PendingDialogTag; }
    void setPendingDialogTag(int tag) { m_PendingDialogTag = tag; }

    // History deletion from a row's context menu; the receiver gets the confirmation.
    Q_INVOKABLE void deleteCallLog(QObject* timelineModel);
    Q_INVOKABLE void deleteChat(QObject* callbackObj);
    Q_INVOKABLE void deleteVVM(QObject* callbackObj);
    // Which of the chat tabs (given by their chat ids, in tab order) a deletion of these chat ids
    // closes: exactly the tabs whose chat id is listed.
    static QList<int> chatTabsToClose(const QStringList& ids, const QStringList& tabChatIds);
    // Drops the temporary chat contacts that no open toast or tab shows, but the one of keep.
    void dropUnusedTemporaryChatContacts(const QString& keep);

    // Marking and the entry of the right-hand panel.
    int markHistorySelectionIndex() const { return m_markHistorySelectionIndex; }
    void setmarkHistorySelectionIndex(int index);
    QObject* timeEntrySource() const { return m_TimeEntrySource.data(); }
    Q_INVOKABLE void krwMarkMessageAsRead(QString messageId);
    // The history list's rows drawn again: all of them, or one.
    Q_INVOKABLE void krwRefreshTimeline();
    // While the pointer is over the history list its rows keep their places; the core's moves
    // follow once it leaves.
    Q_INVOKABLE void holdHistoryOrder(bool held);
    Q_INVOKABLE void krwRefreshTimelineRow(int index);
    // Moves the current row up or down: in the contact list when contact is set, else in the
    // history list when timeline is set, else in the active communications.
    Q_INVOKABLE void moveSelection(bool up);
    Q_INVOKABLE void moveSelection(bool up, bool contact);
    Q_INVOKABLE void moveSelection(bool up, bool contact, bool timeline);
    Q_INVOKABLE void krwSetActiveChatEntry(QObject* entry);
    Q_INVOKABLE void krwShowVVMPanel(QObject* contact, QObject* entry);
    Q_INVOKABLE void krwShowBLFPanel(QObject* contact, QObject* entry);
    Q_INVOKABLE void krwShowMeetingRoomPanel(QObject* entry);
    Q_INVOKABLE void setSelectedText(QString selectedText);
    Q_INVOKABLE QPoint findTextPoint(QString text, QFont font, int width);

    // Voicemail playback and its temporary files.
    void stopPlayingVoicemailMediaIfApplicable();
    // The folder that holds the voicemails' temporary audio: private to the user.
    static QString temporaryVvmFolder();
    // Removes the temporary audio; the files of the voicemail named by keepEntryId stay.
    static void removeTemporaryVvmFiles(const QString& keepEntryId = QString());
    // Starts the removal on the global thread pool, keeping the files of a voicemail in the panel.
    void startRemovingTemporaryVvmFiles();
    Q_INVOKABLE void autoSaveVoicemails(bool save);

    // The communication area.
    Q_INVOKABLE void removeAllCommunications();
    Q_INVOKABLE QString getMessageSource(QString messageId, bool isGroupChat);

    // Forwarding and attachments.
    Q_INVOKABLE void onForwardMessage(QString messageText);
    Q_INVOKABLE void onForwardAttachment(QString attachmentPath);
    Q_INVOKABLE void forwardAttachment(QString attachmentId);
    Q_INVOKABLE QString getAttachmentFilename(QString attachmentPath);
    Q_INVOKABLE void showSaveAttachmentDialog(QString fileName, QString originalPath);
    Q_INVOKABLE void decryptAttachmentInTempFile(QString attachmentID);
    Q_INVOKABLE QString krwGetFileSize(QString path);
    Q_INVOKABLE QString krwGetFileSuffix(QString path);
    Q_INVOKABLE void krwOpenURL(QString url);
    // The path proposed for saving an attachment in the folder: the attachment's own file name,
    // numbered when taken; empty when the name is no file name.
    static QString proposedAttachmentPath(const QString& folder, const QString& fileName);
    // Copies the file over the target without losing the target when the copy fails.
    static bool saveFileReplacing(const QString& source, const QString& target);
    // The save dialog; tests replace it.
    std::function<QString(const QString& proposal)> saveFileDialog;

    // Calls under way for a number.
    Q_INVOKABLE bool isActiveOnCallForPhoneNumber(QString number);
    Q_INVOKABLE QString getActiveOnCallIconForPhoneNumber(QString number);
    // The top-left corner of a column of chat toasts of that size on the main window's screen,
    // where it covers none of the program's shown windows (or the least of them).
    Q_INVOKABLE QPoint chatToastOrigin(int width, int height) const;
    static bool sameCallNumber(const QString& callNumber, const QString& number);

    // Starting calls and chats. A contact is a QObject that should be a core contact; a number is
    // addressed on it by a property key and an index within that key. Every start goes through
    // the window's contact actions provider; refused starts are logged and end silently.
    Q_INVOKABLE void krwInitiateCall(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwInitiateVideoCall(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwInitiateCall(QObject* contact, QString phoneNumber);
    Q_INVOKABLE void krwInitiateVideoCall(QObject* contact, QString phoneNumber);
    Q_INVOKABLE void krwInitiateChat(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwInitiateCallWithFavoriteContact(QObject* contact);
    Q_INVOKABLE void krwInitiateVideoCallWithFavoriteContact(QObject* contact);
    Q_INVOKABLE void krwInitiateChatWithFavoriteContact(QObject* contact);
    // Favourites, kept by the contacts store: the contact's default number (key and index of one
    // of its numbers; -1 clears it) and its favourite flag.
    Q_INVOKABLE void setDefaultNumber(QObject* contact, int key, int index);
    Q_INVOKABLE void setFavorite(QObject* contact, bool favorite);
    Q_INVOKABLE QString krwGetContactPhoneNumber(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex,
                                                 bool includePremiumCode);
    Q_INVOKABLE QString krwGetContactPhoneNumber(QObject* contact, int contactPropertyKey, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwSetCallModalContact(QObject* contact);
    Q_INVOKABLE void krwCallEnteredNumber(QString number);
    Q_INVOKABLE void krwVideoCallEnteredNumber(QString number);
    Q_INVOKABLE void krwInitiateChatWithNumber(QObject* contact, QString number);
    Q_INVOKABLE void krwInitiateChatWithNumber(QString number);
    Q_INVOKABLE void krwInitiateChatWithNumbers(QObject* contact, QStringList numbers);
    Q_INVOKABLE void krwInitiateChatWithNumbers(QStringList numbers);
    // The contact that holds the number, or a new temporary contact for it; null for no number.
    Q_INVOKABLE Ulm::Contacts::IContact* getContactForNumber(QString number);
    Q_INVOKABLE void sendQuickResponseMessage(QString number, QString message);
    Q_INVOKABLE void handleDefaultAction();
    Q_INVOKABLE void triggerDefaultAction(QString text, bool setText);
    Q_INVOKABLE void triggerDefaultAction(QString text);
    Q_INVOKABLE void triggerDefaultAction();
    Q_INVOKABLE void setDialpadLastDialedNumber(QString number);
    bool showChatProgressBar() const { return m_ShowChatProgressBar; }
    // The provider every start above goes through, its two action sources and the dial-pad contact.
    Ulm::Actions::Provider* contactActionsProvider() const { return m_ContactActionsProvider.data(); }
    Ulm::Actions::ContactSourceComposite* contactSourceComposite() const { return m_ContactSourceComposite.get(); }
    Ulm::Actions::ActiveCommsSourceComposite* activeCommsSourceComposite() const
    {
        return m_ActiveCommsSourceComposite.get();
    }
    Ulm::Contacts::IContact* dialpadContact() const { return m_DialpadContact.data(); }

    // The emergency address and the user's profile: retrieval, update, the address picker's
    // suggestions and the network the address was confirmed for.
    Utils::Settings::GeneralPageHandler::E911AddressStatus e911AddressStatus() const { return m_E911AddressStatus; }
    QString houseNumber() const { return m_E911Address.value(QStringLiteral("houseNumber")); }
    QString streetName() const { return m_E911Address.value(QStringLiteral("road")); }
    QString location() const { return m_E911Address.value(QStringLiteral("location")); }
    QString city() const { return m_E911Address.value(QStringLiteral("city")); }
    QString state() const { return m_E911Address.value(QStringLiteral("state")); }
    QString zip() const { return m_E911Address.value(QStringLiteral("zip")); }
    QHash<QString, QString> e911Address() const { return m_E911Address; }
    QString loggedInUserPhoneNumber() const;
    QString loggedInUserDeviceName() const;
    Q_INVOKABLE void fetchE911Address();
    Q_INVOKABLE void updateUserProfile(QString displayName, QString namePrefix, QString nameSuffix, QString firstName,
                                       QString middleName, QString lastName, QString company, QString position,
                                       QString deviceName, QString streetNumber, QString streetName,
                                       QString location, QString city, QString state, QString zip,
                                       bool partialValidation);
    Q_INVOKABLE QVariant getSuggestedAddress();
    Q_INVOKABLE void activateE911AddressSection();
    Q_INVOKABLE void saveNetworkDetails();
    int mainWindowHeight() const;
    void setMainWindowHeight(int height);
    bool generalSettingSectionsVisible() const { return m_GeneralSettingSectionsVisible; }
    Q_INVOKABLE void setVisibleToGeneralSettingSections(bool visible);
    // The registered devices: one map per device ("DevId", "DevName", "PRID", "deactivateAll"
    // false, "isThisDevice"), then the "De-Activate All" row.
    QVariantList registeredDevicesList() const { return m_RegisteredDevicesList; }
    bool isFetchingRegisteredDevices() const { return m_IsFetchingRegisteredDevices; }
    Q_INVOKABLE void showRegisteredDevicesList();
    // Removes the device of the row, or every device for the last row; other rows are ignored.
    Q_INVOKABLE void deactivateDevices(int index);
    // The same, only while the row still shows the device of the PRID (the list may have been
    // replaced since the user chose the row); the last row takes an empty PRID.
    Q_INVOKABLE void deactivateDevices(int index, QString prid);
    // Call forwarding of the carrier (MainWindowCarrierServices.cpp): at most one kind is on; a
    // change of kind switches the old kind off first and the new one on once the server confirmed.
    Q_PROPERTY(bool isForwardAllCalls READ isForwardAllCalls NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(QString forwardAllCallsNumber READ forwardAllCallsNumber NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(bool isforwardWhenBusy READ isforwardWhenBusy NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(QString forwardWhenBusyNumber READ forwardWhenBusyNumber NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(bool isForwardCallsAfter READ isForwardCallsAfter NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(QString forwardCallsAfterNumber READ forwardCallsAfterNumber NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(int numberOfRings READ numberOfRings NOTIFY callForwardingStatusChanged)
    Q_PROPERTY(bool callForwarding READ callForwarding NOTIFY callForwardingChanged)
public:
    Q_INVOKABLE void saveCallForwarding(bool forwardAllCalls, QString forwardAllCallsNumber, bool forwardWhenBusy,
                                        QString forwardWhenBusyNumber, bool forwardCallsAfter,
                                        QString forwardCallsAfterNumber, int numberOfRings);
    bool isForwardAllCalls() const { return m_IsForwardAllCalls; }
    QString forwardAllCallsNumber() const { return m_ForwardAllCallsNumber; }
    bool isforwardWhenBusy() const { return m_IsForwardWhenBusy; }
    QString forwardWhenBusyNumber() const { return m_ForwardWhenBusyNumber; }
    bool isForwardCallsAfter() const { return m_IsForwardCallsAfter; }
    QString forwardCallsAfterNumber() const { return m_ForwardCallsAfterNumber; }
    int numberOfRings() const { return m_NumberOfRings; }
    bool callForwarding() const { return m_CallForwarding; }
signals:
    void callForwardingStatusChanged();
    void callForwardingChanged();
public slots:
    void triggerNextCallForwardingDelay();
private:
    void loadCallForwardingSettings();
    bool m_IsForwardAllCalls = false;
    QString m_ForwardAllCallsNumber;
    bool m_IsForwardWhenBusy = false;
    QString m_ForwardWhenBusyNumber;
    bool m_IsForwardCallsAfter = false;
    QString m_ForwardCallsAfterNumber;
    int m_NumberOfRings = 0;
    bool m_CallForwarding = false;
    bool m_CallForwardRequestPending = false;
    int m_ExpectedCallForwardType = 0;
    int m_ReceivedCallForwardType = 0;
    // End of the call forwarding block.

    // Voicemail greetings (MainWindowCarrierServices.cpp): the recording dialog, the server's
    // active greeting and saving the chosen one.
    Q_PROPERTY(bool voicemailWithNumber READ voicemailWithNumber NOTIFY voicemailWithNumberChanged)
    Q_PROPERTY(bool voicemailWithNameVoiceSignature READ voicemailWithNameVoiceSignature NOTIFY
                   voicemailWithNameVoiceSignatureChanged)
    Q_PROPERTY(QString voiceSignatureGreetingPath READ voiceSignatureGreetingPath NOTIFY
                   voiceSignatureGreetingPathChanged)
    Q_PROPERTY(int voiceSignatureGreetingDuration READ voiceSignatureGreetingDuration NOTIFY
                   voiceSignatureGreetingDurationChanged)
    Q_PROPERTY(bool customVoicemail READ customVoicemail NOTIFY customVoicemailChanged)
    Q_PROPERTY(QString customVoicemailPath READ customVoicemailPath NOTIFY customVoicemailPathChanged)
    Q_PROPERTY(int customVoicemailGreetingDuration READ customVoicemailGreetingDuration NOTIFY
                   customVoicemailGreetingDurationChanged)
    Q_PROPERTY(bool isSavingVoicemailSetting READ isSavingVoicemailSetting NOTIFY savingVoicemailSettingChanged)
    Q_PROPERTY(int recordGreetingStatus READ recordGreetingStatus NOTIFY recordGreetingStatusChanged)
    Q_PROPERTY(int updateGreetingPosition READ updateGreetingPosition NOTIFY updateGreetingPositionChanged)
    Q_PROPERTY(QString greetingFilePath READ greetingFilePath NOTIFY greetingFilePathChanged)
public:
    Q_INVOKABLE void recordVoicemailGreeting(int recordingLimitSec);
    Q_INVOKABLE void stopRecordingVoicemailGreeting();
    Q_INVOKABLE void cancelVoicemailGreeting();
    Q_INVOKABLE void cancelledVoicemailGreeting();
    Q_INVOKABLE void playVoicemailGreeting(QString filePath);
    Q_INVOKABLE void stopPlayingVoicemailGreeting();
    Q_INVOKABLE void voicemailGreetingCompleted();
    Q_INVOKABLE void saveVoicemailSettings(int greetingType, QString greetingPath, int greetingDuration,
                                           bool newRecording);
    bool voicemailWithNumber() const { return m_VoicemailWithNumber; }
    bool voicemailWithNameVoiceSignature() const { return m_VoicemailWithNameVoiceSignature; }
    QString voiceSignatureGreetingPath() const { return m_VoiceSignatureGreetingPath; }
    int voiceSignatureGreetingDuration() const { return m_VoiceSignatureGreetingDuration; }
    bool customVoicemail() const { return m_CustomVoicemail; }
    QString customVoicemailPath() const { return m_CustomVoicemailPath; }
    int customVoicemailGreetingDuration() const { return m_CustomVoicemailGreetingDuration; }
    bool isSavingVoicemailSetting() const { return m_IsSavingVoicemailSetting; }
    int recordGreetingStatus() const { return m_RecordGreetingStatus; }
    int updateGreetingPosition() const { return m_UpdateGreetingPosition; }
    QString greetingFilePath() const { return m_GreetingFilePath; }
    // The longest recording the dialog accepts, in seconds.
    static constexpr int kLongestGreetingSec = 600;
signals:
    void voicemailWithNumberChanged();
    void voicemailWithNameVoiceSignatureChanged();
    void voiceSignatureGreetingPathChanged();
    void voiceSignatureGreetingDurationChanged();
    void customVoicemailChanged();
    void customVoicemailPathChanged();
    void customVoicemailGreetingDurationChanged();
    void savingVoicemailSettingChanged();
    void recordGreetingStatusChanged();
    void updateGreetingPositionChanged();
    void greetingFilePathChanged();
public slots:
    void updateGreetingData(int type);
    void stopVoicemailGreetingRecording();
    void updateVoicemailMediaPosition(qint64 value);
    void voicemailGreetingPlayingFinished();
private:
    void deleteGreetingPlayer();
    bool m_VoicemailWithNumber = false;
    bool m_VoicemailWithNameVoiceSignature = false;
    QString m_VoiceSignatureGreetingPath;
    int m_VoiceSignatureGreetingDuration = 0;
    bool m_CustomVoicemail = false;
    QString m_CustomVoicemailPath;
    int m_CustomVoicemailGreetingDuration = 0;
    bool m_IsSavingVoicemailSetting = false;
    int m_RecordGreetingStatus = -1;
    int m_UpdateGreetingPosition = 0;
    QString m_GreetingFilePath;
    std::unique_ptr<Ulm::Utils::AudioRecorder> m_GreetingRecorder;
    QPointer<QTimer> m_GreetingRecorderTimer;
    QPointer<Ulm::MediaEngine::MediaFilePlayer> m_GreetingPlayer;
    // The one timer that ends a playback's status.
    QPointer<QTimer> m_GreetingPlaybackTimer;
    // End of the voicemail greetings block.

    // The user's meeting rooms (MainWindowCarrierServices.cpp): one record per room for the
    // timeline, the empty custom entry for the next free slot, and the announced deletions.
    Q_PROPERTY(QString orvaneConferoConferencingUrl READ orvaneConferoConferencingUrl NOTIFY
                   orvaneConferoConferencingUrlChanged)
    Q_PROPERTY(QString orvaneConferoConferencingGreeting READ orvaneConferoConferencingGreeting NOTIFY
                   orvaneConferoConferencingGreetingChanged)
    Q_PROPERTY(QString zoomConferencingUrl READ zoomConferencingUrl NOTIFY zoomConferencingUrlChanged)
    Q_PROPERTY(QString zoomConferencingGreeting READ zoomConferencingGreeting NOTIFY zoomConferencingGreetingChanged)
    Q_PROPERTY(QString customConferencing1Name READ customConferencing1Name CONSTANT)
    Q_PROPERTY(QString customConferencing1Url READ customConferencing1Url CONSTANT)
    Q_PROPERTY(QString customConferencing1Greeting READ customConferencing1Greeting CONSTANT)
    Q_PROPERTY(QString customConferencing2Name READ customConferencing2Name CONSTANT)
    Q_PROPERTY(QString customConferencing2Url READ customConferencing2Url CONSTANT)
    Q_PROPERTY(QString customConferencing2Greeting READ customConferencing2Greeting CONSTANT)
    Q_PROPERTY(QString customConferencing3Name READ customConferencing3Name CONSTANT)
    Q_PROPERTY(QString customConferencing3Url READ customConferencing3Url CONSTANT)
    Q_PROPERTY(QString customConferencing3Greeting READ customConferencing3Greeting CONSTANT)
public:
    Q_INVOKABLE void removedCustomConferencingDetail(int index);
    Q_INVOKABLE void savedCustomConferencingDetail(int index);
    QString orvaneConferoConferencingUrl() const { return m_OrvaneConferoConferencingUrl; }
    QString orvaneConferoConferencingGreeting() const { return m_OrvaneConferoConferencingGreeting; }
    QString zoomConferencingUrl() const { return m_ZoomConferencingUrl; }
    QString zoomConferencingGreeting() const { return m_ZoomConferencingGreeting; }
    QString customConferencing1Name() const { return m_CustomConferencing1Name; }
    QString customConferencing1Url() const { return m_CustomConferencing1Url; }
    QString customConferencing1Greeting() const { return m_CustomConferencing1Greeting; }
    QString customConferencing2Name() const { return m_CustomConferencing2Name; }
    QString customConferencing2Url() const { return m_CustomConferencing2Url; }
    QString customConferencing2Greeting() const { return m_CustomConferencing2Greeting; }
    QString customConferencing3Name() const { return m_CustomConferencing3Name; }
    QString customConferencing3Url() const { return m_CustomConferencing3Url; }
    QString customConferencing3Greeting() const { return m_CustomConferencing3Greeting; }
    // The custom slots whose deletion is still to be announced, in the order removed.
    QList<int> pendingCustomMeetingDeletions() const { return m_CustomMeetingDeleteIndexes; }
signals:
    void orvaneConferoConferencingUrlChanged();
    void orvaneConferoConferencingGreetingChanged();
    void zoomConferencingUrlChanged();
    void zoomConferencingGreetingChanged();
private:
    void reloadConferencingDetails();
    void createMeetingInfos();
    void announceMeetingInfo(Ulm::Data::Call::KrwMeetingInfo* info);
    void createEmptyCustomMeetingInfo();
    QString m_OrvaneConferoConferencingUrl;
    QString m_OrvaneConferoConferencingGreeting;
    QString m_ZoomConferencingUrl;
    QString m_ZoomConferencingGreeting;
    QString m_CustomConferencing1Name;
    QString m_CustomConferencing1Url;
    QString m_CustomConferencing1Greeting;
    QString m_CustomConferencing2Name;
    QString m_CustomConferencing2Url;
    QString m_CustomConferencing2Greeting;
    QString m_CustomConferencing3Name;
    QString m_CustomConferencing3Url;
    QString m_CustomConferencing3Greeting;
    // The last removed custom slot, -1 for none; every slot removed within the delay is kept
    // below, so that each one is announced.
    int m_CustomMeetingDeleteIndex = -1;
    QList<int> m_CustomMeetingDeleteIndexes;
    // End of the meeting rooms block.

signals:
    void showContinueTroubleShootingChanged();
    void testCallStatusChanged();
    void recentNumbersModelChanged();
    void showNordicPresenceDialogChanged(bool show);
    void updatePositionChanged();
    void speakerVolumeChanged();
    void microphoneVolumeChanged();
    void mutedChanged();
    void openSettingsPage(int page, int section, int item);
    void activeViewReady(QString viewName);
    void leavingSettingsTab();
    void timelineFilterFlagChanged();
    void tesselContactGroupFilterChanged();
    void contactTypeFilterChanged();
    void isSearchViewChanged();
    void isDialerSearchViewChanged();
    void isOnboardingVisibleChanged();
    void canShowOnboardingScreenChanged();
    void hubEnabledChanged();
    void qeltLinkClicked(QString url);
    void hasGroupsChanged();
    void singleClickModeChanged(bool enabled);
    void enableMessagingPreviewChanged();
    void mainWindowFocusedChanged(bool focused);
    void appInFocusStateChanged();
    void appActiveStateChanged();
    void screenInfoChanged();
    void launchCallingWindowOnStartupChanged();
    void keepCallingWindowOnTopChanged();
    void chatHistoryLastUpdatedChanged();
    void windowHiddenChanged();
    void dialpadText(QString text);
    // The user deactivated this device from the main window: the application signs out.
    void startLogoutForDeviceDeactivation();
    void darkModeChanged();
    void leftAreaWidthChanged();
    void communicationAreaWidthChanged();
    void quickRespondMessageChanged();
    void lastDialedNumberChanged();
    void networkStatusChanged();
    void formCommunicationTitleChangePropertyChanged();
    void showChatProgressBarChanged();
    void attachmentDownloadLocationChanged();
    void canShowOnHoldInfoChanged();
    void blfSupportedStatusChanged();
    void newNetworkIdFoundChanged();
    void registeredDevicesListChanged();
    void fetchingRegisteredDevicesChanged();
    void e911AddressStatusChanged();
    // The user chose to change the emergency address for a new network: the profile view edits
    // it, and the profile editor fetches the address and scrolls to it.
    void shouldEditE911AdressChanged();
    void mainWindowHeightChanged();
    void generalSettingSectionsVisibleChanged();
    void showE911Section();
    // Requests to the timeline.
    void callLogFilterChanged(Ulm::Data::Comms::CallLogDirection direction);
    void voicemailTypeFilterChanged(Ulm::Data::Comms::VisualVoicemailType type);
    void fetchCallLogs();
    void refreshVoiceMails();
    // Emitted by the debugging shortcuts of the window.
    void showCallDebugInfoWindow();
    void showLMSessionDebugWindow();
    // Asks the active communications list to select the session of the active call.
    void selectActiveSession();
    // Requests to the core: the emergency address, and a new login token after the device's name changed.
    void sendRetrieve911AddressRequest();
    void deviceNameChanged(bool skipProvisioning);
    void showKrwError(QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType requestType);
    // Requests to the communications window manager.
    void checkVoiceMails();
    void primarySortFieldChanged();
    void xmppRosterReceivedChanged();
    void xmppConnectStateChanged();
    void offlineModeChanged();
    // More requests to the timeline.
    void messageTypeFilterChanged(Ulm::Data::Comms::MessageType type);
    void blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType type);
    void meetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo* info);
    void customMeetingDeleted(int index);
    void customMeetingSaved();
    void startVorra(QString s);
    void crossLaunchRoom();
    void changeAvatar();
    void handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action);
    void chatHistorySelectionChanged();
    void msgForward(QString MsgText);
    void fetchVoiceMails();

public slots:
    // The views of the left column; each marks its left-pane button.
    void showContactList();
    void showEnterpriseDirectory();
    void showRoomsList();
    void showDialpad();
    void showHub();
    void showCallHistory();
    void showSettings();
    void showMessages();
    void showChatHistory();
    void showVvmHistory();
    void showDialpadWithText(QString phoneNumber);
    // Follows the state of the root's view item.
    void activeViewChanged(QString view);
    void setHubEnabled(bool enabled);

    // Window behaviour.
    bool setAlwaysOnTop(bool onTop) override;
    bool setAlwaysOnTop() { return setAlwaysOnTop(true); }
    void setMainWindowFocused(bool focused);
    bool isWindowHidden() const { return !isActive(); }
    void updateCallingWindowStatus() { emit keepCallingWindowOnTopChanged(); }
    void onMessages(QVariant voice, QVariant video);
    // The calling window's geometry, stored as it changes.
    void callingWindowXChanged(int x);
    void callingWindowYChanged(int y);
    void callingWindowWidthChanged(int width);
    void callingWindowHeightChanged(int height);
    // The place the user gave the calling window, kept in the user's settings for the next start;
    // the kept place while it is on one of the screens, else nothing.
    Q_INVOKABLE void callingWindowPlacedByUser(int x, int y);
    Q_INVOKABLE QVariant callingWindowUserPosition() const;
    void onShortcutCallTriggered(QString addr, bool& accepted, bool confirmationRequired);
    void preferencesChanged();
    void onFuriganaSelectedChanged();
    void customHubUrlClicked(QString url);
    void cbSessionClosed();
    void setDefaultCallAction(Ulm::Actions::Action::Id defaultCallAction);
    // An action of the status bar or the communication sources that the program carries out.
    void commActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);
    // An action chosen in one of the window's menus.
    void commActionTriggered(Ulm::Actions::ActionData& actionData);
    void onCallParkHandler(QString mdn);
    void createBlfWindow(bool blfAvailable);
    void onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo* info);
    void updateDarkMode();
    void testCallTriggered();
    // The end of the troubleshooting period: the QML asks whether to continue.
    void continueTroubleshootTimerEnds();
    // The audio test's steps: the recording ends and playback starts; the test ends.
    void stopTestCall();
    void testCallFinished();
    void updateMediaPosition(qint64 position);
    void setTimelineFilter(int filterType);
    void processSingleClickModeChanged();
    void onVoiceMessageCountChanged(int count);
    void onNewNetworkIdFoundChanged();
    void importTesselContacts();
    void showOfflineContactsTriggered(bool show);
    void desktopResized(int screen);
    void desktopScreenCountChanged(int count);
    // Answers of the emergency-address requests.
    void showE911AddressToUpdate(QHash<QString, QString> address);
    void handleE911AddressResponse(Ulm::KrwNetwork::Enums::KrwRequestType reqType, int errCode,
                                   QList<QHash<QString, QString>> address);
    void handleE911AddressError(Ulm::KrwNetwork::Enums::KrwRequestType reqType, QString errorCode,
                                QString statusCode);
    // Answers of the device list.
    void krwDeviceListResponse(QJsonArray prids);
    void getDeviceListRequestFailed(QString errorCode, QString statusCode);
    // Answers of the device deactivation.
    void deactivateDevicesRequestFailed(QString errorCode, QString statusCode);
    void deactivateDevicesRequestSuccess();
    void thisDeviceDeactivated();
    void activeCallsCountChanged();
    void activeCommsFilterChatUpdate();
    void activeCommsSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void handleBackgroundActivation();
    void clearSearchField();
    // Ends of the typing delays of the search fields and of the custom-meeting clean-up.
    void searchTextChangedDelayed();
    void dialerSearchTextChangedDelayed();
    void searchTextChangedDelayedSectionC();
    void timelineSearchTextChangedDelay();
    void triggerCustomMeetingDeleting();

    // Receivers of the core's signals. Until the features behind them are built, each notes that
    // it was reached and changes nothing else.
    void reconnectionStateChanged(int state);
    void onNewNetworkIdFound();
    // The delete key of the voicemail list.
    void handleVoicemailDeleteKeyAction(int key);
    void onXmppConnectStateChanged(const Ulm::Sessions::SubSession* subSession);
    void presenceRulesEnabled();
    void openPresenceRules();
    void onOpenAdvancedPresenceDialog();
    void createAdvancePresenceSearch() {}
    void krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                          QString error, bool isOAuthRequestTimeoutError);
    void onConflictingDataReceived(Ulm::Contacts::krwConflictContactList& data);
    void triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type type, bool active);
    void callForwardingFailed();
    void activeSettingsPageTypeChanged(Utils::Settings::SettingsPageType::Value pageType);
    void handleChatChangedActivityToDisableMinimize(QString jid);
    void disableAutoMinimize();
    void windowAlwaysOnTopChanged(bool onTop);
    void windowFullScreenChanged();
    void addVoicemailList(QList<Ulm::Data::Call::TimeLineInfo*> list);
    void onDeletedVoicemailMessage(const QString& id, Ulm::Communications::DeleteStatus status);
    void onActiveVoicemailGreetingChanged(Ulm::Communications::GreetingsData* greeting);
    void onSavingVoicemailSettingFailed();
    void onEnableGUIComponents(const bool& enable);
    void onVVMGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType type);
    void onContactPresenceUpdated();
    void subSessionStateChanged(Ulm::Sessions::SessionManagerBase* session, const Ulm::Sessions::SubSession* subSession,
                                Ulm::Sessions::SubSession::State state);
    void onShowGenericError();
    void onSetNumberOfVMsToBeDeleted();
    void onCallContactSynchronized(Ulm::Contacts::IContact* contact);
    void deleteTimelineCallIds(const QList<int>& ids);
    void deleteTimelineChatIds(const QStringList& ids);
    void onClearSelectedTimelineEntry();
    void deleteVoicemailsFailed();
    void settingVoicemailsReadStatusFailed();
    void timelineSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void chatMessageReceived(QString sender, QStringList receivers, QString message);
    void conversationUpdated(const Ulm::Data::MessageWithContext::Data& data);
    void conversationLoaded(const Ulm::Data::MessageWithContext::Data& data);
    void showFileErrorReceived(QString title, QString text);
    // The messaging outage's one notice: shown, its text replaced in place, closed (empty text)
    // when the line is up again.
    void lineNoticeReceived(QString title, QString text);
    void onShowAppUpgradePopup(QString title, QString text);
    void onResetSelfBadgeCount(QString conversationId);
    void contactSortByNameChanged();
    void openCallCenterQueuesSettings();
    // The lists' selections: each moves the selected items into the action sources
    // (MainWindowContacts.cpp).
    void contactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void dialerContactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void favoriteContactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void conversationSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void roomsSelectionChanged(int selectedIndex);
    // Menu entries.
    void emitStartVorra();
    void clearAvatar();
    void onNewTabModeSelected(int mode);
    void onNewChatTriggered();
    void onNewSpaceTriggered();
    void onNewContactTriggered();
    void onNewGroupTriggered();
    void addContactsToGroupTriggered(int groupId);
    void removeContactsFromGroupTriggered(int groupId);
    void removeContactsTriggered();
    void deleteVoiceMails();
    // A history menu's deletion of one call or conversation: confirmed as its kind is.
    void deleteHistoryEntry(QObject* entry);
    void deleteVoicemailsConfirmed();
    void markHistorySelection(QString number);
    void markHistorySelection(QStringList numbers);
    void voiceMailNotifyChanged(bool on);

    // ---- Contact actions (MainWindowContacts.cpp): contact cards, removal, vCards, sharing,
    // groups and the creation tabs of the menus. ----
public:
    Q_PROPERTY(bool showOfflineContacts READ showOfflineContacts NOTIFY showOfflineContactsChanged)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY hasGroupsChanged)
public slots:
    void showOwnContactCard();
    void onNewVorraInvitationTriggered();
    void createNewConferoConversationWithParticipants(QList<Ulm::Contacts::ContactPtr> participants,
                                                      QString spaceName);
    void addContactTriggered();
    void onOpenLinkInTab(QString s);
public:
    bool showOfflineContacts() const { return m_ShowOfflineContacts; }
    bool hasGroups() const;
    Q_INVOKABLE void addNewContact(QString searchText);
    Q_INVOKABLE void krwShowContactCard(QObject* contact, bool edit);
    Q_INVOKABLE void krwShowContactCardForAddExistingContact(QObject* contact, QString number);
    Q_INVOKABLE void mergeContact(QObject* theContact, QObject* vcfTempContact);
    Q_INVOKABLE void addCallLogEntryToContact(QObject* contact);
    Q_INVOKABLE void onAddToExistingContact(QObject* contact);
    Q_INVOKABLE void vcfAddToExistingContact(QString attachmentId);
    Q_INVOKABLE void vcfViewAsContactCard(QString attachmentId);
    Q_INVOKABLE void vcfSaveAsNewContact(QString attachmentId);
    Q_INVOKABLE Ulm::Contacts::IContact* vcfConvertToTempContact(QString attachmentId);
    Q_INVOKABLE void saveAsVcfFile(QString attachmentId);
    Q_INVOKABLE void krwshareContact(QString chatId, bool isGroupChat, QObject* contact);
    Q_INVOKABLE void selectFirst();
    Q_INVOKABLE void triggerDeleteAction(int key_code);
    // The removal question's text for the contacts to remove (one contact: its name, cut after
    // 30 characters).
    static QString removalQuestion(const QList<QObject*>& contacts);
signals:
    void addNumberToExistingContact(QString number);
    void addContactToExistingContact(QObject* tempContact);
    void clearChatThreadSelection();
    void showOfflineContactsChanged();
private:
    // The action sources of the rows of a selection, in index order, read through the role.
    static QList<Ulm::Actions::Source*> sourcesOf(const QItemSelection& selection, int role);
    // The capability requests for the contact's typed numbers of at least 10 characters; true
    // when one was made.
    bool requestContactCapabilities(const Ulm::Contacts::IContact* contact);
    // Asks for the capabilities of every contact among newly selected sources.
    void requestCapabilitiesOfSelected(const QList<Ulm::Actions::Source*>& added);
    void requestTimelineCapabilities(const QList<Ulm::Actions::Source*>& selected);
    // The reaction shared by the contact and favourite lists.
    void contactListSelectionChanged(Utils::SelectionHandlerBase* handler, const QItemSelection& selected,
                                     const QItemSelection& deselected);
    void clearActiveCommsSelection();
    // The store's handle of a contact object, null when it is none.
    Ulm::Contacts::ContactPtr contactPtr(QObject* object) const;
    void requestContactCard(const Ulm::Contacts::ContactPtr& contact, bool edit, bool isNew, int arg = -1);
    // Carrier dialog 18: a contact like this one exists.
    void showDuplicateContactDialog(const QString& name);
    // ---- end of the contact actions ----

public:
    // ---- The calling window's members: the core's active communications as QML reads them,
    // the main window's edges it docks beside, the typed-number check and the on-hold hint. ----
public:
    Q_PROPERTY(QAbstractItemModel* activeCommsModel READ activeCommsModelItem CONSTANT)
    // Whether the user has open communications (rows of the active communications).
    Q_PROPERTY(bool hasActiveCommunications READ hasActiveCommunications NOTIFY hasActiveCommunicationsChanged)
    Q_PROPERTY(QAbstractItemModel* activeCommsFilter READ activeCommsFilterItem CONSTANT)
    Q_PROPERTY(QObject* commsSessionUiHelper READ commsSessionUiHelper CONSTANT)
public:
    QAbstractItemModel* activeCommsModelItem() const;
    bool hasActiveCommunications() const;
    QObject* commsSessionUiHelper() const;
    QAbstractItemModel* activeCommsFilterItem() const;
    Q_INVOKABLE int krwGetWindowRight();
    Q_INVOKABLE int krwGetWindowTop();
    Q_INVOKABLE bool isValidPhoneNumber(QString number);
    Q_INVOKABLE void saveOnHoldInfoShown();

    // ---- Call helpers: number checks, shortcut dialling, call confirmation, call park,
    // auto-minimise around calls, the personal room and the SIP sub-session. ----
public:
    Q_INVOKABLE bool isPremiumCode(const QString& number) const;
    Q_INVOKABLE bool isPhoneNumberOnCall(QString number);
    Q_INVOKABLE bool isPhoneNumberVideoCapable(QString number);
    Q_INVOKABLE void requestCapabilityForPhone(QString number);
    Q_INVOKABLE bool isLoggedInUserPhoneNumber(QObject* selectedContact, QVariant contactPropertyKey,
                                               QVariant contactPropertyKeyIndex);
    Q_INVOKABLE QString getFormattedPhoneNumberForDisplay(QString number);
    // Asks before the action (a call) is carried out: a box naming the selected contact.
    void showCallConfirmationDialog(const Ulm::Actions::Action* action);
    QObject* callConfirmationDialog() const { return m_CallConfirmationDialog.data(); }

    Q_INVOKABLE void krwInitiateCallPark();
    Q_INVOKABLE void krwInitiateGroupCallPark();
    Q_INVOKABLE void krwInitiateParkedCall();
    Q_INVOKABLE void showRetrieveParkedCallMaxLineReached();
    bool isCallParkAvailable() const { return m_IsCallParkAvailable; }
    // The parked party's contact: the contact holding the number, else one temporary contact per
    // parked number, kept while the number stays parked.
    QObject* getCallParkContact() const;

    Q_INVOKABLE void handleCallTransferToSelf();
    bool isVorraReady() const { return m_VorraReady; }
    bool hasVorra() const { return false; }
    QObject* executiveCallContact() const { return nullptr; }
    void setExecutiveCallContact(QObject*) {}
    int executiveSelectorHeight() const { return 28; }
    QObject* executivesModel() const { return m_ExecutivesModel.data(); }
    bool isSipSessionConnected() const { return m_IsSipSessionConnected; }

    // The auto-minimise state, for tests.
    bool needsToMinimize() const { return m_NeedsToMinimize; }
    bool goesToBackground() const { return m_GoToBackground; }
    QString autoMinimizeJid() const { return m_AutoMinimizeJid; }
    // The contact synchronisation: whether one was ever done and when; the clock it measures by
    // (the system clock unless a test sets one); the timer that starts the next one.
    void setLastContactSync(bool done, const QDateTime& when);
    std::function<QDateTime()> contactSyncClock;
    const QTimer& contactSyncTimer() const { return m_TesselContactImportTimer; }
    // The delay before the next synchronisation, in ms, when the SIP sub-session connects.
    static qint64 contactSyncDelay(bool done, const QDateTime& last, const QDateTime& now);

signals:
    void hasActiveCommunicationsChanged();
    void callParkAvailabilityChanged();
    void callParkContactChanged();
    void vorraReadyChanged();
    void executiveCallContactChanged();
    void sipSessionStatusChanged();

public slots:
    void onShortcutCallTriggeredDelayed(QString addr);
    void handleAboutToAnswerCall();
    void handleAboutToMakeLyncCall(QString jid, bool& canSucceed);
    void onHandleCallAddedToDisableMinimize(QString jid);
    void vorraReady();
    void callAsExecutiveMenuTriggered(Utils::Menu::MenuItem* item);

private:
    bool windowMinimizedOrHidden() const;
    QPointer<Dialogs::MessageWindow> m_CallConfirmationDialog;
    // The open notice of a messaging outage (its QML dialog), while it shows.
    QPointer<QObject> m_LineNotice;
    // showKorvelDialog's work: the dialog raised, or null.
    QObject* raiseKorvelDialog(int tag, QObject* receiver, const QString& title, const QString& text,
                               const QString& confirmButtonText, const QString& cancelButtonText,
                               const QString& iconSourcePath, int iconWidth, int iconHeight);
    QString m_CallParkMdn;
    bool m_IsCallParkAvailable = false;
    // The temporary contact made for the parked number m_CallParkContactMdn.
    mutable Ulm::Contacts::ContactPtr m_CallParkContact;
    mutable QString m_CallParkContactMdn;
    bool m_NeedsToMinimize = false;
    bool m_GoToBackground = false;
    QString m_AutoMinimizeJid;
    bool m_VorraReady = false;
    bool m_IsSipSessionConnected = false;
    bool m_ContactSyncDone = false;
    QDateTime m_LastContactSync;
    // ---- end of the call helpers ----

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The emergency address: the retrieval (its error reported or not), the address the change
    // handler checks against, the user information kept as application setting 108.
    void retrieveE911Address(bool withoutErrorHandling);
    void updateAddressInE911ChangeHandler();
    void saveAddressToUserInfo(const QHash<QString, QString>& address);
    QHash<QString, QString> localE911Address() const;
    void setE911AddressStatus(Utils::Settings::GeneralPageHandler::E911AddressStatus status, bool announce = true);
    void sendDeactivation(const QJsonArray& devices);
    // The user's answer to the confirmation of the emergency address on a new network.
    void confirmEmergencyAddressAnswered(bool accepted);
    // Sets one context property of activate() and notes its name.
    void setActivationProperty(const char* name, QObject* value);
    // Invokes a function of the root QML object by name; a failure is logged with the call's text.
    bool invokeRoot(const char* function);
    Ulm::Configuration::Config* config() const;
    QVariant configValue(int key) const;
    bool configBool(int key) const;
    Ulm::Data::UserLocalDataDb* userData() const;
    QVariant userSetting(int key, const QVariant& defaultValue) const;
    void setUserSetting(int key, const QVariant& value);
    void setupTestCallContact();
    void createStatusBarActionProvider();
    void setupActionSources();
    // Makes the object the contact provider's source when it is a contact, and triggers the
    // action with the data when the provider offers it.
    void triggerContactAction(QObject* contact, Ulm::Actions::ActionData data);
    void startCall(QObject* contact, int key, int index, bool video);
    void startCallWithNumber(QObject* contact, const QString& number, bool video);
    void callEnteredNumber(const QString& number, bool video);
    // Looks the number up; with none found, a new temporary contact (createContact -1) holding
    // the number under key 90.
    Ulm::Contacts::ContactPtr contactOrTemporaryFor(const QString& number);
    QString currentTestCallNumber() const;
    // Keeps the geometry of the normal (not maximised, not full-screen) window.
    void noteNormalGeometry();
    void addWindowShortcuts();
    // The construction's connection groups to the core's objects.
    void connectSessionObjects();
    void connectTimeline();
    void connectChat();
    void connectMenuActions(Providers::MenuActionProvider* menuActionProvider);
    void connectMenuHandler();
    void createContactLists();
    void ensureContactLists();
    // A sort proxy (a position of m_ContactSortProxies) or a list, the lists made first.
    Ulm::Models::ContactGroupSortProxy* contactSort(int position);
    Ulm::Models::SelectionHandler* contactList(const QString& area);
    Ulm::Models::SearchFilter* contactSearchFilter(int position) const
    {
        return contactListsMade(&MainWindow::m_ContactSearchFilters).value(position);
    }
    // A member that the contact lists' making fills, read once they are made.
    template <typename T>
    const T& contactListsMade(T MainWindow::*member) const
    {
        const_cast<MainWindow*>(this)->ensureContactLists();
        return this->*member;
    }
    void chooseMainList(int viewType);
    void krwSetTimeEntrySource(QObject* entry);
    void showPanel(QObject* entry, int actionId);
    void markTimelineRow(int row);
    void showNextQueuedNotice();
    // The calls under way whose number matches, first one first.
    QList<QObject*> callsForNumber(const QString& number) const;
    // Turns the main search off (an active search manager becomes inactive).
    void stopMainSearch();
    void markLeftPaneButton(int type);
    void showView(const QString& view, int button);
    // Sets a proxy's source when it differs; true when it changed.
    static bool repoint(QSortFilterProxyModel* proxy, QAbstractItemModel* source);

    Ulm::Client* m_Client;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Providers::Factory* m_Factory;
    Utils::CommunicationsWindowManager* m_CommsWindowManager;
    QPointer<Utils::Settings::SettingsModel> m_SettingsModel;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
    QPointer<Ulm::Actions::Provider> m_StatusBarActionsProvider;
    QPointer<Ulm::Actions::Provider> m_TestCallActionsProvider;
    Ulm::Contacts::ContactPtr m_TestCallContact;
    QPointer<ContactMouseOver> m_ContactMouseOver;
    Ulm::Actions::Action::Id m_DefaultCallAction = Ulm::Actions::Action::InvalidId;

    Ulm::Models::Smileys* m_Smileys = nullptr;
    Ulm::Models::Timeline* m_TimelineModel = nullptr;
    Ulm::Models::ActiveCommsModel* m_ActiveCommsModel = nullptr;
    Ulm::Models::ActiveCommsFilter* m_ActiveCommsFilter = nullptr;
    Ulm::Models::SelectionHandler* m_ActiveCommsProxy = nullptr;
    Utils::ActiveSelectionHandler* m_ActiveSelectionHandler = nullptr;
    Ulm::Models::SelectionHandler* m_TimelineProxy = nullptr;
    Utils::TimelineSelectionHandler* m_TimelineSelectionHandler = nullptr;
    Utils::Search::SearchManager* m_SearchManager = nullptr;
    Utils::Search::SearchManager* m_DialerSearchManager = nullptr;
    Utils::Search::SearchManager* m_SearchManagerSectionC = nullptr;
    Utils::TimelineUiHelper* m_TimelineUiHelper = nullptr;
    Models::TimeLineTabsModel* m_TimeLineTabsModel = nullptr;
    QSortFilterProxyModel* m_TimeLineTabsProxy = nullptr;
    Utils::BadgeHandler* m_BadgeHandler = nullptr;
    Models::ErrorInfoModel* m_ErrorInfoModel = nullptr;
    Ulm::Models::ConflictContactListModel* m_ConflictListModel = nullptr;
    Models::LeftPaneButtonsModel* m_LeftpaneButtonsModel = nullptr;
    Models::LeftPaneButtonFilter* m_LeftpaneButtonFilter = nullptr;
    Utils::MenuHandler* m_MenuHandler = nullptr;
    // The application's actions (Sign Out and the others), when the application gave them.
    QPointer<Providers::MenuActionProvider> m_MenuActionProvider;
    Models::DialpadButtonsModel* m_DialpadButtonsModel = nullptr;
    Utils::KRChatAttachmentImageHandler* m_ChatAttachmentImageHandler = nullptr;
    QList<Ulm::Models::SearchFilter*> m_ContactSearchFilters;
    QList<Ulm::Models::SearchGroups*> m_ContactSearchGroups;
    QList<Ulm::Models::ContactGroupSortProxy*> m_ContactSortProxies;
    QHash<QString, Ulm::Models::SelectionHandler*> m_ListProxies;
    // Whether what the lists list is made (ensureContactLists), or may no longer be; the choices
    // of the main list and its sort source that wait for it.
    bool m_ContactListsMade = false;
    bool m_ContactListsClosed = false;
    bool m_PendingMainList = false;
    int m_PendingMainListView = 0;
    bool m_PendingMainContactSort = false;
    QString m_PendingMainContactSortView;
    Ulm::Models::TesselContactGroups* m_TesselContactGroups = nullptr;
    Utils::ContactSelectionHandler* m_ContactSelectionHandler = nullptr;
    Utils::ContactSelectionHandler* m_DialerContactSelectionHandler = nullptr;
    Utils::ContactSelectionHandler* m_FavoritesContactSelectionHandler = nullptr;
    Utils::TimelineSelectionHandler* m_ConversationSelectionHandler = nullptr;
    Utils::ContactSelectionHandler* m_SectionCContactSelectionHandler = nullptr;
    Utils::ContactSelectionHandler* m_SectionCFavoritesSelectionHandler = nullptr;
    Utils::CommunicationsDragDropHandler* m_CommsDragDropHandler = nullptr;
    QPointer<QAbstractItemModel> m_ExecutivesModel;
    Ulm::Models::TimelineFilter* m_MeetingsFilter = nullptr;
    // The directory's search results, their group and the two sort proxies over them.
    Ulm::Models::SearchGroups* m_DirectorySearchGroups = nullptr;
    QSharedPointer<Ulm::Contacts::IGroup> m_DirectoryGroup;
    Ulm::Models::ContactGroupSortProxy* m_DirectorySortProxy = nullptr;
    Ulm::Models::ContactGroupSortProxy* m_DirectorySortProxy2 = nullptr;
    Utils::CallSettingsToolbarHelper* m_CallSettingsToolbarHelper = nullptr;
    Ulm::Utils::SettingsValueBool* m_SingleClickMode = nullptr;
    Ulm::Utils::SettingsValueBool* m_MessagingPreview = nullptr;
    Ulm::Utils::SettingsValueBool* m_DarkMode = nullptr;

    QPointer<Ulm::Actions::Provider> m_ContactActionsProvider;
    std::unique_ptr<Ulm::Actions::ActiveCommsSourceComposite> m_ActiveCommsSourceComposite;
    std::unique_ptr<Ulm::Actions::ContactSourceComposite> m_ContactSourceComposite;
    Ulm::Contacts::ContactPtr m_DialpadContact;
    // Temporary contacts made here for numbers no contact holds; the window keeps them alive.
    QList<Ulm::Contacts::ContactPtr> m_TemporaryContacts;
    bool m_ShowChatProgressBar = false;

    QTimer m_TesselContactImportTimer;
    QTimer m_SearchTextChangedDelay;
    QTimer m_DialerSearchTextChangedDelay;
    QTimer m_SearchTextChangedDelaySectionC;
    QTimer m_TimelineSearchTextChangedDelay;
    QTimer m_CustomMeetingProcessDelay;

    QRect m_NormalGeometry;
    int m_TimelineFilterFlag = 1;
    int m_LeftAreaWidth = 404;
    int m_CommunicationAreaWidth = 672;
    int m_SpeakerVolume = 50;
    int m_MicrophoneVolume = 50;
    bool m_Muted = false;
    Models::RecentNumbersModel* m_RecentNumbersModel = nullptr;
    bool m_ShowNordicPresenceDialog = false;
    // The search of users for the transfer-number screen; none is made (see advPresenceContactModel).
    Utils::Search::SearchManager* m_AdvPresenceSearchManager = nullptr;
    bool m_ShowContinueTroubleShooting = false;
    QPointer<QTimer> m_ShowContinueTroubleShootTimer;
    int m_TestCallStatus = 0;
    int m_UpdatePosition = 0;
    QString m_TestCallFilePath;
    std::unique_ptr<Ulm::Utils::AudioRecorder> m_AudioRecorder;
    QPointer<QTimer> m_TestCallTimer;
    QPointer<QTimer> m_TestCallPlaybackTimer;
    QPointer<Ulm::MediaEngine::MediaFilePlayer> m_TestCallPlayer;
    bool m_CanShowOnboardingScreen = false;
    bool m_CanShowOnHoldInfo = true;
    bool m_IsSignatureOn = false;
    QString m_SignatureText;
    QString m_FirstRespondMessage;
    QString m_SecondRespondMessage;
    QString m_ThirdRespondMessage;
    QString m_HighlightShortcut;
    bool m_SingleClickAllowed = false;
    bool m_ShowOfflineContacts = true;
    bool m_IsBLFSupported = false;
    bool m_Activated = false;
    bool m_BlfWindowCreated = false;
    bool m_XmppConnected = false;
    bool m_OfflineMode = false;
    QString m_CurrentView;
    QDateTime m_CurrentViewSince;
    Ulm::Models::TimelineFilter* m_TimelineFilterProxy = nullptr;
    // The rooms list's filter; this window makes none.
    QPointer<QSortFilterProxyModel> m_ChatRoomsFilter;
    int m_LastSettingsPage = -1;
    QString m_MainSearchText;
    QString m_SectionCSearchText;
    QString m_TimelineSearchText;
    QString m_DialerSearchText;
    QString m_TesselContactGroupFilter;
    int m_CallLogFilter = 0;
    int m_MessageTypeFilter = 0;
    int m_ContactTypeFilter = 0;
    int m_VoicemailTypeFilter = 0;
    int m_BlfContactTypeFilter = 0;
    bool m_IsOnboardingVisible = false;
    bool m_HubEnabled = false;
    bool m_MainWindowFocused = true;

    struct OpenDialog {
        int tag;
        QPointer<QObject> receiver;
    };
    QList<OpenDialog> m_OpenDialogs;
    QList<QPair<QString, QString>> m_QueuedUpgradeNotices;
    int m_PendingDialogTag = 0;
    int m_CurrentVmDeleteIndex = -1;
    int m_markHistorySelectionIndex = -1;
    // The conversation at the marked row: rows that come in above it or go move the mark along.
    QPointer<QObject> m_MarkedConversation;
    void keepMarkedConversation();
    QPointer<QObject> m_TimeEntrySource;
    QHash<QString, Ulm::Contacts::ContactPtr> m_TemporaryChatContacts;

    QHash<QString, QString> m_E911Address;
    Utils::Settings::GeneralPageHandler::E911AddressStatus m_E911AddressStatus =
        Utils::Settings::GeneralPageHandler::E911_None;
    QList<QHash<QString, QString>> m_SuggestedAddresses;
    bool m_GeneralSettingSectionsVisible = true;
    int m_MainWindowHeight = -1;
    // The profile of the last update sent, applied when the server accepts it.
    QHash<QString, QString> m_SentProfile;
    QVariantList m_RegisteredDevicesList;
    // The device records as the server sent them, one per device row.
    QJsonArray m_RegisteredDeviceRecords;
    bool m_IsFetchingRegisteredDevices = false;

    // The settings view's call-settings panels (MainWindowCallSettings.cpp): the reply texts for
    // declined calls, the auto-save choice for voicemails and the version line.
    Q_PROPERTY(bool autoSaveVoicemail READ autoSaveVoicemail NOTIFY autoSaveVoicemailChanged)
    Q_PROPERTY(QString versionInfo READ versionInfo CONSTANT)
public:
    // The signature under the user's messages (stored; no change signal).
    Q_INVOKABLE void saveSignature(QString signature);
    // The carrier chat controller forgets which chat is the active one.
    Q_INVOKABLE void clearActiveChatId();
    Q_INVOKABLE void saveFirstRespondMessage(QString text);
    Q_INVOKABLE void saveSecondRespondMessage(QString text);
    Q_INVOKABLE void saveThirdRespondMessage(QString text);
    bool autoSaveVoicemail() const;
    QString versionInfo() const;
signals:
    void autoSaveVoicemailChanged();
    // End of the call-settings panels block.

    // ---- The call menus of a session, the default action, the signature switch and placing a
    // window (MainWindowCallMenus.cpp) ----
public slots:
    // The session's communications-window menu action of actionId, the icon of a call action and
    // the entries of a call sub-menu; null, an empty text or an empty list when the object is no
    // session, or the session has no UI data or no menu actions.
    QObject* getCallMenuAction(QObject* commsSession, int actionId);
    QString getCallActionIcon(QObject* commsSession, QObject* act);
    QList<QObject*> getCallSubMenu(QObject* commsSession, int actionId);
    void setDefaultAction(Ulm::Actions::Action::Id id);
public:
    // Stores whether the signature goes under the user's messages (no change signal).
    Q_INVOKABLE void saveSignatureState(bool signatureOn);
    // Moves the window to (x, y), keeping its size.
    Q_INVOKABLE void repositionWindow(QQuickWindow* window, int x, int y);
    // The own contact's picture is removed.
    Q_INVOKABLE void removeUserAvatar();
    // A call toast's chat answer: the session is shown (or the main window raised) and its
    // pending chat accepted, as the call helper accepts a toast.
    Q_INVOKABLE void handleChatButtonClicked(QVariant session);
    // The display name the core makes of the name parts.
    Q_INVOKABLE QString getDisplayName(QString namePrefix, QString firstName, QString middleName, QString lastName,
                                       QString nameSuffix);
private:
    // The searches of the dial pad and of section C, made when first used.
    Utils::Search::SearchManager* dialerSearchManager();
    Utils::Search::SearchManager* sectionCSearchManager();
    // The main search's result pages were made: their selections are followed.
    void mainSearchPagesMade();
    void setMainContactSortSource(const QString& view);
    void connectLastDialedNumber();

    // Contact sources (MainWindowContactSources.cpp): the imports of the remote address books and
    // of CSV files, each source's synchronisation state, the conflicts of a CSV import and the
    // presence flip that refreshes presence bindings.
public:
    Q_PROPERTY(bool isGoogleContactsSynced READ isGoogleContactsSynced NOTIFY googleContactsSyncedChanged)
    Q_PROPERTY(QDateTime googleLastSyncTime READ googleLastSyncTime NOTIFY googleLastSyncTimeChanged)
    Q_PROPERTY(int googleSyncStatus READ googleSyncStatus NOTIFY googleSyncStatusChanged)
    Q_PROPERTY(bool isOutlookContactsSynced READ isOutlookContactsSynced NOTIFY outlookContactsSyncedChanged)
    Q_PROPERTY(QDateTime outlookLastSyncTime READ outlookLastSyncTime NOTIFY outlookLastSyncTimeChanged)
    Q_PROPERTY(int outlookSyncStatus READ outlookSyncStatus NOTIFY outlookSyncStatusChanged)
    Q_PROPERTY(bool isTesselContactsSynced READ isTesselContactsSynced NOTIFY tesselContactsSyncedChanged)
    Q_PROPERTY(QDateTime tesselLastSyncTime READ tesselLastSyncTime NOTIFY tesselLastSyncTimeChanged)
    Q_PROPERTY(int tesselSyncStatus READ tesselSyncStatus NOTIFY tesselSyncStatusChanged)
    Q_PROPERTY(int csvSyncStatus READ csvSyncStatus NOTIFY csvSyncStatusChanged)
    Q_PROPERTY(bool showConflictPopup READ showConflictPopup NOTIFY showConflictPopupChanged)
    Q_PROPERTY(bool contactPresenceChanged READ contactPresenceChanged NOTIFY contactPresenceUpdated)
public:
    bool isGoogleContactsSynced() const { return m_IsGoogleContactsSynced; }
    QDateTime googleLastSyncTime() const { return m_GoogleLastSyncTime; }
    int googleSyncStatus() const { return m_GoogleSyncStatus; }
    bool isOutlookContactsSynced() const { return m_IsOutlookContactsSynced; }
    QDateTime outlookLastSyncTime() const { return m_OutlookLastSyncTime; }
    int outlookSyncStatus() const { return m_OutlookSyncStatus; }
    bool isTesselContactsSynced() const { return m_IsTesselContactsSynced; }
    QDateTime tesselLastSyncTime() const { return m_TesselLastSyncTime; }
    int tesselSyncStatus() const { return m_TesselSyncStatus; }
    int csvSyncStatus() const { return m_CsvSyncStatus; }

    Q_INVOKABLE bool importCSVContacts(QUrl fileUrl);
    Q_INVOKABLE bool downloadCSVTemplate();
    Q_INVOKABLE void checkAndDownloadOutlookContactsAvatar();
    Q_INVOKABLE void krwAddContact();
    Q_INVOKABLE void importGoogleContact();
    Q_INVOKABLE void importOutlookContact();
    Q_INVOKABLE void removeGoogleContacts();
    Q_INVOKABLE void removeOutlookContacts();
    // Makes the picture file (a path or a file URL) the picture of the user's own contact.
    Q_INVOKABLE void setUserAvatar(QString filePath);
public slots:
    bool showConflictPopup();
    bool contactPresenceChanged();
    void onAddOrUpdateContact(Ulm::Contacts::ContactPtr c, bool updateFlag);
private slots:
    void krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                          QString error);
signals:
    void googleContactsSyncedChanged();
    void googleLastSyncTimeChanged();
    void googleSyncStatusChanged();
    void outlookContactsSyncedChanged();
    void outlookLastSyncTimeChanged();
    void outlookSyncStatusChanged();
    void tesselContactsSyncedChanged();
    void tesselLastSyncTimeChanged();
    void tesselSyncStatusChanged();
    void csvSyncStatusChanged(QString errMsg);
    void showConflictPopupChanged();
    void contactPresenceUpdated();
private:
    // While the window closes itself to go to the background.
    bool m_ClosingToBackground = false;
    bool m_IsGoogleContactsSynced = false;
    QDateTime m_GoogleLastSyncTime;
    int m_GoogleSyncStatus = 0;
    bool m_IsOutlookContactsSynced = false;
    QDateTime m_OutlookLastSyncTime;
    int m_OutlookSyncStatus = 0;
    bool m_IsTesselContactsSynced = false;
    QDateTime m_TesselLastSyncTime;
    int m_TesselSyncStatus = 0;
    int m_CsvSyncStatus = 0;
    bool m_ContactPresenceChanged = false;
    // End of the contact sources block.

    // ---- Receivers of the session windows' menu bars ----
public:
    // The core's history of the signed-in session, whose clearing slots the menus call; null
    // without a session.
    Ulm::Models::Timeline* getTimeline() const { return m_TimelineModel; }
public slots:
    // Enters the search mode (its page following the current view) and focuses the search field.
    void setSearchFieldFocused();
    // Web links and emoji have no view in this window: these do nothing.
    void showWebLinks(int index);
    void showEmojiPicker();

    // ---- The rest of the window's QML face: the dial pad's call buttons, the new-tab menu, the
    // taskbar entry and the members that have fixed answers in this program. ----
public:
    Q_PROPERTY(QAbstractItemModel* dialpadButtonsModel READ dialpadButtonsModelItem CONSTANT)
    Q_PROPERTY(QObject* hubUrlLoader READ hubUrlLoader CONSTANT)
    Q_PROPERTY(bool isEnhancedCallLogsEnabled READ isEnhancedCallLogsEnabled CONSTANT)
    Q_PROPERTY(int maxWidthExcludingTabs READ maxWidthExcludingTabs CONSTANT)
    Q_PROPERTY(bool rosterReceived READ rosterReceived NOTIFY xmppRosterReceivedChanged)
    Q_PROPERTY(bool xmppError READ xmppError NOTIFY xmppConnectStateChanged)
    QAbstractItemModel* dialpadButtonsModelItem() const;
    QObject* hubUrlLoader() const { return nullptr; }
    bool isEnhancedCallLogsEnabled() const { return false; }
    int maxWidthExcludingTabs() const { return 404; }
    bool rosterReceived() const { return false; }
    bool xmppError() const { return false; }
    // The web buttons' helpers; this program has none of its own (null).
    Q_INVOKABLE QObject* getWebButtonHandler() const { return nullptr; }
    Q_INVOKABLE QObject* getWebButtonUiHelper() const { return nullptr; }
    // Whether the window has an entry in the desktop's task bar: on Linux the window type changes
    // to a tool window, which task bars leave out.
    Q_INVOKABLE void showWindowInTaskbar(QQuickWindow* window, bool showInTaskbar);
    // The entries of the new-tab menu, in order (for the menu and its tests).
    static QList<int> newTabModes();
public slots:
    QString getVorraToolTip() const;
    // The new-tab button's menu: one entry per kind of creation tab, at the position (global).
    void showNewTabButtonPopup(QPoint position);
    QAbstractItemModel* getActiveCommsModel() const { return activeCommsModelItem(); }
signals:
    void checkForRenewToken();
    void conferoConnectStateChanged();
    void messagingPreviewChanged();
    void smileysChanged();
    void showSessionDebugWindow();
    // The new-tab menu was shown (with the menu, for tests that choose an entry).
    void newTabMenuShown(QMenu* menu);

    // ---- The timeline's tabs for QML: the model, and the same rows in their configured order ----
public:
    Q_PROPERTY(QAbstractItemModel* timelinetabsModel READ timelineTabsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* timelinetabsSorted READ timelineTabsSorted CONSTANT)
    QAbstractItemModel* timelineTabsModel() const;
    QAbstractItemModel* timelineTabsSorted() const;
};

} // namespace QML
