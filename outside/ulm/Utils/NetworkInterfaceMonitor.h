#pragma once

#include <QObject>

namespace Ulm {
namespace Utils {

// Watches whether any network is available. The stand-in starts with a network and changes only
// when a test says so.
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
    NetworkInterfaceMonitor() = default;
    bool m_Available = true;
};

} // namespace Utils
} // namespace Ulm
