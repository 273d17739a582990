#pragma once

#include <chrono>
#include <filesystem>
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
    bool waitForPort(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(10));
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
// can take it before the server binds it: fixtures of separate programs retry on that collision.
unsigned short freeLoopbackPort();

// The text of a file, or "" when it can't be read (for logs in failure messages).
std::string readTextFile(const std::filesystem::path& path);

// A failure message for a server that did not start: what happened, then every log given.
std::string startFailure(const std::string& what, const std::vector<std::filesystem::path>& logs);

} // namespace TestSupport
