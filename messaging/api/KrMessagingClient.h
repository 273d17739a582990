#pragma once

#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/KrMessagingClientHelper.h"
#include "messaging/qro/QroConfig.h"
#include "messaging/qro/QroResponse.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KorvelMessaging {

namespace Qro {
class QroManager;
}

// The real messaging client: one per process, made by the factory from the configuration map.
//
// Background work (provisioning steps, futures) runs on threads of its own that use this object;
// each holds a task token taken on the calling thread. Deletion stops new work, cuts short every
// wait for the back end and waits for the tokens to come back before any member is released.
class KrMessagingClient : public IKrMessagingClient {
public:
    using ConfigMap = KrMessagingClientFactory::ConfigMap;

    // Back-end answers are awaited at most this long.
    static constexpr long QroWaitMillis = 60000;
    // Environment setting, for tests only: a shorter wait in milliseconds (read when the client is
    // made; a value that is not a number from 1 up to QroWaitMillis is ignored).
    static constexpr const char* QroWaitSetting = "KORVEL_QRO_WAIT_MILLIS";

    static KrMessagingClient* getInstance(ConfigMap configMap);
    // The existing client for the library's own threads, or null: it never creates one, so a
    // thread that outlives the client cannot bring back an unconfigured one.
    static KrMessagingClient* getInstance();
    static void deleteInstance();

    Enums::ClientState getClientState() override;

    void registerProvisioningEvents(Events::IProvisioning* listener) override;
    void unregisterProvisioningEvents(Events::IProvisioning* listener) override;

    std::future<Data::ProvisioningInfo> checkProvisioningAsync(const std::string& mdn) override;
    void requestPin(const std::string& mdn, const std::string& deviceName) override;
    void getLoginToken(const std::string& mdn, const std::string& pin) override;
    void provision(const std::string& spcToken, const std::string& mdn) override;
    std::future<DeviceList> getDeviceListAsync() override;
    std::future<bool> submitResetAsync() override;
    Data::ProvisioningInfo getProvisioningInfo() override;

    void registerMessagingConnectionEvents(Events::IMessagingConnection* listener) override;
    void unregisterMessagingConnectionEvents(Events::IMessagingConnection* listener) override;

    void messagingConnect() override;
    void messagingDisconnect() override;
    Enums::MessagingConnectionState getMessagingConnectionState(Enums::MessagingConnectionType type) override;

    void registerSendMessageEvents(Events::ISendMessage* listener) override;
    void unregisterSendMessageEvents(Events::ISendMessage* listener) override;

    std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                         const std::string& subject, const AttachmentDescriptions& attachments) override;
    std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                         const AttachmentDescriptions& attachments) override;
    std::vector<std::string> sendMessage(const std::vector<std::string>& recipients,
                                         const AttachmentDescriptions& attachments) override;
    std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                            const std::string& subject) override;
    std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients) override;
    std::future<Enums::SendMessageState> getSendMessageStateAsync(const std::string& messageId) override;

    void registerMessageManagementEvents(Events::IMessageManagement* listener) override;
    void unregisterMessageManagementEvents(Events::IMessageManagement* listener) override;

    std::future<bool> deleteConversationAsync(const std::string& conversationId) override;
    std::future<std::vector<bool>> deleteConversationsAsync(const std::vector<std::string>& conversationIds) override;
    std::future<bool> deleteMessageAsync(const std::string& messageId) override;
    std::future<bool> markMessageReadAsync(const std::string& messageId) override;
    std::future<bool> markAllMessagesReadForConversationAsync(const std::string& conversationId) override;
    std::future<std::vector<Data::KrConversation>> getConversationsAsync(std::uint64_t notBeforeTimestampSec,
                                                                        std::uint64_t notAfterTimestampSec,
                                                                        Enums::OrderByType orderByType,
                                                                        std::int32_t limit) override;
    std::future<std::vector<Data::KrMessage>>
    getMessagesForConversationAsync(const std::string& conversationId, std::uint64_t notBeforeTimestampSec,
                                    std::uint64_t notAfterTimestampSec, Enums::TimestampType timestampType,
                                    Enums::OrderByType orderByType, std::int32_t limit) override;
    std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) override;
    std::future<std::int32_t> getUnreadMessageCountAsync() override;
    std::future<std::int32_t> getUnreadMessageCountForConversationAsync(const std::string& conversationId) override;
    std::future<bool> storeAttachmentThumbnailAsync(const std::string& attachmentId,
                                                    const AttachmentDescription& thumbnail) override;
    std::future<std::vector<std::uint8_t>> getAttachmentContentAsync(const std::string& attachmentId) override;
    std::future<std::vector<std::uint8_t>> getAttachmentThumbnailContentAsync(const std::string& attachmentId) override;

    void registerEndpointEvents(Events::IEndpoint* listener) override;
    void unregisterEndpointEvents(Events::IEndpoint* listener) override;

    std::future<bool> sendTypingStartedAsync(const std::string& conversationId) override;
    std::future<bool> sendTypingStoppedAsync(const std::string& conversationId) override;

    void registerLoggingEvents(Events::ILogging* listener) override;
    void unregisterLoggingEvents(Events::ILogging* listener) override;
    void setLoggingLevel(Enums::LogLevel level) override;
    Enums::LogLevel getLoggingLevel() override;

    // Raised by the library's own threads (agents, tasks); each delivers on a thread of its own.
    void notifyEndpointEvent(const std::string& conversationId, const std::string& endpointId,
                             Enums::EndpointEventType type);
    void notifyMessageManagementAttachmentEvent(const Data::KrAttachment& attachment, Enums::MessageManagementType type,
                                                std::int32_t progressPercent);
    void notifyMessageManagementConversationEvent(const Data::KrConversation& conversation,
                                                  Enums::MessageManagementType type);
    void notifyMessageManagementMessageEvent(const Data::KrMessage& message, Enums::MessageManagementType type);
    void notifyMessagingConnectionEvent(Enums::MessagingConnectionType type,
                                        Enums::MessagingConnectionInterface connectionInterface,
                                        Enums::MessagingConnectionState state, const std::string& errorText,
                                        const std::string& errorDescription, std::int32_t nextAutoReconnectSecs,
                                        Enums::MessagingConnectionCode code);
    void notifyProvisioningEvent(Enums::ProvisioningState state, Enums::ProvisioningCode code,
                                 const std::string& errorText, const std::string& errorDescription);
    void notifySendMessageEvent(const std::string& messageId, Enums::SendMessageState state,
                                const std::optional<std::string>& failedReason = std::nullopt);

    // The connection flags of the operations that change messages, taken on the caller's thread
    // and handed to their tasks by value.
    struct ConnectionFlags {
        Enums::MessagingConnectionState msa = Enums::MessagingConnectionState::Disconnected;
        Enums::MessagingConnectionState nim = Enums::MessagingConnectionState::Disconnected;
        bool msaValid = false;      // the IMAP store Connected or NotActive
        bool msaValidToUse = false; // the IMAP store Connected
        bool nimValid = false;      // the cloud store Connected
    };
    // Runs before each attachment file of a send, and each thumbnail file being stored, is copied
    // (for tests: a file that goes away or changes between the checks and the copy).
    void setBeforeAttachmentCopy(std::function<void(const Data::KrAttach&)> hook) { beforeAttachmentCopy = std::move(hook); }

private:
    explicit KrMessagingClient(ConfigMap configMap);
    ~KrMessagingClient() override;

    // Held by every background thread that uses the client; deletion waits for all of them.
    class TaskToken {
    public:
        explicit TaskToken(KrMessagingClient* client) : client(client) {}
        TaskToken(TaskToken&& other) noexcept : client(other.client) { other.client = nullptr; }
        TaskToken(const TaskToken&) = delete;
        TaskToken& operator=(const TaskToken&) = delete;
        TaskToken& operator=(TaskToken&&) = delete;
        ~TaskToken();

    private:
        KrMessagingClient* client;
    };
    TaskToken beginTask(const std::string& operation);
    // Runs work on a thread of its own under a token taken here (beginTask's refusal included);
    // the token is given back when the work ends, not when the host drops its future.
    template <class Work>
    auto startTask(const std::string& operation, Work work) -> std::future<decltype(work())>;
    bool isClosing();
    void closeAndWaitForTasks();

    // Runs a back-end request on a thread of its own and waits at most qroWaitMillis for it.
    // Empty on time-out; a failed exchange is rethrown as std::logic_error.
    std::optional<Qro::QroResponse>
    awaitQro(const std::function<Qro::QroResponse(Qro::QroManager&)>& request);

    void initConfigMap(ConfigMap configMap);
    void checkClientState(const std::string& name);
    void checkProvisioningState(const std::string& operation,
                                std::initializer_list<Enums::ProvisioningState> accepted);
    void setAccount(const std::string& mdn, const std::string& loginToken);
    Qro::QroConfig account();
    Enums::ProvisioningState currentProvisioningState();
    Data::ProvisioningInfo getProvisioningInfoUnlogged();
    void provisionImpl(const std::string& spcToken, const std::string& mdn);
    // One step of provisioning on its background thread: the request, then on a good answer
    // onGoodAnswer, otherwise the ProvisionError event (with the status rule for the device's step).
    void runQroStep(const std::string& operation, const std::function<Qro::QroResponse(Qro::QroManager&)>& request,
                    const std::function<void(const Qro::QroResponse&)>& onGoodAnswer, bool isProvisioning);
    void setUpNimAccount();

    // Stops the managers of a provisioned line; quiet: on the calling thread, and without a word
    // when the line is not provisioned.
    void messagingDisconnectInternal(bool quiet);
    // Stops, on the calling thread, every connection that runs, after any stop still under way on a
    // thread of its own: the store is reset only once nothing writes into it.
    void stopConnectionsBeforeReset(const std::string& operation);
    std::pair<Enums::MessagingConnectionState, Enums::MessagingConnectionState> connectionStates();
    // subject and attachments are null when the overload has none.
    std::vector<std::string> sendMessageInternal(const std::string& messageText,
                                                 const std::vector<std::string>& recipients,
                                                 const std::string* subject,
                                                 const AttachmentDescriptions* attachments);
    std::future<bool> sendTypingInternal(const std::string& conversationId, Enums::EndpointEventType type);
    // A stored outgoing message: sent through its store now when that store's line is up, else
    // kept (in the store, in the sending state) and sent when the line comes up.
    struct HeldSend {
        std::string mid;
        std::optional<Data::KrAttach> attach;
        bool nimStorage = false;
        // Left unfinished by an earlier run: the store may hold it already.
        bool mayBeOnStore = false;
    };
    void sendOrHold(HeldSend send);
    void dispatchSend(const HeldSend& send);
    // The held sends of the store whose line came up go out; at that store's first connection,
    // with the messages an earlier run left in the sending state.
    void sendHeld(Enums::MessagingConnectionType type);
    // The sends an earlier run of the store left unfinished (rows in the sending state that this
    // client did not make), each once per client.
    std::vector<HeldSend> takeUnfinishedSends(bool nimStorage);

    ConnectionFlags connectionFlags();
    // The client-state check, then: provisioned and at least one store usable; otherwise throws
    // std::logic_error.
    ConnectionFlags checkStoreAndConnection(const std::string& operation);
    // One conversation deleted, message by message, by the store each came from. single: the
    // deleteConversationAsync form (its log texts and Error lines).
    bool deleteConversationTask(const std::string& operation, const std::string& conversationId,
                                const ConnectionFlags& flags, bool single);
    bool markAllMessagesReadTask(const std::string& conversationId, const ConnectionFlags& flags);
    bool deleteMessageTask(const std::string& messageId, const ConnectionFlags& flags);
    bool markMessageReadTask(const std::string& messageId, const ConnectionFlags& flags);
    std::vector<std::uint8_t> attachmentContentTask(const std::string& operation, const std::string& attachmentId,
                                                    bool thumbnail);
    bool storeAttachmentThumbnailTask(const std::string& attachmentId, const AttachmentDescription& thumbnail);
    // A message deleted, or marked read, in the local store only; the changes go out as events.
    void deleteLocalMail(const std::string& mid);
    void markReadLocalMail(Data::KrMail mail);

    std::unique_ptr<KrMessagingClientHelper> helper;

    std::mutex stateMutex; // guards the provisioning fields, the connection states and the account
    Enums::ProvisioningState provisioningState = Enums::ProvisioningState::Unprovisioned;
    Enums::ProvisioningCode provisioningCode = Enums::ProvisioningCode::NotSet;
    std::string provisioningError;
    Enums::MessagingConnectionState msaMessagingConnectionState = Enums::MessagingConnectionState::Disconnected;
    Enums::MessagingConnectionState nimMessagingConnectionState = Enums::MessagingConnectionState::Disconnected;
    Enums::ClientState clientState = Enums::ClientState::Unknown;
    long qroWaitMillis = QroWaitMillis;
    Qro::QroConfig qroConfig;

    std::function<void(const Data::KrAttach&)> beforeAttachmentCopy;

    // Sends kept while their line was down, in the order they were made; taken and dispatched
    // under the lock, so that a send made as the line comes up is neither lost nor sent twice.
    std::mutex heldMutex;
    std::vector<HeldSend> heldSends;
    // The Mids of the messages this client made (recorded before their rows are stored), and
    // whether the unfinished sends of each store (IMAP, cloud) were taken up.
    std::set<std::string> ownSends;
    bool unfinishedTaken[2] = {false, false};

    std::string caLocation;
    std::string attachmentDirectory;
    std::string dbDirectory;
    std::string cryptoKey;

    // Back-end requests under way; shared with their threads, which may outlive the client.
    struct Requests {
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
    };
    static constexpr long RequestGraceMillis = 2000;
    std::shared_ptr<Requests> requests = std::make_shared<Requests>();

    std::mutex tasksMutex;
    std::condition_variable tasksChanged;
    int runningTasks = 0;
    bool closing = false;
};

} // namespace KorvelMessaging
