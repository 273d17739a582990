#pragma once

#include "outside/ulm/Logging/Level.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Tundra/TundraInitializer.h"
#include "outside/ulm/Utils/KeyStorage.h"
#include "ui/pc/ApplicationBase.h"
#include "ui/pc/Startup/ElevationOptions.h"
#include "ui/pc/libqml/components/ConnectorNotification.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"
#include "ui/pc/Utils/TranslatorType.h"
#include "ui/pc/Utils/WindowManager.h"

#include <QByteArray>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <memory>

class QSessionManager;
class Tray;

namespace Ulm {
class Client;
namespace ApiProvider {
class Controller;
}
namespace Services {
class ShortcutDialController;
}
namespace Utils {
class NativeEventObserver;
}
} // namespace Ulm

namespace Platform {
class NamedMutex;
}
namespace Preferences {
class Watcher;
}
namespace Providers {
class DefaultCallActionProvider;
class Factory;
class MenuActionProviderWin;
} // namespace Providers
namespace QML {
class About;
class ConnectorNotification;
class LoginWindow;
class MainWindow;
class SessionDebugWindow;
} // namespace QML
namespace Dialogs {
class MessageWindow;
}
class MediaEngineConfigurator;
namespace Utils {
class VersionUpdateUIHelper;
class CommunicationsWindowManager;
class ImageProviderHelper;
class LoginUiHelper;
class ShortcutHandler;
class StringHelper;
namespace Settings {
class SettingsModel;
}
} // namespace Utils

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
    virtual Ulm::Services::ShortcutDialController* createShortcutDialController();
    // After the core found the network proxy: the subclass shows its sign-in window.
    virtual void startLoginAfterProxyInitialization();

    // The language of the user interface: the installer's, the stored one, the system's, or "en".
    virtual QString getLanguage() const;
    // Loads (or reloads) the translator of a kind from "<directory>/<fileName>.qm" and installs a
    // new one; the branding translator comes from the core. False when nothing was loaded.
    bool setTranslator(Utils::TranslatorType type, const QString& fileName, const QString& directory);
    QTranslator* translator(Utils::TranslatorType type) const { return m_Translators.value(type).data(); }

    // Decides at start whether logging runs and installs the matching message handler. Run by
    // the constructor.
    void initializeLogging();

    // The core client (null before initialize() made it) and what it hands out.
    Ulm::Client* client() const { return m_Client; }
    Ulm::Utils::NativeEventObserver* getNativeEventObserver() const;
    Ulm::Sessions::SessionManagerBase* currentSession() const { return m_CurrentSession.data(); }
    Ulm::ApiProvider::Controller* apiProviderController() const { return m_ApiProviderController; }
    Ulm::Services::ShortcutDialController* shortcutDialController() const { return m_ShortcutDialController; }
    // A call URL handed to the program that waits for a session.
    QString callUri() const { return m_CallUri; }
    // The last call URL handleCallUri decoded (empty after an invalid one).
    QString decodedCallUri() const { return m_DecodedCallUri; }
    // Places a call for a tel: or callto: URL through the signed-in session.
    void handleCallUri(const QString& uri);
    // Second-start messages longer than this are ignored.
    static constexpr int kMaxMessageLength = 8192;

    // The sign-in prompts, the settings view's model and the preferences watcher (made by
    // initialize()).
    Utils::LoginUiHelper* loginUiHelper() const { return m_LoginUiHelper; }
    Utils::Settings::SettingsModel* settingsModel() const { return m_SettingsModel; }
    Preferences::Watcher* preferencesWatcher() const { return m_PreferencesWatcher; }
    // Meeting URLs of the maker's cloud meeting service are refused here.
    virtual void handleDromeetUrl(const QUrl& url);
    // The warning "Login Failed" about a configuration error.
    void showConfigurationError();

    // The objects of the signed-in session (null while nobody is signed in).
    Providers::Factory* providersFactory() const { return m_ProvidersFactory; }
    Utils::CommunicationsWindowManager* commWindowManager() const { return m_CommWindowManager; }
    Providers::DefaultCallActionProvider* defaultCallProvider() const { return m_DefaultCallProvider; }
    MediaEngineConfigurator* mediaEngineConfigurator() const { return m_MediaEngineConfigurator; }
    QML::ConnectorNotification* connectorNotification() const { return m_ConnectorNotification.data(); }
    // The communication-controls mode ("always", or "api" while a program drives the call).
    bool isCommunicationControlsModeOn(const QString& mode) const;
    // Completes the privacy-policy address for the session's user and language.
    void resolvePrivacyPolicyUrl(QString& url) const;
    // The sign-in window, when the subclass has one.
    virtual QML::LoginWindow* sessionLoginWindow() const { return nullptr; }

    // The main window while a session shows one, else null.
    QWindow* mainWindow() const { return m_MainWindow.data(); }
    QML::MainWindow* qmlMainWindow() const;
    // The availability request window of the session, else null.
    QWindow* presenceRequestDialog() const { return m_PresenceRequestDialog.data(); }
    Providers::MenuActionProviderWin* menuActionProvider() const { return m_MenuActionProvider; }
    Utils::WindowManager& windowManager() { return m_WindowManager; }
    // The data folder this run uses.
    QString dataFolder() const { return m_DataFolder; }
    // The key filter of the hidden diagnostic windows (made by initialize()).
    Utils::ShortcutHandler* shortcutHandler() const;
    // The About window while one exists.
    QML::About* aboutWindow() const;
    // Shows the settings: in the sign-in window while there is one, else in the main window.
    virtual void showPreferences();
    // Only web pages open from the emergency-address entry: an http or https address with a host.
    static bool isAllowedEmergencyAddressUrl(const QUrl& url);

    // The tray icon (made by initialize() after the first window) and the update dialogs.
    Tray* tray() const { return m_Tray; }
    Utils::VersionUpdateUIHelper* updateRequestDialogHelper() const;
    // Writes the translated texts of the updater's window to "QLUPdaterArgument.ini" in the
    // core's temporary folder and hands the (empty) argument text to the core's update handler.
    void formatArgumentsForUpdater() const;
    QUrl dromeetUrl() const { return m_DromeetUrl; }

signals:
    void raiseDialogs();
    void aboutToShutdown();
    void loggingOut();
    void quitting();
    void basicLoggingEnabled(bool enabled);
    void advancedLoggingEnabled(bool enabled);
    void clearLogs();
    // Relayed from the QML helpers' signal of the same name.
    void customHubUrlClicked(QString url);
    void updateTriggered();
    void updateRejected();
    void updateVersionSkipped();
    void versionUpdateDialogClosed();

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
    // The core gave up the update of the emergency address that the user did not start: sign out.
    void cbUpdateEmergencyAddressFailed();
    // Opens the settings at a page, and there at a section and an item (-1: none), through the
    // Preferences action.
    void openPreferences(Utils::Settings::SettingsPageType::Value page,
                         Utils::Settings::SettingsSectionType::Value section,
                         Utils::Settings::SettingsItemTextId::Value item);
    void openPreferences(Utils::Settings::SettingsPageType::Value page,
                         Utils::Settings::SettingsSectionType::Value section);
    void openPreferences(Utils::Settings::SettingsPageType::Value page);
    // Hands a pending call URL to the session; without one only a URL given at start waits.
    void handleProtocolUrl();
    // The one "Invalid Link" box.
    void showProtocolUriError();

    void enableBasicLogging(bool enable, Ulm::Logging::LogRunningMode logRunningMode);
    void enableBasicLogging(bool enable);
    void enableAdvancedLogging(bool enable);
    void reStartLogging(Ulm::Logging::LogRunningMode mode);
    void stopLogging();
    void openLogFolder();
    void deleteLogFiles();

    void onProxyInitializerFinished();
    // Notices of the core: a forced sign-out, an encrypted store whose key was lost.
    void showForcedLogoutDialog(bool isFromFerrow);
    void onKeyGenerationError(Ulm::Utils::KeyStorage::KeyType type);
    // The sub-sessions of the signed-in session, in the one session debug window.
    void showSessionDebugWindow();
    // Session and update reports of the core; the windows of a session come with their own code.
    virtual void cbSessionOpened(Ulm::Sessions::SessionManagerBase& session);
    virtual void cbSessionClosed(Ulm::Sessions::SessionManagerBase& session);
    void ensureCommunicationControlsAreVisible(int callId, bool accepted);
    void ensureCommunicationControlsAreVisible(int callId);
    void showAndActivateWindow();
    // The user accepted an automatic update: the updater's texts are written, then the core updates.
    void onAutomaticUpdateAccepted();
    void setDromeetUrl(QUrl dromeetUrl);
    void startDrag(const QString& mimeType, const QByteArray& data, const QPixmap& pixmap);
    void cbAlwaysOnTop(bool checked);
    virtual void cbSessionError(Ulm::Sessions::SessionManagerBase* session,
                                Ulm::Sessions::SessionManagerBase::State state,
                                Ulm::Sessions::SessionManagerBase::Error error);
    virtual void newVersionFound(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate,
                                 bool triggeredByMenu, const QUrl& url);

protected:
    bool event(QEvent* e) override;
    // Creates the core client and wires it both ways; false when it could not initialise (the
    // user has been told).
    bool createClient();

    // Made in initialize(): the preferences watcher and the sign-in prompts, after the core client.
    void createSignInServices();
    virtual Utils::Settings::SettingsModel* createSettingsModel();

    // The windows of a signed-in session; the subclass shows them.
    virtual Utils::CommunicationsWindowManager* createCommunicationsWindowManager();
    virtual bool initializeCommunicationsWindowManager();
    virtual void showLoggedInWindow();
    virtual void setupDefaultCallAction(Ulm::Sessions::SessionManagerBase& session);
    // The session's menu actions: the provider gets the session and the factory.
    void initializeMenuActionProvider();
    // The language-dependent texts of the session's providers.
    void refreshSessionProviderTexts();

    MediaEngineConfigurator* m_MediaEngineConfigurator = nullptr;
    Utils::CommunicationsWindowManager* m_CommWindowManager = nullptr;
    Providers::Factory* m_ProvidersFactory = nullptr;
    Providers::DefaultCallActionProvider* m_DefaultCallProvider = nullptr;
    QPointer<QML::ConnectorNotification> m_ConnectorNotification;
    QPointer<QWindow> m_PresenceRequestDialog;

    QPointer<QWindow> m_MainWindow;
    // The sign-in window while one exists (the subclass makes it).
    QPointer<QML::LoginWindow> m_LoginWindow;
    Preferences::Watcher* m_PreferencesWatcher = nullptr;
    Utils::LoginUiHelper* m_LoginUiHelper = nullptr;
    Utils::Settings::SettingsModel* m_SettingsModel = nullptr;
    QPointer<Ulm::Sessions::SessionManagerBase> m_CurrentSession;
    QString m_CallUri;
    // The pending URL came with the program's start and waits for the first session.
    bool m_CallUriFromStart = false;
    QString m_DecodedCallUri;
    QPointer<Dialogs::MessageWindow> m_ProtocolUriError;
    QPointer<Utils::ShortcutHandler> m_ShortcutHandler;
    QPointer<QML::SessionDebugWindow> m_SessionDebugWindow;
    QPointer<QML::About> m_AboutWindow;
    Tray* m_Tray = nullptr;
    QPointer<Utils::VersionUpdateUIHelper> m_UpdateRequestDialogHelper;
    QUrl m_DromeetUrl;

private slots:
    void onShortcutCallTriggered(const QString& address, bool& accepted, bool confirmationRequired);

private:
    void setupBreakpad();
    void log_SSL_TLS_SupportedCiphers();
    // The cipher list is logged once the first window not yet drawn (with shownOnly: one on the
    // screen) has drawn its first frame.
    void logCiphersOnceTheFirstWindowIsShown(bool shownOnly = false);
    void handleArguments();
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
    Ulm::Client* m_Client = nullptr;
    Ulm::Services::ShortcutDialController* m_ShortcutDialController = nullptr;
    Ulm::ApiProvider::Controller* m_ApiProviderController = nullptr;
    QMap<Utils::TranslatorType, QPointer<QTranslator>> m_Translators;
};
