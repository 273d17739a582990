#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuContext.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

class QAction;
class QWidget;

namespace Providers {
class Factory;
class MenuActionProvider;
class ToggleAudioDeviceMenuHelper;
} // namespace Providers
namespace Ulm {
namespace Actions {
class ActionData;
class Provider;
class Source;
class SourceComposite;
} // namespace Actions
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
class IContact;
class IGroup;
} // namespace Contacts
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
} // namespace Ulm

namespace Utils {

class CommunicationsWindowManager;
class TextFieldActionsHandler;

// Builds the popup menus of the main window: the context menus of selected contacts, history
// entries, contact groups, busy-lamp contacts and active communications, the menus behind the
// left-pane buttons, the search field menu and the own-profile menu. Each popup is a new native
// QMenu announced with aboutToOpenMenu and handed to the window with openMenu; the window shows
// it and deletes it when it closes. Entries that stand for the core's actions come from one
// provider that every popup points at its own selection.
class MenuHandler : public QObject {
    Q_OBJECT
public:
    MenuHandler(Ulm::Sessions::SessionManagerBase* session, Providers::Factory* factory,
                Providers::MenuActionProvider* menuActionProvider, const Ulm::Configuration::Config* config,
                Ulm::Actions::SourceComposite* activeCommsSource, Ulm::Actions::SourceComposite* contactsSource,
                CommunicationsWindowManager* windowManager, QObject* parent = nullptr);
    ~MenuHandler() override;

    // Fills the two sub-menus with the groups the contacts can join or leave. Entries carry the
    // group id as data and the contact ids as the property "CONTACT_ID", and run the factory's
    // group slots.
    static void populateAddRemoveGroupMenus(const QSharedPointer<Ulm::Contacts::Contacts>& contacts,
                                            const Providers::Factory* providersFactory,
                                            const QList<const Ulm::Contacts::IContact*>& contactList,
                                            QMenu* addMenu, QMenu* removeMenu);

    TextFieldActionsHandler* getTextFieldActionsHandler() const { return m_TextFieldActionsHandler; }
    Ulm::Actions::SourceComposite* getContactsSource() const { return m_ContactsSource.data(); }
    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider; }
    // The application's always-on-top action follows the window's setting.
    void setAlwaysOnTopChecked(bool checked);
    // "Add Room" of the personal room menu, or null when rooms may not be added here.
    QAction* createAddRoomAction(QObject* parent) const;

    Q_INVOKABLE void showActiveCommsPopupMenu(bool moreButtonClicked, QPoint pos);
    Q_INVOKABLE void showActiveCommsPopupMenu(bool moreButtonClicked = false);
    Q_INVOKABLE void showPopupMenu(bool forHistoryEntry = false, bool newComms = false, bool xmppGroupChat = false,
                                   QObject* conversationObj = nullptr);
    Q_INVOKABLE void popupGroupMenu(QVariant v);
    Q_INVOKABLE void openSearchFieldMenu();
    Q_INVOKABLE void showVorraMenu(bool forLeftPaneIcon = false);
    Q_INVOKABLE void showContactsMenu();
    Q_INVOKABLE void showOwnContactMenu(bool showAvailabilityMenu);
    // The application's menu in the main window (the tray menu's entries with Preferences and
    // Sign Out), for desktops without a notification area.
    Q_INVOKABLE void showApplicationMenu();
    Q_INVOKABLE void showCallHistoryMenu();
    Q_INVOKABLE void showChatHistoryMenu();
    Q_INVOKABLE void showBlfContactMenu(QObject* contact);
    // Whether the call controls show their own transfer (6), conference (8) or park (9) button.
    Q_INVOKABLE bool getButtonEnabled(int actionId) const;
    // The communications-window action of that type for the session (its mute, hold, ... action),
    // or null when the session has no UI data or no such action.
    Q_INVOKABLE QObject* getCommsWindowAction(Ulm::Controllers::CommunicationSession* sess, int actionId) const;
    Q_INVOKABLE void showExecutiveCallTransferMenu(Ulm::Controllers::CommunicationSession* session);

signals:
    void aboutToOpenMenu();
    void openMenu(QMenu* menu, QPoint pos, bool deleteOnClose, Utils::Menu::MenuModel* menuModel);
    void commActionTriggered(Ulm::Actions::ActionData& actionData);
    void startVorra();
    void crossLaunchRoom();
    void changeAvatarTriggered();
    void clearAvatarTriggered();
    void newChatTriggered();
    void newSpaceTriggered();
    void newContactTriggered();
    void removeContactsTriggered();
    void alwaysOnTopTriggered();
    void showPreferences();
    void addGroupTriggered();
    void addContactsToGroup(int groupId);
    void removeContactsFromGroup(int groupId);
    void clearMissedCallsAndVoiceMails();
    void clearMissedChats();
    void clearMissedCalls();
    void clearUnreadVoiceMails();
    void deleteVoiceMails();
    // The one selected call or conversation of the history is to be deleted (after the user's
    // confirmation).
    void deleteHistoryEntry(QObject* entry);
    void menuActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);

public slots:
    void addContactsToGroupTriggered();
    void removeContactsFromGroupTriggered();

private:
    void setAcceptedActions(bool activeComms);
    // The start of every popup: announces it and sets the core actions it may offer.
    void startPopup(bool activeComms);
    void targetProvider(Ulm::Actions::Source* source, bool registerEnabler);
    void showMixedPopupMenu();
    void addContactCustomActionsToMenu(const Ulm::Actions::Provider& provider, QMenu* menu, QAction* placeholder,
                                       MenuContexts context);
    void addSingleContactCustomActionsToMenu(const Ulm::Contacts::IContact* contact, QMenu* menu,
                                             QAction* placeholder);
    void addMultipleContactCustomActionsToMenu(const QList<Ulm::Actions::Source*>& sources,
                                               const QList<Ulm::Contacts::IGroup*>& groups, QMenu* menu,
                                               QAction* placeholder, MenuContexts context);
    void addCustomTimeLineActionsToMenu(const Ulm::Actions::Provider& provider, QMenu* menu, bool newComms,
                                        QAction* anchor);
    QList<QAction*> getActiveCommsActions(Ulm::Controllers::CommunicationSession* session, QWidget* parent,
                                          bool moreButtonClicked);
    void addSessionEntries(QMenu* menu, Ulm::Controllers::CommunicationSession* session, bool moreButtonClicked);
    bool configValue(int key) const;
    QObject* commsSessionWatcherEnabler() const;

    Ulm::Sessions::SessionManagerBase* m_SessionManager = nullptr;
    Ulm::Actions::Provider* m_ActionsProvider = nullptr;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    QPointer<Providers::Factory> m_ProvidersFactory;
    QPointer<Ulm::Controllers::CommsSessionController> m_CommsController;
    const Ulm::Configuration::Config* m_Config = nullptr;
    QPointer<Ulm::Actions::SourceComposite> m_ContactsSource;
    QPointer<Ulm::Actions::SourceComposite> m_ActiveCommsSource;
    TextFieldActionsHandler* m_TextFieldActionsHandler = nullptr;
    QPointer<Providers::MenuActionProvider> m_MenuActionProvider;
    QPointer<CommunicationsWindowManager> m_WindowManager;
};

} // namespace Utils
