// Start-up of the program beside the smallest Qt Quick program: the time from exec to the first
// frame of the first window, and the peak resident memory up to then. Tessel (its sign-in window on
// the stand-in engine) and qmlscene showing one rectangle start in turn, each in a process of its
// own with the same platform (offscreen, software scene graph), so the ratio compares like with
// like on a machine whose load changes between runs.
#include "bench/ProgramHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kFirstFrame = "First frame shown";

struct Start {
    double milliseconds = 0;
    double peakRssMb = 0;
};

fs::path makeFolder(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// VmHWM of a running process, in MB.
double peakRssMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Starts the program with a home of its own, waits for the first frame on its output (after the
// marks, in their order, when there are any), takes its peak memory and ends it.
Start measure(const std::vector<std::string>& command, const fs::path& home,
              const std::vector<std::string>& env = {}, const std::vector<std::string>& marks = {})
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const Clock::time_point begin = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        useProgramHome(home);
        for (const std::string& variable : env)
            ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);

    Start start;
    std::string output;
    // Where the first frame is looked for: after the last mark seen.
    auto frameShown = [&output, &marks] {
        size_t from = 0;
        for (const std::string& mark : marks) {
            from = output.find(mark, from);
            if (from == std::string::npos)
                return false;
        }
        return output.find(kFirstFrame, from) != std::string::npos;
    };
    const Clock::time_point deadline = begin + std::chrono::seconds(30);
    while (!frameShown()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
    }
    const bool shown = frameShown();
    start.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    start.peakRssMb = peakRssMb(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    if (!shown)
        throw std::runtime_error("no first frame from " + command[0] + ":\n" + output);
    return start;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string tesselProgram()
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin/Tessel").string();
}

std::string qmlscene()
{
    for (const char* candidate : {"/usr/lib/qt5/bin/qmlscene", "/usr/lib/x86_64-linux-gnu/qt5/bin/qmlscene"}) {
        if (fs::exists(candidate))
            return candidate;
    }
    throw std::runtime_error("qmlscene is not installed (Debian package qmlscene)");
}

// qmlscene's scene: one rectangle that logs its window's first frame.
void writeRectangle(const fs::path& file)
{
    std::ofstream(file) << "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                           "Rectangle {\n    id: root\n    width: 400; height: 300; color: \"steelblue\"\n"
                           "    Connections {\n        target: root.Window.window\n"
                           "        function onFrameSwapped() { console.log(\"First frame shown\") }\n"
                           "    }\n}\n";
}

void StartToFirstFrame(benchmark::State& state)
{
    const fs::path tesselHome = makeFolder("startup-tessel");
    const fs::path sceneHome = makeFolder("startup-qmlscene");
    const fs::path rectangle = sceneHome / "rectangle.qml";
    writeRectangle(rectangle);
    const std::vector<std::string> tessel = {tesselProgram()};
    const std::vector<std::string> scene = {qmlscene(), rectangle.string()};

    // One start each first: the program's data folder and the caches exist for the measured ones,
    // as on every start but the very first.
    measure(tessel, tesselHome);
    measure(scene, sceneHome);

    // Medians, and the ratio taken pair by pair: a start that meets a burst of load on the shared
    // machine moves a mean by tens of percent, a median hardly.
    std::vector<double> tesselMs, sceneMs, timeRatios, tesselMb, sceneMb, rssRatios;
    for (auto _ : state) {
        const Start t = measure(tessel, tesselHome);
        const Start q = measure(scene, sceneHome);
        state.SetIterationTime((t.milliseconds + q.milliseconds) / 1000.0);
        tesselMs.push_back(t.milliseconds);
        sceneMs.push_back(q.milliseconds);
        timeRatios.push_back(t.milliseconds / q.milliseconds);
        tesselMb.push_back(t.peakRssMb);
        sceneMb.push_back(q.peakRssMb);
        rssRatios.push_back(t.peakRssMb / q.peakRssMb);
    }
    state.counters["tessel_ms"] = median(tesselMs);
    state.counters["qmlscene_ms"] = median(sceneMs);
    state.counters["time_ratio"] = median(timeRatios);
    state.counters["tessel_rss_MB"] = median(tesselMb);
    state.counters["qmlscene_rss_MB"] = median(sceneMb);
    state.counters["rss_ratio"] = median(rssRatios);
    fs::remove_all(tesselHome);
    fs::remove_all(sceneHome);
}
BENCHMARK(StartToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo: the program signs in by itself (a remembered device on the stand-in engine, the two
// libraries' simulated clients started with the session) and shows its main window; the time to
// that window's first frame, beside qmlscene's first frame, in turn.
void DemoMainWindowFirstFrame(benchmark::State& state)
{
    const fs::path tesselHome = makeFolder("startup-demo");
    const fs::path sceneHome = makeFolder("startup-qmlscene");
    const fs::path rectangle = sceneHome / "rectangle.qml";
    writeRectangle(rectangle);
    const std::vector<std::string> tessel = {tesselProgram()};
    const std::vector<std::string> scene = {qmlscene(), rectangle.string()};
    const std::vector<std::string> demo = {"ULM_SIMULATOR_DEMO=1"};
    const std::vector<std::string> mainWindow = {"createAndShowMainWindow"};

    // The first start lays the demo's databases into the data folder; the measured ones find them.
    measure(tessel, tesselHome, demo, mainWindow);
    measure(scene, sceneHome);

    std::vector<double> tesselMs, sceneMs, timeRatios, tesselMb;
    for (auto _ : state) {
        const Start t = measure(tessel, tesselHome, demo, mainWindow);
        const Start q = measure(scene, sceneHome);
        state.SetIterationTime((t.milliseconds + q.milliseconds) / 1000.0);
        tesselMs.push_back(t.milliseconds);
        sceneMs.push_back(q.milliseconds);
        timeRatios.push_back(t.milliseconds / q.milliseconds);
        tesselMb.push_back(t.peakRssMb);
    }
    state.counters["tessel_main_ms"] = median(tesselMs);
    state.counters["qmlscene_ms"] = median(sceneMs);
    state.counters["time_ratio"] = median(timeRatios);
    state.counters["tessel_main_rss_MB"] = median(tesselMb);
    fs::remove_all(tesselHome);
    fs::remove_all(sceneHome);
}
BENCHMARK(DemoMainWindowFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
