/*
 * Makes three of the session's helpers on demand. Each getter tests its own member, constructs the
 * object with the session as argument while that member is null, and returns the stored pointer,
 * so later calls get the same object and a session that never asks never builds one.
 */
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"
#include "outside/ulm/Rova/PasswordService.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"

namespace Ulm {
namespace Sessions {

Utils::Credentials::CredentialsManager* SessionManagerBase::getCredentialsManager()
{
    if (!m_CredentialsManager)
        m_CredentialsManager = new Utils::Credentials::CredentialsManager(this);
    return m_CredentialsManager;
}

Rova::PasswordService* SessionManagerBase::getPasswordService()
{
    if (!m_PasswordService)
        m_PasswordService = new Rova::PasswordService(this);
    return m_PasswordService;
}

RegisterCallProtocol::RegisterCallProtocolHelper* SessionManagerBase::getRegisterCallProtocolHelper()
{
    if (!m_RegisterCallProtocolHelper)
        m_RegisterCallProtocolHelper = new RegisterCallProtocol::RegisterCallProtocolHelper(this);
    return m_RegisterCallProtocolHelper;
}

} // namespace Sessions
} // namespace Ulm
