#pragma once

#include "messaging/nim/NimResponses.h"

#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Utils {

// Cloud-store account set-up: the store's endpoints from its configuration service, the account's
// subscriber and storage type, the device-password renewal, the migration to cloud-store storage
// and the subscribers query. Keeps no state: everything is read from and written to the stored
// account configuration.
class ProvisionUtils {
public:
    // Environment settings: the configuration service's base URL (an https URL, "/config" is
    // appended) and the application key sent in its "APP" header. The key is never logged.
    static constexpr const char* NimConfigUrlSetting = "KORVEL_NIM_CONFIG_URL";
    static constexpr const char* NimConfigUrlDefault = "https://nim-config.korvel.invalid";
    static constexpr const char* NimAppKeySetting = "KORVEL_NIM_APP_KEY";

    static constexpr int SetUpRetries = 10;

    static ProvisionUtils* getInstance();
    static std::string getNimConfigUrl();

    void checkForNimConfig();
    // Asks the configuration service again whatever the age of the stored answer (the stored
    // endpoints fail) and stores the endpoints it names. True when they differ from the stored ones.
    bool refreshNimConfig();
    void checkForNimSubscriber();
    void renewNimSubscriberPasswordAsync();
    bool migrateToNim();
    Response::NimConfigResponse getNimConfig();
    Response::NimSubscribersResponse getNimSubscribers(const std::vector<std::string>& nimSubscriberIds);

    virtual ~ProvisionUtils();

private:
    ProvisionUtils() = default;
};

} // namespace Utils
} // namespace KorvelMessaging
