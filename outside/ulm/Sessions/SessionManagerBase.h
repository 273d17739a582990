#pragma once

#include "outside/ulm/Blf/BlfController.h"
#include "outside/ulm/Communications/GreetingsData.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Communications/ProtocolUriSchemeHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/KrwSCA/KrwScaCallController.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Databases/Comms.h"
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"
#include "outside/ulm/KrwLog/TundraLogHandler.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Search/SignalMediator.h"
#include "outside/ulm/Sessions/SessionModel.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Sessions/TundraSipSession.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include "outside/ulm/Utils/CountryCodeDataRetriever.h"

namespace Ulm {
namespace Services {
class ShortcutDialController;
}
namespace RegisterCallProtocol {
class RegisterCallProtocolHelper;
}
namespace Rova {
class PasswordService;
}
namespace Utils {
namespace Credentials {
class CredentialsManager;
}
} // namespace Utils
namespace VersionUpdateControl {
class VersionUpdateHandler;
}
namespace Sessions {

// Which of a session's optional objects the stand-in makes. A session lacking one answers null
// for it, as the core does when a service is not provisioned.
struct SessionParts {
    bool callController = true;
    bool audioHandler = true;
    bool videoHandler = true;
    bool commsSessionController = true;
    bool callSettingsHandler = true;
    bool troubleshootLogHandler = true;
    bool voiceMailNumberHelper = true;
    bool searchController = true;
    bool outlookCalendar = true;
    bool blfController = true;
    bool protocolUriSchemeHandler = true;
    bool scaCallController = true;
    bool sipSession = true;
    bool vvmHandler = true;
    bool messageHandler = true;
    bool remoteContactsManager = true;
    bool chatController = true;

    static SessionParts none()
    {
        return SessionParts{false, false, false, false, false, false, false, false, false,
                            false, false, false, false, false, false, false, false};
    }
};

// A signed-in session of the stand-in core: its configuration, the user's local data, its
// contacts and the controllers it hands out. It records what the program asks of it.
class SessionManagerBase : public QObject
{
    Q_OBJECT

public:
    // Where a session is in its life, and why it failed.
    // Any number may arrive from the core, so the type holds every int (12: signed in and running,
    // the state in which the program compares the banners with the sub-sessions).
    enum State : int { None = 0, Starting = 1, Started = 2, Stopping = 3, Stopped = 4, Running = 12 };
    Q_ENUM(State)
    enum Error { NoError = 0, ForcedLogout = 1, SessionExpired = 2, ConfigurationError = 3, NetworkError = 4 };
    Q_ENUM(Error)

    explicit SessionManagerBase(QObject* parent = nullptr, const SessionParts& parts = SessionParts());

    Data::UserLocalDataDb* getUserLocalDataDb() { return &m_UserLocalData; }
    // The session's communications database.
    Databases::Comms* getCommsDatabase() { return &m_CommsDatabase; }
    // The configuration the session was provisioned with (value 0: a settings-only session), and
    // the configuration of its services; in the stand-in they are one.
    Configuration::Config* getConfiguration() { return &m_Config; }
    Configuration::Config* config() { return &m_Config; }
    // The feature code that picks up a call ringing elsewhere (a picked-up call's request URI
    // holds it); empty when the service has none.
    QString getCallPickupCode() const { return m_CallPickupCode; }
    void setCallPickupCode(const QString& code) { m_CallPickupCode = code; }

    KrwLog::KrwTroubleshootLogHandler* getKrwTroubleshootLogHandler() const { return m_TroubleshootLogHandler; }
    // The log upload to the carrier's diagnostics service, made on first use and owned by the session.
    KrwLog::TundraLogHandler* getTundraLogHandler();
    QSharedPointer<Contacts::Contacts> contactsManager() const { return m_Contacts; }
    Controllers::CallController* callController() const { return m_CallController; }
    Controllers::FtController* ftController() const { return m_FtController; }
    Controllers::CommsSessionController* commsSessionController() const { return m_CommsSessionController; }
    Controllers::CallSettingsHandler* getCallSettingsHandler() const { return m_CallSettingsHandler; }
    Utils::VoiceMailNumberHelper* getVoiceMailNumberHelper() const { return m_VoiceMailNumberHelper; }
    // The network the computer is on (Wi-Fi or not, access point, IP address).
    Utils::NetworkInterfaceMonitor* getNetworkInterfaceMonitor() { return &m_NetworkInterfaceMonitor; }
    Controllers::Search::SearchController* searchController() const { return m_SearchController; }
    Controllers::OutlookCalendar* outlookCalendarController() const { return m_OutlookCalendar; }

    Blf::BlfController* getBlfController() const { return m_BlfController; }
    Communications::ProtocolUriSchemeHandler* getProtocolUriSchemeHandler() const { return m_ProtocolUriSchemeHandler; }
    KrwSCA::KrwScaCallController* getKrwScaCallController() const { return m_ScaCallController; }
    TundraSipSession* sipSession() const { return m_SipSession; }
    // Set before the program asks the SIP side for the capabilities of a window's participants.
    void setCapabilityRequestsPending(bool pending)
    {
        m_Calls << QStringLiteral("setCapabilityRequestsPending %1").arg(pending);
    }
    // The sub-session the session holds directly (null until the simulator gives it one).
    SubSession* directSubSession() const { return m_DirectSubSession; }
    void setDirectSubSession(SubSession* subSession) { m_DirectSubSession = subSession; }
    // Control surface: a sub-session changes its state; the session announces it.
    void changeSubSessionState(SubSession* subSession, SubSession::State state)
    {
        subSession->setState(state);
        emit subSessionStateChanged(this, subSession, state);
    }
    // The session's own contacts implementation (made on first use, owned by the session).
    Contacts::ContactsImpl* contactsImpl();
    // The visual-voicemail handler; the core makes it on first use when asked to.
    Communications::KrVvmHandler* krVvmHandler(bool create = true) const
    {
        Q_UNUSED(create)
        return m_VvmHandler;
    }
    Communications::KrMessageHandler* krMessageHandler() const { return m_MessageHandler; }
    // Invites the contacts to the user's room: each gets a chat message with the room's link,
    // sent through the messaging library (so it is kept in the conversation with that number).
    // The contacts it could not reach (no number, no messaging, the message refused), in order.
    QList<Contacts::ContactPtr> sendVorraInvitation(const QList<Contacts::ContactPtr>& invitees);
    // The link of the user's room: the personal room's address where the user has one, else the
    // room of the user's own number.
    QString vorraRoomUrl() const;
    Communications::KrMessageHandler* krChatSession() const { return m_MessageHandler; }
    // The text the user selected in a chat view, for the core's clipboard handling.
    void setSelectedClipboardText(const QString& text) { m_SelectedClipboardText = text; }
    QString selectedClipboardText() const { return m_SelectedClipboardText; }
    // Imports of remote contacts (Google, Outlook, the carrier's store, CSV files).
    Contacts::KrwImportContactsManager* getRemoteContactsManager() const { return m_RemoteContactsManager; }
    // The chats; its message handler is the session's message handler.
    Controllers::KrwChatController* krwChatController() const { return m_ChatController; }
    // The search back ends' error signals (made on first use).
    Controllers::Search::SignalMediator* initSearchErrorSignals()
    {
        if (!m_SearchSignals)
            m_SearchSignals = new Controllers::Search::SignalMediator(this);
        return m_SearchSignals;
    }
    // The user's data folder (empty while the core has no data folder).
    QString getDataPath() const { return m_DataPath; }
    bool isNetworkAvailable() const { return m_NetworkAvailable; }
    bool networkAvailable() const { return m_NetworkAvailable; }
    // Control surface: the connection is lost (true) or restored (false).
    void setReconnecting(bool reconnecting)
    {
        m_NetworkAvailable = !reconnecting;
        m_ReconnectionActive = reconnecting;
        emit reconnectionStateChanged(reconnecting ? 1 : 0);
        emit sessionReconnectionChanged(this, reconnecting);
    }
    void setNetworkAvailable(bool available) { m_NetworkAvailable = available; }
    // Whether the session has chat (its XMPP part); on unless a test turns it off.
    bool isXmppEnabled() const { return m_XmppEnabled; }
    void setXmppEnabled(bool enabled) { m_XmppEnabled = enabled; }
    // The windowing model of the other desktop client, in which the core places the main window.
    bool isSfbWindowingModelEnabled() const { return m_SfbWindowingModel; }
    void setSfbWindowingModelEnabled(bool enabled) { m_SfbWindowingModel = enabled; }
    // The session ends because the service signed the user out or the session expired.
    bool isForcedLogoutOrSessionExpired() const { return m_ForcedLogout; }
    void setForcedLogoutOrSessionExpired(bool forced) { m_ForcedLogout = forced; }
    // Readies the session for a sign-out that the user's deactivation of the device starts.
    void prepareForSignOut() { m_Calls << QStringLiteral("prepareForSignOut"); }

    void fetchPersonalAssistantROVAStatus() { m_Calls << QStringLiteral("fetchPersonalAssistantROVAStatus"); }
    void setShortcutDialController(Services::ShortcutDialController* controller);
    Services::ShortcutDialController* shortcutDialController() const { return m_ShortcutDialController; }
    Services::ShortcutDialController* getShortcutDialController() const { return m_ShortcutDialController; }
    void clearManualVorraConfigIfUvs() { m_Calls << QStringLiteral("clearManualVorraConfigIfUvs"); }
    // Whether the core wants the first-run question about the desktop's contacts and calendar.
    bool outlookFirstRunPending() const { return m_OutlookFirstRunPending; }
    void setOutlookFirstRunPending(bool pending) { m_OutlookFirstRunPending = pending; }

    // What the program asked, in order.
    QStringList calls() const { return m_Calls; }

    // ---- Session state as the banners read it (control surface beside each) ----
    State getState() const { return m_State; }
    void setState(State state) { m_State = state; }
    // The calling and the messaging connection; either may be missing.
    SubSession* callingSubSession() const { return m_CallingSubSession; }
    SubSession* messagingSubSession() const { return m_MessagingSubSession; }
    void setCallingSubSession(SubSession* subSession) { m_CallingSubSession = subSession; }
    void setMessagingSubSession(SubSession* subSession) { m_MessagingSubSession = subSession; }
    // True while the session reconnects (setReconnecting).
    bool reconnectionActive() const { return m_ReconnectionActive; }
    // A newer configuration waits to be applied.
    bool isAutoReconfigureAvailable() const { return m_AutoReconfigure; }
    void setAutoReconfigureAvailable(bool available)
    {
        m_AutoReconfigure = available;
        if (available)
            emit autoReconfigureAvailable();
    }
    // Whether a feature that an application setting and an installation setting switch is on: both
    // stored true (the application key from the application settings, the install key from the
    // control surface).
    bool checkIfFeatureEnabled(const Setting::SettingKey& applicationKey, const Setting::SettingKey& installKey) const;
    void setInstallSetting(int key, bool on) { m_InstallSettings.insert(key, on); }
    bool isOutlookAvailable() const { return m_OutlookAvailable; }
    void setOutlookAvailable(bool available) { m_OutlookAvailable = available; }
    // Whether the directory (LDAP) accepted the user's credentials; when not, the flag tells
    // whether the directory answered that the credentials failed.
    bool isLdapAuthenticated(bool& authenticationFailed) const
    {
        authenticationFailed = m_LdapAuthenticationFailed;
        return m_LdapAuthenticated;
    }
    void setLdapAuthenticated(bool authenticated, bool failed = false)
    {
        m_LdapAuthenticated = authenticated;
        m_LdapAuthenticationFailed = failed;
    }
    VersionUpdateControl::VersionUpdateHandler* getVersionUpdateHandler() const { return m_VersionUpdateHandler; }
    // The session's credentials store, its password service and its calling-link registration,
    // each made on first use and owned by the session.
    Utils::Credentials::CredentialsManager* getCredentialsManager();
    Rova::PasswordService* getPasswordService();
    RegisterCallProtocol::RegisterCallProtocolHelper* getRegisterCallProtocolHelper();
    void setVersionUpdateHandler(VersionUpdateControl::VersionUpdateHandler* handler) { m_VersionUpdateHandler = handler; }

    // The session's sub-sessions as a list model (made on first use, owned by the session): a
    // connected SIP and a connected chat sub-session, which tests and the demo change at will.
    SessionModel* getSessionModel()
    {
        if (!m_SessionModel) {
            m_SessionModel = new SessionModel(this);
            auto* sip = new SubSession(SubSession::Sip, this);
            sip->setState(SubSession::Connected);
            sip->setCurrentHost(QStringLiteral("sip.example.org"));
            auto* chat = new SubSession(SubSession::Xmpp, this);
            chat->setState(SubSession::Connected);
            chat->setCurrentHost(QStringLiteral("xmpp.example.org"));
            m_SessionModel->addSubSession(sip);
            m_SessionModel->addSubSession(chat);
        }
        return m_SessionModel;
    }

signals:
    void callStarting(int callId, bool accepted);
    // An action of one of the session's providers started a call (4, 5, 6) or a chat (3) to the
    // number (empty when the source held none there); the simulated network acts on it.
    void communicationStarted(int actionId, const QString& number, int chatType, const QString& message);
    void guestJoinLinkReceived(const QString& link);
    void rovaOrConferoAuthorizationFailed();
    void outlookFirstRunDialogAccepted(bool contacts, bool calendar);
    // The connection to the service was lost or came back.
    void reconnectionStateChanged(int state);
    // The same with the session and whether it is reconnecting now (setReconnecting emits both).
    void sessionReconnectionChanged(Ulm::Sessions::SessionManagerBase* session, bool reconnecting);
    // A meeting's guest link was copied, or made anew.
    void guestLinkCopied();
    void guestLinkReset();
    void sendVoicemailList(QList<Ulm::Data::Call::TimeLineInfo*> list);
    void deletedVoicemailMessage(const QString& id, Ulm::Communications::DeleteStatus status);
    void voicemailHeardFlagChanged(const QString& id, const bool& heard);
    void activeVoicemailGreetingChanged(Ulm::Communications::GreetingsData* greeting);
    void savingVoicemailSettingFailed();
    void vvmGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType type);
    void enableGUIComponents(const bool& enable);
    void contactPresenceUpdated();
    void subSessionStateChanged(Ulm::Sessions::SessionManagerBase* session, const Ulm::Sessions::SubSession* subSession,
                                Ulm::Sessions::SubSession::State state);
    void showGenericError();
    // A newer configuration can be applied.
    void autoReconfigureAvailable();
    // Visual voicemail: not offered, a provisioning state the server reported, a connection error.
    void vvmNotSupported(const bool& notSupported);
    void vvmProvisioningError(const int& state);
    void vvmConnectionError(const bool& error);
    // The messaging client could not be made.
    void messagingClientCreationFailed();
    // The program changed stored credentials: all of them as they are now, the data of the
    // changed kind as it was before, and that kind.
    void credentialsChanged(Ulm::Utils::Credentials::UserCredentials newCredentials,
                            Ulm::Utils::Credentials::CredentialsData oldCredentials,
                            Ulm::Utils::Credentials::Type type);

public slots:
    void handleAboutToShutdown() { m_Calls << QStringLiteral("handleAboutToShutdown"); }
    void updatePrimarySortField() { m_Calls << QStringLiteral("updatePrimarySortField"); }
    void preferencesChanged(bool) { m_Calls << QStringLiteral("preferencesChanged"); }
    void onShowConfigureUpdateDialog() { m_Calls << QStringLiteral("onShowConfigureUpdateDialog"); }
    // Loads the hub of apps anew (after its connector was enabled).
    void reloadHub() { m_Calls << QStringLiteral("reloadHub"); }

private:
    Data::UserLocalDataDb m_UserLocalData;
    Databases::Comms m_CommsDatabase;
    QString m_CallPickupCode;
    Configuration::Config m_Config;
    QSharedPointer<Contacts::Contacts> m_Contacts;
    KrwLog::KrwTroubleshootLogHandler* m_TroubleshootLogHandler = nullptr;
    KrwLog::TundraLogHandler* m_TundraLogHandler = nullptr;
    Controllers::CallController* m_CallController = nullptr;
    Controllers::FtController* m_FtController = nullptr;
    Controllers::CommsSessionController* m_CommsSessionController = nullptr;
    Controllers::CallSettingsHandler* m_CallSettingsHandler = nullptr;
    Utils::VoiceMailNumberHelper* m_VoiceMailNumberHelper = nullptr;
    Utils::NetworkInterfaceMonitor m_NetworkInterfaceMonitor;
    Controllers::Search::SearchController* m_SearchController = nullptr;
    Controllers::OutlookCalendar* m_OutlookCalendar = nullptr;
    Services::ShortcutDialController* m_ShortcutDialController = nullptr;
    bool m_OutlookFirstRunPending = false;
    Blf::BlfController* m_BlfController = nullptr;
    Communications::ProtocolUriSchemeHandler* m_ProtocolUriSchemeHandler = nullptr;
    KrwSCA::KrwScaCallController* m_ScaCallController = nullptr;
    TundraSipSession* m_SipSession = nullptr;
    QPointer<SubSession> m_DirectSubSession;
    Communications::KrVvmHandler* m_VvmHandler = nullptr;
    Communications::KrMessageHandler* m_MessageHandler = nullptr;
    QString m_SelectedClipboardText;
    Contacts::KrwImportContactsManager* m_RemoteContactsManager = nullptr;
    Controllers::KrwChatController* m_ChatController = nullptr;
    Controllers::Search::SignalMediator* m_SearchSignals = nullptr;
    QString m_DataPath;
    bool m_NetworkAvailable = true;
    bool m_XmppEnabled = true;
    bool m_SfbWindowingModel = false;
    bool m_ForcedLogout = false;
    QStringList m_Calls;
    SessionModel* m_SessionModel = nullptr;
    State m_State = None;
    SubSession* m_CallingSubSession = nullptr;
    SubSession* m_MessagingSubSession = nullptr;
    bool m_ReconnectionActive = false;
    bool m_AutoReconfigure = false;
    QHash<int, bool> m_InstallSettings;
    bool m_OutlookAvailable = true;
    bool m_LdapAuthenticated = true;
    bool m_LdapAuthenticationFailed = false;
    VersionUpdateControl::VersionUpdateHandler* m_VersionUpdateHandler = nullptr;
    Utils::Credentials::CredentialsManager* m_CredentialsManager = nullptr;
    Rova::PasswordService* m_PasswordService = nullptr;
    RegisterCallProtocol::RegisterCallProtocolHelper* m_RegisterCallProtocolHelper = nullptr;
    Contacts::ContactsImpl* m_ContactsImpl = nullptr;

    // ---- Configuration fetch and the session's call and share state, for the menus ----
public:
    // Whether the session fetches its configuration through a configuration manager (only then
    // does it announce configUpdated); control surface beside.
    bool hasConfigurationManager() const { return m_HasConfigurationManager; }
    void setHasConfigurationManager(bool has) { m_HasConfigurationManager = has; }
    // Control surface: a new configuration arrived; calls or a share began or ended.
    void announceConfigUpdated() { emit configUpdated(); }
    void announceActiveCalls(bool active) { emit activeCallsChanged(active); }
    void announceShareState(bool active) { emit shareStateChanged(active); }

public slots:
    // Fetches the configuration again because the user asked for updates (recorded).
    void fetchConfigTriggeredByMenu() { m_Calls << QStringLiteral("fetchConfigTriggeredByMenu"); }

signals:
    void configUpdated();
    void activeCallsChanged(bool hasActiveCall);
    void shareStateChanged(bool isActive);

private:
    bool m_HasConfigurationManager = true;

public:
    // The user's country code and dialling prefix for comparing numbers.
    Utils::CountryCodeDataRetriever* getCountryCodeDataRetriever() { return &m_CountryCodeDataRetriever; }

private:
    Utils::CountryCodeDataRetriever m_CountryCodeDataRetriever;
};

} // namespace Sessions
} // namespace Ulm
