#pragma once

#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

#include <QObject>

namespace Ulm {
namespace NetworkProxy {

// Finds the network proxy of the system for the core. Here there is nothing to detect: the
// initializer finishes on the next turn of the event loop.
class ProxyInitializer : public QObject {
    Q_OBJECT
public:
    explicit ProxyInitializer(QObject* parent = nullptr);

    bool isFinished() const { return m_Finished; }
    // The network access of the session's requests; it lives as long as the initializer.
    SessionProxyFactory* getSessionProxyFactory() { return &m_SessionProxyFactory; }
    void finish();

signals:
    void finished();

private:
    bool m_Finished = false;
    SessionProxyFactory m_SessionProxyFactory;
};

} // namespace NetworkProxy
} // namespace Ulm
