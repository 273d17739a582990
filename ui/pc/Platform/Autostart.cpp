/*
 * Reads, writes and removes the desktop entry that starts the program at login. One parser serves
 * the user's and the machine's entries and reduces a file to two flags, whether it starts a
 * program and whether the desktop skips it. Writing and removing touch the user's file only.
 * Nothing is cached, so each query reads the disk again.
 */
#include "ui/pc/Platform/Autostart.h"

#include "outside/ulm/LoggingCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace Platform {
namespace Autostart {
namespace {

// An autostart entry is a few lines; anything larger is not ours to read.
constexpr qint64 kMaxEntrySize = 64 * 1024;

Entry readEntry(const QString& path)
{
    Entry entry;
    QFile file(path);
    if (!file.exists())
        return entry;
    // An oversized or unopenable file gives the same answer as a missing one, apart from the
    // warning.
    if (file.size() > kMaxEntrySize || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(appUi).noquote() << "Autostart entry not readable:" << path;
        return entry;
    }
    bool inMainGroup = false;
    bool sawGroup = false;
    QString exec;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inMainGroup;
            continue;
        }
        // Other groups, such as desktop actions, can carry an Exec of their own, which must not
        // count.
        if (!inMainGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign (-1) and lines with nothing before it (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            entry.disabled = true;
        else if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false"))
            entry.disabled = true;
    }
    entry.disabled = sawGroup && entry.disabled;
    entry.exists = sawGroup && !exec.isEmpty();
    // An entry holding just Hidden=true is disabled without existing. That is a valid way to
    // switch off a machine entry, so it draws no warning.
    if (!entry.exists && !entry.disabled)
        qCWarning(appUi).noquote() << "Autostart entry starts no program, ignored:" << path;
    return entry;
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

QString fileName()
{
    return QStringLiteral("Tessel.desktop");
}

QString userEntryPath()
{
    return configHome() + QStringLiteral("/autostart/") + fileName();
}

Entry userEntry()
{
    return readEntry(userEntryPath());
}

Entry machineEntry()
{
    const QString home = configHome();
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        // The standard locations include the user's own folder, whose entry must not pass for the
        // machine's.
        if (dir == home)
            continue;
        const QString path = dir + QStringLiteral("/autostart/") + fileName();
        // The first folder that has the file decides, even if readEntry finds no usable entry in
        // it.
        if (QFileInfo::exists(path))
            return readEntry(path);
    }
    return Entry();
}

// Escapes in two passes. In /opt/a$b the dollar sign first gets a backslash, which the second pass
// doubles, giving /opt/a\\$b within the quotes. A percent sign is doubled instead, because a
// single one starts a field code in Exec.
QString quotedExec(const QString& program)
{
    QString escaped;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
        escaped += c;
    }
    // The desktop entry's own escape level: a backslash in a value is written twice.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool writeUserEntry(const QString& program)
{
    const QString path = userEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tessel\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(quotedExec(program));
    // The result needs no check here: QSaveFile remembers a write error, and commit() then returns
    // false and leaves an earlier entry untouched.
    file.write(text.toUtf8());
    return file.commit();
}

bool removeUserEntry()
{
    const QString path = userEntryPath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace Autostart
} // namespace Platform
