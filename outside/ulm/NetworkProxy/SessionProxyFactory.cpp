/*
 * Gives session requests one network access manager, made on first use, and keeps its proxies in
 * step with the stored ones. Proxies may be set before or after the manager exists: they are
 * remembered either way and applied when it is made or when they change. With a separate secure
 * proxy, a small factory chooses by scheme for each query. A proxy's demand for a login is
 * answered from the credentials kept by host, or else passed on as a signal.
 */
#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Ulm {
namespace NetworkProxy {
namespace {

// Plain requests through one proxy, secure ones through the other.
class SchemeProxyFactory : public QNetworkProxyFactory {
public:
    SchemeProxyFactory(const QNetworkProxy& plain, const QNetworkProxy& secure)
        : m_Plain(plain)
        , m_Secure(secure)
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        // A single proxy is returned, so there is no second one to fall back on.
        return {query.protocolTag().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? m_Secure : m_Plain};
    }

private:
    const QNetworkProxy m_Plain;
    const QNetworkProxy m_Secure;
};

} // namespace

// The type is given because a default-constructed QNetworkProxy is a DefaultProxy, which would
// follow the application's proxy instead of connecting directly.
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
        // Proxies set earlier only reached the members, so the new manager has to be given them
        // before its first request.
        applyProxies();
        connect(m_Manager.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
                &SessionProxyFactory::onProxyAuthenticationRequired);
    }
    return m_Manager.get();
}

void SessionProxyFactory::setProxy(const QNetworkProxy& proxy)
{
    m_Proxy = proxy;
    applyProxies();
}

void SessionProxyFactory::setSecureProxy(const QNetworkProxy& proxy)
{
    m_SecureProxy = proxy;
    applyProxies();
}

void SessionProxyFactory::applyProxies()
{
    if (!m_Manager)
        return;
    // NoProxy means "no proxy of its own" here, not a direct connection for https. Setting a proxy
    // and setting a factory replace each other in the manager, so switching between the two
    // branches leaves no stale choice behind.
    if (m_SecureProxy.type() == QNetworkProxy::NoProxy) {
        m_Manager->setProxyFactory(nullptr);
        m_Manager->setProxy(m_Proxy);
    } else {
        // The manager takes ownership of the factory and deletes the one it had.
        m_Manager->setProxyFactory(new SchemeProxyFactory(m_Proxy, m_SecureProxy));
    }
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
    // On the first demand the authenticator differs from the stored pair and is filled; if the
    // proxy refuses that pair, it comes back equal and the signal goes out, which prevents an
    // endless retry.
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
    // A later pair for the same host replaces the earlier one. The host must be spelled as the
    // proxy's hostName() for the lookup to find it.
    m_Credentials.insert(host, qMakePair(user, password));
}

} // namespace NetworkProxy
} // namespace Ulm
