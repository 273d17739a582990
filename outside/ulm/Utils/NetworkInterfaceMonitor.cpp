#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"

#include <QNetworkInterface>

namespace Ulm {
namespace Utils {
namespace {
NetworkInterfaceMonitor* self = nullptr;
}

NetworkInterfaceMonitor::NetworkInterfaceMonitor(QObject* parent)
    : QObject(parent)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& each : interfaces) {
        const auto flags = each.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            m_Available = true;
    }
}

NetworkInterfaceMonitor* NetworkInterfaceMonitor::instance()
{
    if (!self)
        self = new NetworkInterfaceMonitor();
    return self;
}

bool NetworkInterfaceMonitor::hasInstance()
{
    return self != nullptr;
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
