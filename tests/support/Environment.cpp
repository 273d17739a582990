#include "tests/support/Environment.h"

#include <csignal>
#include <cstdlib>

#include <pthread.h>

namespace TestSupport {

void prepareEnvironment()
{
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    // The demo run signs in by itself; tests that want it ask for it.
    ::unsetenv("ULM_SIMULATOR_DEMO");
}

void blockSigpipeInThisThread()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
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
