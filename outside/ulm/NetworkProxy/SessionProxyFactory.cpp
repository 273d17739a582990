#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Ulm {
namespace NetworkProxy {

SessionProxyFactory::SessionProxyFactory(QObject* parent)
    : QObject(parent)
    , m_Proxy(QNetworkProxy::NoProxy)
{
}

SessionProxyFactory::~SessionProxyFactory() = default;

QNetworkAccessManager* SessionProxyFactory::networkAccessManager()
{
    if (!m_Manager) {
        m_Manager = std::make_unique<QNetworkAccessManager>();
        m_Manager->setProxy(m_Proxy);
        connect(m_Manager.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
                &SessionProxyFactory::onProxyAuthenticationRequired);
    }
    return m_Manager.get();
}

void SessionProxyFactory::setProxy(const QNetworkProxy& proxy)
{
    m_Proxy = proxy;
    if (m_Manager)
        m_Manager->setProxy(proxy);
}

QNetworkReply* SessionProxyFactory::get(const QUrl& url)
{
    return networkAccessManager()->get(QNetworkRequest(url));
}

void SessionProxyFactory::onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    // Stored credentials are offered once: when the proxy refuses them (the authenticator already
    // carries them) the listener is asked.
    const auto stored = m_Credentials.find(proxy.hostName());
    if (stored != m_Credentials.end()
        && !(authenticator->user() == stored->first && authenticator->password() == stored->second)) {
        authenticator->setUser(stored->first);
        authenticator->setPassword(stored->second);
        return;
    }
    emit proxyAuthenticationRequired(proxy, authenticator);
}

void SessionProxyFactory::setCredentials(const QString& user, const QString& password, const QString& host)
{
    m_Credentials.insert(host, qMakePair(user, password));
}

} // namespace NetworkProxy
} // namespace Ulm
