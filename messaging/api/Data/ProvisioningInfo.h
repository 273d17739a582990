#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Data {

// The account's provisioning state, the code of the last step and the text of the last error.
class KORVEL_MESSAGING_API ProvisioningInfo {
public:
    ProvisioningInfo();
    ProvisioningInfo(Enums::ProvisioningState provisioningState, Enums::ProvisioningCode provisioningCode,
                     std::string provisioningError);
    ProvisioningInfo(const ProvisioningInfo&);
    ProvisioningInfo& operator=(const ProvisioningInfo&);
    virtual ~ProvisioningInfo();

    Enums::ProvisioningState getProvisioningState() const { return provisioningState; }
    Enums::ProvisioningCode getProvisioningCode() const { return provisioningCode; }
    const std::string& getProvisioningError() const { return provisioningError; }
    bool isProvisioned() const { return provisioningState == Enums::ProvisioningState::Provisioned; }

    std::string toString() const;

private:
    Enums::ProvisioningState provisioningState = Enums::ProvisioningState::Unprovisioned;
    Enums::ProvisioningCode provisioningCode = Enums::ProvisioningCode::NotSet;
    std::string provisioningError;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const ProvisioningInfo& info);

} // namespace KorvelMessaging::Data
