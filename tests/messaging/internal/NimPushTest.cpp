// The cloud store's push channel and media transfer against real servers: mosquitto over TLS with
// the subscriber's account (and the relay plugin playing the carrier's broker, which delivers
// events without a subscription), mosquitto_sub and mosquitto_pub as the independent ends, the
// in-process HTTPS server as media handler, upload and download target, and the sqlcipher tool
// reading the store.
#include "tests/messaging/internal/CloudStoreSyncSupport.h"
#include "tests/support/Gate.h"
#include "tests/support/Mosquitto.h"
#include "tests/support/ServerProcess.h"

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Events/ISendMessage.h"
#include "messaging/nim/MediaUtils.h"
#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttAgent.h"
#include "messaging/nim/NimMqttCommand.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::KrMessagingClient;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::NimAttachmentType;
using KorvelMessaging::Enums::NimCommandType;
using KorvelMessaging::Nim::NimAgent;
using KorvelMessaging::Nim::NimConnectionManager;
using KorvelMessaging::Nim::NimMqttAgent;
using KorvelMessaging::Nim::NimMqttCommand;
using KorvelMessaging::Nim::NimMqttConnectionManager;
using KorvelMessaging::Utils::MediaUtils;
using KorvelMessaging::Utils::Translate;

const std::string Bob = "5552223333";
const std::string User = NimId + "_" + DeviceId; // the broker account and publish topic
const std::string DevicePassword = "dev7-Secret-pw";

// Every event the host receives, as text in arrival order (each comes on a thread of its own):
// "NIM:MQTT:Connected", "send:<Mid>:Failed:<reason>", "message:Add:<text>", "attachment:Add:<Aid>",
// "attachment:Progress:<Aid>:<percent>"...
class Host : public KorvelMessaging::Events::IMessagingConnection,
             public KorvelMessaging::Events::ISendMessage,
             public KorvelMessaging::Events::IMessageManagement {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        if (a.getMessagingConnectionInterface() != KorvelMessaging::Enums::MessagingConnectionInterface::MQTT)
            return;
        add("NIM:MQTT:" + Translate::MessagingConnectionStateToString(a.getMessagingConnectionState()));
    }
    void handleSendMessageEvent(const void*, KorvelMessaging::Events::SendMessageEventArgs& a) override
    {
        add("send:" + a.getMessageId() + ":" + Translate::SendMessageStateToString(a.getSendMessageState()) + ":" +
            a.getFailedReason());
    }
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& a) override
    {
        add("message:" + Translate::MessageManagementTypeToString(a.getType()) + ":" + a.getMessage().getText());
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs& a) override
    {
        add("conversation:" + Translate::MessageManagementTypeToString(a.getType()));
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs& a) override
    {
        std::string event =
            "attachment:" + Translate::MessageManagementTypeToString(a.getType()) + ":" + a.getAttachment().getId();
        if (a.getType() == KorvelMessaging::Enums::MessageManagementType::Progress)
            event += ":" + std::to_string(a.getProgressPercent());
        add(event);
    }

    // Waits until an event starting with the text has arrived.
    bool waitFor(const std::string& prefix, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return countLocked(prefix) > 0; });
    }
    bool waitForCount(const std::string& prefix, size_t n, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return countLocked(prefix) >= n; });
    }
    size_t count(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return countLocked(prefix);
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
    }

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        changed.notify_all();
    }
    size_t countLocked(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
};

// mosquitto_sub on one topic, printing each payload on a line of its own into a file.
class Subscriber {
public:
    Subscriber(TestSupport::Mosquitto& broker, const std::string& topic, const TestSupport::TempDir& dir)
        : out(dir / ("sub-" + std::to_string(++made) + ".out")), id("tessel-sub-" + std::to_string(made))
    {
        process = std::make_unique<TestSupport::ServerProcess>(
            std::vector<std::string>{"/usr/bin/mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(broker.port()),
                                     "--cafile", broker.caFile(), "-u", broker.user(), "-P", broker.password(), "-i",
                                     id, "-q", "2", "-t", topic},
            out, std::chrono::milliseconds(0));
        process->start();
        // Subscribed once the broker acknowledged the subscription.
        const auto end = Clock::now() + 60s;
        while (broker.log().find("Sending SUBACK to " + id) == std::string::npos && Clock::now() < end)
            std::this_thread::sleep_for(20ms);
    }
    ~Subscriber() { process->stop(); }
    // The payloads received so far, waiting until there are at least n.
    std::vector<std::string> lines(size_t n, std::chrono::milliseconds timeout = 60s)
    {
        const auto end = Clock::now() + timeout;
        std::vector<std::string> found;
        while (true) {
            found = MessagingUtils::Split(TestSupport::readTextFile(out), "\n");
            if (!found.empty() && found.back().empty())
                found.pop_back();
            if (found.size() >= n || Clock::now() > end)
                return found;
            std::this_thread::sleep_for(20ms);
        }
    }

private:
    static inline int made = 0;
    std::filesystem::path out;
    std::string id;
    std::unique_ptr<TestSupport::ServerProcess> process;
};

class NimPush : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One CA file trusted by the client for both servers.
        caBundle = (certDir / "both.pem").string();
        TestSupport::writeTextFile(caBundle, TestSupport::readTextFile(server.caFile()) +
                                                 TestSupport::readTextFile(broker.caFile()));
        ::setenv("KORVEL_QRO_BASE_URL", server.baseUrl().c_str(), 1);
        ::setenv("KORVEL_NIM_CONFIG_URL", (server.baseUrl() + "/cfg").c_str(), 1);
        // The private copy of an inline CA is made in here.
        ::setenv("TMPDIR", tmpDir.str().c_str(), 1);
        client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()},
                                                 {ConfigKey::CertAuthLocation, caBundle},
                                                 {ConfigKey::CryptoKey, "store-key"},
                                                 {ConfigKey::AttachmentDirectory, attachDir.str()}});
        ASSERT_EQ(client->getClientState(), KorvelMessaging::Enums::ClientState::Ok);
        client->registerMessagingConnectionEvents(&host);
        client->registerSendMessageEvents(&host);
        client->registerMessageManagementEvents(&host);
        db()->updateQroConfigMdnLoginToken(Mdn, Token);
        db()->updateQroConfigId(NimId, DeviceId, DevicePassword,
                                MessagingUtils::GetCurrentTimeMillis() + 10 * 86400000LL);
        db()->updateQroConfigStorage("NIM", 1, server.baseUrl() + SyncPath);
        db()->updateQroConfigConfig(server.baseUrl() + NimPath, "ssl://localhost:" + std::to_string(broker.port()), 1);
        client->notifyProvisioningEvent(KorvelMessaging::Enums::ProvisioningState::Provisioned,
                                        KorvelMessaging::Enums::ProvisioningCode::Ok, "", "");
        cloud.serve(server);
    }
    void TearDown() override
    {
        ::unsetenv("TMPDIR");
        if (!client)
            return;
        NimConnectionManager::getInstance()->stopAllConnections(false);
        NimMqttConnectionManager::getInstance()->stopAllConnections(false);
        client->unregisterMessagingConnectionEvents(&host);
        client->unregisterSendMessageEvents(&host);
        client->unregisterMessageManagementEvents(&host);
        KrMessagingClient::deleteInstance();
    }

    static KorvelMessaging::Db::DbManager* db() { return KorvelMessaging::Db::DbManager::getInstance(); }
    NimMqttConnectionManager* mqtt() { return NimMqttConnectionManager::getInstance(); }

    void connect()
    {
        mqtt()->startAllConnections();
        ASSERT_TRUE(host.waitFor("NIM:MQTT:Connected")) << broker.log();
    }
    // What the cloud store pushes to the subscriber, through the relay (mosquitto_pub at QoS 1).
    void push(const std::string& payload) { push(broker, payload); }
    void push(TestSupport::Mosquitto& via, const std::string& payload)
    {
        const std::string result = TestSupport::runTool(
            "mosquitto_pub -h 127.0.0.1 -p " + std::to_string(via.port()) + " --cafile '" + via.caFile() +
            "' -u " + via.user() + " -P '" + via.password() + "' -q 1 -t '" +
            TestSupport::Mosquitto::relayTopic(User) + "' -s <<'PUSHED_EVENT'\n" + payload + "\nPUSHED_EVENT\necho rc=$?");
        ASSERT_NE(result.find("rc=0"), std::string::npos) << result;
    }
    // Waits until the agent has handled that many arrivals (applied to the store, or refused).
    bool arrived(size_t n)
    {
        const auto end = Clock::now() + 60s;
        while (log.recorder.textsContaining("NimMqttAgent::messageArrived: handled, topic = ").size() < n) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    // Sends a text to Bob while the host believes the channel connected, whatever the channel
    // reported last (a reconnect attempt that fails meanwhile is told again), and hands it to the
    // channel: a report of the channel's own that came between the host's word and the send
    // (a connect error, a late Disconnected) makes the client keep the message for the line's
    // return, and the host's word once more after the send hands a kept message on.
    std::string sendAsIfConnected(const std::string& text)
    {
        for (int attempt = 0;; ++attempt) {
            tellConnected();
            try {
                const std::string mid = client->sendMessage(text, {Bob});
                tellConnected();
                return mid;
            } catch (const std::logic_error&) {
                if (attempt == 20)
                    throw;
            }
        }
    }
    void tellConnected()
    {
        client->notifyMessagingConnectionEvent(KorvelMessaging::Enums::MessagingConnectionType::NIM,
                                               KorvelMessaging::Enums::MessagingConnectionInterface::MQTT,
                                               KorvelMessaging::Enums::MessagingConnectionState::Connected, "", "", 0,
                                               KorvelMessaging::Enums::MessagingConnectionCode::Ok);
    }
    std::string query(const std::string& sql)
    {
        return TestSupport::runTool("sqlcipher '" + dbDir.str() + "/krm.db' \"PRAGMA key = 'store-key';\" '" + sql +
                                    "' | grep -v '^ok$'");
    }
    std::vector<std::string> logged(const std::string& part)
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    TestSupport::Mosquitto broker{TestSupport::Mosquitto::Options{{{User, DevicePassword}}, true}};
    TestSupport::HttpsServer server;
    TestSupport::TempDir dbDir{"tessel-push-db"};
    TestSupport::TempDir attachDir{"tessel-push-attach"};
    TestSupport::TempDir certDir{"tessel-push-ca"};
    TestSupport::TempDir tmpDir{"tessel-push-tmp"};
    TestSupport::TempDir subDir{"tessel-push-sub"};
    TestSupport::TempDir hostDir{"tessel-push-host"};
    std::string caBundle;
    CloudStore cloud;
    StoreTest::LogCapture log;
    Host host;
    KrMessagingClient* client = nullptr;
};

// --- connection ------------------------------------------------------------------------------------

TEST_F(NimPush, ConnectsOverTlsAsTheSubscriberWithAFileOrInlineCaAndStopsCleanly)
{
    for (const bool inlineCa : {false, true}) {
        SCOPED_TRACE(inlineCa ? "inline CA" : "CA file");
        NimAgent::setCertAuthLocation(inlineCa ? TestSupport::readTextFile(broker.caFile()) : caBundle);
        host.clear();
        connect();
        // The broker saw the subscriber's user and the agent's client id; no subscription was made.
        const std::string brokerLog = broker.log();
        EXPECT_NE(brokerLog.find(" as NIM-MQTT-" + NimId + "-"), std::string::npos) << brokerLog;
        EXPECT_NE(brokerLog.find("u'" + User + "'"), std::string::npos) << brokerLog;
        EXPECT_EQ(brokerLog.find("Received SUBSCRIBE from NIM-MQTT"), std::string::npos);
        // An inline CA lives in an owner-only file of its own while the agent lives.
        size_t caFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(tmpDir.path())) {
            ++caFiles;
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
        EXPECT_EQ(caFiles, inlineCa ? 1u : 0u);

        mqtt()->stopAllConnections(false);
        ASSERT_TRUE(host.waitFor("NIM:MQTT:Disconnected"));
        EXPECT_EQ(host.count("NIM:MQTT:Connected"), 1u);
        EXPECT_TRUE(host.waitFor("NIM:MQTT:Disconnecting"));
        // The next start releases the stopped agent, and its CA copy with it.
        NimMqttConnectionManager::deleteInstance();
        EXPECT_TRUE(std::filesystem::is_empty(tmpDir.path()));
    }
    // Each connection asked for one change poll.
    EXPECT_EQ(logged("NimMqttAgent::onConnected: doSync()").size(), 2u);
    // A stop of a channel that is not started reports Disconnected at once.
    host.clear();
    mqtt()->stopAllConnections(false);
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Disconnected"));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(host.all(), (std::vector<std::string>{"NIM:MQTT:Disconnected"}));
    // The device password never reaches the log.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(DevicePassword), std::string::npos) << line;
}

TEST_F(NimPush, AWrongPasswordOrAnUntrustedBrokerIsAConnectErrorWithItsCause)
{
    struct Case {
        const char* name;
        bool wrongPassword;
        const char* cause;
    };
    for (const Case& c : {Case{"wrong password", true, "NimMqttAgent::onConnectionFailure: message = ["},
                          Case{"wrong CA", false, "NimMqttAgent::sslErrorCallback: error = "}}) {
        SCOPED_TRACE(c.name);
        host.clear();
        if (c.wrongPassword) {
            db()->updateQroConfigId(NimId, DeviceId, "not-the-password",
                                    MessagingUtils::GetCurrentTimeMillis() + 10 * 86400000LL);
            NimAgent::setCertAuthLocation(caBundle);
        } else {
            db()->updateQroConfigId(NimId, DeviceId, DevicePassword,
                                    MessagingUtils::GetCurrentTimeMillis() + 10 * 86400000LL);
            NimAgent::setCertAuthLocation(server.caFile()); // trusts the HTTPS server only
        }
        mqtt()->startAllConnections();
        ASSERT_TRUE(host.waitFor("NIM:MQTT:ConnectError"));
        EXPECT_TRUE(log.recorder.waitForContaining(c.cause, 60s));
        EXPECT_TRUE(log.recorder.waitForContaining("Connection Failure.", 1s) ||
                    !logged("NimMqttAgent::onConnectionFailure: message = ").empty());
        mqtt()->stopAllConnections(false);
        ASSERT_TRUE(host.waitFor("NIM:MQTT:Disconnected"));
        EXPECT_EQ(host.count("NIM:MQTT:Connected"), 0u);
    }
    EXPECT_TRUE(logged("NimMqttAgent::onConnected: doSync()").empty());
}

TEST_F(NimPush, ABrokerRestartIsAConnectErrorThenConnectingThenConnectedWithOneMorePoll)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    host.clear();
    broker.stop();
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Connecting"));
    broker.start();
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Connected")) << broker.log();
    // The lost connection is reported, then the reconnection (failed attempts while the broker
    // was away are ConnectErrors too).
    EXPECT_GE(host.count("NIM:MQTT:ConnectError"), 1u);
    EXPECT_EQ(host.count("NIM:MQTT:Connecting"), 1u);
    EXPECT_EQ(host.count("NIM:MQTT:Connected"), 1u);
    EXPECT_EQ(host.count("NIM:MQTT:Disconnected"), 0u);
    // Log lines come on the logging thread, events on threads of their own: the line may still be on its way.
    const auto end = Clock::now() + 60s;
    while (logged("NimMqttAgent::onConnected: doSync()").size() < 2 && Clock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(logged("NimMqttAgent::onConnected: doSync()").size(), 2u);
    EXPECT_EQ(logged("NimMqttAgent::onConnectionLost:").size(), 1u);

    // The channel works again: a push arrives.
    push(smsEntry("after-restart", Bob, {Mdn}, 1700000000000, "back"));
    EXPECT_TRUE(host.waitFor("message:Add:back"));
}

// The broker moves to another port and the configuration service names the new one: the stored
// endpoint fails, the service is asked again (once per growing wait), the new endpoint is stored
// and the channel comes up on it; a later start whose stored endpoint fails again finds it too.
TEST_F(NimPush, ABrokerMovedToAnotherPortIsFoundThroughTheConfigurationServiceAgain)
{
    TestSupport::Mosquitto moved{TestSupport::Mosquitto::Options{{{User, DevicePassword}}, true}};
    TestSupport::writeTextFile(caBundle, TestSupport::readTextFile(server.caFile()) +
                                             TestSupport::readTextFile(broker.caFile()) +
                                             TestSupport::readTextFile(moved.caFile()));
    NimAgent::setCertAuthLocation(caBundle);
    const std::string oldEndpoint = "ssl://localhost:" + std::to_string(broker.port());
    const std::string newEndpoint = "ssl://localhost:" + std::to_string(moved.port());
    const auto configAsks = [&] {
        size_t n = 0;
        for (const TestSupport::HttpsRequest& request : server.requests())
            n += request.path == "/cfg/config";
        return n;
    };
    server.on("GET", "/cfg/config",
              {200, {{"Content-Type", "application/json"}},
               R"({"config":[{"name":"apiHost","value":")" + server.baseUrl() + NimPath +
                   R"("},{"name":"mqttHost","value":")" + newEndpoint + R"("}]})"});
    connect();
    EXPECT_EQ(configAsks(), 0u);
    host.clear();
    broker.stop();
    const auto end = Clock::now() + 60s;
    while (host.count("NIM:MQTT:Connected") == 0 && Clock::now() < end)
        std::this_thread::sleep_for(100ms);
    const auto trail = [&] {
        std::string lines;
        for (const char* part : {"NimMqttAgent::onConnection", "endpoints", "refreshNimConfig", "getNimConfig"})
            for (const std::string& line : logged(part))
                lines += line + "\n";
        return lines;
    };
    ASSERT_EQ(host.count("NIM:MQTT:Connected"), 1u) << trail();
    EXPECT_EQ(db()->getQroConfig().getMsgStorageNimMqttBaseUri(), newEndpoint);
    EXPECT_GE(configAsks(), 1u);
    // Bounded: not one ask per failed reconnect (the client tries every second or so).
    EXPECT_LE(configAsks(), 3u);
    push(moved, smsEntry("after-move", Bob, {Mdn}, 1700000000000, "moved"));
    EXPECT_TRUE(host.waitFor("message:Add:moved"));

    // The next start of the channel with the old endpoint stored again, as fresh.
    mqtt()->stopAllConnections(false);
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Disconnected"));
    NimMqttConnectionManager::deleteInstance();
    db()->updateQroConfigConfig(server.baseUrl() + NimPath, oldEndpoint, MessagingUtils::GetCurrentTimeMillis());
    host.clear();
    mqtt()->startAllConnections();
    const auto again = Clock::now() + 180s;
    while (host.count("NIM:MQTT:Connected") == 0 && Clock::now() < again)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(host.count("NIM:MQTT:Connected"), 1u) << trail();
    EXPECT_EQ(db()->getQroConfig().getMsgStorageNimMqttBaseUri(), newEndpoint);
}

TEST_F(NimPush, AReconnectAfterARenewalLogsInWithTheRenewedPassword)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    host.clear();
    // A renewal stored a new password, and the broker took it: the old one is refused from now on.
    const std::string renewed = "renewed-Dev7-pw";
    db()->updateQroConfigId(NimId, DeviceId, renewed, MessagingUtils::GetCurrentTimeMillis() + 10 * 86400000LL);
    broker.stop();
    broker.setPassword(User, renewed);
    broker.start();
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Connected")) << broker.log();
    EXPECT_EQ(logged("NimMqttAgent::updateConnectOptions: reconnecting with the renewed password").size(), 1u);
    // The channel works with it: a push arrives.
    push(smsEntry("after-renewal", Bob, {Mdn}, 1700000000000, "renewed"));
    EXPECT_TRUE(host.waitFor("message:Add:renewed"));
}

// A text message in flight when the broker goes away: published (QoS 2) to a frozen broker that is
// then killed and started again. The message fails, nothing else changes, and the channel comes back.
TEST_F(NimPush, AMessageInFlightWhenTheBrokerRestartsFailsAndTheChannelComesBack)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    broker.pause();
    const std::string mid = client->sendMessage("in flight", {Bob});
    ASSERT_TRUE(log.recorder.waitForContaining("NimMqttAgent::sendMessage: message accepted for sending", 60s));
    host.clear();
    broker.kill();
    broker.start();
    // Usually the publish dies with the connection and the message fails. On a slow machine the MQTT
    // client may still hold it when the broker is back and deliver it then: that is a success, and
    // it must not be reported as a failure too. Either way the message has exactly one outcome.
    const auto end = Clock::now() + 60s;
    bool failed = false, delivered = false;
    while (!failed && !delivered && Clock::now() < end) {
        failed = host.count("send:" + mid + ":Failed:") > 0;
        delivered = !log.recorder.textsContaining("NimMqttAgent::onSendSuccess:").empty();
        if (!failed && !delivered)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(failed || delivered) << MessagingUtils::Join(logged("NimMqttAgent"), "\n");
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Connected"));
    if (failed) {
        EXPECT_EQ(query("SELECT SendState, count(*) FROM KrMail;"), "3|1\n");
        EXPECT_EQ(host.count("send:"), 1u);
    } else {
        EXPECT_NE(query("SELECT SendState FROM KrMail;"), "3\n");
        EXPECT_EQ(host.count("send:" + mid + ":Failed:"), 0u);
    }
    push(smsEntry("after", Bob, {Mdn}, 1700000000000, "still here"));
    EXPECT_TRUE(host.waitFor("message:Add:still here"));
}

// The client deleted while the broker's answers to its publishes come in: the completions run on
// the MQTT client's threads while the agent is destroyed. Each message ends with one outcome at
// most (a publish failed by the destruction is reported Failed once, never twice), and nothing
// reads a publish's record after it was freed (the sanitizer runs).
TEST_F(NimPush, DeletingTheClientWhileCompletionsArriveGivesEachMessageOneOutcome)
{
    NimAgent::setCertAuthLocation(caBundle);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            host.clear();
            client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()},
                                                     {ConfigKey::CertAuthLocation, caBundle},
                                                     {ConfigKey::CryptoKey, "store-key"},
                                                     {ConfigKey::AttachmentDirectory, attachDir.str()}});
            ASSERT_EQ(client->getClientState(), KorvelMessaging::Enums::ClientState::Ok);
            client->registerMessagingConnectionEvents(&host);
            client->registerSendMessageEvents(&host);
            client->notifyProvisioningEvent(KorvelMessaging::Enums::ProvisioningState::Provisioned,
                                            KorvelMessaging::Enums::ProvisioningCode::Ok, "", "");
        }
        connect();
        broker.pause();
        std::vector<std::string> mids;
        for (int i = 0; i < 12; ++i)
            mids.push_back(client->sendMessage("round " + std::to_string(round) + " message " + std::to_string(i),
                                               {Bob}));
        ASSERT_TRUE(log.recorder.waitForCountContaining("NimMqttAgent::sendMessage: message accepted for sending",
                                                        12 * (round + 1), 120s));
        // The broker answers the publishes while the client goes.
        broker.resume();
        KrMessagingClient::deleteInstance();
        client = nullptr;
        for (const std::string& mid : mids)
            EXPECT_LE(host.count("send:" + mid + ":Failed:"), 1u) << mid;
        const std::string states = query("SELECT SendState FROM KrMail WHERE Body LIKE \"round " +
                                         std::to_string(round) + " %\";");
        EXPECT_EQ(MessagingUtils::Split(states, "\n").size(), 12u) << states;
        for (const std::string& state : MessagingUtils::Split(states, "\n"))
            EXPECT_TRUE(state.empty() || state == "1" || state == "3") << states;
    }
}

// True once the thread is asleep in a wait (a lock or a condition), looked at twice in a row.
bool threadAsleep(const std::atomic<pid_t>& thread)
{
    const auto end = Clock::now() + 120s;
    int seen = 0;
    while (Clock::now() < end) {
        const std::string state =
            thread ? TestSupport::readTextFile("/proc/self/task/" + std::to_string(thread.load()) + "/syscall") : "";
        seen = state.rfind(std::to_string(SYS_futex) + " ", 0) == 0 ? seen + 1 : 0;
        if (seen == 2)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// A publish whose failure is being handled (its completion waits for the store) when its agent is
// destroyed, as a restart of the channel destroys the stopped one: the destruction waits for that
// completion, which fails the message; the message is reported Failed once, not a second time by
// the destruction. Then the client is deleted the same way.
TEST_F(NimPush, APublishFailingWhileItsAgentGoesIsFailedOnce)
{
    NimAgent::setCertAuthLocation(caBundle);
    for (const bool deleteClient : {false, true}) {
        SCOPED_TRACE(deleteClient ? "client deleted" : "channel restarted");
        host.clear();
        log.recorder.clear();
        connect();
        broker.pause();
        const std::string mid = sendAsIfConnected(deleteClient ? "caught at the end" : "caught between");
        ASSERT_TRUE(log.recorder.waitForContaining("NimMqttAgent::sendMessage: message accepted for sending", 60s));
        // The publish is on the wire (the frozen broker's connection holds it unread): one the MQTT
        // client still queued when the connection goes would wait for the next connection instead
        // of failing.
        const auto written = Clock::now() + 60s;
        while (broker.bytesUnread() < 100 && Clock::now() < written)
            std::this_thread::sleep_for(20ms);
        ASSERT_GE(broker.bytesUnread(), 100u);
        const std::string messageId = db()->getMailByMid(mid).getMessageId();
        ASSERT_FALSE(messageId.empty());
        // The store is held: the failure's completion waits for it.
        TestSupport::Gate holding, release;
        std::thread holder([&] {
            db()->mergeMail(messageId, [&](KorvelMessaging::Data::KrMail&) {
                holding.open();
                release.wait(300s);
                return false;
            });
        });
        ASSERT_TRUE(holding.wait());
        broker.kill();
        ASSERT_TRUE(
            log.recorder.waitForContaining("NimMqttAgent::onSendFailure: contextClientMsgId = " + messageId, 120s))
            << MessagingUtils::Join(logged("NimMqttAgent"), "\n");
        std::atomic<pid_t> destroyerId{0};
        std::thread destroyer([&] {
            destroyerId = static_cast<pid_t>(::syscall(SYS_gettid));
            if (deleteClient) {
                KrMessagingClient::deleteInstance();
            } else {
                mqtt()->stopAllConnections(false);
                mqtt()->startAllConnections();
            }
        });
        // The destruction reaches the agent and comes to rest there: waiting for the completion,
        // or (as it did) destroying the MQTT client and failing the publish it thinks nobody
        // completed, which waits for the store.
        ASSERT_TRUE(log.recorder.waitForContaining(deleteClient ? "NimMqttConnectionManager::deleteInstance:"
                                                                : "NimMqttConnectionManager::startAllConnections:",
                                                   120s));
        ASSERT_TRUE(threadAsleep(destroyerId));
        release.open();
        holder.join();
        destroyer.join();
        if (deleteClient) {
            // No client to tell any more: the store says it.
            client = nullptr;
        } else {
            ASSERT_TRUE(host.waitFor("send:" + mid + ":Failed:"));
            // Events come each on a thread of their own: a second one would be there by the time
            // the next send's are.
            broker.start();
            ASSERT_TRUE(host.waitFor("NIM:MQTT:Connected"));
            const std::string next = sendAsIfConnected("after the restart");
            ASSERT_TRUE(host.waitFor("send:" + next + ":Sending"));
            EXPECT_EQ(host.count("send:" + mid + ":Failed:"), 1u) << MessagingUtils::Join(host.all(), "\n");
            mqtt()->stopAllConnections(false);
        }
        EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + mid + "\";"), "3\n");
        if (deleteClient)
            broker.start();
    }
}

// --- outgoing commands -----------------------------------------------------------------------------

TEST_F(NimPush, OutgoingCommandsPublishTheirExactPayloadsAndAckedReadsApplyLocally)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    Subscriber sub(broker, User, subDir);
    // An unread message of Bob's in G1, then the user reads G1 up to it.
    push(smsEntry("m1", Bob, {Mdn}, 1700000005000, "hello", "G1"));
    ASSERT_TRUE(host.waitFor("message:Add:hello"));
    EXPECT_EQ(query("SELECT Read FROM KrMail WHERE MessageId = \"m1\";"), "0\n");

    mqtt()->sendConvRead("G1", 1700000005000);
    mqtt()->sendConvRead("G1", -1);  // nothing to publish
    mqtt()->sendConvDelete("", 7);   // nothing to publish
    mqtt()->sendMsgDelete({"A", "B"});
    mqtt()->sendMsgDelete({});
    mqtt()->sendConvDelete("G9", 7);
    mqtt()->sendSms("M_nosuchmessage");

    const auto lines = sub.lines(3);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"object":{"groupId":"G1","recipients":["nimOwn1"],"deviceId":"dev7","timeOfLastMsgSeen":1700000005000},"type":"ReadConversationEvent"})",
                         R"({"object":{"messageIds":["A","B"],"recipients":["nimOwn1"]},"type":"MsgDeletedEvent"})",
                         R"({"object":{"groupId":"G9","recipients":["nimOwn1"],"deviceId":"dev7","timeOfLastMsgSeen":7},"type":"DeleteConversationEvent"})"}));
    ASSERT_TRUE(host.waitFor("send:M_nosuchmessage:Failed:Message not found in local Db"));
    // The broker took the read mark: the conversation is read locally now.
    const auto end = Clock::now() + 60s;
    while (query("SELECT Read FROM KrMail WHERE MessageId = \"m1\";") != "1\n" && Clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(query("SELECT Read FROM KrMail WHERE MessageId = \"m1\";"), "1\n");
    EXPECT_EQ(sub.lines(4, 300ms).size(), 3u);
}

TEST(NimMqttCommandText, NamesEveryField)
{
    Poco::AutoPtr<NimMqttCommand> command(new NimMqttCommand(NimCommandType::SendConvRead));
    command->setGroupId("G");
    command->setTimeOfLastMessage(7);
    EXPECT_EQ(command->toString(),
              "[commandType=SendConvRead][mid=][groupId=G][timeOfLastMessage=7][messageIds={}]");
    command->setMessageIds({"A", "B"});
    EXPECT_EQ(command->toString(),
              "[commandType=SendConvRead][mid=][groupId=G][timeOfLastMessage=7][messageIds={A,B}]");
    // Values the JSON writer escapes stay one string.
    EXPECT_EQ(NimMqttAgent::msgDeletedPayload({"a\"b"}, "n"),
              R"({"object":{"messageIds":["a\"b"],"recipients":["n"]},"type":"MsgDeletedEvent"})");
}

// A text message sent end to end: published with its Message-ID, then the broker's receipt makes
// it Sent with the cloud store's id; the same message sent while the channel is down fails at once.
TEST_F(NimPush, ATextMessageIsPublishedAndItsReceiptMakesItSentWhileARefusedOneFails)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    Subscriber sub(broker, User, subDir);
    const std::string mid = client->sendMessage("hi there", {Bob, Mdn});
    const auto lines = sub.lines(1);
    ASSERT_EQ(lines.size(), 1u);
    const auto sent = KorvelMessaging::Qro::QroResponse::parseJsonObject(lines[0]);
    ASSERT_TRUE(sent) << lines[0];
    EXPECT_EQ(sent->getValue<std::string>("type"), "MmsMessage"); // two recipients
    const std::string clientMsgId = sent->getObject("object")->getValue<std::string>("clientMsgId");
    EXPECT_EQ(clientMsgId, db()->getMailByMid(mid).getMessageId());

    push(R"({"type":"sentreceiptevent","object":{"clientMsgId":")" + clientMsgId +
         R"(","sentMsgId":"cloud-1","createdTime":1700000001500}})");
    ASSERT_TRUE(host.waitFor("send:" + mid + ":Sent"));
    EXPECT_EQ(query("SELECT MessageId, SendState, DeliveryStatus, InitialTimeSecs FROM KrMail WHERE Mid = \"" + mid +
                    "\";"),
              "cloud-1|2|1,3|1700000001\n");
    EXPECT_EQ(host.count("send:" + mid + ":Sent"), 1u);

    // The broker goes away; a message sent now is refused by the MQTT client and fails.
    broker.stop();
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Connecting"));
    // The host sends before it learnt of the loss.
    const std::string refused = sendAsIfConnected("nobody listens");
    ASSERT_TRUE(host.waitFor("send:" + refused + ":Failed:"));
    EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + refused + "\";"), "3\n");
    broker.start();
}

// A message whose receipt never came (the store took it, its receipt was lost) does not stay
// sending: the store's copy of it, pushed or polled, names it by its clientMsgId and makes it Sent
// under the store's Message-ID, one row; the same copy again changes nothing.
TEST_F(NimPush, TheStoresCopyOfASentMessageWithoutItsReceiptMakesItSentOnce)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    Subscriber sub(broker, User, subDir);
    const std::string mid = client->sendMessage("no receipt for this one", {Bob});
    const auto lines = sub.lines(1);
    ASSERT_EQ(lines.size(), 1u);
    const auto sent = KorvelMessaging::Qro::QroResponse::parseJsonObject(lines[0]);
    ASSERT_TRUE(sent) << lines[0];
    const std::string clientMsgId = sent->getObject("object")->getValue<std::string>("clientMsgId");
    EXPECT_EQ(db()->getMailByMid(mid).getSendStateText(), "1");

    const std::string copy = R"({"type":"SmsMessage","object":{"id":"cloud-7","clientMsgId":")" + clientMsgId +
                             R"(","senderMdn":")" + Mdn + R"(","recipientMdns":[")" + Bob +
                             R"("],"createdTime":1700000002000,"text":")" + base64("no receipt for this one") +
                             R"("}})";
    push(copy);
    ASSERT_TRUE(host.waitFor("send:" + mid + ":Sent")) << MessagingUtils::Join(host.all(), "\n");
    EXPECT_EQ(query("SELECT Mid, MessageId, SendState FROM KrMail WHERE Body = \"no receipt for this one\";"),
              mid + "|cloud-7|2\n");
    push(copy);
    // A later event goes through the same channel after the copy: once it is applied, the copy was.
    push(R"({"type":"XmsMsgDeliveredEvent","object":{"messageIds":["cloud-7"],"senderMdn":")" + Bob + R"("}})");
    const auto delivered = [&] {
        return query("SELECT DeliveryStatus FROM KrMail WHERE Mid = \"" + mid + "\";") == "2\n";
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!delivered() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(delivered()) << query("SELECT DeliveryStatus FROM KrMail;");
    EXPECT_EQ(query("SELECT COUNT(*) FROM KrMail WHERE Body = \"no receipt for this one\";"), "1\n");
    EXPECT_EQ(host.count("send:" + mid + ":Sent"), 1u);

    // The receipt coming after all leaves the one row as it is.
    push(R"({"type":"SentReceiptEvent","object":{"clientMsgId":")" + clientMsgId + R"(","sentMsgId":"cloud-7"}})");
    // The receipt announces the message sent once more, as any receipt does.
    ASSERT_TRUE(host.waitForCount("send:" + mid + ":Sent", 2));
    EXPECT_EQ(query("SELECT Mid, MessageId, SendState, DeliveryStatus FROM KrMail WHERE Body = \"no receipt for this one\";"),
              mid + "|cloud-7|2|2\n");
}

TEST_F(NimPush, MessagesQueuedWhenTheChannelIsNotStartedFail)
{
    // Never started (the host believes otherwise): the send is dropped at once, and reported.
    const std::string early = sendAsIfConnected("too early");
    ASSERT_TRUE(host.waitFor("send:" + early + ":Failed:"));
    EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + early + "\";"), "3\n");
    // Started and stopped: the same.
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    mqtt()->stopAllConnections(false);
    ASSERT_TRUE(host.waitFor("NIM:MQTT:Disconnected"));
    const std::string late = sendAsIfConnected("too late");
    ASSERT_TRUE(host.waitFor("send:" + late + ":Failed:"));
    EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + late + "\";"), "3\n");

    // Queued to a started agent that is stopped before it took the command (it waits a while
    // after its start, and its broker is not there): the stop fails it.
    db()->updateQroConfigConfig(server.baseUrl() + NimPath, "ssl://localhost:" + std::to_string(TestSupport::freeLoopbackPort()), 1);
    mqtt()->startAllConnections();
    const std::string queued = sendAsIfConnected("still queued");
    mqtt()->stopAllConnections(false);
    ASSERT_TRUE(host.waitFor("send:" + queued + ":Failed:"));
    EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + queued + "\";"), "3\n");
    EXPECT_EQ(host.count("send:" + queued + ":Failed:"), 1u);
}

// --- pushed events ---------------------------------------------------------------------------------

TEST_F(NimPush, PushedEventsApplyToTheStoreAndBadOnesChangeNothingAndKeepTheChannel)
{
    NimAgent::setCertAuthLocation(caBundle);
    connect();
    // Two received messages in G1 and one own sent message to Bob.
    push(smsEntry("r1", Bob, {Mdn}, 1700000001000, "one", "G1"));
    push(smsEntry("r2", Bob, {Mdn}, 1700000002000, "two", "G1"));
    push(smsEntry("s1", Mdn, {Bob}, 1700000003000, "mine", "G1"));
    ASSERT_TRUE(host.waitFor("message:Add:mine"));
    ASSERT_TRUE(host.waitFor("message:Add:two"));
    const std::string before = "SELECT MessageId, Read, DeliveryStatus FROM KrMail ORDER BY MessageId;";
    ASSERT_EQ(query(before), "r1|0|0\nr2|0|0\ns1|1|1\n");

    // Bad input first: each is logged and changes nothing.
    size_t pushes = 3;
    for (const std::string& bad :
         {std::string("not json at all"), std::string(R"({"type":"SmsMessage","object":{"id":"x1","sen)"),
          std::string(R"({"type":"MsgDeletedEvent"})"),
          std::string(R"({"type":"MsgDeletedEvent","object":{"messageIds":[null]}})"),
          std::string(R"({"type":"ReadConversationEvent","object":{"groupId":null,"timeOfLastMsgSeen":5,"senderId":"x"}})"),
          std::string(R"({"type":"ReadConversationEvent","object":{"groupId":"G1","timeOfLastMsgSeen":0,"senderId":")" +
                      NimId + "\"}}"),
          std::string(R"({"type":"ReadConversationEvent","object":{"groupId":"G1","timeOfLastMsgSeen":"1700000009000","senderId":")" +
                      NimId + "\"}}"),
          std::string(R"({"type":"DeleteConversationEvent","object":{"groupId":"","timeOfLastMsgSeen":1700000009000,"senderId":")" +
                      NimId + "\"}}"),
          std::string(R"({"type":"DeleteConversationEvent","object":{"groupId":"G1","timeOfLastMsgSeen":1700000009000,"senderId":"someoneElse"}})"),
          std::string(R"({"type":"XmsMsgDeliveredEvent","object":{"messageIds":["s1"],"senderMdn":""}})"),
          std::string(R"({"type":"SentReceiptEvent","object":{"clientMsgId":"","sentMsgId":"z"}})")}) {
        SCOPED_TRACE(bad);
        push(bad);
        ASSERT_TRUE(arrived(++pushes));
        EXPECT_EQ(query(before), "r1|0|0\nr2|0|0\ns1|1|1\n");
    }
    EXPECT_EQ(logged("NimMqttAgent::messageArrived: POCO Exception = ").size(), 4u);
    EXPECT_EQ(logged("timeOfLastMsgSeen is invalid").size(), 3u);
    EXPECT_EQ(logged("senderMdn is empty").size(), 1u);

    // Good events on the same channel.
    push(R"({"type":"XmsMsgDeliveredEvent","object":{"messageIds":["s1"],"senderMdn":"+1)" + Bob + "\"}}");
    push(R"({"type":"ReadConversationEvent","object":{"groupId":"G1","timeOfLastMsgSeen":1700000001999,"senderId":")" +
         NimId + "\"}}");
    push(R"({"type":"MsgDeletedEvent","object":{"messageIds":["r2"]}})");
    ASSERT_TRUE(host.waitFor("message:Delete:two"));
    ASSERT_TRUE(arrived(pushes + 3));
    EXPECT_EQ(query(before), "r1|1|0\ns1|1|2\n");
    // A conversation deleted by the user on another device goes here too.
    push(R"({"type":"DeleteConversationEvent","object":{"groupId":"G1","timeOfLastMsgSeen":1700000009000,"senderId":")" +
         NimId + "\"}}");
    ASSERT_TRUE(host.waitFor("conversation:Delete"));
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "0\n");

    // A failed delivery of an own message; system messages: the migration (already done here) and
    // one of another kind.
    push(smsEntry("s2", Mdn, {Bob}, 1700000004000, "mine too", "G2"));
    ASSERT_TRUE(host.waitFor("message:Add:mine too"));
    push(R"({"type":"XmsMsgDeliveryFailedEvent","object":{"failedMsgId":"s2","senderMdn":"+1)" + Bob + "\"}}");
    push(R"({"type":"SystemMessage","object":{"type":"migrateToNim"}})");
    push(R"({"type":"SystemMessage","object":{"type":"SomethingElse"}})");
    ASSERT_TRUE(arrived(pushes + 8));
    EXPECT_EQ(query("SELECT MessageId, DeliveryStatus FROM KrMail;"), "s2|4\n");
    EXPECT_EQ(logged("SystemMessageNimEventType: invalid type").size(), 1u);
    EXPECT_EQ(logged("]: already using nim storage").size(), 1u);
}

// --- media -----------------------------------------------------------------------------------------

TEST(MediaUtilsRules, FileNamesAndAttachmentTypes)
{
    const std::vector<std::tuple<std::string, bool, std::string>> names{
        {"IMAGE/JPEG", true, "_Thumbnail.jpg"}, {"audio/", false, "_Audio.mp4"},
        {"image/x-ms-bmp", false, "_Image.bmp"}, {"text/vcard", false, "_Contact.vcf"},
        {"", false, "_Data.data"},               {"image/webp", false, "_Image.webp"},
        {"audio/3gpp;x=y", false, "_Audio.3gpp"}, {"image/", false, "_Image.data"},
        {"application/pdf", false, "_Data.data"}, {"image/../../x", false, "_Image.data"},
        {"image/a/b", false, "_Image.data"},     {"image/x\r\n", false, "_Image.data"}};
    for (const auto& [type, thumbnail, name] : names)
        EXPECT_EQ(MediaUtils::getFileName(type, thumbnail), name) << type;
    EXPECT_EQ(MediaUtils::getAttachmentType("application/ogg"), NimAttachmentType::Audio);
    EXPECT_EQ(MediaUtils::getAttachmentType("text/x-vcard"), NimAttachmentType::XVcard);
    EXPECT_EQ(MediaUtils::getAttachmentType("video/3gpp"), NimAttachmentType::Video);
    EXPECT_EQ(MediaUtils::getAttachmentType(""), NimAttachmentType::Unknown);
    EXPECT_EQ(MediaUtils::getBaseContentType("Audio/AMR; rate=8000"), "audio/amr");
}

TEST_F(NimPush, MediaHandlerRequestsAreWrittenByTheJsonWriterAndNeedBothUrls)
{
    int answer = 0;
    server.on("PUT", NimPath + "/mediahandler", [&](const TestSupport::HttpsRequest&) {
        return ++answer == 1 ? TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}},
                                                          R"({"uploadURL":"https://u"})"}
                             : TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}},
                                                          R"({"uploadURL":"https://u","downloadURL":"https://d"})"};
    });
    EXPECT_TRUE(MediaUtils::getInstance()->getUrls("").getUploadUrl().empty());
    EXPECT_TRUE(server.requests().empty());

    const auto onlyUpload = MediaUtils::getInstance()->getUrls("image/jpeg");
    EXPECT_TRUE(onlyUpload.getUploadUrl().empty());
    EXPECT_TRUE(onlyUpload.getDownloadUrl().empty());
    const auto both = MediaUtils::getInstance()->getUrls("image/x\"y\\z");
    EXPECT_EQ(both.getUploadUrl(), "https://u");
    EXPECT_EQ(both.getDownloadUrl(), "https://d");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, R"({"contentType":"image/jpeg"})");
    EXPECT_EQ(requests[1].body, R"({"contentType":"image/x\"y\\z"})");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].header("Authorization").rfind("Basic ", 0), 0u);

    std::istringstream failed("x");
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(MediaUtils::getInstance()->uploadMedia("https://u", "image/png", 1, failed, 10, 10, {}, "a").getStatusCode(),
              999);
}

// An image sent end to end: URLs from the media handler, the upload to the HTTPS server with its
// progress, the multimedia message published, the receipt; and an upload the server refuses.
TEST_F(NimPush, AnImageMessageIsUploadedThenPublishedAndARefusedUploadFailsIt)
{
    NimAgent::setCertAuthLocation(caBundle);
    NimConnectionManager::getInstance()->startAllConnections();
    connect();
    Subscriber sub(broker, User, subDir);
    int uploadStatus = 200;
    server.on("PUT", NimPath + "/mediahandler", [&](const TestSupport::HttpsRequest&) {
        return TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}},
                                          R"({"uploadURL":")" + server.baseUrl() + R"(/up/1","downloadURL":")" +
                                              server.baseUrl() + R"(/down/1"})"};
    });
    server.on("PUT", "/up/1", [&](const TestSupport::HttpsRequest&) { return TestSupport::HttpsResponse{uploadStatus, {}, ""}; });

    const std::string picture = (hostDir / "photo.jpg").string();
    const std::string content(300000, 'p');
    TestSupport::writeTextFile(picture, content);
    const std::map<std::string, std::string> attachment{
        {KorvelMessaging::Data::KrAttachment::KeyContentType, "image/jpeg"},
        {KorvelMessaging::Data::KrAttachment::KeyDataFilePath, picture}};
    const auto mids = client->sendMessage({Bob}, {attachment});
    ASSERT_EQ(mids.size(), 1u);

    const auto lines = sub.lines(1);
    ASSERT_EQ(lines.size(), 1u);
    const auto published = KorvelMessaging::Qro::QroResponse::parseJsonObject(lines[0]);
    ASSERT_TRUE(published) << lines[0];
    EXPECT_EQ(published->getValue<std::string>("type"), "MmsMessage");
    EXPECT_NE(lines[0].find("/down/1"), std::string::npos) << lines[0];
    std::vector<TestSupport::HttpsRequest> uploads;
    for (const auto& r : server.requests())
        if (r.path == "/up/1")
            uploads.push_back(r);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body, content);
    EXPECT_EQ(uploads[0].header("Content-Type"), "image/jpeg");
    EXPECT_EQ(uploads[0].header("Authorization"), "");
    // An upload reports its start and its end, whatever the ticks between saw; each event comes
    // on a thread of its own, so they may arrive after the publish.
    std::string aid = query("SELECT Aid FROM KrAttach;");
    ASSERT_EQ(std::count(aid.begin(), aid.end(), '\n'), 1) << aid;
    aid.pop_back();
    EXPECT_TRUE(host.waitFor("attachment:Progress:" + aid + ":0")) << MessagingUtils::Join(host.all(), "\n");
    EXPECT_TRUE(host.waitFor("attachment:Progress:" + aid + ":100")) << MessagingUtils::Join(host.all(), "\n");

    const std::string clientMsgId = published->getObject("object")->getValue<std::string>("clientMsgId");
    push(R"({"type":"SentReceiptEvent","object":{"clientMsgId":")" + clientMsgId + R"(","sentMsgId":"cloud-mms"}})");
    ASSERT_TRUE(host.waitFor("send:" + mids[0] + ":Sent"));

    // The upload target refuses: nothing is published, the message fails.
    uploadStatus = 201;
    const auto refused = client->sendMessage({Bob}, {attachment});
    ASSERT_TRUE(host.waitFor("send:" + refused[0] + ":Failed:Unable to upload attachment"));
    EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + refused[0] + "\";"), "3\n");
    EXPECT_EQ(sub.lines(2, 300ms).size(), 1u);
}

// A multimedia message received: its attachment downloaded (without credentials) with progress and
// stored; a 404 or an oversized body stores nothing and the channel goes on. Those two are refused
// for good, recorded with their attachments, and the next start does not ask for them again; a
// download that failed for the moment (503) is asked for again.
TEST_F(NimPush, AReceivedImageIsDownloadedAndStoredOnlyWhenTheServerAnsweredWithSuccess)
{
    NimAgent::setCertAuthLocation(caBundle);
    NimAgent::setAttachmentDirectory(attachDir.str());
    NimConnectionManager::getInstance()->startAllConnections();
    connect();
    const std::string image(200000, 'i');
    server.on("GET", "/media/ok", TestSupport::HttpsResponse{200, {{"Content-Type", "image/png"}}, image});
    server.on("GET", "/media/missing", TestSupport::HttpsResponse{404, {{"Content-Type", "text/html"}}, "<h1>no</h1>"});
    server.on("GET", "/media/huge",
              TestSupport::HttpsResponse{200, {{"Content-Type", "image/png"}}, std::string(17 * 1024 * 1024, 'h')});
    server.on("GET", "/media/evil", TestSupport::HttpsResponse{200, {{"Content-Type", "image/../../x"}}, "e"});
    server.on("GET", "/media/busy", TestSupport::HttpsResponse{503, {{"Content-Type", "text/html"}}, "<h1>later</h1>"});
    server.on("GET", "/media/later", TestSupport::HttpsResponse{200, {{"Content-Type", "image/png"}}, "l"});

    auto mms = [&](const std::string& id, const std::string& path) {
        return R"({"type":"MmsMessage","object":{"id":")" + id + R"(","senderMdn":")" + Bob +
            R"(","recipientMdns":[")" + Mdn +
            R"("],"createdTime":1700000001000,"source":"MQTT","payload":[{"type":"image","data":"{\"mimeType\":\"image/png\",\"url\":\")" +
            server.baseUrl() + path + R"(\",\"size\":10}"}]}})";
    };
    push(mms("mms-ok", "/media/ok"));
    ASSERT_TRUE(host.waitFor("attachment:Add:"));
    const std::string aid = query("SELECT Aid FROM KrAttach WHERE DownloadUrl LIKE \"%/media/ok\";");
    ASSERT_FALSE(aid.empty());
    const std::string id = aid.substr(0, aid.size() - 1);
    // Every download of a known size reports its start (the ticks between and the end depend on
    // how fast the body came); the events come each on a thread of their own, so the start may
    // arrive after the attachment's Add.
    EXPECT_TRUE(host.waitFor("attachment:Progress:" + id + ":0")) << MessagingUtils::Join(host.all(), "\n");
    EXPECT_EQ(query("SELECT Filename, Size FROM KrAttach WHERE Aid = \"" + id + "\";"),
              id + "_Image.png|200000\n");
    const auto stored = db()->readAttachFile(attachDir.str(), id + "_Image.png");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), image);
    for (const auto& r : server.requests()) {
        if (r.path == "/media/ok") {
            EXPECT_EQ(r.header("Authorization"), "");
        }
    }

    host.clear();
    for (const char* path : {"/media/missing", "/media/huge", "/media/evil", "/media/busy"}) {
        SCOPED_TRACE(path);
        const size_t added = host.count("message:Add:");
        push(mms(std::string("mms") + path, path));
        ASSERT_TRUE(host.waitForCount("message:Add:", added + 1));
    }
    // The downloads run one after the other, in order: the last one's end is the end of all.
    ASSERT_TRUE(log.recorder.waitForContaining("NimDownloadUrlAgent::processDownloadUrlCommand: not stored, status = 503"));
    // The error page and the oversized body are never stored; the odd type gets a plain name inside
    // the attachment folder.
    for (const char* path : {"/media/missing", "/media/huge"})
        EXPECT_EQ(query(std::string("SELECT substr(Filename, 1, 9) FROM KrAttach WHERE DownloadUrl LIKE \"%") + path +
                        "\";"),
                  "fileName_\n")
            << path;
    const std::string evilAid = query("SELECT Aid FROM KrAttach WHERE DownloadUrl LIKE \"%/media/evil\";");
    EXPECT_EQ(query("SELECT Filename FROM KrAttach WHERE DownloadUrl LIKE \"%/media/evil\";"),
              evilAid.substr(0, evilAid.size() - 1) + "_Image.data\n");
    EXPECT_EQ(host.count("attachment:Add:"), 1u); // the evil one, since the clear
    EXPECT_EQ(logged("NimDownloadUrlAgent::processDownloadUrlCommand: not stored, status = 404").size(), 1u);
    EXPECT_EQ(logged("MediaUtils::downloadMedia: exception = ").size(), 1u);
    auto aidOf = [&](const std::string& path) {
        const std::string aid = query("SELECT Aid FROM KrAttach WHERE DownloadUrl LIKE \"%" + path + "\";");
        return aid.empty() ? aid : aid.substr(0, aid.size() - 1);
    };
    EXPECT_EQ(db()->getAttachDownloadRefusal(aidOf("/media/missing")), "404");
    EXPECT_EQ(db()->getAttachDownloadRefusal(aidOf("/media/huge")), "too large");
    EXPECT_EQ(db()->getAttachDownloadRefusal(aidOf("/media/busy")), "");
    EXPECT_EQ(db()->getAttachDownloadRefusal(aidOf("/media/ok")), "");
    // Two files in the attachment folder, nothing anywhere else.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(attachDir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);

    // The next start asks again for what may come now, and only for that; a download asked for
    // after the start runs after the ones the start asked for.
    NimConnectionManager::getInstance()->stopAllConnections(false);
    NimConnectionManager::getInstance()->startAllConnections();
    host.clear();
    push(mms("mms-later", "/media/later"));
    ASSERT_TRUE(host.waitFor("attachment:Add:"));
    std::map<std::string, int> asked;
    for (const auto& r : server.requests())
        ++asked[r.path];
    EXPECT_EQ(asked["/media/busy"], 2);
    EXPECT_EQ(asked["/media/missing"], 1);
    EXPECT_EQ(asked["/media/huge"], 1);
    EXPECT_EQ(asked["/media/evil"], 1);
    EXPECT_EQ(asked["/media/ok"], 1);
    EXPECT_EQ(logged("NimDownloadUrlAgent::processDownloadUrlCommand: not stored, status = 404").size(), 1u);
}

} // namespace
