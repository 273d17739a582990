/*
 * Runs the program as a child process through fork and exec and follows it by two values: m_Pid
 * names the child, and m_ExitCode stays empty until that child has been collected with waitpid.
 * start() prepares the folders, the environment and the output file; running() collects an ended
 * child without blocking, and the timed waits poll it. kill() is the other place that collects,
 * and it blocks. Once m_ExitCode is set, no method signals or waits for that pid again, because
 * the system may give the number to another process.
 */
#include "tests/support/TesselProcess.h"

#include "tests/support/Environment.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitScale.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

TesselProcess::TesselProcess(std::filesystem::path home, std::string outputName)
    : m_Home(std::move(home))
    , m_Output(m_Home / outputName)
{
}

// An empty m_ExitCode means the child was not collected yet, even if it has already ended, so
// kill() here also clears away a finished child.
TesselProcess::~TesselProcess()
{
    if (m_Pid > 0 && !m_ExitCode)
        kill();
}

std::string TesselProcess::programPath()
{
    return binaryDir() + "/bin/Tessel";
}

void TesselProcess::start(const std::vector<std::string>& arguments)
{
    std::filesystem::create_directories(dataHome());
    std::filesystem::create_directories(configHome());
    std::filesystem::create_directories(m_Home / ".cache");
    const std::string program = programPath();
    // Built before the fork and kept alive up to execv, because the child passes pointers into
    // these strings.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_ExitCode.reset();

    // Read before the fork, for the child to compare with. The death signal only covers a parent
    // that ends after prctl; if the parent ended in between, getppid() already gives another
    // process and the child leaves by itself.
    const pid_t parent = ::getpid();
    m_Pid = ::fork();
    if (m_Pid < 0)
        throw std::runtime_error("fork failed");
    if (m_Pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        // Append mode keeps what an earlier start wrote to the same file, so output() holds the
        // text of all starts. Both standard output and standard error go there.
        const int fd = ::open(m_Output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        ::setenv("HOME", m_Home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_Home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_Home / ".cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_QUICK_BACKEND", "software", 1);
        // Applied after the defaults above, so a test's own value wins over them and an empty
        // optional removes a default.
        for (const auto& [name, value] : m_Env) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        // execv needs the null pointer at the end. It returns only when it fails, and the child
        // then ends with 127 without running the parent's exit handlers.
        raw.push_back(nullptr);
        ::execv(program.c_str(), raw.data());
        ::_exit(127);
    }
}

bool TesselProcess::running()
{
    if (m_Pid <= 0 || m_ExitCode)
        return false;
    int status = 0;
    // With WNOHANG the call gives 0 while the child still runs, and its pid once, when it has
    // ended.
    const pid_t done = ::waitpid(m_Pid, &status, WNOHANG);
    if (done == 0)
        return true;
    if (done == m_Pid) {
        // An exit with 3 gives 3; an end by SIGTERM, signal 15, gives 128 + 15 = 143.
        m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (*m_ExitCode != 0)
            showSanitizerReport();
    }
    return false;
}

void TesselProcess::showSanitizerReport() const
{
    // The program's output goes to a file that a test shows only where it asks for it: a sanitizer
    // report of a failed run is copied to the test's own output, so the test log says why.
    static constexpr const char* kMarkers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"};
    static constexpr std::size_t kMaxReport = 64 * 1024;
    const std::string text = output();
    std::size_t first = std::string::npos;
    // npos is the largest size_t, so a marker that is not found never wins the minimum, and npos
    // is left only when none was found.
    for (const char* marker : kMarkers)
        first = std::min(first, text.find(marker));
    if (first == std::string::npos)
        return;
    // Goes back to the start of the marker's line, so that what the sanitizer prints before the
    // marker is kept. Without an earlier line break the report starts at 0.
    const std::size_t lineStart = text.rfind('\n', first);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::cerr << "The program (process " << m_Pid << ") ended with " << *m_ExitCode << "; its sanitizer report:\n"
              << text.substr(from, kMaxReport) << (text.size() - from > kMaxReport ? "\n[cut]\n" : "\n");
}

bool TesselProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + scaled(timeout);
    while (std::chrono::steady_clock::now() < deadline) {
        if (output().find(text) != std::string::npos)
            return true;
        // The program may write the text and end between the read above and this check, so the
        // output is read once more.
        if (!running())
            return output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<int> TesselProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + scaled(timeout);
    while (running()) {
        // Looked at only while the process runs: one that has ended gives its code even when the
        // time is over.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_ExitCode;
}

std::optional<int> TesselProcess::terminate(std::chrono::milliseconds timeout)
{
    if (!running())
        return m_ExitCode;
    ::kill(m_Pid, SIGTERM);
    std::optional<int> code = waitForExit(timeout);
    // The caller still gets nothing after a forced kill, although kill() records 137 in
    // m_ExitCode.
    if (!code)
        kill();
    return code;
}

void TesselProcess::kill()
{
    if (m_Pid <= 0 || m_ExitCode)
        return;
    ::kill(m_Pid, SIGKILL);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_ExitCode = 128 + SIGKILL;
}

std::string TesselProcess::output() const
{
    return readTextFile(m_Output);
}

} // namespace TestSupport
