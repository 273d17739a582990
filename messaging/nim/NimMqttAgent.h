#pragma once

#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimMqttCommand.h"

#include <MQTTAsync.h>

#include <mutex>
#include <set>
#include <string>

namespace KorvelMessaging {
namespace Nim {

class NimMqttAgent;

// What one publish was for, owned by the pending publishes until a completion callback claims it
// (or the agent's destructor takes it, when none did).
struct MqttSendContext {
    NimMqttAgent* agent = nullptr;
    // The event or command type, "|" and its key data.
    std::string context;
    // The Message-ID of a text or multimedia message; empty for every other publish.
    std::string clientMsgId;
};

// The push channel of the cloud store: one MQTT connection over TLS that receives the
// subscriber's events without subscribing to anything, publishes the library's own changes on the
// topic "<nimId>_<deviceId>" and reports its state as (NIM, MQTT) connection events. The
// connection is started by the constructor; the MQTT client reconnects by itself.
class NimMqttAgent : public NimAgent {
public:
    NimMqttAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue);
    ~NimMqttAgent() override;

    void onConnecting() override;
    void onConnected() override;
    void onDisconnected(std::string errorText, std::string errorDescription, int nextAutoReconnectSecs,
                        Enums::MessagingConnectionCode code) override;
    void onConnectError(std::string errorText, std::string errorDescription, int nextAutoReconnectSecs,
                        Enums::MessagingConnectionCode code) override;
    void onDisconnectError(std::string errorText, std::string errorDescription) override;

    // Publishes one payload on the agent's topic, QoS 2, not retained. A publish the client
    // refuses at once fails the message of clientMsgId, when there is one.
    void sendMessage(const std::string& payload, const std::string& context, const std::string& clientMsgId);
    // Applies one pushed event (the payload of an arrived message) to the store; a malformed one
    // is logged and changes nothing.
    void applyPushedEvent(const std::string& payload);
    // Turns a command into its payload and publishes it (agent thread only).
    void processMqttCommand(NimMqttCommand* command);

    // The callbacks of the MQTT client; context is the agent, or the MqttSendContext of a publish.
    static void onConnected(void* context, char* cause);
    static void onConnectionFailure(void* context, MQTTAsync_failureData* response);
    static void onConnectionLost(void* context, char* cause);
    static void onDisconnectSuccess(void* context, MQTTAsync_successData* response);
    static void onDisconnectFailure(void* context, MQTTAsync_failureData* response);
    static void onSendSuccess(void* context, MQTTAsync_successData* response);
    static void onSendFailure(void* context, MQTTAsync_failureData* response);
    static int messageArrived(void* context, char* topicName, int topicLen, MQTTAsync_message* message);
    // What messageArrived does with an arrived message, before the client's buffers are released.
    static void receive(void* context, const std::string& topic, const void* payload, int payloadLength);
    static int sslErrorCallback(const char* str, size_t len, void* context);
    // Before each automatic reconnect: the stored password when it changed since the last connect.
    static int updateConnectOptions(void* context, MQTTAsync_connectData* data);

    // Marks the message row of this Message-ID (or of this Mid) Failed, reports the update and a
    // Failed send event. False when there is no such row.
    static bool failSend(const std::string& messageId, const std::string& mid, const std::string& reason);

    // The JSON payloads of the outgoing changes.
    static std::string conversationPayload(const std::string& eventType, const std::string& groupId,
                                           const std::string& nimId, const std::string& deviceId, int64_t time);
    static std::string msgDeletedPayload(const std::vector<std::string>& messageIds, const std::string& nimId);

protected:
    void processCommand(NimCommand* command) override;
    void processStop() override;
    void commandDequeued(Korvel::Shared::Agent::BaseCommand* command) override;

private:
    void report(Enums::MessagingConnectionState state, const std::string& errorText,
                const std::string& errorDescription, int nextAutoReconnectSecs, Enums::MessagingConnectionCode code);
    void handleEvent(const std::string& payload);
    void applySendSuccess(const std::string& context);
    // A CA given as PEM text goes to the MQTT client as a private file of its own.
    std::string trustStoreFile();
    // Takes a publish's context out of the pending publishes; false when it was no longer there.
    static bool forget(MqttSendContext* context);

    std::string mMqttBaseUri;
    MQTTAsync mMqttClient = nullptr;
    std::string mCaFile; // the private copy of an inline CA, removed with the agent
    // The command taken from the queue and not carried out yet: a stop that comes in between
    // puts it back, so that the manager fails a message it carried (agent thread only).
    Poco::AutoPtr<Poco::Notification> mDequeued;
    std::mutex mPasswordMutex;
    std::string mPasswordInUse; // the password of the last connect
};

} // namespace Nim
} // namespace KorvelMessaging
