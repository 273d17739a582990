#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

// The real Tessel program in a process of its own: offscreen, with a home, data, configuration
// and runtime folder of its own (so parallel tests never meet), its output in a file. Stopped by
// PID; killed if the test ends first.
class TesselProcess {
public:
    // home: the folder that stands for the user's home; XDG folders are made below it.
    explicit TesselProcess(std::filesystem::path home, std::string outputName = "tessel.log");
    ~TesselProcess();
    TesselProcess(const TesselProcess&) = delete;
    TesselProcess& operator=(const TesselProcess&) = delete;

    // Extra environment for the next start.
    void setEnv(const std::string& name, const std::string& value) { m_Env[name] = value; }
    // A variable the next start goes without (set by default, such as XDG_RUNTIME_DIR).
    void unsetEnv(const std::string& name) { m_Env[name] = std::nullopt; }

    void start(const std::vector<std::string>& arguments = {});
    // Polls the output until it holds the text; false when the process ends or time runs out.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The exit code once the process has ended by itself within the time; nothing otherwise. A
    // process ended by a signal gives 128 + the signal number.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    bool running();
    // SIGTERM, then the exit code (SIGKILL after the time runs out, giving nothing).
    std::optional<int> terminate(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void kill();

    std::string output() const;
    static std::string programPath();
    const std::filesystem::path& home() const { return m_Home; }
    // The running program's process id; -1 before the first start.
    pid_t pid() const { return m_Pid; }
    std::filesystem::path dataHome() const { return m_Home / ".local/share"; }
    std::filesystem::path configHome() const { return m_Home / ".config"; }

private:
    void showSanitizerReport() const;

    std::filesystem::path m_Home;
    std::filesystem::path m_Output;
    std::map<std::string, std::optional<std::string>> m_Env;
    pid_t m_Pid = -1;
    std::optional<int> m_ExitCode;
};

} // namespace TestSupport
