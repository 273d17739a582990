#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
namespace Settings {
class SettingsItem;
}

// Votes whether a kind of sub-session of the signed-in session is running. Until the
// communication-session windows report sub-sessions, a watched session counts as running.
class SessionStateWatcherEnabler : public QObject {
    Q_OBJECT
public:
    SessionStateWatcherEnabler(Ulm::Sessions::SessionManagerBase* session, int type, QObject* parent);

    bool isSessionEnabled() const { return m_Enabled; }
    int type() const { return m_Type; }

    // Settings rows: the row's enabled state follows sessionEnabled from the next change on (its
    // current state is left as it is). A null row is ignored.
    using QObject::connect;
    void connect(Settings::SettingsItem* item);

signals:
    void sessionEnabled(bool enabled);

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    int m_Type;
    bool m_Enabled;
};

} // namespace Utils
