#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QObject>
#include <QVariant>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Utils {

// One stored setting, observable: valueChanged fires for every write of its key, whichever object
// made it. A user key needs the user's data; without it the value is the default and writes are
// dropped.
class SettingsValue : public QObject {
    Q_OBJECT
public:
    SettingsValue(const Setting::SettingKey& key, const QVariant& defaultValue, Data::UserLocalDataDb* userData,
                  QObject* parent = nullptr);

    const Setting::SettingKey& key() const { return m_Key; }
    const QVariant& defaultValue() const { return m_Default; }
    // The stored value, else the default.
    QVariant getValue() const;
    bool isStored() const;

public slots:
    void setValue(const QVariant& value);

signals:
    void valueChanged(const QVariant& value);

private:
    Setting::SettingKey m_Key;
    QVariant m_Default;
    Data::UserLocalDataDb* m_UserData;
};

} // namespace Utils
} // namespace Ulm
