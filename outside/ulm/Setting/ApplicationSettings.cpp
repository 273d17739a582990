/*
 * Keeps settings in memory under numeric keys and under names, and mirrors them to one ini file
 * once a path is bound. Binding fills three tables: the numeric values, the named values and a
 * record of what the file holds. Reads are answered from memory; a set changes memory first and
 * then uses the record to skip needless writes. One mutex guards the tables and the path. It is
 * not recursive, so code that holds it must not call a public method.
 */
#include "outside/ulm/Setting/ApplicationSettings.h"

#include "outside/ulm/Setting/SettingsNotifier.h"
#include "outside/ulm/Setting/StoredIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Ulm {
namespace Setting {
ApplicationSettings::ApplicationSettings(int kind)
    : m_Kind(kind)
    // Numeric keys sit in one group of the ini file, beside the named keys the program keeps there.
    , m_Group(kind == SettingKey::Proxy ? QStringLiteral("proxy") : QStringLiteral("application"))
{
}

// Key 54 of the application kind becomes "application/54", the form allKeys() reports, so lookups
// in m_InFile match.
QString ApplicationSettings::keyName(int key) const
{
    return m_Group + QLatin1Char('/') + QString::number(key);
}

void ApplicationSettings::setFile(const QString& iniPath)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_File = iniPath;
    // Unbinding stops here, before the tables are cleared, so the values stay available in memory.
    if (m_File.isEmpty())
        return;
    m_Values.clear();
    m_Named.clear();
    m_InFile.clear();
    // The old values are already gone, so a file that cannot be prepared leaves the store empty
    // and unbound.
    if (!StoredIniFile::prepare(m_File)) {
        m_File.clear();
        return;
    }
    QSettings settings(m_File, QSettings::IniFormat);
    for (const QString& name : settings.allKeys()) {
        m_InFile.insert(name, settings.value(name));
        if (!name.startsWith(m_Group + QLatin1Char('/')))
            m_Named.insert(name, settings.value(name));
    }
    settings.beginGroup(m_Group);
    for (const QString& name : settings.childKeys()) {
        // A key in the group whose name is not a whole number fails the conversion and stays in
        // m_InFile only.
        bool ok = false;
        const int key = name.toInt(&ok);
        if (ok)
            m_Values.insert(key, settings.value(name));
    }
}

QString ApplicationSettings::file() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File;
}

QVariant ApplicationSettings::value(int key, const QVariant& defaultValue) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Values.value(key, defaultValue);
}

void ApplicationSettings::writeToFile(const QString& name, const QVariant& value)
{
    // A value the file holds already is set again at each start, many of them: writing the file,
    // with its lock file and its sync to the disk, is left out for it.
    const auto held = m_InFile.constFind(name);
    if (StoredIniFile::holds(held != m_InFile.constEnd() ? &*held : nullptr, value))
        return;
    // The store writes into an existing data folder only; it never makes one of its own.
    if (m_File.isEmpty() || !QFileInfo(m_File).dir().exists())
        return;
    QSettings settings(m_File, QSettings::IniFormat);
    settings.setValue(name, value);
    settings.sync();
    // Recorded only after a successful sync, so the record does not claim a value the file may
    // lack.
    if (settings.status() == QSettings::NoError)
        m_InFile.insert(name, value);
}

void ApplicationSettings::setValue(int key, const QVariant& value)
{
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values.insert(key, value);
        writeToFile(keyName(key), value);
    }
    // Sent after the lock is released, so a listener may read this store from its handler without
    // blocking on a mutex its own thread holds.
    SettingsNotifier::instance()->notify(SettingKey(static_cast<SettingKey::Kind>(m_Kind), key), value);
}

bool ApplicationSettings::contains(int key) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Values.contains(key);
}

void ApplicationSettings::remove(int key)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.remove(key);
    const QString name = keyName(key);
    // The file is opened only when it is known to hold the key. A removal sends no change report.
    if (m_InFile.remove(name) && !m_File.isEmpty() && QFileInfo(m_File).dir().exists()) {
        QSettings settings(m_File, QSettings::IniFormat);
        settings.remove(name);
    }
}

void ApplicationSettings::clear()
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.clear();
    m_Named.clear();
}

QVariant ApplicationSettings::namedValue(const QString& name, const QVariant& defaultValue) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Named.value(name, defaultValue);
}

void ApplicationSettings::setNamedValue(const QString& name, const QVariant& value)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Named.insert(name, value);
    writeToFile(name, value);
}

QHash<QString, QVariant> ApplicationSettings::namedGroup(const QString& group) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    QHash<QString, QVariant> result;
    // The slash keeps longer names out: "krw" collects "krw/PrId" as "PrId" but not "krwOld/PrId".
    const QString prefix = group + QLatin1Char('/');
    for (auto it = m_Named.begin(); it != m_Named.end(); ++it) {
        if (it.key().startsWith(prefix))
            result.insert(it.key().mid(prefix.size()), it.value());
    }
    return result;
}

void ApplicationSettings::removeNamedGroup(const QString& group)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    const QString prefix = group + QLatin1Char('/');
    for (auto it = m_Named.begin(); it != m_Named.end();) {
        if (it.key().startsWith(prefix))
            it = m_Named.erase(it);
        else
            ++it;
    }
    // The record must lose these keys too; otherwise setting one again to its old value would look
    // already written and not reach the file.
    for (auto it = m_InFile.begin(); it != m_InFile.end();) {
        if (it.key().startsWith(prefix))
            it = m_InFile.erase(it);
        else
            ++it;
    }
    if (!m_File.isEmpty() && QFileInfo(m_File).dir().exists()) {
        QSettings settings(m_File, QSettings::IniFormat);
        settings.remove(group);
    }
}

} // namespace Setting
} // namespace Ulm
