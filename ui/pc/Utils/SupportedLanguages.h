#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The languages of the user interface and the language the installer chose.
namespace I18N {

// Fills the language tables once at start: the built-in list of supported codes, and from the
// resource ":/languages.json" (code -> [Windows language id, own name]) the names and ids of the
// supported codes; other codes of the resource are skipped.
void loadSupportedLanguages();
QStringList supportedLanguages();
bool isSupportedLanguage(const QString& code);
// Code -> the language's own name, and code -> its Windows language id as text.
QMap<QString, QString> languageNames();
QMap<QString, QString> languageIds();

// The registry key under which the installer keeps its language.
QString installerRegistryKey();
// The supported code whose language id equals the installer's stored "Installer Language" (the
// first in code order); empty when nothing matches.
QString getInstallerLanguage();
// Stores the installer language of a code (its Windows language id) for the next installation;
// a code without an id stores nothing.
void setInstallerLanguage(const QString& code);

} // namespace I18N
