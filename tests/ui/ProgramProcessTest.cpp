// The real program in real processes: the single-instance hand-over, the exit codes of the
// elevation options, and what a start does to the user's data folder.
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::TesselProcess;
namespace fs = std::filesystem;

// Tests wait for this text before they act on a process. Its absence from the output of a process
// that has ended shows that the start gave up before it was complete.
const char* const kReady = "Application initialization is complete.";

// One first instance lives through all cases, while each case starts a further process on the same
// home folder. That process must end with 0 without becoming ready, and its message must turn up
// in the first one's output.
TEST(ProgramProcess, SecondStartHandsItsArgumentsToTheRunningInstance)
{
    TestSupport::TempDir home("tessel-second-start");
    TesselProcess first(home.path(), "first.log");
    first.start();
    ASSERT_TRUE(first.waitForOutput(kReady)) << first.output();

    const std::string program = TesselProcess::programPath();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // A start without arguments sends the fixed word activate!, any other start its program path
    // and arguments joined by single spaces, in their order and case. Options that are no call
    // URLs, such as --no-fly, travel along as well.
    const Case cases[] = {
        {{}, "activate!"},
        {{"--tel:5551234"}, program + " --tel:5551234"},
        {{"--callto:sip:bob@example.com", "--no-fly", "--OpenGL"},
         program + " --callto:sip:bob@example.com --no-fly --OpenGL"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The counter gives each process its own output file, second-0.log to second-2.log, so the
        // check for the ready text can't be misled by an earlier case.
        TesselProcess second(home.path(), "second-" + std::to_string(n++) + ".log");
        second.start(c.arguments);
        EXPECT_EQ(second.waitForExit(), std::optional<int>(0)) << second.output();
        EXPECT_EQ(second.output().find(kReady), std::string::npos) << "the second start must not run";
        // The line break at the end pins the end of the message: extra arguments after
        // --tel:5551234 would make the search fail.
        EXPECT_TRUE(first.waitForOutput("AppRegistry::onMessageReceived: " + c.message + "\n")) << first.output();
    }
    EXPECT_NE(first.output().find("AppRegistry::activate"), std::string::npos);
    EXPECT_EQ(first.terminate(), std::optional<int>(0));
}

TEST(ProgramProcess, SignInWindowShowsWithoutTheLibrariesOfLaterSteps)
{
    TestSupport::TempDir home("tessel-first-frame");
    TesselProcess program(home.path());
    program.start();
    ASSERT_TRUE(program.waitForOutput("First frame shown")) << program.output();
    // On Linux this file lists everything mapped into the process, shared libraries with their
    // paths, so a library that was loaded can be found by a part of its name. It has to be read
    // while the process still lives.
    const std::string maps = TestSupport::readTextFile("/proc/" + std::to_string(program.pid()) + "/maps");
    // The sign-in window has no menu bar (Quick Controls 1), nothing has gone on the network yet
    // (a network access manager brings the bearer plugins and D-Bus with it), and nothing has
    // played a sound (Qt Multimedia and PulseAudio come with the first media player).
    for (const char* unused : {"libqtquickcontrolsplugin", "/plugins/bearer/", "libQt5DBus", "libQt5Multimedia",
                               "libpulse", "libulm_media"})
        EXPECT_EQ(maps.find(unused), std::string::npos) << unused;
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
}

// Both processes share one home folder, so the second meets whatever the killed one left behind.
// It carries a call URL, which would be lost if it tried to hand over to an instance that no
// longer exists.
TEST(ProgramProcess, KilledInstanceDoesNotBlockTheNextStart)
{
    TestSupport::TempDir home("tessel-killed");
    TesselProcess first(home.path(), "first.log");
    first.start();
    ASSERT_TRUE(first.waitForOutput(kReady)) << first.output();
    first.kill();

    TesselProcess next(home.path(), "next.log");
    next.start({"--tel:5551234"});
    EXPECT_TRUE(next.waitForOutput(kReady)) << next.output();
    // Being ready isn't enough: the process must also stay, since a start that hands over ends by
    // itself.
    EXPECT_TRUE(next.running());
    EXPECT_EQ(next.terminate(), std::optional<int>(0));
}

TEST(ProgramProcess, TwoStartsAtOnceLeaveOneInstance)
{
    TestSupport::TempDir home("tessel-race");
    TesselProcess a(home.path(), "a.log");
    TesselProcess b(home.path(), "b.log");
    a.start();
    b.start();
    // Exactly one of the two hands over and ends with 0; the other runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ends as soon as one of the two is gone. If both still run after 60 seconds, the choice below
    // takes b as the ended one, and the expectation on its exit code decides.
    while (a.running() && b.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Both references follow from the state of a: if a still runs, b is the one that ended,
    // otherwise a is.
    TesselProcess& ended = a.running() ? b : a;
    TesselProcess& running = a.running() ? a : b;
    EXPECT_EQ(ended.waitForExit(), std::optional<int>(0)) << ended.output();
    ASSERT_TRUE(running.waitForOutput(kReady)) << running.output();
    // Neither start had arguments, so the hand-over message is activate!. It shows that the ended
    // process really reached the other one and didn't merely quit.
    EXPECT_TRUE(running.waitForOutput("AppRegistry::onMessageReceived: activate!")) << running.output();
    EXPECT_EQ(running.terminate(), std::optional<int>(0));
}

// A listening socket and a held-looking lock under the names an instance used to take in the
// shared temporary folder, planted by someone else.
class PlantedInstance {
public:
    // Sets up the plant at the path given as base: the socket gets that very name, the lock the
    // same name with .lock appended. Nothing has to accept for a connection to succeed, because
    // the listening socket queues it; wasContacted looks into that queue later.
    explicit PlantedInstance(const fs::path& base)
    {
        // The lock names a living process by its own name, so that it is not stale.
        const fs::path lock = base.string() + ".lock";
        std::string name = TestSupport::readTextFile("/proc/self/comm");
        // The kernel ends the name with a line break, which is cut off here: for "abc\n" the last
        // other character is at index 2, so erasing starts at 3.
        name.erase(name.find_last_not_of('\n') + 1);
        TestSupport::writeTextFile(lock, std::to_string(::getpid()) + "\n" + name + "\n\n");
        // Non-blocking, because the tests expect that nobody connects: a blocking accept in
        // wasContacted would then wait forever.
        m_Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the structure was zeroed above, so
        // the path stays terminated.
        std::strncpy(address.sun_path, base.c_str(), sizeof(address.sun_path) - 1);
        // Binding creates the socket file, so the calls that change its mode and owner have to
        // come after this one.
        EXPECT_EQ(::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
        EXPECT_EQ(::listen(m_Socket, 8), 0);
        ::chmod(base.c_str(), 0777);
        // Giving a file to another user takes root. Under an ordinary account the plant stays
        // owned by the user running the test.
        if (::getuid() == 0) {
            EXPECT_EQ(::chown(base.c_str(), kNobody, kNobody), 0);
            EXPECT_EQ(::chown(lock.c_str(), kNobody, kNobody), 0);
        }
    }
    // Closing ends the listening but leaves the socket file and the lock in the folder, since
    // nothing here unlinks them.
    ~PlantedInstance() { ::close(m_Socket); }

    // True when a start connected to the planted socket.
    bool wasContacted()
    {
        // Takes one waiting connection off the queue, or returns -1 at once when there is none. A
        // connection is therefore reported a single time, and a later call tells about later
        // connections.
        const int client = ::accept(m_Socket, nullptr, nullptr);
        if (client < 0)
            return false;
        ::close(client);
        return true;
    }

    // Owner and group of the planted files when the test runs as root; public because the test
    // below gives its foreign runtime folder to the same user.
    static constexpr uid_t kNobody = 65534;

private:
    int m_Socket = -1;
};

TEST(ProgramProcess, WithoutRuntimeFolderNothingInTheSharedTemporaryFolderIsTrusted)
{
    TestSupport::TempDir home("tessel-no-runtime");
    TestSupport::TempDir temp("tessel-shared-tmp");
    const std::string uid = std::to_string(::getuid());
    // The user id is part of the name, so for user 1000 the plant sits at
    // qtsingleapp-Tessel_Korvel-1000 and must be in place before the first start.
    PlantedInstance planted(temp.path() / ("qtsingleapp-Tessel_Korvel-" + uid));
    if (::getuid() == 0) {
        // The runtime folder Qt would make there, made first by someone else: Qt refuses it.
        const passwd* user = ::getpwuid(::getuid());
        ASSERT_NE(user, nullptr);
        // Without XDG_RUNTIME_DIR, Qt falls back to a folder named runtime- plus the user name in
        // the temporary folder, for root runtime-root.
        const fs::path foreign = temp.path() / (std::string("runtime-") + user->pw_name);
        fs::create_directories(foreign);
        ::chmod(foreign.c_str(), 0777);
        // An assertion, because with the folder still owned by the current user the rest of the
        // test would check a different situation.
        ASSERT_EQ(::chown(foreign.c_str(), PlantedInstance::kNobody, PlantedInstance::kNobody), 0);
    }

    // Both starts get the same home and the same temporary folder, so they can find each other and
    // could both find the plant. The environment has to be set before the process starts, and the
    // process is returned by pointer because it must outlive this function.
    auto start = [&](const std::string& output) {
        auto process = std::make_unique<TesselProcess>(home.path(), output);
        process->unsetEnv("XDG_RUNTIME_DIR");
        process->setEnv("TMPDIR", temp.str());
        process->start({"--tel:5551234"});
        return process;
    };
    auto first = start("first.log");
    ASSERT_TRUE(first->waitForOutput(kReady)) << first->output();
    // Asked after the ready text, when the first process has already decided that it is the
    // running instance; a contact made on the way would be waiting in the queue by now.
    EXPECT_FALSE(planted.wasContacted());

    // The program still is one instance: a second start hands over to the first, not to the plant.
    auto second = start("second.log");
    EXPECT_EQ(second->waitForExit(), std::optional<int>(0)) << second->output();
    EXPECT_TRUE(first->waitForOutput("AppRegistry::onMessageReceived: " + TesselProcess::programPath()
                                     + " --tel:5551234\n"))
        << first->output();
    // The earlier check found the queue empty, so a connection seen here would come from the
    // second start or from later work of the first.
    EXPECT_FALSE(planted.wasContacted());
    EXPECT_EQ(first->terminate(), std::optional<int>(0));
}

// The first three values after the name go to the process as environment variables, the last two
// are what is expected: the exit code and whether an elevated start is attempted.
struct ElevationCase {
    const char* name;
    const char* elevated;
    const char* admin;
    const char* start;
    int exitCode;
    bool elevatedStart;
};

TEST(ProgramProcess, ElevationOptionsEndTheStartWithTheirExitCode)
{
    // The second row shows that a failed elevated start ends with 1. The last two rows set "fail"
    // as well, so their exit code 0 is a further sign that no elevated start was attempted.
    const ElevationCase cases[] = {
        {"administrator, elevated start succeeds", "0", "1", "ok", 0, true},
        {"administrator, elevated start fails", "0", "1", "fail", 1, true},
        {"already elevated", "1", "1", "fail", 0, false},
        {"no administrator", "0", "0", "fail", 0, false},
    };
    for (const ElevationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case keeps the data and the instance of one case away from the
        // next.
        TestSupport::TempDir home("tessel-elevation");
        TesselProcess process(home.path());
        process.setEnv("TESSEL_SIM_ELEVATED", c.elevated);
        process.setEnv("TESSEL_SIM_USER_ADMIN", c.admin);
        process.setEnv("TESSEL_SIM_ELEVATED_START", c.start);
        process.start({"--no-fly", "--enable-outlook-presence"});
        EXPECT_EQ(process.waitForExit(), std::optional<int>(c.exitCode)) << process.output();
        const std::string output = process.output();
        EXPECT_EQ(output.find(kReady), std::string::npos) << "the event loop must never run";
        // Compares found with expected, so a row fails both when the elevated start is missing and
        // when it happens unasked.
        EXPECT_EQ(output.find("Elevated start") != std::string::npos, c.elevatedStart) << output;
        if (c.elevatedStart) {
            EXPECT_NE(output.find(TesselProcess::programPath() + " --no-fly --enable-outlook-presence"),
                      std::string::npos);
        }
    }
}

// A start that ends right after the application object is built (an elevation option for a user
// who is no administrator), to look at what the construction did.
std::string constructOnly(const fs::path& home, const std::map<std::string, std::string>& env = {})
{
    TesselProcess process(home);
    for (const auto& [name, value] : env)
        process.setEnv(name, value);
    process.start({"--enable-s4baddin"});
    const std::optional<int> code = process.waitForExit();
    // A plain expectation, since the asserting form needs a function without a return value. After
    // a wrong exit code the callers still get the output and go on checking the folder.
    EXPECT_EQ(code, std::optional<int>(0)) << process.output();
    return process.output();
}

TEST(ProgramProcess, StartMovesTheOldDataFolderAndMigratesItsSettings)
{
    TestSupport::TempDir home("tessel-data");
    // The two paths differ only in the case of their last two folders, so the move is between two
    // distinct folders on a case-sensitive file system.
    const fs::path oldFolder = home.path() / ".local/share/Korvel/Tessel";
    const fs::path newFolder = home.path() / ".local/share/korvel/tessel";
    fs::create_directories(oldFolder / "logs");
    // One key to migrate and one that has nothing to do with it: api_provider_enabled=true must
    // come out as api_provider_allow_connectors=all, while keep=1 must pass through unchanged.
    TestSupport::writeTextFile(oldFolder / "application_setting.ini",
                               "[security]\napi_provider_enabled=true\n[settings]\nkeep=1\n");
    TestSupport::writeTextFile(oldFolder / "LogConfig.xml", "<stale/>");
    // A hidden file in a subfolder would stay behind if the move skipped names with a leading dot,
    // and the old folder would then still exist.
    TestSupport::writeTextFile(oldFolder / "logs/.hidden", "x");

    const std::string output = constructOnly(home.path());

    EXPECT_FALSE(fs::exists(oldFolder)) << output;
    EXPECT_TRUE(fs::exists(newFolder / "logs/.hidden"));
    EXPECT_FALSE(fs::exists(newFolder / "LogConfig.xml")) << "a stale logging configuration is deleted";
    const std::string settings = TestSupport::readTextFile(newFolder / "application_setting.ini");
    EXPECT_NE(settings.find("api_provider_allow_connectors=all"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("api_provider_enabled"), std::string::npos) << settings;
    EXPECT_NE(settings.find("keep=1"), std::string::npos) << settings;

    // The move happened before logging started; its line still reaches the log file, which
    // like its folders is the user's alone.
    const std::string log = TestSupport::readTextFile(newFolder / "logs/Tessel.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(" app\\.ui Startup::DataFolderMove::run:[0-9]+: Moved data folder "
                                                  + oldFolder.string() + " to " + newFolder.string() + "\n")))
        << log;
    // The mask keeps the group and other bits: mode 0700 leaves nothing and passes, 0750 leaves
    // 050 and fails.
    for (const fs::path& path : {newFolder, newFolder / "logs", newFolder / "logs/Tessel.log"})
        EXPECT_EQ(fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
            << path;
}

// With both folders present nothing is moved or merged, so old.txt stays where it is. The stale
// logging configuration in the new folder is deleted all the same, which shows that this cleanup
// doesn't depend on a move.
TEST(ProgramProcess, StartLeavesTheOldFolderWhenTheNewOneExists)
{
    TestSupport::TempDir home("tessel-data");
    const fs::path oldFolder = home.path() / ".local/share/Korvel/Tessel";
    const fs::path newFolder = home.path() / ".local/share/korvel/tessel";
    fs::create_directories(oldFolder);
    fs::create_directories(newFolder);
    TestSupport::writeTextFile(oldFolder / "old.txt", "old");
    TestSupport::writeTextFile(newFolder / "LogConfig.xml", "<stale/>");

    const std::string output = constructOnly(home.path());

    EXPECT_TRUE(fs::exists(oldFolder / "old.txt")) << output;
    EXPECT_FALSE(fs::exists(newFolder / "old.txt"));
    EXPECT_FALSE(fs::exists(newFolder / "LogConfig.xml"));
    EXPECT_NE(output.find("Tessel App Version: 3.2.2"), std::string::npos) << output;
}

} // namespace

namespace {

TEST(ProgramProcess, OutsideLoggingConfigurationIsIgnored)
{
    TestSupport::TempDir home("tessel-logging");
    // Either variable would show if it took effect: the rule would silence the app categories, and
    // the pattern would put OUTSIDE in front of each message.
    const std::string output = constructOnly(home.path(), {{"QT_LOGGING_RULES", "app.*=false"},
                                                           {"QT_MESSAGE_PATTERN", "OUTSIDE %{message}"}});
    // The program's own pattern, "%{function}:%{line}: %{message}", and its own filter rules.
    EXPECT_TRUE(std::regex_search(output, std::regex("\\nApplication::Application:[0-9]+: Tessel App Version: 3\\.2\\.2\\n")))
        << output;
    // The program prints the variable itself; with the line ending right after the colon, the rule
    // passed in above was gone by then.
    EXPECT_TRUE(std::regex_search(output, std::regex("QT_LOGGING_RULES is set to: \\n"))) << output;
    EXPECT_EQ(output.find("OUTSIDE"), std::string::npos) << output;
}

} // namespace

namespace {

TEST(ProgramProcess, SignedInProgramEndsOnSigtermWithZero)
{
    TestSupport::TempDir home("tessel-signed-in");
    const fs::path scenario = fs::path(home.str()) / "scenario.ini";
    // Written before the start, because the process receives the path of this file through its
    // environment.
    TestSupport::writeTextFile(scenario, "[scenario]\nrememberedSignIn=true\n");
    TesselProcess program(home.str());
    program.setEnv("ULM_SIMULATOR_SCENARIO", scenario.string());
    program.start();
    // This shorter text is also contained in the one awaited next. The second wait, for the form
    // with "< " in front, is what holds the termination back until that line is out.
    ASSERT_TRUE(program.waitForOutput("Application::cbSessionOpened")) << program.output();
    ASSERT_TRUE(program.waitForOutput("< Application::cbSessionOpened")) << program.output();
    const std::optional<int> code = program.terminate();
    // Stops here when no exit code came back, because the next line dereferences the value.
    ASSERT_TRUE(code.has_value()) << program.output();
    EXPECT_EQ(*code, 0) << program.output();
}

} // namespace
