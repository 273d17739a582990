#pragma once

#include <QString>

#include <memory>

class QSettings;
class QWindow;

namespace Platform {

// A lock held for the life of the process that lets other programs see that the client runs.
class NamedMutex {
public:
    virtual ~NamedMutex() = default;
};

// The operating-system facilities the program uses directly. The program reaches them only
// through this interface, so that the logic around them can be tested with a fake.
class Services {
public:
    virtual ~Services() = default;

    // Chooses the Qt Quick scene-graph back end when the environment leaves it open.
    virtual void selectSceneGraphBackend() = 0;

    // Takes the process-wide named lock. Null with error set when it cannot be made; a lock that
    // another process of the same user already holds counts as made.
    virtual std::unique_ptr<NamedMutex> createNamedMutex(const QString& name, QString* error) = 0;

    // The user's settings under a registry-style key ("HKEY_CURRENT_USER\Software\Korvel\Tessel").
    virtual std::unique_ptr<QSettings> openUserRegistryKey(const QString& key) = 0;

    // Height of a window caption including its frame, and of a menu bar, in pixels.
    virtual int captionHeight() const = 0;
    virtual int menuBarHeight() const = 0;

    // Brings the window to the foreground, even when another program owns it; false when the
    // window has no native window.
    virtual bool forceForeground(QWindow* window) = 0;

    // Starts the desktop's own settings program; false when the platform has none. program names
    // the one started.
    virtual bool startSystemSettings(QString* program)
    {
        Q_UNUSED(program);
        return false;
    }

    // Whether the desktop has a notification area for the program's icon. Without one a closed
    // main window could not be brought back: closing it quits the program.
    virtual bool hasSystemTray() const;
};

// The services of this platform, unless a test installed others.
Services& services();

// Installs other services (a test's fake); null returns to the platform's own. Not owned.
void setServices(Services* services);

} // namespace Platform
