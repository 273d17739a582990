/*
 * Turns each reported write into signals from one shared object; a user-kind write goes out with
 * its user's data first, then as the general signal.
 */
#include "outside/ulm/Setting/SettingsNotifier.h"

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Utils/SettingsValueBool.h"

#include <QCoreApplication>
#include <QThread>

namespace Ulm {
namespace Setting {

SettingsNotifier::SettingsNotifier()
{
    // Queued connections look up argument types by name, so both must be registered before a
    // signal crosses threads.
    qRegisterMetaType<Ulm::Setting::SettingKey>("Ulm::Setting::SettingKey");
    qRegisterMetaType<Ulm::Data::UserLocalDataDb*>("Ulm::Data::UserLocalDataDb*");
    // The first caller may be on a worker thread; without an application the object stays there.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

SettingsNotifier* SettingsNotifier::instance()
{
    static SettingsNotifier notifier;
    return &notifier;
}

void SettingsNotifier::notify(const SettingKey& key, const QVariant& value, Data::UserLocalDataDb* userData)
{
    if (key.kind() == SettingKey::User) {
        emit userSettingChanged(userData, key.number(), value);
        emit Utils::UserSettingsNotifier::instance()->changed(userData, key.number());
    }
    emit settingsChanged(key, value);
}

} // namespace Setting
} // namespace Ulm
