#include "ui/pc/Application.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Checks.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionModel.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/OnTheFlyBrandingCacheHelper.h"
#include "outside/ulm/Utils/OnTheFlyBrandingParser.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Startup/DataFolderMove.h"
#include "ui/pc/Startup/SettingsMigration.h"
#include "ui/pc/Utils/ImageProviderHelper.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/StringHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QQmlEngine>
#include <QSessionManager>
#include <QStandardPaths>

const char* const Application::kApplicationName = "Tessel";
const char* const Application::kOrganizationName = "Korvel";
const char* const Application::kApplicationVersion = "3.2.2";
const char* const Application::kNamedMutex = "Tessel-{632A3482-0302-4882-8842-11A40901DF3B}";

namespace {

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

    // The old data folder moves before anything of this run can create the new one; otherwise the
    // new folder would exist already and the old data would never be found again.
    moveOldDataFolder();

    Ulm::Setting::Settings::setPath(1, m_DataFolder);
    Ulm::Setting::Settings::setPath(2, m_DataFolder);
    Ulm::Setting::Settings::setPath(3, QCoreApplication::applicationDirPath());

    QDir().mkpath(m_DataFolder);
    QDir::setCurrent(m_DataFolder);
    const QString staleLogConfig = QDir(m_DataFolder).filePath(QStringLiteral("LogConfig.xml"));
    if (QFile::exists(staleLogConfig))
        QFile::remove(staleLogConfig);

    initializeLogging();
    migrateApplicationSettings();
    initOnTheFlyBranding();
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
    if (Ulm::Models::CommsSessionParticipants::stringProvider() == m_StringHelper)
        Ulm::Models::CommsSessionParticipants::setStringProvider(nullptr);
    delete m_StringHelper;
    m_NamedMutex.reset();
}

void Application::initializeLogging()
{
    // The logging switches (basic, advanced, troubleshooting) and the message handlers that hand
    // Qt's lines to the core's logger are set up here; until then Qt's own handler writes them.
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
    if (QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine())
        engine->addImageProvider(QString::fromLatin1(Providers::BrandedImageProvider::kProviderId),
                                 Providers::BrandedImageProvider::instance());
}

void Application::createMenuProviderAndActions()
{
    using Providers::MenuActionId;
    m_MenuActionProvider = new Providers::MenuActionProviderWin(this);
    m_MenuActionProvider->setAcceptedActions({static_cast<Ulm::Actions::Action::Id>(28),
                                              static_cast<Ulm::Actions::Action::Id>(29),
                                              static_cast<Ulm::Actions::Action::Id>(30),
                                              static_cast<Ulm::Actions::Action::Id>(20),
                                              static_cast<Ulm::Actions::Action::Id>(33),
                                              static_cast<Ulm::Actions::Action::Id>(45)});
    for (int id = MenuActionId::ActionAbout; id < MenuActionId::LastValue; ++id)
        m_MenuActionProvider->createAction(static_cast<MenuActionId::Value>(id));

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

    m_MediaInitializer.initialize();

    const QString mutexName = QLatin1String(kNamedMutex);
    qCInfo(appUi).noquote() << QStringLiteral("Create mutex: ") + mutexName;
    QString mutexError;
    m_NamedMutex = Platform::services().createNamedMutex(mutexName, &mutexError);
    if (!m_NamedMutex)
        qCCritical(appUi).noquote() << QStringLiteral("Creating mutex failed: ") + mutexError;

    setWindowIcon();

    const bool result = createInitialWindow();

    ULM_CONNECT(this, &QtSingleApplication::messageReceived, this, &Application::onMessageReceived);

    qCInfo(appUi).noquote() << "Application initialization is complete.";
    return result;
}

bool Application::relaunchSucceeded()
{
    return m_Elevation.relaunchSucceeded();
}

void Application::onMessageReceived(const QString& message)
{
    qCDebug(appUi).noquote() << QStringLiteral("AppRegistry::onMessageReceived: ") + message;
    if (message.isEmpty())
        return;
    if (message.startsWith(QLatin1String("activate!"), Qt::CaseInsensitive)) {
        qCDebug(appUi) << "AppRegistry::activate";
        applicationActivated();
        return;
    }
}

bool Application::isWindowAlwaysOnTop() const
{
    return false;
}

void Application::setWindowIcon()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app_icon.ico")));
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

void Application::cbActionAbout()
{
}

void Application::cbActionPreferences()
{
}

void Application::cbActionUpdateEmergencyAddress()
{
}

void Application::cbActionHelp()
{
}
