#pragma once

#include <QObject>

namespace Ulm {
namespace Sessions {

// One connection of a session (SIP, chat, ...) and its state.
class SubSession : public QObject {
    Q_OBJECT
public:
    enum Type { Sip = 0, Xmpp = 1, Web = 2 };
    Q_ENUM(Type)
    enum State { Disconnected = 0, Connecting = 1, Disconnecting = 2, Connected = 3, Failed = 4 };
    Q_ENUM(State)

    explicit SubSession(Type type = Sip, QObject* parent = nullptr) : QObject(parent), m_Type(type) {}

    Type type() const { return m_Type; }
    State state() const { return m_State; }
    void setState(State state) { m_State = state; }

private:
    Type m_Type;
    State m_State = Disconnected;
};

} // namespace Sessions
} // namespace Ulm
