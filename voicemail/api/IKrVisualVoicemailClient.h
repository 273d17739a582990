#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/ILogging.h"
#include "voicemail/api/IProvisioning.h"
#include "voicemail/api/IVoicemailManagement.h"
#include "voicemail/api/IVoicemailServerConnection.h"
#include "voicemail/api/IncomingMessageAsyncResult.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrAttachment.h"
#include "voicemail/api/KrGreeting.h"
#include "voicemail/api/KrVoicemail.h"

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail {

// The visual-voicemail client as its host sees it. The host gets one from the factory, hands it the
// carrier's notification texts, registers its listeners, calls the operations (the "...Async" ones
// return futures whose reading rethrows a failure of the background work) and hands the client back
// to the factory; it can neither construct nor delete one itself. Refused calls throw
// std::logic_error (wrong state) or std::invalid_argument (wrong argument).
class KORVEL_VVM_API IKrVisualVoicemailClient {
public:
    using StatusQueryData = std::map<Enums::StatusQueryKey, std::string>;
    using ServerConfig = std::map<Enums::ServerConfigKey, std::string>;
    using ServerUsage = std::map<Enums::ServerUsageKey, std::uint32_t>;
    using GreetingMap = std::map<Enums::GreetingKey, std::string>;
    using Bytes = std::vector<unsigned char>;

    IKrVisualVoicemailClient(const IKrVisualVoicemailClient&);
    IKrVisualVoicemailClient& operator=(const IKrVisualVoicemailClient&);

    virtual Enums::ClientType getClientType() = 0;
    virtual Enums::EnvironmentType getEnvironmentType() = 0;
    virtual Enums::ClientState getClientState() = 0;
    virtual StatusQueryData getVoicemailStatusQueryData() = 0;
    virtual std::future<Events::IncomingMessageAsyncResult> submitSetIncomingMessageAsync(
        const std::string& incomingMessage) = 0;

    virtual void registerProvisioningEvents(Events::IProvisioning* listener) = 0;
    virtual void unregisterProvisioningEvents(Events::IProvisioning* listener) = 0;
    virtual std::future<bool> isProvisionedAsync() = 0;
    virtual std::future<bool> submitResetAsync() = 0;
    virtual Enums::ProvisioningState getProvisioningState() = 0;

    virtual void registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) = 0;
    virtual void unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) = 0;
    virtual std::future<bool> submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType) = 0;
    virtual std::future<ServerConfig> getVoicemailServerConfigAsync() = 0;
    virtual std::future<ServerUsage> getVoicemailServerUsageAsync() = 0;

    virtual void registerVoicemailManagementEvents(Events::IVoicemailManagement* listener) = 0;
    virtual void unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener) = 0;
    // The "submit..." forms hand the work to the server and answer without waiting for it; the
    // others wait for the server's answer.
    virtual std::future<bool> submitDeleteVoicemailMessageAsync(const std::string& voicemailMessageId) = 0;
    virtual std::future<bool> deleteVoicemailMessageAsync(const std::string& voicemailMessageId) = 0;
    virtual std::future<bool> submitMarkVoicemailMessageSeenAsync(const std::string& voicemailMessageId) = 0;
    virtual std::future<bool> markVoicemailMessageSeenAsync(const std::string& voicemailMessageId) = 0;
    virtual std::future<bool> submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                                       GreetingMap greetingMap,
                                                                       bool deleteGreetingsOfSameTypeFlag) = 0;
    virtual std::future<bool> setVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                                 GreetingMap greetingMap,
                                                                 bool deleteGreetingsOfSameTypeFlag) = 0;
    virtual std::future<bool> submitSetVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) = 0;
    virtual std::future<bool> setVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) = 0;
    virtual std::future<bool> submitDeleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) = 0;
    virtual std::future<bool> deleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) = 0;
    virtual std::future<std::vector<Data::KrVoicemail>> getVoicemailMessagesAsync(
        std::uint64_t notBeforeTimestampSecs, std::uint64_t notAfterTimestampSecs,
        Enums::TimestampType timestampType, Enums::OrderByType orderByType) = 0;
    virtual std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) = 0;
    virtual std::future<std::int32_t> getUnseenVoicemailMessageCountAsync() = 0;
    virtual std::future<std::vector<Data::KrGreeting>> getVoicemailGreetingsAsync() = 0;
    virtual std::future<Bytes> getAttachmentContentAsync(const std::string& attachmentId) = 0;

    virtual void registerLoggingEvents(Events::ILogging* listener) = 0;
    virtual void unregisterLoggingEvents(Events::ILogging* listener) = 0;
    virtual void setLoggingLevel(Enums::LogLevel level) = 0;
    virtual Enums::LogLevel getLoggingLevel() = 0;

protected:
    IKrVisualVoicemailClient();
    // Clients are deleted by the factory only.
    virtual ~IKrVisualVoicemailClient() = 0;
};

} // namespace KorvelVisualVoicemail
