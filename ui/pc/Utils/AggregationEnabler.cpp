/*
 * Combines votes from many objects into one enabled and one visible state. A vote is stored under
 * its voter's address, then evaluate() recomputes both states and signals those that changed,
 * which drives the attached actions, menus or further enablers. AggregationVoter is the casting
 * side: it remembers its enablers and pushes its values to them when it is added and whenever a
 * value changes.
 */
#include "ui/pc/Utils/AggregationEnabler.h"

#include "ui/pc/Utils/Assertions.h"

#include <QAction>
#include <QMenu>

namespace Utils {

AggregationEnabler::AggregationEnabler(QObject* parent) : QObject(parent)
{
    if (auto* action = qobject_cast<QAction*>(parent))
        aggregate(action);
    else if (auto* menu = qobject_cast<QMenu*>(parent))
        aggregate(menu);
}

void AggregationEnabler::watch(const QObject* sender)
{
    // Must run before the vote is inserted: a voter already in either hash counts as watched, so
    // inserting first would mean that its destruction is never noticed.
    if (m_EnabledVotes.contains(sender) || m_VisibleVotes.contains(sender))
        return;
    ULM_CONNECT(sender, &QObject::destroyed, this, &AggregationEnabler::onVoterDestroyed);
}

void AggregationEnabler::setEnabledBySender(bool enabled, const QObject* sender)
{
    TESSEL_ASSERT_RETURN(sender);
    watch(sender);
    m_EnabledVotes.insert(sender, enabled);
    evaluate();
}

void AggregationEnabler::setVisibleBySender(bool visible, const QObject* sender)
{
    TESSEL_ASSERT_RETURN(sender);
    watch(sender);
    m_VisibleVotes.insert(sender, visible);
    evaluate();
}

void AggregationEnabler::setEnabled(bool enabled)
{
    setEnabledBySender(enabled, sender());
}

void AggregationEnabler::setDisabled(bool disabled)
{
    setEnabledBySender(!disabled, sender());
}

void AggregationEnabler::setVisible(bool visible)
{
    setVisibleBySender(visible, sender());
}

void AggregationEnabler::setHidden(bool hidden)
{
    setVisibleBySender(!hidden, sender());
}

bool AggregationEnabler::removeVotes(const QObject* voter)
{
    // Both removals run before the single evaluate(), so no state is computed from half of a
    // voter's withdrawal.
    const bool removedVisible = m_VisibleVotes.remove(voter) > 0;
    const bool removedEnabled = m_EnabledVotes.remove(voter) > 0;
    if (!removedVisible && !removedEnabled)
        return false;
    evaluate();
    return true;
}

void AggregationEnabler::onVoterDestroyed()
{
    // At this point the sender is being destroyed, so its pointer serves only as a hash key and is
    // not dereferenced.
    removeVotes(sender());
}

void AggregationEnabler::evaluate()
{
    // With no votes the state is true. If A votes true and B false, the state is false; once B's
    // vote goes, it turns true and enabled(true) and disabled(false) are emitted.
    const bool enabledNow = !m_EnabledVotes.values().contains(false);
    if (enabledNow != m_Enabled) {
        // Stored before the signals, so a slot that calls isEnabled() reads the new value.
        m_Enabled = enabledNow;
        emit enabled(m_Enabled);
        emit disabled(!m_Enabled);
    }
    const bool visibleNow = !m_VisibleVotes.values().contains(false);
    if (visibleNow != m_Visible) {
        m_Visible = visibleNow;
        emit visible(m_Visible);
        emit hidden(!m_Visible);
    }
}

void AggregationEnabler::aggregate(QAction* action)
{
    TESSEL_ASSERT_RETURN(action);
    ULM_CONNECT(this, &AggregationEnabler::visible, action, &QAction::setVisible);
    // Signals come only on a change, so the present state is applied by hand; otherwise an action
    // attached after a veto would stay visible.
    action->setVisible(m_Visible);
    ULM_CONNECT(this, &AggregationEnabler::enabled, action, &QAction::setEnabled);
    action->setEnabled(m_Enabled);
}

void AggregationEnabler::aggregate(QMenu* menu)
{
    TESSEL_ASSERT_RETURN(menu);
    // A menu is shown or greyed out in its parent menu through its menuAction().
    aggregate(menu->menuAction());
}

void AggregationEnabler::aggregate(AggregationEnabler* ae)
{
    TESSEL_ASSERT_RETURN(this != ae && ae);
    ULM_CONNECT(this, &AggregationEnabler::visible, ae, &AggregationEnabler::setVisible);
    // Cast under this enabler's address, the same key the connected slot gets from sender(), so
    // later signals replace this first vote instead of adding another.
    ae->setVisibleBySender(m_Visible, this);
    ULM_CONNECT(this, &AggregationEnabler::enabled, ae, &AggregationEnabler::setEnabled);
    ae->setEnabledBySender(m_Enabled, this);
}

AggregationVoter::AggregationVoter(QObject* parent) : QObject(parent)
{
}

void AggregationVoter::setEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // A copy: an enabler's signals may lead an owner to add or remove enablers meanwhile.
    const auto aggregators = m_Aggregators;
    for (const auto& entry : aggregators)
        if (entry.first && entry.second.enabled)
            entry.first->setEnabledBySender(m_Enabled, this);
}

void AggregationVoter::setVisible(bool visible)
{
    if (m_Visible == visible)
        return;
    m_Visible = visible;
    const auto aggregators = m_Aggregators;
    for (const auto& entry : aggregators)
        if (entry.first && entry.second.visible)
            entry.first->setVisibleBySender(m_Visible, this);
}

void AggregationVoter::addAggregator(AggregationEnabler* ae, VoteInstructions instructions)
{
    TESSEL_ASSERT_RETURN(ae);
    m_Aggregators.append(qMakePair(QPointer<AggregationEnabler>(ae), instructions));
    if (instructions.enabled)
        ae->setEnabledBySender(m_Enabled, this);
    if (instructions.visible)
        ae->setVisibleBySender(m_Visible, this);
}

void AggregationVoter::removeAggregator(AggregationEnabler* ae)
{
    TESSEL_ASSERT_RETURN(ae);
    // Runs backwards because removeAt() shifts later entries down; an enabler added twice loses
    // both entries.
    for (int i = m_Aggregators.size() - 1; i >= 0; --i)
        if (m_Aggregators.at(i).first == ae)
            m_Aggregators.removeAt(i);
    ae->removeVotes(this);
}

} // namespace Utils
