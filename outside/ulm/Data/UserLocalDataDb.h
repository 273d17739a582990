#pragma once

#include <QHash>
#include <QVariant>

namespace Ulm {
namespace Data {

// The signed-in user's local data of the stand-in core, in memory: here only the values of the
// user's settings, by numeric key.
class UserLocalDataDb
{
public:
    QVariant userSetting(int key, const QVariant& defaultValue = QVariant()) const
    {
        return m_UserSettings.value(key, defaultValue);
    }
    void setUserSetting(int key, const QVariant& value) { m_UserSettings.insert(key, value); }
    bool hasUserSetting(int key) const { return m_UserSettings.contains(key); }

private:
    QHash<int, QVariant> m_UserSettings;
};

} // namespace Data
} // namespace Ulm
