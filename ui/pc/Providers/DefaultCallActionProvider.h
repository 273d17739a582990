#pragma once

#include "outside/ulm/Actions/Action.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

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

    void addAction(int index, QAction* action);
    QAction* action(int index) const;
    QList<Ulm::Actions::Action::Id> ids() const { return m_Ids; }
    void initialize(Factory* factory);
    Ulm::Actions::Provider* provider() const { return m_Provider; }
    // The menu texts of the actions, again after a language change.
    void refreshTexts();

private:
    QList<Ulm::Actions::Action::Id> m_Ids;
    QList<QPointer<QAction>> m_Actions;
    QPointer<Ulm::Actions::Provider> m_Provider;
};

} // namespace Providers
