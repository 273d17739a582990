/*
 * Gives a user setting a text interface by converting the variants of an owned SettingsValue to
 * QString, both when read and when a change is relayed.
 */
#include "outside/ulm/Utils/SettingsValueString.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/SettingsValue.h"

namespace Ulm {
namespace Utils {

SettingsValueString::SettingsValueString(int userKey, const QString& defaultValue,
                                         Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent)
    , m_Value(new SettingsValue(Setting::UserKey(userKey), defaultValue,
                                session ? session->getUserLocalDataDb() : nullptr, this))
{
    connect(m_Value, &SettingsValue::valueChanged, this,
            [this](const QVariant& value) { emit valueChanged(value.toString()); });
}

QString SettingsValueString::getValue() const
{
    // Converts whatever type is stored, so an integer 5 under this key reads as "5".
    return m_Value->getValue().toString();
}

void SettingsValueString::setValue(const QString& value)
{
    m_Value->setValue(value);
}

} // namespace Utils
} // namespace Ulm
