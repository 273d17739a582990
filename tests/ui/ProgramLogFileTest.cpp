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

TEST(ProgramLogFile, CallUrlsAmongTheStartArgumentsAreDroppedWithoutASession)
{
    TestSupport::TempDir home("tessel-call-urls");
    TestSupport::TesselProcess program(home.path());
    program.start({"--tel:5551234", "--NIMBRA:bob", "--Tel:5550000"});
    ASSERT_TRUE(program.waitForOutput("Application initialization is complete.")) << program.output();
    ASSERT_TRUE(program.waitForOutput("Can't handle Call Uri: NIMBRA:bob")) << program.output();
    const std::string output = program.output();
    EXPECT_NE(output.find("Handling url: --tel:5551234\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Can't handle Call Uri: tel:5551234\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Handling url: --Tel:5550000"), std::string::npos) << "the tel prefix keeps its case";
    EXPECT_EQ(program.terminate(), std::optional<int>(0));
}

} // namespace
