#pragma once

#include <QAuthenticator>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <memory>

class QNetworkReply;

namespace Ulm {
namespace NetworkProxy {

// The network access of the core's session requests, through the proxy the initializer found.
// When the proxy asks for credentials it asks whoever listens, who must fill the authenticator
// before the slot returns; credentials handed back through setCredentials are kept per proxy host
// and offered once to later requests.
class SessionProxyFactory : public QObject {
    Q_OBJECT
public:
    explicit SessionProxyFactory(QObject* parent = nullptr);
    ~SessionProxyFactory() override;

    void setProxy(const QNetworkProxy& proxy);
    QNetworkProxy proxy() const { return m_Proxy; }
    // A proxy of its own for secure (https) requests; NoProxy (the default) sends them through
    // the proxy above as well.
    void setSecureProxy(const QNetworkProxy& proxy);
    QNetworkProxy secureProxy() const { return m_SecureProxy; }
    // A GET through the proxy; the caller owns the reply.
    QNetworkReply* get(const QUrl& url);
    QNetworkAccessManager* networkAccessManager();

signals:
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

public slots:
    void setCredentials(const QString& user, const QString& password, const QString& host);

private:
    void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

    // Made by the first request: Qt loads its network bearer plugins (and with them D-Bus) when
    // a manager is made, which a start without a request has no use for.
    std::unique_ptr<QNetworkAccessManager> m_Manager;
    void applyProxies();

    QNetworkProxy m_Proxy;
    QNetworkProxy m_SecureProxy{QNetworkProxy::NoProxy};
    QHash<QString, QPair<QString, QString>> m_Credentials;
};

} // namespace NetworkProxy
} // namespace Ulm
