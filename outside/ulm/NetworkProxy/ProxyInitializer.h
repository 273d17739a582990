#pragma once

#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

#include <QObject>

namespace Ulm {
namespace NetworkProxy {

// Sets up the network proxy of the core's requests at start, from the stored proxy settings
// (proxy keys 0 and 1: server and port of plain requests, 2 and 3: of secure ones, 4: the mode,
// 0 none, 1 the system's, 2 the stored servers). There is nothing to detect here: the initializer
// finishes on the next turn of the event loop. A change of the keys takes effect at the next start.
class ProxyInitializer : public QObject {
    Q_OBJECT
public:
    explicit ProxyInitializer(QObject* parent = nullptr);

    bool isFinished() const { return m_Finished; }
    // The network access of the session's requests; it lives as long as the initializer.
    SessionProxyFactory* getSessionProxyFactory() { return &m_SessionProxyFactory; }
    void finish();
    // What the stored settings ask for, as made at start.
    static void readStoredProxies(QNetworkProxy& plain, QNetworkProxy& secure);

signals:
    void finished();

private:
    bool m_Finished = false;
    SessionProxyFactory m_SessionProxyFactory;
};

} // namespace NetworkProxy
} // namespace Ulm
