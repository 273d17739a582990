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

// A Paho client whose asynchronous answers the test waits for.
class PahoClient {
public:
    explicit PahoClient(const std::string& url)
    {
        MQTTAsync_create(&m_Client, url.c_str(), "tessel-fixture-test", MQTTCLIENT_PERSISTENCE_NONE, nullptr);
        MQTTAsync_setCallbacks(m_Client, this, nullptr, &PahoClient::arrived, nullptr);
    }
    ~PahoClient() { MQTTAsync_destroy(&m_Client); }

    // Connects over TLS, trusting `caFile` and checking the host name; the empty string means
    // connected, otherwise Paho's reason.
    std::string connect(const std::string& user, const std::string& password, const std::string& caFile)
    {
        MQTTAsync_SSLOptions ssl = MQTTAsync_SSLOptions_initializer;
        ssl.trustStore = caFile.c_str();
        ssl.enableServerCertAuth = 1;
        ssl.verify = 1;
        MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
        options.cleansession = 1;
        options.username = user.c_str();
        options.password = password.c_str();
        options.ssl = &ssl;
        options.connectTimeout = 5;
        // One protocol version: the default retries a refused connect with MQTT 3.1.
        options.MQTTVersion = MQTTVERSION_3_1_1;
        setCallbacks(options);
        return wait(MQTTAsync_connect(m_Client, &options));
    }

    std::string subscribe(const std::string& topic)
    {
        MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
        setCallbacks(options);
        return wait(MQTTAsync_subscribe(m_Client, topic.c_str(), 1, &options));
    }

    std::string publish(const std::string& topic, const std::string& payload)
    {
        MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
        setCallbacks(options);
        return wait(MQTTAsync_send(m_Client, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1, 0,
                                   &options));
    }

    std::optional<std::pair<std::string, std::string>> nextMessage()
    {
        std::unique_lock lock(m_Mutex);
        if (!m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_Messages.empty(); }))
            return std::nullopt;
        auto message = m_Messages.front();
        m_Messages.erase(m_Messages.begin());
        return message;
    }

private:
    template <typename Options>
    void setCallbacks(Options& options)
    {
        std::lock_guard lock(m_Mutex);
        m_Result.reset();
        options.context = this;
        options.onSuccess = [](void* self, auto*) { static_cast<PahoClient*>(self)->finish(""); };
        options.onFailure = [](void* self, auto* failure) {
            const std::string text = failure && failure->message ? failure->message : "";
            static_cast<PahoClient*>(self)->finish("failed (" + std::to_string(failure ? failure->code : 0) + ") "
                                                   + text);
        };
    }

    void finish(const std::string& result)
    {
        std::lock_guard lock(m_Mutex);
        m_Result = result;
        m_Changed.notify_all();
    }

    std::string wait(int started)
    {
        if (started != MQTTASYNC_SUCCESS)
            return "not started (" + std::to_string(started) + ")";
        std::unique_lock lock(m_Mutex);
        if (!m_Changed.wait_for(lock, std::chrono::seconds(15), [this] { return m_Result.has_value(); }))
            return "no answer";
        return *m_Result;
    }

    static int arrived(void* self, char* topic, int, MQTTAsync_message* message)
    {
        auto* client = static_cast<PahoClient*>(self);
        {
            std::lock_guard lock(client->m_Mutex);
            client->m_Messages.emplace_back(
                topic, std::string(static_cast<const char*>(message->payload), message->payloadlen));
        }
        client->m_Changed.notify_all();
        MQTTAsync_freeMessage(&message);
        MQTTAsync_free(topic);
        return 1;
    }

    MQTTAsync m_Client = nullptr;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::optional<std::string> m_Result;
    std::vector<std::pair<std::string, std::string>> m_Messages;
};

} // namespace TestSupport
