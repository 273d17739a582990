#pragma once

#include "messaging/api/Events/EndpointEventArgs.h"
#include "messaging/api/KorvelMessagingExport.h"

namespace KorvelMessaging::Events {

// The host's listener of typing indications of remote participants. Called on a thread of the library.
class KORVEL_MESSAGING_API IEndpoint {
public:
    IEndpoint();
    IEndpoint(const IEndpoint&);
    IEndpoint& operator=(const IEndpoint&);
    virtual ~IEndpoint() = 0;

    virtual void handleEndpointEvent(const void* sender, EndpointEventArgs& args) = 0;
};

} // namespace KorvelMessaging::Events
