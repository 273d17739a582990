#pragma once

#include "outside/ulm/LoggingCategories.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace Startup {

// Renames a key of an older settings file. When the old key holds a value, it is read as a bool
// (with its default) and its replacement is written under the new key, as trueValue or falseValue,
// unless the new key already holds a value; the old key is removed in any case. An absent old key
// changes nothing.
template <typename T>
void updateSettingName(QSettings& settings, const QString& oldKey, const QString& newKey, bool oldDefault,
                       const T& trueValue, const T& falseValue)
{
    const QVariant oldValue = settings.value(oldKey);
    if (!oldValue.isValid())
        return;
    const bool value = settings.value(oldKey, oldDefault).toBool();
    qCDebug(appUi).noquote() << QStringLiteral("Removing ") + oldKey + QStringLiteral(" = ") + QVariant(value).toString();
    if (!settings.value(newKey).isValid()) {
        const T newValue = value ? trueValue : falseValue;
        qCDebug(appUi).noquote() << QStringLiteral("Going to set ") + newKey + QStringLiteral(" as value: ")
                + QVariant(newValue).toString();
        settings.setValue(newKey, newValue);
    }
    settings.remove(oldKey);
}

// Brings "application_setting.ini" in the data folder up to the current key names.
void migrateApplicationSettings(const QString& dataFolder);

} // namespace Startup
