#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// The account's provisioning state changed.
class KORVEL_VVM_API ProvisioningEventArgs : public EventArgsBase {
public:
    explicit ProvisioningEventArgs(Enums::ProvisioningState provisioningState);
    ProvisioningEventArgs(const ProvisioningEventArgs&);
    ProvisioningEventArgs& operator=(const ProvisioningEventArgs&);
    ~ProvisioningEventArgs() override;

    Enums::ProvisioningState getProvisioningState() const { return provisioningState; }

    std::string toString() const;

private:
    Enums::ProvisioningState provisioningState;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const ProvisioningEventArgs& args);

} // namespace KorvelVisualVoicemail::Events
