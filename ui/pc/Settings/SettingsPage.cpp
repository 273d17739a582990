/*
 * Holds one settings page's type and its own copy of the configuration, and maps the type to a
 * help id.
 */
#include "ui/pc/Settings/SettingsPage.h"

namespace Utils {
namespace Settings {

SettingsPage::SettingsPage(SettingsPageType::Value type, const SettingsConfig& config, bool noAuthService,
                           QObject* parent)
    : QObject(parent)
    , m_Type(type)
    , m_Config(config)
    , m_NoAuthService(noAuthService)
{
}

QString SettingsPage::getHelpContext() const
{
    switch (m_Type) {
    case SettingsPageType::General:
        return QStringLiteral("settingsGeneral");
    case SettingsPageType::Media:
        return QStringLiteral("settingsMedia");
    case SettingsPageType::IncomingCalls:
        return QStringLiteral("settingsIncomingCalls");
    case SettingsPageType::Voicemail:
        return QStringLiteral("settingsVoicemail");
    }
    // Reached for a value without an enumerator, such as 3. With no default label, a compiler can
    // warn when a new type lacks its case.
    return QString();
}

} // namespace Settings
} // namespace Utils
