#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

namespace Ulm {
namespace NetworkProxy {

void SessionProxyFactory::setCredentials(const QString& user, const QString& password, const QString& host)
{
    m_User = user;
    m_Password = password;
    m_Host = host;
}

} // namespace NetworkProxy
} // namespace Ulm
