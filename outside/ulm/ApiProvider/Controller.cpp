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

bool Controller::Initialize(Configuration::Config* config, QObject*)
{
    m_Initialized = config != nullptr;
    return m_Initialized;
}

QAbstractItemModel* Controller::getModel(int id)
{
    return id == 1 ? &m_Connectors : nullptr;
}

void Controller::Uninitialize()
{
    m_Initialized = false;
}

void Controller::Signout()
{
    ++m_SignoutCount;
}

void Controller::onWebTabOpened()
{
}

void Controller::guestJoinLinkReceived()
{
}

void Controller::setSettingCache()
{
}

} // namespace ApiProvider
} // namespace Ulm
