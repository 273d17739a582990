#include "ui/pc/Utils/SupportedLanguages.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Platform/PlatformServices.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace I18N {
namespace {

const char* const kBuiltInLanguages = "en,de,fr,it,es,es_419,ja,zh_CN,ko,fr_CA,nl,pt";

struct Tables {
    QStringList codes;
    QMap<QString, QString> names;
    QMap<QString, QString> ids;
};

Tables& tables()
{
    static Tables all;
    return all;
}

} // namespace

void loadSupportedLanguages()
{
    Tables& all = tables();
    all.codes = QString::fromLatin1(kBuiltInLanguages).split(QLatin1Char(','));
    all.names.clear();
    all.ids.clear();
    QFile file(QStringLiteral(":/languages.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QVariantMap map = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!all.codes.contains(it.key()))
            continue;
        const QStringList entry = it.value().toStringList();
        all.names.insert(it.key(), entry.value(1));
        all.ids.insert(it.key(), entry.value(0));
    }
}

QMap<QString, QString> languageNames()
{
    return tables().names;
}

QMap<QString, QString> languageIds()
{
    return tables().ids;
}

QStringList supportedLanguages()
{
    return tables().codes;
}

bool isSupportedLanguage(const QString& code)
{
    return !code.isEmpty() && tables().codes.contains(code);
}

QString installerRegistryKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + QStringLiteral("Korvel\\Tessel");
}

QString getInstallerLanguage()
{
    const QString key = installerRegistryKey();
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(key);
    const QString value = registry ? registry->value(QStringLiteral("Installer Language")).toString() : QString();
    qCInfo(appUi).noquote() << QStringLiteral("Registry path for installer is: ") + key + QStringLiteral(" code: ")
            + value;
    if (value.isEmpty())
        return QString();
    const Tables& all = tables();
    for (const QString& code : all.codes) {
        if (all.ids.value(code) == value)
            return code;
    }
    return QString();
}

void setInstallerLanguage(const QString& code)
{
    const QString key = installerRegistryKey();
    const QString installerCode = tables().ids.value(code);
    qCInfo(appUi).noquote() << QStringLiteral("Registry path for installer is: ") + key + QStringLiteral(" lang: ")
            + code + QStringLiteral(" code: ") + installerCode;
    if (installerCode.isEmpty())
        return;
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(key);
    if (!registry)
        return;
    registry->setValue(QStringLiteral("Installer Language"), installerCode);
    registry->sync();
}

} // namespace I18N
