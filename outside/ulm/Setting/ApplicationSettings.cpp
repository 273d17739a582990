#include "outside/ulm/Setting/ApplicationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Ulm {
namespace Setting {
namespace {

// Numeric keys sit in one group of the ini file, beside the named keys the program keeps there.
const QString kGroup = QStringLiteral("application");

QString keyName(int key)
{
    return kGroup + QLatin1Char('/') + QString::number(key);
}

} // namespace

void ApplicationSettings::setFile(const QString& iniPath)
{
    QMutexLocker lock(&m_Mutex);
    m_File = iniPath;
    if (m_File.isEmpty())
        return;
    m_Values.clear();
    QSettings settings(m_File, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    for (const QString& name : settings.childKeys()) {
        bool ok = false;
        const int key = name.toInt(&ok);
        if (ok)
            m_Values.insert(key, settings.value(name));
    }
}

QString ApplicationSettings::file() const
{
    QMutexLocker lock(&m_Mutex);
    return m_File;
}

QVariant ApplicationSettings::value(int key, const QVariant& defaultValue) const
{
    QMutexLocker lock(&m_Mutex);
    return m_Values.value(key, defaultValue);
}

void ApplicationSettings::setValue(int key, const QVariant& value)
{
    QMutexLocker lock(&m_Mutex);
    m_Values.insert(key, value);
    // The store writes into an existing data folder only; it never makes one of its own.
    if (!m_File.isEmpty() && QFileInfo(m_File).dir().exists()) {
        QSettings settings(m_File, QSettings::IniFormat);
        settings.setValue(keyName(key), value);
    }
}

bool ApplicationSettings::contains(int key) const
{
    QMutexLocker lock(&m_Mutex);
    return m_Values.contains(key);
}

void ApplicationSettings::remove(int key)
{
    QMutexLocker lock(&m_Mutex);
    m_Values.remove(key);
    if (!m_File.isEmpty() && QFileInfo(m_File).dir().exists()) {
        QSettings settings(m_File, QSettings::IniFormat);
        settings.remove(keyName(key));
    }
}

void ApplicationSettings::clear()
{
    QMutexLocker lock(&m_Mutex);
    m_Values.clear();
}

} // namespace Setting
} // namespace Ulm
