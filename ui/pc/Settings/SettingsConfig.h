#pragma once

#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QPointer>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Data {
class UserLocalDataDb;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

// What settings pages read: for a session, mode 1 with the session, its configuration and the
// user's local data; empty (mode 0, no session) for a signed-out client.
class SettingsConfig {
public:
    SettingsConfig() = default;
    explicit SettingsConfig(Ulm::Sessions::SessionManagerBase* session);

    int mode() const { return m_Mode; }
    Ulm::Sessions::SessionManagerBase* session() const { return m_Session.data(); }
    Ulm::Data::UserLocalDataDb* userLocalData() const { return m_UserLocalData; }
    bool isEmpty() const { return m_Mode == 0; }

private:
    int m_Mode = 0;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Ulm::Data::UserLocalDataDb* m_UserLocalData = nullptr;
};

} // namespace Settings
} // namespace Utils
