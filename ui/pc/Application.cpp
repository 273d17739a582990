#include "ui/pc/Application.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ConnectorNotification.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/Logging/Controller.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionModel.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/CrashHandling/CrashReporter.h"
#include "outside/ulm/Utils/OnTheFlyBrandingCacheHelper.h"
#include "outside/ulm/Utils/OnTheFlyBrandingParser.h"
#include "outside/ulm/Utils/OnTheFlyBrandingTranslator.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "outside/ulm/Utils/UserAgent.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Logging/ConfigurationLog.h"
#include "ui/pc/Logging/HeldMessages.h"
#include "ui/pc/Logging/MessageHandlers.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/LoginUiHelper.h"
#include "ui/pc/Utils/WindowPlacement.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/ResourceImageProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Startup/CallUrls.h"
#include "ui/pc/Startup/DataFolderMove.h"
#include "ui/pc/Startup/FontConfigWarmUp.h"
#include "ui/pc/Startup/SettingsMigration.h"
#include "ui/pc/Utils/ImageProviderHelper.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/ShortcutHandler.h"
#include "ui/pc/Utils/StringHelper.h"
#include "ui/pc/Utils/SupportedLanguages.h"
#include "ui/pc/Tray.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/About.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/Utils/QmlHelpInterface.h"
#include "ui/pc/Utils/WidgetHelpInterface.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/components/QmlLoggerWindow.h"
#include "ui/pc/libqml/components/SessionDebugWindow.h"
#include "ui/pc/libqml/items/ToolTip.h"
#include "ui/pc/libqml/utils/Style.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSessionManager>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QStandardPaths>

#include <cmath>
#include <limits>

const char* const Application::kApplicationName = "Tessel";
const char* const Application::kOrganizationName = "Korvel";
const char* const Application::kApplicationVersion = "3.2.2";
const char* const Application::kNamedMutex = "Tessel-{632A3482-0302-4882-8842-11A40901DF3B}";

namespace {

// The logging mode built into the program by its carrier ("disabled", "off", "basic", "advanced");
// empty in this product.
const char* const kBuiltInLoggingMode = "";

// Application settings of this code.
constexpr int kSettingBasicLogging = 48;
constexpr int kSettingAdvancedLogging = 49;
constexpr int kSettingLanguage = 54;
// Session configuration: the address of the carrier's web page for the emergency address.
constexpr int kConfigEmergencyAddressUrl = 479;

// The first language change of the process chooses the reading aid of Japanese names.
bool firstLanguageChange = true;

Ulm::Setting::ApplicationSettings& appSettings()
{
    return Ulm::Setting::Settings::applicationSettings();
}

void logVersion()
{
    Ulm::Utils::SystemInfo::logSystemData();
    qCInfo(appUiProd).noquote() << QStringLiteral("Tessel App Version: ") + QLatin1String(Application::kApplicationVersion);
}

QString singleInstanceId()
{
    return QStringLiteral("%1_%2").arg(QLatin1String(Application::kApplicationName),
                                       QLatin1String(Application::kOrganizationName));
}

} // namespace

Application::Application(int& argc, char** argv)
    : ApplicationBase(singleInstanceId(), argc, argv)
    , m_ImageProviderHelper(new Utils::ImageProviderHelper(this))
    , m_StringHelper(new Utils::StringHelper())
{
    setApplicationName(QLatin1String(kApplicationName));
    setOrganizationName(QLatin1String(kOrganizationName));
    setOrganizationDomain(QString());
    setApplicationVersion(QLatin1String(kApplicationVersion));

    // Lines of the steps before logging is decided reach the log once it is.
    Logging::HeldMessages earlyLines;

    // The old data folder moves before anything of this run can create the new one; otherwise the
    // new folder would exist already and the old data would never be found again.
    moveOldDataFolder();

    Ulm::Setting::Settings::setPath(1, m_DataFolder);
    Ulm::Setting::Settings::setPath(2, m_DataFolder);
    Ulm::Setting::Settings::setPath(3, QCoreApplication::applicationDirPath());

    QDir().mkpath(m_DataFolder);
    // The data folder holds the credentials, the stores and the logs (with phone numbers in them):
    // the user's alone.
    QFile::setPermissions(m_DataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(m_DataFolder);
    const QString staleLogConfig = QDir(m_DataFolder).filePath(QStringLiteral("LogConfig.xml"));
    if (QFile::exists(staleLogConfig))
        QFile::remove(staleLogConfig);

    initializeLogging();
    earlyLines.release();
    migrateApplicationSettings();
    initOnTheFlyBranding();
    // The actions take the application's font: the first font of the process. The configuration
    // that main() reads ahead is waited for, not read a second time beside it.
    Startup::FontConfigWarmUp::waitUntilRead();
    createMenuProviderAndActions();

    Ulm::Utils::SystemInfo::logSystemData();
    qCInfo(appUiProd).noquote() << QStringLiteral("Tessel App Version: ") + QLatin1String(kApplicationVersion);

    m_Elevation = Startup::ElevationOptions::check(QCoreApplication::arguments(),
                                                   QCoreApplication::applicationFilePath());

    qCInfo(appUi).noquote() << QStringLiteral("QT_LOGGING_RULES is set to: ")
            + QString::fromLocal8Bit(qgetenv("QT_LOGGING_RULES"));

    qRegisterMetaType<Ulm::Sessions::SessionModel*>("Ulm::Sessions::SessionModel*");

    ULM_CONNECT(this, &QGuiApplication::commitDataRequest, this, &Application::handleCommitData, Qt::DirectConnection);

    QAction* quitAction = m_MenuActionProvider->getAction(Providers::MenuActionId::ActionQuit);
    ULM_CONNECT(this, &Application::aboutToShutdown, quitAction, &QAction::trigger);

    Ulm::Models::CommsSessionParticipants::setStringProvider(m_StringHelper);
}

Application::~Application()
{
    Hx::TraceScope trace("AppLogger", "Application::~Application");
    for (const QPointer<QTranslator>& translator : qAsConst(m_Translators)) {
        if (translator)
            QCoreApplication::removeTranslator(translator);
    }
    // The system may end the program with a session still open: what the session made goes now,
    // as closing the session would release it, ahead of the core that owns the session. The main
    // window goes first, as at a session's close: its views still read the session (a call's
    // controls ask the session's configuration) while the session's calls end.
    delete m_MainWindow.data();
    delete m_CommWindowManager;
    m_CommWindowManager = nullptr;
    delete m_ProvidersFactory;
    m_ProvidersFactory = nullptr;
    delete m_Tray;
    m_Tray = nullptr;
    Ulm::Utils::UserSettingChangeHelper::Destroy();
    delete m_LoginWindow.data();
    delete m_Client;
    m_Client = nullptr;
    delete m_ConnectorNotification.data();
    delete m_SessionDebugWindow.data();
    // The language-change notifier and its hidden widget go before the application they serve.
    if (Utils::LanguageChangeHelper::hasInstance())
        delete Utils::LanguageChangeHelper::Instance();
    delete m_ApiProviderController;
    m_ApiProviderController = nullptr;
    m_NamedMutex.reset();
    Ulm::Utils::KeyStorage::ReleasePlatformResources();
    if (QML::QmlLoggerWindow* logger = QML::QmlLoggerWindow::m_Instance) {
        QML::QmlLoggerWindow::m_Instance = nullptr;
        delete logger;
    }
    delete QML::ToolTipView::m_Instance.data();
    delete m_UpdateRequestDialogHelper.data();
    QList<QPointer<QWindow>> qmlWindows;
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (qobject_cast<QML::Window*>(window))
            qmlWindows << window;
    }
    for (const QPointer<QWindow>& window : qmlWindows)
        delete window.data();
    delete m_SettingsModel;
    m_SettingsModel = nullptr;
    delete Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    Ulm::Utils::NetworkInterfaceMonitor::destroyInstance();
    if (Ulm::Models::CommsSessionParticipants::stringProvider() == m_StringHelper)
        Ulm::Models::CommsSessionParticipants::setStringProvider(nullptr);
    delete m_StringHelper;
    // Teardown lines still reach the core's logger while basic logging is on.
    if (appSettings().value(kSettingBasicLogging, true).toBool())
        qInstallMessageHandler(Logging::loggingMessageHandler);
}

Utils::ShortcutHandler* Application::shortcutHandler() const
{
    return m_ShortcutHandler.data();
}

void Application::initializeLogging()
{
    if (Ulm::Setting::Settings::getTroubleShootingStatus() == 1
        && Ulm::KrwProvision::krw_util::isTroubleshootingTimeExpired())
        Ulm::Setting::Settings::setTroubleShootingStatus(2);

    const QString mode = QLatin1String(kBuiltInLoggingMode);
    auto& settings = appSettings();
    if (mode == QLatin1String("disabled")) {
        settings.setValue(kSettingBasicLogging, false);
        settings.setValue(kSettingAdvancedLogging, false);
    } else if (settings.contains(kSettingBasicLogging) || settings.contains(kSettingAdvancedLogging)) {
        // The user's stored choice stands; only a missing basic switch gets its default.
        if (!settings.contains(kSettingBasicLogging))
            settings.setValue(kSettingBasicLogging, true);
    } else if (mode == QLatin1String("off")) {
        settings.setValue(kSettingBasicLogging, false);
        settings.setValue(kSettingAdvancedLogging, false);
    } else if (mode == QLatin1String("basic") || mode == QLatin1String("advanced")) {
        settings.setValue(kSettingBasicLogging, true);
        settings.setValue(kSettingAdvancedLogging, mode == QLatin1String("advanced"));
    } else {
        settings.setValue(kSettingBasicLogging, true);
    }

    const bool troubleshooting = Ulm::Setting::Settings::getTroubleShootingStatus() == 1;
    enableBasicLogging(settings.value(kSettingBasicLogging, true).toBool(),
                       troubleshooting ? Ulm::Logging::Troubleshooting : Ulm::Logging::Normal);
    qCInfo(appUi) << "Logging initialized";
}

void Application::enableBasicLogging(bool enable, Ulm::Logging::LogRunningMode logRunningMode)
{
    if (!enable) {
        stopLogging();
        return;
    }
    Ulm::Logging::Controller::StartLogger(logRunningMode);
    qInstallMessageHandler(Logging::loggingMessageHandler);
    emit basicLoggingEnabled(true);
    if (logRunningMode == Ulm::Logging::Troubleshooting)
        logVersion();
}

void Application::enableBasicLogging(bool enable)
{
    enableBasicLogging(enable, Ulm::Logging::Normal);
}

void Application::enableAdvancedLogging(bool enable)
{
    emit advancedLoggingEnabled(enable);
}

void Application::reStartLogging(Ulm::Logging::LogRunningMode mode)
{
    Ulm::Logging::Controller::StopLogger();
    enableBasicLogging(true, mode);
}

void Application::stopLogging()
{
    if (!Ulm::Logging::Controller::StopLogger())
        return;
    qInstallMessageHandler(Logging::silentMessageHandler);
    emit basicLoggingEnabled(false);
}

void Application::openLogFolder()
{
    const QString folder = Ulm::Utils::Path::writableDataPath() + QStringLiteral("/logs");
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCCritical(appUi).noquote() << QStringLiteral("Failed to open url ") + folder;
}

void Application::deleteLogFiles()
{
    const QString path = Ulm::Utils::Path::writableDataPath();
    if (!path.isEmpty()) {
        if (QDir(path).exists()) {
            QDir::setCurrent(path);
            const bool restart = appSettings().value(kSettingBasicLogging, true).toBool()
                    || appSettings().value(kSettingAdvancedLogging, false).toBool();
            Ulm::Logging::Controller::ClearLogs(restart);
            qCInfo(appUi) << "Log files removed. Starting over.";
            logVersion();
            // Written by the program itself rather than by the core's printing, so that secrets
            // never reach the log in the clear.
            if (Ulm::Configuration::Config* config = m_Client ? m_Client->getConfig() : nullptr)
                Logging::logConfiguration(config->getXml());
            else
                qCInfo(appUi) << "no config available to print out";
        } else {
            qCCritical(appUi).noquote() << QStringLiteral("Failed to locate directory ") + path;
        }
    }
    emit clearLogs();
}

void Application::moveOldDataFolder()
{
    const QString newFolder = Ulm::Utils::Path::writableDataPath();
    const QString oldFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    m_DataFolder = newFolder;
    if (Startup::DataFolderMove::run(oldFolder, newFolder) == Startup::DataFolderMove::Result::Failed) {
        // Keep working in the old folder for this run; the next start tries the move again.
        m_DataFolder = oldFolder;
        Ulm::Utils::Path::setWritableDataPath(oldFolder);
    }
}

void Application::migrateApplicationSettings()
{
    Startup::migrateApplicationSettings(m_DataFolder);
}

void Application::initOnTheFlyBranding()
{
    // One QML engine for every window, the colour style, and the parsed branding colours and
    // cached logo flowing into the style; then the recoloured icons on the shared engine.
    new Utils::SharedQmlEngineHelper(this);
    auto* style = new QML::Style(false, this);
    auto* parser = new Ulm::Utils::OnTheFlyBrandingParser(this);
    ULM_CONNECT(parser, &Ulm::Utils::OnTheFlyBrandingParser::colorsParsed, style,
                &QML::Style::setOnTheFlyBrandingColors, Qt::DirectConnection);
    if (Ulm::Setting::Settings::isDesktopUCaaSMode()) {
        auto* cacheHelper = new Ulm::Utils::OnTheFlyBrandingCacheHelper(this);
        ULM_CONNECT(parser, &Ulm::Utils::OnTheFlyBrandingParser::imagesSourceParsed, cacheHelper,
                    &Ulm::Utils::OnTheFlyBrandingCacheHelper::saveImagesToCache, Qt::DirectConnection);
        ULM_CONNECT(cacheHelper, &Ulm::Utils::OnTheFlyBrandingCacheHelper::cachedImageChanged, style,
                    &QML::Style::logoSourceChanged, Qt::DirectConnection);
        ULM_CONNECT(cacheHelper, &Ulm::Utils::OnTheFlyBrandingCacheHelper::imageDownloadingFinished, parser,
                    &Ulm::Utils::OnTheFlyBrandingParser::imageDownloadingFinished, Qt::DirectConnection);
    }
    if (QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine()) {
        engine->addImageProvider(QString::fromLatin1(Providers::BrandedImageProvider::kProviderId),
                                 Providers::BrandedImageProvider::instance());
        engine->addImageProvider(QString::fromLatin1(Providers::ResourceImageProvider::kProviderId),
                                 new Providers::ResourceImageProvider());
    }
}

void Application::createMenuProviderAndActions()
{
    using Providers::MenuActionId;
    m_MenuActionProvider = new Providers::MenuActionProviderWin(this);

    auto action = [this](MenuActionId::Value id) { return m_MenuActionProvider->getAction(id); };
    ULM_CONNECT(action(MenuActionId::ActionAbout), &QAction::triggered, this, &Application::cbActionAbout,
                Qt::DirectConnection);
    ULM_CONNECT(action(MenuActionId::ActionHelp), &QAction::triggered, this, &Application::cbActionHelp,
                Qt::QueuedConnection);
    ULM_CONNECT(action(MenuActionId::ActionSignOut), &QAction::triggered, this, &Application::startingLogout,
                Qt::QueuedConnection);
    ULM_CONNECT(action(MenuActionId::ActionQuit), &QAction::triggered, this, &Application::startingLogout,
                Qt::QueuedConnection);
    ULM_CONNECT(action(MenuActionId::ActionPreferences), &QAction::triggered, this,
                &Application::cbActionPreferences, Qt::DirectConnection);
    ULM_CONNECT(action(MenuActionId::ActionUpdateEmergencyAddress), &QAction::triggered, this,
                &Application::cbActionUpdateEmergencyAddress, Qt::QueuedConnection);
    ULM_CONNECT(action(MenuActionId::ActionOpenApplication), &QAction::triggered, this,
                &Application::applicationActivated, Qt::DirectConnection);
}

bool Application::initialize()
{
    if (!m_Elevation.initializationAllowed())
        return false;

    if (QCoreApplication::arguments().contains(QStringLiteral("--disable-breakpad")))
        qCInfo(appUi) << "breakpad disabled";
    else
        setupBreakpad();

    m_MediaInitializer.initialize();
    Ulm::Setting::Settings::upgradeKrwApplicationSettings();
    m_ShortcutDialController = createShortcutDialController();
    m_ShortcutHandler = new Utils::ShortcutHandler(this);
    ULM_CONNECT(m_ShortcutHandler.data(), &Utils::ShortcutHandler::showSessionDebugWindow, this,
                &Application::showSessionDebugWindow);

    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QString mutexName = QLatin1String(kNamedMutex);
    qCInfo(appUi).noquote() << QStringLiteral("Create mutex: ") + mutexName;
    QString mutexError;
    m_NamedMutex = Platform::services().createNamedMutex(mutexName, &mutexError);
    if (!m_NamedMutex)
        qCCritical(appUi).noquote() << QStringLiteral("Creating mutex failed: ") + mutexError;

    m_UpdateRequestDialogHelper = new Utils::VersionUpdateUIHelper();
    ULM_CONNECT(m_UpdateRequestDialogHelper.data(), &Utils::VersionUpdateUIHelper::automaticUpdateAccepted, this,
                &Application::onAutomaticUpdateAccepted);
    ULM_CONNECT(m_UpdateRequestDialogHelper.data(), &Utils::VersionUpdateUIHelper::closeApplication, this,
                &Application::onCloseApplication);
    ULM_CONNECT(m_UpdateRequestDialogHelper.data(), &Utils::VersionUpdateUIHelper::updateRejected, this,
                &Application::updateRejected);
    ULM_CONNECT(m_UpdateRequestDialogHelper.data(), &Utils::VersionUpdateUIHelper::versionUpdateSkipped, this,
                &Application::updateVersionSkipped);
    ULM_CONNECT(m_UpdateRequestDialogHelper.data(), &Utils::VersionUpdateUIHelper::versionUpdateDialogClosed, this,
                &Application::versionUpdateDialogClosed);

    if (!createClient())
        return false;
    createSignInServices();

    setWindowIcon();
    registerQmlTypes();
    I18N::loadSupportedLanguages();

    const QString language = getLanguage();
    const QString translations = QStringLiteral(":/translations");
    setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_") + language, translations);
    setTranslator(Utils::TranslatorType::QtTranslator, QStringLiteral("qt_") + language, translations);
    setTranslator(Utils::TranslatorType::CustomTranslator, QStringLiteral("ui_custom_") + language, translations);
    setTranslator(Utils::TranslatorType::BrandingTranslator, QString(), QString());

    m_ApiProviderController = new Ulm::ApiProvider::Controller(this);
    m_ApiProviderController->InitializeController();

    m_SettingsModel = createSettingsModel();

    const bool result = createInitialWindow();
    if (result) {
        ULM_CONNECT(m_MenuActionProvider->getAction(Providers::MenuActionId::ActionSignOut), &QAction::triggered,
                    &m_WindowManager, &Utils::WindowManager::cbSigningOut, Qt::QueuedConnection);
        ULM_CONNECT(m_MenuActionProvider->getAction(Providers::MenuActionId::ActionQuit), &QAction::triggered,
                    &m_WindowManager, &Utils::WindowManager::cbSigningOut, Qt::QueuedConnection);
        m_Tray = new Tray(m_MenuActionProvider->getAction(Providers::MenuActionId::ActionSignOut),
                          m_MenuActionProvider->getAction(Providers::MenuActionId::ActionQuit),
                          m_MenuActionProvider->getAction(Providers::MenuActionId::ActionAbout),
                          m_MenuActionProvider->getAction(Providers::MenuActionId::ActionOpenApplication), this);
        ULM_CONNECT(this, &QCoreApplication::aboutToQuit, m_Tray, &Tray::hide);
        m_Client->createProxyInitializer();
    }
    logCiphersOnceTheFirstWindowIsShown();

    ULM_CONNECT(this, &QtSingleApplication::messageReceived, this, &Application::onMessageReceived);

    qCInfo(appUi).noquote() << QStringLiteral("Application initialization is complete. User agent is: ")
            + Ulm::Utils::userAgent();
    return result;
}

void Application::setupBreakpad()
{
    const QString handlerPath = QCoreApplication::applicationDirPath() + QStringLiteral("/crashpad_handler.exe");
    const QString dumpFolder = Ulm::Utils::Path::writableDataPath() + QStringLiteral("/CrashReports/");
    QDir().mkdir(dumpFolder);
    QMap<QString, QString> annotations;
    annotations.insert(QStringLiteral("app_version"), QLatin1String(kApplicationVersion));
    annotations.insert(QStringLiteral("os"), Ulm::Utils::SystemInfo::getOSVersion());
    auto* reporter = new Ulm::Utils::CrashHandling::CrashReporter(this, QLatin1String(kApplicationName),
                                                                  QLatin1String(kApplicationVersion), handlerPath,
                                                                  dumpFolder, annotations);
    if (!reporter->installExceptionHandler())
        qCWarning(appUi) << "Unable to setup Breakpad exception handler. Crash reporting will be unavailable.";
}

void Application::logCiphersOnceTheFirstWindowIsShown(bool shownOnly)
{
    // Listing the ciphers loads and sets up the TLS library, a good part of the start-up time; the
    // first window is not kept waiting for it. (Not on a thread of its own: loading the library
    // would hold the dynamic loader's lock, which the QML of the first window needs too.)
    QML::Window* first = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* qml = qobject_cast<QML::Window*>(window);
        if (qml && !qml->firstFrameShown() && (!shownOnly || qml->isVisible())) {
            first = qml;
            break;
        }
    }
    if (!first) {
        log_SSL_TLS_SupportedCiphers();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(first, &QML::Window::firstFrameShownChanged, this, [this, once] {
        if (QObject::disconnect(*once))
            log_SSL_TLS_SupportedCiphers();
    });
    // A window that goes before it was drawn (the sign-in window of a remembered sign-in, as the
    // main window comes) hands the list on to a window on the screen that is still to draw its
    // first frame, looked for once the going one is gone; without one the list is logged then.
    connect(first, &QObject::destroyed, this, [this, once] {
        if (QObject::disconnect(*once))
            QTimer::singleShot(0, this, [this] { logCiphersOnceTheFirstWindowIsShown(true); });
    });
}

void Application::log_SSL_TLS_SupportedCiphers()
{
    // Listing the ciphers costs start-up time: only when the line is logged at all.
    if (!appUi().isInfoEnabled())
        return;
    QStringList names;
    for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers())
        names << cipher.name();
    qCInfo(appUi).noquote() << QStringLiteral("Current system supports the following ciphers: \n")
            + names.join(QLatin1Char('\n'));
}

Ulm::Services::ShortcutDialController* Application::createShortcutDialController()
{
    auto* controller = new Ulm::Services::ShortcutDialController(this);
    ULM_CONNECT(controller, &Ulm::Services::ShortcutDialController::callToAddress, this,
                &Application::onShortcutCallTriggered);
    return controller;
}

void Application::onShortcutCallTriggered(const QString&, bool&, bool)
{
}

void Application::startLoginAfterProxyInitialization()
{
}

bool Application::createClient()
{
    using Providers::MenuActionId;
    m_Client = new Ulm::Client(m_MenuActionProvider->getAction(MenuActionId::ActionSignOut),
                               m_MenuActionProvider->getAction(MenuActionId::ActionQuit));
    ULM_CONNECT(this, &Application::loggingOut, m_Client, &Ulm::Client::cbActionSignout, Qt::QueuedConnection);
    ULM_CONNECT(this, &Application::quitting, m_Client, &Ulm::Client::cbActionQuit, Qt::QueuedConnection);
    ULM_CONNECT(m_Client, &Ulm::Client::proxyInitializerFinished, this, &Application::onProxyInitializerFinished);

    const QString dataPath = Ulm::Utils::Path::writableDataPath();
    if (!m_Client->Initialize(dataPath + QStringLiteral("/credentials.dat"),
                              dataPath + QStringLiteral("/credentials_encrypted.db"))) {
        const QString text = tr("Initialization of the application failed!",
                                "ERROR DESCRIPTION Initialization of the application failed!");
        const QString title = QCoreApplication::applicationName() + QStringLiteral(": ")
                + tr("Initialization Error", "ERROR TITLE for Initialization of the application failed!");
        qCCritical(appUi) << "Initialization of the application failed!";
        // Blocking: the program ends right after, so a box that is only shown would never be seen.
        Dialogs::MessageWindow::execCritical(title, text, isWindowAlwaysOnTop(), QDialogButtonBox::Ok);
        return false;
    }

    ULM_CONNECT(this, &Application::basicLoggingEnabled, m_Client, &Ulm::Client::basicLoggingEnabled);
    ULM_CONNECT(this, &Application::advancedLoggingEnabled, m_Client, &Ulm::Client::advancedLoggingEnabled);
    ULM_CONNECT(this, &Application::clearLogs, m_Client, &Ulm::Client::clearLogs);
    ULM_CONNECT(this, &Application::updateTriggered, m_Client, &Ulm::Client::updateTriggered);
    ULM_CONNECT(this, &Application::updateRejected, m_Client, &Ulm::Client::updateRejected);
    ULM_CONNECT(this, &Application::updateVersionSkipped, m_Client, &Ulm::Client::updateVersionSkipped);
    ULM_CONNECT(this, &Application::versionUpdateDialogClosed, m_Client, &Ulm::Client::versionUpdateDialogClosed);
    ULM_CONNECT(m_Client, &Ulm::Client::sessionClosed, this, &Application::cbSessionClosed);
    ULM_CONNECT(m_Client, &Ulm::Client::sessionClosed, &m_WindowManager, &Utils::WindowManager::cbSessionClosed);
    ULM_CONNECT(m_Client, &Ulm::Client::quit, this, &Application::cbQuit);
    ULM_CONNECT(m_Client, &Ulm::Client::sessionOpened, this, &Application::cbSessionOpened);
    ULM_CONNECT(m_Client, &Ulm::Client::sessionError, this, &Application::cbSessionError);
    ULM_CONNECT(m_Client, &Ulm::Client::newVersionFound, this, &Application::newVersionFound);
    ULM_CONNECT(m_Client, &Ulm::Client::closeApplication, this, &Application::onCloseApplication);
    ULM_CONNECT(m_Client, &Ulm::Client::emergencyAddressUpdateCanceled, this,
                &Application::cbUpdateEmergencyAddressFailed);
    if (Utils::VersionUpdateUIHelper* helper = m_UpdateRequestDialogHelper) {
        ULM_CONNECT(m_Client, &Ulm::Client::noNewUpdate, helper, &Utils::VersionUpdateUIHelper::onNoNewUpdate);
        ULM_CONNECT(m_Client, &Ulm::Client::downloadInProgress, helper,
                    &Utils::VersionUpdateUIHelper::onDownloadInProgress);
        ULM_CONNECT(m_Client, &Ulm::Client::updateDownloadError, helper,
                    &Utils::VersionUpdateUIHelper::onUpdateDownloadError);
        ULM_CONNECT(m_Client, &Ulm::Client::updateDownloadStarted, helper,
                    &Utils::VersionUpdateUIHelper::onUpdateDownloadStarted);
        ULM_CONNECT(m_Client, &Ulm::Client::errorInStartingUpdater, helper,
                    &Utils::VersionUpdateUIHelper::onErrorInStartingUpdater);
    } else {
        for (int i = 0; i < 5; ++i)
            Ulm::nullReceiver("(m_UpdateRequestDialogHelper)");
    }
    return true;
}

void Application::onProxyInitializerFinished()
{
    disconnect(m_Client, &Ulm::Client::proxyInitializerFinished, this, &Application::onProxyInitializerFinished);
    if (Ulm::NetworkProxy::ProxyInitializer* initializer = m_Client->getProxyInitializer()) {
        if (Ulm::NetworkProxy::SessionProxyFactory* factory = initializer->getSessionProxyFactory();
            factory && m_LoginUiHelper)
            m_LoginUiHelper->connectSessionProxyFactory(factory);
    }
    handleArguments();
    startLoginAfterProxyInitialization();
}

void Application::createSignInServices()
{
    m_PreferencesWatcher = Preferences::Watcher::Instance(this);
    m_LoginUiHelper = new Utils::LoginUiHelper(m_Client->getLoginHandler(), this);
    ULM_CONNECT(m_Client, &Ulm::Client::sessionClosed, m_LoginUiHelper, &Utils::LoginUiHelper::sessionClosed);
}

Utils::Settings::SettingsModel* Application::createSettingsModel()
{
    // The model has no QObject parent: the application deletes it once its windows are gone.
    return new Utils::Settings::SettingsModel(this);
}

void Application::handleArguments()
{
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--tel:")) || argument.startsWith(QLatin1String("--callto:"))
            || argument.startsWith(QLatin1String("--nimbra:"), Qt::CaseInsensitive)) {
            qCDebug(appUi).noquote() << QStringLiteral("Handling url: ") + argument;
            m_CallUri = argument.mid(2).trimmed();
            // The link that started the program waits for the sign-in.
            m_CallUriFromStart = true;
            handleProtocolUrl();
        }
    }
}

void Application::handleProtocolUrl()
{
    qCDebug(appUi) << "AppRegistry::handleProtocolUrl";
    if (m_CallUri.isEmpty())
        return;
    qCDebug(appUi).noquote() << QStringLiteral("AppRegistry::m_CallUri: ") + Startup::forLog(m_CallUri);
    if (m_CurrentSession) {
        // Handed over once: a later session must not place the call again.
        const QString uri = m_CallUri;
        m_CallUri.clear();
        m_CallUriFromStart = false;
        handleCallUri(uri);
        return;
    }
    qCDebug(appUi).noquote() << QStringLiteral("Can't handle Call Uri: ") + m_CallUri;
    // Only the link that started the program is kept for the first session; a link of a later
    // start while nobody is signed in is dropped.
    if (!m_CallUriFromStart)
        m_CallUri.clear();
}

void Application::handleCallUri(const QString& uri)
{
    const Startup::CallUriCheck check = Startup::examineCallUri(uri);
    switch (check.outcome) {
    case Startup::CallUriCheck::Outcome::Unsupported:
        qCCritical(appUlm) << "precondition failed";
        qCDebug(appUi).noquote() << QStringLiteral("handleCallUri failed: ") + m_DecodedCallUri;
        m_DecodedCallUri.clear();
        return;
    case Startup::CallUriCheck::Outcome::NotSupported:
        m_DecodedCallUri = check.decoded;
        return;
    case Startup::CallUriCheck::Outcome::Invalid:
        m_DecodedCallUri.clear();
        return;
    case Startup::CallUriCheck::Outcome::Valid:
        break;
    }
    m_DecodedCallUri = check.decoded;
    Ulm::Controllers::CommsSessionController* controller =
        m_CurrentSession ? m_CurrentSession->commsSessionController() : nullptr;
    if (!controller) {
        qCInfo(appUi).noquote()
            << QStringLiteral("AppRegistry::Client is not logged in. Not making call to the selected link: ") + uri;
        return;
    }
    if (!controller->handleTelAndCalltoUrl(check.address))
        showProtocolUriError();
}

void Application::showProtocolUriError()
{
    if (m_ProtocolUriError) {
        m_ProtocolUriError->activateWindow();
        return;
    }
    m_ProtocolUriError = Dialogs::MessageWindow::showWarning(
        tr("Invalid Link", "ERROR TITLE for the call could not be made to the selected link."),
        tr("The call could not be made to the selected link."), isWindowAlwaysOnTop(), QDialogButtonBox::Ok);
}

QML::MainWindow* Application::qmlMainWindow() const
{
    return qobject_cast<QML::MainWindow*>(m_MainWindow.data());
}

Ulm::Utils::NativeEventObserver* Application::getNativeEventObserver() const
{
    return m_Client ? m_Client->getNativeEventObserver() : nullptr;
}

QString Application::getLanguage() const
{
    const QLocale systemLocale(QLocale::system().uiLanguages().value(0));
    const QString localeName = systemLocale.name();
    qCInfo(appUi).noquote() << QStringLiteral("systemLocale: ") + localeName;
    const QString shortCode = localeName.left(2);
    const bool stored = appSettings().contains(kSettingLanguage);
    const QString storedCode = appSettings().value(kSettingLanguage).toString();
    const QString installerCode = I18N::getInstallerLanguage();

    QString result = QStringLiteral("en");
    for (const QString& candidate : {installerCode, storedCode, localeName, shortCode}) {
        if (I18N::isSupportedLanguage(candidate)) {
            result = candidate;
            break;
        }
    }
    qCInfo(appUi).noquote() << QStringLiteral("language: ") + result;
    if (result != storedCode || !stored)
        appSettings().setValue(kSettingLanguage, result);
    return result;
}

bool Application::setTranslator(Utils::TranslatorType type, const QString& fileName, const QString& directory)
{
    QTranslator* translator = m_Translators.value(type).data();
    if (type == Utils::TranslatorType::BrandingTranslator) {
        if (translator) {
            if (auto* branding = qobject_cast<Ulm::Utils::OnTheFlyBrandingTranslator*>(translator))
                branding->resetActiveLanguage();
            return true;
        }
        auto* branding = new Ulm::Utils::OnTheFlyBrandingTranslator(this);
        m_Translators.insert(type, branding);
        QCoreApplication::installTranslator(branding);
        return true;
    }

    // A carrier's custom translation is optional: without its file no translator is made for it.
    if (type == Utils::TranslatorType::CustomTranslator && !translator
        && !QFile::exists(directory + QLatin1Char('/') + fileName + QStringLiteral(".qm")))
        return false;

    const bool created = !translator;
    if (created) {
        translator = new QTranslator(this);
        m_Translators.insert(type, translator);
    }
    const bool loaded = translator->load(fileName, directory);
    if (!loaded)
        qCWarning(appUi).noquote() << QStringLiteral("Failed to load translation file ") + fileName;
    if (created)
        QCoreApplication::installTranslator(translator);
    else if (loaded)
        // Reloaded in place: Qt only reports the change for installs, so the windows hear it here.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LanguageChange));
    return loaded;
}

bool Application::event(QEvent* e)
{
    qCDebug(appUi) << "Handle event";
    if (e->type() == QEvent::LanguageChange) {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (qobject_cast<QML::Window*>(window))
                QCoreApplication::postEvent(window, new QEvent(QEvent::LanguageChange));
        }
        if (firstLanguageChange) {
            firstLanguageChange = false;
            Ulm::Contacts::IContact::initializeFuriganaSelected(QStringLiteral("en"));
        } else {
            Ulm::Contacts::IContact::updateFuriganaSelected();
        }
        refreshSessionProviderTexts();
        if (m_Tray)
            m_Tray->trayIcon()->setToolTip(QCoreApplication::applicationName());
    }
    return ApplicationBase::event(e);
}

bool Application::relaunchSucceeded()
{
    return m_Elevation.relaunchSucceeded();
}

void Application::onMessageReceived(const QString& message)
{
    qCDebug(appUi).noquote() << QStringLiteral("AppRegistry::onMessageReceived: ") + Startup::forLog(message.left(kMaxMessageLength));
    if (message.isEmpty())
        return;
    if (message.size() > kMaxMessageLength) {
        qCWarning(appUi).noquote() << QStringLiteral("AppRegistry: message of %1 characters ignored").arg(message.size());
        return;
    }
    if (message.startsWith(QLatin1String("activate!"), Qt::CaseInsensitive)) {
        qCDebug(appUi) << "AppRegistry::activate";
        applicationActivated();
        return;
    }
    if (message.contains(QLatin1String("/lync")))
        return;
    for (const Startup::MessageUrl& url : Startup::callUrlsInMessage(message)) {
        // While nobody is signed in a later start's link is dropped; the link that started the
        // program keeps waiting for the first session.
        if (!m_CurrentSession) {
            qCDebug(appUi).noquote() << QStringLiteral("Can't handle Call Uri: ") + url.url;
            continue;
        }
        m_CallUri = url.url;
        m_CallUriFromStart = false;
        handleProtocolUrl();
    }
}

bool Application::isWindowAlwaysOnTop() const
{
    // A communications window pinned on top keeps the next windows and dialogs above it too.
    return m_ProvidersFactory && m_ProvidersFactory->isWindowAlwaysOnTop();
}

void Application::setWindowIcon()
{
    // A missing icon file costs more than nothing: Qt then tries the name with the suffix of every
    // image format it has, loading each image plugin to learn them, and still ends with no icon.
    const QString iconFile = QStringLiteral(":/app_icon.ico");
    if (QFile::exists(iconFile))
        QApplication::setWindowIcon(QIcon(iconFile));
}

void Application::cbQuit()
{
    QCoreApplication::quit();
}

void Application::handleCommitData(QSessionManager& sessionManager)
{
    qCInfo(appUi).noquote() << QStringLiteral("System session closing (shutting down): ") + sessionManager.sessionId()
            + QLatin1Char(':') + sessionManager.sessionKey();
    emit aboutToShutdown();
}

void Application::startingLogout()
{
}

void Application::forceQuit()
{
    if (QAction* quit = m_MenuActionProvider->getAction(Providers::MenuActionId::ActionQuit))
        quit->trigger();
}

void Application::onCloseApplication()
{
    qCInfo(appUi) << "Close application signal received";
    forceQuit();
}

QML::About* Application::aboutWindow() const
{
    return m_AboutWindow.data();
}

void Application::cbActionAbout()
{
    if (!m_AboutWindow)
        m_AboutWindow = new QML::About(m_ShortcutHandler.data(), isWindowAlwaysOnTop());
    // It opens centred on the main window (on the screen without one), inside the screen.
    if (!m_AboutWindow->isVisible())
        m_AboutWindow->setPosition(Utils::centredOn(m_AboutWindow->size(), mainWindow()));
    m_AboutWindow->show();
    m_AboutWindow->raise();
}

namespace {

const char* const kPageProperty = "SettingsPageTypeProperty";
const char* const kSectionProperty = "SettingsSectionTypeProperty";
const char* const kItemProperty = "SettingsItemTextIdProperty";

// A property value that is a whole number an int holds. Text that is no number, a list, a
// truth value, a fraction or a number out of range is none (a double would otherwise be rounded
// and cut to 32 bits, and 4294967297 would read as 1).
bool wholeNumber(const QVariant& value, int& number)
{
    qlonglong whole = 0;
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
        return false;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < std::numeric_limits<int>::min()
            || d > std::numeric_limits<int>::max())
            return false;
        whole = static_cast<qlonglong>(d);
        break;
    }
    default: {
        bool isNumber = false;
        whole = value.toLongLong(&isNumber);
        if (!isNumber)
            return false;
    }
    }
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    number = static_cast<int>(whole);
    return true;
}

} // namespace

void Application::openPreferences(Utils::Settings::SettingsPageType::Value page,
                                  Utils::Settings::SettingsSectionType::Value section,
                                  Utils::Settings::SettingsItemTextId::Value item)
{
    QAction* preferences =
            m_MenuActionProvider ? m_MenuActionProvider->getAction(Providers::MenuActionId::ActionPreferences) : nullptr;
    if (!preferences)
        return;
    preferences->setProperty(kPageProperty, static_cast<int>(page));
    preferences->setProperty(kSectionProperty, static_cast<int>(section));
    preferences->setProperty(kItemProperty, static_cast<int>(item));
    preferences->trigger();
}

void Application::openPreferences(Utils::Settings::SettingsPageType::Value page,
                                  Utils::Settings::SettingsSectionType::Value section)
{
    openPreferences(page, section, Utils::Settings::SettingsItemTextId::Invalid);
}

void Application::openPreferences(Utils::Settings::SettingsPageType::Value page)
{
    openPreferences(page, Utils::Settings::SettingsSectionType::Invalid, Utils::Settings::SettingsItemTextId::Invalid);
}

void Application::cbActionPreferences()
{
    using namespace Utils::Settings;
    SettingsPageType::Value pageType = SettingsPageType::General;
    if (auto* active = m_SettingsModel ? qobject_cast<SettingsPage*>(m_SettingsModel->activePage()) : nullptr)
        pageType = active->getType();
    else if (Ulm::Setting::Settings::isConvocatVariant())
        pageType = SettingsPageType::Media;
    SettingsSectionType::Value sectionType = SettingsSectionType::Invalid;
    SettingsItemTextId::Value itemTextId = SettingsItemTextId::Invalid;

    // An action that opens one place of the settings carries it in three properties, used once.
    if (QObject* trigger = sender()) {
        const auto take = [trigger](const char* name, int& number) {
            const QVariant value = trigger->property(name);
            trigger->setProperty(name, QVariant());
            return wholeNumber(value, number);
        };
        int number = 0;
        // Invalid (-1) names no page: it keeps the default.
        if (take(kPageProperty, number) && number != SettingsPageType::Invalid && SettingsPageType::isValid(number))
            pageType = static_cast<SettingsPageType::Value>(number);
        if (take(kSectionProperty, number) && SettingsSectionType::isValid(number))
            sectionType = static_cast<SettingsSectionType::Value>(number);
        if (take(kItemProperty, number) && SettingsItemTextId::isValid(number))
            itemTextId = static_cast<SettingsItemTextId::Value>(number);
    }
    if (m_SettingsModel)
        m_SettingsModel->activatePage(pageType, sectionType, itemTextId);
    showPreferences();
}

void Application::showPreferences()
{
    if (m_LoginWindow) {
        m_LoginWindow->showSettings();
        return;
    }
    if (QML::MainWindow* main = qmlMainWindow()) {
        main->showSettings();
        main->doShowAndActivate(false);
    }
}

bool Application::isAllowedEmergencyAddressUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            && !url.host().isEmpty();
}

void Application::cbActionUpdateEmergencyAddress()
{
    if (!m_CurrentSession)
        return;
    const QVariant value = m_CurrentSession->getConfiguration()->value(kConfigEmergencyAddressUrl);
    const QString address = value.toString().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    // The address comes from the carrier's provisioning: only a web page may open from here, never
    // a local file, a script or another program's scheme.
    if (!isAllowedEmergencyAddressUrl(url)) {
        qCWarning(appUi) << "Emergency address page not opened, no http or https address:" << address;
        return;
    }
    qCInfo(appUi).noquote() << QStringLiteral("Opening address in default browser: ") + address;
    QDesktopServices::openUrl(url);
}

void Application::cbUpdateEmergencyAddressFailed()
{
    qCInfo(appUi) << "Updating of emergency address canceled and action not started by user, throwing the user away";
    if (QAction* signOut =
                m_MenuActionProvider ? m_MenuActionProvider->getAction(Providers::MenuActionId::ActionSignOut) : nullptr)
        signOut->trigger();
}

void Application::cbActionHelp()
{
    // The window the user works in names the help page: a QML window first, else a widget window.
    if (auto* qmlWindow = qobject_cast<Utils::QmlHelpInterface*>(QGuiApplication::focusWindow())) {
        Utils::HelpInterface::openHelpUrl(qmlWindow->getHelpContext());
        return;
    }
    if (auto* widgetWindow = qobject_cast<Utils::WidgetHelpInterface*>(QApplication::activeWindow()))
        Utils::HelpInterface::openHelpUrl(widgetWindow->getHelpContext());
}
