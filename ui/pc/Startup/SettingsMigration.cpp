/*
 * Applies a fixed list of key renames to the settings file; a second run finds the old keys gone
 * and changes nothing more.
 */
#include "ui/pc/Startup/SettingsMigration.h"

#include <QDir>
#include <QFileInfo>

namespace Startup {

void migrateApplicationSettings(const QString& dataFolder)
{
    const QString path = QDir(dataFolder).filePath(QStringLiteral("application_setting.ini"));
    if (!QFileInfo::exists(path)) {
        qCDebug(appUi).noquote() << QStringLiteral("File: ") + path + QStringLiteral(" did not exist.");
        return;
    }

    QSettings settings(path, QSettings::IniFormat);
    // This rename also turns a bool into a word: an old true becomes "all", an old false
    // "first-party".
    updateSettingName<QString>(settings, QStringLiteral("security/api_provider_enabled"),
                               QStringLiteral("settings/api_provider_allow_connectors"), false,
                               QStringLiteral("all"), QStringLiteral("first-party"));
    updateSettingName<bool>(settings, QStringLiteral("settings/api_provider_noconfirmations"),
                            QStringLiteral("settings/api_connection_no_confirmation"), false, true, false);
    updateSettingName<bool>(settings, QStringLiteral("settings/api_provider_confirmations_accept"),
                            QStringLiteral("settings/api_connection_accept_by_default"), true, true, false);
    // Writes the changes to the file at this point and does not leave that to the destructor.
    settings.sync();
}

} // namespace Startup
