#pragma once

#include "outside/ulm/Actions/Action.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace Ulm {
namespace Actions {
class Provider;
}
} // namespace Ulm

namespace Providers {

class Factory;

// The menu's call actions (one QAction per core call action id), fed by a core provider made by
// the session's factory.
class DefaultCallActionProvider : public QObject {
    Q_OBJECT
public:
    DefaultCallActionProvider(const QList<Ulm::Actions::Action::Id>& ids, QObject* parent);
    ~DefaultCallActionProvider() override;

    void addAction(int index, QAction* action);
    QAction* action(int index) const;
    QList<Ulm::Actions::Action::Id> ids() const { return m_Ids; }
    void initialize(Factory* factory);
    Ulm::Actions::Provider* provider() const { return m_Provider; }
    // The menu texts of the actions, again after a language change.
    void refreshTexts();
    // The user's default call action (the first allowed one until the user picks another).
    Ulm::Actions::Action::Id defaultCallAction() const;
    void setDefaultCallAction(Ulm::Actions::Action::Id id);
    // The menu of the call actions to choose from; null while only one is allowed.
    QMenu* getMenu();
    // The call actions the session allows (all of ids() until told otherwise).
    void setAllowedActions(const QList<Ulm::Actions::Action::Id>& ids);

signals:
    void defaultCallActionChanged(Ulm::Actions::Action::Id id);

private:
    QList<Ulm::Actions::Action::Id> m_Ids;
    QList<QPointer<QAction>> m_Actions;
    QPointer<Ulm::Actions::Provider> m_Provider;
    QList<Ulm::Actions::Action::Id> m_Allowed;
    Ulm::Actions::Action::Id m_Default = Ulm::Actions::Action::InvalidId;
    QPointer<QMenu> m_Menu;
};

} // namespace Providers
