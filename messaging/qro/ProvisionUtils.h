#pragma once

namespace KorvelMessaging {
namespace Utils {

// Cloud-store account set-up after a successful provisioning. This build does not reach the cloud
// store yet: each step logs that it ran and reports that it did nothing.
class ProvisionUtils {
public:
    static ProvisionUtils* getInstance();

    bool checkForNimConfig();
    bool checkForNimSubscriber();
    void renewNimSubscriberPasswordAsync();

private:
    ProvisionUtils() = default;
};

} // namespace Utils
} // namespace KorvelMessaging
