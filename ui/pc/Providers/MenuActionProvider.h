#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Providers/MenuActionId.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace Ulm {
namespace Actions {
class ActionsProviderFactory;
class Provider;
} // namespace Actions
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Providers {

// The application's menu actions, one QAction per MenuActionId, owned by the provider.
class MenuActionProvider : public QObject {
    Q_OBJECT
public:
    explicit MenuActionProvider(QObject* parent = nullptr);

    // Creates the action of that id, replacing one registered under it before.
    QAction* createAction(MenuActionId::Value id);
    // The action registered under the id, or null.
    QAction* getAction(MenuActionId::Value id) const;

    void setAcceptedActions(const QList<Ulm::Actions::Action::Id>& ids) { m_AcceptedActions = ids; }
    QList<Ulm::Actions::Action::Id> acceptedActions() const { return m_AcceptedActions; }

    // The signed-in session, and the factory whose core provider feeds the accepted actions; both
    // null while nobody is signed in.
    void setSession(Ulm::Sessions::SessionManagerBase* session);
    Ulm::Sessions::SessionManagerBase* session() const;
    void setActionsProviderFactory(Ulm::Actions::ActionsProviderFactory* factory);
    Ulm::Actions::Provider* coreProvider() const { return m_CoreProvider; }
    // The native application menus; the desktop form of the provider builds them (a new
    // parentless menu each time), the base builds none.
    virtual QMenu* getActionsMenu(bool) const { return nullptr; }
    virtual QMenu* getFullActionsMenu() const { return nullptr; }
    // The contact sort and display entries, in the given menu or, with a null menu, in a new
    // "Sort Contacts" menu (a parentless one deletes itself when it hides).
    QMenu* getSortContactsMenuItems(QMenu* menu, QMenu* parent) const;
    // The call pull entry and the parked-call retrieval entries (in the prepared sub-menu, or a
    // new "Retrieve Parked Call" sub-menu, when both are visible), then a separator.
    void addCallPullAndParkActions(QMenu* menu, QMenu* subMenu = nullptr) const;

    // The texts of the actions whose wording depends on the language.
    void refreshLanguageDependentActions();
    int textRefreshes() const { return m_TextRefreshes; }

signals:
    void useConferoMeetingPlatformChanged();
    void useConferoMeetingPlatformUrlChanged();

private:
    // Links the application's test-call action to the core's: triggering it starts the core's test
    // call, and its enabled state follows the core's action (disabled without one).
    void linkTestCall();

    QList<QMetaObject::Connection> m_TestCallLinks;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    int m_TextRefreshes = 0;
    QPointer<Ulm::Actions::Provider> m_CoreProvider;
    QMap<int, QAction*> m_Actions;
    QList<Ulm::Actions::Action::Id> m_AcceptedActions;
};

} // namespace Providers
