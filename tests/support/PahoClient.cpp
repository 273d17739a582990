#include "tests/support/PahoClient.h"

#include <atomic>

namespace TestSupport {

namespace {

template <typename Failure>
std::string failureText(const Failure* failure)
{
    if (!failure)
        return "failed";
    return "failed (" + std::to_string(failure->code) + ") " + (failure->message ? failure->message : "");
}

} // namespace

PahoClient::PahoClient(const std::string& url, std::string clientId)
{
    static std::atomic<int> created{0};
    if (clientId.empty())
        clientId = "tessel-test-" + std::to_string(++created);
    MQTTAsync_create(&m_Client, url.c_str(), clientId.c_str(), MQTTCLIENT_PERSISTENCE_NONE, nullptr);
    MQTTAsync_setCallbacks(m_Client, this, nullptr, &PahoClient::arrived, nullptr);
}

PahoClient::~PahoClient()
{
    if (MQTTAsync_isConnected(m_Client))
        disconnect();
    MQTTAsync_destroy(&m_Client);
}

std::string PahoClient::connect(const std::string& user, const std::string& password, const std::string& caFile)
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
    options.connectTimeout = 30;
    // One protocol version: by default a refused connect is tried again with MQTT 3.1.
    options.MQTTVersion = MQTTVERSION_3_1_1;
    prepare(options);
    return wait(MQTTAsync_connect(m_Client, &options));
}

std::string PahoClient::subscribe(const std::string& topicFilter, int qos)
{
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    prepare(options);
    return wait(MQTTAsync_subscribe(m_Client, topicFilter.c_str(), qos, &options));
}

std::string PahoClient::publish(const std::string& topic, const std::string& payload, int qos, bool retained)
{
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    prepare(options);
    return wait(MQTTAsync_send(m_Client, topic.c_str(), static_cast<int>(payload.size()), payload.data(), qos,
                               retained ? 1 : 0, &options));
}

std::string PahoClient::disconnect()
{
    MQTTAsync_disconnectOptions options = MQTTAsync_disconnectOptions_initializer;
    options.timeout = 1000;
    prepare(options);
    return wait(MQTTAsync_disconnect(m_Client, &options));
}

std::optional<std::pair<std::string, std::string>> PahoClient::nextMessage(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    if (!m_Changed.wait_for(lock, timeout, [this] { return !m_Messages.empty(); }))
        return std::nullopt;
    auto message = m_Messages.front();
    m_Messages.erase(m_Messages.begin());
    return message;
}

template <typename Options>
void PahoClient::prepare(Options& options)
{
    std::lock_guard lock(m_Mutex);
    m_Result.reset();
    options.context = this;
    options.onSuccess = [](void* self, MQTTAsync_successData*) { static_cast<PahoClient*>(self)->finish(""); };
    options.onFailure = [](void* self, MQTTAsync_failureData* failure) {
        static_cast<PahoClient*>(self)->finish(failureText(failure));
    };
}

void PahoClient::finish(const std::string& result)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Result = result;
    }
    m_Changed.notify_all();
}

std::string PahoClient::wait(int started)
{
    if (started != MQTTASYNC_SUCCESS)
        return "not started (" + std::to_string(started) + ")";
    std::unique_lock lock(m_Mutex);
    if (!m_Changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_Result.has_value(); }))
        return "no answer from the broker";
    return *m_Result;
}

int PahoClient::arrived(void* self, char* topic, int topicLength, MQTTAsync_message* message)
{
    auto* client = static_cast<PahoClient*>(self);
    const std::string name = topicLength > 0 ? std::string(topic, static_cast<size_t>(topicLength)) : topic;
    {
        std::lock_guard lock(client->m_Mutex);
        client->m_Messages.emplace_back(
            name, std::string(static_cast<const char*>(message->payload), static_cast<size_t>(message->payloadlen)));
    }
    client->m_Changed.notify_all();
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topic);
    return 1;
}

} // namespace TestSupport
