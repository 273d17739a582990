/*
 * Runs a server program as a child process, waits until it listens, and starts it again on other
 * ports when one was taken. startOnFreePorts() picks the ports, lets the caller prepare the
 * launch, then uses start() and waitForPort(); the returned object stops the server when
 * destroyed. The methods share m_Pid, which is positive from start() until one of them reaps the
 * child and -1 otherwise. Nothing locks it, so one object's calls must not overlap.
 */
#include "tests/support/ServerProcess.h"

#include "tests/support/TextFile.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace {

// The server sees each successful probe as a connection that closes at once without sending
// anything.
bool connectsTo(unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The inode of the socket that listens on 127.0.0.1:port, 0 when the system shows none.
unsigned long listenerInode(unsigned short port)
{
    std::ifstream table("/proc/net/tcp");
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::string line;
    std::getline(table, line); // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, address, remote, state, skip;
        fields >> slot >> address >> remote >> state;
        if (address != local || state != "0A") // 0A: listening
            continue;
        for (int i = 0; i < 5; ++i) // tx:rx, tr:when, retransmits, uid, timeout
            fields >> skip;
        unsigned long inode = 0;
        fields >> inode;
        return inode;
    }
    return 0;
}

// Whether a process of the process group holds the socket.
bool groupHolds(pid_t group, unsigned long inode)
{
    // The links in /proc/<pid>/fd name a socket this way, which ties the inode from the TCP table
    // to a process.
    const std::string socket = "socket:[" + std::to_string(inode) + "]";
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream statFile(process.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // The program name stands in parentheses and may itself hold spaces or ")", so parsing
        // starts after the last one: "42 (a) b) S 1 42" leaves state S, parent 1, group 42.
        const size_t end = stat.rfind(')');
        // A process that ended since the listing leaves an empty line and is passed over.
        if (end == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end + 1));
        std::string state;
        long parent = 0, processGroup = 0;
        fields >> state >> parent >> processGroup;
        if (processGroup != group)
            continue;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", error)) {
            char target[64] = {};
            // readlink() adds no terminating zero, so the length it returns bounds the comparison.
            const ssize_t n = ::readlink(fd.path().c_str(), target, sizeof target - 1);
            if (n > 0 && socket == std::string(target, static_cast<size_t>(n)))
                return true;
        }
    }
    return false;
}

} // namespace

ServerProcess::ServerProcess(std::vector<std::string> argv, std::filesystem::path outputFile,
                             std::chrono::milliseconds gracePeriod)
    : m_Argv(std::move(argv))
    , m_OutputFile(std::move(outputFile))
    , m_GracePeriod(gracePeriod)
{
}

// Can block for the grace period while the server shuts down.
ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::start()
{
    if (m_Pid > 0)
        throw std::logic_error("server process already started");
    // Everything the child needs is made before fork: only async-signal-safe calls after it.
    std::vector<char*> args;
    for (std::string& arg : m_Argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    // Appending keeps the output of an earlier start() on the same file. The descriptor itself
    // closes at exec, but the copies dup2() makes stay open as stdout and stderr.
    const int out = ::open(m_OutputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0)
        throw std::runtime_error("cannot open " + m_OutputFile.string() + ": " + std::strerror(errno));
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out);
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    // Both child and parent call setpgid(), so the group exists whichever runs first and kill()
    // can rely on it. On Linux the death signal follows the thread that forked, so start() belongs
    // on a thread that outlives the server.
    if (pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no signal would come any more; the
        // changed parent PID shows that case.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        // Blocked and ignored signals are inherited through exec. A server started with SIGTERM
        // blocked would not react to stop().
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(args[0], args.data());
        // Reached only when execv() failed. The message lands in the output file, and _exit()
        // keeps the test program's exit handlers and buffered output from running a second time in
        // the child.
        const char message[] = "exec failed\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
    ::close(out);
    ::setpgid(pid, pid);
    m_Pid = pid;
}

bool ServerProcess::waitForPort(unsigned short port, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!running())
            return false;
        // The port may have been taken by a server of another test meanwhile (this one then
        // fails to listen and ends): only a listener of this server's processes counts.
        if (connectsTo(port)) {
            const unsigned long inode = listenerInode(port);
            // Inode 0 means the table shows no listener on exactly this address, so the accepted
            // connection alone has to do. The child's PID is also its group's number.
            if (inode == 0 || groupHolds(m_Pid, inode))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Not a mere query: it reaps a child that has exited and sets m_Pid to -1, so pid() no longer
// gives the old number.
bool ServerProcess::running()
{
    if (m_Pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Pid = -1;
        return false;
    }
    return true;
}

void ServerProcess::stop()
{
    if (!running())
        return;
    // SIGTERM goes to the server alone, not to its group. Polling ends the wait as soon as it
    // exits; one that outlasts the grace period falls through to kill().
    if (m_GracePeriod.count() > 0) {
        ::kill(m_Pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + m_GracePeriod;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    kill();
}

void ServerProcess::kill()
{
    // This guard is vital: with m_Pid at -1 the second call below would be kill(-1, SIGKILL),
    // which hits every process the user may signal.
    if (m_Pid <= 0)
        return;
    ::kill(-m_Pid, SIGKILL);
    ::kill(m_Pid, SIGKILL);
    // SIGKILL cannot be caught, so waiting without a time limit is acceptable, and it leaves no
    // zombie.
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
}

std::string ServerProcess::output() const
{
    return readTextFile(m_OutputFile);
}

unsigned short freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    // The port stays 0, which makes bind() pick a free one; getsockname() then reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("no free loopback port: ") + std::strerror(errno));
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

std::unique_ptr<ServerProcess> startOnFreePorts(
    const std::string& name, size_t portCount,
    const std::function<ServerLaunch(const std::vector<unsigned short>& ports)>& prepare,
    const std::vector<unsigned short>& wanted)
{
    constexpr int Attempts = 5;
    std::string failure;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::vector<unsigned short> ports;
        // The wanted ports are used whole or not at all: with portCount 2, {5000, 0} is ignored
        // and both ports are picked anew. Later attempts ignore them too, as one of them may be
        // the port that was taken.
        if (attempt == 0 && wanted.size() == portCount && std::find(wanted.begin(), wanted.end(), 0) == wanted.end())
            ports = wanted;
        while (ports.size() < portCount) {
            const unsigned short port = freeLoopbackPort();
            // Each picked port is released again at once, so the system may offer the same one
            // twice.
            if (std::find(ports.begin(), ports.end(), port) == ports.end())
                ports.push_back(port);
        }
        // Runs once per attempt, so prepare must be able to replace the configuration it wrote
        // before.
        ServerLaunch launch = prepare(ports);
        std::vector<std::filesystem::path> logs{launch.outputFile};
        logs.insert(logs.end(), launch.logs.begin(), launch.logs.end());
        // start() appends, and the logs are searched below for the reason of the failure, so a
        // line left from an earlier attempt would cause a false retry.
        for (const auto& log : logs)
            std::filesystem::remove(log);

        auto process = std::make_unique<ServerProcess>(launch.argv, launch.outputFile, launch.gracePeriod);
        process->start();
        bool listening = true;
        for (unsigned short port : ports)
            listening = listening && process->waitForPort(port);
        if (listening)
            return process;
        // Ends the server before its logs are read, so that they are complete, and frees the ports
        // it did get.
        process->kill();

        failure = name + " did not start on 127.0.0.1 port";
        for (unsigned short port : ports)
            failure += " " + std::to_string(port);
        for (const auto& log : logs)
            failure += "\n--- " + log.string() + " ---\n" + readTextFile(log);
        // The log text decides: without this message a new attempt with other ports is not made.
        if (failure.find("Address already in use") == std::string::npos)
            break;
    }
    throw std::runtime_error(failure);
}

} // namespace TestSupport
