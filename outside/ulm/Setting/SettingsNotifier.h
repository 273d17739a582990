#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QObject>
#include <QVariant>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Setting {

// Reports every write to a stored setting, of any kind and from any object. Writes made on
// another thread reach receivers on theirs through queued connections.
class SettingsNotifier : public QObject {
    Q_OBJECT
public:
    static SettingsNotifier* instance();

    // Called by the stores after each write.
    void notify(const SettingKey& key, const QVariant& value, Data::UserLocalDataDb* userData = nullptr);

signals:
    void settingsChanged(const Ulm::Setting::SettingKey& key, const QVariant& value);
    // The same write of a user setting, with the user's data it went to (user settings of two
    // users are told apart by it).
    void userSettingChanged(Ulm::Data::UserLocalDataDb* userData, int key, const QVariant& value);

private:
    SettingsNotifier();
};

} // namespace Setting
} // namespace Ulm
