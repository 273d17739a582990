/*
 * Passes reads and writes of integer-keyed settings to one user's local data through a plain
 * pointer that is not deleted here. With a null pointer, reads give the caller's default, writes
 * are dropped and no key counts as stored.
 */
#include "outside/ulm/Setting/UserSettings.h"

#include "outside/ulm/Data/UserLocalDataDb.h"

namespace Ulm {
namespace Setting {

UserSettings::UserSettings(Data::UserLocalDataDb* userLocalData)
    : m_UserLocalData(userLocalData)
{
}

QVariant UserSettings::value(int key, const QVariant& defaultValue) const
{
    return m_UserLocalData ? m_UserLocalData->userSetting(key, defaultValue) : defaultValue;
}

void UserSettings::setValue(int key, const QVariant& value)
{
    if (!m_UserLocalData)
        return;
    m_UserLocalData->setUserSetting(key, value);
}

bool UserSettings::contains(int key) const
{
    return m_UserLocalData && m_UserLocalData->hasUserSetting(key);
}

} // namespace Setting
} // namespace Ulm
