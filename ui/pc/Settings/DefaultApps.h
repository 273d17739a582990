#pragma once

#include <QStandardPaths>
#include <QString>

namespace Utils {

// The desktop's default programs.
class DefaultApps {
public:
    // Whether the desktop has a default program for the URL scheme ("mailto") or MIME type
    // ("text/html") and that program can be found: the first desktop entry named as default in
    // the mimeapps.list files, in XDG order, whose program is on the search path or is an
    // existing file.
    static bool isDefaultAppSetForProtocol(const QString& protocol);

    // The desktop entry (file name) that is the default for the MIME type, found as above; empty
    // when none is.
    static QString defaultDesktopEntry(const QString& mimeType);
    // The program of a desktop entry file name: the first word of its Exec= (TryExec= first),
    // empty when the entry or its Exec= is missing.
    static QString desktopEntryProgram(const QString& desktopFile);
};

// Finds the program of a command or icon reference ("path,index" gives the path).
bool lookupExecutableFromCmd(const QString& command, QString& path);
// Finds a program by path, or by name on the search path or as an installed desktop entry.
bool lookupExecutable(const QString& name, QString& path);
// QStandardPaths::locate of name in location; logs what it found.
bool lookupFileOrFolderFromSystem(const QString& name, QStandardPaths::StandardLocation location,
                                  QStandardPaths::LocateOption option, QString& path);

} // namespace Utils
