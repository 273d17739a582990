#include "ui/pc/Utils/Menu/TransferConferenceHandler.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {

TransferConferenceHandler::TransferConferenceHandler(Menu::MenuModel* model, bool transfer, const QString& ownIdentity,
                                                     CommunicationsWindowManager* commsWindowManager,
                                                     Ulm::Controllers::CommsSessionController* sessionController,
                                                     Ulm::Controllers::CommunicationSession* session, QObject* parent)
    : QObject(parent)
    , m_Model(model)
    , m_Transfer(transfer)
    , m_OwnIdentity(ownIdentity)
    , m_CommsWindowManager(commsWindowManager)
    , m_SessionController(sessionController)
    , m_Session(session)
{
}

} // namespace Utils
