#include "ui/pc/Settings/DefaultApps.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace Utils {
namespace {

constexpr qint64 kMaxListSize = 1 << 20;

// The default entry of "<mime>=" under [Default Applications] in one list file.
bool hasDefault(const QString& path, const QString& mime)
{
    QFile file(path);
    if (file.size() > kMaxListSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inDefaults = false;
    const QString key = mime + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        if (inDefaults && line.startsWith(key) && line.size() > key.size())
            return true;
    }
    return false;
}

} // namespace

bool DefaultApps::isDefaultAppSetForProtocol(const QString& protocol)
{
    if (protocol.isEmpty())
        return false;
    const QString mime = QStringLiteral("x-scheme-handler/") + protocol;
    QStringList lists;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists << dir + QStringLiteral("/mimeapps.list") << dir + QStringLiteral("/defaults.list");
    for (const QString& path : lists)
        if (hasDefault(path, mime))
            return true;
    return false;
}

} // namespace Utils
