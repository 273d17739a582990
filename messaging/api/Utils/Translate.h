#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <string>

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

    // Constant tables with nothing to destroy: an event delivery still running while the process
    // exits reads them intact.
    static const char* const ClientStateString[];
    static const char* const ClientTypeString[];
    static const char* const ConfigKeyString[];
    static const char* const DeviceKeyString[];
    static const char* const EndpointEventTypeString[];
    static const char* const LogLevelString[];
    static const char* const MessageDeliveryStatusString[];
    static const char* const MessageManagementTypeString[];
    static const char* const MessageSourceString[];
    static const char* const MessagingConnectionCodeString[];
    static const char* const MessagingConnectionInterfaceString[];
    static const char* const MessagingConnectionStateString[];
    static const char* const MessagingConnectionTypeString[];
    static const char* const OrderByTypeString[];
    static const char* const ProvisioningCodeString[];
    static const char* const ProvisioningStateString[];
    static const char* const SendMessageStateString[];
    static const char* const TimestampTypeString[];
};

} // namespace KorvelMessaging::Utils
