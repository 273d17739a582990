#include "ui/pc/Utils/AggregationEnabler.h"

#include <QAction>

namespace Utils {

AggregationEnabler::AggregationEnabler(QObject* parent) : QObject(parent)
{
}

void AggregationEnabler::aggregate(QAction* action)
{
    if (!action)
        return;
    m_Actions << action;
    action->setEnabled(isEnabled());
}

bool AggregationEnabler::isEnabled() const
{
    if (!m_Enabled)
        return false;
    for (bool vote : m_Votes)
        if (!vote)
            return false;
    return true;
}

QList<QAction*> AggregationEnabler::actions() const
{
    QList<QAction*> result;
    for (const QPointer<QAction>& action : m_Actions)
        if (action)
            result << action;
    return result;
}

void AggregationEnabler::setEnabled(bool enabled)
{
    // A voter's signal arrives here: it counts as that sender's vote.
    if (QObject* voter = sender()) {
        setEnabledBySender(enabled, voter);
        return;
    }
    m_Enabled = enabled;
    apply();
}

void AggregationEnabler::setEnabledBySender(bool enabled, QObject* voter)
{
    if (!voter)
        return;
    if (!m_Votes.contains(voter))
        connect(voter, &QObject::destroyed, this, [this, voter] {
            m_Votes.remove(voter);
            apply();
        });
    m_Votes.insert(voter, enabled);
    apply();
}

void AggregationEnabler::apply()
{
    const bool enabled = isEnabled();
    for (QAction* action : actions())
        action->setEnabled(enabled);
    emit enabledChanged(enabled);
}

} // namespace Utils
