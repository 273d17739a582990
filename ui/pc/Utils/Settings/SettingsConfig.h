#pragma once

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

// What settings pages are built from: the mode (0 no session, 1 signed-in session, 2 media only),
// the session, its provisioned configuration and its user data. Empty (mode 0, nothing else) for a
// signed-out client.
class SettingsConfig {
public:
    SettingsConfig() = default;
    // Mode 1 with the session, its configuration and its user data; a null session leaves the
    // empty configuration (logged).
    explicit SettingsConfig(Ulm::Sessions::SessionManagerBase* session);

    int mode() const { return m_Mode; }
    // The media-only mode keeps the session (its devices) but shows only its media settings.
    void setMode(int mode) { m_Mode = mode; }
    Ulm::Sessions::SessionManagerBase* session() const;
    // The session's configuration and user data; null once the session is gone.
    Ulm::Configuration::Config* config() const;
    Ulm::Data::UserLocalDataDb* userLocalData() const;
    bool isEmpty() const { return m_Mode == 0; }

private:
    int m_Mode = 0;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Ulm::Configuration::Config* m_Config = nullptr;
    Ulm::Data::UserLocalDataDb* m_UserLocalData = nullptr;
};

} // namespace Settings
} // namespace Utils
