#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

// Votes whether a kind of sub-session of the signed-in session is running. Until the
// communication-session windows report sub-sessions, a watched session counts as running.
class SessionStateWatcherEnabler : public QObject {
    Q_OBJECT
public:
    SessionStateWatcherEnabler(Ulm::Sessions::SessionManagerBase* session, int type, QObject* parent);

    bool isSessionEnabled() const { return m_Enabled; }
    int type() const { return m_Type; }

signals:
    void sessionEnabled(bool enabled);

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    int m_Type;
    bool m_Enabled;
};

} // namespace Utils
