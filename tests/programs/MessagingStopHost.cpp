// A host that stops, deletes or re-provisions its messaging client in the middle of a running line,
// in a process of its own: SIGPIPE keeps its default disposition here (as in a host that never
// touches it), so a write to a shut socket would end the process with signal 13, and a thread left
// running after the deletion would crash it. The servers are started in here too: the provisioning
// back end, the carrier's IMAP store (a scripted server answering from a mailbox, implicit TLS) and,
// for a cloud-store line, mosquitto.
//
// Usage: messaging_stop_host <case> <folder>
//
// It prints "RESULT <key> = <value>" lines for the test to read and exits 0 when the case ran
// through, 1 when a step failed (with a line saying which), 3 when SIGPIPE was no longer at its
// default before a stop or after the deletion.

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Events/IEndpoint.h"
#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Events/ISendMessage.h"
#include "messaging/api/Utils/Translate.h"
#include "tests/messaging/ClientHost.h"
#include "tests/support/ImapMailbox.h"
#include "tests/support/Mosquitto.h"
#include "tests/support/PahoClient.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/StablePlacement.h"
#include "tests/support/TextFile.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using KorvelMessaging::Enums::ClientType;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::MessagingConnectionState;
using KorvelMessaging::Enums::MessagingConnectionType;
using KorvelMessaging::Enums::ProvisioningState;
using KorvelMessaging::Utils::Translate;
using MessagingTest::QroBackEnd;
using Clock = std::chrono::steady_clock;

const std::string Mdn = "5551234567";
const std::string OtherMdn = "5559876543";
const std::string Partner = "5552223333";
const std::string Token = "tok_dev7_c41f09";
const std::string NimId = "S1";
const std::string DeviceId = "dev7";
const std::string DevicePassword = "dev7-Secret-pw";
// The signature of the media server's URLs, which no log line may show.
const std::string UploadSignature = "sig-77c1e0b2d4";

void say(const std::string& text)
{
    const std::string line = text + "\n";
    (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

void result(const std::string& key, const std::string& value) { say("RESULT " + key + " = " + value); }

// The running line's log, printed when a step fails.
MessagingTest::LogRecorder* currentLog = nullptr;

[[noreturn]] void failStep(const std::string& what)
{
    say("FAILED: " + what);
    if (currentLog) {
        const auto lines = currentLog->lines();
        for (size_t i = lines.size() > 200 ? lines.size() - 200 : 0; i < lines.size(); ++i)
            say("  [" + lines[i].threadName + "] " + lines[i].text);
    }
    std::_Exit(1);
}

template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Fails the case (exit 3) when SIGPIPE is no longer at its default or is blocked.
void checkSigpipeDefault(const std::string& when)
{
    struct sigaction current {};
    ::sigaction(SIGPIPE, nullptr, &current);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    if (current.sa_handler != SIG_DFL || sigismember(&mask, SIGPIPE) == 1) {
        say("SIGPIPE not at its default " + when);
        std::_Exit(3);
    }
}

// The names of the process's threads, as the system shows them.
std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::string name = TestSupport::readTextFile(std::string("/proc/self/task/") + entry->d_name + "/comm");
            while (!name.empty() && name.back() == '\n')
                name.pop_back();
            names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// How many of the library's connection threads still ran when the client's deletion returned:
// every agent thread logs its start and its end, and the log keeps the order of writing.
std::string connectionThreads(MessagingTest::LogRecorder& log)
{
    if (!log.waitForContaining("KrMessagingClientBase::dtor:", 60s))
        return "deletion not logged";
    int running = 0;
    for (const std::string& text : log.texts()) {
        const bool agent = text.rfind("ImapAgent::run: ", 0) == 0 || text.rfind("NimAgent::run[", 0) == 0;
        if (!agent)
            continue;
        if (text.find("run: type = ") != std::string::npos || text.find("]: type = ") != std::string::npos)
            ++running;
        else if (text.find("exiting type = ") != std::string::npos)
            --running;
    }
    return running == 0 ? "none" : std::to_string(running) + " running";
}

// The names in `after` that `before` does not hold (as many times as they are extra).
std::string extraThreads(std::vector<std::string> before, const std::vector<std::string>& after)
{
    std::string extra;
    for (const std::string& name : after) {
        const auto found = std::find(before.begin(), before.end(), name);
        if (found != before.end())
            before.erase(found);
        else
            extra += (extra.empty() ? "" : ",") + name;
    }
    return extra.empty() ? "none" : extra;
}

int threadCount()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// "MSA:IMAP:Connected", "NIM:MQTT:Disconnected"... in arrival order, with the time each came.
class ConnectionEvents : public KorvelMessaging::Events::IMessagingConnection {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        const std::string text = Translate::MessagingConnectionTypeToString(a.getMessagingConnectionType()) + ":" +
                                 Translate::MessagingConnectionInterfaceToString(a.getMessagingConnectionInterface()) +
                                 ":" + Translate::MessagingConnectionStateToString(a.getMessagingConnectionState());
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(text);
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    size_t count(const std::string& text)
    {
        size_t n = 0;
        for (const std::string& e : all())
            n += e == text;
        return n;
    }
    bool waitFor(const std::string& text, size_t n = 1, std::chrono::milliseconds timeout = 60s)
    {
        return waitUntil([&] { return count(text) >= n; }, timeout);
    }
    // The events from index `from` on.
    std::vector<std::string> since(size_t from)
    {
        const auto list = all();
        return from < list.size() ? std::vector<std::string>(list.begin() + from, list.end())
                                  : std::vector<std::string>{};
    }

private:
    std::mutex mutex;
    std::vector<std::string> events;
};

// Every send state the host was told of, per message. Each event comes on a thread of its own, so
// "Sending" may reach the host after "Failed": the states are kept as a set, not as the last one.
class SendEvents : public KorvelMessaging::Events::ISendMessage {
public:
    void handleSendMessageEvent(const void*, KorvelMessaging::Events::SendMessageEventArgs& a) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        states[a.getMessageId()].insert(Translate::SendMessageStateToString(a.getSendMessageState()));
    }
    bool seen(const std::string& mid, const std::string& state)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = states.find(mid);
        return found != states.end() && found->second.count(state) > 0;
    }

private:
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> states;
};

// The connection events in the order the library raised them ("MSA:IMAP:Disconnecting"...): it
// logs each one on the raising thread before handing it to a thread of its own, and the log keeps
// the order of writing.
std::vector<std::string> raisedConnectionEvents(MessagingTest::LogRecorder& log)
{
    std::vector<std::string> raised;
    const std::string head = "KrMessagingClient::onMessagingConnectionEvent[";
    auto field = [](const std::string& text, const std::string& name) {
        const size_t at = text.find("[" + name + "=");
        if (at == std::string::npos)
            return std::string();
        const size_t from = at + name.size() + 2;
        return text.substr(from, text.find(']', from) - from);
    };
    for (const std::string& text : log.texts())
        if (text.rfind(head, 0) == 0 && text.find("] args = ") != std::string::npos)
            raised.push_back(field(text, "messagingConnectionType") + ":" +
                             field(text, "messagingConnectionInterface") + ":" +
                             field(text, "messagingConnectionState"));
    return raised;
}

// The attachment ids of every message the host was told of.
class MessageEvents : public KorvelMessaging::Events::IMessageManagement {
public:
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& a) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& id : a.getMessage().getAttachmentIds())
            attachments.push_back(id);
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs&) override
    {
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs&) override {}
    std::string firstAttachment()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return attachments.empty() ? "" : attachments.front();
    }

private:
    std::mutex mutex;
    std::vector<std::string> attachments;
};

// Keeps `recorder` to the end of the process, held where the leak check sees it (a line that made
// no client never handed it to the library).
MessagingTest::LogRecorder& neverDestroyed(MessagingTest::LogRecorder* recorder)
{
    static auto* kept = new std::vector<MessagingTest::LogRecorder*>;
    static std::mutex keptMutex;
    std::lock_guard<std::mutex> lock(keptMutex);
    kept->push_back(recorder);
    return *recorder;
}

// One line of the host: the back end, the servers of its store and the client.
class Line {
    // The test servers run in this process too, and write to connections the client may have
    // closed: their threads start with SIGPIPE blocked (a thread inherits the mask of the one that
    // makes it). The host's own thread has it unblocked again before it makes the client.
    struct ServersWithoutSigpipe {
        ServersWithoutSigpipe()
        {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        }
        static void hostThreadAgain()
        {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            ::pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
        }
    } serversWithoutSigpipe;

public:
    enum class Storage { Imap, CloudStore };

    Line(Storage storage, const std::string& folder) : storage(storage), folder(folder)
    {
        const bool cloudStore = storage != Storage::Imap;
        ::setenv("KORVEL_QRO_BASE_URL", backEnd.server().baseUrl().c_str(), 1);
        ::setenv("KORVEL_NIM_CONFIG_URL", (backEnd.server().baseUrl() + "/cfg").c_str(), 1);
        ::setenv("KORVEL_IMAP_HOST", imap.host().c_str(), 1);
        ::setenv("KORVEL_IMAP_PORT", std::to_string(imap.port()).c_str(), 1);
        ::setenv("TMPDIR", folder.c_str(), 1);
        backEnd.answerAllOk(Token);
        auto& https = backEnd.server();
        const std::string api = https.baseUrl() + "/nim";
        if (storage == Storage::CloudStore) {
            broker = std::make_unique<TestSupport::Mosquitto>(
                TestSupport::Mosquitto::Options{{{NimId + "_" + DeviceId, DevicePassword}}, true});
            https.on("GET", "/cfg/config",
                     QroBackEnd::json(200, R"({"config":[{"name":"apiHost","value":")" + api +
                                               R"("},{"name":"mqttHost","value":"ssl://localhost:)" +
                                               std::to_string(broker->port()) + R"("}]})"));
        } else {
            // No push broker: the line makes no MQTT client, so nothing in the process touches SIGPIPE.
            https.on("GET", "/cfg/config",
                     QroBackEnd::json(200, R"({"config":[{"name":"apiHost","value":")" + api + R"("}]})"));
        }
        https.on("POST", "/nim/qro/subscriber/" + Mdn,
                 QroBackEnd::json(201, R"({"id":")" + NimId + R"(","devices":[{"deviceid":")" + DeviceId +
                                           R"(","password":")" + DevicePassword +
                                           R"(","renewAfterTime":1900000000000}],"primaryNimSyncBaseUri":")" + api +
                                           R"(/sync"})"));
        https.on("POST", "/services/getStorageTypeByClient",
                 QroBackEnd::json(200, cloudStore
                                           ? R"({"status":"OK","storageType":"nim","nimStartTime":1700000000000})"
                                           : R"({"status":"OK","storageType":"msa","nimStartTime":-1})"));
        https.on("GET", "/nim/sync/changeSince/*", QroBackEnd::json(200, R"({"events":[]})"));
        https.on("POST", "/nim/sync/getMessages", QroBackEnd::json(200, "[]"));
        imap.setResponder([this](const std::string& line) { return answer(line); });
        if (cloudStore) {
            // The media server takes a request's headers and closes the connection, while the
            // client still writes the body.
            media = std::make_unique<TestSupport::ScriptedImapServer>(
                TestSupport::ScriptedImapServer::Security::ImplicitTls);
            media->setResponder([this](const std::string& text) -> TestSupport::ScriptedImapServer::Answer {
                if (text.rfind("PUT ", 0) == 0) {
                    mediaRequest = true;
                    return {"", false};
                }
                if (text.empty() && mediaRequest.exchange(false)) {
                    ++mediaCuts;
                    return {"", true};
                }
                return {"", false};
            });
            const std::string mediaBase = "https://127.0.0.1:" + std::to_string(media->port());
            https.on("PUT", "/nim/mediahandler",
                     QroBackEnd::json(200, R"({"uploadURL":")" + mediaBase + R"(/up/1?signature=)" + UploadSignature +
                                               R"(","downloadURL":")" + mediaBase + R"(/down/1?signature=)" +
                                               UploadSignature + R"("})"));
        }

        std::string bundle = TestSupport::readTextFile(https.caFile()) + TestSupport::readTextFile(imap.caFile());
        if (broker)
            bundle += TestSupport::readTextFile(broker->caFile());
        if (media)
            bundle += TestSupport::readTextFile(media->caFile());
        caBundle = folder + "/ca-bundle.pem";
        TestSupport::writeTextFile(caBundle, bundle);
        std::filesystem::create_directories(folder + "/db");
        std::filesystem::create_directories(folder + "/attach");
        currentLog = &log;
        ServersWithoutSigpipe::hostThreadAgain();
    }

    ~Line()
    {
        deleteClient();
        imapServer.reset();
        media.reset();
        if (std::getenv("STOP_HOST_TRACE"))
            for (const auto& l : log.lines())
                say("  [" + l.threadName + "] " + l.text);
        currentLog = nullptr;
    }

    // The IMAP store's answers; a case may replace single answers (set before the line connects, or
    // through setOverride while it runs).
    std::function<std::optional<TestSupport::ScriptedImapServer::Answer>(const std::string&)> override;
    void setOverride(std::function<std::optional<TestSupport::ScriptedImapServer::Answer>(const std::string&)> value)
    {
        std::lock_guard<std::mutex> lock(linesMutex);
        override = std::move(value);
    }
    TestSupport::ScriptedImapServer::Answer answer(const std::string& line)
    {
        {
            std::lock_guard<std::mutex> lock(linesMutex);
            imapLines.push_back(line);
        }
        if (std::getenv("STOP_HOST_TRACE"))
            say("IMAP< " + line.substr(0, 200));
        std::function<std::optional<TestSupport::ScriptedImapServer::Answer>(const std::string&)> replace;
        {
            std::lock_guard<std::mutex> lock(linesMutex);
            replace = override;
        }
        if (replace)
            if (auto replaced = replace(line))
                return *replaced;
        return mailbox.answer(line);
    }
    size_t imapLinesContaining(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(linesMutex);
        size_t n = 0;
        for (const std::string& line : imapLines)
            n += line.find(part) != std::string::npos;
        return n;
    }

    KorvelMessaging::IKrMessagingClient* create()
    {
        KorvelMessaging::KrMessagingClientFactory::ConfigMap map{{ConfigKey::DbDirectory, folder + "/db"},
                                                                 {ConfigKey::AttachmentDirectory, folder + "/attach"},
                                                                 {ConfigKey::CryptoKey, "stop-host-key"},
                                                                 {ConfigKey::CertAuthLocation, caBundle},
                                                                 {ConfigKey::LogLevel, "Debug"}};
        if (!withAttachmentDirectory)
            map.erase(ConfigKey::AttachmentDirectory);
        if (!withKey)
            map.erase(ConfigKey::CryptoKey);
        client = factory.createKrMessagingClient(ClientType::Real, map);
        if (!loggingRegistered)
            client->registerLoggingEvents(&log);
        loggingRegistered = true;
        client->registerProvisioningEvents(&provisioning);
        client->registerMessagingConnectionEvents(&connection);
        client->registerSendMessageEvents(&sends);
        client->registerMessageManagementEvents(&messages);
        return client;
    }

    void deleteClient()
    {
        if (!client)
            return;
        factory.deleteKrMessagingClient(ClientType::Real, client);
        client = nullptr;
    }

    // The n-th provisioning of this host.
    void provision(size_t n = 1)
    {
        client->requestPin(Mdn, "Desk phone");
        if (!provisioning.waitForCount(ProvisioningState::StateSentPin, n))
            failStep("no PIN sent");
        client->getLoginToken(Mdn, "1234");
        if (!provisioning.waitForCount(ProvisioningState::Provisioned, n))
            failStep("not provisioned");
    }

    // Connects and waits until the store's connection is up (and, on a cloud-store line, until its
    // connection threads serve their queues, 3 s after they start).
    void connect()
    {
        for (const char* agent : {"Mqtt", "UploadUrl", "DownloadUrl"})
            agentStarts[agent] = log.textsContaining(std::string("NimAgent::run[") + agent + "]: type = ").size();
        // A host that connects again waits for this connection's events.
        const size_t imapConnected = connection.count("MSA:IMAP:Connected");
        const size_t mqttConnected = connection.count("NIM:MQTT:Connected");
        const size_t idles = imapLinesContaining(" XIDLE ");
        client->messagingConnect();
        if (storage == Storage::Imap) {
            if (!connection.waitFor("MSA:IMAP:Connected", imapConnected + 1))
                failStep("IMAP not connected");
            // The IDLE is granted.
            if (!waitUntil([&] { return imapLinesContaining(" XIDLE ") > idles; }, 60s))
                failStep("no XIDLE");
        } else {
            if (!connection.waitFor("NIM:MQTT:Connected", mqttConnected + 1))
                failStep("MQTT not connected");
            // Each thread logs its start, then sleeps 3 s before it serves its queue.
            for (const char* agent : {"Mqtt", "UploadUrl", "DownloadUrl"})
                if (!waitUntil([&] { return log.textsContaining(std::string("NimAgent::run[") + agent + "]: type = ").size() >
                                            agentStarts[agent]; },
                               60s))
                    failStep(std::string("the ") + agent + " thread did not start");
            std::this_thread::sleep_for(3500ms);
        }
    }

    // How many times each cloud-store connection thread had started when the line connected.
    std::map<std::string, size_t> agentStarts;

    const Storage storage;
    const std::string folder;
    QroBackEnd backEnd;
    // Stopped first in the destructor: its threads use the members below.
    std::unique_ptr<TestSupport::ScriptedImapServer> imapServer =
        std::make_unique<TestSupport::ScriptedImapServer>(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    TestSupport::ScriptedImapServer& imap = *imapServer;
    // libetpan sends the password quoted.
    TestSupport::ImapMailbox mailbox{Mdn, "\"" + Token + "\""};
    std::unique_ptr<TestSupport::Mosquitto> broker;
    // On a cloud-store line: the media server, which cuts every upload after its headers.
    std::unique_ptr<TestSupport::ScriptedImapServer> media;
    std::atomic<bool> mediaRequest{false};
    std::atomic<int> mediaCuts{0};
    std::string caBundle;
    KorvelMessaging::KrMessagingClientFactory factory;
    // The library's logger outlives its clients and goes on delivering to a listener the host
    // never unregisters (the lines of a deletion come after it): this one is never destroyed.
    MessagingTest::LogRecorder& log = neverDestroyed(new MessagingTest::LogRecorder);
    MessagingTest::ProvisioningRecorder provisioning;
    ConnectionEvents connection;
    SendEvents sends;
    MessageEvents messages;
    KorvelMessaging::IKrMessagingClient* client = nullptr;
    bool loggingRegistered = false;
    bool withAttachmentDirectory = true;
    bool withKey = true;

private:
    std::mutex linesMutex;
    std::vector<std::string> imapLines;
};

bool hasLineAfter(const std::vector<MessagingTest::LogRecorder::Line>& lines, size_t from,
                  const std::function<bool(const MessagingTest::LogRecorder::Line&)>& match)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (match(lines[i]))
            return true;
    return false;
}

// A line written by one of the connections' agents (or their IMAP account).
bool isConnectionLine(const std::string& text)
{
    for (const char* agent : {"ImapAgent::", "IdleAgent::", "FullSyncAgent::", "PartialSyncAgent::",
                              "IncomingMmsAgent::", "OutgoingMmsAgent::", "XtypeAgent::", "NimAgent::",
                              "NimSyncAgent::", "NimGetMessagesAgent::", "NimUploadUrlAgent::",
                              "NimDownloadUrlAgent::", "NimMqttAgent::", "CTCoreAccount"})
        if (text.find(agent) != std::string::npos)
            return true;
    return false;
}

// --- the cases -----------------------------------------------------------------------------------

// A message sent on a cloud-store line, the client deleted at once (the broker frozen before the
// send when `frozen`); a second client on the same store reads the message's state.
int sendThenDelete(const std::string& folder, bool frozen)
{
    Line line(Line::Storage::CloudStore, folder);
    checkSigpipeDefault("at the start");
    line.create();
    line.provision();
    line.connect();
    // The push connection's client is made and connected: SIGPIPE is still the host's.
    checkSigpipeDefault("before the stop");
    if (frozen)
        line.broker->pause();
    const std::string mid = line.client->sendMessage("sent just before the deletion", {Partner});
    result("mid", mid);
    line.deleteClient();
    checkSigpipeDefault("after the deletion");
    // A publish the broker acknowledged before the deletion went out: its message waits for the
    // cloud store's receipt. (Lines reach the host in the order written: once the deletion's last
    // line is in, so is any acknowledgement.)
    if (!line.log.waitForContaining("KrMessagingClientBase::dtor:", 60s))
        failStep("deletion not logged");
    result("acknowledged", line.log.textsContaining("NimMqttAgent::onSendSuccess:").empty() ? "no" : "yes");
    if (frozen)
        line.broker->resume();
    line.create();
    const auto state = line.client->getSendMessageStateAsync(mid).get();
    result("state", Translate::SendMessageStateToString(state));
    line.deleteClient();
    return 0;
}

// The IMAP line's stops while the store holds an IDLE open without a word (rows "disconnect",
// "delete"), after the store closed the connection on the IDLE ("closed"), after an answer cut
// inside a literal ("cut").
int imapStop(const std::string& folder, const std::string& row)
{
    Line line(Line::Storage::Imap, folder);
    if (row == "cut") {
        line.mailbox.add({7, Mdn + ";" + Partner, Partner, Mdn, "cut in the middle", {}});
        line.mailbox.breakTextFetches(7, {TestSupport::ImapMailbox::Fault::CutInLiteral});
    }
    if (row == "closed") {
        // The go-ahead of the IDLE, then the connection ends.
        line.override = [](const std::string& text) -> std::optional<TestSupport::ScriptedImapServer::Answer> {
            if (text.find(" XIDLE ") == std::string::npos)
                return std::nullopt;
            return TestSupport::ScriptedImapServer::Answer{"+ idling\r\n", true};
        };
    }
    checkSigpipeDefault("at the start");
    line.create();
    line.provision();
    line.connect();
    if (row == "cut") {
        // The walk fetches the message, the answer is cut, the line connects again.
        if (!waitUntil([&] { return line.imap.connections() >= 3 && line.mailbox.textFetches()[7] >= 2; }, 60s))
            failStep("no reconnect after the cut answer");
    }
    if (row == "closed") {
        if (!waitUntil([&] { return line.imap.connections() >= 2; }, 60s))
            failStep("the line did not connect again");
    }
    checkSigpipeDefault("before the stop");
    if (row == "delete" || row == "cut") {
        line.deleteClient();
        checkSigpipeDefault("after the deletion");
        std::this_thread::sleep_for(500ms);
        checkSigpipeDefault("after the deletion");
        return 0;
    }
    const size_t disconnectedBefore = line.connection.count("MSA:IMAP:Disconnected");
    line.client->messagingDisconnect();
    if (!line.connection.waitFor("MSA:IMAP:Disconnected", disconnectedBefore + 1))
        failStep("no Disconnected");
    // What the line raises from the stop's first event on (the store that closes the connection
    // may have made the line report a reconnect just before), for a while after it; in the order
    // raised, as the host may receive them in any order.
    std::this_thread::sleep_for(3s);
    std::string events;
    bool stopping = false;
    const auto raised = raisedConnectionEvents(line.log);
    for (const std::string& e : raised) {
        stopping |= e == "MSA:IMAP:Disconnecting";
        if (stopping && e.rfind("MSA:", 0) == 0)
            events += (events.empty() ? "" : ",") + e;
    }
    result("stop events", events);
    result("msa state", Translate::MessagingConnectionStateToString(
                            line.client->getMessagingConnectionState(MessagingConnectionType::MSA)));
    line.deleteClient();
    checkSigpipeDefault("after the deletion");
    return 0;
}

// A line whose provisioning check for another MDN answered Unprovisioned while its connections run,
// then: "disconnect", "delete" or "requestpin".
int unprovisionedStop(const std::string& folder, const std::string& row)
{
    Line line(Line::Storage::Imap, folder);
    line.create();
    line.provision();
    const int threadsBefore = threadCount();
    const auto namesBefore = threadNames();
    line.connect();
    const auto info = line.client->checkProvisioningAsync(OtherMdn).get();
    result("check", Translate::ProvisioningStateToString(info.getProvisioningState()));
    if (row == "disconnect") {
        try {
            line.client->messagingDisconnect();
            result("disconnect", "accepted");
        } catch (const std::exception& e) {
            result("disconnect", e.what());
        }
        const bool msa = line.connection.waitFor("MSA:IMAP:Disconnected", 1, 60s);
        const bool nim = line.connection.waitFor("NIM:MQTT:Disconnected", 1, 60s);
        result("stores disconnected", msa && nim ? "both" : msa ? "MSA only" : nim ? "NIM only" : "none");
        line.deleteClient();
        return 0;
    }
    if (row == "delete") {
        line.deleteClient();
        std::this_thread::sleep_for(2s);
        // A delivery thread of the last events may still be ending on a slow (sanitizer) run.
        waitUntil([&] { return threadCount() <= threadsBefore; }, 8s);
        result("threads", std::to_string(threadCount() - threadsBefore));
        result("connection threads", connectionThreads(line.log));
        result("extra threads", extraThreads(namesBefore, threadNames()));
        std::this_thread::sleep_for(3s);
        return 0;
    }
    // "requestpin": a new MDN resets the store.
    line.client->requestPin(OtherMdn, "Desk phone");
    if (!line.log.waitForContaining("New Mdn specified, internal DB being reset", 60s))
        failStep("no reset line");
    // A connection thread still running would log within this while.
    std::this_thread::sleep_for(2s);
    const auto lines = line.log.lines();
    size_t reset = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find("New Mdn specified, internal DB being reset") != std::string::npos) {
            reset = i;
            break;
        }
    if (reset == lines.size())
        failStep("no reset line");
    bool stopBefore = false;
    for (size_t i = 0; i < reset; ++i)
        stopBefore |= lines[i].text.find("ImapConnectionManager:stopAllConnections: stopped") != std::string::npos;
    result("stop before reset", stopBefore ? "yes" : "no");
    // Lines arrive in the order they were written (one delivery thread): none of a connection's
    // agents may write after the reset's line.
    std::string after;
    for (size_t i = reset; i < lines.size(); ++i)
        if (isConnectionLine(lines[i].text))
            after = lines[i].text;
    result("connection thread after reset", after.empty() ? "none" : after);
    line.deleteClient();
    return 0;
}

// Typing started on a conversation and the client deleted at once; then the typing timers' time.
int typingThenDelete(const std::string& folder)
{
    Line line(Line::Storage::Imap, folder);
    line.create();
    line.provision();
    const int threadsBefore = threadCount();
    const auto namesBefore = threadNames();
    line.connect();
    line.client->sendMessage("typing next", {Partner});
    const auto conversations = line.client->getConversationsAsync(0, static_cast<std::uint64_t>(::time(nullptr)) + 86400, KorvelMessaging::Enums::OrderByType::Descending, 10).get();
    if (conversations.empty())
        failStep("no conversation");
    line.client->sendTypingStartedAsync(conversations.front().getId()).get();
    line.deleteClient();
    const size_t atDeletion = line.log.lines().size();
    std::this_thread::sleep_for(6s);
    const auto lines = line.log.lines();
    result("manager made after deletion",
           hasLineAfter(lines, atDeletion,
                        [](const auto& l) { return l.text.find("ImapConnectionManager::ctor:") != std::string::npos; })
               ? "yes"
               : "no");
    result("threads", std::to_string(threadCount() - threadsBefore));
    result("connection threads", connectionThreads(line.log));
    result("extra threads", extraThreads(namesBefore, threadNames()));
    return 0;
}

// A multimedia message with a picture of the largest size accepted (5 MiB: more than the loopback
// connection's buffers take, so the client is still writing when the cut comes) on a cloud-store
// line, whose media server closes the connection after the upload's request headers: the client
// writes the rest of the body into a connection the peer has closed. A cloud-store line sends
// only while its push connection is up: SIGPIPE stays at its default while the library makes and
// connects its MQTT client too.
int uploadCut(const std::string& folder)
{
    Line line(Line::Storage::CloudStore, folder);
    checkSigpipeDefault("at the start");
    line.create();
    line.provision();
    line.connect();
    checkSigpipeDefault("after the push connection is up");
    const std::string picture = folder + "/picture.png";
    TestSupport::writeTextFile(picture,
                              std::string(static_cast<size_t>(KorvelMessaging::Data::KrAttachment::MaxSizeBytes), 'u'));
    const std::map<std::string, std::string> attachment{
        {KorvelMessaging::Data::KrAttachment::KeyContentType, "image/png"},
        {KorvelMessaging::Data::KrAttachment::KeyDataFilePath, picture}};
    const auto mids = line.client->sendMessage({Partner}, {attachment});
    if (mids.size() != 1)
        failStep("the message was not taken");
    const std::string mid = mids.front();
    const bool failed = waitUntil([&] { return line.sends.seen(mid, "Failed"); }, 120s);
    result("send", failed ? "Failed" : "not Failed");
    result("uploads cut", std::to_string(line.mediaCuts.load()));
    // Lines reach the host on the logging thread, after the send's event perhaps.
    result("upload error",
           line.log.waitForContaining("MediaUtils::uploadMedia: exception = ", 60s) ? "an exception" : "none");
    checkSigpipeDefault("before the stop");
    line.deleteClient();
    checkSigpipeDefault("after the deletion");
    line.log.waitForContaining("KrMessagingClientBase::dtor:", 60s);
    result("signature in the log", line.log.textsContaining(UploadSignature).empty() ? "no" : "yes");
    return 0;
}

// An account on cloud-store storage long after its move (the IMAP store is no longer synchronised):
// connected, disconnected and reset; then the line is provisioned again with IMAP storage.
int resetThenImap(const std::string& folder)
{
    Line line(Line::Storage::CloudStore, folder);
    line.create();
    line.provision();
    line.client->messagingConnect();
    if (!line.connection.waitFor("MSA:IMAP:NotActive"))
        failStep("the IMAP store did not become NotActive");
    if (!line.connection.waitFor("NIM:MQTT:Connected"))
        failStep("MQTT not connected");
    line.client->messagingDisconnect();
    if (!line.connection.waitFor("NIM:MQTT:Disconnected"))
        failStep("MQTT not disconnected");
    result("reset", line.client->submitResetAsync().get() ? "1" : "0");
    line.backEnd.server().on("POST", "/services/getStorageTypeByClient",
                             QroBackEnd::json(200, R"({"status":"OK","storageType":"msa","nimStartTime":-1})"));
    line.provision(2);
    const size_t connecting = line.connection.count("MSA:IMAP:Connecting");
    line.client->messagingConnect();
    result("imap connecting", line.connection.waitFor("MSA:IMAP:Connecting", connecting + 1, 60s) ? "yes" : "no");
    result("imap connected", line.connection.waitFor("MSA:IMAP:Connected", 1, 60s) ? "yes" : "no");
    line.deleteClient();
    return 0;
}

// A pushed multimedia message whose one picture's first download answers 503; then the line is
// disconnected and connected again ("reconnect"), or the client is deleted right after that refused
// download and a new one made on the same store ("newclient").
int downloadAgain(const std::string& folder, const std::string& row)
{
    Line line(Line::Storage::CloudStore, folder);
    const std::string picture(5000, 'p');
    std::atomic<int> gets{0};
    line.backEnd.server().on("GET", "/media/once", [&](const TestSupport::HttpsRequest&) {
        if (gets.fetch_add(1) == 0)
            return TestSupport::HttpsResponse{503, {{"Content-Type", "text/plain"}}, "busy"};
        return TestSupport::HttpsResponse{200, {{"Content-Type", "image/png"}}, picture};
    });
    line.create();
    line.provision();
    line.connect();
    // A signed URL: its signature must stay out of the log.
    const std::string signature = "sig-5e3f9a1c77";
    const std::string url = line.backEnd.server().baseUrl() + "/media/once?signature=" + signature;
    const std::string event =
        R"({"type":"MmsMessage","object":{"id":"mms-once","senderMdn":")" + Partner + R"(","recipientMdns":[")" + Mdn +
        R"("],"createdTime":1700000001000,"source":"MQTT","payload":[{"type":"image","data":"{\"mimeType\":\"image/png\",\"url\":\")" +
        url + R"(\",\"size\":5000}"}]}})";
    TestSupport::Mosquitto& broker = *line.broker;
    const std::string published = TestSupport::runTool(
        "mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker.port()) + " --cafile '" + broker.caFile() + "' -u " +
        broker.user() + " -P '" + broker.password() + "' -q 1 -t '" +
        TestSupport::Mosquitto::relayTopic(NimId + "_" + DeviceId) + "' -s <<'PUSHED_EVENT'\n" + event +
        "\nPUSHED_EVENT\necho rc=$?");
    if (published.find("rc=0") == std::string::npos)
        failStep("push not published: " + published);
    if (!waitUntil([&] { return !line.messages.firstAttachment().empty(); }, 60s))
        failStep("no message with an attachment");
    const std::string aid = line.messages.firstAttachment();
    // Both rows stop after the first (refused) download: a client stopped before its first try
    // would make that try at the next start and meet the server's one refusal there.
    if (!waitUntil([&] { return gets.load() >= 1; }, 60s))
        failStep("no first download");
    if (row == "reconnect") {
        const size_t disconnected = line.connection.count("NIM:MQTT:Disconnected");
        line.client->messagingDisconnect();
        if (!line.connection.waitFor("NIM:MQTT:Disconnected", disconnected + 1))
            failStep("not disconnected");
        line.client->messagingConnect();
    } else {
        line.deleteClient();
        line.create();
        if (line.client->checkProvisioningAsync(Mdn).get().getProvisioningState() != ProvisioningState::Provisioned)
            failStep("the new client is not provisioned");
        line.client->messagingConnect();
    }
    result("downloaded again", waitUntil([&] { return gets.load() >= 2; }, 60s) ? "yes" : "no");
    std::string content = "<none>";
    waitUntil(
        [&] {
            try {
                const auto bytes = line.client->getAttachmentContentAsync(aid).get();
                content = std::string(bytes.begin(), bytes.end());
                return content == picture;
            } catch (const std::exception& e) {
                content = e.what();
                return false;
            }
        },
        60s);
    result("content", content == picture ? "the picture" : content);
    line.deleteClient();
    line.log.waitForContaining("KrMessagingClientBase::dtor:", 60s);
    result("signature in the log", line.log.textsContaining(signature).empty() ? "no" : "yes");
    return 0;
}

// A stop during the first walk of a history of more than one page, then a connect again.
int walkAgain(const std::string& folder)
{
    Line line(Line::Storage::Imap, folder);
    const int conversations = 25;
    for (int c = 0; c < conversations; ++c) {
        const std::string partner = "555333" + std::to_string(1000 + c);
        line.mailbox.add({static_cast<uint32_t>(100 + c), Mdn + ";" + partner, partner, Mdn,
                          "message " + std::to_string(c), {}});
    }
    // The conversations' pages are held back until the line has stopped, so that the stop falls
    // inside the walk whatever the machine's speed (bounded, should the stop never come).
    const auto holdPages = std::make_shared<std::atomic<bool>>(true);
    line.override = [holdPages](const std::string& text) -> std::optional<TestSupport::ScriptedImapServer::Answer> {
        if (text.find(" XCONV FETCH ") != std::string::npos)
            waitUntil([&] { return !holdPages->load(); }, 120s);
        return std::nullopt;
    };
    line.create();
    line.provision();
    line.client->messagingConnect();
    if (!waitUntil([&] { return line.imapLinesContaining(" XCONV FETCH ") >= 1; }, 60s))
        failStep("the walk did not start");
    const size_t lists = line.imapLinesContaining(" XCONV LIST UID * ");
    const size_t disconnected = line.connection.count("MSA:IMAP:Disconnected");
    line.client->messagingDisconnect();
    if (!line.connection.waitFor("MSA:IMAP:Disconnected", disconnected + 1))
        failStep("not disconnected");
    result("walk complete before the stop",
           line.log.textsContaining("fullSyncStepEnded: walk complete").empty() ? "no" : "yes");
    line.setOverride(nullptr);
    *holdPages = false;
    line.client->messagingConnect();
    result("walked again",
           waitUntil([&] { return line.imapLinesContaining(" XCONV LIST UID * ") > lists; }, 60s) ? "yes" : "no");
    result("marks stored", waitUntil([&] { return !line.log.textsContaining("fullSyncStepEnded: walk complete").empty(); },
                                     120s)
                               ? "yes"
                               : "no");
    size_t found = 0;
    waitUntil(
        [&] {
            found = line.client
                        ->getConversationsAsync(0, static_cast<std::uint64_t>(::time(nullptr)) + 86400,
                                                KorvelMessaging::Enums::OrderByType::Descending, 100)
                        .get()
                        .size();
            return found == static_cast<size_t>(conversations);
        },
        60s);
    result("conversations", std::to_string(found));
    line.deleteClient();
    return 0;
}

// An IMAP line whose client has no attachment directory receives a picture, with or without the
// store's key; the host's working directory is a scratch folder.
int withoutAttachmentDirectory(const std::string& folder, bool key)
{
    const std::string work = folder + "/work";
    std::filesystem::create_directories(work);
    if (::chdir(work.c_str()) != 0)
        failStep("no working directory");
    Line line(Line::Storage::Imap, folder);
    line.withAttachmentDirectory = false;
    line.withKey = key;
    const std::string picture(3000, 'q');
    line.mailbox.add({21, Mdn + ";" + Partner, Partner, Mdn, "a picture", {{"image/png", picture}}});
    line.create();
    line.provision();
    line.connect();
    if (!waitUntil([&] { return !line.messages.firstAttachment().empty(); }, 60s))
        failStep("no message with an attachment");
    const std::string aid = line.messages.firstAttachment();
    result("refused", line.log.waitForContaining("Attachment Directory Not Set", 60s) ? "yes" : "no");
    std::string error = "<no exception>";
    try {
        line.client->getAttachmentContentAsync(aid).get();
    } catch (const std::exception& e) {
        error = e.what();
    }
    result("content error", error == "Attachment Not Valid [" + aid + "]" ? "Attachment Not Valid [<aid>]" : error);
    std::string files;
    for (const auto& entry : std::filesystem::directory_iterator(work))
        files += (files.empty() ? "" : ",") + entry.path().filename().string();
    for (const auto& entry : std::filesystem::directory_iterator("/"))
        if (entry.path().filename().string().rfind(aid, 0) == 0)
            files += (files.empty() ? "" : ",") + entry.path().string();
    result("files", files.empty() ? "none" : files);
    line.deleteClient();
    return 0;
}

// --- a user who signs out and in again ------------------------------------------------------------

// Tessel's sign-in: a client made, provisioned with the line's token (the n-th Provisioned of this
// host), connected; its sign-out: the client deleted.
void signIn(Line& line, size_t n)
{
    line.create();
    line.client->provision(Token, Mdn);
    if (!line.provisioning.waitForCount(ProvisioningState::Provisioned, n))
        failStep("sign-in " + std::to_string(n) + " not provisioned");
    line.connect();
}

void signOut(Line& line, size_t n)
{
    checkSigpipeDefault("before sign-out " + std::to_string(n));
    line.deleteClient();
    checkSigpipeDefault("after sign-out " + std::to_string(n));
    // Every agent thread logs its start and its end before the deletion's last line.
    if (!waitUntil([&] { return line.log.textsContaining("KrMessagingClientBase::dtor:").size() >= n; }, 60s))
        failStep("sign-out " + std::to_string(n) + " not logged");
    const std::string threads = connectionThreads(line.log);
    if (threads != "none")
        failStep("after sign-out " + std::to_string(n) + ": connection threads " + threads);
}

// The conversations the store holds, by their partner, each with its messages' texts.
std::map<std::string, std::vector<std::string>> storedConversations(KorvelMessaging::IKrMessagingClient& client)
{
    std::map<std::string, std::vector<std::string>> found;
    const std::uint64_t future = static_cast<std::uint64_t>(::time(nullptr)) + 86400;
    for (const auto& conversation :
         client.getConversationsAsync(0, future, KorvelMessaging::Enums::OrderByType::Descending, 0).get()) {
        std::string partner;
        for (const std::string& endpoint : conversation.getEndpoints())
            if (endpoint.find(Mdn) == std::string::npos)
                partner += endpoint;
        auto& texts = found[partner];
        for (const auto& message : client
                                       .getMessagesForConversationAsync(conversation.getId(), 0, future,
                                                                        KorvelMessaging::Enums::TimestampType::Update,
                                                                        KorvelMessaging::Enums::OrderByType::Ascending, 0)
                                       .get())
            texts.push_back(message.getText());
    }
    return found;
}

// What `texts` holds more than once, and which of `expected` it lacks.
void compareTexts(const std::vector<std::string>& texts, const std::vector<std::string>& expected,
                  std::string& duplicates, std::string& missing)
{
    std::map<std::string, int> counts;
    for (const std::string& text : texts)
        ++counts[text];
    for (const auto& [text, count] : counts)
        if (count > 1)
            duplicates += (duplicates.empty() ? "" : ",") + text + " x" + std::to_string(count);
    for (const std::string& text : expected)
        if (!counts.count(text))
            missing += (missing.empty() ? "" : ",") + text;
}

// An IMAP line (no push channel, so nothing in the process touches SIGPIPE): ten times in a row the
// user signs in, sends a message and signs out at once; the store holds a history of more than one
// page of conversations. A last sign-in reads what the store holds.
int imapCycles(const std::string& folder)
{
    Line line(Line::Storage::Imap, folder);
    const int history = 30;
    std::map<std::string, std::vector<std::string>> expected;
    for (int c = 0; c < history; ++c) {
        const std::string partner = c == 0 ? Partner : "555444" + std::to_string(1000 + c);
        const std::string text = "history " + std::to_string(c);
        line.mailbox.add({static_cast<uint32_t>(100 + c), Mdn + ";" + partner, partner, Mdn, text, {}});
        expected[partner].push_back(text);
    }
    checkSigpipeDefault("at the start");
    const int rounds = 10;
    for (int round = 1; round <= rounds; ++round) {
        signIn(line, static_cast<size_t>(round));
        const std::string text = "sent in round " + std::to_string(round);
        std::string mid;
        try {
            mid = line.client->sendMessage(text, {Partner});
        } catch (const std::exception& e) {
            failStep("round " + std::to_string(round) + ": send refused: " + e.what());
        }
        if (mid.empty())
            failStep("round " + std::to_string(round) + ": the message was not taken");
        expected[Partner].push_back(text);
        signOut(line, static_cast<size_t>(round));
    }
    signIn(line, rounds + 1);
    std::map<std::string, std::vector<std::string>> stored;
    waitUntil(
        [&] {
            stored = storedConversations(*line.client);
            size_t messages = 0;
            for (const auto& [partner, texts] : stored)
                messages += texts.size();
            return stored.size() >= static_cast<size_t>(history) && messages >= history + rounds;
        },
        60s);
    std::string duplicates, missing;
    for (const auto& [partner, texts] : expected)
        compareTexts(stored[partner], texts, duplicates, missing);
    result("conversations", std::to_string(stored.size()));
    result("duplicates", duplicates.empty() ? "none" : duplicates);
    result("missing", missing.empty() ? "none" : missing);
    signOut(line, rounds + 1);
    return 0;
}

// A cloud-store line: ten times in a row the user signs in, sends a message and signs out at once.
// In the third round a pushed picture is still downloading when the user signs out: the media
// server holds the answer until the sign-out has begun and then closes the connection. It answers
// every later download. A last sign-in reads what the store holds.
int cloudCycles(const std::string& folder)
{
    Line line(Line::Storage::CloudStore, folder);
    const std::string picture(5000, 'c');
    auto signingOut = std::make_shared<std::atomic<bool>>(false);
    auto gets = std::make_shared<std::atomic<int>>(0);
    auto pendingGet = std::make_shared<std::atomic<bool>>(false);
    line.media->setResponder([=](const std::string& text) -> TestSupport::ScriptedImapServer::Answer {
        if (text.rfind("GET ", 0) == 0) {
            pendingGet->store(true);
            return {"", false};
        }
        if (!text.empty() || !pendingGet->exchange(false))
            return {"", false};
        if (gets->fetch_add(1) == 0) {
            // The first download is under way when the user signs out, and the connection ends.
            waitUntil([&] { return signingOut->load(); }, 120s);
            return {"", true};
        }
        return {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(picture.size()) +
                    "\r\nConnection: close\r\n\r\n" + picture,
                true};
    });
    const std::string url = "https://127.0.0.1:" + std::to_string(line.media->port()) + "/down/cut?signature=" +
                            UploadSignature;
    checkSigpipeDefault("at the start");
    const int rounds = 10;
    const int cutRound = 3;
    std::vector<std::string> sent;
    std::string aid;
    for (int round = 1; round <= rounds; ++round) {
        signIn(line, static_cast<size_t>(round));
        if (round == cutRound) {
            const std::string event =
                R"({"type":"MmsMessage","object":{"id":"mms-cut","senderMdn":")" + Partner +
                R"(","recipientMdns":[")" + Mdn +
                R"("],"createdTime":1700000001000,"source":"MQTT","payload":[{"type":"image","data":"{\"mimeType\":\"image/png\",\"url\":\")" +
                url + R"(\",\"size\":5000}"}]}})";
            TestSupport::Mosquitto& broker = *line.broker;
            const std::string published = TestSupport::runTool(
                "mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker.port()) + " --cafile '" + broker.caFile() +
                "' -u " + broker.user() + " -P '" + broker.password() + "' -q 1 -t '" +
                TestSupport::Mosquitto::relayTopic(NimId + "_" + DeviceId) + "' -s <<'PUSHED_EVENT'\n" + event +
                "\nPUSHED_EVENT\necho rc=$?");
            if (published.find("rc=0") == std::string::npos)
                failStep("push not published: " + published);
            if (!waitUntil([&] { return !line.messages.firstAttachment().empty(); }, 60s))
                failStep("no message with an attachment");
            aid = line.messages.firstAttachment();
            if (!waitUntil([&] { return gets->load() >= 1; }, 60s))
                failStep("the download did not start");
        }
        const std::string text = "sent in round " + std::to_string(round);
        std::string mid;
        try {
            mid = line.client->sendMessage(text, {Partner});
        } catch (const std::exception& e) {
            failStep("round " + std::to_string(round) + ": send refused: " + e.what());
        }
        if (mid.empty())
            failStep("round " + std::to_string(round) + ": the message was not taken");
        sent.push_back(text);
        signingOut->store(round >= cutRound);
        signOut(line, static_cast<size_t>(round));
    }
    signIn(line, rounds + 1);
    std::string content = "<none>";
    waitUntil(
        [&] {
            try {
                const auto bytes = line.client->getAttachmentContentAsync(aid).get();
                content = std::string(bytes.begin(), bytes.end());
                return content == picture;
            } catch (const std::exception& e) {
                content = e.what();
                return false;
            }
        },
        60s);
    result("attachment", content == picture ? "the picture" : content);
    result("downloads", std::to_string(gets->load()));
    const auto stored = storedConversations(*line.client);
    std::string duplicates, missing;
    const auto found = stored.find(Partner);
    compareTexts(found == stored.end() ? std::vector<std::string>{} : found->second, sent, duplicates, missing);
    result("conversations", std::to_string(stored.size()));
    result("duplicates", duplicates.empty() ? "none" : duplicates);
    result("missing", missing.empty() ? "none" : missing);
    signOut(line, rounds + 1);
    line.log.waitForContaining("KrMessagingClientBase::dtor:", 60s);
    result("signature in the log", line.log.textsContaining(UploadSignature).empty() ? "no" : "yes");
    return 0;
}

// --- the cloud store's answer to a send -------------------------------------------------------------

// The text of a JSON string member ("key":"value") of a payload; empty when there is none.
std::string jsonText(const std::string& payload, const std::string& key)
{
    const std::string start = "\"" + key + "\":\"";
    const size_t at = payload.find(start);
    if (at == std::string::npos)
        return "";
    const size_t from = at + start.size();
    const size_t end = payload.find('"', from);
    return end == std::string::npos ? "" : payload.substr(from, end - from);
}

// The cloud store's side of a send on a cloud-store line: it takes every text or multimedia
// message the client publishes, and pushes back the store's receipt (SentReceiptEvent, naming the
// client's id and the store's own) and then the recipient's delivery (XmsMsgDeliveredEvent), as
// the carrier's cloud store answers a send.
class CloudStore {
public:
    explicit CloudStore(TestSupport::Mosquitto& broker) : m_Client(broker.url())
    {
        std::string failed = m_Client.connect(broker.user(), broker.password(), broker.caFile());
        if (failed.empty())
            failed = m_Client.subscribe(NimId + "_" + DeviceId, 2);
        if (!failed.empty())
            failStep("the cloud store's connection: " + failed);
        m_Thread = std::thread([this] { run(); });
    }
    ~CloudStore()
    {
        m_Running = false;
        m_Thread.join();
    }
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    int receipts() const { return m_Receipts.load(); }

private:
    void run()
    {
        const std::string to = TestSupport::Mosquitto::relayTopic(NimId + "_" + DeviceId);
        while (m_Running.load()) {
            const auto message = m_Client.nextMessage(200ms);
            if (!message)
                continue;
            const std::string& payload = message->second;
            const std::string type = jsonText(payload, "type");
            const std::string clientMsgId = jsonText(payload, "clientMsgId");
            if ((type != "SmsMessage" && type != "MmsMessage") || clientMsgId.empty())
                continue;
            // The store's ids are its own for good: a store started again never gives an id twice
            // (a client that kept a message under an id of an earlier run would find two).
            const std::string sentMsgId = "cloud-sent-" + m_Run + "-" + std::to_string(m_Receipts.load() + 1);
            const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            const std::string receipt = R"({"type":"SentReceiptEvent","object":{"clientMsgId":")" + clientMsgId +
                                        R"(","sentMsgId":")" + sentMsgId + R"(","createdTime":)" +
                                        std::to_string(now) + "}}";
            // Counted before it is pushed: the client may take the receipt and mark its message
            // Sent before the broker's acknowledgement of the push gets back here.
            ++m_Receipts;
            const std::string failed = m_Client.publish(to, receipt, 1);
            if (!failed.empty()) {
                --m_Receipts;
                say("the cloud store's receipt was not pushed: " + failed);
                continue;
            }
            const size_t at = payload.find("\"recipientMdns\":[\"");
            const std::string recipient =
                at == std::string::npos ? "" : payload.substr(at + 18, payload.find('"', at + 18) - at - 18);
            if (!recipient.empty())
                m_Client.publish(to, R"({"type":"XmsMsgDeliveredEvent","object":{"messageIds":[")" + sentMsgId +
                                         R"("],"senderMdn":")" + recipient + R"("}})",
                                 1);
        }
    }

    TestSupport::PahoClient m_Client;
    const std::string m_Run = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
    std::atomic<bool> m_Running{true};
    std::atomic<int> m_Receipts{0};
    std::thread m_Thread;
};

// A text sent on a cloud-store line whose store answers the send: the message moves from Sending
// to Sent on the store's receipt, takes the store's id, and its recipient's status becomes
// Delivered.
int cloudReceipt(const std::string& folder)
{
    Line line(Line::Storage::CloudStore, folder);
    CloudStore store(*line.broker);
    line.create();
    line.provision();
    line.connect();
    const std::string mid = line.client->sendMessage("answered by the store", {Partner});
    result("sent", waitUntil([&] { return line.sends.seen(mid, "Sent"); }, 60s) ? "yes" : "no");
    result("state", Translate::SendMessageStateToString(line.client->getSendMessageStateAsync(mid).get()));
    result("receipts", std::to_string(store.receipts()));
    std::string delivery = "<none>";
    waitUntil(
        [&] {
            for (const auto& conversation :
                 line.client->getConversationsAsync(0, ::time(nullptr) + 86400, KorvelMessaging::Enums::OrderByType::Descending, 0)
                     .get())
                for (const auto& message :
                     line.client
                         ->getMessagesForConversationAsync(conversation.getId(), 0, ::time(nullptr) + 86400,
                                                           KorvelMessaging::Enums::TimestampType::Update,
                                                           KorvelMessaging::Enums::OrderByType::Ascending, 0)
                         .get())
                    if (message.getId() == mid && !message.getDeliveryStatus().empty())
                        delivery = Translate::MessageDeliveryStatusToString(message.getDeliveryStatus().front());
            return delivery == "Delivered";
        },
        60s);
    result("delivery", delivery);
    line.deleteClient();
    return 0;
}

// --- the servers of a line, for the program ---------------------------------------------------------

std::string base64(const std::string& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = (group << 8) | (i < n ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        for (size_t i = 0; i < 4; ++i)
            out += i <= n ? digits[(group >> (18 - 6 * i)) & 63] : '=';
    }
    return out;
}

// The messages that `messaging-line-servers deliver` left in <folder>/deliver: one file each, the
// sender's number on its first line and the text after it. Each is handed to `deliver` and the
// file removed; one that cannot be read is removed with a line saying so.
void takeDeliveries(const std::string& folder, const std::function<void(const std::string&, const std::string&)>& deliver)
{
    const std::filesystem::path drop = folder + "/deliver";
    std::error_code error;
    if (!std::filesystem::is_directory(drop, error))
        return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(drop, error))
        if (entry.is_regular_file() && entry.path().extension() == ".msg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const bool small = std::filesystem::file_size(file, error) <= 64 * 1024;
        const std::string content = small ? TestSupport::readTextFile(file) : std::string();
        const size_t end = content.find('\n');
        const std::string from = end == std::string::npos ? "" : content.substr(0, end);
        std::string text = end == std::string::npos ? "" : content.substr(end + 1);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (from.empty() || from.size() > 15 || from.find_first_not_of("0123456789") != std::string::npos ||
            text.empty())
            say("not delivered (a sender's number and a text are needed): " + file.filename().string());
        else
            deliver(from, text);
        std::filesystem::remove(file, error);
    }
}

// The ports a line's servers had at its last start, from <folder>/ports (one a line, in the order
// the servers are made: back end, IMAP store, push broker, media server).
std::vector<unsigned short> keptPorts(const std::string& folder)
{
    std::vector<unsigned short> ports;
    const std::string path = folder + "/ports";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) > 1024)
        return ports;
    std::istringstream lines(TestSupport::readTextFile(path));
    std::string line;
    while (std::getline(lines, line) && ports.size() < 8) {
        const unsigned long port = std::strtoul(line.c_str(), nullptr, 10);
        ports.push_back(port > 0 && port < 65536 ? static_cast<unsigned short>(port) : 0);
    }
    return ports;
}

// Starts the servers of an IMAP or a cloud-store line and serves them until a file named "stop"
// appears in the folder (or for an hour), so that the program can be run against them by hand:
// writes the settings the program needs to <folder>/line.env (KORVEL_... variables) and the CA
// bundle to <folder>/ca-bundle.pem. The store holds a history of a few conversations. The servers
// keep the ports and the CA of the folder's earlier runs (<folder>/ports, <folder>/certs), so that
// they can be restarted under a running program; messages left in <folder>/deliver arrive on the
// line as if someone sent them.
int serveLine(const std::string& folder, bool cloudStore)
{
    TestSupport::StablePlacement::use(folder + "/certs", keptPorts(folder));
    Line line(cloudStore ? Line::Storage::CloudStore : Line::Storage::Imap, folder);
    // A cloud-store line's store answers every send with its receipt.
    std::unique_ptr<CloudStore> store = cloudStore ? std::make_unique<CloudStore>(*line.broker) : nullptr;
    for (int c = 0; c < 5; ++c) {
        const std::string partner = c == 0 ? Partner : "555444" + std::to_string(1000 + c);
        line.mailbox.add({static_cast<uint32_t>(100 + c), Mdn + ";" + partner, partner, Mdn,
                          "history " + std::to_string(c), {}});
    }
    // The store holds what it held at the last run (<folder>/store): a client that has its
    // messages sees only what came since.
    const std::string kept = folder + "/store";
    if (std::filesystem::exists(kept))
        line.mailbox.restore(TestSupport::readTextFile(kept));
    // A client idling on the store hears of a delivered message at once.
    line.imap.setPusher([&line](const std::string& last) { return line.mailbox.news(last); });
    std::string saved = line.mailbox.save();
    const auto keep = [&] {
        const std::string now = line.mailbox.save();
        if (now == saved)
            return;
        TestSupport::writeTextFile(kept + ".part", now);
        std::filesystem::rename(kept + ".part", kept);
        saved = now;
    };
    std::string ports = std::to_string(line.backEnd.server().port()) + "\n" + std::to_string(line.imap.port()) + "\n";
    if (line.broker)
        ports += std::to_string(line.broker->port()) + "\n";
    if (line.media)
        ports += std::to_string(line.media->port()) + "\n";
    TestSupport::writeTextFile(folder + "/ports", ports);
    std::string env = "export KORVEL_QRO_BASE_URL='" + line.backEnd.server().baseUrl() + "'\n" +
                      "export KORVEL_IMAP_HOST='" + line.imap.host() + "'\n" + "export KORVEL_IMAP_PORT='" +
                      std::to_string(line.imap.port()) + "'\n";
    if (cloudStore)
        env += "export KORVEL_NIM_CONFIG_URL='" + line.backEnd.server().baseUrl() + "/cfg'\n";
    env += "# [account] number=" + Mdn + " caFile=" + line.caBundle + "\n# [messaging] token=" + Token + "\n";
    TestSupport::writeTextFile(folder + "/line.env", env);
    say("serving; touch " + folder + "/stop to end");
    int delivered = 0;
    const auto deliver = [&](const std::string& from, const std::string& text) {
        ++delivered;
        if (!line.broker) {
            const uint32_t uid = line.mailbox.deliver({0, Mdn + ";" + from, from, Mdn, text, {}});
            keep();
            say("delivered to the IMAP store as uid " + std::to_string(uid));
            return;
        }
        const std::string id = "delivered-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(delivered);
        const std::string event = R"({"type":"SmsMessage","id":")" + id + R"(","object":{"id":")" + id +
                                  R"(","senderMdn":")" + from + R"(","recipientMdns":[")" + Mdn +
                                  R"("],"createdTime":)" + std::to_string(std::time(nullptr) * 1000LL) +
                                  R"(,"source":"MQTT","text":")" + base64(text) + R"("}})";
        TestSupport::Mosquitto& broker = *line.broker;
        const std::string published = TestSupport::runTool(
            "mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker.port()) + " --cafile '" + broker.caFile() +
            "' -u " + broker.user() + " -P '" + broker.password() + "' -q 1 -t '" +
            TestSupport::Mosquitto::relayTopic(NimId + "_" + DeviceId) + "' -s <<'PUSHED_EVENT'\n" + event +
            "\nPUSHED_EVENT\necho rc=$?");
        say(published.find("rc=0") != std::string::npos ? "delivered through the push broker"
                                                          : "not delivered: " + published);
    };
    const auto end = Clock::now() + std::chrono::hours(1);
    while (!std::filesystem::exists(folder + "/stop") && Clock::now() < end) {
        takeDeliveries(folder, deliver);
        keep();
        std::this_thread::sleep_for(200ms);
    }
    keep();
    say("IMAP connections = " + std::to_string(line.imap.connections()) +
        ", appended = " + std::to_string(line.mailbox.appended().size()));
    return 0;
}

// A message sent while the IMAP store cannot be reached (it drops every login) is kept: the send
// gives its id, the message waits in the store in the sending state, and once the store takes
// logins again it is appended, once.
int sendWhileDown(const std::string& folder)
{
    Line line(Line::Storage::Imap, folder);
    const std::string text = "sent while the store is down";
    const auto down = std::make_shared<std::atomic<bool>>(true);
    line.override = [down](const std::string& said) -> std::optional<TestSupport::ScriptedImapServer::Answer> {
        if (down->load() && said.find(" LOGIN ") != std::string::npos)
            return TestSupport::ScriptedImapServer::Answer{"", true};
        return std::nullopt;
    };
    line.create();
    line.provision();
    line.client->messagingConnect();
    if (!waitUntil([&] { return line.imapLinesContaining(" LOGIN ") >= 1; }, 60s))
        failStep("no login was tried");
    std::string mid;
    try {
        mid = line.client->sendMessage(text, {"5553331000"});
        result("send", mid.empty() ? "no id" : "accepted");
    } catch (const std::exception& e) {
        result("send", std::string("refused: ") + e.what());
        line.deleteClient();
        return 0;
    }
    const auto appended = [&] {
        size_t n = 0;
        for (const std::string& message : line.mailbox.appended())
            n += message.find(text) != std::string::npos;
        return n;
    };
    result("state while down",
           Translate::SendMessageStateToString(line.client->getSendMessageStateAsync(mid).get()));
    result("appended while down", std::to_string(appended()));
    *down = false;
    result("appended after", waitUntil([&] { return appended() >= 1; }, 120s) ? "yes" : "no");
    // Until the host is told how the send ended: a second copy would have come by then.
    waitUntil([&] { return line.sends.seen(mid, "Sent") || line.sends.seen(mid, "Failed"); }, 120s);
    result("copies", std::to_string(appended()));
    line.deleteClient();
    return 0;
}

// A message still in the sending state when its client is deleted is sent by the next client
// made on the same store, once its line is up; never twice. Rows of the IMAP line: "imap-down" (the
// store drops every login until the first client is gone), "imap-taken" (the store keeps the
// APPEND and never answers it: the next client finds it by its Message-ID). Rows of the cloud
// line: "cloud-down" (the broker is stopped before the send and started after the deletion),
// "cloud-published" (the broker took the publish before the deletion: it waits for its receipt).
int sendAcrossRuns(const std::string& folder, const std::string& row)
{
    const bool cloud = row.rfind("cloud-", 0) == 0;
    Line line(cloud ? Line::Storage::CloudStore : Line::Storage::Imap, folder);
    const std::string text = "sent before the end of a run";
    const std::string later = "sent by the next run";
    const auto down = std::make_shared<std::atomic<bool>>(row == "imap-down");
    const auto silent = std::make_shared<std::atomic<bool>>(row == "imap-taken");
    TestSupport::ImapMailbox& mailbox = line.mailbox;
    line.override = [down, silent, &mailbox](const std::string& said)
        -> std::optional<TestSupport::ScriptedImapServer::Answer> {
        if (down->load() && said.find(" LOGIN ") != std::string::npos)
            return TestSupport::ScriptedImapServer::Answer{"", true};
        if (silent->load() && said.find(" APPEND ") != std::string::npos) {
            mailbox.answer(said); // kept, the verdict never sent
            return TestSupport::ScriptedImapServer::Answer{"", false};
        }
        return std::nullopt;
    };
    // What the client published on its push connection, as the cloud store receives it.
    std::unique_ptr<TestSupport::PahoClient> store;
    std::mutex publishedMutex;
    std::vector<std::string> publishedPayloads;
    std::atomic<bool> listening{false};
    std::thread reader;
    const auto listen = [&] {
        store = std::make_unique<TestSupport::PahoClient>(line.broker->url());
        std::string failed = store->connect(line.broker->user(), line.broker->password(), line.broker->caFile());
        if (failed.empty())
            failed = store->subscribe(NimId + "_" + DeviceId, 2);
        if (!failed.empty())
            failStep("the store's listener: " + failed);
        listening = true;
        reader = std::thread([&] {
            while (listening.load())
                if (auto message = store->nextMessage(200ms)) {
                    std::lock_guard<std::mutex> lock(publishedMutex);
                    publishedPayloads.push_back(message->second);
                }
        });
    };
    if (row == "cloud-published")
        listen();
    const auto copies = [&](const std::string& what) {
        size_t n = 0;
        if (cloud) {
            // The payload carries the text in base64.
            const std::string encoded = base64(what);
            std::lock_guard<std::mutex> lock(publishedMutex);
            for (const std::string& payload : publishedPayloads)
                n += payload.find(encoded) != std::string::npos;
        } else {
            for (const std::string& message : line.mailbox.appended())
                n += message.find(what) != std::string::npos;
        }
        return n;
    };

    line.create();
    line.provision();
    if (cloud) {
        line.connect();
        if (row == "cloud-down") {
            const size_t errors = line.connection.count("NIM:MQTT:ConnectError");
            line.broker->stop();
            if (!line.connection.waitFor("NIM:MQTT:ConnectError", errors + 1))
                failStep("the broker's end was not seen");
        }
    } else {
        line.client->messagingConnect();
        if (!waitUntil([&] { return line.imapLinesContaining(" LOGIN ") >= 1; }, 60s))
            failStep("no login was tried");
    }
    const std::string mid = line.client->sendMessage(text, {Partner});
    if (row == "imap-taken" && !waitUntil([&] { return copies(text) == 1; }, 60s))
        failStep("the store did not get the message");
    if (row == "cloud-published" && !line.log.waitForContaining("NimMqttAgent::onSendSuccess:", 60s))
        failStep("the broker did not take the publish");
    result("state at the end of the run",
           Translate::SendMessageStateToString(line.client->getSendMessageStateAsync(mid).get()));
    line.deleteClient();
    result("copies in the first run", std::to_string(copies(text)));

    *down = false;
    *silent = false;
    if (row == "cloud-down") {
        line.broker->start();
        listen();
    }
    line.create();
    if (line.client->checkProvisioningAsync(Mdn).get().getProvisioningState() != ProvisioningState::Provisioned)
        failStep("the new client is not provisioned");
    if (cloud)
        line.connect();
    else
        line.client->messagingConnect();
    // A message of the new run goes after the kept ones: once it is out, a kept one that was to go
    // has gone.
    const std::string next = line.client->sendMessage(later, {Partner});
    if (!waitUntil([&] { return copies(later) >= 1; }, 120s))
        failStep("the new run's message did not go");
    if (!cloud)
        waitUntil([&] { return line.sends.seen(mid, "Sent") || line.sends.seen(mid, "Failed"); }, 120s);
    result("copies", std::to_string(copies(text)));
    result("state", Translate::SendMessageStateToString(line.client->getSendMessageStateAsync(mid).get()));
    line.deleteClient();
    listening = false;
    if (reader.joinable())
        reader.join();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Ignored or blocked SIGPIPE is inherited through fork and exec: this host starts with the default.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    if (argc != 3) {
        std::fprintf(stderr, "usage: messaging_stop_host <case> <folder>\n");
        return 2;
    }
    const std::string which = argv[1];
    const std::string folder = argv[2];
    if (which == "send-delete")
        return sendThenDelete(folder, false);
    if (which == "send-delete-frozen")
        return sendThenDelete(folder, true);
    if (which.rfind("imap-", 0) == 0)
        return imapStop(folder, which.substr(5));
    if (which.rfind("unprovisioned-", 0) == 0)
        return unprovisionedStop(folder, which.substr(14));
    if (which == "typing-delete")
        return typingThenDelete(folder);
    if (which == "upload-cut")
        return uploadCut(folder);
    if (which == "reset-then-imap")
        return resetThenImap(folder);
    if (which == "no-attachment-directory")
        return withoutAttachmentDirectory(folder, false);
    if (which == "no-attachment-directory-key")
        return withoutAttachmentDirectory(folder, true);
    if (which == "walk-again")
        return walkAgain(folder);
    if (which == "send-while-down")
        return sendWhileDown(folder);
    if (which == "cloud-receipt")
        return cloudReceipt(folder);
    if (which.rfind("across-", 0) == 0)
        return sendAcrossRuns(folder, which.substr(7));
    if (which == "serve-imap" || which == "serve-cloud")
        return serveLine(folder, which == "serve-cloud");
    if (which == "cycles-imap")
        return imapCycles(folder);
    if (which == "cycles-cloud")
        return cloudCycles(folder);
    if (which.rfind("download-", 0) == 0)
        return downloadAgain(folder, which.substr(9));
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 2;
}
