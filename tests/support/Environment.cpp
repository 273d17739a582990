#include "tests/support/Environment.h"

#include <csignal>
#include <cstdlib>

namespace TestSupport {

void prepareEnvironment()
{
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    // The demo run signs in by itself; tests that want it ask for it.
    ::unsetenv("ULM_SIMULATOR_DEMO");
}

std::string sourceDir()
{
    return TESSEL_SOURCE_DIR;
}

std::string binaryDir()
{
    return TESSEL_BINARY_DIR;
}

} // namespace TestSupport
