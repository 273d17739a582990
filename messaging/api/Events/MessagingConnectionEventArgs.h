#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// The state of one store connection changed.
class KORVEL_MESSAGING_API MessagingConnectionEventArgs : public EventArgsBase {
public:
    MessagingConnectionEventArgs(Enums::MessagingConnectionType messagingConnectionType,
                                 Enums::MessagingConnectionInterface messagingConnectionInterface,
                                 Enums::MessagingConnectionState messagingConnectionState,
                                 Enums::MessagingConnectionCode messagingConnectionCode);
    MessagingConnectionEventArgs(const MessagingConnectionEventArgs&);
    MessagingConnectionEventArgs& operator=(const MessagingConnectionEventArgs&);
    ~MessagingConnectionEventArgs() override;

    Enums::MessagingConnectionType getMessagingConnectionType() const { return messagingConnectionType; }
    Enums::MessagingConnectionInterface getMessagingConnectionInterface() const
    {
        return messagingConnectionInterface;
    }
    Enums::MessagingConnectionState getMessagingConnectionState() const { return messagingConnectionState; }
    Enums::MessagingConnectionCode getMessagingConnectionCode() const { return messagingConnectionCode; }
    int32_t getNextAutoReconnectSecs() const { return nextAutoReconnectSecs; }
    void setNextAutoReconnectSecs(int32_t value) { nextAutoReconnectSecs = value; }

    std::string toString() const;

private:
    Enums::MessagingConnectionType messagingConnectionType;
    Enums::MessagingConnectionInterface messagingConnectionInterface;
    Enums::MessagingConnectionState messagingConnectionState;
    Enums::MessagingConnectionCode messagingConnectionCode;
    int32_t nextAutoReconnectSecs = 0;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const MessagingConnectionEventArgs& args);

} // namespace KorvelMessaging::Events
