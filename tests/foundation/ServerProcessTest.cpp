// Starting and stopping fixture servers: a server that can't start fails the test with its log,
// a port taken in the meantime is tried again, and stopping leaves nothing running.
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace TestSupport;

TEST(ServerProcess, AServerThatCannotStartThrowsWithItsOutputAndLog)
{
    TempDir dir;
    writeTextFile(dir / "server.log", "");
    try {
        startOnFreePorts("broken-server", 1, [&](const std::vector<unsigned short>&) {
            return ServerLaunch{{"/bin/sh", "-c", "echo 'config line 3: unknown key' >&2; echo 'fatal: giving up' > "
                                                       + (dir / "server.log").string() + "; exit 1"},
                                dir / "server.out",
                                {dir / "server.log"}};
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("broken-server did not start"), std::string::npos) << message;
        EXPECT_NE(message.find("config line 3: unknown key"), std::string::npos) << message;
        EXPECT_NE(message.find("fatal: giving up"), std::string::npos) << message;
    }
}

TEST(ServerProcess, APortTakenInTheMeantimeIsTriedAgainWithNewPorts)
{
    TempDir dir;
    int attempts = 0;
    auto server = startOnFreePorts("flaky-server", 1, [&](const std::vector<unsigned short>& ports) {
        ++attempts;
        // The first attempt fails as a server does when someone else took its port.
        // The second is any real server (mosquitto on loopback is at hand).
        const std::string script = attempts == 1 ? "echo 'Error: Address already in use'; exit 1"
                                                 : "exec /usr/sbin/mosquitto -p " + std::to_string(ports[0]);
        return ServerLaunch{{"/bin/sh", "-c", script}, dir / "server.out", {}};
    });
    EXPECT_EQ(attempts, 2);
    ASSERT_TRUE(server->running());
    const pid_t pid = server->pid();
    server->stop();
    EXPECT_FALSE(server->running());
    EXPECT_NE(::kill(pid, 0), 0); // reaped: no such process any more
}
