/*
 * Makes the program the current user's handler for tel and callto links through two files: a
 * desktop entry that starts the program and the default list that names that entry. Repairing
 * writes the entry first and the defaults after it; unregistering goes the other way, so the
 * defaults are dealt with while the entry still exists. Verifying only reads. The list is handled
 * as lines of text, so that foreign groups and keys pass through an update as they were.
 */
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace Ulm {
namespace RegisterCallProtocol {
namespace {

// Used for setting, removing and verifying the defaults; the MimeType line of the desktop entry
// spells out the same two types and has to change with them.
const char* const kSchemes[] = {"x-scheme-handler/tel", "x-scheme-handler/callto"};
constexpr qint64 kMaxListSize = 1 << 20;

QString& programOverride()
{
    static QString program;
    return program;
}

QString program()
{
    // An empty override means the running executable, so setProgram with an empty path undoes an
    // earlier one.
    return programOverride().isEmpty() ? QCoreApplication::applicationFilePath() : programOverride();
}

// A path for an Exec= line: as it stands when it holds none of the characters desktop files
// reserve there, else in double quotes with quote, backtick, dollar and backslash escaped
// (and the value's own backslash escape on top). A literal percent is doubled either way.
QString execPath(const QString& path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    // All characters are looked at before any is escaped, because whether a backslash is put
    // before a dollar depends on the path being quoted at all.
    for (const QChar c : path)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString escaped;
    for (const QChar c : path) {
        if (needsQuotes
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            escaped += QLatin1Char('\\');
        // A single percent would start a field code such as the %u added after the path.
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        escaped += c;
    }
    if (!needsQuotes)
        return escaped;
    // This runs after the loop so that it also doubles the backslashes just added: a$b becomes
    // a\$b and then a\\$b, and a single backslash in the path ends as four.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    // A missing, unreadable or oversized file gives an empty list; for verifyRegistryEntries that
    // means not registered.
    if (file.size() > kMaxListSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool writeLines(const QString& path, QStringList lines)
{
    // Splitting a file that ends in a newline leaves an empty last line. Dropping it, and adding
    // one newline below, keeps the file from growing with each update.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The folder may not exist yet for a new user, and opening the file does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The text goes to a temporary file that replaces the old one only here, so a failed write
    // leaves the old file in place and returns false.
    return file.commit();
}

// Sets (value not empty) or removes (value empty, only when it names ours) the default of each
// scheme in the [Default Applications] group, keeping every other line.
void updateDefaults(const QString& value)
{
    const QString path = RegisterCallProtocolHelper::mimeAppsListPath();
    QStringList lines = readLines(path);
    const QString group = QStringLiteral("[Default Applications]");
    int groupAt = lines.indexOf(group);
    if (groupAt < 0) {
        // With no group there is nothing to remove, and the file is left unwritten.
        if (value.isEmpty())
            return;
        lines << group;
        groupAt = lines.size() - 1;
    }
    // The group runs to the next line that opens with a bracket, or to the end of the file; the
    // same key in another group is not touched.
    int end = groupAt + 1;
    while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    for (const char* scheme : kSchemes) {
        const QString key = QString::fromLatin1(scheme) + QLatin1Char('=');
        bool found = false;
        for (int i = groupAt + 1; i < end; ++i) {
            if (!lines.at(i).trimmed().startsWith(key))
                continue;
            const QString current = lines.at(i).trimmed().mid(key.size());
            if (!value.isEmpty()) {
                // Each line of this key in the group is overwritten, duplicates too, so none is
                // left that names another program.
                lines[i] = key + value;
                found = true;
            } else if (current.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0)
                       == RegisterCallProtocolHelper::desktopFileName()) {
                lines.removeAt(i);
                --end;
                --i;
            }
        }
        if (!value.isEmpty() && !found) {
            // A new key goes in at the end of the group, and end moves with it so that the next
            // scheme's search and insertion stay inside the group.
            lines.insert(end, key + value);
            ++end;
        }
    }
    writeLines(path, lines);
}

} // namespace

QString RegisterCallProtocolHelper::desktopFilePath()
{
    // This is the user's own applications folder, so registering needs no administrator rights.
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/')
        + desktopFileName();
}

QString RegisterCallProtocolHelper::mimeAppsListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
}

void RegisterCallProtocolHelper::setProgram(const QString& path)
{
    programOverride() = path;
}

void RegisterCallProtocolHelper::repairRegistryEntries()
{
    ++m_Repairs;
    const QStringList entry = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Tessel"),
        QStringLiteral("Exec=") + execPath(program()) + QStringLiteral(" %u"),
        QStringLiteral("MimeType=x-scheme-handler/tel;x-scheme-handler/callto;"),
        QStringLiteral("NoDisplay=true"),
        QStringLiteral("Terminal=false"),
    };
    // The defaults are set only once the entry is on disk; otherwise they could name a desktop
    // file that does not exist.
    if (writeLines(desktopFilePath(), entry))
        updateDefaults(desktopFileName());
}

bool RegisterCallProtocolHelper::verifyRegistryEntries() const
{
    // The entry only has to exist; its content is not compared.
    if (!QFileInfo(desktopFilePath()).isFile())
        return false;
    const QStringList lines = readLines(mimeAppsListPath());
    const int groupAt = lines.indexOf(QStringLiteral("[Default Applications]"));
    if (groupAt < 0)
        return false;
    for (const char* scheme : kSchemes) {
        const QString key = QString::fromLatin1(scheme) + QLatin1Char('=');
        // Both schemes must name our entry first. If a key occurs twice in the group, its last
        // line decides.
        bool ours = false;
        for (int i = groupAt + 1; i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('[')); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.startsWith(key))
                ours = line.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0) == desktopFileName();
        }
        if (!ours)
            return false;
    }
    return true;
}

void RegisterCallProtocolHelper::Unregister()
{
    ++m_Unregisters;
    // The empty value asks for removal, which spares defaults the user has since given to another
    // program.
    updateDefaults(QString());
    QFile::remove(desktopFilePath());
}

} // namespace RegisterCallProtocol
} // namespace Ulm
