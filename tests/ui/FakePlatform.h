#pragma once

#include "ui/pc/Platform/PlatformServices.h"

#include <QList>
#include <QSettings>
#include <QWindow>

// Platform services with fixed metrics that record what the program asks of them. Installed for
// the life of the object.
class FakePlatform : public Platform::Services {
public:
    FakePlatform() { Platform::setServices(this); }
    ~FakePlatform() override { Platform::setServices(nullptr); }

    void selectSceneGraphBackend() override {}
    std::unique_ptr<Platform::NamedMutex> createNamedMutex(const QString&, QString*) override
    {
        return std::make_unique<Platform::NamedMutex>();
    }
    std::unique_ptr<QSettings> openUserRegistryKey(const QString&) override { return nullptr; }
    int captionHeight() const override { return 31; }
    int menuBarHeight() const override { return 20; }
    bool forceForeground(QWindow* window) override
    {
        raised.append(window);
        return true;
    }

    bool hasSystemTray() const override { return tray; }

    QList<QWindow*> raised;
    // Whether the desktop has a notification area.
    bool tray = true;
};
