// The real voicemail client as a host drives it through the factory: configuration checks and their
// log lines, the store opened with the configured key, the held log lines, registrations, the notify
// operations and deletion while the library's threads still use the client.
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/ImapTask.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/test/KrVisualVoicemailClientTest.h"
#include "tests/support/Certificates.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Events;
using namespace std::chrono_literals;
using Enums::ClientType;
using Enums::ConfigKey;
using Enums::LogLevel;
using Enums::ProvisioningState;
using Enums::VoicemailMessageManagementType;
using ConfigMap = KrVisualVoicemailClientFactory::ConfigMap;

namespace {

// Begins the lines written while the configuration is read. ConfigurationTable compares whole
// lines, so each expected line is this prefix plus the exact remainder.
const std::string Init = "KrVisualVoicemailClient::initConfigMap: ";
// Uses Init, which must stay above it: constants of one file are constructed in the order of their
// definitions.
const std::string CryptoKeyWarn =
    Init + "configMap cryptoKey is empty: the voicemail store and its attachment files are not encrypted";

// Gives certificate text the line ends of a file written on Windows, to show that inline
// certificates are accepted in that form too.
std::string withCrLf(std::string text)
{
    // After the insertion the newline has moved to at + 1, so the search resumes at at + 2. For
    // "a\nb", at is 1, the text becomes "a\r\nb" and the search goes on at 3. Resuming at at + 1
    // would find the same newline again and never end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

// The base64 lines of a PEM text: what must never reach a log.
std::vector<std::string> pemBodyLines(const std::string& pem)
{
    // Empty lines are left out because an empty string is found in each text, so it would make the
    // log check fail without a leak. The BEGIN and END lines are left out because they carry no
    // certificate data.
    std::vector<std::string> lines;
    std::istringstream in(pem);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find("-----") == std::string::npos)
            lines.push_back(line);
    return lines;
}

// Runs the test body in a folder of its own (a store without a configured folder lands there).
class CurrentDirectory {
public:
    // The previous folder is saved in the initialiser, before the change. If the change throws,
    // the destructor does not run, and it does not need to, since the working directory is still
    // the old one.
    explicit CurrentDirectory(const std::filesystem::path& path) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // Going back matters for the temporary folder as well: it is removed after the test, when the
    // process should no longer be working inside it.
    ~CurrentDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// A host listener of the three event kinds, keeping the payloads' texts in order of arrival.
class Listener : public IProvisioning, public IVoicemailServerConnection, public IVoicemailManagement {
public:
    void handleProvisioningEvent(const void*, ProvisioningEventArgs& args) override
    {
        // The hook runs before the call is recorded. Once waitForCalls has counted this event the
        // hook has finished, and the test may read the variables it filled.
        if (onProvisioning)
            onProvisioning(args);
        record("provisioning " + args.toString());
    }
    void handleVoicemailServerConnectionEvent(const void*, VoicemailServerConnectionEventArgs& args) override
    {
        record("server " + args.toString());
    }
    void handleVoicemailMessageEvent(const void*, VoicemailManagementMessageEventArgs& args) override
    {
        record("message " + args.getVoicemail().getId());
    }
    void handleVoicemailGreetingEvent(const void*, VoicemailManagementGreetingEventArgs& args) override
    {
        record("greeting " + args.getGreeting().getId());
    }
    void handleVoicemailAttachmentEvent(const void*, VoicemailManagementAttachmentEventArgs& args) override
    {
        // The percentage is part of the text, so a test can tell "attachment VA_1_a 50" from the
        // same attachment reported with 0.
        record("attachment " + args.getAttachment().getId() + " " + std::to_string(args.getProgressPercent()));
    }

    // Counts all calls since the listener was made, of whatever kind. A test that is interested in
    // new ones adds their number to the size it read before. False means that the timeout passed
    // first.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return calls.size() >= count; });
    }
    // A copy taken under the lock, because calls may still grow on another thread.
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

    // Optional, empty unless a test sets it. It is read without the mutex, so it must be set while
    // no provisioning event is on its way.
    std::function<void(ProvisioningEventArgs&)> onProvisioning;

private:
    void record(const std::string& call)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(call);
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }

    // Guards calls; changed is signalled whenever that list grows.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
};

// Unlike a fixture that creates its client in SetUp, this one leaves creation to the tests, since
// the configuration and its failures are what they examine. Both client types are process-wide
// instances and are cleared after each test.
class RealClient : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A test that failed half-way leaves no client behind for the next one.
        if (KrVisualVoicemailClient::getInstance())
            KrVisualVoicemailClient::deleteInstance();
        if (KrVisualVoicemailClientTest::getInstance())
            KrVisualVoicemailClientTest::deleteInstance();
    }

    // The smallest useful configuration: the store in the test's folder and a key. Tests add
    // further entries to the returned map.
    ConfigMap config(const std::string& cryptoKey = "k3y-for-tests")
    {
        return {{ConfigKey::DbDirectory, dir.str()}, {ConfigKey::CryptoKey, cryptoKey}};
    }

    // Exceptions of the factory pass through to the test. The result belongs to the library and is
    // given back with remove, not with delete.
    KrVisualVoicemailClient* create(ConfigMap map)
    {
        return dynamic_cast<KrVisualVoicemailClient*>(
            factory.createKrVisualVoicemailClient(ClientType::Real, std::move(map)));
    }
    // Throws std::logic_error when the client is null, is of the other type or has already been
    // deleted; FactoryDeleteFailures relies on this.
    void remove(IKrVisualVoicemailClient* client) { factory.deleteKrVisualVoicemailClient(ClientType::Real, client); }

    TestSupport::TempDir dir{"tessel-vvm-client"};
    KrVisualVoicemailClientFactory factory;
};

// ---------------------------------------------------------------------------------------------
// Configuration

struct ConfigCase {
    const char* name;
    // The configuration, given the test's folder, its CA file and a file that is no folder.
    std::function<ConfigMap(const TestSupport::TempDir& dir, const TestSupport::Certificates& certificates)> map;
    // These must each equal a log line completely, while absentLines below are parts that must not
    // occur in a line. An absent entry can therefore be a prefix such as "data error = " without
    // its detail.
    std::vector<std::string> expectedLines;
    std::vector<std::string> absentLines = {};
    // Test is the default because an environment that is not given, or cannot be parsed, ends up
    // as Test.
    Enums::EnvironmentType environment = Enums::EnvironmentType::Test;
    // What the engine is handed: "" (the system's authorities), "CA FILE", "NOBODY", "BUNDLE".
    std::string engineCa = "";
    // True if the configured folder is usable. A refused or omitted folder leaves the client with
    // an empty attachment directory.
    bool attachmentDirectoryKept = false;
};

TEST_F(RealClient, ConfigurationTable)
{
    TestSupport::Certificates certificates(dir.path());
    const std::string caPem = TestSupport::readTextFile(certificates.caFile());
    // Two different authorities in one text, so the bundle case covers more than a single
    // certificate.
    const std::string bundleCrLf = withCrLf(caPem + TestSupport::readTextFile(certificates.otherCaFile()));
    const std::string plainFile = (dir / "plain.txt").string();
    TestSupport::writeTextFile(plainFile, "not a folder");
    std::filesystem::create_directory(dir / "attachments");
    std::filesystem::create_directory(dir / "store");
    const std::string db = (dir / "store").string();
    // Differs from the fixture's default key and is distinctive enough to search for in the log
    // lines of the cases.
    const std::string secretKey = "Sup3r-s3cret-store-key";

    const std::vector<ConfigCase> cases = {
        {"production in lower case",
         [&](auto&, auto&) {
             // Names are parsed without regard to case, and the log shows the parsed name
             // "Production", not the text given. The entries left out are logged with an empty
             // value.
             return ConfigMap{{ConfigKey::EnvironmentType, "production"}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "environmentType = Production", Init + "caLocation = ",
          Init + "configMap attachmentDirectory = ", Init + "configMap dbDirectory = " + db},
         {CryptoKeyWarn},
         Enums::EnvironmentType::Production},
        {"unknown environment",
         [&](auto&, auto&) {
             // An abbreviation is not accepted: the value is logged in brackets as unparsable and
             // the environment falls back to the default.
             return ConfigMap{{ConfigKey::EnvironmentType, "Prod"}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "environmentType specified cannot be parsed to a valid type: [Prod]"}},
        {"unknown log level",
         [&](auto&, auto&) {
             return ConfigMap{{ConfigKey::LogLevel, "loud"}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "logLevel specified cannot be parsed to a valid level: [loud]"}},
        {"CA file",
         [&](auto&, auto& c) {
             // A path is logged as it stands and handed to the engine unchanged, whereas inline
             // certificate text is replaced in the log by "<CA Data>".
             return ConfigMap{{ConfigKey::CertAuthLocation, c.caFile()}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "caLocation = " + certificates.caFile()},
         {Init + "configMap caLocation does not exist", Init + "configMap caLocation is not a file"},
         Enums::EnvironmentType::Test,
         "CA FILE"},
        {"CA location naming a folder",
         [&](auto& d, auto&) {
             // A CA location that is configured but unusable must not fall back to the system's
             // authorities, since the host asked for a particular one. The engine is then told to
             // trust no server, and connections fail instead of being verified against something
             // else.
             return ConfigMap{{ConfigKey::CertAuthLocation, d.str()}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "configMap caLocation is not a file"},
         {},
         Enums::EnvironmentType::Test,
         "NOBODY"},
        {"CA file missing",
         [&](auto& d, auto&) {
             return ConfigMap{{ConfigKey::CertAuthLocation, (d / "missing.pem").string()},
                              {ConfigKey::DbDirectory, db}, {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "configMap caLocation does not exist"},
         {},
         Enums::EnvironmentType::Test,
         "NOBODY"},
        {"two inline certificates with CR LF",
         [&](auto&, auto&) {
             // Recognised as inline data by its beginning, so it is not looked up as a file. The
             // log gets the placeholder and must stay free of a data error.
             return ConfigMap{{ConfigKey::CertAuthLocation, bundleCrLf}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "caLocation = <CA Data>"},
         {Init + "configMap caLocation data error = "},
         Enums::EnvironmentType::Test,
         "BUNDLE"},
        {"garbage inline certificate",
         [&](auto&, auto&) {
             // The frame lines are right but the content is no certificate. The text is taken as
             // inline data first and then refused by the parser, hence both lines.
             return ConfigMap{{ConfigKey::CertAuthLocation,
                               "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydA==\n-----END CERTIFICATE-----\n"},
                              {ConfigKey::DbDirectory, db}, {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "caLocation = <CA Data>", Init + "configMap caLocation data error = CA Data not parsed as x509 cert(s)"},
         {},
         Enums::EnvironmentType::Test,
         "NOBODY"},
        {"inline certificate after a blank is read as a path",
         [&](auto&, auto&) {
             // The leading blank makes the client treat the text as a file name, which does not
             // exist. It is nevertheless logged as "<CA Data>", so certificate text stays out of
             // the log even when it is taken for a path.
             return ConfigMap{{ConfigKey::CertAuthLocation, " " + caPem}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "caLocation = <CA Data>", Init + "configMap caLocation does not exist"},
         {},
         Enums::EnvironmentType::Test,
         "NOBODY"},
        {"attachment folder that is a file",
         [&](auto&, auto&) {
             return ConfigMap{{ConfigKey::AttachmentDirectory, plainFile}, {ConfigKey::DbDirectory, db},
                              {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "configMap attachmentDirectory = " + plainFile,
          Init + "configMap attachmentDirectory is not a directory"}},
        {"attachment folder missing",
         [&](auto& d, auto&) {
             return ConfigMap{{ConfigKey::AttachmentDirectory, (d / "nowhere").string()},
                              {ConfigKey::DbDirectory, db}, {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "configMap attachmentDirectory does not exist"}},
        {"attachment folder kept",
         [&](auto& d, auto&) {
             // The counterpart of the two cases above: a folder that exists causes neither
             // complaint and is kept by the client and the engine.
             return ConfigMap{{ConfigKey::AttachmentDirectory, (d / "attachments").string()},
                              {ConfigKey::DbDirectory, db}, {ConfigKey::CryptoKey, secretKey}};
         },
         {},
         {Init + "configMap attachmentDirectory does not exist",
          Init + "configMap attachmentDirectory is not a directory"},
         Enums::EnvironmentType::Test,
         "",
         true},
        {"store folder that is a file",
         [&](auto&, auto&) {
             // A refused store folder does not stop the creation. The store then goes to the
             // working directory, which the loop points at the test's folder.
             return ConfigMap{{ConfigKey::DbDirectory, plainFile}, {ConfigKey::CryptoKey, secretKey}};
         },
         {Init + "configMap dbDirectory is not a directory"}},
        {"no crypto key",
         [&](auto&, auto&) { return ConfigMap{{ConfigKey::DbDirectory, (dir / "plain-store").string()}}; },
         {CryptoKeyWarn}},
    };
    // A folder of its own for the case without a key: the store in "store" was already created
    // under secretKey and could not be opened without it. The table above holds functions, so
    // creating the folder here is still in time for the loop.
    std::filesystem::create_directory(dir / "plain-store");

    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CurrentDirectory cwd(dir.path()); // a refused store folder puts the store here
        std::vector<std::string> lines;
        {
            // The capture begins before the creation and its lines are taken after the removal, so
            // the log check covers the client's whole life.
            VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
            KrVisualVoicemailClient* client = create(c.map(dir, certificates));
            ASSERT_NE(client, nullptr);
            EXPECT_EQ(client->getEnvironmentType(), c.environment);
            // The client's directory is empty exactly when the case does not expect it to be kept.
            EXPECT_EQ(client->getAttachmentDirectory().empty(), !c.attachmentDirectoryKept);
            // The engine keeps this setting in ImapTask and not in the client, so it has to be
            // read there to see what connections will really use.
            const std::string engineCa = Imap::ImapTask::getCertAuthLocation();
            if (c.engineCa == "CA FILE")
                EXPECT_EQ(engineCa, certificates.caFile());
            else if (c.engineCa == "NOBODY")
                EXPECT_EQ(engineCa, Imap::ImapTask::TrustNoServerCertAuthLocation);
            else if (c.engineCa == "BUNDLE")
                EXPECT_EQ(engineCa, client->getCaLocation());
            else
                EXPECT_EQ(engineCa, "");
            EXPECT_EQ(Imap::ImapTask::getAttachmentDirectory(), client->getAttachmentDirectory());
            // Removed before the next case, because the factory would otherwise return this client
            // again and ignore the next map.
            remove(client);
            lines = log.texts();
        }
        for (const std::string& expected : c.expectedLines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
        for (const std::string& absent : c.absentLines)
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(absent), std::string::npos) << line;
        // No secret reaches the log: not the store key, not the certificate text.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secretKey), std::string::npos) << line;
            // Each base64 line is searched for separately, so even a part of a certificate in the
            // log would be noticed.
            for (const std::string& body : pemBodyLines(caPem))
                EXPECT_EQ(line.find(body), std::string::npos) << line;
        }
    }
}

TEST_F(RealClient, EmptyConfigurationGivesDefaults)
{
    // With no store folder configured, the store file is created in the working directory; this
    // keeps it inside the temporary folder.
    const CurrentDirectory cwd(dir.path());
    VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
    KrVisualVoicemailClient* client = create({});
    EXPECT_EQ(client->getEnvironmentType(), Enums::EnvironmentType::Test);
    EXPECT_EQ(client->getCaLocation(), "");
    EXPECT_EQ(client->getAttachmentDirectory(), "");
    EXPECT_EQ(client->getDbDirectory(), "");
    // No CA configured: the engine verifies against the system's authorities.
    EXPECT_EQ(Imap::ImapTask::getCertAuthLocation(), "");
    remove(client);

    const std::vector<std::string> lines = log.texts();
    // The lines are compared completely, so each must end right after "= " when nothing was
    // configured.
    for (const char* line : {"caLocation = ", "configMap attachmentDirectory = ", "configMap dbDirectory = "})
        EXPECT_NE(std::find(lines.begin(), lines.end(), Init + line), lines.end()) << line;
    // The one Warn is the missing store key.
    std::vector<std::string> warns;
    // Goes through the recorder because log.texts() gives just the texts, without the levels
    // needed here.
    for (const auto& line : log.recorder.lines())
        if (line.level == LogLevel::Warn)
            warns.push_back(line.text);
    EXPECT_EQ(warns, std::vector<std::string>{CryptoKeyWarn});
}

TEST_F(RealClient, LogLevelFromConfigurationAppliesAfterItsLine)
{
    VoiceTest::VoicemailLogCapture log(LogLevel::Info);
    ConfigMap map = config();
    // Given in lower case; the log and the getter show the parsed level, Verbose.
    map[ConfigKey::LogLevel] = "verbose";
    KrVisualVoicemailClient* client = create(map);
    EXPECT_EQ(client->getLoggingLevel(), LogLevel::Verbose);
    // The line about this change is expected in the log below, although the level is raised to
    // Warn by the very same call.
    client->setLoggingLevel(LogLevel::Warn);
    EXPECT_EQ(client->getLoggingLevel(), LogLevel::Warn);
    remove(client);
    EXPECT_TRUE(log.contains(Init + "logLevel = Verbose"));
    EXPECT_TRUE(log.contains("KrVisualVoicemailClient::setLoggingLevel: loggingLevel = Warn"));
}

// ---------------------------------------------------------------------------------------------
// Factory

TEST_F(RealClient, FactoryCreatesOneClientPerType)
{
    IKrVisualVoicemailClient* real = factory.createKrVisualVoicemailClient(ClientType::Real, config());
    // Differs from the first map in the environment, so getEnvironmentType shows which of the two
    // maps is in effect.
    ConfigMap other = config();
    other[ConfigKey::EnvironmentType] = "Production";
    EXPECT_EQ(factory.createKrVisualVoicemailClient(ClientType::Real, other), real) << "second map ignored";
    EXPECT_EQ(real->getEnvironmentType(), Enums::EnvironmentType::Test);
    EXPECT_EQ(real->getClientType(), ClientType::Real);

    // The two types have separate instances: a simulated client can be created while the real one
    // exists.
    IKrVisualVoicemailClient* test = factory.createKrVisualVoicemailClient(ClientType::Test, {});
    EXPECT_NE(test, real);
    EXPECT_EQ(test->getClientType(), ClientType::Test);
    // A type other than Real and Test means the simulated client.
    EXPECT_EQ(KrVisualVoicemailClientFactory().createKrVisualVoicemailClient(static_cast<ClientType>(7), {}), test);

    // The type is mapped on deletion as it is on creation: 7 means the simulated client here too.
    factory.deleteKrVisualVoicemailClient(static_cast<ClientType>(7), test);
    EXPECT_EQ(KrVisualVoicemailClientTest::getInstance(), nullptr);
    remove(real);
    EXPECT_EQ(KrVisualVoicemailClient::getInstance(), nullptr);

    // A later create makes a fresh client from the map then given.
    IKrVisualVoicemailClient* again = factory.createKrVisualVoicemailClient(ClientType::Real, other);
    EXPECT_EQ(again->getEnvironmentType(), Enums::EnvironmentType::Production);
    remove(again);
}

TEST_F(RealClient, FactoryDeleteFailures)
{
    IKrVisualVoicemailClient* real = factory.createKrVisualVoicemailClient(ClientType::Real, config());
    IKrVisualVoicemailClient* test = factory.createKrVisualVoicemailClient(ClientType::Test, {});

    // The logged flag separates two refusals: a null pointer is reported by the exception alone,
    // while a client of the wrong type also leaves a line in the error log.
    struct Case {
        const char* name;
        ClientType type;
        std::function<IKrVisualVoicemailClient*()> client;
        std::string error;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"null with Real", ClientType::Real, [] { return nullptr; },
         "Unable to delete Real VisualVoicemail Client: invalid pointer specified", false},
        {"null with Test", ClientType::Test, [] { return nullptr; },
         "Unable to delete Test VisualVoicemail Client: invalid pointer specified", false},
        {"real client with Test", ClientType::Test, [&] { return real; },
         "Unable to delete Test VisualVoicemail Client: Client not of type Test", true},
        {"simulated client with Real", ClientType::Real, [&] { return test; },
         "Unable to delete Real VisualVoicemail Client: Client not of type Real", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceTest::VoicemailLogCapture log(LogLevel::Error);
        try {
            factory.deleteKrVisualVoicemailClient(c.type, c.client());
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        const std::vector<std::string> lines = log.texts();
        if (c.logged) {
            // Cuts the reason out of the exception text: "Client: " has 8 characters, so "Unable
            // to delete Test VisualVoicemail Client: Client not of type Test" leaves "Client not
            // of type Test". The log line uses the same reason behind another introduction.
            const std::string detail = c.error.substr(c.error.find("Client: ") + 8);
            const std::string typeName = c.type == ClientType::Real ? "Real" : "Test";
            EXPECT_EQ(lines, std::vector<std::string>{"KrVisualVoicemailClientFactory::deleteKrVisualVoicemailClient: "
                                                      "Exception deleting " +
                                                      typeName + " VisualVoicemail Client: " + detail});
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    // Both clients are untouched and still answer.
    EXPECT_EQ(real->getClientType(), ClientType::Real);
    EXPECT_EQ(real->getClientState(), Enums::ClientState::Ok);

    remove(real);
    factory.deleteKrVisualVoicemailClient(ClientType::Test, test);
    // Deleting twice: no client of the type exists any more.
    try {
        // The pointer is stale by now. The expected refusal is about there being no instance, and
        // it differs from the one for a client of the wrong type.
        remove(real);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unable to delete Real VisualVoicemail Client: VisualVoicemail Client not already created");
    }
    try {
        factory.deleteKrVisualVoicemailClient(ClientType::Test, test);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Unable to delete Test VisualVoicemail Client: Test VisualVoicemail Test Client not already created");
    }
    // The same rule without the factory. It is why the TearDown of the fixture asks getInstance
    // before it deletes.
    EXPECT_THROW(KrVisualVoicemailClient::deleteInstance(), std::logic_error);
}

// ---------------------------------------------------------------------------------------------
// Store and client state

// A store that cannot be opened (here its file is a folder) is no wrong key: the factory fails,
// no client is kept, and once the cause is gone the next creation succeeds.
TEST_F(RealClient, AStoreThatCannotBeOpenedFailsTheCreationAndTheNextOneTriesAgain)
{
    // Creates a folder where the store file belongs, and a folder inside it so that it is not
    // empty. SQLite cannot open a folder as a database.
    std::filesystem::create_directories(dir / "vvm.db" / "inside");
    try {
        create(config());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        // Only the start of the message is compared, because the rest names the cause found while
        // opening the store.
        EXPECT_EQ(std::string(e.what()).rfind("Unable to create Real VisualVoicemail Client: ", 0), 0u) << e.what();
    }
    // A creation that fails must not leave a half-made instance, which the next call of the
    // factory would return as if it were usable.
    EXPECT_EQ(KrVisualVoicemailClient::getInstance(), nullptr);
    std::filesystem::remove_all(dir / "vvm.db");
    KrVisualVoicemailClient* client = create(config());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->getClientState(), Enums::ClientState::Ok);
    remove(client);
}

TEST_F(RealClient, StoreOpenedWithAnotherKeyRefusesOperations)
{
    KrVisualVoicemailClient* first = create(config("first-key"));
    EXPECT_EQ(first->getClientState(), Enums::ClientState::Ok);
    // The first client has to go before the second key can be tried, since a create call with an
    // existing instance would ignore the new configuration.
    remove(first);

    // The store is SQLCipher under the first key: the sqlcipher tool reads it with that key only.
    const std::string storeFile = (dir / "vvm.db").string();
    const auto sqlcipher = [&](const std::string& key) {
        return TestSupport::runTool("sqlcipher '" + storeFile + "' \"PRAGMA key = '" + key + "';\" '.tables' 2>&1");
    };
    EXPECT_NE(sqlcipher("first-key").find("StatusConfig"), std::string::npos) << sqlcipher("first-key");
    EXPECT_NE(sqlcipher("second-key").find("not a database"), std::string::npos);

    KrVisualVoicemailClient* second = nullptr;
    {
        VoiceTest::VoicemailLogCapture log(LogLevel::Info);
        // A wrong key does not make the creation fail, unlike a store that cannot be opened. The
        // client exists and reports DbEncryptionError, so the host can learn the cause from its
        // state.
        second = create(config("second-key"));
        EXPECT_EQ(second->getClientState(), Enums::ClientState::DbEncryptionError);
        // Lives just inside this block. That is enough because both registrations are refused and
        // the client keeps no reference to it.
        Listener listener;
        try {
            second->registerProvisioningEvents(&listener);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Invalid Client State: DbEncryptionError");
        }
        EXPECT_THROW(second->registerVoicemailManagementEvents(&listener), std::logic_error);
        EXPECT_TRUE(log.contains(
            "KrVisualVoicemailClient::registerProvisioningEvents: Invalid Client State: DbEncryptionError"));
        EXPECT_TRUE(log.contains("KrVisualVoicemailClient::ctor: clientState = DbEncryptionError"));
    }

    // The voicemail and greeting operations make no client-state test: their Provisioned test
    // refuses them, each the same way.
    const std::map<Enums::GreetingKey, std::string> recording{{Enums::GreetingKey::DataPath, dir.str()},
                                                              {Enums::GreetingKey::DataFile, "g.amr"},
                                                              {Enums::GreetingKey::ContentType, "audio/amr"},
                                                              {Enums::GreetingKey::ContentDuration, "3"}};
    // Each entry calls the client through second, captured by reference. None of them calls get()
    // on a result, so the refusal must come on the caller's thread.
    const std::vector<std::pair<const char*, std::function<void()>>> slots = {
        {"submitDeleteVoicemailMessageAsync", [&] { second->submitDeleteVoicemailMessageAsync("VM_1"); }},
        {"deleteVoicemailMessageAsync", [&] { second->deleteVoicemailMessageAsync("VM_1"); }},
        {"submitMarkVoicemailMessageSeenAsync", [&] { second->submitMarkVoicemailMessageSeenAsync("VM_1"); }},
        {"markVoicemailMessageSeenAsync", [&] { second->markVoicemailMessageSeenAsync("VM_1"); }},
        {"submitSetVoicemailNewGreetingActiveAsync",
         [&] { second->submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType::Name, recording, false); }},
        {"setVoicemailNewGreetingActiveAsync",
         [&] { second->setVoicemailNewGreetingActiveAsync(Enums::GreetingType::Name, recording, false); }},
        {"submitSetVoicemailGreetingActiveAsync", [&] { second->submitSetVoicemailGreetingActiveAsync("VG_1"); }},
        {"setVoicemailGreetingActiveAsync", [&] { second->setVoicemailGreetingActiveAsync("VG_1"); }},
        {"submitDeleteVoicemailGreetingAsync", [&] { second->submitDeleteVoicemailGreetingAsync("VG_1"); }},
        {"deleteVoicemailGreetingAsync", [&] { second->deleteVoicemailGreetingAsync("VG_1"); }},
    };
    for (const auto& [name, call] : slots) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "State validation error, Provisioning state invalid: Unknown");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another exception: " << e.what();
        }
    }

    // The getters and the log still work.
    TestSupport::LogRecorder<Library> recorder;
    // Registering for log events is open even in the error state; otherwise a host could not read
    // why its store was refused.
    second->registerLoggingEvents(&recorder);
    EXPECT_TRUE(recorder.waitForContaining("KrVisualVoicemailClient::registerLoggingEvents:"));
    second->unregisterLoggingEvents(&recorder);
    EXPECT_EQ(second->getProvisioningState(), ProvisioningState::Unknown);
    remove(second);
}

TEST_F(RealClient, HeldLinesReachTheFirstListenerInOrderWithTheirTimes)
{
    {
        // Lines an earlier test's listener left queued when it unregistered (its unregistration line)
        // would reach the next listener first: a capture of its own takes them off.
        VoiceTest::VoicemailLogCapture earlier(LogLevel::Info);
    }
    // Lines logged while nobody listens are kept for the first listener. They are dropped here so
    // that the recorder starts with this client's constructor and not with an earlier test's
    // leftovers.
    Utils::Logger::getInstance().replayPending(); // nobody listens: drops what earlier tests kept
    KrVisualVoicemailClient* client = create(config());
    // timeSecs counts in seconds, so a pause of more than one second guarantees that the
    // constructor's time is smaller than the registration's. With a shorter pause both could fall
    // into the same second and the last check would fail.
    std::this_thread::sleep_for(1100ms); // the held lines are at least a second older than the flush

    TestSupport::LogRecorder<Library> recorder;
    client->registerLoggingEvents(&recorder);
    ASSERT_TRUE(recorder.waitForContaining("KrVisualVoicemailClient::registerLoggingEvents:"));
    // The replay ends with the registration line; what the client's threads log after it may
    // already have come too, and is no held line.
    auto lines = recorder.lines();
    // find_if gives the registration line and + 1 keeps it, so erasing starts with the line after
    // it. The line is known to be present from the ASSERT above; without that, end() + 1 would be
    // invalid.
    lines.erase(std::find_if(lines.begin(), lines.end(),
                             [](const auto& line) {
                                 return line.text.find("KrVisualVoicemailClient::registerLoggingEvents:") !=
                                     std::string::npos;
                             }) + 1,
                lines.end());
    client->unregisterLoggingEvents(&recorder);
    remove(client);

    std::vector<std::string> clientLines;
    for (const auto& line : lines)
        if (line.text.find("KrVisualVoicemailClient::") != std::string::npos)
            clientLines.push_back(line.text);
    // Ensures the fixed positions used below exist: the first two lines and the last two.
    ASSERT_GE(clientLines.size(), 4u);
    const std::string version = Utils::Logger::versionTag();
    // The constructor and registration lines carry the version tag, whereas the configuration
    // lines come without it; that is why the filter above looks for the class name anywhere in the
    // line.
    EXPECT_EQ(clientLines.front(), version + "KrVisualVoicemailClient::ctor:");
    EXPECT_EQ(clientLines[1], Init + "caLocation = ");
    EXPECT_EQ(clientLines[clientLines.size() - 2], version + "KrVisualVoicemailClient::ctor: clientState = Ok");
    EXPECT_EQ(clientLines.back(), version + "KrVisualVoicemailClient::registerLoggingEvents:");
    // The store's own lines come between, in the order made.
    const auto at = [&](const std::string& part) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const auto& line) { return line.text.find(part) != std::string::npos; });
    };
    EXPECT_LT(at("KrVisualVoicemailClient::ctor:"), at("DbManager::init: dbEncryptionState = "));
    EXPECT_LT(at("DbManager::init: dbEncryptionState = "), at("ctor: clientState = Ok"));
    // The replay must pass on the time at which a line was logged, not the time of the replay.
    EXPECT_LT(at("ctor:")->timeSecs, at("registerLoggingEvents:")->timeSecs) << "kept their own times";
}

TEST_F(RealClient, GettersAndUnavailableOperations)
{
    KrVisualVoicemailClient* client = create(config());
    // Started after the creation, so the constructor's lines are not among those counted here.
    VoiceTest::VoicemailLogCapture log(LogLevel::Info);
    EXPECT_EQ(client->getClientType(), ClientType::Real);
    // take() hands over the lines and empties the capture, so the next take() holds just what
    // getClientState wrote.
    EXPECT_TRUE(log.take().empty()) << "getClientType logs nothing";
    EXPECT_EQ(client->getClientState(), Enums::ClientState::Ok);
    const std::string version = Utils::Logger::versionTag();
    EXPECT_EQ(log.take(), (std::vector<std::string>{version + "KrVisualVoicemailClient::getClientState:",
                                                    version + "KrVisualVoicemailClient::getClientState: ret = Ok"}));
    // Uploading a greeting needs a provisioned account; the slot refuses before anything is copied.
    try {
        // The empty map would not do as a greeting either, but the provisioning state is tested
        // first and decides which error the caller sees.
        client->setVoicemailNewGreetingActiveAsync(Enums::GreetingType::Custom, {}, false);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State validation error, Provisioning state invalid: Unknown");
    }
    remove(client);
}

// ---------------------------------------------------------------------------------------------
// Notify operations

TEST_F(RealClient, NotifyOperations)
{
    KrVisualVoicemailClient* client = create(config());
    Listener listener;
    // One listener for all three kinds, so that the order between a greeting or voicemail event
    // and its attachment event is visible in a single list.
    client->registerProvisioningEvents(&listener);
    client->registerVoicemailManagementEvents(&listener);
    client->registerVoicemailServerConnectionEvents(&listener);

    const Data::KrAttachment attachment("VA_1_a", "/att", "VA_1_a_Audio.amr", "audio/amr", 10, "VM_1_v");
    // Default constructed and therefore without an id, which the combined operations take as
    // "there is no attachment to report".
    const Data::KrAttachment noAttachment;
    const Data::KrGreeting greeting("VG_1_g");
    const Data::KrVoicemail voicemail("VM_1_v");
    const auto Add = VoicemailMessageManagementType::Add;

    struct Case {
        const char* name;
        std::function<void()> notify;
        std::vector<std::string> delivered;
    };
    // The percentage is passed on for Progress alone: 50 with Update and 9 with Add both arrive as
    // 0. In the combined operations the part without an id is left out and the other part is still
    // delivered.
    const std::vector<Case> cases = {
        {"update carries no progress",
         [&] { client->notifyMessageManagementAttachmentEvent(attachment, VoicemailMessageManagementType::Update, 50); },
         {"attachment VA_1_a 0"}},
        {"progress carries its percentage",
         [&] {
             client->notifyMessageManagementAttachmentEvent(attachment, VoicemailMessageManagementType::Progress, 50);
         },
         {"attachment VA_1_a 50"}},
        {"greeting and attachment on one thread, greeting first",
         [&] {
             client->notifyVoicemailManagementGreetingAttachmentEvent(greeting, Add, attachment,
                                                                      VoicemailMessageManagementType::Progress, 7);
         },
         {"greeting VG_1_g", "attachment VA_1_a 7"}},
        {"greeting whose attachment has no id",
         [&] { client->notifyVoicemailManagementGreetingAttachmentEvent(greeting, Add, noAttachment, Add, 0); },
         {"greeting VG_1_g"}},
        {"attachment whose greeting has no id",
         [&] { client->notifyVoicemailManagementGreetingAttachmentEvent(Data::KrGreeting(), Add, attachment, Add, 9); },
         {"attachment VA_1_a 0"}},
        {"voicemail and attachment",
         [&] { client->notifyVoicemailManagementMessageAttachmentEvent(voicemail, Add, attachment, Add, 0); },
         {"message VM_1_v", "attachment VA_1_a 0"}},
        {"voicemail whose attachment has no id",
         [&] { client->notifyVoicemailManagementMessageAttachmentEvent(voicemail, Add, noAttachment, Add, 0); },
         {"message VM_1_v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener is shared by the cases, so each remembers how many calls came before it and
        // compares just the tail of the list. The whole tail is compared, which also shows an
        // extra event that has already arrived.
        const std::size_t before = listener.all().size();
        c.notify();
        ASSERT_TRUE(listener.waitForCalls(before + c.delivered.size()));
        const auto all = listener.all();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.delivered);
    }

    // Neither id: nothing at all, from either combined form.
    const std::size_t before = listener.all().size();
    // Nothing can be waited for when no event is expected. The server event raised after the two
    // calls serves as a marker: once it has arrived, and after a short pause for stragglers, it
    // must be the sole new entry.
    client->notifyVoicemailManagementGreetingAttachmentEvent(Data::KrGreeting(), Add, noAttachment, Add, 0);
    client->notifyVoicemailManagementMessageAttachmentEvent(Data::KrVoicemail(), Add, noAttachment, Add, 0);
    client->notifyVoicemailServerConnectionEvent(Enums::VoicemailServerConnectionEventType::Error,
                                                 Enums::ServerTask::GetVoicemailServerUsage, "bad", "");
    ASSERT_TRUE(listener.waitForCalls(before + 1));
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(listener.all().size(), before + 1);
    const std::string serverEvent = listener.all().back();
    EXPECT_NE(serverEvent.find("GetVoicemailServerUsage"), std::string::npos) << serverEvent;
    EXPECT_NE(serverEvent.find("bad"), std::string::npos) << serverEvent;

    // The provisioning state is stored before the listener hears of it.
    ProvisioningState seen = ProvisioningState::Unknown;
    std::string errorText, errorDescription = "unset";
    // Captures local variables by reference. It is set while no provisioning event is pending, and
    // the test waits for the one event it raises before reading them.
    listener.onProvisioning = [&](ProvisioningEventArgs& args) {
        seen = client->getProvisioningState();
        errorText = args.getErrorText();
        errorDescription = args.getErrorDescription();
    };
    // The description is passed as an empty text, and errorDescription starts as "unset", so the
    // check below proves that the empty text was really delivered.
    client->notifyProvisioningEvent(ProvisioningState::Error, "t", "");
    // Two more than before: the server event used as a marker and this provisioning event.
    ASSERT_TRUE(listener.waitForCalls(before + 2));
    EXPECT_EQ(seen, ProvisioningState::Error);
    EXPECT_EQ(errorText, "t");
    EXPECT_EQ(errorDescription, "");
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Error);

    // The listener is a local variable, so it is taken out of the three registrations before the
    // client goes and before it is destroyed itself.
    client->unregisterProvisioningEvents(&listener);
    client->unregisterVoicemailManagementEvents(&listener);
    client->unregisterVoicemailServerConnectionEvents(&listener);
    remove(client);
}

// The engine's threads keep raising events and reading the client's settings while the host
// deletes it and frees its listeners right after: none of them reaches a destroyed client or
// listener (the sanitizer builds check every access).
TEST_F(RealClient, DeletionWhileThreadsRaiseEvents)
{
    namespace TaskSupport = KorvelVisualVoicemail::Imap::TaskSupport;
    // Repeated because the dangerous moment is short: each round gives the threads another chance
    // to be in the middle of a call when the client is deleted.
    for (int round = 0; round < 20; ++round) {
        KrVisualVoicemailClient* client = create(config());
        // On the heap, so that it can be freed immediately after the removal instead of at the end
        // of the round.
        auto listener = std::make_unique<Listener>();
        client->registerVoicemailManagementEvents(listener.get());
        client->registerVoicemailServerConnectionEvents(listener.get());
        std::atomic<bool> stop{false};
        std::atomic<int> raised{0};
        const Data::KrVoicemailInternal voicemail("VM_" + std::to_string(round));
        Data::KrAttachmentInternal attachment("VA_" + std::to_string(round));
        // Two event kinds, the end of a synchronisation and a read of a setting. They receive no
        // client pointer, so they have to find the current client themselves and cope with there
        // being none. The size test makes the thread look at the returned string.
        const std::vector<std::function<void()>> steps = {
            [&] { TaskSupport::messageEvent(voicemail, VoicemailMessageManagementType::Add); },
            [&] { TaskSupport::attachmentEvent(attachment, VoicemailMessageManagementType::Progress, 40); },
            [] { Imap::ImapConnectionManager::notifySyncEnd(Enums::ServerTask::SyncServerMessages); },
            [] { EXPECT_LT(TaskSupport::attachmentDirectory().size(), 4096u); },
        };
        std::vector<std::thread> engine;
        for (const auto& step : steps)
            engine.emplace_back([&, step] {
                while (!stop.load()) {
                    step();
                    ++raised;
                }
            });
        // Deletion starts after 200 completed steps, so the threads are known to be busy at that
        // point and not still starting up.
        while (raised.load() < 200)
            std::this_thread::yield();
        // After this returns no delivery may still be running in the listener, because the next
        // statement frees it while the threads keep raising events.
        remove(client);
        listener.reset();
        // The threads are still running here: a late step must not be able to bring the client
        // back or find the old one.
        EXPECT_FALSE(KrVisualVoicemailClient::useInstance());
        // Set after the deletion on purpose, so the steps also run for a while without a client.
        stop = true;
        // Joined before the round ends, since the threads use stop, raised, voicemail and
        // attachment, which are local to it; destroying a joinable std::thread would also
        // terminate the program.
        for (std::thread& thread : engine)
            thread.join();
    }
}

} // namespace
