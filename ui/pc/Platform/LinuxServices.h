#pragma once

#include "ui/pc/Platform/PlatformServices.h"

namespace Platform {

// Linux: the named mutex is a lock file in the data folder, the registry an ini file in the
// user's configuration folder, the scene graph stays on Qt's default, and bringing a window to the
// front is left to the window manager through Qt.
class LinuxServices : public Services {
public:
    void selectSceneGraphBackend() override;
    std::unique_ptr<NamedMutex> createNamedMutex(const QString& name, QString* error) override;
    std::unique_ptr<QSettings> openUserRegistryKey(const QString& key) override;
    int captionHeight() const override;
    int menuBarHeight() const override;
    bool forceForeground(QWindow* window) override;
    // The first settings program of the common desktops found on the search path.
    bool startSystemSettings(QString* program) override;

    // The ini file that stands for a registry key; the part after "Software\" names it.
    static QString registryFileFor(const QString& key);
};

} // namespace Platform
