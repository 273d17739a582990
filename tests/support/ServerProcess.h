#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

// One server program run by a fixture: started in a process group of its own with its output in a
// log file, stopped by PID (never looked up by name). The server gets SIGTERM if the test process
// dies first, so a crashed test leaves nothing running.
class ServerProcess {
public:
    // argv[0] is the program's full path. stdout and stderr go to `outputFile`.
    // stop() sends SIGTERM and gives the server `gracePeriod` to exit before it kills the whole
    // process group; a zero grace period kills at once (for servers whose children need no goodbye).
    ServerProcess(std::vector<std::string> argv, std::filesystem::path outputFile,
                  std::chrono::milliseconds gracePeriod = std::chrono::seconds(5));
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void start();
    // Polls until 127.0.0.1:port accepts a connection; false when the process exits or time runs out.
    bool waitForPort(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    bool running();
    void stop();
    // SIGKILL to the server and every process it started, at once.
    void kill();

    pid_t pid() const { return m_Pid; }
    std::string output() const;

private:
    std::vector<std::string> m_Argv;
    std::filesystem::path m_OutputFile;
    std::chrono::milliseconds m_GracePeriod;
    pid_t m_Pid = -1;
};

// A port on 127.0.0.1 that was free a moment ago (the system's pick for port 0). Another process
// can take it before the server binds it: startOnFreePorts() retries on that collision.
unsigned short freeLoopbackPort();

// How to run a server whose configuration has been written for the ports it was given.
struct ServerLaunch {
    std::vector<std::string> argv;             // argv[0] with its full path
    std::filesystem::path outputFile;          // the server's stdout and stderr
    std::vector<std::filesystem::path> logs;   // shown, with outputFile, when it fails to start
    std::chrono::milliseconds gracePeriod = std::chrono::seconds(5);
};

// Picks `portCount` distinct free loopback ports, lets `prepare` write the configuration for them,
// starts the server and waits until every port accepts connections. When the server could not
// bind a port that someone took in the meantime, it tries again with new ports; any other failure
// throws std::runtime_error with the server's output and logs, so the test fails with them.
// `wanted`, when it names portCount ports, is tried first (a port of an earlier run).
std::unique_ptr<ServerProcess> startOnFreePorts(
    const std::string& name, size_t portCount,
    const std::function<ServerLaunch(const std::vector<unsigned short>& ports)>& prepare,
    const std::vector<unsigned short>& wanted = {});

} // namespace TestSupport
