/*
 * Keeps the objects it is given and does no work on them yet. The store is held by reference and
 * must outlive the handler; the model, window manager and session controller are held by QPointer
 * and read as null once destroyed.
 */
#include "ui/pc/Utils/Menu/CurrentCommunicationsHandler.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {

CurrentCommunicationsHandler::CurrentCommunicationsHandler(MenuActionStore& store, Menu::MenuModel* model,
                                                           CommunicationsWindowManager* commsWindowManager,
                                                           Ulm::Controllers::CommsSessionController* sessionController,
                                                           QObject* parent)
    : QObject(parent)
    , m_Store(store)
    , m_Model(model)
    , m_CommsWindowManager(commsWindowManager)
    , m_SessionController(sessionController)
{
}

} // namespace Utils
