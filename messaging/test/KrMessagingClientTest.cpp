#include "messaging/test/KrMessagingClientTest.h"

#include "messaging/api/Utils/Logger.h"

#include <mutex>
#include <stdexcept>

namespace KorvelMessaging {

namespace {
std::mutex instanceMutex;
KrMessagingClientTest* instance = nullptr;
const char* const Prefix = "KrMessagingClientTest::";
} // namespace

using Utils::Logger;

KrMessagingClientTest* KrMessagingClientTest::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrMessagingClientTest(std::move(configMap));
    return instance;
}

void KrMessagingClientTest::deleteInstance()
{
    KrMessagingClientTest* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            throw std::logic_error("Test Messaging Client not already created");
        doomed = instance;
        instance = nullptr;
    }
    Logger::getInstance().infoWithVersion("KrMessagingClientTest::deleteInstance:");
    delete doomed;
}

KrMessagingClientTest::KrMessagingClientTest(ConfigMap configMap) : configMap(std::move(configMap)) {}

KrMessagingClientTest::~KrMessagingClientTest() = default;

void KrMessagingClientTest::notAvailable(const std::string& operation)
{
    Logger::getInstance().error(Prefix + operation + ": not available in this build");
    throw std::logic_error("Operation not available in this build: " + operation);
}

void KrMessagingClientTest::registerLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().registerLoggingEvents(listener, Prefix);
}

void KrMessagingClientTest::unregisterLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().unregisterLoggingEvents(listener, Prefix);
}

void KrMessagingClientTest::setLoggingLevel(Enums::LogLevel level)
{
    Logger::getInstance().setLoggingLevel(level, Prefix);
}

Enums::LogLevel KrMessagingClientTest::getLoggingLevel()
{
    return Logger::getInstance().getLoggingLevel();
}

Enums::ClientState KrMessagingClientTest::getClientState()
{
    notAvailable("getClientState");
}

void KrMessagingClientTest::registerProvisioningEvents(Events::IProvisioning*)
{
    notAvailable("registerProvisioningEvents");
}

void KrMessagingClientTest::unregisterProvisioningEvents(Events::IProvisioning*)
{
    notAvailable("unregisterProvisioningEvents");
}

std::future<Data::ProvisioningInfo> KrMessagingClientTest::checkProvisioningAsync(const std::string&)
{
    notAvailable("checkProvisioningAsync");
}

void KrMessagingClientTest::requestPin(const std::string&, const std::string&)
{
    notAvailable("requestPin");
}

void KrMessagingClientTest::getLoginToken(const std::string&, const std::string&)
{
    notAvailable("getLoginToken");
}

void KrMessagingClientTest::provision(const std::string&, const std::string&)
{
    notAvailable("provision");
}

std::future<IKrMessagingClient::DeviceList> KrMessagingClientTest::getDeviceListAsync()
{
    notAvailable("getDeviceListAsync");
}

std::future<bool> KrMessagingClientTest::submitResetAsync()
{
    notAvailable("submitResetAsync");
}

Data::ProvisioningInfo KrMessagingClientTest::getProvisioningInfo()
{
    notAvailable("getProvisioningInfo");
}

void KrMessagingClientTest::registerMessagingConnectionEvents(Events::IMessagingConnection*)
{
    notAvailable("registerMessagingConnectionEvents");
}

void KrMessagingClientTest::unregisterMessagingConnectionEvents(Events::IMessagingConnection*)
{
    notAvailable("unregisterMessagingConnectionEvents");
}

void KrMessagingClientTest::messagingConnect()
{
    notAvailable("messagingConnect");
}

void KrMessagingClientTest::messagingDisconnect()
{
    notAvailable("messagingDisconnect");
}

Enums::MessagingConnectionState KrMessagingClientTest::getMessagingConnectionState(Enums::MessagingConnectionType)
{
    notAvailable("getMessagingConnectionState");
}

void KrMessagingClientTest::registerSendMessageEvents(Events::ISendMessage*)
{
    notAvailable("registerSendMessageEvents");
}

void KrMessagingClientTest::unregisterSendMessageEvents(Events::ISendMessage*)
{
    notAvailable("unregisterSendMessageEvents");
}

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::string&, const std::vector<std::string>&, const std::string&, const IKrMessagingClient::AttachmentDescriptions&)
{
    notAvailable("sendMessage");
}

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::string&, const std::vector<std::string>&, const IKrMessagingClient::AttachmentDescriptions&)
{
    notAvailable("sendMessage");
}

std::vector<std::string> KrMessagingClientTest::sendMessage(const std::vector<std::string>&, const IKrMessagingClient::AttachmentDescriptions&)
{
    notAvailable("sendMessage");
}

std::string KrMessagingClientTest::sendMessage(const std::string&, const std::vector<std::string>&, const std::string&)
{
    notAvailable("sendMessage");
}

std::string KrMessagingClientTest::sendMessage(const std::string&, const std::vector<std::string>&)
{
    notAvailable("sendMessage");
}

std::future<Enums::SendMessageState> KrMessagingClientTest::getSendMessageStateAsync(const std::string&)
{
    notAvailable("getSendMessageStateAsync");
}

void KrMessagingClientTest::registerMessageManagementEvents(Events::IMessageManagement*)
{
    notAvailable("registerMessageManagementEvents");
}

void KrMessagingClientTest::unregisterMessageManagementEvents(Events::IMessageManagement*)
{
    notAvailable("unregisterMessageManagementEvents");
}

std::future<bool> KrMessagingClientTest::deleteConversationAsync(const std::string&)
{
    notAvailable("deleteConversationAsync");
}

std::future<std::vector<bool>> KrMessagingClientTest::deleteConversationsAsync(const std::vector<std::string>&)
{
    notAvailable("deleteConversationsAsync");
}

std::future<bool> KrMessagingClientTest::deleteMessageAsync(const std::string&)
{
    notAvailable("deleteMessageAsync");
}

std::future<bool> KrMessagingClientTest::markMessageReadAsync(const std::string&)
{
    notAvailable("markMessageReadAsync");
}

std::future<bool> KrMessagingClientTest::markAllMessagesReadForConversationAsync(const std::string&)
{
    notAvailable("markAllMessagesReadForConversationAsync");
}

std::future<std::vector<Data::KrConversation>> KrMessagingClientTest::getConversationsAsync(std::uint64_t, std::uint64_t, Enums::OrderByType, std::int32_t)
{
    notAvailable("getConversationsAsync");
}

std::future<std::vector<Data::KrMessage>> KrMessagingClientTest::getMessagesForConversationAsync(const std::string&, std::uint64_t, std::uint64_t, Enums::TimestampType, Enums::OrderByType, std::int32_t)
{
    notAvailable("getMessagesForConversationAsync");
}

std::future<Data::KrAttachment> KrMessagingClientTest::getAttachmentAsync(const std::string&)
{
    notAvailable("getAttachmentAsync");
}

std::future<std::int32_t> KrMessagingClientTest::getUnreadMessageCountAsync()
{
    notAvailable("getUnreadMessageCountAsync");
}

std::future<std::int32_t> KrMessagingClientTest::getUnreadMessageCountForConversationAsync(const std::string&)
{
    notAvailable("getUnreadMessageCountForConversationAsync");
}

std::future<bool> KrMessagingClientTest::storeAttachmentThumbnailAsync(const std::string&, const IKrMessagingClient::AttachmentDescription&)
{
    notAvailable("storeAttachmentThumbnailAsync");
}

std::future<std::vector<std::uint8_t>> KrMessagingClientTest::getAttachmentContentAsync(const std::string&)
{
    notAvailable("getAttachmentContentAsync");
}

std::future<std::vector<std::uint8_t>> KrMessagingClientTest::getAttachmentThumbnailContentAsync(const std::string&)
{
    notAvailable("getAttachmentThumbnailContentAsync");
}

void KrMessagingClientTest::registerEndpointEvents(Events::IEndpoint*)
{
    notAvailable("registerEndpointEvents");
}

void KrMessagingClientTest::unregisterEndpointEvents(Events::IEndpoint*)
{
    notAvailable("unregisterEndpointEvents");
}

std::future<bool> KrMessagingClientTest::sendTypingStartedAsync(const std::string&)
{
    notAvailable("sendTypingStartedAsync");
}

std::future<bool> KrMessagingClientTest::sendTypingStoppedAsync(const std::string&)
{
    notAvailable("sendTypingStoppedAsync");
}
} // namespace KorvelMessaging
