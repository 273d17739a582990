#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"

#include <QHash>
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
namespace Controllers {
class CommunicationSession;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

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

    // The tabs the window menu works on.
    void setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model);

    const Ulm::Actions::Provider* getActionsProvider() const { return m_ActionsProvider; }
    Ulm::Controllers::CommunicationSession* getSession() const { return m_Session; }
    Ulm::Sessions::SessionManagerBase* getSessionManager() const { return m_SessionMgr; }
    QObject* getWindow() const { return m_Window; }
    // The session UI data that parents the store, or null.
    CommunicationSessionUiData* getCommsUiData() const;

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

signals:
    void windowChanged(const QObject* window);

protected:
    bool event(QEvent* event) override;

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
    void menuItemAboutToBeDestroyed();

private:
    // The handler of an embedded layout, once per store and context.
    void createLayoutHandler(const MenuBarLayout& layout, MenuBar::Context::Value context);

    QPointer<Models::TabbedCommunicationsModel> m_Tabs;
    QList<MenuBar::Context::Value> m_HandledContexts;
};

} // namespace Utils
