#include "ui/pc/Utils/MenuHandler.h"

#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

namespace Utils {

QObject* MenuHandler::getCommsWindowAction(Ulm::Controllers::CommunicationSession* sess, int actionId) const
{
    if (!sess || !m_WindowManager)
        return nullptr;
    CommunicationSessionUiData* uiData = m_WindowManager->getUiDataForSession(sess);
    if (!uiData || !uiData->menuActions())
        return nullptr;
    return uiData->menuActions()->getAction(
        static_cast<Actions::CommunicationsWindowMenuActions::ActionType>(actionId));
}

} // namespace Utils
