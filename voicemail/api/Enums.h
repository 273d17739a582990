#pragma once

#include <cstdint>

// The enumerations of the visual-voicemail library's interface. Every one is numbered from 0 in the
// order written, without gaps; its text (Utils::Translate) is the enumerator's own name.
namespace KorvelVisualVoicemail::Enums {

// Which client implementation the factory makes.
enum class ClientType : std::int32_t { Real, Test };

// State of a client after construction.
enum class ClientState : std::int32_t { Unknown, Ok, DbEncryptionError };

// Keys of the configuration map handed to the factory.
enum class ConfigKey : std::int32_t {
    EnvironmentType,
    CertAuthLocation,
    AttachmentDirectory,
    DbDirectory,
    LogLevel,
    CryptoKey
};

// Which carrier environment the client talks to.
enum class EnvironmentType : std::int32_t { Production, Test };

// Keys of the map that describes the audio of a new greeting.
enum class GreetingKey : std::int32_t { ContentType, DataPath, DataFile, ContentDuration };

enum class GreetingType : std::int32_t { Unknown, PhoneNumber, Name, Custom };

enum class LogLevel : std::int32_t { Verbose, Debug, Info, Warn, Error, Fatal };

// Kind of a carrier notification text handed to the library.
enum class MessagePayloadType : std::int32_t { Unknown, Status, Synch };

enum class OrderByType : std::int32_t { Descending, Ascending };

enum class ProvisioningState : std::int32_t {
    Unknown,
    Provisioned,
    ServiceDisabled,
    SubscriberUnknown,
    SubscriberBlocked,
    SubscriberNew,
    Error
};

// Keys of the server configuration map.
enum class ServerConfigKey : std::int32_t {
    GreetingTypesAllowed,
    MaxGreetingRecordCustomSecs,
    MaxGreetingRecordNameSecs,
    MaxInboxStorageTotalKb,
    MaxInboxMessageTotalNum,
    MaxGreetingsMessageTotalNum
};

// The server operation a server connection event reports on.
enum class ServerTask : std::int32_t {
    Unknown,
    GetServerMessageVoicemails,
    GetServerMessageGreetings,
    GetVoicemailServerConfig,
    GetVoicemailServerUsage,
    UpdateVoicemailSeen,
    UpdateGreetingActive,
    NewGreetingActive,
    DeleteVoicemail,
    DeleteGreeting,
    SyncServerMessages,
    SyncServerMessageVoicemails,
    SyncServerMessageGreetings,
    GetServerMessageVoicemailsSince,
    GetServerMessageGreetingsSince
};

// Keys of the server usage map.
enum class ServerUsageKey : std::int32_t { InboxStorageUsedKb, InboxMessageUsedNum, GreetingsMessageUsedNum };

// Keys of the status query data.
enum class StatusQueryKey : std::int32_t { Fqdn, FqdnSite1, FqdnSite2, MessagePayload };

enum class SynchType : std::int32_t { Voicemails, Greetings, All };

// Which time of a voicemail a query's window applies to: the deposit time or the update time.
enum class TimestampType : std::int32_t { Initial, Update };

enum class TranscriptionResult : std::int32_t { Unknown, Successful, Partial, ErrorIntranscriptable, ErrorSystem };

enum class TranscriptionState : std::int32_t { Unknown, InProcess, Ready };

enum class VoicemailMessageManagementType : std::int32_t { Add, Update, Delete, Progress };

enum class VoicemailPriority : std::int32_t { Unknown, Normal, High };

enum class VoicemailSensitivity : std::int32_t { Unknown, Private, Confidential, Personal };

// The texts "SynchBegin" and "SyncEnd" are the interface's own spelling.
enum class VoicemailServerConnectionEventType : std::int32_t { Unknown, SynchBegin, SyncEnd, Error };

} // namespace KorvelVisualVoicemail::Enums
