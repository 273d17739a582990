// The program's life in real processes against the simulated back end: call links that second
// starts (or any local process of the user) hand to a signed-in instance, a link given at start
// across sign-ins, the ways the program ends, and what sign-out and quit leave of the carrier's
// user data in the settings file.
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <arpa/inet.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// How long a started program may take to reach a line or to end: a program under the sanitizers
// with full stacks, on a machine whose every core is busy, takes several times a quiet one's.
constexpr auto kLongest = std::chrono::minutes(5);

using TestSupport::TesselProcess;
namespace fs = std::filesystem;

const char* const kSignedIn = "< Application::cbSessionOpened";
const char* const kRecorded = "core: handleTelAndCalltoUrl [";

// The addresses the session's controller was given, in order.
std::vector<std::string> recordedAddresses(const std::string& output)
{
    std::vector<std::string> result;
    for (size_t at = output.find(kRecorded); at != std::string::npos; at = output.find(kRecorded, at + 1)) {
        const size_t begin = at + std::strlen(kRecorded);
        const size_t end = output.find("]\n", begin);
        result.push_back(output.substr(begin, end - begin));
    }
    return result;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

fs::path writeScenario(const TestSupport::TempDir& home, const std::string& name, const std::string& lines)
{
    const fs::path path = home.path() / name;
    TestSupport::writeTextFile(path, "[scenario]\nrememberedSignIn=true\nstepDelayMs=300\n" + lines);
    return path;
}

// Writes one framed message to the running instance's socket, as any local process of the user
// could; the length field may claim more than follows.
bool sendRaw(const fs::path& home, const std::string& text, uint32_t claimedLength)
{
    const std::string path = (home / ("qtsingleapp-Tessel_Korvel-" + std::to_string(::getuid()))).string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    const uint32_t length = htonl(claimedLength);
    std::string frame(reinterpret_cast<const char*>(&length), 4);
    frame += text;
    size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    char ack[3];
    ::recv(fd, ack, sizeof(ack), 0);
    ::close(fd);
    return true;
}

TEST(LifecycleProcess, SecondStartsDialOnlyTheValidCallLinksOfTheirOwnArguments)
{
    TestSupport::TempDir home("tessel-call-links");
    TesselProcess first(home.path(), "first.log");
    first.setEnv("ULM_SIMULATOR_SCENARIO", writeScenario(home, "scenario.ini", "").string());
    first.start();
    ASSERT_TRUE(first.waitForOutput(kSignedIn, kLongest)) << first.output();

    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> dialled;
    };
    const Case cases[] = {
        // A link ends where its own argument ends.
        {{"--tel:123", "--foo"}, {"123"}},
        // Both schemes in one message: each link once, neither holding the other.
        {{"--tel:2145550101", "--callto:2145550102"}, {"2145550101", "2145550102"}},
        {{"--tel:214 555 0103"}, {"2145550103"}},
        {{"--tel:%2B1%20214%20555%200104"}, {"+12145550104"}},
        {{"--tel:///214/555/0107"}, {"2145550107"}},
        {{"--callto:sip:bob@example.com"}, {"sip:bob@example.com"}},
        // Nothing is dialled (and nothing shown) for these.
        {{"--tel:555CALLME"}, {}},
        {{"--callto:sip:bob@@example.com"}, {}},
        {{"--callto:sip:"}, {}},
        {{"--tel:"}, {}},
        {{"--TEL:2145550105"}, {}},
        {{"--Nimbra:meet/123"}, {}},
        {{"/lync", "--tel:2145550106"}, {}},
        {{"--tel:2145550108\x01"}, {}},
    };
    std::vector<std::string> expected;
    int n = 0;
    for (const Case& c : cases) {
        TesselProcess second(home.path(), "second-" + std::to_string(n++) + ".log");
        second.start(c.arguments);
        EXPECT_EQ(second.waitForExit(kLongest), std::optional<int>(0)) << second.output();
        expected.insert(expected.end(), c.dialled.begin(), c.dialled.end());
    }

    // Messages no start of the program writes: empty, the activation in capitals, one over the
    // program's length limit and one whose frame claims more than the socket takes.
    EXPECT_TRUE(sendRaw(home.path(), "", 0));
    EXPECT_TRUE(sendRaw(home.path(), "ACTIVATE!", 9));
    const std::string overLimit = "x --tel:2145550109 " + std::string(9000, 'a');
    EXPECT_TRUE(sendRaw(home.path(), overLimit, uint32_t(overLimit.size())));
    EXPECT_TRUE(sendRaw(home.path(), "--tel:2145550110", 0x7fffffff));

    // A last link marks the end: everything before it has been handled.
    TesselProcess marker(home.path(), "marker.log");
    marker.start({"--tel:2145550100"});
    EXPECT_EQ(marker.waitForExit(kLongest), std::optional<int>(0)) << marker.output();
    expected.push_back("2145550100");
    ASSERT_TRUE(first.waitForOutput(std::string(kRecorded) + "2145550100]", kLongest))
        << first.output();

    const std::string output = first.output();
    EXPECT_EQ(recordedAddresses(output), expected) << output;
    EXPECT_NE(output.find("AppRegistry::activate"), std::string::npos);
    EXPECT_NE(output.find("AppRegistry: message of"), std::string::npos);
    // An invalid link shows nothing; the session's controller accepted every valid one.
    EXPECT_EQ(output.find("Invalid Link"), std::string::npos);
    EXPECT_EQ(first.terminate(kLongest), std::optional<int>(0)) << first.output();
}

// A second start's link while nobody is signed in is dropped; the link that started the program
// still waits for the sign-in and is dialled then.
TEST(LifecycleProcess, LinkOfASecondStartBeforeTheSignInLeavesTheStartLinkWaiting)
{
    TestSupport::TempDir home("tessel-waiting-link");
    TesselProcess first(home.path(), "first.log");
    first.setEnv("ULM_SIMULATOR_SCENARIO", writeScenario(home, "scenario.ini", "delayMs=4000\n").string());
    first.start({"--tel:5551234"});
    ASSERT_TRUE(first.waitForOutput("Can't handle Call Uri: tel:5551234", kLongest)) << first.output();
    TesselProcess second(home.path(), "second.log");
    second.start({"--tel:5559999"});
    EXPECT_EQ(second.waitForExit(kLongest), std::optional<int>(0)) << second.output();
    ASSERT_TRUE(first.waitForOutput("Can't handle Call Uri: tel:5559999", kLongest)) << first.output();
    ASSERT_TRUE(first.waitForOutput(kSignedIn, kLongest)) << first.output();
    ASSERT_TRUE(first.waitForOutput(kRecorded, kLongest)) << first.output();
    EXPECT_EQ(recordedAddresses(first.output()), std::vector<std::string>{"5551234"}) << first.output();
    EXPECT_EQ(first.terminate(kLongest), std::optional<int>(0)) << first.output();
}

TEST(LifecycleProcess, LinkGivenAtStartIsDialledOnceAcrossSignInsAndTheProgramEndsCleanly)
{
    TestSupport::TempDir home("tessel-start-link");
    TesselProcess program(home.path());
    program.setEnv("ULM_SIMULATOR_SCENARIO",
                   writeScenario(home, "scenario.ini", "steps=signout,signin,quit\n").string());
    program.start({"--tel:2145550111"});
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(90)), std::optional<int>(0)) << program.output();

    const std::string output = program.output();
    EXPECT_EQ(recordedAddresses(output), std::vector<std::string>{"2145550111"}) << output;
    // start, sign-in, main window, sign-out, sign-in again, main window again, quit.
    EXPECT_EQ(occurrences(output, "createAndShowMainWindow: "), 2u) << output;
    EXPECT_EQ(occurrences(output, "Starting logout. quitting: no"), 1u) << output;
    EXPECT_EQ(occurrences(output, "Starting logout. quitting: yes"), 1u) << output;
    EXPECT_EQ(occurrences(output, "core: signing out"), 1u) << output;
    EXPECT_EQ(occurrences(output, "Called destruct ~MainWindow"), 2u) << output;
    EXPECT_EQ(occurrences(output, "> Application::~Application"), 1u) << output;
    EXPECT_EQ(occurrences(output, "< Application::~Application"), 1u) << output;
}

TEST(LifecycleProcess, QuitSigtermAndTheCoresCloseRequestEachEndWithZeroAndOneTeardown)
{
    struct Case {
        const char* name;
        const char* steps;
        bool sigterm;
        const char* line;
        // What the output shows before the signal is sent.
        const char* before = kSignedIn;
    };
    const Case cases[] = {
        {"quit", "steps=quit\n", false, "Starting logout. quitting: yes"},
        {"core asks to close", "steps=closeApplication\n", false, "Force quitting the application"},
        {"SIGTERM", "", true, nullptr},
        // Without a notification area (the offscreen desktop has none) closing the main window
        // quits, and so does Ctrl+Q.
        {"main window closed", "steps=closeMainWindow\n", false, "Starting logout. quitting: yes"},
        {"Ctrl+Q", "steps=pressCtrlQ\n", false, "Starting logout. quitting: yes"},
        // The calling window, the call's ringer and its session are torn down with the call up.
        {"SIGTERM during a call", "sessions=incomingCall:Ann Lee,answer,wait\n", true, nullptr,
         "core: session script done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir home("tessel-ending");
        TesselProcess program(home.path());
        program.setEnv("ULM_SIMULATOR_SCENARIO", writeScenario(home, "scenario.ini", c.steps).string());
        program.start();
        std::optional<int> code;
        if (c.sigterm) {
            ASSERT_TRUE(program.waitForOutput(c.before, kLongest)) << program.output();
            code = program.terminate(kLongest);
        } else {
            code = program.waitForExit(kLongest);
        }
        EXPECT_EQ(code, std::optional<int>(0)) << program.output();
        const std::string output = program.output();
        if (c.line) {
            EXPECT_EQ(occurrences(output, c.line), 1u) << output;
            // One quit road: the core hears of it once.
            EXPECT_EQ(occurrences(output, "core: quit requested"), 1u) << output;
        }
        EXPECT_EQ(occurrences(output, "~TesselApplication"), 1u) << output;
        EXPECT_EQ(occurrences(output, "> Application::~Application"), 1u) << output;
        EXPECT_EQ(occurrences(output, "< Application::~Application"), 1u) << output;
    }
}

// The signed-in demo, with both libraries' simulated clients and their threads, started and ended
// twenty times in a row, each time in the next of the ways a user or the system ends it: the Exit
// menu item, Ctrl+Q, SIGTERM, the main window's close button. Every run ends with code 0 after one
// teardown, and nothing outlives what it touches (no signal caught, no sanitizer report).
TEST(LifecycleProcess, TheSignedInDemoEndsCleanlyTwentyTimesInARow)
{
    struct Road {
        const char* name;
        const char* steps;
        bool sigterm;
    };
    const Road roads[] = {
        {"Exit", "steps=quit\n", false},
        {"Ctrl+Q", "steps=pressCtrlQ\n", false},
        {"SIGTERM", "", true},
        {"main window closed", "steps=closeMainWindow\n", false},
    };
    TestSupport::TempDir home("tessel-quit-20");
    for (int run = 0; run < 20; ++run) {
        const Road& road = roads[run % 4];
        SCOPED_TRACE(std::string("run ") + std::to_string(run + 1) + ": " + road.name);
        TesselProcess program(home.path(), "tessel-" + std::to_string(run) + ".log");
        // The demo as ./run starts it: demo data, both libraries loaded and provisioned.
        program.setEnv("ULM_SIMULATOR_DEMO", "1");
        program.setEnv("ULM_SIMULATOR_SCENARIO",
                       writeScenario(home, "scenario-" + std::to_string(run) + ".ini", road.steps).string());
        program.start();
        std::optional<int> code;
        if (road.sigterm) {
            // Ended once the libraries are up too (the scripted roads end 300 ms after the
            // sign-in, while the libraries may still be coming up).
            ASSERT_TRUE(program.waitForOutput(kSignedIn, std::chrono::seconds(120))) << program.output();
            ASSERT_TRUE(program.waitForOutput("voicemail library: provisioned", std::chrono::seconds(120)))
                << program.output();
            ASSERT_TRUE(program.waitForOutput("messaging library: provisioned", std::chrono::seconds(120)))
                << program.output();
            code = program.terminate(std::chrono::seconds(120));
        } else {
            code = program.waitForExit(std::chrono::seconds(120));
        }
        const std::string output = program.output();
        ASSERT_EQ(code, std::optional<int>(0)) << output;
        EXPECT_EQ(occurrences(output, kSignedIn), 1u) << output;
        EXPECT_EQ(occurrences(output, "< Application::~Application"), 1u) << output;
        EXPECT_EQ(occurrences(output, "caught signal"), 0u) << output;
        EXPECT_EQ(occurrences(output, "Sanitizer"), 0u) << output;
    }
}

QString carrierValue(const fs::path& home, const char* key)
{
    const fs::path ini = home / ".local/share/korvel/tessel/application_setting.ini";
    QSettings settings(QString::fromStdString(ini.string()), QSettings::IniFormat);
    return settings.value(QLatin1String(key)).toString();
}

// A value of the user information, which the core keeps as application setting 108.
QString userInfoValue(const fs::path& home, const char* key)
{
    const fs::path ini = home / ".local/share/korvel/tessel/application_setting.ini";
    QSettings settings(QString::fromStdString(ini.string()), QSettings::IniFormat);
    return settings.value(QStringLiteral("application/108")).toHash().value(QLatin1String(key)).toString();
}

TEST(LifecycleProcess, QuitKeepsTheCarrierUserDataAndSignOutClearsIt)
{
    TestSupport::TempDir home("tessel-carrier-data");
    {
        TesselProcess program(home.path(), "quit.log");
        program.setEnv("ULM_SIMULATOR_SCENARIO", writeScenario(home, "quit.ini", "steps=quit\n").string());
        program.start();
        EXPECT_EQ(program.waitForExit(kLongest), std::optional<int>(0)) << program.output();
    }
    EXPECT_EQ(carrierValue(home.path(), "krw/AspToken"), "asp-token-1");
    EXPECT_EQ(carrierValue(home.path(), "krw/UlmMEToken"), "me-token-1");
    EXPECT_EQ(userInfoValue(home.path(), "firstName"), "Ada");

    // The next start in the same home signs out, then quits at the sign-in window.
    {
        TesselProcess program(home.path(), "signout.log");
        program.setEnv("ULM_SIMULATOR_SCENARIO",
                       writeScenario(home, "signout.ini", "steps=signout,quit\n").string());
        program.start();
        EXPECT_EQ(program.waitForExit(kLongest), std::optional<int>(0)) << program.output();
        EXPECT_NE(program.output().find("Cleared user data"), std::string::npos) << program.output();
    }
    for (const char* key : {"krw/AspToken", "krw/UlmMEToken", "krw/PrId", "krw/Username", "krw/UserCompany",
                            "krw/E911Status"})
        EXPECT_EQ(carrierValue(home.path(), key), "") << key;
    EXPECT_EQ(carrierValue(home.path(), "krw/DeviceNameChangeStatus"), "false");
    EXPECT_EQ(userInfoValue(home.path(), "firstName"), "");
}

} // namespace
