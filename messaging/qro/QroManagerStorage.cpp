// The back end's cloud-store requests: where the account's messages live, the cloud-store
// subscriber and its device password. Each answers only whether it stored something.
#include "messaging/qro/QroManager.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/ProvisionUtils.h"

#include <Poco/Exception.h>

#include <chrono>
#include <thread>

namespace KorvelMessaging {
namespace Qro {

using Transport::TransportManager;
using Utils::Logger;

namespace {

const char* flag(bool value) { return value ? "1" : "0"; }

Logger& log() { return Logger::getInstance(); }

const std::string JsonType = "application/json";

// Runs one request's work: a failure of the transport, the TLS layer or the JSON library ends it
// with a logged line, and the operation answers what it had decided so far.
template <class Work>
void guarded(const std::string& prefix, Work work)
{
    try {
        work();
    } catch (const Poco::Exception& e) {
        log().error(prefix + "exception = " + e.displayText());
    } catch (const std::exception& e) {
        log().error(prefix + "exception = " + e.what());
    }
}

} // namespace

bool QroManager::isPathSafeMdn(const std::string& mdn)
{
    size_t digits = 0;
    for (size_t i = 0; i < mdn.size(); ++i) {
        const char c = mdn[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (!(c == '+' && i == 0))
            return false;
    }
    return digits > 0;
}

std::string QroManager::maskSecrets(const std::string& json)
{
    static const char* const keys[] = {"\"password\"", "\"loginToken\""};
    std::string out;
    out.reserve(json.size());
    size_t i = 0;
    while (i < json.size()) {
        const char* matched = nullptr;
        for (const char* key : keys)
            if (json.compare(i, std::char_traits<char>::length(key), key) == 0)
                matched = key;
        if (!matched) {
            out += json[i++];
            continue;
        }
        // The key, blanks, ":", blanks and the opening quote are kept; the value up to its closing
        // quote is replaced.
        size_t j = i + std::char_traits<char>::length(matched);
        while (j < json.size() && (json[j] == ' ' || json[j] == '\t' || json[j] == '\r' || json[j] == '\n'))
            ++j;
        if (j >= json.size() || json[j] != ':') {
            out.append(json, i, j - i);
            i = j;
            continue;
        }
        ++j;
        while (j < json.size() && (json[j] == ' ' || json[j] == '\t' || json[j] == '\r' || json[j] == '\n'))
            ++j;
        if (j >= json.size() || json[j] != '"') {
            out.append(json, i, j - i);
            i = j;
            continue;
        }
        out.append(json, i, j + 1 - i);
        ++j;
        while (j < json.size() && json[j] != '"')
            j += json[j] == '\\' ? 2 : 1;
        out += "********";
        i = j;
    }
    return out;
}

Transport::TransportResponse QroManager::postEmpty(const std::string& prefix, const std::string& base,
                                              const std::string& path,
                                              const TransportManager::RequestProperties& headers,
                                              const std::string& suffix)
{
    log().debug(prefix + "QRO request url = " + base + path + suffix);
    Transport::TransportResponse response =
        TransportManager::getInstance()->postData(base, path, HttpUserAgent(), headers);
    log().debug(prefix + "HTTP response code = " + std::to_string(response.getStatusCode()) + suffix);
    return response;
}

bool QroManager::queryQroMsgStorage(const std::string& mdn, const std::string& loginToken)
{
    const std::string prefix = "QroManager::queryQroMsgStorage: ";
    bool ret = false;
    guarded(prefix, [&] {
        log().debug(prefix + "mdn = " + mdn + ", loginToken = " + QroConfig::mask(loginToken));
        const Transport::TransportResponse response =
            postEmpty(prefix, baseUrl, "/services/getStorageTypeByClient",
                      {{"Authorization", MessagingUtils::GetBasicAuthorization(mdn, loginToken)}, {"Accept", JsonType}});
        if (response.getStatusCode() != 200)
            return;
        log().debug(prefix + "QRO response = " + maskSecrets(response.getResponse()));
        const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(response.getResponse());
        if (!object || !object->has("status") || QroResponse::getJsonString(object, "status") != "OK" ||
            !object->has("storageType"))
            return;
        const auto type = static_cast<Enums::MessageStorageType>(
            MessagingUtils::MessageStorageTypeFromString(QroResponse::getJsonString(object, "storageType")));
        const std::string typeText = MessagingUtils::MessageStorageTypeToString(static_cast<int>(type));
        if (type == Enums::MessageStorageType::Unknown) {
            log().error(prefix + "invalid data received, storageType = " + typeText);
            return;
        }
        int64_t startTime = -1;
        if (type == Enums::MessageStorageType::NIM)
            startTime = object->has("nimStartTime") ? QroResponse::getJsonInt64(object, "nimStartTime") : 0;
        log().debug(prefix + "storageType = " + typeText + ", startTime = " + std::to_string(startTime));
        ret = Db::DbManager::getInstance()->updateQroConfigStorage(typeText, startTime, "");
    });
    return ret;
}

bool QroManager::setQroMsgStorage(Enums::MessageStorageType storageType)
{
    const std::string prefix = "QroManager::setQroMsgStorage: ";
    bool ret = false;
    guarded(prefix, [&] {
        log().debug("QroManager::setQroMsgStorage:");
        const std::string typeText = MessagingUtils::MessageStorageTypeToString(static_cast<int>(storageType));
        const Transport::TransportResponse response = postNim(prefix, "/setDefaultStorage/" + typeText);
        const int status = response.getStatusCode();
        if (status == 201) {
            log().debug(prefix + "QRO response = " + maskSecrets(response.getResponse()));
            const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(response.getResponse());
            if (object) {
                int64_t startTime = -1;
                if (storageType == Enums::MessageStorageType::NIM) {
                    startTime = MessagingUtils::GetCurrentTimeMillis();
                    if (object->has("xmsInNimStartTime"))
                        startTime = QroResponse::getJsonInt64(object, "xmsInNimStartTime");
                    if (startTime == 0)
                        startTime = MessagingUtils::GetCurrentTimeMillis();
                }
                ret = Db::DbManager::getInstance()->updateQroConfigStorage(typeText, startTime, "");
                Utils::ProvisionUtils::getInstance()->renewNimSubscriberPasswordAsync();
            }
        } else if (status == 401) {
            recreateSubscriber("setQroMsgStorage");
        }
    });
    return ret;
}

Transport::TransportResponse QroManager::postNim(const std::string& prefix, const std::string& path)
{
    return postEmpty(prefix, MessagingUtils::GetNimApiBaseUri(), path,
                     {{"Authorization", MessagingUtils::GetNimAuthorization()}, {"Accept", JsonType}});
}

void QroManager::recreateSubscriber(const std::string& operation)
{
    const std::string mdn = MessagingUtils::GetMdn();
    const std::string token = MessagingUtils::GetLoginToken();
    if (!mdn.empty() && !token.empty()) {
        const bool created = createQroNimSubscriber(mdn, token, SingleAttempt, RetryDelayMillis);
        log().debug("QroManager::" + operation + ": createQroNimSubscriber created = " + flag(created));
    } else {
        log().error("QroManager::" + operation + ": createQroNimSubscriber mdn/loginToken not available");
    }
}

bool QroManager::storeDeviceCredentials(const std::string& prefix, const Poco::JSON::Array::Ptr& devices,
                                        const std::string& loginToken, const std::string& nimId, bool renewal)
{
    const std::string myDevice = MessagingUtils::GetPartAfterUnderscore(loginToken);
    log().debug(prefix + "myDeviceId = " + myDevice);
    if (myDevice.empty())
        return false;
    for (unsigned i = 0; i < devices->size(); ++i) {
        if (!devices->isObject(i))
            continue;
        const Poco::JSON::Object::Ptr device = devices->getObject(i);
        if (!device || !device->has("deviceid") || !device->has("password") || !device->has("renewAfterTime"))
            continue;
        const std::string deviceId = QroResponse::getJsonString(device, "deviceid");
        if (deviceId.empty() || deviceId != myDevice)
            continue;
        const std::string password = QroResponse::getJsonString(device, "password");
        // A password that is no text would lock the device out: the stored one stays.
        if (password.empty() || !device->get("password").isString())
            continue;
        const int64_t expires = QroResponse::getJsonInt64(device, "renewAfterTime");
        if (renewal) {
            log().debug(prefix + "new password = " + QroConfig::mask(password) +
                        ", expiresTime = " + std::to_string(expires));
            return Db::DbManager::getInstance()->updateQroConfigId("", "", password, expires);
        }
        log().debug(prefix + "id = " + nimId + ", deviceId = " + deviceId + ", password = " +
                    QroConfig::mask(password) + ", expiresTime = " + std::to_string(expires));
        return Db::DbManager::getInstance()->updateQroConfigId(nimId, deviceId, password, expires);
    }
    return false;
}

bool QroManager::createQroNimSubscriber(const std::string& mdn, const std::string& loginToken, int32_t maxRetries,
                                        uint32_t retryDelayMillis)
{
    const std::string prefix = "QroManager::createQroNimSubscriber: ";
    bool ret = false;
    // The MDN becomes part of the request path: only digits with an optional leading "+" go there.
    if (!isPathSafeMdn(mdn)) {
        log().error(prefix + "invalid mdn = " + mdn);
        log().debug(prefix + "ret = 0");
        return false;
    }
    guarded(prefix, [&] {
        std::string body;
        bool answered = false;
        const std::string base = MessagingUtils::GetNimApiBaseUri();
        const std::string path = "/qro/subscriber/" + mdn;
        for (int32_t retryNum = 0;;) {
            const std::string suffix = maxRetries > 0 ? ", retryNum = " + std::to_string(retryNum) + ", maxRetry = " +
                    std::to_string(maxRetries) + ", retryDelay = " + std::to_string(retryDelayMillis)
                                                      : std::string();
            log().debug(prefix + "mdn = " + mdn + ", loginToken = " + QroConfig::mask(loginToken) + suffix);
            const Transport::TransportResponse response =
                postEmpty(prefix, base, path,
                          {{"x-QRO-token", loginToken},
                           {"Accept", JsonType},
                           {"Content-Type", JsonType},
                           {"Device-AppName", "xev"}},
                          suffix);
            const int status = response.getStatusCode();
            if (status == 200 || status == 201) {
                body = response.getResponse();
                answered = true;
                log().debug(prefix + "QRO response = " + maskSecrets(body) + suffix);
                break;
            }
            if (maxRetries <= 0 || ++retryNum > maxRetries)
                break;
            if (retryDelayMillis > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(retryDelayMillis));
        }

        const Poco::JSON::Object::Ptr object = answered ? QroResponse::parseJsonObject(body) : nullptr;
        if (object) {
            const std::string nimId = QroResponse::getJsonString(object, "id");
            if (object->has("id") && object->has("devices") && !nimId.empty() && object->isArray("devices")) {
                const Poco::JSON::Array::Ptr devices = object->getArray("devices");
                if (devices && devices->size() > 0)
                    ret = storeDeviceCredentials(prefix, devices, loginToken, nimId, false);
            }

            const bool hasTime = object->has("xmsInNimStartTime");
            const bool hasUri = object->has("primaryNimSyncBaseUri");
            const int64_t startTime = hasTime ? QroResponse::getJsonInt64(object, "xmsInNimStartTime") : -1;
            log().debug(prefix + "nimStartTime = " + std::to_string(startTime));
            const std::string syncUri = hasUri ? QroResponse::getJsonString(object, "primaryNimSyncBaseUri") : "";
            log().debug(prefix + "nimSyncBaseUri = " + syncUri);
            // An answer without storage data leaves the stored storage data as it is.
            if (hasTime || hasUri) {
                const std::string typeText = MessagingUtils::MessageStorageTypeToString(
                    static_cast<int>(startTime > 0 ? Enums::MessageStorageType::NIM : Enums::MessageStorageType::Unknown));
                const bool updated = Db::DbManager::getInstance()->updateQroConfigStorage(typeText, startTime, syncUri);
                log().debug(prefix + "nimSubscriberStorageTypeUpdated = " + flag(updated));
            }
        }
    });
    log().debug(prefix + "ret = " + flag(ret));
    return ret;
}

bool QroManager::renewQroNimSubscriberPassword()
{
    const std::string prefix = "QroManager::renewQroNimSubscriberPassword: ";
    bool ret = false;
    guarded(prefix, [&] {
        log().debug("QroManager::renewQroNimSubscriberPassword:");
        const Transport::TransportResponse response = postNim(prefix, "/token/renew");
        const int status = response.getStatusCode();
        if (status == 200) {
            log().debug(prefix + "QRO response = " + maskSecrets(response.getResponse()));
            const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(response.getResponse());
            if (object && object->isArray("devices")) {
                const Poco::JSON::Array::Ptr devices = object->getArray("devices");
                if (devices && devices->size() > 0)
                    ret = storeDeviceCredentials(prefix, devices, MessagingUtils::GetLoginToken(), "", true);
            }
        } else if (status == 401) {
            recreateSubscriber("renewQroNimSubscriberPassword");
        }
    });
    log().debug(prefix + "ret = " + flag(ret));
    return ret;
}

} // namespace Qro
} // namespace KorvelMessaging
