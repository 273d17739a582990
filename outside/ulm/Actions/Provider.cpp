#include "outside/ulm/Actions/Provider.h"

#include "outside/ulm/Contacts/IContact.h"

#include <QAction>

namespace Ulm {
namespace Actions {

void Provider::setAcceptedActions(const QList<Action::Id>& ids, bool append)
{
    beginResetModel();
    if (!append)
        m_Accepted.clear();
    m_Accepted << ids;
    endResetModel();
}

int Provider::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    int count = 0;
    for (Action::Id id : offeredIds())
        if (!m_Withheld.contains(id))
            ++count;
    return count;
}

QVariant Provider::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    QList<Action*> actions = const_cast<Provider*>(this)->getActions();
    return QVariant::fromValue<QObject*>(actions.value(index.row()));
}

QList<Action*> Provider::getActions()
{
    QList<Action*> actions;
    for (Action::Id id : offeredIds())
        if (Action* action = getActionById(id))
            if (!actions.contains(action))
                actions << action;
    return actions;
}

QList<Action::Id> Provider::offeredIds() const
{
    if (!m_Accepted.isEmpty() || !m_Source)
        return m_Accepted;
    QList<Action::Id> ids;
    for (int id : m_Source->acceptedIds())
        ids << Action::Id(id);
    return ids;
}

void Provider::setActionSource(Source* source)
{
    if (m_SourceGone)
        disconnect(m_SourceGone);
    m_Source = source;
    if (auto* object = dynamic_cast<QObject*>(source))
        m_SourceGone = connect(object, &QObject::destroyed, this, [this] {
            m_Source = nullptr;
            disconnect(m_SourceGone);
        });
}

void Provider::registerActionEnabler(QObject* enabler)
{
    if (enabler && !m_Enablers.contains(enabler))
        m_Enablers << enabler;
}

void Provider::unregisterActionEnabler(QObject* enabler)
{
    m_Enablers.removeAll(enabler);
}

QList<QObject*> Provider::actionEnablers() const
{
    QList<QObject*> result;
    for (const QPointer<QObject>& enabler : m_Enablers)
        if (enabler)
            result << enabler.data();
    return result;
}

Action* Provider::getActionById(Action::Id id)
{
    if (!offeredIds().contains(id) || m_Withheld.contains(id))
        return nullptr;
    QPointer<Action>& action = m_Actions[int(id)];
    if (!action)
        action = new Action(id, this);
    return action.data();
}

bool Provider::linkQAction(QAction* qaction, Action::Id id) const
{
    Action* action = const_cast<Provider*>(this)->getActionById(id);
    if (!action || !qaction)
        return false;
    // The program shows and hides these actions itself; the core keeps their enabled state.
    action->linkQAction(qaction, false);
    qaction->setEnabled(action->isEnabled());
    QObject::connect(action, &Action::enabledChanged, qaction, &QAction::setEnabled);
    return true;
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
    Contacts::IContact* contact = dynamic_cast<Contacts::IContact*>(m_Source);
    // A selection of one contact (a popup's source) acts on that contact, as the core's does.
    if (auto* composite = dynamic_cast<SourceComposite*>(m_Source); composite && composite->getSources().size() == 1)
        contact = dynamic_cast<Contacts::IContact*>(composite->getSources().first());
    if (contact) {
        trigger.contactId = contact->getId();
        trigger.contactName = contact->getDisplayName();
        trigger.number = contact->getPropertyText(data.getContactPropertyType(), data.getContactPropertyTypeIndex());
    }
    m_Triggers << trigger;
    emit actionStarted(data, trigger.number);
    // Adding a contact to the list is left to the program, as the core does.
    if (data.getId() == Action::AddToContacts && m_Source) {
        ActionData handed(data);
        emit actionTriggered(handed, *m_Source);
    }
}

} // namespace Actions
} // namespace Ulm
