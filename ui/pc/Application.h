#pragma once

#include "outside/ulm/Tundra/TundraInitializer.h"
#include "ui/pc/ApplicationBase.h"
#include "ui/pc/Startup/ElevationOptions.h"
#include "ui/pc/Utils/WindowManager.h"

#include <QPointer>
#include <QString>
#include <QWindow>

#include <memory>

class QSessionManager;

namespace Platform {
class NamedMutex;
}
namespace Providers {
class MenuActionProviderWin;
}
namespace Utils {
class ImageProviderHelper;
class StringHelper;
}

// The program's application object: the QApplication of the process, the single-instance guard,
// and the owner of the program-wide helpers. Abstract; TesselApplication supplies the windows.
class Application : public ApplicationBase {
    Q_OBJECT
public:
    // The program's identity.
    static const char* const kApplicationName;    // "Tessel"
    static const char* const kOrganizationName;   // "Korvel"
    static const char* const kApplicationVersion; // "3.2.2"
    static const char* const kNamedMutex;

    Application(int& argc, char** argv);
    ~Application() override;

    bool initialize() override;
    bool relaunchSucceeded() override;
    void onMessageReceived(const QString& message) override;

    virtual bool isWindowAlwaysOnTop() const;
    virtual bool createInitialWindow() = 0;
    virtual void ensureLoginWindow() = 0;
    virtual void setWindowIcon();

    // The main window while a session shows one, else null.
    QWindow* mainWindow() const { return m_MainWindow.data(); }
    Providers::MenuActionProviderWin* menuActionProvider() const { return m_MenuActionProvider; }
    Utils::WindowManager& windowManager() { return m_WindowManager; }
    // The data folder this run uses.
    QString dataFolder() const { return m_DataFolder; }

signals:
    void raiseDialogs();
    void aboutToShutdown();
    void loggingOut();
    void quitting();

public slots:
    void cbQuit();
    void handleCommitData(QSessionManager& sessionManager);
    virtual void applicationActivated() = 0;
    virtual void startingLogout();
    virtual void forceQuit();
    void onCloseApplication();
    void cbActionAbout();
    void cbActionPreferences();
    void cbActionUpdateEmergencyAddress();
    void cbActionHelp();

protected:
    QPointer<QWindow> m_MainWindow;

private:
    void initializeLogging();
    void moveOldDataFolder();
    void migrateApplicationSettings();
    void initOnTheFlyBranding();
    void createMenuProviderAndActions();

    Utils::ImageProviderHelper* m_ImageProviderHelper = nullptr;
    Utils::WindowManager m_WindowManager;
    Providers::MenuActionProviderWin* m_MenuActionProvider = nullptr;
    Utils::StringHelper* m_StringHelper = nullptr;
    Tundra::TundraInitializer m_MediaInitializer;
    Startup::ElevationOptions m_Elevation;
    std::unique_ptr<Platform::NamedMutex> m_NamedMutex;
    QString m_DataFolder;
};
