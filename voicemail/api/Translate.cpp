#include "voicemail/api/Translate.h"

namespace KorvelVisualVoicemail::Utils {

namespace {

// A number outside the table has no name; its decimal form keeps a log line readable.
template <typename E, std::size_t Size>
std::string entry(const char* const (&table)[Size], E value)
{
    const auto index = static_cast<std::int32_t>(value);
    if (index < 0 || static_cast<std::size_t>(index) >= Size)
        return std::to_string(index);
    return table[static_cast<std::size_t>(index)];
}

} // namespace

const char* const Translate::ClientStateString[]= {"Unknown", "Ok", "DbEncryptionError"};
const char* const Translate::ClientTypeString[]= {"Real", "Test"};
const char* const Translate::ConfigKeyString[]= {
    "EnvironmentType", "CertAuthLocation", "AttachmentDirectory", "DbDirectory", "LogLevel", "CryptoKey"};
const char* const Translate::EnvironmentTypeString[]= {"Production", "Test"};
const char* const Translate::GreetingKeyString[]= {"ContentType", "DataPath", "DataFile",
                                                               "ContentDuration"};
const char* const Translate::GreetingTypeString[]= {"Unknown", "PhoneNumber", "Name", "Custom"};
const char* const Translate::LogLevelString[]= {"Verbose", "Debug", "Info", "Warn", "Error", "Fatal"};
const char* const Translate::MessagePayloadTypeString[]= {"Unknown", "Status", "Synch"};
const char* const Translate::OrderByTypeString[]= {"Descending", "Ascending"};
const char* const Translate::ProvisioningStateString[]= {
    "Unknown", "Provisioned", "ServiceDisabled", "SubscriberUnknown", "SubscriberBlocked", "SubscriberNew", "Error"};
const char* const Translate::ServerConfigKeyString[]= {
    "GreetingTypesAllowed",   "MaxGreetingRecordCustomSecs", "MaxGreetingRecordNameSecs",
    "MaxInboxStorageTotalKb", "MaxInboxMessageTotalNum",     "MaxGreetingsMessageTotalNum"};
const char* const Translate::ServerTaskString[]= {"Unknown",
                                                              "GetServerMessageVoicemails",
                                                              "GetServerMessageGreetings",
                                                              "GetVoicemailServerConfig",
                                                              "GetVoicemailServerUsage",
                                                              "UpdateVoicemailSeen",
                                                              "UpdateGreetingActive",
                                                              "NewGreetingActive",
                                                              "DeleteVoicemail",
                                                              "DeleteGreeting",
                                                              "SyncServerMessages",
                                                              "SyncServerMessageVoicemails",
                                                              "SyncServerMessageGreetings",
                                                              "GetServerMessageVoicemailsSince",
                                                              "GetServerMessageGreetingsSince"};
const char* const Translate::ServerUsageKeyString[]= {"InboxStorageUsedKb", "InboxMessageUsedNum",
                                                                  "GreetingsMessageUsedNum"};
const char* const Translate::StatusQueryKeyString[]= {"Fqdn", "FqdnSite1", "FqdnSite2", "MessagePayload"};
const char* const Translate::SynchTypeString[]= {"Voicemails", "Greetings", "All"};
const char* const Translate::TimestampTypeString[]= {"Initial", "Update"};
const char* const Translate::TranscriptionResultString[]= {"Unknown", "Successful", "Partial",
                                                                       "ErrorIntranscriptable", "ErrorSystem"};
const char* const Translate::TranscriptionStateString[]= {"Unknown", "InProcess", "Ready"};
const char* const Translate::VoicemailMessageManagementTypeString[]= {"Add", "Update", "Delete",
                                                                                  "Progress"};
const char* const Translate::VoicemailPriorityString[]= {"Unknown", "Normal", "High"};
const char* const Translate::VoicemailSensitivityString[]= {"Unknown", "Private", "Confidential",
                                                                        "Personal"};
const char* const Translate::VoicemailServerConnectionEventTypeString[]= {"Unknown", "SynchBegin",
                                                                                      "SyncEnd", "Error"};

std::string Translate::ClientStateToString(Enums::ClientState value)
{
    return entry(ClientStateString, value);
}

std::string Translate::ClientTypeToString(Enums::ClientType value)
{
    return entry(ClientTypeString, value);
}

std::string Translate::ConfigKeyToString(Enums::ConfigKey value)
{
    return entry(ConfigKeyString, value);
}

std::string Translate::EnvironmentTypeToString(Enums::EnvironmentType value)
{
    return entry(EnvironmentTypeString, value);
}

std::string Translate::GreetingKeyToString(Enums::GreetingKey value)
{
    return entry(GreetingKeyString, value);
}

std::string Translate::GreetingTypeToString(Enums::GreetingType value)
{
    return entry(GreetingTypeString, value);
}

std::string Translate::LogLevelToString(Enums::LogLevel value)
{
    return entry(LogLevelString, value);
}

std::string Translate::MessagePayloadTypeToString(Enums::MessagePayloadType value)
{
    return entry(MessagePayloadTypeString, value);
}

std::string Translate::OrderByTypeToString(Enums::OrderByType value)
{
    return entry(OrderByTypeString, value);
}

std::string Translate::ProvisioningStateToString(Enums::ProvisioningState value)
{
    return entry(ProvisioningStateString, value);
}

std::string Translate::ServerConfigKeyToString(Enums::ServerConfigKey value)
{
    return entry(ServerConfigKeyString, value);
}

std::string Translate::ServerTaskToString(Enums::ServerTask value)
{
    return entry(ServerTaskString, value);
}

std::string Translate::ServerUsageKeyToString(Enums::ServerUsageKey value)
{
    return entry(ServerUsageKeyString, value);
}

std::string Translate::StatusQueryKeyToString(Enums::StatusQueryKey value)
{
    return entry(StatusQueryKeyString, value);
}

std::string Translate::SynchTypeToString(Enums::SynchType value)
{
    return entry(SynchTypeString, value);
}

std::string Translate::TimestampTypeToString(Enums::TimestampType value)
{
    return entry(TimestampTypeString, value);
}

std::string Translate::TranscriptionResultToString(Enums::TranscriptionResult value)
{
    return entry(TranscriptionResultString, value);
}

std::string Translate::TranscriptionStateToString(Enums::TranscriptionState value)
{
    return entry(TranscriptionStateString, value);
}

std::string Translate::VoicemailMessageManagementTypeToString(Enums::VoicemailMessageManagementType value)
{
    return entry(VoicemailMessageManagementTypeString, value);
}

std::string Translate::VoicemailPriorityToString(Enums::VoicemailPriority value)
{
    return entry(VoicemailPriorityString, value);
}

std::string Translate::VoicemailSensitivityToString(Enums::VoicemailSensitivity value)
{
    return entry(VoicemailSensitivityString, value);
}

std::string Translate::VoicemailServerConnectionEventTypeToString(Enums::VoicemailServerConnectionEventType value)
{
    return entry(VoicemailServerConnectionEventTypeString, value);
}

} // namespace KorvelVisualVoicemail::Utils
