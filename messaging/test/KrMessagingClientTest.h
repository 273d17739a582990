#pragma once

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"

#include <Poco/AutoPtr.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Poco::Util {
class XMLConfiguration;
}

namespace KorvelMessaging {

class KrMessagingClientTestHelper;

// One scripted outcome of an operation: "S" succeeds, "F" fails, "E" throws, after delay ms.
struct ActionResult {
    std::string status;
    int32_t delay = 0;
};

// The simulated client, selected through the factory with ClientType Test. It talks to no server:
// its state lives in members, its conversations, messages and attachments come from the test
// database "<AttachmentDirectory>/testdb.xml", the host scripts each operation's outcome through the
// token given to provision, and everything a server would push arrives as a timed event of its
// helper.
class KrMessagingClientTest : public IKrMessagingClient {
public:
    using ConfigMap = KrMessagingClientFactory::ConfigMap;

    static KrMessagingClientTest* getInstance(ConfigMap configMap);
    static KrMessagingClientTest* getInstance();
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
    std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients, const std::string& subject, const AttachmentDescriptions& attachments) override;
    std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients, const AttachmentDescriptions& attachments) override;
    std::vector<std::string> sendMessage(const std::vector<std::string>& recipients, const AttachmentDescriptions& attachments) override;
    std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients, const std::string& subject) override;
    std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients) override;
    std::future<Enums::SendMessageState> getSendMessageStateAsync(const std::string& messageId) override;
    void registerMessageManagementEvents(Events::IMessageManagement* listener) override;
    void unregisterMessageManagementEvents(Events::IMessageManagement* listener) override;
    std::future<bool> deleteConversationAsync(const std::string& conversationId) override;
    std::future<std::vector<bool>> deleteConversationsAsync(const std::vector<std::string>& conversationIds) override;
    std::future<bool> deleteMessageAsync(const std::string& messageId) override;
    std::future<bool> markMessageReadAsync(const std::string& messageId) override;
    std::future<bool> markAllMessagesReadForConversationAsync(const std::string& conversationId) override;
    std::future<std::vector<Data::KrConversation>> getConversationsAsync(std::uint64_t notBeforeTimestampSec, std::uint64_t notAfterTimestampSec, Enums::OrderByType orderByType, std::int32_t limit) override;
    std::future<std::vector<Data::KrMessage>> getMessagesForConversationAsync(const std::string& conversationId, std::uint64_t notBeforeTimestampSec, std::uint64_t notAfterTimestampSec, Enums::TimestampType timestampType, Enums::OrderByType orderByType, std::int32_t limit) override;
    std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) override;
    std::future<std::int32_t> getUnreadMessageCountAsync() override;
    std::future<std::int32_t> getUnreadMessageCountForConversationAsync(const std::string& conversationId) override;
    std::future<bool> storeAttachmentThumbnailAsync(const std::string& attachmentId, const AttachmentDescription& thumbnail) override;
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

    // --- Scripted outcomes ---------------------------------------------------------------------
    // Merges the token's valid parts ("code;status;delay", comma-separated) into the outcome table;
    // every rejected part is logged, nothing is thrown.
    void parseToken(const std::string& spcToken);
    // The outcome scripted for the action code, or {"S", 1000} when none is.
    // A copy: a provisioning may change the table while operations run on other threads.
    ActionResult getActionResult(const std::string& action) const;
    // Cuts at every separator; n separators give n + 1 elements, empty ones included.
    static std::vector<std::string> splitString(const std::string& text, char separator);

    // Passes when provisioned with both store links usable; otherwise logs and throws
    // std::logic_error "Invalid Provisioning/MessagingConnection State".
    void checkOperationState(const std::string& operation) const;

    // --- Test database and in-memory store -----------------------------------------------------
    // Reads "<attachmentDirectory>/testdb.xml" once per client; throws std::logic_error
    // "Unable to load testdb.xml" when the file is missing or not well formed.
    void loadTestDb();
    // Parses the document and fills the store from it (also what loadTestDb does with the file);
    // throws when the text is not well-formed XML.
    void loadTestDbText(const std::string& xml);
    void loadTestMessages();
    void loadTestAttachments();
    void loadTestConversations();
    // Turns the receive sections of the loaded document into timed events, once per client.
    void loadReceiveDb();
    void loadReceiveNewMessages();
    void loadReceiveDeleteMessages();
    void loadReceiveNewAttachments();

    void printTestMessages();
    void printTestAttachments();
    void printTestConversations();

    bool addTestMessage(const Data::KrMessage& message);
    bool addTestConversation(const Data::KrConversation& conversation);
    bool addTestAttachment(const Data::KrAttachment& attachment);
    bool getTestMessage(const std::string& id, Data::KrMessage& message);
    bool findTestConversationByEndpoints(std::vector<std::string> endpoints, Data::KrConversation& conversation);
    int countTestMessagesForConversation(const std::string& conversationId);
    bool removeTestMessage(const std::string& id);
    bool removeTestConversation(const std::string& id);
    Data::KrAttachment takeTestAttachmentForMessage(const std::string& messageId);
    // Copies of the messages of the conversation, in message-id order.
    std::vector<Data::KrMessage> getTestMessagesForConversation(const std::string& conversationId);
    int countUnreadTestMessagesForConversation(const std::string& conversationId);
    // Deletes the attachment's data file (its thumbnail stays); true when the file is gone.
    bool deleteAttachmentFile(const Data::KrAttachment& attachment);

    // --- Lookups and queries of the operations --------------------------------------------------
    // A copy of the stored record; std::logic_error "ConversationId Not Found [id]" /
    // "MessageId Not Found [id]" / "AttachmentId Not Found [id]" when there is none.
    Data::KrConversation requireTestConversation(const std::string& conversationId);
    Data::KrMessage requireTestMessage(const std::string& messageId);
    Data::KrAttachment getTestAttachment(const std::string& attachmentId);
    bool hasTestConversation(const std::string& conversationId);
    // Both bounds inclusive, sorted by update time; with a limit (not 0), entries sharing the time
    // of the last one taken are still taken.
    std::vector<Data::KrConversation> queryTestConversations(uint64_t notBefore, uint64_t notAfter,
                                                             Enums::OrderByType order, int32_t limit);
    // As queryTestConversations for the messages of one conversation; the window and the limit use
    // the initial or the update time, the order always the update time.
    std::vector<Data::KrMessage> queryTestMessages(const std::string& conversationId, uint64_t notBefore,
                                                   uint64_t notAfter, Enums::TimestampType timestampType,
                                                   Enums::OrderByType order, int32_t limit);
    int countUnreadTestMessages();
    // The file-name ending that a file of the content type gets ("_Image.jpg", "_Thumbnail.png", …).
    static std::string fileNameEnding(const std::string& contentType, bool thumbnail);

    // Store updates applied by the triggers; false when no record has that id.
    bool updateTestAttachmentThumbnail(const Data::KrAttachment& attachment);
    bool updateTestConversation(const std::string& id, unsigned long unreadCount, uint64_t updateTimeSecs,
                                std::string lastMessage, std::string lastSubject, bool lastAttachment);
    bool updateTestMessage(const std::string& id, bool unreadFlag, Enums::SendMessageState sendMessageState,
                           std::vector<Enums::MessageDeliveryStatus> deliveryStatus, uint64_t updateTimeSecs);

    // --- Scheduled events (fired by the helper once their delay has passed) --------------------
    void scheduleAttachmentAdd(const Data::KrAttachment& attachment, long delay);
    void scheduleAttachmentUpdate(const Data::KrAttachment& attachment, long delay);
    void scheduleAttachmentProgress(const Data::KrAttachment& attachment, int percent, long delay);
    void scheduleMessageAdd(const Data::KrMessage& message, long delay);
    void scheduleMessageUpdate(const Data::KrMessage& message, long delay);
    void scheduleMessageDelete(const Data::KrMessage& message, long delay);
    void scheduleMessagingConnection(Enums::MessagingConnectionType type,
                                     Enums::MessagingConnectionInterface connectionInterface,
                                     Enums::MessagingConnectionState state, long delay);
    void scheduleProvisioning(Enums::ProvisioningState state, Enums::ProvisioningCode code, long delay,
                              const std::string& errorText, const std::string& errorDescription);
    void scheduleSendMessage(const std::string& messageId, Enums::SendMessageState state,
                             const std::string* failedReason, long delay);
    void scheduleEndpoint(Enums::EndpointEventType type, const std::string& conversationId,
                          const std::string& endpointId, long delay);

    // --- State the triggers write ---------------------------------------------------------------
    Enums::ProvisioningState getProvisioningState() const { return provisioningState.load(); }
    std::string getMdn() const;
    void setMdn(const std::string& value);
    std::string getAttachmentDirectory() const { return attachmentDirectory; }
    // The send state recorded for the message id, Unknown when none is.
    Enums::SendMessageState getSendMessageState(const std::string& messageId) const;
    std::map<std::string, Data::KrConversation> getTestConversations() const;
    std::map<std::string, Data::KrMessage> getTestMessages() const;
    std::map<std::string, Data::KrAttachment> getTestAttachments() const;
    KrMessagingClientTestHelper& getHelper() { return *helper; }

private:
    friend class KrMessagingClientTestHelper;

    explicit KrMessagingClientTest(ConfigMap configMap);
    ~KrMessagingClientTest() override;
    void initConfigMap(ConfigMap configMap);
    void createTestDevice();
    // The disconnect; silent ends quietly where the state forbids it (used by deleteInstance).
    void messagingDisconnectInternal(bool silent);
    std::vector<std::string> sendMessageInternal(const std::string& messageText,
                                                 const std::vector<std::string>& recipients,
                                                 const std::string* subject,
                                                 const AttachmentDescriptions* attachments);
    // Runs an operation's scripted outcome on a task of its own: waits the delay, then "S" runs
    // work, "E" fails with "Exception during <op>", anything else answers quiet.
    template <class Result>
    std::future<Result> startScripted(const std::string& operation, const ActionResult& outcome,
                                      std::function<Result()> work, std::function<Result()> quiet);
    // An operation's boolean answer on its way out, logged as "<op>: ret = 0|1".
    static std::function<bool(bool)> loggedAnswer(const std::string& operation);
    // Refuses an empty id with std::invalid_argument "<kind> Invalid [id]".
    static void requireId(const std::string& operation, const std::string& kind, const std::string& id);
    // Moves the link's state by scheduled events (connect or disconnect); throws for a scripted
    // exception after its delay.
    void moveLink(Enums::MessagingConnectionType type, Enums::MessagingConnectionState during,
                  Enums::MessagingConnectionState success, Enums::MessagingConnectionState failure,
                  const std::string& action, const std::string& operation);
    // Slot 36 and 37: the bytes of the attachment's data or thumbnail file.
    std::future<std::vector<std::uint8_t>> readAttachmentFileAsync(const std::string& attachmentId, bool thumbnail);
    // Runs a registration slot: a Poco exception becomes std::logic_error "Exception while <op>: …".
    template <class Forward>
    void forwardRegistration(const std::string& operation, Forward forward);
    // Checks one source file of a received attachment; an empty text when it may be used.
    static std::string checkReceivedFile(const std::string& path, const std::string& filename,
                                         const std::vector<std::string>& validTypes,
                                         const std::string& contentType, const std::string& prefix);

    std::unique_ptr<KrMessagingClientTestHelper> helper;
    std::atomic<Enums::ProvisioningState> provisioningState{Enums::ProvisioningState::Unprovisioned};
    Enums::ProvisioningCode provisioningCode = Enums::ProvisioningCode::NotSet;
    std::string provisioningError;
    std::atomic<Enums::MessagingConnectionState> msaMessagingConnectionState{
        Enums::MessagingConnectionState::Disconnected};
    std::atomic<Enums::MessagingConnectionState> nimMessagingConnectionState{
        Enums::MessagingConnectionState::Disconnected};
    Enums::ClientState clientState = Enums::ClientState::Unknown;
    mutable std::mutex sendMessageStatesMutex;
    std::map<std::string, Enums::SendMessageState> sendMessageStates;
    mutable std::mutex mdnMutex;
    std::string mdn;
    std::string attachmentDirectory;
    mutable std::mutex testDeviceMutex;
    std::map<Enums::DeviceKey, std::string> testDevice;

    Poco::AutoPtr<Poco::Util::XMLConfiguration> testDb;
    std::map<std::string, Data::KrMessage> testMessages;
    std::map<std::string, Data::KrConversation> testConversations;
    std::map<std::string, Data::KrAttachment> testAttachments;
    mutable std::mutex testMessagesMutex;
    mutable std::mutex testConversationsMutex;
    mutable std::mutex testAttachmentsMutex;
    bool testDbLoaded = false;
    std::atomic<bool> receiveDbLoaded{false};

    std::map<std::string, ActionResult> actionResults;
    mutable std::mutex actionResultsMutex;
};

} // namespace KorvelMessaging
