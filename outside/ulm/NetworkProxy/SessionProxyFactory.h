#pragma once

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QObject>
#include <QString>

namespace Ulm {
namespace NetworkProxy {

// Hands the core's network requests their proxy. A proxy that asks for credentials is reported
// through proxyAuthenticationRequired, whose receiver fills the authenticator before it returns.
class SessionProxyFactory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString user() const { return m_User; }
    QString host() const { return m_Host; }
    bool hasCredentials() const { return !m_User.isEmpty() || !m_Password.isEmpty(); }

signals:
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

public slots:
    void setCredentials(const QString& user, const QString& password, const QString& host);

private:
    QString m_User;
    QString m_Password;
    QString m_Host;
};

} // namespace NetworkProxy
} // namespace Ulm
