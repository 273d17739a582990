#include "outside/ulm/ApiProvider/Controller.h"

namespace Ulm {
namespace ApiProvider {

Controller::Controller(QObject* parent)
    : QObject(parent)
{
}

void Controller::InitializeController()
{
    m_ControllerInitialized = true;
}

} // namespace ApiProvider
} // namespace Ulm
