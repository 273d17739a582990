/*
 * Records the calls that start and end a session's connector and hands out its model. Uninitialize
 * clears the initialized state but keeps the model.
 */
#include "outside/ulm/ApiProvider/Controller.h"

#include "outside/ulm/ApiProvider/ConnectorModel.h"

#include <QStringListModel>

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

bool Controller::Initialize(Configuration::Config*, const QSharedPointer<Contacts::Contacts>&)
{
    m_Calls << QStringLiteral("Initialize");
    m_Initialized = m_InitializeResult;
    return m_InitializeResult;
}

void Controller::Uninitialize()
{
    m_Calls << QStringLiteral("Uninitialize");
    m_Initialized = false;
}

QAbstractItemModel* Controller::getModel(int id)
{
    if (id != 1)
        return nullptr;
    // Made at the first request and then reused; the controller is its parent and so deletes it.
    if (!m_Model)
        m_Model = new ConnectorModel(this);
    return m_Model;
}

} // namespace ApiProvider
} // namespace Ulm
