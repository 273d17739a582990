#pragma once

#include "voicemail/api/ProvisioningEventArgs.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

namespace KorvelVisualVoicemail::Events {

// The host's listener of the account's provisioning state. Called on a thread of the library.
class KORVEL_VVM_API IProvisioning {
public:
    IProvisioning();
    IProvisioning(const IProvisioning&);
    IProvisioning& operator=(const IProvisioning&);
    virtual ~IProvisioning() = 0;

    virtual void handleProvisioningEvent(const void* sender, ProvisioningEventArgs& args) = 0;
};

} // namespace KorvelVisualVoicemail::Events
