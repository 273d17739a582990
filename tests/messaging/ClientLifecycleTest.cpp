// The host's view of creating, checking and deleting the real client: the factory, the
// configuration map and the client state.

#include "tests/messaging/ClientHost.h"

#include "messaging/api/KrMessagingClientFactory.h"
#include "tests/support/Certificates.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>

namespace MessagingTest {
namespace {

using KorvelMessaging::IKrMessagingClient;
using KorvelMessaging::Enums::ClientState;
using KorvelMessaging::Enums::ClientType;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::LogLevel;

// The second map asks for Debug on purpose: the same pointer with the level still at Warn shows
// that the first map stands for as long as the client exists.
TEST(ClientFactory, SecondCreateReturnsTheSameClientAndIgnoresItsMap)
{
    Host host(nullptr);
    IKrMessagingClient* first = host.create({{ConfigKey::LogLevel, "Warn"}});
    IKrMessagingClient* second =
        host.factory.createKrMessagingClient(ClientType::Real, {{ConfigKey::LogLevel, "Debug"}});
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getLoggingLevel(), LogLevel::Warn);
    EXPECT_EQ(first->getClientState(), ClientState::Ok);
}

// The type in each message is the one passed to the delete call, not the pointer's own: the real
// client handed over as Test is refused as "not of type Test". A null pointer is refused with a
// cause of its own.
TEST(ClientFactory, DeletionErrorsNameTheTypeAndTheCause)
{
    Host host(nullptr);
    IKrMessagingClient* real = host.create();
    KorvelMessaging::KrMessagingClientFactory factory;

    EXPECT_EQ(messageOf([&] { factory.deleteKrMessagingClient(ClientType::Real, nullptr); }),
              "Unable to delete Real Messaging Client: invalid pointer specified");
    EXPECT_EQ(messageOf([&] { factory.deleteKrMessagingClient(ClientType::Test, real); }),
              "Unable to delete Test Messaging Client: Client not of type Test");
    // Asking for a Test client while the real one exists gives a separate object, which the next
    // refusal relies on.
    IKrMessagingClient* simulated = factory.createKrMessagingClient(ClientType::Test, {});
    ASSERT_NE(simulated, nullptr);
    EXPECT_EQ(messageOf([&] { factory.deleteKrMessagingClient(ClientType::Real, simulated); }),
              "Unable to delete Real Messaging Client: Client not of type Real");
    // The refusal is also logged, in other words than the exception text, and that line reaches
    // the listener registered on the real client.
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClientFactory::deleteKrMessagingClient: Exception deleting Real "
                                     "Messaging Client: Client not of type Real"));

    // Both clients survived the refused deletions.
    EXPECT_EQ(real->getClientState(), ClientState::Ok);
    factory.deleteKrMessagingClient(ClientType::Test, simulated);
}

TEST(ClientFactory, ClientMadeAgainAfterDeletionTakesTheNewMap)
{
    Host host(nullptr);
    host.create({{ConfigKey::LogLevel, "Error"}});
    // Without this deletion the next create would hand back the existing client, still at level
    // Error.
    host.destroy();
    IKrMessagingClient* again = host.create({{ConfigKey::LogLevel, "Info"}});
    EXPECT_EQ(again->getLoggingLevel(), LogLevel::Info);
    EXPECT_EQ(again->getClientState(), ClientState::Ok);
}

// The two provisioning steps the simulated client does not carry are refused as such (not as a
// wrong state or a bad argument, which are logic errors too), each with its Error line, and the
// client goes on serving the host.
TEST(ClientFactory, SimulatedClientRefusesOperationsItDoesNotCarryYet)
{
    KorvelMessaging::KrMessagingClientFactory factory;
    IKrMessagingClient* simulated = factory.createKrMessagingClient(ClientType::Test, {});
    // The recorder lives on this test's stack and no Host looks after it, so it is unregistered by
    // hand before the client is deleted.
    LogRecorder log;
    simulated->registerLoggingEvents(&log);
    simulated->setLoggingLevel(LogLevel::Debug);
    // Each name serves twice: as the trace label and as the method part of the expected log line,
    // such as "KrMessagingClientTest::requestPin: Not Implemented".
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"requestPin", [&] { simulated->requestPin(Mdn, "Desk phone"); }},
        {"getLoginToken", [&] { simulated->getLoginToken(Mdn, "1234"); }},
    };
    for (const auto& [name, operation] : refused) {
        SCOPED_TRACE(name);
        // Both start empty, so an operation that throws nothing fails the two comparisons below
        // instead of passing unnoticed.
        std::string what, type;
        try {
            operation();
        } catch (const std::exception& e) {
            what = e.what();
            // Through a reference, typeid yields the type actually thrown. A class derived from
            // std::logic_error, such as std::invalid_argument, would therefore not match.
            type = typeid(e).name();
        }
        EXPECT_EQ(type, typeid(std::logic_error).name());
        EXPECT_EQ(what, "Not Implemented");
        EXPECT_TRUE(log.waitFor(std::string("KrMessagingClientTest::") + name + ": Not Implemented"));
    }
    EXPECT_EQ(simulated->getClientState(), ClientState::Ok);
    simulated->unregisterLoggingEvents(&log);
    factory.deleteKrMessagingClient(ClientType::Test, simulated);
}

// One configuration value per row: what is logged and whether the client still comes up.
struct ConfigCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // A function rather than a ready map, because the paths lie in the Host's folder, which exists
    // only once the row runs.
    std::function<Host::ConfigMap(Host&)> map;
    std::vector<std::string> expectedLines;
    // Texts that must not be logged. They are looked up without waiting, after the expected lines
    // have been waited for.
    std::vector<std::string> absentLines;
};

class ConfigMapTable : public ::testing::TestWithParam<ConfigCase> {};

// Each row must end in state Ok: a bad value is logged but does not keep the client from starting.
// The listener is registered after creation, so the constructor lines checked here are ones the
// client kept until then.
TEST_P(ConfigMapTable, EveryValueIsCheckedLoggedAndEmptiedWhenBad)
{
    const ConfigCase& c = GetParam();
    // Without a usable DbDirectory the store lands in the working folder: make that a fresh one.
    TestSupport::TempDir work("tessel-krm-cwd");
    // The working folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    Host host(nullptr);
    Host::ConfigMap map = c.map(host);
    // Calls the factory directly so that the client gets exactly the row's map. The OnlyLogLevel
    // row depends on this, having no DbDirectory. In return the test registers the listener and
    // deletes the client itself.
    IKrMessagingClient* client = host.factory.createKrMessagingClient(ClientType::Real, map);
    client->registerLoggingEvents(&host.log);
    EXPECT_EQ(client->getClientState(), ClientState::Ok);
    for (const auto& line : c.expectedLines)
        EXPECT_TRUE(host.log.waitForContaining(line)) << line;
    for (const auto& line : c.absentLines)
        EXPECT_TRUE(host.log.textsContaining(line).empty()) << line;
    client->unregisterLoggingEvents(&host.log);
    host.factory.deleteKrMessagingClient(ClientType::Real, client);
    // Comes after the client is deleted and before the temporary folder goes out of scope. The
    // checks above are EXPECTs, which do not leave the function, so a row with failed checks still
    // gets here.
    std::filesystem::current_path(previous);
}

const std::string P = "KrMessagingClient::initConfigMap: ";

// Rows run under names such as
// Client/ConfigMapTable.EveryValueIsCheckedLoggedAndEmptiedWhenBad/CaMissing, built by the lambda
// at the end from the row's name.
INSTANTIATE_TEST_SUITE_P(
    Client, ConfigMapTable,
    ::testing::Values(
        ConfigCase{"OnlyLogLevel",
                   [](Host&) { return Host::ConfigMap{{ConfigKey::LogLevel, "dEbUg"}}; },
                   {P + "logLevel = Debug", P + "caLocation = ", P + "configMap dbDirectory = ",
                    "KrMessagingClientBase::ctor:", "TransportManager::init: using no PEM CA certificate",
                    "KrMessagingClient::ctor: clientState = Ok"},
                   {}},
        ConfigCase{"UnknownLogLevel",
                   [](Host& h) {
                       // A copy of the base map with one entry changed, so that the row tests that
                       // value alone.
                       auto m = h.baseMap();
                       m[ConfigKey::LogLevel] = "Loud";
                       return m;
                   },
                   {P + "logLevel specified cannot be parsed to a valid level: [Loud]"},
                   {}},
        ConfigCase{"CaIsADirectory",
                   [](Host& h) {
                       auto m = h.baseMap();
                       // The path exists but is a folder, so the check for a file refuses it, not
                       // the check for existence that CaMissing meets.
                       m[ConfigKey::CertAuthLocation] = h.dbDir.str();
                       return m;
                   },
                   {P + "configMap caLocation is not a file", "TransportManager::init: using no PEM CA certificate"},
                   {}},
        ConfigCase{"CaMissing",
                   [](Host& h) {
                       auto m = h.baseMap();
                       m[ConfigKey::CertAuthLocation] = h.dbDir.str() + "/none.pem";
                       return m;
                   },
                   {P + "configMap caLocation does not exist"},
                   {}},
        ConfigCase{"CaDataDamaged",
                   [](Host&) {
                       // The value is PEM text instead of a path. The log shows it only as "<CA
                       // Data>", and the row's absent text makes sure the content itself is not
                       // written out.
                       return Host::ConfigMap{{ConfigKey::CertAuthLocation,
                                               "-----BEGIN CERTIFICATE-----\r\nnot base64\r\n"
                                               "-----END CERTIFICATE-----\r\n"}};
                   },
                   {P + "caLocation = <CA Data>", P + "configMap caLocation data error = CA Data not parsed as x509 cert(s)",
                    "TransportManager::init: using no PEM CA certificate"},
                   {"not base64"}},
        ConfigCase{"AttachmentDirectoryIsAFile",
                   [](Host& h) {
                       const std::string file = h.dbDir.str() + "/plain.txt";
                       // The temporary stream closes at the end of this statement, so the file is
                       // complete before the client looks at it.
                       std::ofstream(file) << "x";
                       auto m = h.baseMap();
                       m[ConfigKey::AttachmentDirectory] = file;
                       return m;
                   },
                   {P + "configMap attachmentDirectory is not a directory"},
                   {}},
        ConfigCase{"DbDirectoryMissing",
                   [](Host& h) {
                       auto m = h.baseMap();
                       m[ConfigKey::DbDirectory] = h.dbDir.str() + "/gone";
                       return m;
                   },
                   {P + "configMap dbDirectory does not exist"},
                   {}},
        ConfigCase{"KeyOutsideTheFiveIsIgnored",
                   [](Host& h) {
                       auto m = h.baseMap();
                       // The cast makes a key outside the named ones. Neither its value nor
                       // "host-key" may turn up in the log.
                       m[static_cast<ConfigKey>(42)] = "whatever";
                       return m;
                   },
                   {"KrMessagingClient::ctor: clientState = Ok"},
                   {"whatever", "host-key"}}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// The store's and the trust store's lines of the client's start come before the host can listen:
// they are kept for it, as the client's own early lines are.
TEST(ClientLogging, TheStartLinesOfTheStoreAndTheTrustStoreReachAListenerRegisteredAfterCreation)
{
    Host host(nullptr);
    TestSupport::TempDir certFolder("tessel-krm-ca");
    const TestSupport::Certificates certificates(certFolder.path());
    std::string pem;
    {
        std::ifstream in(certificates.caFile());
        // Reads the file character by character, line breaks included, because the PEM text itself
        // is passed as the setting and not its path.
        pem.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Host::create registers the listener once the client is made.
    IKrMessagingClient* client = host.create({{ConfigKey::CertAuthLocation, pem}}, false);
    ASSERT_EQ(client->getClientState(), ClientState::Ok);
    for (const char* line : {"DbSessionPool::ctor:", "DbSessionPool::customizeSession: session = ",
                             "MessagingUtils::ParseCaData: CA x509 parsed"})
        EXPECT_TRUE(host.log.waitForContaining(line)) << line;
}

TEST(ClientState, StoreThatCannotBeOpenedLeavesOnlyStateLoggingAndProvisioningInfo)
{
    Host host(nullptr);
    // Creates the store under the first key. The file outlives the deletion, so the second client
    // meets a store that its own key cannot open.
    host.create({{ConfigKey::CryptoKey, "first key"}});
    host.destroy();
    IKrMessagingClient* client = host.create({{ConfigKey::CryptoKey, "second key"}});
    ASSERT_EQ(client->getClientState(), ClientState::DbEncryptionError);
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClient::ctor: clientState = DbEncryptionError"));

    EXPECT_EQ(messageOf([&] { client->registerProvisioningEvents(&host.provisioning); }),
              "Invalid Client State: DbEncryptionError");
    // The arguments are valid ones, so the refusal can only come from the client state. The same
    // text is expected in the log below.
    EXPECT_EQ(messageOf([&] { client->requestPin(Mdn, "Desk phone"); }), "Invalid Client State: DbEncryptionError");
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClient::requestPin: Invalid Client State: DbEncryptionError"));
}

TEST(ClientState, LaterOperationsFailClearly)
{
    Host host(nullptr);
    IKrMessagingClient* client = host.create();
    // Before provisioning, connecting and sending are refused with the state that is missing.
    EXPECT_EQ(messageOf([&] { client->messagingConnect(); }), "Invalid Provisioning State");
    // Connecting needs only a provisioned line, while sending and deleting need a connection too,
    // hence the longer text.
    EXPECT_EQ(messageOf([&] { client->sendMessage("hi", {Mdn}); }), "Invalid Provisioning/MessagingConnection State");
    EXPECT_EQ(messageOf([&] { client->deleteConversationAsync("C_1"); }),
              "Invalid Provisioning/MessagingConnection State");
    // Reading the store needs no provisioning.
    EXPECT_EQ(client->getUnreadMessageCountAsync().get(), 0);
}

// A host may end without deleting the client. The store's session pool then stays open to the end;
// its janitor thread, left running, held the process for POCO's 10 s join of its thread pool.
TEST(ClientLifecycleAtExit, HostEndingWithoutDeletingTheClientExitsPromptlySlow)
{
    TestSupport::TempDir folder("tessel-abandon-host");
    const auto start = std::chrono::steady_clock::now();
    // The shell keeps sanitizer options already set: "a=1" becomes "a=1:detect_leaks=0", and an
    // unset variable gives just "detect_leaks=0". Leak detection is off because the host abandons
    // its client on purpose. The echo adds the exit code to the captured output.
    const std::string output = TestSupport::runTool("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                                                    std::string(TESSEL_MESSAGING_ABANDON_HOST) + " " + folder.str() +
                                                    " 2>&1; echo \"exit code $?\"");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The two lines must follow each other directly, so anything printed while the process exits
    // fails the check, as does an exit code other than 0.
    EXPECT_NE(output.find("main done\nexit code 0\n"), std::string::npos) << output;
    // A normal run ends in well under a second; the janitor's hold lasts 10 s.
    EXPECT_LT(elapsed, std::chrono::seconds(6)) << output;
}

} // namespace
} // namespace MessagingTest
