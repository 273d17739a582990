/*
 * Turns the stored proxy settings into a plain and a secure proxy and hands them to the session's
 * proxy factory while the initializer is constructed. Settings that can't be used end as no proxy
 * rather than as an error. The end is reported by a signal from the event loop, so whoever makes
 * the object still has time to connect to it.
 */
#include "outside/ulm/NetworkProxy/ProxyInitializer.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"

#include <QNetworkProxyFactory>
#include <QTimer>

namespace Ulm {
namespace NetworkProxy {

namespace {

enum ProxyKey { Server = 0, Port = 1, SecureServer = 2, SecurePort = 3, Mode = 4 };
// This NoProxy is the stored mode 0; Qt's proxy type of the same name is written
// QNetworkProxy::NoProxy throughout.
enum ProxyMode { NoProxy = 0, SystemProxy = 1, ClientProxy = 2 };

// An HTTP proxy from a stored server and port; none when either is unusable.
QNetworkProxy storedProxy(int serverKey, int portKey)
{
    const Setting::ApplicationSettings& stored = Setting::Settings::proxySettings();
    const QString server = stored.value(serverKey).toString().trimmed();
    bool isNumber = false;
    const int port = stored.value(portKey).toString().trimmed().toInt(&isNumber);
    // The range is checked before the cast to 16 bits, which would turn 65536 into port 0.
    if (server.isEmpty() || !isNumber || port < 1 || port > 65535)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, server, static_cast<quint16>(port));
}

} // namespace

void ProxyInitializer::readStoredProxies(QNetworkProxy& plain, QNetworkProxy& secure)
{
    plain = QNetworkProxy(QNetworkProxy::NoProxy);
    secure = QNetworkProxy(QNetworkProxy::NoProxy);
    bool isNumber = false;
    // An unset mode reads as 0, no proxy; a text that is no number leaves both proxies at NoProxy
    // as well.
    const int mode = Setting::Settings::proxySettings().value(Mode, NoProxy).toString().toInt(&isNumber);
    if (!isNumber)
        return;
    if (mode == SystemProxy) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // DefaultProxy makes the access manager ask the application-wide factory, which the line
        // above has switched to the system's configuration. The secure proxy stays NoProxy, so
        // https goes the same way.
        plain = QNetworkProxy(QNetworkProxy::DefaultProxy);
    } else if (mode == ClientProxy) {
        plain = storedProxy(Server, Port);
        secure = storedProxy(SecureServer, SecurePort);
        // Without a usable secure server, https requests share the plain proxy.
        if (secure.type() == QNetworkProxy::NoProxy)
            secure = plain;
    }
}

ProxyInitializer::ProxyInitializer(QObject* parent)
    : QObject(parent)
{
    QNetworkProxy plain;
    QNetworkProxy secure;
    readStoredProxies(plain, secure);
    m_SessionProxyFactory.setProxy(plain);
    // A secure proxy equal to the plain one is not set, so the factory can do with a single proxy
    // for both schemes.
    if (secure.type() != plain.type() || secure.hostName() != plain.hostName() || secure.port() != plain.port())
        m_SessionProxyFactory.setSecureProxy(secure);
    if (plain.type() == QNetworkProxy::HttpProxy)
        qCInfo(appUi).noquote() << QStringLiteral("Using the proxy %1:%2").arg(plain.hostName()).arg(plain.port());
    QTimer::singleShot(0, this, &ProxyInitializer::finish);
}

void ProxyInitializer::finish()
{
    // A direct call may come before the timer's; the flag keeps the signal to one emission.
    if (m_Finished)
        return;
    m_Finished = true;
    emit finished();
}

} // namespace NetworkProxy
} // namespace Ulm
