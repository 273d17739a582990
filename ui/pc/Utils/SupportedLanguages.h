#pragma once

#include <QString>
#include <QStringList>

// The languages of the user interface and the language the installer chose.
namespace I18N {

// Builds the list of supported language codes: the built-in list and the codes of the resource
// ":/languages.json" (a JSON array of codes, or of objects with a "code").
void loadSupportedLanguages();
QStringList supportedLanguages();
bool isSupportedLanguage(const QString& code);

// The registry key under which the installer keeps its language.
QString installerRegistryKey();
// The supported language whose Windows language identifier the installer stored as "Installer
// Language"; empty when nothing usable is stored.
QString getInstallerLanguage();

} // namespace I18N
