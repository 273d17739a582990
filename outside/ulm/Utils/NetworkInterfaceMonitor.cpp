#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"

namespace Ulm {
namespace Utils {
namespace {
NetworkInterfaceMonitor* self = nullptr;
}

NetworkInterfaceMonitor* NetworkInterfaceMonitor::instance()
{
    if (!self)
        self = new NetworkInterfaceMonitor();
    return self;
}

void NetworkInterfaceMonitor::destroyInstance()
{
    delete self;
    self = nullptr;
}

void NetworkInterfaceMonitor::setNetworkAvailable(bool available)
{
    if (m_Available == available)
        return;
    m_Available = available;
    emit networkAvailableChanged(available);
}

} // namespace Utils
} // namespace Ulm
