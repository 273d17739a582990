#include "outside/ulm/Utils/Path.h"

#include <QDir>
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
    return QDir::cleanPath(QDir::tempPath() + QStringLiteral("/Tessel"));
}

void Path::setWritableDataPath(const QString& path)
{
    overridePath() = path;
}

} // namespace Utils
} // namespace Ulm
