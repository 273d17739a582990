/*
 * Vets a settings file's path before use and compares held values with new ones.
 */
#include "outside/ulm/Setting/StoredIniFile.h"

#include "outside/ulm/LoggingCategories.h"

#include <QFile>
#include <QFileInfo>

namespace Ulm {
namespace Setting {

bool StoredIniFile::prepare(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link counts as missing; the second test sends it on to
    // be refused below.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile()) {
        qCWarning(appUi).noquote() << QStringLiteral("settings: not a file, kept in memory: ") + path;
        return false;
    }
    if (info.size() <= kMaxBytes)
        return true;
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an older aside file must go first; if renaming still
    // fails, deleting the oversized file also clears the path.
    QFile::remove(aside);
    if (!QFile::rename(path, aside) && !QFile::remove(path)) {
        qCWarning(appUi).noquote() << QStringLiteral("settings: an oversized file could not be moved aside, kept in memory: ")
                        + path;
        return false;
    }
    qCWarning(appUi).noquote() << QStringLiteral("settings: an oversized file (%1 bytes) was moved aside to ")
                                          .arg(info.size())
                    + aside;
    return true;
}

bool StoredIniFile::holds(const QVariant* held, const QVariant& value)
{
    if (!held)
        return false;
    if (held->userType() == value.userType())
        return *held == value;
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The number 42 matches the text "42" and true matches "true", but a held int 1 does not
        // match true.
        return held->userType() == QMetaType::QString && held->toString() == value.toString();
    default:
        return false;
    }
}

} // namespace Setting
} // namespace Ulm
