/*
 * Implements the platform services with Qt and plain files. Locks and settings each map a name to
 * a file path, in the data folder and in the user's configuration folder. The settings program is
 * searched for in an order that depends on the running desktop, and windows are brought forward by
 * request to the window manager.
 */
#include "ui/pc/Platform/LinuxServices.h"

#include "outside/ulm/Utils/Path.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

namespace Platform {
namespace {

// Owning the QLockFile is what holds the lock: destroying this object destroys the QLockFile,
// which unlocks.
class LockFileMutex : public NamedMutex {
public:
    explicit LockFileMutex(std::unique_ptr<QLockFile> lock)
        : m_Lock(std::move(lock))
    {
    }

private:
    std::unique_ptr<QLockFile> m_Lock;
};

// The settings programs of the common desktops, the current desktop's first.
QStringList systemSettingsPrograms()
{
    QStringList programs = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
                            QStringLiteral("systemsettings5"), QStringLiteral("xfce4-settings-manager"),
                            QStringLiteral("mate-control-center"), QStringLiteral("cinnamon-settings"),
                            QStringLiteral("budgie-control-center"), QStringLiteral("lxqt-config")};
    // The variable can list several names, as in "ubuntu:GNOME", hence the lower-casing and the
    // substring tests.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    QString preferred;
    if (desktop.contains(QLatin1String("kde")))
        preferred = QStringLiteral("systemsettings");
    else if (desktop.contains(QLatin1String("xfce")))
        preferred = QStringLiteral("xfce4-settings-manager");
    else if (desktop.contains(QLatin1String("mate")))
        preferred = QStringLiteral("mate-control-center");
    else if (desktop.contains(QLatin1String("cinnamon")))
        preferred = QStringLiteral("cinnamon-settings");
    if (!preferred.isEmpty()) {
        // Removed before it is put in front, so that it is not listed twice. On KDE the list then
        // starts with systemsettings, followed by gnome-control-center.
        programs.removeAll(preferred);
        programs.prepend(preferred);
    }
    return programs;
}

} // namespace

bool LinuxServices::startSystemSettings(QString* program)
{
    for (const QString& name : systemSettingsPrograms()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            continue;
        // Set before the start, so the caller learns the path even if starting fails. The first
        // program found decides; no other is tried after it.
        if (program)
            *program = path;
        return QProcess::startDetached(path, QStringList());
    }
    return false;
}

namespace {

// Typical caption and menu-bar heights of a desktop window manager at 96 dpi.
constexpr int kCaptionHeight = 31;
constexpr int kMenuBarHeight = 20;

} // namespace

void LinuxServices::selectSceneGraphBackend()
{
    // Qt's default: OpenGL where there is a GPU, the software back end where the environment asks.
}

std::unique_ptr<NamedMutex> LinuxServices::createNamedMutex(const QString& name, QString* error)
{
    QString fileName = name;
    // A slash would otherwise point into a subfolder.
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = Ulm::Utils::Path::writableDataPath();
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(fileName + QStringLiteral(".lock")));
    // With 0 a lock does not go stale by age, however long its holder runs.
    lock->setStaleLockTime(0);
    // Tries once without waiting, so a lock held elsewhere does not delay the caller.
    if (lock->tryLock(0))
        return std::make_unique<LockFileMutex>(std::move(lock));
    // The plain NamedMutex returned here holds nothing, so a non-null result does not tell the
    // caller who has the lock.
    if (lock->error() == QLockFile::LockFailedError) {
        // Another process holds it: like opening an existing named mutex, that is no failure.
        return std::make_unique<NamedMutex>();
    }
    if (error)
        *error = lock->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                             : QStringLiteral("unknown error");
    return nullptr;
}

// "HKEY_CURRENT_USER\Software\Vendor\App" becomes Vendor/App.ini in the configuration folder. The
// marker is matched in any case; a key without it is used whole as the path.
QString LinuxServices::registryFileFor(const QString& key)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString marker = QStringLiteral("Software/");
    const int at = path.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at >= 0)
        path = path.mid(at + marker.size());
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(path + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> LinuxServices::openUserRegistryKey(const QString& key)
{
    return std::make_unique<QSettings>(registryFileFor(key), QSettings::IniFormat);
}

int LinuxServices::captionHeight() const
{
    return kCaptionHeight;
}

int LinuxServices::menuBarHeight() const
{
    return kMenuBarHeight;
}

bool LinuxServices::forceForeground(QWindow* window)
{
    // handle() is null until the native window has been created.
    if (!window || !window->handle())
        return false;
    // Only a minimized window gets showNormal(), which would take a maximized one out of that
    // state.
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    else
        window->show();
    window->raise();
    window->requestActivate();
    // True means that the request was made; the window manager may still decline it.
    return true;
}

} // namespace Platform
