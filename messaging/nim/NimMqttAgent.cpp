// The push channel's connection: the MQTT client, its callbacks, publishing and state reports.
#include "messaging/nim/NimMqttAgent.h"

#include "common/CaTrust.h"
#include "common/SigpipeGuard.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttConnectionManager.h"
#include "messaging/qro/QroResponse.h"

#include <Poco/Exception.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace KorvelMessaging {
namespace Nim {

using Enums::MessagingConnectionCode;
using Enums::MessagingConnectionState;
using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
Db::DbManager* db() { return Db::DbManager::getInstance(); }

const std::string Out = "}}}}}}}: ";
const std::string In = "{{{{{{{: ";

// The agents whose callbacks may run, each with the number of callbacks running on it. The MQTT
// client calls back on its own threads without a lock of its own. An agent being destroyed first
// waits for its running callbacks and marks itself destroying: while the MQTT client is destroyed,
// the completion callbacks of its pending publishes (run on the destroying thread) still find the
// agent, every other callback finds it gone. Once the client is destroyed the agent leaves this list,
// and a callback that starts later finds it gone and does nothing.
struct LiveAgent {
    int running = 0;
    bool destroying = false;
};
std::mutex liveMutex;
std::condition_variable liveChanged;
std::map<const NimMqttAgent*, LiveAgent>& live()
{
    static std::map<const NimMqttAgent*, LiveAgent> agents;
    return agents;
}
// The publishes not completed yet, each with its agent. A completion callback claims its context
// here before it reads it; the agent's destructor takes the ones left unclaimed. So exactly one of
// them handles each publish, and neither reads a context the other freed.
std::map<MqttSendContext*, NimMqttAgent*>& pendingSends()
{
    static std::map<MqttSendContext*, NimMqttAgent*> sends;
    return sends;
}

// Holds an agent for the duration of one callback; null when the agent is gone (or is being
// destroyed, unless the callback completes a publish).
class CallbackScope {
public:
    enum class While { Live, Destroying };
    explicit CallbackScope(NimMqttAgent* agent, While accept = While::Live)
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        auto found = live().find(agent);
        if (found != live().end() && (!found->second.destroying || accept == While::Destroying)) {
            ++found->second.running;
            mAgent = agent;
        }
    }
    ~CallbackScope()
    {
        if (!mAgent)
            return;
        std::lock_guard<std::mutex> lock(liveMutex);
        --live()[mAgent].running;
        liveChanged.notify_all();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    NimMqttAgent* agent() const { return mAgent; }

private:
    NimMqttAgent* mAgent = nullptr;
};

// Holds the agent of one publish for the duration of its completion callback, and the publish's
// context, claimed from the pending publishes; both null when the publish is no longer pending
// (its agent's destructor took it). Completions run while the agent is destroyed too: the MQTT
// client fails its pending publishes inside its destroy.
class SendCompletion {
public:
    explicit SendCompletion(void* context)
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        auto pending = pendingSends().find(static_cast<MqttSendContext*>(context));
        if (pending == pendingSends().end())
            return;
        auto agent = live().find(pending->second);
        if (agent == live().end())
            return;
        ++agent->second.running;
        mAgent = pending->second;
        mContext.reset(pending->first);
        pendingSends().erase(pending);
    }
    ~SendCompletion()
    {
        mContext.reset();
        if (!mAgent)
            return;
        std::lock_guard<std::mutex> lock(liveMutex);
        --live()[mAgent].running;
        liveChanged.notify_all();
    }
    SendCompletion(const SendCompletion&) = delete;
    SendCompletion& operator=(const SendCompletion&) = delete;
    NimMqttAgent* agent() const { return mAgent; }
    MqttSendContext* context() const { return mContext.get(); }

private:
    NimMqttAgent* mAgent = nullptr;
    std::unique_ptr<MqttSendContext> mContext;
};

// A pushed event larger than this is not read: the largest legitimate one carries a message with
// its payload references, far below.
constexpr int MaxPayloadBytes = 4 * 1024 * 1024;

std::string failureText(const MQTTAsync_failureData* response)
{
    if (!response)
        return "<no message>";
    std::string text = "[" + std::to_string(response->code) + "]";
    if (response->message && *response->message)
        text += std::string(" ") + response->message;
    return text;
}

} // namespace

NimMqttAgent::NimMqttAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue)
    : NimAgent(agentType, queue)
{
    mMqttBaseUri = db()->getQroConfig().getMsgStorageNimMqttBaseUri();
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        live()[this] = LiveAgent{};
    }
    log().info("NimMqttAgent::NimMqttAgent: mNimUser = " + mNimUser);

    const std::string clientId = "NIM-MQTT-" + mNimId + "-" + std::to_string(static_cast<long>(::gettid()));
    // Without a broker there is nothing to connect to: the agent lives on without a client.
    if (mMqttBaseUri.empty()) {
        log().error("NimMqttAgent::NimMqttAgent: failed to create client object, return code: " +
                    std::to_string(MQTTASYNC_BAD_PROTOCOL));
        return;
    }
    // SIGPIPE belongs to the host. The MQTT client sets it to ignored for the whole process when it
    // is made, and its threads write to the broker's socket without MSG_NOSIGNAL: the host's
    // disposition is given back, and the client's threads (started by the connect below, they take
    // the mask of the thread that starts them) run with SIGPIPE blocked.
    Korvel::Shared::SigpipeDispositionKeeper hostDisposition;
    Korvel::Shared::SigpipeGuard noSigpipe;
    int rc = MQTTAsync_create(&mMqttClient, mMqttBaseUri.c_str(), clientId.c_str(), MQTTCLIENT_PERSISTENCE_NONE,
                              nullptr);
    if (rc != MQTTASYNC_SUCCESS) {
        log().error("NimMqttAgent::NimMqttAgent: failed to create client object, return code: " + std::to_string(rc));
        mMqttClient = nullptr;
        return;
    }
    rc = MQTTAsync_setConnected(mMqttClient, this, &NimMqttAgent::onConnected);
    if (rc != MQTTASYNC_SUCCESS) {
        log().error("NimMqttAgent::NimMqttAgent: failed to set connected callback, return code: " +
                    std::to_string(rc));
        return;
    }
    // The client reconnects by itself: with the credentials stored now, which a renewal may have changed.
    MQTTAsync_setUpdateConnectOptions(mMqttClient, this, &NimMqttAgent::updateConnectOptions);
    rc = MQTTAsync_setCallbacks(mMqttClient, this, &NimMqttAgent::onConnectionLost, &NimMqttAgent::messageArrived,
                                nullptr);
    if (rc != MQTTASYNC_SUCCESS) {
        log().error("NimMqttAgent::NimMqttAgent: failed to set callbacks, return code: " + std::to_string(rc));
        return;
    }

    const std::string trustStore = trustStoreFile();
    MQTTAsync_SSLOptions ssl = MQTTAsync_SSLOptions_initializer;
    ssl.trustStore = trustStore.empty() ? nullptr : trustStore.c_str();
    ssl.enableServerCertAuth = 1;
    ssl.verify = 1;
    ssl.ssl_error_cb = &NimMqttAgent::sslErrorCallback;
    ssl.ssl_error_context = this;

    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.MQTTVersion = MQTTVERSION_3_1_1;
    options.keepAliveInterval = 60;
    options.cleansession = 1;
    options.maxInflight = 65535;
    options.username = mNimUser.c_str();
    options.password = mNimDevicePassword.c_str();
    mPasswordInUse = mNimDevicePassword;
    options.connectTimeout = 30;
    options.retryInterval = 0;
    options.automaticReconnect = 1;
    options.minRetryInterval = 1;
    options.maxRetryInterval = 60;
    options.onFailure = &NimMqttAgent::onConnectionFailure;
    options.context = this;
    options.ssl = &ssl;

    log().verbose(Out + "<connecting to " + mMqttBaseUri + ">");
    rc = MQTTAsync_connect(mMqttClient, &options);
    if (rc != MQTTASYNC_SUCCESS) {
        log().error("NimMqttAgent::NimMqttAgent: failed to start connect, return code: " + std::to_string(rc));
        onConnectError("MQTT error code [" + std::to_string(rc) + "]",
                       "failed to start connect (type=" + std::to_string(static_cast<int>(mAgentType)) + ")", 0,
                       MessagingConnectionCode::ConnectError);
        return;
    }
    log().info("NimMqttAgent::NimMqttAgent: connect request accepted");
}

NimMqttAgent::~NimMqttAgent()
{
    {
        std::unique_lock<std::mutex> lock(liveMutex);
        liveChanged.wait(lock, [this] { return live()[this].running == 0; });
        live()[this].destroying = true;
    }
    // The client fails its pending publishes inside the destroy, on this thread: their callbacks
    // find the agent destroying, take their contexts out of the set and free them.
    if (mMqttClient) {
        // The destroy closes the TLS connection on this thread, which may be the host's.
        Korvel::Shared::SigpipeDispositionKeeper hostDisposition;
        Korvel::Shared::SigpipeGuard noSigpipe;
        MQTTAsync_destroy(&mMqttClient);
    }
    // Publishes the client dropped without a callback: their messages did not go out either.
    std::vector<MqttSendContext*> left;
    {
        std::unique_lock<std::mutex> lock(liveMutex);
        liveChanged.wait(lock, [this] { return live()[this].running == 0; });
        live().erase(this);
        for (auto pending = pendingSends().begin(); pending != pendingSends().end();) {
            if (pending->second == this) {
                left.push_back(pending->first);
                pending = pendingSends().erase(pending);
            } else {
                ++pending;
            }
        }
    }
    for (MqttSendContext* context : left) {
        if (!context->clientMsgId.empty()) {
            try {
                failSend(context->clientMsgId, "", "Send message failed");
            } catch (const std::exception& e) {
                log().error(std::string("NimMqttAgent::dtor: ") + e.what());
            }
        }
        delete context;
    }
    if (!mCaFile.empty())
        ::unlink(mCaFile.c_str());
}

std::string NimMqttAgent::trustStoreFile()
{
    const std::string location = getCertAuthLocation();
    if (!Korvel::Shared::CaTrust::IsPemData(location))
        return location;
    std::string pem;
    for (const std::string& block : Korvel::Shared::CaTrust::Blocks(location))
        pem += block + "\n";
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvel-mqtt-ca-XXXXXX";
    // mkstemp makes the file owner-only under a name no one else can guess or take.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        log().error("NimMqttAgent::NimMqttAgent: cannot write the CA file");
        return "";
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    size_t written = 0;
    while (written < pem.size()) {
        const ssize_t n = ::write(fd, pem.data() + written, pem.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    mCaFile = path;
    if (written != pem.size()) {
        log().error("NimMqttAgent::NimMqttAgent: cannot write the CA file");
        return path; // an incomplete file trusts nothing it should not
    }
    return path;
}

void NimMqttAgent::report(MessagingConnectionState state, const std::string& errorText,
                          const std::string& errorDescription, int nextAutoReconnectSecs, MessagingConnectionCode code)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(Enums::MessagingConnectionType::NIM,
                                               Enums::MessagingConnectionInterface::MQTT, state, errorText,
                                               errorDescription, nextAutoReconnectSecs, code);
}

void NimMqttAgent::onConnecting() { report(MessagingConnectionState::Connecting, "", "", 0, MessagingConnectionCode::Ok); }

void NimMqttAgent::onConnected() { report(MessagingConnectionState::Connected, "", "", 0, MessagingConnectionCode::Ok); }

void NimMqttAgent::onDisconnected(std::string errorText, std::string errorDescription, int nextAutoReconnectSecs,
                                  MessagingConnectionCode code)
{
    report(MessagingConnectionState::Disconnected, errorText, errorDescription, nextAutoReconnectSecs, code);
}

void NimMqttAgent::onConnectError(std::string errorText, std::string errorDescription, int nextAutoReconnectSecs,
                                  MessagingConnectionCode code)
{
    report(MessagingConnectionState::ConnectError, errorText, errorDescription, nextAutoReconnectSecs, code);
}

void NimMqttAgent::onDisconnectError(std::string errorText, std::string errorDescription)
{
    report(MessagingConnectionState::DisconnectError, errorText, errorDescription, 0,
           MessagingConnectionCode::ConnectError);
}

void NimMqttAgent::onConnected(void* context, char* cause)
{
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent) {
        log().error("NimMqttAgent::onConnected: context is null");
        return;
    }
    log().info("NimMqttAgent::onConnected:");
    if (agent->isStop()) {
        agent->processStop();
        return;
    }
    log().verbose(In + "<connected>");
    agent->onConnected();
    if (NimMqttConnectionManager* manager = NimMqttConnectionManager::existingInstance())
        manager->endpointsWorking();
    log().info("NimMqttAgent::onConnected: doSync()");
    if (NimConnectionManager* manager = NimConnectionManager::existingInstance())
        manager->submitSyncCommand();
}

void NimMqttAgent::onConnectionFailure(void* context, MQTTAsync_failureData* response)
{
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent) {
        log().error("NimMqttAgent::onConnectionFailure: context is null.");
        return;
    }
    const std::string text = failureText(response);
    log().error("NimMqttAgent::onConnectionFailure: message = " + text);
    log().verbose(In + "<failure on connecting>");
    if (agent->isStop()) {
        log().info("NimMqttAgent::onConnectionFailure: stopped");
        agent->onDisconnectError("MQTT error code " + text, "Connection Failure.");
        return;
    }
    agent->onConnectError("MQTT error code " + text, "Connection Failure.", 1, MessagingConnectionCode::ConnectError);
    // The broker refusing the login (CONNACK codes 1 to 5) is no moved endpoint.
    const bool refusedByBroker = response && response->code >= 1 && response->code <= 5;
    if (!refusedByBroker)
        if (NimMqttConnectionManager* manager = NimMqttConnectionManager::existingInstance())
            manager->endpointsFailing();
}

int NimMqttAgent::updateConnectOptions(void* context, MQTTAsync_connectData* data)
{
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent || !data || agent->isStop())
        return 0;
    std::string password;
    try {
        password = db()->getQroConfig().getMsgStorageNimDevicePassword();
    } catch (const std::exception& e) {
        log().error(std::string("NimMqttAgent::updateConnectOptions: ") + e.what());
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(agent->mPasswordMutex);
        if (password.empty() || password == agent->mPasswordInUse)
            return 0;
        agent->mPasswordInUse = password;
    }
    log().info("NimMqttAgent::updateConnectOptions: reconnecting with the renewed password");
    // The client frees what it is handed here.
    auto* user = static_cast<char*>(MQTTAsync_malloc(agent->mNimUser.size() + 1));
    auto* secret = static_cast<char*>(MQTTAsync_malloc(password.size() + 1));
    if (!user || !secret) {
        MQTTAsync_free(user);
        MQTTAsync_free(secret);
        return 0;
    }
    std::memcpy(user, agent->mNimUser.c_str(), agent->mNimUser.size() + 1);
    std::memcpy(secret, password.c_str(), password.size() + 1);
    data->username = user;
    data->binarypwd.data = secret;
    data->binarypwd.len = static_cast<int>(password.size());
    return 1;
}

void NimMqttAgent::onConnectionLost(void* context, char* cause)
{
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent) {
        log().error("NimMqttAgent::onConnectionLost: context is null.");
        return;
    }
    log().error("NimMqttAgent::onConnectionLost:");
    log().verbose(In + "<connection lost>");
    const std::string reason = cause && *cause ? cause : "Connection lost";
    agent->onConnectError("MQTT connection lost", reason, 1, MessagingConnectionCode::ConnectError);
    agent->onConnecting();
    if (NimMqttConnectionManager* manager = NimMqttConnectionManager::existingInstance())
        manager->endpointsFailing();
}

void NimMqttAgent::onDisconnectSuccess(void* context, MQTTAsync_successData* /*response*/)
{
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent) {
        log().error("NimMqttAgent::onDisconnectSuccess: context is null.");
        return;
    }
    log().info("NimMqttAgent::onDisconnectSuccess:");
    log().verbose(In + "<disconnected>");
    agent->onDisconnected("", "", 0, MessagingConnectionCode::Ok);
}

void NimMqttAgent::onDisconnectFailure(void* /*context*/, MQTTAsync_failureData* /*response*/)
{
    log().error("NimMqttAgent::onDisconnectFailure: disconnect failed.");
    log().verbose(In + "<disconnect failure>");
}

int NimMqttAgent::sslErrorCallback(const char* str, size_t len, void* /*context*/)
{
    log().error("NimMqttAgent::sslErrorCallback: error = " + (str ? std::string(str, len) : std::string()));
    log().verbose(In + "<ssl error>");
    return 0;
}

void NimMqttAgent::commandDequeued(Korvel::Shared::Agent::BaseCommand* command)
{
    NimAgent::commandDequeued(command);
    mDequeued = Poco::AutoPtr<Poco::Notification>(command, true);
}

void NimMqttAgent::processCommand(NimCommand* command)
{
    mDequeued = nullptr;
    if (auto* mqtt = dynamic_cast<NimMqttCommand*>(command))
        processMqttCommand(mqtt);
}

void NimMqttAgent::processStop()
{
    if (mDequeued) {
        queue()->enqueueNotification(mDequeued, 1);
        mDequeued = nullptr;
    }
    log().verbose(Out + "<disconnecting>");
    int rc = MQTTASYNC_FAILURE;
    if (mMqttClient) {
        MQTTAsync_disconnectOptions options = MQTTAsync_disconnectOptions_initializer;
        options.timeout = 0;
        options.onSuccess = &NimMqttAgent::onDisconnectSuccess;
        options.onFailure = &NimMqttAgent::onDisconnectFailure;
        options.context = this;
        rc = MQTTAsync_disconnect(mMqttClient, &options);
    }
    if (rc != MQTTASYNC_SUCCESS) {
        log().verbose(In + "<failure on disconnecting>");
        log().error("NimMqttAgent::processStop: failed to start disconnect, return code: " + std::to_string(rc));
        // Nothing will call back: the channel is as stopped as it gets.
        onDisconnected("", "", 0, MessagingConnectionCode::Ok);
        return;
    }
    log().info("NimMqttAgent::processStop: disconnect request accepted");
}

bool NimMqttAgent::forget(MqttSendContext* context)
{
    std::lock_guard<std::mutex> lock(liveMutex);
    return pendingSends().erase(context) > 0;
}

void NimMqttAgent::sendMessage(const std::string& payload, const std::string& context, const std::string& clientMsgId)
{
    log().info("NimMqttAgent::sendMessage: payload = " + payload);
    auto* sendContext = new MqttSendContext{this, context, clientMsgId};
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        pendingSends()[sendContext] = this;
    }
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    options.onSuccess = &NimMqttAgent::onSendSuccess;
    options.onFailure = &NimMqttAgent::onSendFailure;
    options.context = sendContext;
    int rc = MQTTASYNC_FAILURE;
    if (mMqttClient)
        rc = MQTTAsync_send(mMqttClient, mNimUser.c_str(), static_cast<int>(payload.size()), payload.data(), 2, 0,
                            &options);
    if (rc != MQTTASYNC_SUCCESS) {
        log().error("NimMqttAgent::sendMessage: failed to start sendMessage, return code : " + std::to_string(rc));
        forget(sendContext);
        delete sendContext;
        // A message the client refused is not sent: the host learns so now.
        if (!clientMsgId.empty()) {
            const char* text = MQTTAsync_strerror(rc);
            failSend(clientMsgId, "", text && *text ? text : "Send message failed");
        }
        return;
    }
    log().info("NimMqttAgent::sendMessage: message accepted for sending");
}

void NimMqttAgent::onSendSuccess(void* context, MQTTAsync_successData* response)
{
    log().info("NimMqttAgent::onSendSuccess: token = " + std::to_string(response ? response->token : 0));
    if (!context) {
        log().error("NimMqttAgent::onSendSuccess: context is null");
        log().verbose(In + "<deliveryComplete >");
        return;
    }
    // Nothing of the context is read before it is claimed: an unclaimed one is its agent's
    // destructor's to fail and free.
    SendCompletion completion(context);
    const std::string text = completion.context() ? completion.context()->context : "";
    log().verbose(In + "<deliveryComplete " + text + ">");
    // The broker has the message: a later run waits for its receipt and never publishes it again.
    const std::string clientMsgId = completion.context() ? completion.context()->clientMsgId : "";
    if (NimMqttAgent* agent = completion.agent()) {
        if (!clientMsgId.empty())
            db()->setMailPublished(clientMsgId);
        agent->applySendSuccess(text);
    }
}

void NimMqttAgent::applySendSuccess(const std::string& context)
{
    if (context.empty())
        return;
    const std::vector<std::string> parts = MessagingUtils::Split(context, "|");
    if (parts.size() < 2)
        return;
    const Enums::NimEventType type = MessagingUtils::NimEventTypeFromString(parts[0]);
    if (type == Enums::NimEventType::ReadConversationEvent || type == Enums::NimEventType::DeleteConversationEvent) {
        const std::string name = type == Enums::NimEventType::ReadConversationEvent ? "ReadConversationEvent"
                                                                                     : "DeleteConversationEvent";
        if (parts.size() != 3) {
            log().warn("NimMqttAgent::onSendSuccess: " + name + ": invalid number of context parts");
            return;
        }
        const std::string& groupId = parts[1];
        const int64_t time = Qro::QroResponse::getJsonInt64(
            Qro::QroResponse::parseJsonObject("{\"timeOfLastMsgSeen\":" + parts[2] + "}"), "timeOfLastMsgSeen");
        if (groupId.empty() || time < 1) {
            log().warn("NimMqttAgent::onSendSuccess: " + name + ": invalid context data, groupId = " + groupId +
                       ", timeOfLastMessage = " + parts[2]);
            return;
        }
        if (type == Enums::NimEventType::ReadConversationEvent)
            applyNimConversationReadStatus(groupId, time);
        else
            applyNimConversationDeleteStatus(groupId, time);
        return;
    }
    if (type == Enums::NimEventType::MsgDeletedEvent) {
        for (const std::string& messageId : MessagingUtils::Split(parts[1], ",")) {
            const Data::KrMail mail = db()->getMailById(messageId);
            if (!mail.hasMessageId()) {
                log().warn("NimMqttAgent::onSendSuccess MsgDeletedEvent: message does not exist");
                continue;
            }
            processDeleteMessage(mail);
        }
    }
}

void NimMqttAgent::onSendFailure(void* context, MQTTAsync_failureData* response)
{
    log().error("NimMqttAgent::onSendFailure: token = " + std::to_string(response ? response->token : 0));
    if (!context) {
        log().error("NimMqttAgent::onSendFailure: context is null.");
        log().verbose(In + "<deliveryFailure >");
        return;
    }
    // Claimed first: the agent's destructor fails the publishes nobody claimed, so a message is
    // failed once, by whichever of the two holds its context.
    SendCompletion completion(context);
    const MqttSendContext* sendContext = completion.context();
    if (!sendContext) {
        log().verbose(In + "<deliveryFailure >");
        return;
    }
    const std::string& clientMsgId = sendContext->clientMsgId;
    log().debug("NimMqttAgent::onSendFailure: contextClientMsgId = " + clientMsgId);
    if (clientMsgId.empty()) {
        log().debug("NimMqttAgent::onSendFailure: not SMS/MMS - no need to process. ");
    } else {
        log().debug("NimMqttAgent::onSendFailure: SMS/MMS - need to process. ");
        const std::string reason =
            response && response->message && *response->message ? response->message : "Send message failed";
        if (!failSend(clientMsgId, "", reason))
            log().warn("NimMqttAgent::onSendFailure: mail does not exist.");
    }
    log().error("NimMqttAgent::onSendFailure: token = " + std::to_string(response ? response->token : 0) +
                ", error = " + std::to_string(response ? response->code : 0));
    log().verbose(In + "<deliveryFailure " + sendContext->context + ">");
}

int NimMqttAgent::messageArrived(void* context, char* topicName, int topicLen, MQTTAsync_message* message)
{
    const std::string topic = topicName ? std::string(topicName) : std::string();
    receive(context, topic, message ? message->payload : nullptr, message ? message->payloadlen : 0);
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topicName);
    return 1;
}

void NimMqttAgent::receive(void* context, const std::string& topic, const void* payload, int payloadLength)
{
    log().info("NimMqttAgent::messageArrived: topic = " + topic);
    CallbackScope scope(static_cast<NimMqttAgent*>(context));
    NimMqttAgent* agent = scope.agent();
    if (!agent) {
        log().error("NimMqttAgent::messageArrived: context is null");
    } else if (agent->isStop()) {
        // The client is stopping or being deleted: nothing more goes into the store.
        log().debug("NimMqttAgent::messageArrived: agent stopped, event dropped");
    } else if (!payload || payloadLength <= 0) {
        log().error("NimMqttAgent::messageArrived: POCO Exception = empty payload");
    } else if (payloadLength > MaxPayloadBytes) {
        log().error("NimMqttAgent::messageArrived: POCO Exception = payload too large (" +
                    std::to_string(payloadLength) + " bytes)");
    } else {
        agent->applyPushedEvent(std::string(static_cast<const char*>(payload), static_cast<size_t>(payloadLength)));
    }
    log().debug("NimMqttAgent::messageArrived: handled, topic = " + topic);
}

void NimMqttAgent::applyPushedEvent(const std::string& payload)
{
    log().verbose(In + payload);
    try {
        handleEvent(payload);
    } catch (const Poco::Exception& e) {
        log().error("NimMqttAgent::messageArrived: POCO Exception = " + e.displayText());
    } catch (const std::exception& e) {
        log().error(std::string("NimMqttAgent::messageArrived: POCO Exception = ") + e.what());
    }
}

} // namespace Nim
} // namespace KorvelMessaging
