// The search for the tests' secrets in the run's logs: the forms it finds, and a planted secret
// failing a test program's run.

#include "tests/support/RunTool.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <Poco/Base64Encoder.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

namespace {

using TestSupport::SecretSearch::find;

// Embedded NULs are encoded too, which the AUTHENTICATE PLAIN case needs, and the result is one
// unbroken run without '=' at its end.
std::string base64(const std::string& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out, Poco::BASE64_NO_PADDING);
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    // close() writes the last incomplete group: "alice:" and the 17-byte secret make 23 bytes, so
    // the final two would be missing without it.
    encoder.close();
    return out.str();
}

TEST(SecretSearch, FindsEveryFormAndMasksIt)
{
    // The slash and the space are what URL encoding changes: %2F for the slash, and %20 or + for
    // the space, one case each.
    const std::string secret = "Plant3d/Secret 42";
    TestSupport::SecretSearch::remember(secret);
    struct Case {
        std::string line;
        const char* form; // nullptr: no hit
    };
    // Base64 packs three bytes into four characters, so the secret's encoded text depends on its
    // offset modulo 3: offsets 6 and 0 give 0, 7 gives 1 and 2 gives 2.
    const Case cases[] = {
        {"LOGIN alice " + secret, "raw"},
        {"POST /login?password=Plant3d%2FSecret%2042&x=1", "URL-encoded"},
        {"body: user=alice&password=Plant3d%2FSecret+42", "URL-encoded"},
        {"Authorization: Basic " + base64("alice:" + secret), "Base64"},           // secret at offset 6
        {"AUTHENTICATE PLAIN " + base64(std::string("\0alice\0", 7) + secret), "Base64"}, // offset 7
        {"token " + base64("ab" + secret + "tail"), "Base64"},                     // offset 2
        {"token " + base64(secret), "Base64"},                                      // offset 0
        {"password=<hidden> user=alice", nullptr},
        {"Plant3d/Secret 4", nullptr}, // a part of it is not the secret
    };
    for (const Case& c : cases) {
        const auto hits = find(c.line, "a test line");
        if (!c.form) {
            EXPECT_TRUE(hits.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(hits.size(), 1u) << c.line;
        EXPECT_EQ(hits[0].form, c.form) << c.line;
        EXPECT_EQ(hits[0].test, "SecretSearch.FindsEveryFormAndMasksIt");
        EXPECT_NE(hits[0].line.find("<secret>"), std::string::npos) << hits[0].line;
        EXPECT_EQ(hits[0].line.find(secret), std::string::npos) << hits[0].line;
    }
}

TEST(SecretSearch, ShortTextsAreNotKept)
{
    // Four digits turn up by chance in ports and counts, so a text this short must give no hit
    // even after remember().
    TestSupport::SecretSearch::remember("4711");
    EXPECT_TRUE(find("connected to port 4711", "a test line").empty());
}

// Run only inside the child process of the next test: a log file that holds a secret.
TEST(SecretSearchPlanted, DISABLED_LogFileWithASecret)
{
    TestSupport::SecretSearch::remember("planted-Secret-0815");
    TestSupport::TempDir folder("tessel-planted");
    TestSupport::writeTextFile(folder / "client.log", "first line\nlogin token = planted-Secret-0815\n");
}

TEST(SecretSearchPlanted, ASecretInALogFileFailsTheTestProgram)
{
    // The pid names this test binary, where /proc/self would mean the process the shell starts.
    // The exit status is echoed because the checks below see only output text.
    const std::string output =
        TestSupport::runTool("/proc/" + std::to_string(::getpid()) + "/exe --gtest_also_run_disabled_tests "
                             "--gtest_filter=SecretSearchPlanted.DISABLED_LogFileWithASecret 2>&1; echo \"exit code $?\"");
    EXPECT_NE(output.find("SECRET IN LOG: test SecretSearchPlanted.DISABLED_LogFileWithASecret, "), std::string::npos)
        << output;
    EXPECT_NE(output.find("client.log:2 (raw): login token = <secret>\n"), std::string::npos) << output;
    // The planted test makes no check of its own, so the failing status has to come from the
    // search.
    EXPECT_NE(output.find("exit code 1\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("planted-Secret-0815"), std::string::npos) << output;
}

} // namespace
