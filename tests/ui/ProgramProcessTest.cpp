// The real program in real processes: the single-instance hand-over, the exit codes of the
// elevation options, and what a start does to the user's data folder.
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::TesselProcess;
namespace fs = std::filesystem;

const char* const kReady = "Application initialization is complete.";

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
    const Case cases[] = {
        {{}, "activate!"},
        {{"--tel:5551234"}, program + " --tel:5551234"},
        {{"--callto:sip:bob@example.com", "--no-fly", "--OpenGL"},
         program + " --callto:sip:bob@example.com --no-fly --OpenGL"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TesselProcess second(home.path(), "second-" + std::to_string(n++) + ".log");
        second.start(c.arguments);
        EXPECT_EQ(second.waitForExit(), std::optional<int>(0)) << second.output();
        EXPECT_EQ(second.output().find(kReady), std::string::npos) << "the second start must not run";
        EXPECT_TRUE(first.waitForOutput("AppRegistry::onMessageReceived: " + c.message + "\n")) << first.output();
    }
    EXPECT_NE(first.output().find("AppRegistry::activate"), std::string::npos);
    EXPECT_EQ(first.terminate(), std::optional<int>(0));
}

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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (a.running() && b.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TesselProcess& ended = a.running() ? b : a;
    TesselProcess& running = a.running() ? a : b;
    EXPECT_EQ(ended.waitForExit(), std::optional<int>(0)) << ended.output();
    ASSERT_TRUE(running.waitForOutput(kReady)) << running.output();
    EXPECT_TRUE(running.waitForOutput("AppRegistry::onMessageReceived: activate!")) << running.output();
    EXPECT_EQ(running.terminate(), std::optional<int>(0));
}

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
    const ElevationCase cases[] = {
        {"administrator, elevated start succeeds", "0", "1", "ok", 0, true},
        {"administrator, elevated start fails", "0", "1", "fail", 1, true},
        {"already elevated", "1", "1", "fail", 0, false},
        {"no administrator", "0", "0", "fail", 0, false},
    };
    for (const ElevationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir home("tessel-elevation");
        TesselProcess process(home.path());
        process.setEnv("TESSEL_SIM_ELEVATED", c.elevated);
        process.setEnv("TESSEL_SIM_USER_ADMIN", c.admin);
        process.setEnv("TESSEL_SIM_ELEVATED_START", c.start);
        process.start({"--no-fly", "--enable-outlook-presence"});
        EXPECT_EQ(process.waitForExit(), std::optional<int>(c.exitCode)) << process.output();
        const std::string output = process.output();
        EXPECT_EQ(output.find(kReady), std::string::npos) << "the event loop must never run";
        EXPECT_EQ(output.find("Elevated start") != std::string::npos, c.elevatedStart) << output;
        if (c.elevatedStart)
            EXPECT_NE(output.find(TesselProcess::programPath() + " --no-fly --enable-outlook-presence"),
                      std::string::npos);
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
    EXPECT_EQ(code, std::optional<int>(0)) << process.output();
    return process.output();
}

TEST(ProgramProcess, StartMovesTheOldDataFolderAndMigratesItsSettings)
{
    TestSupport::TempDir home("tessel-data");
    const fs::path oldFolder = home.path() / ".local/share/Korvel/Tessel";
    const fs::path newFolder = home.path() / ".local/share/korvel/tessel";
    fs::create_directories(oldFolder / "logs");
    TestSupport::writeTextFile(oldFolder / "application_setting.ini",
                               "[security]\napi_provider_enabled=true\n[settings]\nkeep=1\n");
    TestSupport::writeTextFile(oldFolder / "LogConfig.xml", "<stale/>");
    TestSupport::writeTextFile(oldFolder / "logs/.hidden", "x");

    const std::string output = constructOnly(home.path());

    EXPECT_FALSE(fs::exists(oldFolder)) << output;
    EXPECT_TRUE(fs::exists(newFolder / "logs/.hidden"));
    EXPECT_FALSE(fs::exists(newFolder / "LogConfig.xml")) << "a stale logging configuration is deleted";
    const std::string settings = TestSupport::readTextFile(newFolder / "application_setting.ini");
    EXPECT_NE(settings.find("api_provider_allow_connectors=all"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("api_provider_enabled"), std::string::npos) << settings;
    EXPECT_NE(settings.find("keep=1"), std::string::npos) << settings;
}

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
    const std::string output = constructOnly(home.path(), {{"QT_LOGGING_RULES", "app.*=false"},
                                                           {"QT_MESSAGE_PATTERN", "OUTSIDE %{message}"}});
    // The program's own pattern, "%{function}:%{line}: %{message}", and its own filter rules.
    EXPECT_TRUE(std::regex_search(output, std::regex("\\nApplication::Application:[0-9]+: Tessel App Version: 3\\.2\\.2\\n")))
        << output;
    EXPECT_TRUE(std::regex_search(output, std::regex("QT_LOGGING_RULES is set to: \\n"))) << output;
    EXPECT_EQ(output.find("OUTSIDE"), std::string::npos) << output;
}

} // namespace
