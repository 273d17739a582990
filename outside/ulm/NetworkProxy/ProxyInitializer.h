#pragma once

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
    void finish();

signals:
    void finished();

private:
    bool m_Finished = false;
};

} // namespace NetworkProxy
} // namespace Ulm
