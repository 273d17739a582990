// How long a pushed text message takes from the publisher to the host's message event, beside
// mosquitto_sub receiving the same publish. A real mosquitto over TLS with the relay plugin plays the
// carrier's broker; each round starts one mosquitto_pub of an SmsMessage event on the relay topic:
// the broker hands it to the library's MQTT connection (which applies it to the store and raises
// the message event) and to mosquitto_sub, subscribed to the relay topic. Both times are taken
// from the moment mosquitto_pub is started, so its start and TLS handshake count for both.
//
//   PushBench [rounds]      prints both medians and their difference (the library's extra cost)
#include "tests/support/Mosquitto.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string NimId = "benchOwn";
const std::string DeviceId = "dev1";
const std::string User = NimId + "_" + DeviceId;
const std::string DevicePassword = "bench-Device-pw";

// The arrival time of each message's text, from whichever source saw it.
class Arrivals {
public:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        times.emplace(text, Clock::now());
        changed.notify_all();
    }
    bool waitFor(const std::string& text, Clock::time_point* at)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, 30s, [&] { return times.count(text) > 0; }))
            return false;
        *at = times[text];
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Clock::time_point> times;
};

class Host : public KorvelMessaging::Events::IMessageManagement {
public:
    explicit Host(Arrivals& arrivals) : arrivals(arrivals) {}
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& a) override
    {
        arrivals.add(a.getMessage().getText());
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs&) override {}
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs&) override {}

private:
    Arrivals& arrivals;
};

pid_t spawn(const std::vector<std::string>& argv, int stdoutFd = -1)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    TestSupport::Mosquitto broker{TestSupport::Mosquitto::Options{{{User, DevicePassword}}, true}};
    TestSupport::TempDir dbDir{"tessel-pushbench-db"};
    const std::string port = std::to_string(broker.port());

    auto* client = KorvelMessaging::KrMessagingClient::getInstance(
        {{KorvelMessaging::Enums::ConfigKey::DbDirectory, dbDir.str()},
         {KorvelMessaging::Enums::ConfigKey::CertAuthLocation, broker.caFile()},
         {KorvelMessaging::Enums::ConfigKey::CryptoKey, "bench-key"}});
    KorvelMessaging::Utils::Logger::getInstance().setLogLevel(KorvelMessaging::Enums::LogLevel::Error);
    auto* db = KorvelMessaging::Db::DbManager::getInstance();
    db->updateQroConfigMdnLoginToken("5551234567", "a_dev1_c");
    db->updateQroConfigId(NimId, DeviceId, DevicePassword,
                          KorvelMessaging::MessagingUtils::GetCurrentTimeMillis() + 86400000LL);
    db->updateQroConfigStorage("NIM", 1, "");
    db->updateQroConfigConfig("", "ssl://localhost:" + port, 1);
    Arrivals library;
    Arrivals subscriber;
    Host host(library);
    client->registerMessageManagementEvents(&host);
    KorvelMessaging::Nim::NimMqttConnectionManager::getInstance()->startAllConnections();
    // Connected once the broker acknowledged the connection.
    for (auto end = Clock::now() + 30s; broker.log().find("Sending CONNACK to NIM-MQTT-") == std::string::npos;) {
        if (Clock::now() > end) {
            std::fprintf(stderr, "the library did not connect:\n%s\n", broker.log().c_str());
            return 1;
        }
        std::this_thread::sleep_for(10ms);
    }

    // mosquitto_sub on the relay topic, one payload per line on a pipe read by a thread of its own.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return 1;
    const pid_t sub = spawn({"/usr/bin/mosquitto_sub", "-h", "127.0.0.1", "-p", port, "--cafile", broker.caFile(), "-u",
                             broker.user(), "-P", broker.password(), "-i", "bench-sub", "-q", "1", "-t",
                             TestSupport::Mosquitto::relayTopic(User)},
                            pipeFds[1]);
    ::close(pipeFds[1]);
    std::thread reader([&] {
        FILE* in = ::fdopen(pipeFds[0], "r");
        char line[65536];
        while (std::fgets(line, sizeof line, in)) {
            // The payload's text is the Base64 of "push <n>": find it in the line.
            const std::string text(line);
            const auto at = text.find("\"text\":\"");
            if (at != std::string::npos)
                subscriber.add(KorvelMessaging::MessagingUtils::Base64Decode(
                    text.substr(at + 8, text.find('"', at + 8) - at - 8)));
        }
        std::fclose(in);
    });
    for (auto end = Clock::now() + 30s; broker.log().find("Sending SUBACK to bench-sub") == std::string::npos;) {
        if (Clock::now() > end)
            return 1;
        std::this_thread::sleep_for(10ms);
    }

    std::vector<double> libraryMs, subscriberMs;
    for (int i = -1; i < rounds; ++i) { // round -1 warms up
        const std::string text = "push " + std::to_string(i);
        const std::string id = "bench-" + std::to_string(i);
        const std::string payload =
            R"({"type":"SmsMessage","object":{"id":")" + id +
            R"(","senderMdn":"5552223333","recipientMdns":["+15551234567"],"createdTime":1700000000000,"source":"MQTT","text":")" +
            KorvelMessaging::MessagingUtils::Base64Encode(text) + R"(","groupId":"GB"}})";
        const Clock::time_point start = Clock::now();
        const pid_t pub = spawn({"/usr/bin/mosquitto_pub", "-h", "127.0.0.1", "-p", port, "--cafile", broker.caFile(),
                                 "-u", broker.user(), "-P", broker.password(), "-q", "1", "-t",
                                 TestSupport::Mosquitto::relayTopic(User), "-m", payload});
        Clock::time_point atLibrary, atSubscriber;
        const bool ok = library.waitFor(text, &atLibrary) && subscriber.waitFor(text, &atSubscriber);
        int status = 0;
        ::waitpid(pub, &status, 0);
        if (!ok) {
            std::fprintf(stderr, "round %d: no arrival\n", i);
            return 1;
        }
        if (i >= 0) {
            libraryMs.push_back(millis(atLibrary - start));
            subscriberMs.push_back(millis(atSubscriber - start));
        }
    }
    const double lib = median(libraryMs);
    const double sb = median(subscriberMs);
    std::printf("rounds %d\nmosquitto_sub median %.3f ms\nlibrary message event median %.3f ms\n"
                "difference %.3f ms (goal: at most 2 ms)\n",
                rounds, sb, lib, lib - sb);

    ::kill(sub, SIGTERM);
    ::waitpid(sub, nullptr, 0);
    reader.join();
    KorvelMessaging::Nim::NimMqttConnectionManager::getInstance()->stopAllConnections(false);
    client->unregisterMessageManagementEvents(&host);
    KorvelMessaging::KrMessagingClient::deleteInstance();
    return 0;
}
