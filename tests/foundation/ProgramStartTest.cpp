#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts the real program offscreen with its own HOME, lets it settle, asks it to quit with
// SIGTERM as a desktop session does, and expects a clean exit.
TEST(ProgramStart, StartsOffscreenAndQuitsCleanly)
{
    TestSupport::TempDir home("tessel-home");
    const std::string program = TestSupport::binaryDir() + "/bin/Tessel";

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("HOME", home.str().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.str().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.str() + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home.str() + "/.local/share").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_QUICK_BACKEND", "software", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        ASSERT_EQ(done, 0) << "the program ended by itself, status " << status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto quitDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    while (done == 0 && std::chrono::steady_clock::now() < quitDeadline) {
        done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not quit after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
