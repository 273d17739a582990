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

QStringList& languages()
{
    static QStringList list;
    return list;
}

// Windows language identifiers of the supported languages.
struct LanguageId {
    int id;
    const char* code;
};
const LanguageId kLanguageIds[] = {
    {1033, "en"}, {2057, "en"}, {1031, "de"}, {1036, "fr"}, {1040, "it"}, {3082, "es"}, {1034, "es"},
    {58378, "es_419"}, {1041, "ja"}, {2052, "zh_CN"}, {1042, "ko"}, {3084, "fr_CA"}, {1043, "nl"},
    {2070, "pt"}, {1046, "pt"},
};

} // namespace

void loadSupportedLanguages()
{
    QStringList list = QString::fromLatin1(kBuiltInLanguages).split(QLatin1Char(','));
    QFile file(QStringLiteral(":/languages.json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        const QJsonArray entries = document.isArray() ? document.array()
                                                      : document.object().value(QLatin1String("languages")).toArray();
        for (const QJsonValue& entry : entries) {
            const QString code = entry.isString() ? entry.toString()
                                                  : entry.toObject().value(QLatin1String("code")).toString();
            if (!code.isEmpty() && !list.contains(code))
                list << code;
        }
    }
    languages() = list;
}

QStringList supportedLanguages()
{
    return languages();
}

bool isSupportedLanguage(const QString& code)
{
    return !code.isEmpty() && languages().contains(code);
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
    bool ok = false;
    const int id = value.toInt(&ok);
    if (!ok)
        return QString();
    for (const LanguageId& entry : kLanguageIds) {
        if (entry.id == id && isSupportedLanguage(QLatin1String(entry.code)))
            return QLatin1String(entry.code);
    }
    return QString();
}

} // namespace I18N
