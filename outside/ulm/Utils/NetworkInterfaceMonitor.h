#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {

// The network the computer is on, as the core's monitor reports it: whether it is a Wi-Fi
// network, the access point's identifier (its BSSID) and the computer's IP address. The stand-in
// holds what a test or the demo sets.
class NetworkInterfaceMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isWifiConnected() const { return m_Wifi; }
    QString getBSSID() const { return m_Bssid; }
    QString getIPAddress() const { return m_IpAddress; }

    // Control surface.
    void setNetwork(bool wifi, const QString& bssid, const QString& ipAddress)
    {
        m_Wifi = wifi;
        m_Bssid = bssid;
        m_IpAddress = ipAddress;
    }

private:
    bool m_Wifi = false;
    QString m_Bssid;
    QString m_IpAddress = QStringLiteral("192.0.2.10");
};

} // namespace Utils
} // namespace Ulm
