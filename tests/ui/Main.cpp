#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"
#include "ui/pc/TesselApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The UI tests run inside the program's real application object, made as main makes it, with a
// home folder of their own so that nothing touches the user's data.
int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    TestSupport::TempDir home("tessel-ui-tests");
    ::setenv("HOME", home.str().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.str() + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.str() + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home.str() + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.str().c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TesselApplication application(appArgc, appArgv);
    return RUN_ALL_TESTS();
}
