#pragma once

#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

namespace KorvelVisualVoicemail {

// The client operations that this build does not offer yet. Each refuses with std::logic_error
// "Operation not available in this build: <name>"; a client overrides the ones it has built.
class KORVEL_VVM_INTERNAL_API UnavailableOperations : public IKrVisualVoicemailClient {
public:
    Enums::EnvironmentType getEnvironmentType() override;
    Enums::ClientState getClientState() override;
    Enums::ProvisioningState getProvisioningState() override;
    void registerProvisioningEvents(Events::IProvisioning* listener) override;
    void unregisterProvisioningEvents(Events::IProvisioning* listener) override;
    void registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    void unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    void registerVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;
    void unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;
    StatusQueryData getVoicemailStatusQueryData() override;
    std::future<Events::IncomingMessageAsyncResult> submitSetIncomingMessageAsync(
        const std::string& incomingMessage) override;
    std::future<bool> isProvisionedAsync() override;
    std::future<bool> submitResetAsync() override;
    std::future<bool> submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType) override;
    std::future<ServerConfig> getVoicemailServerConfigAsync() override;
    std::future<ServerUsage> getVoicemailServerUsageAsync() override;
    std::future<bool> submitDeleteVoicemailMessageAsync(const std::string& voicemailMessageId) override;
    std::future<bool> deleteVoicemailMessageAsync(const std::string& voicemailMessageId) override;
    std::future<bool> submitMarkVoicemailMessageSeenAsync(const std::string& voicemailMessageId) override;
    std::future<bool> markVoicemailMessageSeenAsync(const std::string& voicemailMessageId) override;
    std::future<bool> submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                               GreetingMap greetingMap,
                                                               bool deleteGreetingsOfSameTypeFlag) override;
    std::future<bool> setVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType, GreetingMap greetingMap,
                                                         bool deleteGreetingsOfSameTypeFlag) override;
    std::future<bool> submitSetVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> setVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> submitDeleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> deleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) override;
    std::future<std::vector<Data::KrVoicemail>> getVoicemailMessagesAsync(std::uint64_t notBeforeTimestampSecs,
                                                                          std::uint64_t notAfterTimestampSecs,
                                                                          Enums::TimestampType timestampType,
                                                                          Enums::OrderByType orderByType) override;
    std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) override;
    std::future<std::int32_t> getUnseenVoicemailMessageCountAsync() override;
    std::future<std::vector<Data::KrGreeting>> getVoicemailGreetingsAsync() override;
    std::future<Bytes> getAttachmentContentAsync(const std::string& attachmentId) override;


protected:
    UnavailableOperations();
    ~UnavailableOperations() override;
};

} // namespace KorvelVisualVoicemail
