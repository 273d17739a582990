#pragma once

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"

namespace Ulm {
class LoginHandler;
namespace NetworkProxy {
class SessionProxyFactory;
}
} // namespace Ulm

namespace Dialogs {
class SimpleCredentialsDialog;
}

namespace Utils {

// The program's answer to the prompts and failures of the core's sign-in that come outside the
// sign-in window: proxy credentials, a failed service discovery, an authorization the server no
// longer accepts.
class LoginUiHelper : public QObject {
    Q_OBJECT
public:
    LoginUiHelper(Ulm::LoginHandler* loginHandler, QObject* parent);
    ~LoginUiHelper() override;

    // Proxy credential requests of the session's network access reach the prompt, and the answer
    // goes back to the factory.
    void connectSessionProxyFactory(Ulm::NetworkProxy::SessionProxyFactory* proxyFactory);

    // The carrier's forgot-password page, with the user interface language; empty when there is
    // none.
    static QUrl forgotPasswordUrl();

    Dialogs::SimpleCredentialsDialog* proxyCredentialsDialog() const { return m_ProxyCredsDialog.data(); }

signals:
    void proxyAuthenticationProvided(QString username, QString password, QString host);
    void sessionClosed();

public slots:
    // Asks for the proxy's credentials and fills the authenticator before it returns; the user's
    // Cancel, or a session closing meanwhile, leaves it untouched so that the request fails.
    void onRequestProxyCredentials(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void onOylDiscoverFailed(bool isCodeIncorrect);
    void onAuthorizationFailed();
    QString getIntendedPurposeString(QVariant intendedPurpose);
    void onSessionExpired();

private:
    Ulm::LoginHandler* m_LoginHandler = nullptr;
    QPointer<Dialogs::SimpleCredentialsDialog> m_ProxyCredsDialog;
};

} // namespace Utils
