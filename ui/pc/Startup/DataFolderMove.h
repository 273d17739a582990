#pragma once

#include <QString>

#include <functional>

namespace Startup {

// Moves the data folder of an older version to where this version keeps its data.
//
// Nothing happens when the new folder exists or the old one does not. Otherwise the old folder is
// renamed to the new path; when that fails (another file system, say), it is copied into a
// temporary sibling of the new folder, and only a complete copy is renamed into place, after
// which the old folder is removed. A failed copy is removed again and the old folder stays, so
// the next start tries once more and the old data is never left behind.
class DataFolderMove {
public:
    enum class Result { NothingToDo, Renamed, Copied, Failed };

    // Renames a folder; false when it cannot (the default is QDir::rename).
    using RenameFunction = std::function<bool(const QString& from, const QString& to)>;

    static Result run(const QString& oldFolder, const QString& newFolder, const RenameFunction& rename = {});

    // Copies a folder with everything in it (hidden entries too), or a file. Stops at the first
    // failure and returns false.
    static bool copyRecursively(const QString& source, const QString& destination);
};

} // namespace Startup
