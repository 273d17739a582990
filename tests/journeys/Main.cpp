/*
 * Sets up the process in a fixed order, runs the selected journeys against one application object,
 * then turns their result into the exit code. The folder variables are set before that object
 * exists, so paths resolved from them during its construction land in the temporary home.
 */
#include "outside/ulm/HxProvider.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Tundra/TundraProvider.h"
#include "tests/support/Environment.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/qml/QmlFaultGate.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The journeys run the program in this process, made as its main makes it, with a home folder of
// their own. A QML fault fails the journey that met it.
int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    // Declared outside the block so it outlives it: the application, the providers and the home
    // object are destroyed, in reverse order, before the verdicts below are taken.
    int result = 0;
    {
        TestSupport::TempDir home("tessel-journeys");
        ::setenv("HOME", home.str().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home.str() + "/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.str() + "/.config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home.str() + "/.cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.str().c_str(), 1);

        ::testing::InitGoogleTest(&argc, argv);
        // Qt requires this attribute before the application object is constructed.
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        Ulm::HxProvider hxProvider;
        Tundra::TundraProvider tundraProvider;
        Ulm::Setting::Settings::setRunMode(Ulm::Setting::Settings::Normal);
        Ulm::Setting::Settings::setIs2dRendererEnabled(true);
        Ulm::Setting::Settings::setOnTheFlyBrandingEnabled(true);
        // Qt refers to argc and argv throughout the application's life, so both are declared
        // before it; only the program name is passed on.
        int appArgc = 1;
        char* appArgv[] = {argv[0], nullptr};
        TesselApplication application(appArgc, appArgv);
        TestSupport::QmlFaultGate::installForGoogleTest(&Utils::SharedQmlEngineHelper::getSharedQmlEngine);
        result = RUN_ALL_TESTS();
    }
    return TestSupport::secretSearchVerdict(TestSupport::QmlFaultGate::verdict(result));
}
