#pragma once

#include "messaging/api/Events/MessagingConnectionEventArgs.h"
#include "messaging/api/KorvelMessagingExport.h"

namespace KorvelMessaging::Events {

// The host's listener of state changes of the store connections. Called on a thread of the library.
class KORVEL_MESSAGING_API IMessagingConnection {
public:
    IMessagingConnection();
    IMessagingConnection(const IMessagingConnection&);
    IMessagingConnection& operator=(const IMessagingConnection&);
    virtual ~IMessagingConnection() = 0;

    virtual void handleMessagingConnectionEvent(const void* sender, MessagingConnectionEventArgs& args) = 0;
};

} // namespace KorvelMessaging::Events
