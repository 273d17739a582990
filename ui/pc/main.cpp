#include "outside/kdtoolbox/UiWatchdog.h"
#include "outside/ulm/DefaultQLoggingFilter.h"
#include "outside/ulm/HxProvider.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Tundra/TundraProvider.h"
#include "outside/ulm/Utils/GPUSettings.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Platform/TerminationSignals.h"
#include "ui/pc/Startup/FontConfigWarmUp.h"
#include "ui/pc/Startup/Run.h"
#include "ui/pc/Startup/StartOptions.h"
#include "ui/pc/TesselApplication.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QMetaType>
#include <QStringList>

#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    Startup::applySceneGraphEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        Platform::services().selectSceneGraphBackend();
    // The variables go first: Qt keeps a message pattern taken from the environment over the
    // program's own.
    Startup::removeLoggingEnvironment();
    // Only once the program's own changes of the environment are made: the font library reads
    // the environment on its thread, and a change at the same time can move the table it reads.
    Startup::FontConfigWarmUp fontConfigWarmUp;
    qSetMessagePattern(QStringLiteral("%{function}:%{line}: %{message}"));
    QLoggingCategory::setFilterRules(QString::fromLatin1(Ulm::DefaultQLoggingFilter));

    Ulm::HxProvider hxProvider;
    Tundra::TundraProvider tundraProvider;

    qRegisterMetaType<QString>("QString");
    qRegisterMetaType<QJsonArray>("QJsonArray");

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    Ulm::Setting::Settings::setRunMode(Ulm::Setting::Settings::Normal);
    Ulm::Setting::Settings::setIs2dRendererEnabled(!Startup::hasOption(arguments, QStringLiteral("--opengl")));
    Ulm::Setting::Settings::setOnTheFlyBrandingEnabled(!Startup::hasOption(arguments, QStringLiteral("--no-fly")));

    auto* application = new TesselApplication(argc, argv);

    int exitCode = 0;
    if (application->isRunning()) {
        application->sendMessage(Startup::messageForRunningInstance(arguments), 5000);
    } else {
        Ulm::Utils::GPUSettings::initialize();
        auto watchdog = std::make_unique<UiWatchdog>();
        watchdog->start();
        // SIGTERM, SIGINT and SIGHUP end the event loop as a quit from the menu does.
        Platform::TerminationSignals terminationSignals;
        exitCode = Startup::runApplication(*application);
        watchdog->stop();
    }

    delete application;
    return exitCode;
}
