#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Source.h"

#include <QList>
#include <QObject>

namespace Ulm {
namespace Actions {

// Offers the actions of one source to a menu or button row. Actions the core leaves to the
// program come out through the two signals; a test emits them through userTriggered and
// userConfirms.
class Provider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setDefaultCallAction(Action::Id id) { m_DefaultCallAction = id; }
    Action::Id defaultCallAction() const { return m_DefaultCallAction; }
    void setAcceptedActions(const QList<Action::Id>& ids, bool append);
    QList<Action::Id> acceptedActions() const { return m_Accepted; }
    void setActionSource(Source* source) { m_Source = source; }
    Source* actionSource() const { return m_Source; }
    // The provider's action of that id, or null. Control surface: addAction offers one.
    Action* getActionById(int id) const
    {
        for (Action* action : m_Actions)
            if (action->getId() == id)
                return action;
        return nullptr;
    }
    Action* addAction(Action::Id id)
    {
        auto* action = new Action(id, this);
        m_Actions << action;
        return action;
    }

    // Control surface: the user chose an action the program carries out, or one that needs the
    // program's confirmation.
    void userTriggered(ActionData data, Source& source) { emit actionTriggered(data, source); }
    void userConfirms(Action& action, ActionData data, Source& source)
    {
        emit actionConfirmationRequired(action, data, source);
    }

signals:
    void actionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);
    void actionConfirmationRequired(Ulm::Actions::Action& action, Ulm::Actions::ActionData& actionData,
                                    Ulm::Actions::Source& source);

private:
    Action::Id m_DefaultCallAction = Action::InvalidId;
    QList<Action::Id> m_Accepted;
    Source* m_Source = nullptr;
    QList<Action*> m_Actions;
};

} // namespace Actions
} // namespace Ulm
