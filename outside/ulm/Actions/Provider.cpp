#include "outside/ulm/Actions/Provider.h"

#include "outside/ulm/Contacts/IContact.h"

namespace Ulm {
namespace Actions {

void Provider::setAcceptedActions(const QList<Action::Id>& ids, bool append)
{
    if (!append)
        m_Accepted.clear();
    m_Accepted << ids;
}

Action* Provider::getActionById(Action::Id id)
{
    if (!m_Accepted.contains(id) || m_Withheld.contains(id))
        return nullptr;
    QPointer<Action>& action = m_Actions[int(id)];
    if (!action)
        action = new Action(id, this);
    return action.data();
}

Action* Provider::getDefaultAction()
{
    return m_DefaultAction == Action::InvalidId ? nullptr : getActionById(m_DefaultAction);
}

void Provider::triggerDefaultAction()
{
    if (Action* action = getDefaultAction())
        action->trigger(ActionData(action->getId()));
}

void Provider::recordTrigger(const ActionData& data)
{
    Trigger trigger;
    trigger.data = data;
    trigger.source = m_Source;
    if (auto* contact = dynamic_cast<Contacts::IContact*>(m_Source)) {
        trigger.contactId = contact->getId();
        trigger.contactName = contact->getDisplayName();
        trigger.number = contact->getPropertyText(data.getContactPropertyType(), data.getContactPropertyTypeIndex());
    }
    m_Triggers << trigger;
    emit actionStarted(data, trigger.number);
}

} // namespace Actions
} // namespace Ulm
