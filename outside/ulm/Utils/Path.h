#pragma once

#include <QStandardPaths>
#include <QString>

namespace Ulm {
namespace Utils {

// Where the core keeps its files. The writable data folder is "korvel/tessel" under the user's
// data folder (XDG_DATA_HOME); a test can point it elsewhere.
class Path {
public:
    static QString writableDataPath();
    static QString tempPath();
    // The user's own folders for received and kept files.
    static QString writableDownloadsPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }
    static QString writableDocumentsPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // Shows the file in the desktop's file manager (the stand-in records the last path).
    static void showInFolder(const QString& path) { lastShownInFolder() = path; }
    static QString& lastShownInFolder()
    {
        static QString path;
        return path;
    }

    // An empty path returns to the default.
    static void setWritableDataPath(const QString& path);
};

} // namespace Utils
} // namespace Ulm
