#pragma once

#include "outside/ulm/Sessions/SubSession.h"

#include <QObject>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
namespace Settings {
class SettingsItem;
}

class AggregationEnabler;

// Whether the features that need one sub-session of the signed-in session may be used now: the
// watched sub-session has started and the session is not reconnecting. Every change is announced
// with sessionEnabled(bool).
class SessionStateWatcherEnabler : public QObject {
    Q_OBJECT
public:
    // Which sub-session a watcher follows; any other value follows none.
    enum Type : int { SipSession = 0, XmppSession = 1, NetworkSession = 2, ConferoSession = 4 };
    Q_ENUM(Type)

    SessionStateWatcherEnabler(const Ulm::Sessions::SessionManagerBase* session, int type, QObject* parent);

    // Casts the current state as this watcher's vote on the enabler and follows every change.
    void connect(AggregationEnabler* enabler);

    bool isSessionEnabled() const { return m_Started && !m_Reconnecting; }
    int type() const { return m_Type; }

    // Settings rows: the row's enabled state follows sessionEnabled from the next change on (its
    // current state is left as it is). A null row is ignored.
    using QObject::connect;
    void connect(Settings::SettingsItem* item);

signals:
    void sessionEnabled(bool enabled);

public slots:
    void cbSubSessionStateChanged(Ulm::Sessions::SessionManagerBase* session,
                                  const Ulm::Sessions::SubSession* subSession,
                                  Ulm::Sessions::SubSession::State state);
    void cbReconnectionStateChanged(Ulm::Sessions::SessionManagerBase* session, bool reconnecting);

private:
    // Sets both parts of the state and announces a change of the result.
    void update(bool started, bool reconnecting);
    bool follows(int subSessionType) const;

    int m_Type;
    bool m_Started = false;
    bool m_Reconnecting = true;
};

} // namespace Utils
