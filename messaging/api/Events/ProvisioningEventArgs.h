#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// The provisioning state machine moved.
class KORVEL_MESSAGING_API ProvisioningEventArgs : public EventArgsBase {
public:
    ProvisioningEventArgs(Enums::ProvisioningState provisioningState, Enums::ProvisioningCode provisioningCode);
    ProvisioningEventArgs(const ProvisioningEventArgs&);
    ProvisioningEventArgs& operator=(const ProvisioningEventArgs&);
    ~ProvisioningEventArgs() override;

    Enums::ProvisioningState getProvisioningState() const { return provisioningState; }
    Enums::ProvisioningCode getProvisioningCode() const { return provisioningCode; }

    std::string toString() const;

private:
    Enums::ProvisioningState provisioningState;
    Enums::ProvisioningCode provisioningCode;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const ProvisioningEventArgs& args);

} // namespace KorvelMessaging::Events
