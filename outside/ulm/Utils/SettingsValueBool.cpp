/*
 * Puts typed faces on SettingsValue: one reads and signals a bool, the other text that is stored
 * as a number where possible. Each creates its SettingsValue as a child, which Qt deletes with it,
 * and converts on the way out, both in getValue() and in the relayed signal. The notifier
 * singleton at the top is separate from that path.
 */
#include "outside/ulm/Utils/SettingsValueBool.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/SettingsValue.h"

namespace Ulm {
namespace Utils {

UserSettingsNotifier* UserSettingsNotifier::instance()
{
    static UserSettingsNotifier notifier;
    return &notifier;
}

SettingsValueBool::SettingsValueBool(const Setting::SettingKey& key, bool defaultValue,
                                     Data::UserLocalDataDb* userLocalData, QObject* parent)
    : QObject(parent)
    , m_Value(new SettingsValue(key, defaultValue, userLocalData, this))
    , m_Default(defaultValue)
{
    // The signal passes through the same conversion as getValue(), so observers and readers agree
    // on odd stored values.
    connect(m_Value, &SettingsValue::valueChanged, this, [this](const QVariant& value) { emit valueChanged(toBool(value)); });
}

SettingsValueBool::SettingsValueBool(int userKey, bool defaultValue, Data::UserLocalDataDb* userLocalData,
                                     QObject* parent)
    : SettingsValueBool(Setting::UserKey(userKey), defaultValue, userLocalData, parent)
{
}

SettingsValueBool::SettingsValueBool(int userKey, bool defaultValue, Sessions::SessionManagerBase* session,
                                     QObject* parent)
    : SettingsValueBool(Setting::UserKey(userKey), defaultValue, session ? session->getUserLocalDataDb() : nullptr,
                        parent)
{
}

// Real booleans pass unchanged; the rest is judged by its trimmed, lower-case text. " TRUE " and
// the integer 1 give true, while "yes" and the integer 2 give the default.
bool SettingsValueBool::toBool(const QVariant& stored) const
{
    if (!stored.isValid())
        return m_Default;
    if (stored.type() == QVariant::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return m_Default;
}

bool SettingsValueBool::getValue() const
{
    return toBool(m_Value->getValue());
}

void SettingsValueBool::setValue(bool value)
{
    m_Value->setValue(value);
}

SettingsValueInt::SettingsValueInt(int userKey, int defaultValue, Sessions::SessionManagerBase* session,
                                   QObject* parent)
    : QObject(parent)
    , m_Value(new SettingsValue(Setting::UserKey(userKey), defaultValue,
                                session ? session->getUserLocalDataDb() : nullptr, this))
{
    connect(m_Value, &SettingsValue::valueChanged, this,
            [this](const QVariant& value) { emit valueChanged(value.toString()); });
}

QString SettingsValueInt::getValue() const
{
    return m_Value->getValue().toString();
}

void SettingsValueInt::setValue(const QString& value)
{
    // "12" is stored as the integer 12 and "Ctrl+K" as text. "007" is stored as 7 and so reads
    // back as "7". Empty text and numbers beyond the int range fail the conversion and are stored
    // as text.
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    m_Value->setValue(isNumber ? QVariant(number) : QVariant(value));
}

} // namespace Utils
} // namespace Ulm
