#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Utils {

// The texts of the interface's enumerations, used in every log line and text form. Entry i of a
// table is the text of the enumerator numbered i. The class is never instantiated.
class KORVEL_VVM_API Translate {
public:
    Translate(const Translate&) { }
    Translate& operator=(const Translate&) { return *this; }
    static std::string ClientStateToString(Enums::ClientState value);
    static std::string ClientTypeToString(Enums::ClientType value);
    static std::string ConfigKeyToString(Enums::ConfigKey value);
    static std::string EnvironmentTypeToString(Enums::EnvironmentType value);
    static std::string GreetingKeyToString(Enums::GreetingKey value);
    static std::string GreetingTypeToString(Enums::GreetingType value);
    static std::string LogLevelToString(Enums::LogLevel value);
    static std::string MessagePayloadTypeToString(Enums::MessagePayloadType value);
    static std::string OrderByTypeToString(Enums::OrderByType value);
    static std::string ProvisioningStateToString(Enums::ProvisioningState value);
    static std::string ServerConfigKeyToString(Enums::ServerConfigKey value);
    static std::string ServerTaskToString(Enums::ServerTask value);
    static std::string ServerUsageKeyToString(Enums::ServerUsageKey value);
    static std::string StatusQueryKeyToString(Enums::StatusQueryKey value);
    static std::string SynchTypeToString(Enums::SynchType value);
    static std::string TimestampTypeToString(Enums::TimestampType value);
    static std::string TranscriptionResultToString(Enums::TranscriptionResult value);
    static std::string TranscriptionStateToString(Enums::TranscriptionState value);
    static std::string VoicemailMessageManagementTypeToString(Enums::VoicemailMessageManagementType value);
    static std::string VoicemailPriorityToString(Enums::VoicemailPriority value);
    static std::string VoicemailSensitivityToString(Enums::VoicemailSensitivity value);
    static std::string VoicemailServerConnectionEventTypeToString(Enums::VoicemailServerConnectionEventType value);

private:
    Translate() = default;
    virtual ~Translate() = default;

    static const std::vector<std::string> ClientStateString;
    static const std::vector<std::string> ClientTypeString;
    static const std::vector<std::string> ConfigKeyString;
    static const std::vector<std::string> EnvironmentTypeString;
    static const std::vector<std::string> GreetingKeyString;
    static const std::vector<std::string> GreetingTypeString;
    static const std::vector<std::string> LogLevelString;
    static const std::vector<std::string> MessagePayloadTypeString;
    static const std::vector<std::string> OrderByTypeString;
    static const std::vector<std::string> ProvisioningStateString;
    static const std::vector<std::string> ServerConfigKeyString;
    static const std::vector<std::string> ServerTaskString;
    static const std::vector<std::string> ServerUsageKeyString;
    static const std::vector<std::string> StatusQueryKeyString;
    static const std::vector<std::string> SynchTypeString;
    static const std::vector<std::string> TimestampTypeString;
    static const std::vector<std::string> TranscriptionResultString;
    static const std::vector<std::string> TranscriptionStateString;
    static const std::vector<std::string> VoicemailMessageManagementTypeString;
    static const std::vector<std::string> VoicemailPriorityString;
    static const std::vector<std::string> VoicemailSensitivityString;
    static const std::vector<std::string> VoicemailServerConnectionEventTypeString;
};

} // namespace KorvelVisualVoicemail::Utils
