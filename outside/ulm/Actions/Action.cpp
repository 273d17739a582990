/*
 * Holds an action's state and data and funnels its triggers into one place. Linked QActions and
 * the trigger() slot both end in trigger(data), which counts, records with an owning Provider and
 * then emits the id. State changes travel the other way, from the action to its linked QActions
 * through its signals. The action owns its data and the trigger list, but only watches the
 * QActions, which may be destroyed first.
 */
#include "outside/ulm/Actions/Action.h"

#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"

#include <QAction>
#include <QMetaEnum>

namespace Ulm {
namespace Actions {

bool Action::isCommunicationAction(int id)
{
    return id == AnswerCall || id == 3 || id == AudioCall || id == VideoCall || id == OtherDeviceCall
            || id == StartSharing || id == 8;
}

bool Action::isContactCardAction(int id)
{
    // These numbers have no name in Id, so isValid() is false for them.
    return id == 28 || id == 29 || id == 30 || id == 33;
}

bool Action::isValid(int id)
{
    // InvalidId has a name of its own and must be ruled out separately; 11 fails because no name
    // carries it.
    return id != InvalidId && QMetaEnum::fromType<Id>().valueToKey(id) != nullptr;
}

QString Action::enumToString(Id id)
{
    const char* key = QMetaEnum::fromType<Id>().valueToKey(int(id));
    return QStringLiteral("Id::") + (key ? QString::fromLatin1(key) : QString::number(int(id)));
}

Action::Action(Id id, QObject* parent) : QObject(parent), m_Id(id), m_Data(new ActionData(int(id))) {}

Action::~Action()
{
    delete m_Data;
    delete m_LinkedTriggers;
}

void Action::setEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    emit enabledChanged(enabled);
    emit this->enabled(enabled);
}

void Action::setVisible(bool visible)
{
    if (m_Visible == visible)
        return;
    m_Visible = visible;
    emit visibleChanged(visible);
}

void Action::setActionData(const ActionData& data)
{
    delete m_Data;
    m_Data = new ActionData(data);
}

void Action::linkQAction(QAction* qaction, bool keepInStep)
{
    if (!qaction)
        return;
    m_Linked << qaction;
    if (!m_LinkedTriggers)
        m_LinkedTriggers = new QList<ActionData>;
    if (keepInStep) {
        // The signals carry later changes only, so the present state is copied first.
        qaction->setEnabled(m_Enabled);
        qaction->setVisible(m_Visible);
        connect(this, &Action::enabledChanged, qaction, &QAction::setEnabled);
        connect(this, &Action::visibleChanged, qaction, &QAction::setVisible);
    }
    // The position is looked up at trigger time, so data set after linking counts. With two
    // sub-actions, position 1 runs the second, while 2 or -1 falls back to plain data with this
    // action's id.
    connect(qaction, &QAction::triggered, this, [this, qaction] {
        ActionData data(m_Id);
        const QVariant position = qaction->property("SUBMENU_ACTION");
        if (position.isValid() && m_Data) {
            const QList<ActionData> subActions = m_Data->getSubActions();
            const int index = position.toInt();
            if (index >= 0 && index < subActions.size())
                data = subActions.at(index);
        }
        m_LinkedTriggers->append(data);
        trigger(data);
    });
}

QList<QAction*> Action::linkedQActions() const
{
    QList<QAction*> result;
    for (const QPointer<QAction>& qaction : m_Linked)
        if (qaction)
            result << qaction.data();
    return result;
}

QList<ActionData> Action::linkedTriggers() const
{
    return m_LinkedTriggers ? *m_LinkedTriggers : QList<ActionData>();
}

void Action::trigger(const ActionData& data)
{
    ++m_TriggerCount;
    if (auto* provider = qobject_cast<Provider*>(parent()))
        provider->recordTrigger(data);
    // For a sub-action this is the sub-action's id, which may differ from getId(). Count and
    // record are already updated when slots run.
    emit triggered(data.getId());
}

void Action::trigger()
{
    // Builds fresh data from the id alone; what setActionData() stored is not passed on.
    trigger(ActionData(m_Id));
}

} // namespace Actions
} // namespace Ulm
