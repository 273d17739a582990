#pragma once

#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"

namespace KorvelMessaging {

// The simulated client, selected through the factory with ClientType Test. This build carries only
// its life cycle and its logging operations; every other operation is refused with
// std::logic_error until the simulated client itself is built.
class KrMessagingClientTest : public IKrMessagingClient {
public:
    using ConfigMap = KrMessagingClientFactory::ConfigMap;

    static KrMessagingClientTest* getInstance(ConfigMap configMap);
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
private:
    explicit KrMessagingClientTest(ConfigMap configMap);
    ~KrMessagingClientTest() override;
    [[noreturn]] void notAvailable(const std::string& operation);

    ConfigMap configMap;
};

} // namespace KorvelMessaging
