#pragma once

#include <QVariant>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Setting {

// The core's settings of the user kind, read and written on one user's local data.
class UserSettings
{
public:
    explicit UserSettings(Data::UserLocalDataDb* userLocalData);

    QVariant value(int key, const QVariant& defaultValue = QVariant()) const;
    void setValue(int key, const QVariant& value);
    // False for a key that was never stored.
    bool contains(int key) const;

private:
    Data::UserLocalDataDb* m_UserLocalData;
};

} // namespace Setting
} // namespace Ulm
