#include "ui/pc/Utils/Settings/SettingsConfig.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Assertions.h"

namespace Utils {
namespace Settings {

SettingsConfig::SettingsConfig(Ulm::Sessions::SessionManagerBase* session)
{
    TESSEL_ASSERT_RETURN(session);
    m_Mode = 1;
    m_Session = session;
    m_Config = session->getConfiguration();
    m_UserLocalData = session->getUserLocalDataDb();
}

Ulm::Sessions::SessionManagerBase* SettingsConfig::session() const
{
    return m_Session.data();
}

Ulm::Configuration::Config* SettingsConfig::config() const
{
    return m_Session ? m_Config : nullptr;
}

Ulm::Data::UserLocalDataDb* SettingsConfig::userLocalData() const
{
    return m_Session ? m_UserLocalData : nullptr;
}

} // namespace Settings
} // namespace Utils
