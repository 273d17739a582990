#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"
#include "ui/pc/TesselApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The UI tests run inside the program's real application object, made as main makes it, with a
// home folder of their own so that nothing touches the user's data.
int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    TestSupport::TempDir ownHome("tessel-ui-tests");
    // Child processes that stand for two starts of the program share the home their test gives.
    const char* given = std::getenv("TESSEL_UI_TEST_HOME");
    const std::string home = given && *given ? std::string(given) : ownHome.str();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TesselApplication application(appArgc, appArgv);
    return RUN_ALL_TESTS();
}
