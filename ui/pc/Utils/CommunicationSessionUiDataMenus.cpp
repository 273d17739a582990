// The menu side of a session's UI data: the session's actions provider as a model.
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Actions/Provider.h"

namespace Utils {

QAbstractItemModel* CommunicationSessionUiData::actionsProviderModel() const
{
    return m_SessionActionsProvider;
}

} // namespace Utils
