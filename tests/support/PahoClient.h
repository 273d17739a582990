#pragma once

#include <MQTTAsync.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A blocking MQTT client for tests (Paho, like the product): it plays the other end of a push
// connection (publishes what a cloud store would push, subscribes to see what the product sends).
// Every call waits for the broker's answer and returns "" on success, otherwise why it failed.
class PahoClient {
public:
    // url as Mosquitto::url() gives it ("ssl://127.0.0.1:<port>"); without a client id each
    // client gets its own ("tessel-test-<n>"), so two never push each other off the broker.
    explicit PahoClient(const std::string& url, std::string clientId = "");
    ~PahoClient();
    PahoClient(const PahoClient&) = delete;
    PahoClient& operator=(const PahoClient&) = delete;

    // Over TLS, trusting `caFile` and checking the host name, with MQTT 3.1.1 only.
    std::string connect(const std::string& user, const std::string& password, const std::string& caFile);
    std::string subscribe(const std::string& topicFilter, int qos = 1);
    std::string publish(const std::string& topic, const std::string& payload, int qos = 1, bool retained = false);
    std::string disconnect();

    // The next message received on a subscription (topic, payload), or nothing within `timeout`.
    std::optional<std::pair<std::string, std::string>> nextMessage(
        std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    template <typename Options>
    void prepare(Options& options);
    void finish(const std::string& result);
    std::string wait(int started);
    static int arrived(void* self, char* topic, int topicLength, MQTTAsync_message* message);

    MQTTAsync m_Client = nullptr;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::optional<std::string> m_Result;
    std::vector<std::pair<std::string, std::string>> m_Messages;
};

} // namespace TestSupport
