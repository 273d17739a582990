#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/Providers/MenuActionId.h"

#include <QList>
#include <QMap>
#include <QObject>

class QAction;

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

private:
    QMap<int, QAction*> m_Actions;
    QList<Ulm::Actions::Action::Id> m_AcceptedActions;
};

} // namespace Providers
