#pragma once

#include <cstdint>

// The enumerations of the messaging library's interface. Values are numbered from 0 in declaration
// order; Utils::Translate gives each value's text, which is its name.
namespace KorvelMessaging::Enums {

enum class ClientState : int32_t { Unknown, Ok, DbEncryptionError };

enum class ClientType : int32_t { Real, Test };

enum class ConfigKey : int32_t { CertAuthLocation, AttachmentDirectory, DbDirectory, LogLevel, CryptoKey };

enum class DeviceKey : int32_t { DeviceName, CreateTime, DeviceId, ClientId, MessagingFlag, VoiceFlag };

enum class EndpointEventType : int32_t { Started, Stopped };

enum class LogLevel : int32_t { Verbose, Debug, Info, Warn, Error, Fatal };

enum class MessageDeliveryStatus : int32_t { Unknown, Sent, Delivered, Read, Failed };

enum class MessageManagementType : int32_t { Add, Update, Delete, Progress };

enum class MessageSource : int32_t { MSA, NIM };

enum class MessagingConnectionCode : int32_t { Ok, ConnectError, MissingLoginOrToken, NotSubscriber, LoginFailed };

enum class MessagingConnectionInterface : int32_t { IMAP, HTTP, MQTT };

enum class MessagingConnectionState : int32_t {
    Disconnected,
    Connecting,
    Connected,
    Synching,
    Synched,
    Disconnecting,
    ConnectError,
    DisconnectError,
    NotActive
};

enum class MessagingConnectionType : int32_t { MSA, NIM };

enum class OrderByType : int32_t { Descending, Ascending };

enum class ProvisioningCode : int32_t { NotSet, Ok, Error, UpgradeRequired };

enum class ProvisioningState : int32_t {
    Unprovisioned,
    StateRequestingPin,
    StateSentPin,
    StateGettingLoginToken,
    StateGotLoginToken,
    StateChecking,
    Provisioning,
    Provisioned,
    Unprovisioning,
    ProvisionError,
    UnprovisionError
};

enum class SendMessageState : int32_t { Unknown, Sending, Sent, Failed };

enum class TimestampType : int32_t { Initial, Update };

} // namespace KorvelMessaging::Enums
