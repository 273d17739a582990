#include "messaging/qro/ProvisionUtils.h"

#include "messaging/api/Utils/Logger.h"

namespace KorvelMessaging {
namespace Utils {

ProvisionUtils* ProvisionUtils::getInstance()
{
    static ProvisionUtils* const instance = new ProvisionUtils();
    return instance;
}

bool ProvisionUtils::checkForNimConfig()
{
    Logger::getInstance().info("ProvisionUtils::checkForNimConfig:");
    return false;
}

bool ProvisionUtils::checkForNimSubscriber()
{
    Logger::getInstance().info("ProvisionUtils::checkForNimSubscriber:");
    return false;
}

void ProvisionUtils::renewNimSubscriberPasswordAsync()
{
    Logger::getInstance().info("ProvisionUtils::renewNimSubscriberPasswordAsync:");
}

} // namespace Utils
} // namespace KorvelMessaging
