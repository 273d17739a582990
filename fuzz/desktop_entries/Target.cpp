// Desktop files as the desktop (or anyone who can write the user's folders) leaves them: the
// input is a user autostart entry, a mimeapps.list and a desktop entry at once, read as start at
// login and the default programs read them. Also a program path (the first line) written into an
// autostart entry must read back whole from its Exec= line.

#include "ui/pc/Platform/Autostart.h"
#include "ui/pc/Settings/DefaultApps.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir* root = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        auto* dir = new QTemporaryDir();
        const QString base = dir->path();
        for (const char* sub : {"/config/autostart", "/etc", "/data/applications", "/share/applications"})
            QDir().mkpath(base + QLatin1String(sub));
        qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (base + QStringLiteral("/etc")).toUtf8());
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_DATA_DIRS", (base + QStringLiteral("/share")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        return dir;
    }();
    if (size > 64 * 1024)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QString base = root->path();

    write(Platform::Autostart::userEntryPath(), input);
    const Platform::Autostart::Entry entry = Platform::Autostart::userEntry();
    (void)entry;

    write(base + QStringLiteral("/config/mimeapps.list"), input);
    write(base + QStringLiteral("/data/applications/fuzz.desktop"), input);
    (void)Utils::DefaultApps::defaultDesktopEntry(QStringLiteral("x-scheme-handler/mailto"));
    (void)Utils::DefaultApps::desktopEntryProgram(QStringLiteral("fuzz.desktop"));

    // A program path round trip: any path without line breaks or NUL comes back unchanged.
    const QString program = QString::fromUtf8(input.left(input.indexOf('\n') < 0 ? input.size() : input.indexOf('\n')));
    if (!program.isEmpty() && !program.contains(QLatin1Char('\r')) && !program.contains(QChar(0))
        && program.trimmed() == program && Platform::Autostart::writeUserEntry(program)) {
        QFile::remove(base + QStringLiteral("/data/applications/fuzz.desktop"));
        QFile::copy(Platform::Autostart::userEntryPath(), base + QStringLiteral("/data/applications/fuzz.desktop"));
        if (Utils::DefaultApps::desktopEntryProgram(QStringLiteral("fuzz.desktop")) != program)
            std::abort();
        if (!Platform::Autostart::userEntry().exists)
            std::abort();
    }
    return 0;
}
