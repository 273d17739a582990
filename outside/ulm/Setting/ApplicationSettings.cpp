#include "outside/ulm/Setting/ApplicationSettings.h"

namespace Ulm {
namespace Setting {

QVariant ApplicationSettings::value(int key, const QVariant& defaultValue) const
{
    QMutexLocker lock(&m_Mutex);
    return m_Values.value(key, defaultValue);
}

void ApplicationSettings::setValue(int key, const QVariant& value)
{
    QMutexLocker lock(&m_Mutex);
    m_Values.insert(key, value);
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
}

void ApplicationSettings::clear()
{
    QMutexLocker lock(&m_Mutex);
    m_Values.clear();
}

} // namespace Setting
} // namespace Ulm
