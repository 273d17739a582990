#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace ApiProvider {

// A connector (add-in) of the core and the user's answer to it: its state is 1 while the user
// has it enabled and 2 while disabled (0 until the user answered; any other number the core
// sends is kept as it came). One connector may be the hub of apps.
class ConnectorData : public QObject {
    Q_OBJECT
public:
    enum Status { Pending = 0, Accepted = 1, Rejected = 2 };
    Q_ENUM(Status)

    using QObject::QObject;

    int state() const { return m_State; }
    bool isConnected() const { return m_Connected; }
    bool isHub() const { return m_Hub; }
    QString name() const { return m_Name; }
    QString vendor() const { return m_Vendor; }
    QString description() const { return m_Description; }
    QString version() const { return m_Version; }

    // The user's answer (recorded in setStateCalls); stateChanged when it differs.
    void setState(int state)
    {
        ++m_SetStateCalls;
        if (m_State == state)
            return;
        m_State = state;
        emit stateChanged();
    }
    int setStateCalls() const { return m_SetStateCalls; }

    // Control surface: what the core knows of the connector.
    void setConnected(bool connected)
    {
        if (m_Connected == connected)
            return;
        m_Connected = connected;
        emit connectedChanged();
    }
    void setHub(bool hub) { m_Hub = hub; }
    void setTexts(const QString& name, const QString& vendor, const QString& description, const QString& version)
    {
        m_Name = name;
        m_Vendor = vendor;
        m_Description = description;
        m_Version = version;
    }

signals:
    void connectedChanged();
    void stateChanged();

private:
    int m_State = Pending;
    bool m_Connected = false;
    bool m_Hub = false;
    int m_SetStateCalls = 0;
    QString m_Name;
    QString m_Vendor;
    QString m_Description;
    QString m_Version;
};

} // namespace ApiProvider
} // namespace Ulm
