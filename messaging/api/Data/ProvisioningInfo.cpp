#include "messaging/api/Data/ProvisioningInfo.h"

#include "messaging/api/Utils/Translate.h"

namespace KorvelMessaging::Data {

ProvisioningInfo::ProvisioningInfo() = default;

ProvisioningInfo::ProvisioningInfo(Enums::ProvisioningState provisioningState,
                                   Enums::ProvisioningCode provisioningCode, std::string provisioningError)
    : provisioningState(provisioningState), provisioningCode(provisioningCode),
      provisioningError(std::move(provisioningError))
{
}

ProvisioningInfo::ProvisioningInfo(const ProvisioningInfo&) = default;
ProvisioningInfo& ProvisioningInfo::operator=(const ProvisioningInfo&) = default;
ProvisioningInfo::~ProvisioningInfo() = default;

std::string ProvisioningInfo::toString() const
{
    return "[provisioningState=" + Utils::Translate::ProvisioningStateToString(provisioningState)
           + "][provisioningCode=" + Utils::Translate::ProvisioningCodeToString(provisioningCode)
           + "][provisioningError=" + provisioningError + "]";
}

std::ostream& operator<<(std::ostream& out, const ProvisioningInfo& info)
{
    return out << info.toString();
}

} // namespace KorvelMessaging::Data
