#include "outside/ulm/Utils/Path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Ulm {
namespace Utils {
namespace {
QString& overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString Path::writableDataPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/korvel/tessel"));
}

QString Path::tempPath()
{
    // The user's own folder: the runtime folder (owner-only) or, without one, the user's cache
    // folder; made owner-only when it is made.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString path = QDir::cleanPath(base + QStringLiteral("/Tessel"));
    if (!QFileInfo::exists(path) && QDir().mkpath(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void Path::setWritableDataPath(const QString& path)
{
    overridePath() = path;
}

} // namespace Utils
} // namespace Ulm
