// The real program writes its log file through the Qt message handler with its own pattern.
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// Copies the whole file through its stream buffer. A file that can't be opened yields an empty
// text and no error, so a missing log shows up in the callers' searches for expected lines.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramLogFile, LinesCarryFunctionAndLineOfTheirSource)
{
    TestSupport::TempDir home("tessel-log-file");
    TestSupport::TesselProcess program(home.path());
    program.start();
    ASSERT_TRUE(program.waitForOutput("Application initialization is complete.")) << program.output();
    const std::string log = readFile(program.dataHome() / "korvel/tessel/logs/Tessel.log");
    // The [0-9]+ accepts whatever source line the message comes from, so edits to the program that
    // shift lines don't break the test, while category, function name and version must match
    // exactly.
    EXPECT_TRUE(std::regex_search(
        log, std::regex(" app\\.ui Application::initialize:[0-9]+: Application initialization is complete\\. "
                        "User agent is: Tessel/3\\.2\\.2 \\(")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(" app\\.ui\\.prod Application::Application:[0-9]+: Tessel App Version: 3\\.2\\.2\n")))
        << log;
    EXPECT_EQ(program.terminate(), std::optional<int>(0));
}

TEST(ProgramLogFile, CallUrlsAmongTheStartArgumentsAreDroppedWithoutASession)
{
    TestSupport::TempDir home("tessel-call-urls");
    TestSupport::TesselProcess program(home.path());
    program.start({"--tel:5551234", "--NIMBRA:bob", "--Tel:5550000"});
    ASSERT_TRUE(program.waitForOutput("Application initialization is complete.")) << program.output();
    // Waiting for the refusal of the second argument gives the first one time to be handled too,
    // before the output is copied. The upper-case --NIMBRA: is recognised here, unlike --Tel:
    // below.
    ASSERT_TRUE(program.waitForOutput("Can't handle Call Uri: NIMBRA:bob")) << program.output();
    const std::string output = program.output();
    EXPECT_NE(output.find("Handling url: --tel:5551234\n"), std::string::npos) << output;
    // The refusal names the URL without its two dashes: --tel:5551234 is handled, tel:5551234 is
    // refused.
    EXPECT_NE(output.find("Can't handle Call Uri: tel:5551234\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Handling url: --Tel:5550000"), std::string::npos) << "the tel prefix keeps its case";
    EXPECT_EQ(program.terminate(), std::optional<int>(0));
}

TEST(ProgramLogFile, LoggingSwitchedOffStaysOffAfterARestart)
{
    TestSupport::TempDir home("tessel-logging-off");
    TestSupport::TesselProcess first(home.path(), "first.log");
    first.start();
    ASSERT_TRUE(first.waitForOutput("Application initialization is complete.")) << first.output();

    // The user switches basic logging off in the settings while the program runs.
    const std::filesystem::path dataFolder = first.dataHome() / "korvel/tessel";
    // A second settings object on the program's own ini file plays the user's part. The key
    // changes while the first process still runs, so the new value also has to survive that
    // process's shutdown.
    Ulm::Setting::ApplicationSettings store;
    store.setFile(QString::fromStdString((dataFolder / "application_setting.ini").string()));
    EXPECT_TRUE(store.contains(48)) << "the first start keeps its logging choice in the data folder";
    EXPECT_TRUE(store.value(48).toBool());
    store.setValue(48, false);
    EXPECT_EQ(first.terminate(), std::optional<int>(0));
    // Read after the first process has ended, so that lines logged during its shutdown are
    // included; this text is the yardstick for the comparison at the end.
    const std::string logAfterFirst = readFile(dataFolder / "logs/Tessel.log");
    ASSERT_NE(logAfterFirst.find("Logging initialized"), std::string::npos) << logAfterFirst;

    TestSupport::TesselProcess second(home.path(), "second.log");
    second.start();
    // Silent as it is, the second start shows itself by the lock it holds for its lifetime, taken
    // after logging was decided.
    const std::filesystem::path lock = dataFolder / "Tessel-{632A3482-0302-4882-8842-11A40901DF3B}.lock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Stops early when the process is gone and at the latest after 60 seconds; the assertion after
    // the loop then fails and prints the output.
    while (!std::filesystem::exists(lock) && second.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(lock)) << second.output();
    EXPECT_EQ(second.terminate(), std::optional<int>(0));

    EXPECT_EQ(second.output().find("Logging initialized"), std::string::npos) << second.output();
    EXPECT_EQ(readFile(dataFolder / "logs/Tessel.log"), logAfterFirst) << "nothing more is logged";
    Ulm::Setting::ApplicationSettings reread;
    reread.setFile(store.file());
    // The fallback is true, so a lost key would read as true and fail here; a stored false is what
    // passes.
    EXPECT_FALSE(reread.value(48, true).toBool()) << "the start keeps the stored choice";
}

} // namespace
