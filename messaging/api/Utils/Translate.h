#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <string>
#include <vector>

namespace KorvelMessaging::Utils {

// The text of every value of the library's enumerations: the value's name.
class KORVEL_MESSAGING_API Translate {
public:
    static std::string ClientStateToString(Enums::ClientState value);
    static std::string ClientTypeToString(Enums::ClientType value);
    static std::string ConfigKeyToString(Enums::ConfigKey value);
    static std::string DeviceKeyToString(Enums::DeviceKey value);
    static std::string EndpointEventTypeToString(Enums::EndpointEventType value);
    static std::string LogLevelToString(Enums::LogLevel value);
    static std::string MessageDeliveryStatusToString(Enums::MessageDeliveryStatus value);
    static std::string MessageManagementTypeToString(Enums::MessageManagementType value);
    static std::string MessageSourceToString(Enums::MessageSource value);
    static std::string MessagingConnectionCodeToString(Enums::MessagingConnectionCode value);
    static std::string MessagingConnectionInterfaceToString(Enums::MessagingConnectionInterface value);
    static std::string MessagingConnectionStateToString(Enums::MessagingConnectionState value);
    static std::string MessagingConnectionTypeToString(Enums::MessagingConnectionType value);
    static std::string OrderByTypeToString(Enums::OrderByType value);
    static std::string ProvisioningCodeToString(Enums::ProvisioningCode value);
    static std::string ProvisioningStateToString(Enums::ProvisioningState value);
    static std::string SendMessageStateToString(Enums::SendMessageState value);
    static std::string TimestampTypeToString(Enums::TimestampType value);

private:
    Translate();
    virtual ~Translate();

    static const std::vector<std::string> ClientStateString;
    static const std::vector<std::string> ClientTypeString;
    static const std::vector<std::string> ConfigKeyString;
    static const std::vector<std::string> DeviceKeyString;
    static const std::vector<std::string> EndpointEventTypeString;
    static const std::vector<std::string> LogLevelString;
    static const std::vector<std::string> MessageDeliveryStatusString;
    static const std::vector<std::string> MessageManagementTypeString;
    static const std::vector<std::string> MessageSourceString;
    static const std::vector<std::string> MessagingConnectionCodeString;
    static const std::vector<std::string> MessagingConnectionInterfaceString;
    static const std::vector<std::string> MessagingConnectionStateString;
    static const std::vector<std::string> MessagingConnectionTypeString;
    static const std::vector<std::string> OrderByTypeString;
    static const std::vector<std::string> ProvisioningCodeString;
    static const std::vector<std::string> ProvisioningStateString;
    static const std::vector<std::string> SendMessageStateString;
    static const std::vector<std::string> TimestampTypeString;
};

} // namespace KorvelMessaging::Utils
