#include "outside/ulm/Actions/Provider.h"

namespace Ulm {
namespace Actions {

void Provider::setAcceptedActions(const QList<Action::Id>& ids, bool append)
{
    if (!append)
        m_Accepted.clear();
    m_Accepted << ids;
}

} // namespace Actions
} // namespace Ulm
