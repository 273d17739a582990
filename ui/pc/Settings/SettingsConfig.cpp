/*
 * Builds the signed-in form of the configuration: mode 1, with the session and the local data
 * taken from it.
 */
#include "ui/pc/Settings/SettingsConfig.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Assertions.h"

namespace Utils {
namespace Settings {

SettingsConfig::SettingsConfig(Ulm::Sessions::SessionManagerBase* session)
{
    TESSEL_ASSERT_RETURN(session);
    m_Mode = 1;
    m_Session = session;
    m_UserLocalData = session->getUserLocalDataDb();
}

} // namespace Settings
} // namespace Utils
