#pragma once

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

    static QroManager* getInstance();
    // The instance, shared: a request running on a thread of its own keeps it alive even when
    // deleteInstance runs meanwhile.
    static std::shared_ptr<QroManager> getSharedInstance();
    static void deleteInstance();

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

    virtual ~QroManager();

private:
    QroManager();
    QroManager(const QroManager&) = delete;
    QroManager& operator=(const QroManager&) = delete;

    QroResponse formRequest(const std::string& logName, const std::string& path, const std::string& body,
                            const std::string& loggedBody);

    std::string myDeviceId;
    std::mutex deviceIdMutex;
    const std::string baseUrl;
};

} // namespace Qro
} // namespace KorvelMessaging
