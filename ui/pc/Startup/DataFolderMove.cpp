/*
 * Tries a plain rename of the data folder first and falls back to copying it into a ".partial"
 * sibling. run() does nothing once the new path exists, so that path must not appear before its
 * content is complete, and both ways keep to this. copyRecursively() does the work of the
 * fallback; its first failure makes run() drop the partial copy and keep the old folder.
 */
#include "ui/pc/Startup/DataFolderMove.h"

#include "outside/ulm/LoggingCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Startup {

bool DataFolderMove::copyRecursively(const QString& source, const QString& destination)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return QFile::copy(source, destination);

    const QFileInfo destinationInfo(destination);
    // mkdir() makes one level and fails when the folder is already there, so a folder is not
    // merged into existing content.
    if (!QDir(destinationInfo.absolutePath()).mkdir(destinationInfo.fileName()))
        return false;

    const QDir sourceDir(source);
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!copyRecursively(entry.filePath(), QDir(destination).filePath(entry.fileName())))
            return false;
    }
    return true;
}

DataFolderMove::Result DataFolderMove::run(const QString& oldFolder, const QString& newFolder,
                                           const RenameFunction& rename)
{
    if (QFileInfo::exists(newFolder) || oldFolder.isEmpty() || !QFileInfo(oldFolder).isDir())
        return Result::NothingToDo;
    if (QDir::cleanPath(QFileInfo(oldFolder).absoluteFilePath()) == QDir::cleanPath(QFileInfo(newFolder).absoluteFilePath()))
        return Result::NothingToDo;

    // Only the parents of the new folder are made: the rename creates its last level.
    const QFileInfo newInfo(newFolder);
    QDir().mkpath(newInfo.absolutePath());

    const bool renamed = rename ? rename(oldFolder, newFolder) : QDir().rename(oldFolder, newFolder);
    if (renamed) {
        qCInfo(appUi).noquote() << "Moved data folder" << oldFolder << "to" << newFolder;
        return Result::Renamed;
    }

    // For a new folder "/d/app" the copy goes to "/d/app.partial", under the same parent, so the
    // last rename stays within one folder. What an interrupted start left there is removed first,
    // since copyRecursively() fails on an existing folder.
    const QString partial = QDir(newInfo.absolutePath()).filePath(newInfo.fileName() + QStringLiteral(".partial"));
    if (QFileInfo::exists(partial))
        QDir(partial).removeRecursively();

    if (!copyRecursively(oldFolder, partial) || !QDir().rename(partial, newFolder)) {
        QDir(partial).removeRecursively();
        qCWarning(appUi).noquote() << "Could not move data folder" << oldFolder << "to" << newFolder
                                   << "- the old folder stays in use until a later start succeeds";
        return Result::Failed;
    }

    // The new folder is already in place, so an old one that cannot be removed is logged and the
    // result stays Copied.
    if (!QDir(oldFolder).removeRecursively())
        qCWarning(appUi).noquote() << "Copied data folder to" << newFolder << "but could not remove" << oldFolder;
    else
        qCInfo(appUi).noquote() << "Copied data folder" << oldFolder << "to" << newFolder;
    return Result::Copied;
}

} // namespace Startup
