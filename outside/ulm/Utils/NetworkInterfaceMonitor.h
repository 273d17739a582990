#pragma once

#include <QObject>

namespace Ulm {
namespace Utils {

// Watches whether any network is available: at start, whether some interface other than the
// loopback is up and running; after that the stand-in changes only when a test says so.
class NetworkInterfaceMonitor : public QObject {
    Q_OBJECT
public:
    static NetworkInterfaceMonitor* instance();
    static void destroyInstance();

    bool isNetworkAvailable() const { return m_Available; }
    // Control surface.
    void setNetworkAvailable(bool available);

signals:
    void networkAvailableChanged(bool available);

private:
    NetworkInterfaceMonitor();
    bool m_Available = false;
};

} // namespace Utils
} // namespace Ulm
