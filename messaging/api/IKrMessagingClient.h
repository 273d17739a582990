#pragma once

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Data/ProvisioningInfo.h"
#include "messaging/api/Enums.h"
#include "messaging/api/Events/IEndpoint.h"
#include "messaging/api/Events/ILogging.h"
#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Events/IProvisioning.h"
#include "messaging/api/Events/ISendMessage.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace KorvelMessaging {

// The messaging client as its host sees it. The host gets one from KrMessagingClientFactory,
// registers its listeners, calls the operations (the "...Async" ones return futures whose reading
// rethrows a failure of the background work) and hands the client back to the factory; it can
// neither construct nor delete one itself. Refused calls throw std::logic_error (wrong state) or
// std::invalid_argument (wrong argument).
class KORVEL_MESSAGING_API IKrMessagingClient {
public:
    using DeviceList = std::vector<std::map<Enums::DeviceKey, std::string>>;
    using AttachmentDescription = std::map<std::string, std::string>;
    using AttachmentDescriptions = std::vector<AttachmentDescription>;

    IKrMessagingClient(const IKrMessagingClient&);
    IKrMessagingClient& operator=(const IKrMessagingClient&);

    virtual Enums::ClientState getClientState() = 0;

    virtual void registerProvisioningEvents(Events::IProvisioning* listener) = 0;
    virtual void unregisterProvisioningEvents(Events::IProvisioning* listener) = 0;

    virtual std::future<Data::ProvisioningInfo> checkProvisioningAsync(const std::string& mdn) = 0;
    virtual void requestPin(const std::string& mdn, const std::string& deviceName) = 0;
    virtual void getLoginToken(const std::string& mdn, const std::string& pin) = 0;
    virtual void provision(const std::string& spcToken, const std::string& mdn) = 0;
    virtual std::future<DeviceList> getDeviceListAsync() = 0;
    virtual std::future<bool> submitResetAsync() = 0;
    virtual Data::ProvisioningInfo getProvisioningInfo() = 0;

    virtual void registerMessagingConnectionEvents(Events::IMessagingConnection* listener) = 0;
    virtual void unregisterMessagingConnectionEvents(Events::IMessagingConnection* listener) = 0;

    virtual void messagingConnect() = 0;
    virtual void messagingDisconnect() = 0;
    virtual Enums::MessagingConnectionState getMessagingConnectionState(Enums::MessagingConnectionType type) = 0;

    virtual void registerSendMessageEvents(Events::ISendMessage* listener) = 0;
    virtual void unregisterSendMessageEvents(Events::ISendMessage* listener) = 0;

    virtual std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                                 const std::string& subject,
                                                 const AttachmentDescriptions& attachments) = 0;
    virtual std::vector<std::string> sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                                 const AttachmentDescriptions& attachments) = 0;
    virtual std::vector<std::string> sendMessage(const std::vector<std::string>& recipients,
                                                 const AttachmentDescriptions& attachments) = 0;
    virtual std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                    const std::string& subject) = 0;
    virtual std::string sendMessage(const std::string& messageText, const std::vector<std::string>& recipients) = 0;
    virtual std::future<Enums::SendMessageState> getSendMessageStateAsync(const std::string& messageId) = 0;

    virtual void registerMessageManagementEvents(Events::IMessageManagement* listener) = 0;
    virtual void unregisterMessageManagementEvents(Events::IMessageManagement* listener) = 0;

    virtual std::future<bool> deleteConversationAsync(const std::string& conversationId) = 0;
    virtual std::future<std::vector<bool>> deleteConversationsAsync(const std::vector<std::string>& conversationIds) = 0;
    virtual std::future<bool> deleteMessageAsync(const std::string& messageId) = 0;
    virtual std::future<bool> markMessageReadAsync(const std::string& messageId) = 0;
    virtual std::future<bool> markAllMessagesReadForConversationAsync(const std::string& conversationId) = 0;
    virtual std::future<std::vector<Data::KrConversation>> getConversationsAsync(std::uint64_t notBeforeTimestampSec,
                                                                                std::uint64_t notAfterTimestampSec,
                                                                                Enums::OrderByType orderByType,
                                                                                std::int32_t limit) = 0;
    virtual std::future<std::vector<Data::KrMessage>>
    getMessagesForConversationAsync(const std::string& conversationId, std::uint64_t notBeforeTimestampSec,
                                    std::uint64_t notAfterTimestampSec, Enums::TimestampType timestampType,
                                    Enums::OrderByType orderByType, std::int32_t limit) = 0;
    virtual std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) = 0;
    virtual std::future<std::int32_t> getUnreadMessageCountAsync() = 0;
    virtual std::future<std::int32_t> getUnreadMessageCountForConversationAsync(const std::string& conversationId) = 0;
    virtual std::future<bool> storeAttachmentThumbnailAsync(const std::string& attachmentId,
                                                            const AttachmentDescription& thumbnail) = 0;
    virtual std::future<std::vector<std::uint8_t>> getAttachmentContentAsync(const std::string& attachmentId) = 0;
    virtual std::future<std::vector<std::uint8_t>> getAttachmentThumbnailContentAsync(const std::string& attachmentId) = 0;

    virtual void registerEndpointEvents(Events::IEndpoint* listener) = 0;
    virtual void unregisterEndpointEvents(Events::IEndpoint* listener) = 0;

    virtual std::future<bool> sendTypingStartedAsync(const std::string& conversationId) = 0;
    virtual std::future<bool> sendTypingStoppedAsync(const std::string& conversationId) = 0;

    virtual void registerLoggingEvents(Events::ILogging* listener) = 0;
    virtual void unregisterLoggingEvents(Events::ILogging* listener) = 0;
    virtual void setLoggingLevel(Enums::LogLevel level) = 0;
    virtual Enums::LogLevel getLoggingLevel() = 0;

protected:
    IKrMessagingClient();
    virtual ~IKrMessagingClient();
};

} // namespace KorvelMessaging
