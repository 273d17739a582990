#include "messaging/api/Utils/Translate.h"

namespace KorvelMessaging::Utils {
namespace {

// Entry v of the table; a number that is no value of its enumeration has the empty text.
template <class Enum, size_t Size>
std::string entry(const char* const (&table)[Size], Enum value)
{
    const auto index = static_cast<int32_t>(value);
    if (index < 0 || static_cast<size_t>(index) >= Size)
        return std::string();
    return table[static_cast<size_t>(index)];
}

} // namespace

const char* const Translate::ClientStateString[]{"Unknown", "Ok", "DbEncryptionError"};
const char* const Translate::ClientTypeString[]{"Real", "Test"};
const char* const Translate::ConfigKeyString[]{"CertAuthLocation", "AttachmentDirectory", "DbDirectory",
                                                          "LogLevel", "CryptoKey"};
const char* const Translate::DeviceKeyString[]{"DeviceName", "CreateTime",    "DeviceId",
                                                          "ClientId",   "MessagingFlag", "VoiceFlag"};
const char* const Translate::EndpointEventTypeString[]{"Started", "Stopped"};
const char* const Translate::LogLevelString[]{"Verbose", "Debug", "Info", "Warn", "Error", "Fatal"};
const char* const Translate::MessageDeliveryStatusString[]{"Unknown", "Sent", "Delivered", "Read",
                                                                      "Failed"};
const char* const Translate::MessageManagementTypeString[]{"Add", "Update", "Delete", "Progress"};
const char* const Translate::MessageSourceString[]{"MSA", "NIM"};
const char* const Translate::MessagingConnectionCodeString[]{"Ok", "ConnectError", "MissingLoginOrToken",
                                                                        "NotSubscriber", "LoginFailed"};
const char* const Translate::MessagingConnectionInterfaceString[]{"IMAP", "HTTP", "MQTT"};
const char* const Translate::MessagingConnectionStateString[]{
    "Disconnected",  "Connecting",   "Connected",       "Synching",  "Synched",
    "Disconnecting", "ConnectError", "DisconnectError", "NotActive"};
const char* const Translate::MessagingConnectionTypeString[]{"MSA", "NIM"};
const char* const Translate::OrderByTypeString[]{"Descending", "Ascending"};
const char* const Translate::ProvisioningCodeString[]{"NotSet", "Ok", "Error", "UpgradeRequired"};
const char* const Translate::ProvisioningStateString[]{
    "Unprovisioned", "StateRequestingPin", "StateSentPin",  "StateGettingLoginToken", "StateGotLoginToken",
    "StateChecking", "Provisioning",       "Provisioned",   "Unprovisioning",         "ProvisionError",
    "UnprovisionError"};
const char* const Translate::SendMessageStateString[]{"Unknown", "Sending", "Sent", "Failed"};
const char* const Translate::TimestampTypeString[]{"Initial", "Update"};

Translate::Translate() = default;
Translate::~Translate() = default;

std::string Translate::ClientStateToString(Enums::ClientState value) { return entry(ClientStateString, value); }
std::string Translate::ClientTypeToString(Enums::ClientType value) { return entry(ClientTypeString, value); }
std::string Translate::ConfigKeyToString(Enums::ConfigKey value) { return entry(ConfigKeyString, value); }
std::string Translate::DeviceKeyToString(Enums::DeviceKey value) { return entry(DeviceKeyString, value); }
std::string Translate::EndpointEventTypeToString(Enums::EndpointEventType value)
{
    return entry(EndpointEventTypeString, value);
}
std::string Translate::LogLevelToString(Enums::LogLevel value) { return entry(LogLevelString, value); }
std::string Translate::MessageDeliveryStatusToString(Enums::MessageDeliveryStatus value)
{
    return entry(MessageDeliveryStatusString, value);
}
std::string Translate::MessageManagementTypeToString(Enums::MessageManagementType value)
{
    return entry(MessageManagementTypeString, value);
}
std::string Translate::MessageSourceToString(Enums::MessageSource value) { return entry(MessageSourceString, value); }
std::string Translate::MessagingConnectionCodeToString(Enums::MessagingConnectionCode value)
{
    return entry(MessagingConnectionCodeString, value);
}
std::string Translate::MessagingConnectionInterfaceToString(Enums::MessagingConnectionInterface value)
{
    return entry(MessagingConnectionInterfaceString, value);
}
std::string Translate::MessagingConnectionStateToString(Enums::MessagingConnectionState value)
{
    return entry(MessagingConnectionStateString, value);
}
std::string Translate::MessagingConnectionTypeToString(Enums::MessagingConnectionType value)
{
    return entry(MessagingConnectionTypeString, value);
}
std::string Translate::OrderByTypeToString(Enums::OrderByType value) { return entry(OrderByTypeString, value); }
std::string Translate::ProvisioningCodeToString(Enums::ProvisioningCode value)
{
    return entry(ProvisioningCodeString, value);
}
std::string Translate::ProvisioningStateToString(Enums::ProvisioningState value)
{
    return entry(ProvisioningStateString, value);
}
std::string Translate::SendMessageStateToString(Enums::SendMessageState value)
{
    return entry(SendMessageStateString, value);
}
std::string Translate::TimestampTypeToString(Enums::TimestampType value) { return entry(TimestampTypeString, value); }

} // namespace KorvelMessaging::Utils
