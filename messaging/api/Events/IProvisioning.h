#pragma once

#include "messaging/api/Events/ProvisioningEventArgs.h"
#include "messaging/api/KorvelMessagingExport.h"

namespace KorvelMessaging::Events {

// The host's listener of progress of provisioning. Called on a thread of the library.
class KORVEL_MESSAGING_API IProvisioning {
public:
    IProvisioning();
    IProvisioning(const IProvisioning&);
    IProvisioning& operator=(const IProvisioning&);
    virtual ~IProvisioning() = 0;

    virtual void handleProvisioningEvent(const void* sender, ProvisioningEventArgs& args) = 0;
};

} // namespace KorvelMessaging::Events
