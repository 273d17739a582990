#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {

// The network the computer is on, as the core's monitor reports it: whether any network is
// available (at start, whether some interface other than the loopback is up and running), whether
// it is a Wi-Fi network, the access point's identifier (its BSSID) and the computer's IP address.
// After the start the stand-in changes only when a test or the demo says so. A session keeps one;
// instance() is the process-wide one.
class NetworkInterfaceMonitor : public QObject {
    Q_OBJECT
public:
    explicit NetworkInterfaceMonitor(QObject* parent = nullptr);

    static NetworkInterfaceMonitor* instance();
    static void destroyInstance();
    // Whether the process-wide one exists (instance() makes it).
    static bool hasInstance();

    bool isNetworkAvailable() const { return m_Available; }
    bool isWifiConnected() const { return m_Wifi; }
    QString getBSSID() const { return m_Bssid; }
    QString getIPAddress() const { return m_IpAddress; }

    // Control surface.
    void setNetworkAvailable(bool available);
    void setNetwork(bool wifi, const QString& bssid, const QString& ipAddress)
    {
        m_Wifi = wifi;
        m_Bssid = bssid;
        m_IpAddress = ipAddress;
    }

signals:
    void networkAvailableChanged(bool available);

private:
    bool m_Available = false;
    bool m_Wifi = false;
    QString m_Bssid;
    QString m_IpAddress = QStringLiteral("192.0.2.10");
};

} // namespace Utils
} // namespace Ulm
