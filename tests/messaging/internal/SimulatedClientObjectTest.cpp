// The simulated client as an object: its configuration and held log lines, its registrations, the
// scripted outcomes parsed from the provision token, and the state check of message operations.

#include "tests/messaging/internal/SimulatedClient.h"

#include "messaging/api/KrMessagingClientFactory.h"
#include "tests/support/SecretSearch.h"

#include <fstream>

namespace MessagingTest {
namespace {

using KorvelMessaging::ActionResult;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::LogLevel;
using KorvelMessaging::Enums::MessagingConnectionInterface;
using KorvelMessaging::Enums::MessagingConnectionState;
using KorvelMessaging::Enums::MessagingConnectionType;
using KorvelMessaging::Enums::ProvisioningCode;
using KorvelMessaging::Enums::ProvisioningState;

// This prefix picks the parser's own lines out of the log, and the expected texts below are built
// from it, so lines written by other methods never enter the comparison.
const std::string P = "KrMessagingClientTest::parseToken: ";
const std::string OwnMdn = "2125550100";

// One row of the table: the token goes to parseToken, the entries are looked up through
// getActionResult, and the lines must equal the parser's log output exactly, so an empty vector
// demands silence.
struct TokenCase {
    const char* name;
    const char* token;
    // Code → {status, delay} expected in the table afterwards (codes not named stay at the default).
    std::map<std::string, std::pair<std::string, int32_t>> entries;
    std::vector<std::string> lines; // Error and Warn lines of the parser, in order
};

// The fixture holds nothing; the test body builds its own SimulatedClient, which the cases
// expecting the default S with 1000 ms depend on.
class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, ValidPartsEnterTheTableAndEveryRejectedPartIsLogged)
{
    const TokenCase& c = GetParam();
    SimulatedClient simulated;
    simulated.client->parseToken(c.token);
    // Lines of one thread arrive in order: once the marker is there, so is every line of the case.
    KorvelMessaging::Utils::Logger::getInstance().error("marker: end of token");
    EXPECT_TRUE(simulated.log.waitFor("marker: end of token"));
    for (const auto& [code, expected] : c.entries) {
        const ActionResult& result = simulated.client->getActionResult(code);
        EXPECT_EQ(result.status, expected.first) << code;
        EXPECT_EQ(result.delay, expected.second) << code;
    }
    // Whole vectors are compared, so an extra, missing or reordered complaint fails as surely as a
    // wrong text.
    EXPECT_EQ(simulated.log.textsContaining(P), c.lines);
}

// Parts are counted from 1, and "IP;S;5," ends in a comma, so its empty part 2 is reported. A
// wrong part count, code or status drops the part and leaves the default S with 1000 ms, while an
// unreadable delay keeps the part with 0. 2147483647 still fits an int32_t; -2147483649 lies one
// below its minimum and becomes 0. The last argument turns each name into a test name, so names
// must stay unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SimulatedClient, TokenTable,
    ::testing::Values(
        TokenCase{"ThreeCodes", "PR;S;0,MC;F;2000,MD;S;500", {{"PR", {"S", 0}}, {"MC", {"F", 2000}}, {"MD", {"S", 500}}}, {}},
        TokenCase{"Empty", "", {}, {P + "part 1 does not contain 3 sub parts"}},
        TokenCase{"TrailingComma", "IP;S;5,", {{"IP", {"S", 5}}}, {P + "part 2 does not contain 3 sub parts"}},
        TokenCase{"WrongPartCounts", "PR;S,IP;S;5;6",
                  {{"PR", {"S", 1000}}, {"IP", {"S", 1000}}},
                  {P + "part 1 does not contain 3 sub parts", P + "part 2 does not contain 3 sub parts"}},
        TokenCase{"UnknownCodes", "pr;S;0,XX;S;5, IP;S;5",
                  {{"PR", {"S", 1000}}, {"IP", {"S", 1000}}},
                  {P + "part 1: action not valid", P + "part 2: action not valid", P + "part 3: action not valid"}},
        TokenCase{"UnknownStatus", "PR;X;10,IP;s;5",
                  {{"PR", {"S", 1000}}, {"IP", {"S", 1000}}},
                  {P + "part 1: status not valid", P + "part 2: status not valid"}},
        TokenCase{"UnreadableDelay", "PR;S;abc,IP;E;",
                  {{"PR", {"S", 0}}, {"IP", {"E", 0}}},
                  {P + "part 1: delay not valid, 0 is being used", P + "part 2: delay not valid, 0 is being used"}},
        TokenCase{"DelayReadAsStol", "IP;S;12ms,GC;F; 7,GM;S;-5,GA;E;+3", {{"IP", {"S", 12}}, {"GC", {"F", 7}}, {"GM", {"S", -5}}, {"GA", {"E", 3}}}, {}},
        TokenCase{"DelayOutside32Bits", "IP;S;99999999999,GC;S;2147483647,GM;S;-2147483649",
                  {{"IP", {"S", 0}}, {"GC", {"S", 2147483647}}, {"GM", {"S", 0}}},
                  {P + "part 1: delay not valid, 0 is being used", P + "part 3: delay not valid, 0 is being used"}},
        TokenCase{"LaterPartWins", "GC;F;0,GC;S;300", {{"GC", {"S", 300}}}, {}},
        TokenCase{"RejectedPartInTheMiddle", "IP;S;1,bad,TP;F;2", {{"IP", {"S", 1}}, {"TP", {"F", 2}}},
                  {P + "part 2 does not contain 3 sub parts"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(SimulatedClient, ProvisionLogsNeitherTheTokenNorAnyOfItsParts)
{
    // The slot carries the login token for the real client: a host may hand a real one over.
    const std::string secret = "Qx9c7EdZ1bS6eI9sP3hH0yJ0bB8nO1oS9uT9fQ0a";
    TestSupport::SecretSearch::remember(secret);
    // The text alone has no comma and no semicolon, so it is one part with one sub part and is
    // rejected as part 1. After the script "IP;S;5," the same text becomes part 2.
    for (const std::string token : {secret, "IP;S;5," + secret}) {
        SCOPED_TRACE(token.size() == secret.size() ? "the token alone" : "a script part before it");
        SimulatedClient simulated;
        // An empty database is enough here, but one has to exist: without testdb.xml provision
        // throws before the test can look at its log.
        simulated.writeTestDb("");
        simulated.client->provision(token, OwnMdn);
        KorvelMessaging::Utils::Logger::getInstance().error("marker: end of provision");
        ASSERT_TRUE(simulated.log.waitFor("marker: end of provision"));
        // The method's own line must still appear once, with a placeholder for the token;
        // otherwise the search below could pass simply because nothing was logged.
        EXPECT_EQ(simulated.log.textsContaining("KrMessagingClientTest::provision: spcToken = <Set>, mdn = " + OwnMdn)
                      .size(),
                  1u);
        // The search covers the complete log, not only the parser's lines, because the token
        // passes through provision as well.
        for (const std::string& line : simulated.log.texts())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        const std::vector<std::string> rejected = simulated.log.textsContaining(P);
        // An assertion rather than an expectation, since rejected[0] is read next and does not
        // exist in an empty vector.
        ASSERT_EQ(rejected.size(), 1u);
        if (token == secret) {
            EXPECT_EQ(rejected[0], P + "part 1 does not contain 3 sub parts");
        } else {
            EXPECT_EQ(rejected[0], P + "part 2 does not contain 3 sub parts");
            // The valid part in front of the rejected one has taken effect: 5 ms instead of the
            // default 1000.
            EXPECT_EQ(simulated.client->getActionResult("IP").status, "S");
            EXPECT_EQ(simulated.client->getActionResult("IP").delay, 5);
        }
    }
}

TEST(SimulatedClient, AllTwentyTwoCodesAreKnownAndALaterTokenKeepsEarlierEntries)
{
    SimulatedClient simulated;
    // The position in this list doubles as the scripted delay, so IP gets 0, MC gets 4 and TP gets
    // 21. Distinct delays show up an entry stored under the wrong code, and F differs from the
    // default S, so an ignored code shows too.
    const std::vector<std::string> codes = {"IP", "PR", "GD", "RS", "MC", "MD", "SM", "GS", "DC", "DM", "MR",
                                            "AR", "GC", "GM", "GA", "UM", "UC", "SA", "AC", "TC", "TS", "TP"};
    std::string token;
    for (size_t i = 0; i < codes.size(); ++i)
        token += (i ? "," : "") + codes[i] + ";F;" + std::to_string(i);
    simulated.client->parseToken(token);
    // The second token names MC alone. It must replace F with 4 ms by E with 2000 ms and leave the
    // other entries as the first token set them.
    simulated.client->parseToken("MC;E;2000");
    for (size_t i = 0; i < codes.size(); ++i) {
        const ActionResult& result = simulated.client->getActionResult(codes[i]);
        EXPECT_EQ(result.status, codes[i] == "MC" ? "E" : "F") << codes[i];
        EXPECT_EQ(result.delay, codes[i] == "MC" ? 2000 : static_cast<int32_t>(i)) << codes[i];
    }
    // A code outside the table is never looked up, but answers the default too.
    EXPECT_EQ(simulated.client->getActionResult("ZZ").status, "S");
    EXPECT_EQ(simulated.client->getActionResult("ZZ").delay, 1000);
}

TEST(SimulatedClient, SplitKeepsEveryEmptyElement)
{
    using Parts = std::vector<std::string>;
    // An empty text yields one empty element rather than none, which is why parsing an empty token
    // complains about part 1.
    EXPECT_EQ(KrMessagingClientTest::splitString("", ','), Parts{""});
    EXPECT_EQ(KrMessagingClientTest::splitString("a", ','), Parts{"a"});
    // Leading, doubled and trailing separators each produce an empty element. The extra
    // parentheses keep the commas inside the braces from being taken as separate macro arguments.
    EXPECT_EQ(KrMessagingClientTest::splitString(",a,,b,", ','), (Parts{"", "a", "", "b", ""}));
    EXPECT_EQ(KrMessagingClientTest::splitString("a;b;c", ','), Parts{"a;b;c"});
}

TEST(SimulatedClient, HeldConstructionLinesReachTheFirstListenerInOrder)
{
    TestSupport::TempDir dir("tessel-simulated");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // client examines the path.
    std::ofstream(dir / "plain-file") << "x";
    // The client is created directly instead of through SimulatedClient, so that no log listener
    // is registered yet and the construction lines have to be held.
    KrMessagingClientTest* client = KrMessagingClientTest::getInstance(
        {{ConfigKey::AttachmentDirectory, (dir / "plain-file").string()}, {ConfigKey::LogLevel, "Loud"}});
    // A configured path that exists but is not a directory is dropped, and the client runs with an
    // empty attachment directory.
    EXPECT_EQ(client->getAttachmentDirectory(), "");
    LogRecorder log;
    client->registerLoggingEvents(&log);
    // The registration line is the last of the five, so waiting for it before collecting
    // guarantees that the held lines have arrived as well.
    const std::vector<std::string> lines =
        [&] {
            EXPECT_TRUE(log.waitForContaining("KrMessagingClientTest::registerLoggingEvents:"));
            return log.textsContaining("KrMessagingClientTest::");
        }();
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("KrMessagingClientTest::ctor:"), std::string::npos);
    EXPECT_EQ(lines[0].rfind("[", 0), 0u) << "with the version tag";
    EXPECT_EQ(lines[1].rfind("KrMessagingClientTest::initConfigMap: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "KrMessagingClientTest::initConfigMap: attachmentDirectory = " + (dir / "plain-file").string());
    EXPECT_EQ(lines[3], "KrMessagingClientTest::initConfigMap: attachmentDirectory is not a directory");
    EXPECT_NE(lines[4].find("KrMessagingClientTest::registerLoggingEvents:"), std::string::npos);

    // A second registration delivers only its own line.
    log.clear();
    client->registerLoggingEvents(&log);
    EXPECT_TRUE(log.waitForContaining("KrMessagingClientTest::registerLoggingEvents:"));
    // Held lines are handed over once: a listener registered later does not get the construction
    // lines again.
    EXPECT_EQ(log.textsContaining("KrMessagingClientTest::").size(), 1u);
    KrMessagingClientTest::deleteInstance();
    // The recorder is a local object registered by its address, so it is passed to stop before the
    // scope ends and destroys it.
    KorvelMessaging::Utils::Logger::getInstance().stop(&log);
}

TEST(SimulatedClient, ConfigurationSetsTheLevelAndKeepsAnExistingDirectory)
{
    TestSupport::TempDir dir("tessel-simulated");
    KrMessagingClientTest* client = KrMessagingClientTest::getInstance(
        {{ConfigKey::AttachmentDirectory, dir.str()}, {ConfigKey::LogLevel, "Debug"}, {ConfigKey::CryptoKey, "k"}});
    EXPECT_EQ(client->getLoggingLevel(), LogLevel::Debug);
    EXPECT_EQ(client->getAttachmentDirectory(), dir.str());
    EXPECT_EQ(client->getClientState(), KorvelMessaging::Enums::ClientState::Ok);
    // A second creation returns the same client and ignores its map.
    EXPECT_EQ(KrMessagingClientTest::getInstance({{ConfigKey::LogLevel, "Error"}}), client);
    EXPECT_EQ(client->getLoggingLevel(), LogLevel::Debug);
    client->setLoggingLevel(LogLevel::Warn);
    EXPECT_EQ(client->getLoggingLevel(), LogLevel::Warn);

    KrMessagingClientTest::deleteInstance();
    // The pair of deletions shows that deleteInstance is not idempotent; callers need exactly one
    // deletion for each creation.
    try {
        KrMessagingClientTest::deleteInstance();
        ADD_FAILURE() << "a second deletion must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Test Messaging Client not already created");
    }
    // Creation works again after a deletion, and the empty directory shows that the earlier
    // client's configuration has not carried over.
    KrMessagingClientTest* fresh = KrMessagingClientTest::getInstance({});
    EXPECT_EQ(fresh->getAttachmentDirectory(), "");
    KrMessagingClientTest::deleteInstance();
}

TEST(SimulatedClient, OneListenerPerKindUntilItIsUnregistered)
{
    SimulatedClient simulated;
    ManagementRecorder second;
    // SimulatedClient already has its management recorder registered, so this second registration
    // must have no effect.
    simulated.client->registerMessageManagementEvents(&second);
    simulated.client->scheduleMessageAdd(KorvelMessaging::Data::KrMessage("M_1", "hi", "2125550111", {"2125550100"}), 0);
    // One added message raises two management events, which is why the counts here and below are 2
    // for a single call.
    ASSERT_TRUE(simulated.management.waitForCount(2));
    // Waiting for idle gives a wrongly accepted second listener time to receive something before
    // its count is checked.
    EXPECT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(second.count(), 0u);

    // The place has to be freed before the new listener can take it; registering first would leave
    // the second recorder without events, as above.
    simulated.client->unregisterMessageManagementEvents(&simulated.management);
    simulated.client->registerMessageManagementEvents(&second);
    simulated.client->scheduleMessageAdd(KorvelMessaging::Data::KrMessage("M_2", "hi", "2125550111", {"2125550100"}), 0);
    EXPECT_TRUE(second.waitForCount(2));
}

TEST(SimulatedClient, MessageOperationsNeedProvisioningAndBothLinks)
{
    SimulatedClient simulated;
    KrMessagingClientTest& client = *simulated.client;
    // Turns the guard's outcome into a text: empty when the operation is allowed, otherwise the
    // exception's message.
    const auto refused = [&] {
        try {
            client.checkOperationState("sendMessage");
            return std::string();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
    };
    EXPECT_EQ(refused(), "Invalid Provisioning/MessagingConnection State");
    EXPECT_TRUE(simulated.log.waitFor(
        "KrMessagingClientTest::sendMessage: Invalid Provisioning/MessagingConnection State: provisioningState = "
        "Unprovisioned, msaMessagingConnectionState = Disconnected, nimMessagingConnectionState = Disconnected, "
        "msaMessagingConnectStateValid = 0, nimMessagingConnectStateValid = 0"));

    // The states change only when their events fire.
    client.scheduleProvisioning(ProvisioningState::Provisioned, ProvisioningCode::Ok, 0, "", "");
    client.scheduleMessagingConnection(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                       MessagingConnectionState::NotActive, 0); // never scheduled
    client.scheduleMessagingConnection(MessagingConnectionType::NIM, MessagingConnectionInterface::MQTT,
                                       MessagingConnectionState::Connected, 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // Provisioned with NIM connected is still not enough, because the MSA link has no connected
    // state yet; both links are required.
    EXPECT_EQ(refused(), "Invalid Provisioning/MessagingConnection State");

    client.scheduleMessagingConnection(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                       MessagingConnectionState::Connected, 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(refused(), "");
    // The guard logs its findings when it passes too, this time with both validity flags at 1.
    EXPECT_TRUE(simulated.log.waitFor(
        "KrMessagingClientTest::sendMessage: msaMessagingConnectionState = Connected, nimMessagingConnectionState = "
        "Connected, msaMessagingConnectStateValid = 1, nimMessagingConnectStateValid = 1"));
}

TEST(SimulatedClient, UnprovisionedEventClearsTheNumber)
{
    SimulatedClient simulated;
    // The number is set directly, so the test depends on the events alone and not on a
    // provisioning run.
    simulated.client->setMdn("2125550100");
    simulated.client->scheduleProvisioning(ProvisioningState::ProvisionError, ProvisioningCode::Error, 0, "Bad", "");
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(simulated.client->getProvisioningState(), ProvisioningState::ProvisionError);
    // A provisioning error keeps the number; only the Unprovisioned event below empties it.
    EXPECT_EQ(simulated.client->getMdn(), "2125550100");
    simulated.client->scheduleProvisioning(ProvisioningState::Unprovisioned, ProvisioningCode::Ok, 0, "", "");
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(simulated.client->getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(simulated.client->getMdn(), "");
}

} // namespace
} // namespace MessagingTest
