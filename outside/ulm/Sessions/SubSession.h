#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Sessions {

// One connection of a session (SIP, chat, ...), its state and the host it reaches. The simulator
// sets the state and host; start, stop and a new service-discovery query are only recorded, in
// order, for the tests (the stand-in decides nothing about them).
class SubSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(Type type READ type CONSTANT)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString currentHost READ currentHost NOTIFY currentHostChanged)
public:
    // Any number may arrive from the core, so the type holds every int.
    enum Type : int { Sip = 0, Xmpp = 1, Web = 2, ConvocatSip = 3, Rova = 4, Convocat = 5, Confero = 6, SelfContained = 7 };
    Q_ENUM(Type)
    // Any number may arrive from the core, so the type holds every int.
    enum State : int {
        Disconnected = 0,
        Connecting = 1,
        Disconnecting = 2,
        Connected = 3,
        Failed = 4,
        None = 5,
        Initialized = 6,
        Reconnecting = 7,
    };
    Q_ENUM(State)

    explicit SubSession(Type type = Sip, QObject* parent = nullptr) : QObject(parent), m_Type(type) {}

    Type type() const { return m_Type; }
    State state() const { return m_State; }
    State getState() const { return m_State; }
    // Whether the service of this sub-session is provisioned at all (the simulator turns it off).
    bool isEnabled() const { return m_Enabled; }
    void setEnabled(bool enabled) { m_Enabled = enabled; }
    void setState(State state)
    {
        if (m_State == state)
            return;
        m_State = state;
        emit stateChanged();
    }
    QString currentHost() const { return m_CurrentHost; }
    void setCurrentHost(const QString& host)
    {
        if (m_CurrentHost == host)
            return;
        m_CurrentHost = host;
        emit currentHostChanged();
    }

    // "start", "stop" and "updateServiceDiscoveryRecordTypes", as they were asked.
    QStringList operations() const { return m_Operations; }

    Q_INVOKABLE void start() { m_Operations << QStringLiteral("start"); }
    Q_INVOKABLE void stop() { m_Operations << QStringLiteral("stop"); }
    Q_INVOKABLE void updateServiceDiscoveryRecordTypes()
    {
        m_Operations << QStringLiteral("updateServiceDiscoveryRecordTypes");
    }

signals:
    void stateChanged();
    void currentHostChanged();

private:
    Type m_Type;
    State m_State = Disconnected;
    bool m_Enabled = true;
    QString m_CurrentHost;
    QStringList m_Operations;
};

} // namespace Sessions
} // namespace Ulm
