#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"

#include <QHash>
#include <QSharedPointer>
#include <QList>
#include <QObject>
#include <QPointer>

namespace Models {
class TabbedCommunicationsModel;
}
namespace Providers {
class Factory;
class MenuActionProvider;
} // namespace Providers
namespace Ulm {
namespace Actions {
class Provider;
}
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommunicationSession;
}
namespace Data {
class CommsSessionParticipant;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm
namespace QML {
class LoginWindow;
class MainWindow;
} // namespace QML

namespace Utils {
namespace Actions {
class CommunicationsWindowMenuActions;
class ParticipantMenuActions;
} // namespace Actions
namespace Menu {
class MenuItem;
class MenuModel;
} // namespace Menu

class CommunicationSessionUiData;
class CommunicationsWindowManager;
class ContactCardData;
class MenuBarHandler;
class MenuHandler;
class TextFieldActionsHandler;

// The menu items of one action provider: made from layout entries, kept by id (guarded: a
// destroyed item reads as null), given their texts and wired to what they do. It also builds menu
// models from layouts and creates the handlers of the sub-layouts (incoming call, session actions).
class MenuActionStore : public QObject {
    Q_OBJECT
public:
    explicit MenuActionStore(QObject* parent = nullptr);
    // The bool has no effect.
    MenuActionStore(const Ulm::Actions::Provider* actionsProvider, Actions::ParticipantMenuActions* participantActions,
                    Ulm::Controllers::CommunicationSession* session, bool, QObject* window, QObject* parent);
    ~MenuActionStore() override;

    // The tabs the window menu works on, in place of those of the factory's window manager.
    void setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model);

    const Ulm::Actions::Provider* getActionsProvider() const { return m_ActionsProvider; }
    Ulm::Controllers::CommunicationSession* getSession() const { return m_Session; }
    Ulm::Sessions::SessionManagerBase* getSessionManager() const { return m_SessionMgr; }
    QObject* getWindow() const { return m_Window; }
    // The session UI data that parents the store, or null.
    CommunicationSessionUiData* getCommsUiData() const;
    // The contacts of the menu handler, else of the session manager, else none.
    QSharedPointer<Ulm::Contacts::Contacts> getContactsManager() const;
    QML::LoginWindow* getLoginWindow() const;
    // The parent when it is the main window, else the application's main window (null, logged,
    // when there is none).
    QML::MainWindow* getMainWindow() const;
    // The participant that parents a participant's store, or null.
    Ulm::Data::CommsSessionParticipant* getParticipant() const;
    // The contact card of the session UI data that parents the store, or null.
    ContactCardData* getContactCardData() const;

    // The living item registered under the id, or null.
    Menu::MenuItem* findMenuItem(int id) const;
    Q_INVOKABLE QObject* getMenuItem(int id) const;
    // The voter that the living item of the id keeps for the context object (a QML page); null
    // when there is no such item.
    Q_INVOKABLE QObject* getVoterObject(int id, QObject* context) const;

    // Translated texts: a menu's title, a menu-bar action's text, a core action's text (some follow
    // the state of the store's session). An id without text gives an empty text.
    QString getText(MenuBar::MenuId::Value id) const;
    QString getText(MenuBar::ActionId::Value id) const;
    QString getText(Ulm::Actions::Action::Id id, MenuBar::Context::Value context) const;

    // The item of a layout entry, with its text, registered under the entry's id (separators and
    // session actions are not); not inserted. Null for entries that make no item.
    Menu::MenuItem* createMenuItem(const MenuBarLayout::Item& item, Menu::MenuModel* model);
    // Gives an item the text of its id; an empty text never blanks an item.
    void setText(Menu::MenuItem* menuItem) const;

    // Adds one layout entry to a model (an item, a sub-menu, a sub-layout with its handler).
    void populateMenu(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem);
    // Fills the sub-menu of a menu item from a menu entry.
    void populateMenu(Menu::MenuItem* menuItem, const MenuBarLayout::Item& layoutItem);

    // The text of a menu-bar number in log lines: the key of the first menu-bar enumeration that
    // has one (context, item type, menu, action, group, caption), else the core action's name,
    // else empty.
    static QString numberText(int number);

    // Wires an item by its layout type.
    void connectMenuItem(Menu::MenuItem* menuItem);
    // Connects one menu-bar item, right after it was made. Items of ids that are not wired yet are
    // left alone.
    void connectMenuItem(MenuBar::ActionId::Value id, Menu::MenuItem* menuItem);
    // Passes the item's trigger on to the application action of the id.
    void connectMenuItem(Menu::MenuItem* menuItem, Providers::MenuActionId::Value id,
                         Qt::ConnectionType connType) const;
    // Cut, Copy, Paste and Select All: enabled while a text-field handler is set, then by the
    // handler's state, and triggering runs the handler's command.
    void connectTextFieldAction(Menu::MenuItem* menuItem, MenuBar::ActionId::Value id) const;
    // The items that act on the store's window (minimise, zoom, close, tabs, always on top).
    void connectWindowMenuItem(Menu::MenuItem* menuItem, MenuBar::ActionId::Value id) const;
    // Volume up or down through the call controller's audio handler; disabled at the limit.
    // False when there is no audio handler.
    bool handleVolumeLevelMenuItem(Menu::MenuItem* menuItem, bool up) const;

    virtual void setTextFieldActionsHandler(const TextFieldActionsHandler* handler, bool disconnectOld);
    const TextFieldActionsHandler* getTextFieldActionsHandler() const { return m_TextFieldActionsHandler; }

signals:
    void changeVisibilityOfCheckForUpdatesMenu(bool visible);
    void enableCheckForUpdatesMenu(bool enable);
    void windowChanged(const QObject* window);

public slots:
    // The item is enabled only while the session's sub-session of that type is usable.
    void connectSessionStateWatcher(Utils::SessionStateWatcherEnabler::Type type, Utils::Menu::MenuItem* menuItem);
    void onConfigUpdated();
    void onActiveCallsChanged(bool hasActiveCall);
    void onShareStateChanged(bool isActive);
    void crossLaunchActivationChanged(bool isActive);

protected:
    bool event(QEvent* event) override;

    // The dynamic handler of an embedded layout of the given context, filling the model; called
    // once per store and context.
    void createDynamicHandler(MenuBar::Context::Value context, const MenuBarLayout& layout, Menu::MenuModel* model);
    // The session's participants, each with its own sub-menu, in the model.
    void createParticipantsHandler(Menu::MenuModel* model, CommunicationSessionUiData* uiData);
    // Binds the voicemail box's call-back entries (registered in the nested store) to its contact.
    void createVoiceMailContactActionsHandler(MenuBarHandler* nestedStore, const MenuBarLayout& layout,
                                              const Providers::Factory* factory,
                                              CommunicationsWindowManager* commsWinMgr);
    // The communications window manager of the provider factory, or null.
    CommunicationsWindowManager* getCommsWindowManager() const;

    MenuHandler* m_MenuHandler = nullptr;

    const Providers::MenuActionProvider* m_MenuActionProvider = nullptr;
    Ulm::Sessions::SessionManagerBase* m_SessionMgr = nullptr;
    const TextFieldActionsHandler* m_TextFieldActionsHandler = nullptr;
    const Actions::CommunicationsWindowMenuActions* m_CommsWindowMenuActions = nullptr;
    Actions::ParticipantMenuActions* m_ParticipantMenuActions = nullptr;
    const Ulm::Actions::Provider* m_ActionsProvider = nullptr;
    const Providers::Factory* m_ProvidersFactory = nullptr;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QPointer<QObject> m_Window;
    QHash<int, QPointer<Menu::MenuItem>> m_MenuItems;

private slots:
    void onTextFieldActionsHandlerDestroyed(QObject* handler);
    void menuItemAboutToBeDestroyed();

private:
    void populateActionGroup(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem);
    void populateCallPullAndPark(Menu::MenuModel* menu);
    void populateEmbeddedLayout(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem);
    void createCommsContactHandler(const MenuBarLayout& layout, Menu::MenuModel* model);
    Models::TabbedCommunicationsModel* tabModel() const;

    QPointer<Models::TabbedCommunicationsModel> m_Tabs;
    QList<MenuBar::Context::Value> m_HandledContexts;
    QHash<int, SessionStateWatcherEnabler*> m_Watchers;
};

} // namespace Utils
