#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "ui/pc/Models/CreationUiModes.h"

class NotificationManager;
class QTimer;

namespace Models {
class CommunicationsModel;
class TabbedCommunicationsModel;
} // namespace Models
namespace Preferences {
class Watcher;
}
namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class Provider;
}
namespace Contacts {
class Contact;
class Contacts;
} // namespace Contacts
namespace Controllers {
class CommunicationSession;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Utils {
class NativeEventObserver;
}
} // namespace Ulm
namespace QML {
class CommunicationsWindow;
class MainWindow;
class Window;
} // namespace QML

namespace Utils {

class CommunicationSessionUiData;
class CreationUiData;
class SettingsTabData;
class TabData;
class WebTabData;
class WindowManagerCallHelper;
class WindowManagerChatHelper;
namespace Actions {
class CommunicationsWindowMenuActions;
}

// Turns the communication sessions the core announces into user interface: one UI data per
// session, shown as a tab of the main window or in a communications window of its own, with the
// incoming-call and incoming-chat notifications (held back while the desktop is locked), and the
// teardown when a session ends. One manager per signed-in session.
class CommunicationsWindowManager : public QObject {
    Q_OBJECT
public:
    using Session = Ulm::Controllers::CommunicationSession;

    CommunicationsWindowManager(NotificationManager* notificationManager,
                                QSharedPointer<Ulm::Contacts::Contacts> contacts,
                                const Preferences::Watcher* preferencesWatcher, QObject* parent = nullptr);
    // A manager for the session given now, initialised later with Initialize(factory).
    explicit CommunicationsWindowManager(Ulm::Sessions::SessionManagerBase* session, QObject* parent = nullptr);
    ~CommunicationsWindowManager() override;

    bool Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory* factory);
    bool Initialize(QObject* providersFactory);
    bool isInitialized() const { return m_Initialized; }
    // Follows the desktop's visibility as this observer reports it (the application's, by default).
    void connectNativeEventObserver(Ulm::Utils::NativeEventObserver* observer);

    Models::CommunicationsModel* communicationsModel() const { return m_CommsModel; }
    Models::TabbedCommunicationsModel* tabbedCommunicationsModel() const { return m_TabbedCommsModel; }
    WindowManagerCallHelper* callHelper() const { return m_CallHelper; }
    WindowManagerChatHelper* chatHelper() const { return m_ChatHelper; }

    // The open communication windows, in the order they opened.
    QList<QML::Window*> communicationWindows() const;
    QList<QML::CommunicationsWindow*> commsWindows() const;
    QML::CommunicationsWindow* findCommsWindow(Session* session) const;

    CommunicationSessionUiData* getUiDataForSession(Session* session) const { return m_UiDataBySession.value(session); }
    CommunicationSessionUiData* getUiDataForCallId(int callId) const;
    QList<CommunicationSessionUiData*> getAllUiData() const;
    CommunicationSessionUiData* getUiDataForFullScreenSession() const;
    Actions::CommunicationsWindowMenuActions* getMenuActionsForSession(Session* session) const;
    // Brings the controls of the call forward; false when the manager has no UI data for it.
    bool ensureCommunicationControlsAreVisible(int callId, bool activate);
    bool activateDialpad(int callId);
    void setMainWindowFocused(bool focused) { m_MainWindowFocused = focused; }
    bool isMainWindowFocused() const { return m_MainWindowFocused; }
    // Opens a creation tab (new message, space, contact, group or room invitation) with the
    // contacts chosen and the space name to start with, first and current.
    CreationUiData* createUiDataForCreationUi(Models::CreationUiModes::Mode mode,
                                              const QList<Ulm::Contacts::ContactPtr>& contacts,
                                              const QString& spaceName);
    // Opens a web tab (http and https only; null for any other address), first and current.
    WebTabData* openTabWebView(const QString& url);
    // Opens a new settings tab, first and current.
    SettingsTabData* openTabSettings();

    bool isReady() const { return m_Ready; }
    int pendingNotificationCount() const { return m_PendingIncoming.size(); }
    bool isCommsUiActive(CommunicationSessionUiData* uiData) const;
    void showNotification(CommunicationSessionUiData* uiData, uint mediasToNotify);
    void connectWindowSignals(QML::CommunicationsWindow* window);
    // The voicemail-box contact and its actions (null without voicemail number).
    Ulm::Contacts::Contact* mwiContact() const { return m_MwiContact.data(); }
    Ulm::Actions::Provider* mwiActionProvider() const { return m_MwiActionProvider; }

signals:
    void primarySortFieldChanged();
    void openPreferences(int page, int section = -1, int item = -1);
    void handleCallAddedToDisableMinimize(const QString& jid);
    void webTabOpened(int clientId, QUuid tabId, QString url);

public slots:
    void onOpenWebTab(int clientId, const QString& url, const QString& name);
    void onUpdateWebTab(const QUuid& tabId, const QString& url, const QString& name);
    void onCloseWebTab(const QUuid& tabId);
    void onStartChat(const QString& message);
    void onCreationUiDataDestroyed(QObject* uiData);
    void checkVoiceMails();
    void showCommsUi(Ulm::Controllers::CommunicationSession* session, bool forceShowWindow = false);
    void showCommsUiForUiData(bool forceShowWindow);
    void showCommsWindowsWithPendingAlert();
    void onChangeHubVisibility(Ulm::Controllers::CommunicationSession* session, bool visible);
    void loadCommsUiWithDelay();

protected slots:
    void sessionCreated(Ulm::Controllers::CommunicationSession* session, bool incoming, int mode);
    void sessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState, uint newState,
                             bool incoming, bool transferred);
    QML::CommunicationsWindow* createAndShowCommsWindow(CommunicationSessionUiData* uiData, QObject* creationUiData,
                                                       bool forceShowWindow);
    void onAssociatedFirstCallChanged();
    void comWindowDestroyed(QObject* window);
    void sessionDestroyed();
    void onDetachTab();
    void onCommsTabAttached(Utils::CommunicationSessionUiData* uiData);
    void onPlayIncomingMessageSound(Utils::CommunicationSessionUiData* uiData);
    void displayGuestNotification(Ulm::Controllers::CommunicationSession* session, Ulm::Contacts::ContactPtr contact,
                                  bool isGuest);
    void destroyGuestNotification(Ulm::Controllers::CommunicationSession* session, Ulm::Contacts::ContactPtr contact);

private slots:
    void onDesktopVisibleChanged(bool desktopVisible);
    void onUiShowModeChanged();
    void initMWI();
    void onCallOpenedOrClosed();

private:
    struct PendingEntry {
        QPointer<Session> session;
        uint flags;
    };

    void createCommsUiData(Session* session, int mode);
    // Takes the tab out of the tab model and deletes it on the next turn.
    void removeAndDeleteTab(TabData* tab);
    QML::MainWindow* mainWindow() const;
    QVariant configValue(int key) const;
    bool isCommunicationControlsModeOn() const;

    Models::CommunicationsModel* m_CommsModel = nullptr;
    Models::TabbedCommunicationsModel* m_TabbedCommsModel = nullptr;
    QList<QPointer<QML::CommunicationsWindow>> m_CommsWindows;
    QHash<Session*, CommunicationSessionUiData*> m_UiDataBySession;
    QPointer<const Providers::Factory> m_Factory;
    QPointer<NotificationManager> m_NotificationManager;
    QSharedPointer<Ulm::Contacts::Contact> m_MwiContact;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    WindowManagerChatHelper* m_ChatHelper = nullptr;
    WindowManagerCallHelper* m_CallHelper = nullptr;
    Ulm::Actions::Provider* m_MwiActionProvider = nullptr;
    QList<PendingEntry> m_PendingIncoming;
    bool m_Ready = true;
    bool m_MainWindowFocused = true;
    QTimer* m_LoadCommsUiTimer = nullptr;
    // The chats created since the delayed load was last started; each is loaded when it runs.
    QList<QPointer<CommunicationSessionUiData>> m_PendingChatLoads;
    QPointer<Ulm::Utils::NativeEventObserver> m_NativeEventObserver;
    bool m_Initialized = false;
};

} // namespace Utils
