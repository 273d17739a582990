#pragma once

#include <QObject>

namespace Ulm {
namespace Sessions {

// One service connection of a session (chat, presence, calls) and where it is in its life.
class SubSession : public QObject {
    Q_OBJECT
public:
    enum State { Idle = 0, Connecting = 1, Disconnected = 2, Connected = 3, Failed = 4 };
    Q_ENUM(State)
    explicit SubSession(QObject* parent = nullptr) : QObject(parent) {}
    State state() const { return m_State; }
    void setState(State state) { m_State = state; }

private:
    State m_State = Idle;
};

} // namespace Sessions
} // namespace Ulm
