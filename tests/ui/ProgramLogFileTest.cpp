// The real program writes its log file through the Qt message handler with its own pattern.
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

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
    EXPECT_TRUE(std::regex_search(
        log, std::regex(" app\\.ui Application::initialize:[0-9]+: Application initialization is complete\\. "
                        "User agent is: Tessel/3\\.2\\.2 \\(")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(" app\\.ui\\.prod Application::Application:[0-9]+: Tessel App Version: 3\\.2\\.2\n")))
        << log;
    EXPECT_EQ(program.terminate(), std::optional<int>(0));
}

} // namespace
