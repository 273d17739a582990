#pragma once

#include <QHash>
#include <mutex>
#include <QString>
#include <QVariant>

namespace Ulm {
namespace Data {

// The signed-in user's local data of the stand-in core: here only the values of the user's
// settings, by numeric key. Bound to a file (the user's "user_setting.ini" in the data folder,
// bound when the session opens) the values are read from it and every change is written at once,
// so they survive a restart; unbound, they live in memory only.
class UserLocalDataDb
{
public:
    // Binds to an ini file, reading the values it holds in place of those in memory; an empty
    // path keeps them in memory. The file's folder is made owner-only.
    void setFile(const QString& iniPath);
    QString file() const;

    QVariant userSetting(int key, const QVariant& defaultValue = QVariant()) const;
    void setUserSetting(int key, const QVariant& value);
    bool hasUserSetting(int key) const;
    // The carrier's values of the user, by name, kept beside the numbered ones.
    QVariant namedValue(const QString& name, const QVariant& defaultValue = QVariant()) const;
    void setNamedValue(const QString& name, const QVariant& value);

private:
    mutable std::mutex m_Mutex;
    QString m_File;
    QHash<int, QVariant> m_UserSettings;
    QHash<QString, QVariant> m_Named;
};

} // namespace Data
} // namespace Ulm
