/*
 * Resolves the default program for a URL scheme or MIME type from the desktop's mimeapps.list
 * files, and finds programs by path or name. isDefaultAppSetForProtocol turns its argument into a
 * MIME type for defaultDesktopEntry, which reads the lists with groupEntries and sends the IDs it
 * meets through desktopEntryProgram and lookupExecutable, so an entry counts only when its program
 * is found. No state is kept between calls: environment and files are read anew. The lookup
 * functions write their path argument only when they return true.
 */
#include "ui/pc/Settings/DefaultApps.h"

#include "outside/ulm/LoggingCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

namespace Utils {
namespace {

// mimeapps.list and desktop entries are small; a larger file is not read.
constexpr qint64 kMaxFileSize = 1 << 20;
// Counted in bytes, before the UTF-8 decoding.
constexpr int kMaxLineLength = 8192;

// The lines of the group in an ini-like desktop file, as key and value; empty when the file is
// missing, too large or unreadable.
QList<QPair<QString, QString>> groupEntries(const QString& path, const QString& group)
{
    QList<QPair<QString, QString>> entries;
    QFile file(path);
    // Callers can't tell a file that fails here from one without the group; both simply give them
    // nothing to go through.
    if (!file.exists() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(kMaxLineLength)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The argument must carry its brackets, as in "[Default Applications]". Any other
            // header turns the flag off, so entries of later groups are left out.
            inGroup = line == group;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // An index of -1 means no "=", and 0 an empty key; both are dropped.
        if (!inGroup || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        // The first "=" splits the line, so a value may hold more of them: "Exec=app --x=1" gives
        // "Exec" and "app --x=1". Repeated keys all stay, in file order, and the callers choose
        // among them.
        entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return entries;
}

QString environmentPath(const char* name, const QString& fallback)
{
    const QString value = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(name));
    // A variable that is set but empty counts as unset.
    return value.isEmpty() ? fallback : value;
}

// The folders of the mimeapps.list files, in the XDG lookup order: the user's config folder,
// the system config folders, then the user's and the system's applications folders.
QStringList mimeAppsFolders()
{
    const QString home = QDir::homePath();
    QStringList folders;
    folders << environmentPath("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    // Empty parts must go: a stray colon would otherwise add an empty folder, and the list would
    // be looked for in the root folder.
    folders << environmentPath("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << environmentPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + QStringLiteral("/applications");
    for (const QString& dir : environmentPath("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

// Where desktop entries are installed, the user's folder first, so a user's entry hides a system
// one with the same ID.
QStringList applicationFolders()
{
    const QString home = QDir::homePath();
    QStringList folders;
    folders << environmentPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + QStringLiteral("/applications");
    for (const QString& dir : environmentPath("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

// A desktop file ID names a file in an applications folder; a "-" may stand for a sub-folder.
QString desktopFilePath(const QString& id)
{
    // The ID is joined to a folder name below, so a slash or a leading dot could make it point
    // outside the applications folders.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return QString();
    for (const QString& folder : applicationFolders()) {
        const QString direct = folder + QLatin1Char('/') + id;
        if (QFileInfo(direct).isFile())
            return direct;
        // The first dash is the one taken as separator: "a-b-c.desktop" is tried as
        // "a/b-c.desktop". A dash at index 0 leaves no folder name and is passed over.
        const int dash = id.indexOf(QLatin1Char('-'));
        if (dash > 0) {
            // Both forms are tried in one folder before the next one, so folder order outranks the
            // form of the name.
            const QString nested = folder + QLatin1Char('/') + id.left(dash) + QLatin1Char('/') + id.mid(dash + 1);
            if (QFileInfo(nested).isFile())
                return nested;
        }
    }
    return QString();
}

// The first word of an Exec= line, its quotes and escapes undone.
QString firstWord(const QString& exec)
{
    QString word;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // The escaped character is taken as it is, inside or outside quotes, so an escaped quote
        // does not toggle the state. A lone backslash at the end has nothing to escape and is
        // added to the word.
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word += exec.at(++i);
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        // A literal percent is written twice.
        if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
            word += c;
            ++i;
            continue;
        }
        // Leading space is skipped, and the first unquoted space after the word ends it. The value
        // "/opt/My App/run" %u, with its quotes, gives /opt/My App/run: the inner space is quoted,
        // the one before %u is not.
        if (c.isSpace() && !quoted) {
            if (!word.isEmpty())
                break;
            continue;
        }
        word += c;
    }
    return word;
}

} // namespace

// The result may be an absolute path or a bare name; lookupExecutable takes both. A TryExec value
// is returned whole, without the word splitting and unescaping that Exec gets.
QString DefaultApps::desktopEntryProgram(const QString& desktopFile)
{
    const QString path = desktopFilePath(desktopFile);
    if (path.isEmpty())
        return QString();
    QString exec;
    QString tryExec;
    // Restricting this to the main group keeps out the Exec lines of desktop actions, which have
    // groups of their own.
    for (const auto& entry : groupEntries(path, QStringLiteral("[Desktop Entry]"))) {
        if (entry.first == QLatin1String("Exec") && exec.isEmpty())
            exec = entry.second;
        else if (entry.first == QLatin1String("TryExec") && tryExec.isEmpty())
            tryExec = entry.second;
    }
    // The desktop file's own escape level first (a backslash in a value is written twice).
    exec.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return tryExec.isEmpty() ? firstWord(exec) : tryExec;
}

// The search is nested: folder first, then desktop prefix, then the IDs in the order they are
// listed. The first ID whose program is found ends it.
QString DefaultApps::defaultDesktopEntry(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return QString();
    const QString key = mimeType;
    QStringList desktops;
    // "ubuntu:GNOME" gives the prefixes "ubuntu-" and "gnome-", so gnome-mimeapps.list is one of
    // the files tried.
    for (const QString& desktop : environmentPath("XDG_CURRENT_DESKTOP", QString()).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QLatin1Char('-');
    // The empty prefix stands for the plain mimeapps.list. It comes last so that the desktop's own
    // lists win within a folder.
    desktops << QString();
    for (const QString& folder : mimeAppsFolders()) {
        for (const QString& prefix : desktops) {
            const QString list = folder + QLatin1Char('/') + prefix + QStringLiteral("mimeapps.list");
            for (const auto& entry : groupEntries(list, QStringLiteral("[Default Applications]"))) {
                if (entry.first != key)
                    continue;
                for (const QString& id : entry.second.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    QString program;
                    const QString command = desktopEntryProgram(id.trimmed());
                    // The path put into program is not needed; the lookup only shows that the
                    // program exists. An ID that fails is logged and the next one is tried.
                    if (!command.isEmpty() && lookupExecutable(command, program))
                        return id.trimmed();
                    qCInfo(appUi).noquote() << "Default app" << id.trimmed() << "of" << mimeType << "not found";
                }
                // Only the first line for the type counts in a list. When none of its IDs can be
                // used, the search goes on with the next list.
                break;
            }
        }
    }
    return QString();
}

bool DefaultApps::isDefaultAppSetForProtocol(const QString& protocol)
{
    qCDebug(appUi).noquote() << "Looking for default app for protocol: " + protocol;
    if (protocol.trimmed().isEmpty()) {
        qCWarning(appUi).noquote() << "No valid search data given.";
        return false;
    }
    // "mailto" becomes "x-scheme-handler/mailto", the MIME type under which desktops register
    // scheme handlers; "text/html" has a slash and stays as it is.
    const QString mime = protocol.contains(QLatin1Char('/')) ? protocol : QStringLiteral("x-scheme-handler/") + protocol;
    const QString entry = defaultDesktopEntry(mime);
    const bool found = !entry.isEmpty();
    if (found)
        qCInfo(appUi).noquote() << "Default app '" + entry + "' found.";
    qCInfo(appUi).noquote() << "Found default app for protocol " + protocol + " : " + (found ? "true" : "false");
    return found;
}

bool lookupExecutableFromCmd(const QString& command, QString& path)
{
    QString text = command;
    if (text.contains(QLatin1Char(','))) {
        const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // "/usr/bin/app,0" has two parts, so "/usr/bin/app" is looked up. With any other number of
        // non-empty parts the text is searched whole, commas included.
        if (parts.size() == 2)
            text = parts.first();
    }
    qCDebug(appUi).noquote() << "Searching: " + text;
    if (text.isEmpty())
        return false;
    return lookupExecutable(text, path);
}

bool lookupExecutable(const QString& name, QString& path)
{
    qCDebug(appUi).noquote() << "Looking for '" + name + "'";
    if (name.isEmpty())
        return false;
    const QFileInfo file(name);
    // A name with a slash is a path and is not searched for elsewhere: it must be an executable
    // file itself. A relative one is resolved against the current folder.
    if (name.contains(QLatin1Char('/'))) {
        if (file.isFile() && file.isExecutable()) {
            path = file.absoluteFilePath();
            qCInfo(appUi).noquote() << "Found '" + path + "' from system having been set as default app.";
            return true;
        }
        return false;
    }
    qCDebug(appUi).noquote() << "Looking for '" + name + "'' from System paths ...";
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) {
        path = onPath;
        qCInfo(appUi).noquote() << "Found '" + path + "' from system for set default app.";
        return true;
    }
    // No program folders or Start-menu shortcuts here: an installed desktop entry of the name
    // stands for the shortcut.
    const QString entry = name.endsWith(QLatin1String(".desktop")) ? name : name + QStringLiteral(".desktop");
    qCDebug(appUi).noquote() << "Looking for " + entry + " from std paths '"
            + QStandardPaths::displayName(QStandardPaths::ApplicationsLocation) + "'...";
    return lookupFileOrFolderFromSystem(entry, QStandardPaths::ApplicationsLocation, QStandardPaths::LocateFile, path);
}

bool lookupFileOrFolderFromSystem(const QString& name, QStandardPaths::StandardLocation location,
                                  QStandardPaths::LocateOption option, QString& path)
{
    const QString found = QStandardPaths::locate(location, name, option);
    if (found.isEmpty())
        return false;
    path = found;
    qCInfo(appUi).noquote() << "Found '" + found + "' for search value '" + name + "' of default app.";
    return true;
}

} // namespace Utils
