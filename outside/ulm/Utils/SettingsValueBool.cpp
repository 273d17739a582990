#include "outside/ulm/Utils/SettingsValueBool.h"

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Setting/UserSettings.h"

namespace Ulm {
namespace Utils {

UserSettingsNotifier* UserSettingsNotifier::instance()
{
    static UserSettingsNotifier notifier;
    return &notifier;
}

SettingsValueBool::SettingsValueBool(int key, bool defaultValue, Data::UserLocalDataDb* userLocalData,
                                     QObject* parent)
    : QObject(parent), m_Key(key), m_Default(defaultValue), m_UserLocalData(userLocalData)
{
    connect(UserSettingsNotifier::instance(), &UserSettingsNotifier::changed, this,
            [this](Data::UserLocalDataDb* db, int changedKey) {
                if (db == m_UserLocalData && changedKey == m_Key)
                    emit valueChanged(getValue());
            });
}

bool SettingsValueBool::getValue() const
{
    return m_UserLocalData ? m_UserLocalData->userSetting(m_Key, m_Default).toBool() : m_Default;
}

void SettingsValueBool::setValue(bool value)
{
    Setting::UserSettings(m_UserLocalData).setValue(m_Key, value);
}

} // namespace Utils
} // namespace Ulm
