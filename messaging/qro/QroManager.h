#pragma once

#include "messaging/api/NimEnums.h"
#include "messaging/api/Transport/TransportManager.h"
#include "messaging/qro/QroResponse.h"

#include <memory>
#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Qro {

// The library's REST client of the messaging back end: PIN, login token, provisioning, user query
// and linked devices, each one form POST over the HTTPS transport. The requests keep no state in the
// object and may run on several threads at once. A failed exchange (connection, TLS, time-out) is
// raised as std::logic_error with the transport's text; an HTTP error status is a normal answer.
class QroManager {
public:
    // Environment setting that names the back end's base URL (scheme and host, no trailing "/");
    // read whenever the instance is created. The production host is a deployment setting: without it
    // the default names a host under the reserved ".invalid" domain, so no request (and no MDN or PIN)
    // ever leaves for a host nobody configured.
    static constexpr const char* BaseUrlSetting = "KORVEL_QRO_BASE_URL";
    static constexpr const char* ProductionBaseUrl = "https://qro.korvel.invalid";
    // Environment setting of the build switch: "0", "false" or "no" turn it off (test back end,
    // development cloud-store endpoints); anything else, or nothing, leaves it on.
    static constexpr const char* ProductionBuildSetting = "KORVEL_PRODUCTION_BUILD";
    // The test back end: prefix, environment word and domain joined without separators.
    static constexpr const char* TestHostPrefix = "qro-";
    static constexpr const char* QroEnvironment = "qa4";
    static constexpr const char* TestHostSuffix = ".korvel.invalid";
    // Environment settings of the development cloud-store endpoints and their defaults.
    static constexpr const char* DevNimApiUriSetting = "KORVEL_NIM_DEV_API_URI";
    static constexpr const char* DevNimApiUriDefault = "https://nim-dev.korvel.invalid";
    static constexpr const char* DevNimMqttUriSetting = "KORVEL_NIM_DEV_MQTT_URI";
    static constexpr const char* DevNimMqttUriDefault = "ssl://nim-mqtt-dev.korvel.invalid:443";

    // Retries of a subscriber creation other than the account set-up's.
    static constexpr int SingleAttempt = 0;
    static constexpr unsigned RetryDelayMillis = 2500;

    static QroManager* getInstance();
    // The instance, shared: a request running on a thread of its own keeps it alive even when
    // deleteInstance runs meanwhile.
    static std::shared_ptr<QroManager> getSharedInstance();
    static void deleteInstance();

    static bool IsProductionBuild();
    // The value of an environment setting holding a URL, without trailing "/", or the fallback.
    static std::string urlSetting(const char* name, const std::string& fallback);
    static std::string getDevNimApiBaseUri();
    static std::string getDevNimMqttBaseUri();
    // Digits with an optional leading "+": the only MDN that may enter a request path.
    static bool isPathSafeMdn(const std::string& mdn);
    // The text with the values of its "password" and "loginToken" members masked.
    static std::string maskSecrets(const std::string& json);

    static std::string GenerateDeviceId();
    static std::string buildBaseUrl();
    static std::string buildUserAgent();
    static const std::string& HttpUserAgent();

    std::string getMyDeviceId();
    const std::string& getBaseUrl() const { return baseUrl; }

    QroResponse generatePin(const std::string& mdn, const std::string& deviceName);
    QroResponse loginPinToken(const std::string& mdn, const std::string& pin);
    QroResponse linkedDevices(const std::string& mdn, const std::string& loginToken);
    QroResponse userQuery(const std::string& mdn, const std::string& loginToken);
    QroResponse qroProvisioning(const std::string& mdn, const std::string& loginToken);

    // The account's message storage as the back end reports it, stored; true when stored.
    bool queryQroMsgStorage(const std::string& mdn, const std::string& loginToken);
    // Makes the storage the account's default at the cloud store; true when stored after a 201.
    bool setQroMsgStorage(Enums::MessageStorageType storageType);
    // Creates the account's cloud-store subscriber; true when this device's credentials were stored.
    bool createQroNimSubscriber(const std::string& mdn, const std::string& loginToken, int32_t maxRetries,
                                uint32_t retryDelayMillis);
    // A new device password, stored; true when stored.
    bool renewQroNimSubscriberPassword();

    virtual ~QroManager();

private:
    QroManager();
    QroManager(const QroManager&) = delete;
    QroManager& operator=(const QroManager&) = delete;

    QroResponse formRequest(const std::string& logName, const std::string& path, const std::string& body,
                            const std::string& loggedBody);

    // An empty POST of the cloud-store requests, with its URL and status logged (suffix appended).
    Transport::TransportResponse postEmpty(const std::string& prefix, const std::string& base, const std::string& path,
                                           const Transport::TransportManager::RequestProperties& headers,
                                           const std::string& suffix = "");
    // The same to the stored cloud-store API with the stored subscriber's authorization.
    Transport::TransportResponse postNim(const std::string& prefix, const std::string& path);
    // Re-creates the subscriber once with the stored MDN and token after the cloud store refused the
    // stored credentials (401).
    void recreateSubscriber(const std::string& operation);
    // Stores the first entry of devices whose "deviceid" is the one inside the login token.
    bool storeDeviceCredentials(const std::string& prefix, const Poco::JSON::Array::Ptr& devices,
                                const std::string& loginToken, const std::string& nimId, bool renewal);

    std::string myDeviceId;
    std::mutex deviceIdMutex;
    const std::string baseUrl;
};

} // namespace Qro
} // namespace KorvelMessaging
