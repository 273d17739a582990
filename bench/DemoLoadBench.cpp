// The demo program under a long session: the engine's scripted core plays 100 calls (incoming,
// answered, ended) and 100 chats (opened, one message sent through the messaging library, ended)
// while the two libraries' simulated clients deliver their own traffic. Reports the resident
// memory (VmRSS) after the first call and chat and after the last, their ratio (goal: at most
// 1.1), and the longest time the GUI thread was kept from its event loop (goal: at most 100 ms).
//
//     DemoLoadBench [rounds (100)] [step delay ms (40)]
#include "bench/ProgramHome.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double rssMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const int delay = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    std::string pattern = (fs::temp_directory_path() / "demo-load-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 2;
    const fs::path home = pattern;
    // The three numbers the shipped messaging database knows, in turn.
    const char* numbers[] = {"2125550111", "2125550122", "2125550133"};
    std::string steps;
    for (int i = 0; i < rounds; ++i)
        steps += "incomingCall:Caller " + std::to_string(i) + ",answer,end,outgoingChat:" + numbers[i % 3] +
            ",send:Load message " + std::to_string(i) + ",end,";
    steps.pop_back();
    const fs::path scenario = home / "scenario.ini";
    // Waits first (about two seconds, unmeasured): the main window comes up and the libraries
    // connect; their timed traffic arrives during the rounds.
    std::string waits;
    for (int i = 0; i < 2000 / delay; ++i)
        waits += "wait,";
    std::ofstream(scenario) << "[scenario]\ndemo=true\nstepDelayMs=" << delay << "\nsessions=\"" << waits << steps
                            << "\"\n";
    const std::string program = (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin/Tessel").string();

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return 2;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        useProgramHome(home);
        ::setenv("ULM_SIMULATOR_SCENARIO", scenario.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);

    const std::string firstChat = "core: outgoing chat with";
    const std::string done = "core: session script done, longest GUI-thread stall ";
    std::string output;
    double first = 0;
    double last = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60 + rounds * 6 * delay / 1000 * 3);
    while (output.find(done) == std::string::npos && Clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 200) > 0) {
            char buffer[8192];
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            output.append(buffer, static_cast<std::size_t>(got));
        }
        // After the first round's chat has sent and ended.
        if (first == 0 && count(output, firstChat) >= 2)
            first = rssMb(pid);
    }
    // The last round's traffic settles before the second reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    last = rssMb(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    fs::remove_all(home);

    const std::size_t at = output.find(done);
    if (at == std::string::npos || first == 0) {
        std::fprintf(stderr, "the script did not finish:\n%s\n", output.substr(output.size() > 4000 ? output.size() - 4000 : 0).c_str());
        return 1;
    }
    const long stall = std::atol(output.c_str() + at + done.size());
    std::printf("rounds: %d (calls and chats), step delay %d ms\n", rounds, delay);
    std::printf("RSS after the first round: %.1f MB\n", first);
    std::printf("RSS after the last round:  %.1f MB\n", last);
    std::printf("RSS growth: %.3fx (goal: at most 1.1x)\n", last / first);
    std::printf("longest GUI-thread stall: %ld ms (goal: at most 100 ms)\n", stall);
    return 0;
}
