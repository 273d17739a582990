/*
 * Ties one setting key to the settings store and narrows the process-wide change signals down to
 * that key. The constructor picks one of the notifier's two signals by the kind of key. Reads and
 * writes go through a short-lived Settings object, so no value is cached here. setValue() emits
 * nothing itself: valueChanged comes only from the notifier.
 */
#include "outside/ulm/Utils/SettingsValue.h"

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"

namespace Ulm {
namespace Utils {

SettingsValue::SettingsValue(const Setting::SettingKey& key, const QVariant& defaultValue,
                             Data::UserLocalDataDb* userData, QObject* parent)
    : QObject(parent)
    , m_Key(key)
    , m_Default(defaultValue)
    , m_UserData(key.kind() == Setting::SettingKey::User ? userData : nullptr)
{
    auto* notifier = Setting::SettingsNotifier::instance();
    if (m_Key.kind() == Setting::SettingKey::User) {
        connect(notifier, &Setting::SettingsNotifier::userSettingChanged, this,
                [this](Data::UserLocalDataDb* db, int number, const QVariant& value) {
                    // The same number can be in use for several users, so the user's data must
                    // match too. With null user data nothing passes this filter.
                    if (m_UserData && db == m_UserData && number == m_Key.number())
                        emit valueChanged(value);
                });
    } else {
        connect(notifier, &Setting::SettingsNotifier::settingsChanged, this,
                [this](const Setting::SettingKey& changed, const QVariant& value) {
                    if (changed == m_Key)
                        emit valueChanged(value);
                });
    }
}

QVariant SettingsValue::getValue() const
{
    return Setting::Settings(m_Key.kind(), m_UserData).value(m_Key, m_Default);
}

bool SettingsValue::isStored() const
{
    switch (m_Key.kind()) {
    case Setting::SettingKey::User:
        // Asks for presence and not for a value, so a stored value that equals the default still
        // counts as stored.
        return m_UserData && m_UserData->hasUserSetting(m_Key.number());
    case Setting::SettingKey::Application:
        return Setting::Settings::applicationSettings().contains(m_Key.number());
    case Setting::SettingKey::Proxy:
        return Setting::Settings::proxySettings().contains(m_Key.number());
    default:
        return false;
    }
}

void SettingsValue::setValue(const QVariant& value)
{
    Setting::Settings(m_Key.kind(), m_UserData).setValue(m_Key, value);
}

} // namespace Utils
} // namespace Ulm
