#include "voicemail/api/UnavailableOperations.h"

#include <stdexcept>

namespace KorvelVisualVoicemail {

namespace {

[[noreturn]] void refuseUnavailableOperation(const std::string& name)
{
    throw std::logic_error("Operation not available in this build: " + name);
}

} // namespace

UnavailableOperations::UnavailableOperations() = default;
UnavailableOperations::~UnavailableOperations() = default;

Enums::EnvironmentType UnavailableOperations::getEnvironmentType() { refuseUnavailableOperation("getEnvironmentType"); }

Enums::ClientState UnavailableOperations::getClientState() { refuseUnavailableOperation("getClientState"); }

Enums::ProvisioningState UnavailableOperations::getProvisioningState()
{
    refuseUnavailableOperation("getProvisioningState");
}

void UnavailableOperations::registerProvisioningEvents(Events::IProvisioning*)
{
    refuseUnavailableOperation("registerProvisioningEvents");
}

void UnavailableOperations::unregisterProvisioningEvents(Events::IProvisioning*)
{
    refuseUnavailableOperation("unregisterProvisioningEvents");
}

void UnavailableOperations::registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection*)
{
    refuseUnavailableOperation("registerVoicemailServerConnectionEvents");
}

void UnavailableOperations::unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection*)
{
    refuseUnavailableOperation("unregisterVoicemailServerConnectionEvents");
}

void UnavailableOperations::registerVoicemailManagementEvents(Events::IVoicemailManagement*)
{
    refuseUnavailableOperation("registerVoicemailManagementEvents");
}

void UnavailableOperations::unregisterVoicemailManagementEvents(Events::IVoicemailManagement*)
{
    refuseUnavailableOperation("unregisterVoicemailManagementEvents");
}


IKrVisualVoicemailClient::StatusQueryData UnavailableOperations::getVoicemailStatusQueryData()
{
    refuseUnavailableOperation("getVoicemailStatusQueryData");
}

std::future<Events::IncomingMessageAsyncResult> UnavailableOperations::submitSetIncomingMessageAsync(const std::string&)
{
    refuseUnavailableOperation("submitSetIncomingMessageAsync");
}

std::future<bool> UnavailableOperations::isProvisionedAsync() { refuseUnavailableOperation("isProvisionedAsync"); }

std::future<bool> UnavailableOperations::submitResetAsync() { refuseUnavailableOperation("submitResetAsync"); }

std::future<bool> UnavailableOperations::submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType)
{
    refuseUnavailableOperation("submitBeginVoicemailServerSynchronizationAsync");
}

std::future<IKrVisualVoicemailClient::ServerConfig> UnavailableOperations::getVoicemailServerConfigAsync()
{
    refuseUnavailableOperation("getVoicemailServerConfigAsync");
}

std::future<IKrVisualVoicemailClient::ServerUsage> UnavailableOperations::getVoicemailServerUsageAsync()
{
    refuseUnavailableOperation("getVoicemailServerUsageAsync");
}

std::future<bool> UnavailableOperations::submitDeleteVoicemailMessageAsync(const std::string&)
{
    refuseUnavailableOperation("submitDeleteVoicemailMessageAsync");
}

std::future<bool> UnavailableOperations::deleteVoicemailMessageAsync(const std::string&)
{
    refuseUnavailableOperation("deleteVoicemailMessageAsync");
}

std::future<bool> UnavailableOperations::submitMarkVoicemailMessageSeenAsync(const std::string&)
{
    refuseUnavailableOperation("submitMarkVoicemailMessageSeenAsync");
}

std::future<bool> UnavailableOperations::markVoicemailMessageSeenAsync(const std::string&)
{
    refuseUnavailableOperation("markVoicemailMessageSeenAsync");
}

std::future<bool> UnavailableOperations::submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType, GreetingMap,
                                                                                  bool)
{
    refuseUnavailableOperation("submitSetVoicemailNewGreetingActiveAsync");
}

std::future<bool> UnavailableOperations::setVoicemailNewGreetingActiveAsync(Enums::GreetingType, GreetingMap, bool)
{
    refuseUnavailableOperation("setVoicemailNewGreetingActiveAsync");
}

std::future<bool> UnavailableOperations::submitSetVoicemailGreetingActiveAsync(const std::string&)
{
    refuseUnavailableOperation("submitSetVoicemailGreetingActiveAsync");
}

std::future<bool> UnavailableOperations::setVoicemailGreetingActiveAsync(const std::string&)
{
    refuseUnavailableOperation("setVoicemailGreetingActiveAsync");
}

std::future<bool> UnavailableOperations::submitDeleteVoicemailGreetingAsync(const std::string&)
{
    refuseUnavailableOperation("submitDeleteVoicemailGreetingAsync");
}

std::future<bool> UnavailableOperations::deleteVoicemailGreetingAsync(const std::string&)
{
    refuseUnavailableOperation("deleteVoicemailGreetingAsync");
}

std::future<std::vector<Data::KrVoicemail>>
UnavailableOperations::getVoicemailMessagesAsync(std::uint64_t, std::uint64_t, Enums::TimestampType,
                                                   Enums::OrderByType)
{
    refuseUnavailableOperation("getVoicemailMessagesAsync");
}

std::future<Data::KrAttachment> UnavailableOperations::getAttachmentAsync(const std::string&)
{
    refuseUnavailableOperation("getAttachmentAsync");
}

std::future<std::int32_t> UnavailableOperations::getUnseenVoicemailMessageCountAsync()
{
    refuseUnavailableOperation("getUnseenVoicemailMessageCountAsync");
}

std::future<std::vector<Data::KrGreeting>> UnavailableOperations::getVoicemailGreetingsAsync()
{
    refuseUnavailableOperation("getVoicemailGreetingsAsync");
}

std::future<IKrVisualVoicemailClient::Bytes> UnavailableOperations::getAttachmentContentAsync(const std::string&)
{
    refuseUnavailableOperation("getAttachmentContentAsync");
}

} // namespace KorvelVisualVoicemail
