#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>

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

    // Constant tables with nothing to destroy: an event delivery still running while the process
    // exits reads them intact.
    static const char* const ClientStateString[];
    static const char* const ClientTypeString[];
    static const char* const ConfigKeyString[];
    static const char* const EnvironmentTypeString[];
    static const char* const GreetingKeyString[];
    static const char* const GreetingTypeString[];
    static const char* const LogLevelString[];
    static const char* const MessagePayloadTypeString[];
    static const char* const OrderByTypeString[];
    static const char* const ProvisioningStateString[];
    static const char* const ServerConfigKeyString[];
    static const char* const ServerTaskString[];
    static const char* const ServerUsageKeyString[];
    static const char* const StatusQueryKeyString[];
    static const char* const SynchTypeString[];
    static const char* const TimestampTypeString[];
    static const char* const TranscriptionResultString[];
    static const char* const TranscriptionStateString[];
    static const char* const VoicemailMessageManagementTypeString[];
    static const char* const VoicemailPriorityString[];
    static const char* const VoicemailSensitivityString[];
    static const char* const VoicemailServerConnectionEventTypeString[];
};

} // namespace KorvelVisualVoicemail::Utils
