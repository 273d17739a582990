#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace KrwProvision {

// Watches the network the computer is on and tells when it is one the emergency address was not
// confirmed for. One per process. The stand-in keeps the address it was handed and the networks
// saved for it; a test reports a new network with simulateNewNetwork().
class krwE911ChangeHandler : public QObject {
    Q_OBJECT
public:
    // 3: a new network was found and waits for the user's answer; the program sets 2 while it
    // saves the network and 4 once the user answered.
    enum Status { Idle = 0, Checking = 1, SavingNetwork = 2, NewNetworkFound = 3, Answered = 4 };
    Q_ENUM(Status)

    static krwE911ChangeHandler* getInstance()
    {
        static krwE911ChangeHandler instance;
        return &instance;
    }

    int getStatus() const { return m_Status; }
    void setStatus(int status) { m_Status = status; }
    // The address as one line of text; empty while no part of it is known.
    QString getCombinedE911Address() const;
    void updateE911Address(const QString& streetNumber, const QString& streetName, const QString& location,
                           const QString& city, const QString& state, const QString& zip);
    // The network (a Wi-Fi access point's identifier or an IP address) the address holds for.
    void saveNetworkAccessPointId(const QString& id, const bool& isWireless);

    // What the program handed over, for tests.
    QStringList addressParts() const { return m_Address; }
    int addressUpdates() const { return m_AddressUpdates; }
    QStringList savedNetworks() const { return m_SavedNetworks; }
    // Control surface: the computer joined a network the address was not confirmed for.
    void simulateNewNetwork()
    {
        m_Status = NewNetworkFound;
        emit newNetworkIdFound();
    }
    // Back to the state of a fresh process.
    void reset();

signals:
    void newNetworkIdFound();

private:
    krwE911ChangeHandler() = default;

    int m_Status = Idle;
    QStringList m_Address;
    int m_AddressUpdates = 0;
    QStringList m_SavedNetworks;
};

} // namespace KrwProvision
} // namespace Ulm
