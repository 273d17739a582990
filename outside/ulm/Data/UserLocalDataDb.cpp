/*
 * Keeps a user's settings in two in-memory maps, one by number and one by name, and mirrors them
 * to an ini file when one is bound. Reads are answered from the maps alone; the file is read only
 * while binding. One mutex guards the path and both maps, and numbered writes also notify
 * observers after releasing it.
 */
#include "outside/ulm/Data/UserLocalDataDb.h"

#include "outside/ulm/Setting/SettingsNotifier.h"
#include "outside/ulm/Setting/StoredIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace Ulm {
namespace Data {
namespace {

// The prefixes keep the two maps apart in one file: number 12 is stored as "UserKey/12".
const QString kGroup = QStringLiteral("UserKey/");
const QString kNamedGroup = QStringLiteral("krw/");

} // namespace

void UserLocalDataDb::setFile(const QString& iniPath)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_File = iniPath;
    // Returns before the maps are cleared, so values loaded earlier stay readable while later
    // writes skip the file.
    if (iniPath.isEmpty())
        return;
    const QString folder = QFileInfo(iniPath).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_UserSettings.clear();
    m_Named.clear();
    // On failure the maps are already empty and the path is dropped, so the object carries on in
    // memory only.
    if (!Setting::StoredIniFile::prepare(iniPath)) {
        m_File.clear();
        return;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    const QStringList keys = ini.allKeys();
    for (const QString& key : keys) {
        if (key.startsWith(kNamedGroup))
            m_Named.insert(key.mid(kNamedGroup.size()), ini.value(key));
        if (!key.startsWith(kGroup))
            continue;
        bool ok = false;
        // "UserKey/12" leaves "12" and loads as 12; a remainder that is no integer is skipped.
        const int number = key.mid(kGroup.size()).toInt(&ok);
        if (ok)
            m_UserSettings.insert(number, ini.value(key));
    }
}

QString UserLocalDataDb::file() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File;
}

QVariant UserLocalDataDb::userSetting(int key, const QVariant& defaultValue) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_UserSettings.value(key, defaultValue);
}

void UserLocalDataDb::setUserSetting(int key, const QVariant& value)
{
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        // A value the file holds already is not written again (with its lock file and its sync).
        const auto held = m_UserSettings.constFind(key);
        // Must be worked out before the insert below, which overwrites the value being compared.
        const bool unchanged =
                Setting::StoredIniFile::holds(held != m_UserSettings.constEnd() ? &*held : nullptr, value);
        m_UserSettings.insert(key, value);
        if (!unchanged && !m_File.isEmpty()) {
            QSettings ini(m_File, QSettings::IniFormat);
            ini.setValue(kGroup + QString::number(key), value);
            ini.sync();
            // Applied after sync() has written the file, so it holds for the file as just stored.
            QFile::setPermissions(m_File, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // Observers hear of every write, outside the lock (they read the value back).
    Setting::SettingsNotifier::instance()->notify(Setting::UserKey(key), value, this);
}

QVariant UserLocalDataDb::namedValue(const QString& name, const QVariant& defaultValue) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Named.value(name, defaultValue);
}

void UserLocalDataDb::setNamedValue(const QString& name, const QVariant& value)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // Unlike a numbered setting, a named value is written even when unchanged, and no observer is
    // told.
    m_Named.insert(name, value);
    if (m_File.isEmpty())
        return;
    QSettings ini(m_File, QSettings::IniFormat);
    ini.setValue(kNamedGroup + name, value);
    ini.sync();
    QFile::setPermissions(m_File, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool UserLocalDataDb::hasUserSetting(int key) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // True also for a key stored with an invalid QVariant, which userSetting() alone would not
    // reveal.
    return m_UserSettings.contains(key);
}

} // namespace Data
} // namespace Ulm
