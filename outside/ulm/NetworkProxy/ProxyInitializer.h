#pragma once

#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"

#include <QObject>

namespace Ulm {
namespace NetworkProxy {

// Finds the network proxy of the system for the core. Here there is nothing to detect: the
// initializer finishes on the next turn of the event loop, unless a test holds it back and calls
// finish() itself.
class ProxyInitializer : public QObject {
    Q_OBJECT
public:
    explicit ProxyInitializer(QObject* parent = nullptr);

    SessionProxyFactory* getSessionProxyFactory() { return &m_Factory; }
    bool isFinished() const { return m_Finished; }
    void finish();

    // Control surface: whether a new initializer finishes by itself (default true).
    static void setFinishesByItself(bool on);

signals:
    void finished();

private:
    SessionProxyFactory m_Factory;
    bool m_Finished = false;
};

} // namespace NetworkProxy
} // namespace Ulm
