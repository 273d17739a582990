/*
 * Answers whether an action may be offered to a group, from one process-wide list of disabled ids
 * that every Helper shares.
 */
#include "outside/ulm/Actions/Helper.h"

namespace Ulm {
namespace Actions {

namespace {

QList<int>& disabledForGroup()
{
    static QList<int> ids;
    return ids;
}

} // namespace

bool Helper::isEnabledForGroup(int actionId, bool, bool, bool) const
{
    Q_UNUSED(m_Config)
    return !disabledForGroup().contains(actionId);
}

void Helper::setDisabledForGroup(const QList<int>& actionIds)
{
    // Replaces the earlier list; an empty one enables everything.
    disabledForGroup() = actionIds;
}

} // namespace Actions
} // namespace Ulm
