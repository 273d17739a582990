#include "messaging/nim/ProvisionUtils.h"

#include "messaging/api/Transport/TransportManager.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/qro/QroManager.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Stringifier.h>

#include <cstdlib>
#include <sstream>

namespace KorvelMessaging {
namespace Utils {

namespace {

const char* flag(bool value) { return value ? "1" : "0"; }

Logger& log() { return Logger::getInstance(); }

const std::string JsonType = "application/json";

} // namespace

ProvisionUtils* ProvisionUtils::getInstance()
{
    static ProvisionUtils* const instance = new ProvisionUtils();
    return instance;
}

ProvisionUtils::~ProvisionUtils()
{
    log().info("ProvisionUtils::dtor:");
}

std::string ProvisionUtils::getNimConfigUrl()
{
    return Qro::QroManager::urlSetting(NimConfigUrlSetting, NimConfigUrlDefault);
}

void ProvisionUtils::checkForNimConfig()
{
    log().info("ProvisionUtils::checkForNimConfig:");
    const int64_t now = MessagingUtils::GetCurrentTimeMillis();
    std::string apiUri;
    std::string mqttUri;
    if (!Qro::QroManager::IsProductionBuild()) {
        apiUri = Qro::QroManager::getDevNimApiBaseUri();
        mqttUri = Qro::QroManager::getDevNimMqttBaseUri();
    } else {
        const Qro::QroConfig config = Db::DbManager::getInstance()->getQroConfig();
        if (!MessagingUtils::NimConfigNeedsQuerying(config.getMsgStorageNimLastConfigTimeMillis()))
            return;
        const Response::NimConfigResponse response = getNimConfig();
        const auto& values = response.getConfig();
        const auto api = values.find("apiHost");
        const auto mqtt = values.find("mqttHost");
        if (api == values.end() && mqtt == values.end())
            return;
        if (api != values.end())
            apiUri = api->second;
        if (mqtt != values.end())
            mqttUri = mqtt->second;
    }
    const bool updated = Db::DbManager::getInstance()->updateQroConfigConfig(apiUri, mqttUri, now);
    log().info(std::string("ProvisionUtils::checkForNimConfig: qroConfigUpdated = ") + flag(updated));
}

bool ProvisionUtils::refreshNimConfig()
{
    log().info("ProvisionUtils::refreshNimConfig:");
    // Outside production the endpoints are the development settings: nothing to ask.
    if (!Qro::QroManager::IsProductionBuild())
        return false;
    const Qro::QroConfig stored = Db::DbManager::getInstance()->getQroConfig();
    const Response::NimConfigResponse response = getNimConfig();
    const auto& values = response.getConfig();
    const auto api = values.find("apiHost");
    const auto mqtt = values.find("mqttHost");
    if (api == values.end() && mqtt == values.end()) {
        log().info("ProvisionUtils::refreshNimConfig: no endpoints in the answer");
        return false;
    }
    const std::string apiUri = api != values.end() ? api->second : std::string();
    const std::string mqttUri = mqtt != values.end() ? mqtt->second : std::string();
    const bool changed = (!apiUri.empty() && apiUri != stored.getMsgStorageNimApiBaseUri()) ||
                         (!mqttUri.empty() && mqttUri != stored.getMsgStorageNimMqttBaseUri());
    const bool updated = Db::DbManager::getInstance()->updateQroConfigConfig(apiUri, mqttUri,
                                                                            MessagingUtils::GetCurrentTimeMillis());
    log().info(std::string("ProvisionUtils::refreshNimConfig: changed = ") + flag(changed) +
               ", qroConfigUpdated = " + flag(updated));
    return changed && updated;
}

void ProvisionUtils::checkForNimSubscriber()
{
    log().info("ProvisionUtils::checkForNimSubscriber:");
    const bool nimStorage = MessagingUtils::IsNimStorage();
    log().info(std::string("ProvisionUtils::checkForNimSubscriber: isNimStorage = ") + flag(nimStorage));
    if (nimStorage)
        return;
    const bool hasSubscriber = MessagingUtils::HasNimSubscriber();
    log().info(std::string("ProvisionUtils::checkForNimSubscriber: isNimSubscriberAvailable = ") +
               flag(hasSubscriber));
    const std::string mdn = MessagingUtils::GetMdn();
    const std::string token = MessagingUtils::GetLoginToken();
    if (mdn.empty() || token.empty()) {
        log().error("ProvisionUtils::checkForNimSubscriber: createQroNimSubscriber mdn/loginToken not available");
        return;
    }
    const std::shared_ptr<Qro::QroManager> qro = Qro::QroManager::getSharedInstance();
    if (!hasSubscriber) {
        const bool created =
            qro->createQroNimSubscriber(mdn, token, SetUpRetries, Qro::QroManager::RetryDelayMillis);
        log().info(std::string("ProvisionUtils::checkForNimSubscriber: createQroNimSubscriber created = ") +
                   flag(created));
        if (!created)
            return;
    }
    const bool queried = qro->queryQroMsgStorage(mdn, token);
    log().info(std::string("ProvisionUtils::checkForNimSubscriber: queryQroMsgStorage queried = ") + flag(queried));
}

void ProvisionUtils::renewNimSubscriberPasswordAsync()
{
    log().info("ProvisionUtils::renewNimSubscriberPasswordAsync:");
    Nim::NimConnectionManager::getInstance()->submitNimSubscriberPasswordRenewAsync();
}

bool ProvisionUtils::migrateToNim()
{
    log().info("ProvisionUtils::migrateToNim:");
    bool ret = false;
    if (MessagingUtils::GetMdn().empty())
        log().error("ProvisionUtils::migrateToNim: mdn not available");
    else
        ret = Qro::QroManager::getSharedInstance()->setQroMsgStorage(Enums::MessageStorageType::NIM);
    log().info(std::string("ProvisionUtils::migrateToNim: ret = ") + flag(ret));
    return ret;
}

Response::NimConfigResponse ProvisionUtils::getNimConfig()
{
    Response::NimConfigResponse result;
    const std::string base = getNimConfigUrl();
    log().debug("ProvisionUtils::getNimConfig:");
    log().debug("ProvisionUtils::getNimConfig: QRO request url = " + base + "/config");
    try {
        const char* key = std::getenv(NimAppKeySetting);
        const Transport::TransportResponse response = Transport::TransportManager::getInstance()->get(
            base, "/config", Qro::QroManager::HttpUserAgent(), {{"Accept", JsonType}, {"APP", key ? key : ""}});
        log().debug("ProvisionUtils::getNimConfig: HTTP response code = " + std::to_string(response.getStatusCode()));
        result = Response::NimConfigResponse(response);
        if (response.getStatusCode() == 200) {
            log().debug("ProvisionUtils::getNimConfig: QRO response = " + response.getResponse());
            if (!response.getResponse().empty())
                result.parse(response.getResponse());
        }
    } catch (const Poco::Exception& e) {
        log().error("ProvisionUtils::getNimConfig: exception = " + e.message());
    } catch (const std::exception& e) {
        log().error(std::string("ProvisionUtils::getNimConfig: exception = ") + e.what());
    }
    log().debug("ProvisionUtils::getNimConfig: ret = " + result.toString());
    return result;
}

Response::NimSubscribersResponse ProvisionUtils::getNimSubscribers(const std::vector<std::string>& nimSubscriberIds)
{
    Response::NimSubscribersResponse result;
    const std::string base = MessagingUtils::GetNimApiBaseUri();
    log().debug("ProvisionUtils::getNimSubscribers: nimSubscriberIds = " + MessagingUtils::Join(nimSubscriberIds, ","));
    log().debug("ProvisionUtils::getNimSubscribers: QRO request url = " + base + "/subscriber/all");
    try {
        // Each id as a JSON string, escaped, without blanks.
        std::string body = "[";
        for (size_t i = 0; i < nimSubscriberIds.size(); ++i) {
            std::ostringstream quoted;
            Poco::JSON::Stringifier::formatString(nimSubscriberIds[i], quoted);
            body += (i ? "," : "") + quoted.str();
        }
        body += "]";
        const Transport::TransportResponse response = Transport::TransportManager::getInstance()->post(
            base, "/subscriber/all", Qro::QroManager::HttpUserAgent(), body,
            {{"Authorization", MessagingUtils::GetNimAuthorization()},
             {"Accept", JsonType},
             {"Content-Type", JsonType}});
        const int status = response.getStatusCode();
        log().debug("ProvisionUtils::getNimSubscribers: HTTP response code = " + std::to_string(status));
        result = Response::NimSubscribersResponse(response);
        if (status == 200) {
            log().debug("ProvisionUtils::getNimSubscribers: QRO response = " + response.getResponse());
            if (!response.getResponse().empty())
                result.parse(response.getResponse());
        } else if (status == 401) {
            const std::string mdn = MessagingUtils::GetMdn();
            const std::string token = MessagingUtils::GetLoginToken();
            if (!mdn.empty() && !token.empty()) {
                const bool created = Qro::QroManager::getSharedInstance()->createQroNimSubscriber(
                    mdn, token, Qro::QroManager::SingleAttempt, Qro::QroManager::RetryDelayMillis);
                log().debug(std::string("ProvisionUtils::getNimSubscribers: createQroNimSubscriber created = ") +
                            flag(created));
            } else {
                log().error("ProvisionUtils::getNimSubscribers: createQroNimSubscriber mdn/loginToken not available");
            }
        }
    } catch (const Poco::Exception& e) {
        log().error("ProvisionUtils::getNimSubscribers: exception = " + e.message());
    } catch (const std::exception& e) {
        log().error(std::string("ProvisionUtils::getNimSubscribers: exception = ") + e.what());
    }
    log().debug("ProvisionUtils::getNimSubscribers: ret = " + result.toString());
    return result;
}

} // namespace Utils

namespace Response {

namespace {
// Visits the elements of the list that are objects, in order.
template <class Visit>
void forEachObject(const Poco::JSON::Array::Ptr& list, Visit visit)
{
    if (!list)
        return;
    for (unsigned i = 0; i < list->size(); ++i)
        if (list->isObject(i))
            if (const Poco::JSON::Object::Ptr entry = list->getObject(i))
                visit(entry);
}
} // namespace

NimConfigResponse::NimConfigResponse(const Transport::TransportResponse& response) : Qro::QroResponse(response) {}

void NimConfigResponse::parse(const std::string& body)
{
    Utils::log().debug("NimConfigResponse::parse: rStr = " + body);
    if (body.empty())
        return;
    const Poco::JSON::Object::Ptr object = parseJsonObject(body);
    if (!object || !object->isArray("config"))
        return;
    forEachObject(object->getArray("config"), [this](const Poco::JSON::Object::Ptr& entry) {
        if (entry->has("name") && entry->has("value"))
            config.emplace(getJsonString(entry, "name"), getJsonString(entry, "value"));
    });
}

std::string NimConfigResponse::toString() const
{
    std::string entries;
    for (const auto& entry : config)
        entries += (entries.empty() ? "" : ",") + entry.first + "=" + entry.second;
    return Transport::TransportResponse::toString() + "[nimConfig={" + (config.empty() ? "<empty>" : entries) + "}";
}

NimSubscribersResponse::NimSubscribersResponse(const Transport::TransportResponse& response)
    : Qro::QroResponse(response)
{
}

void NimSubscribersResponse::parse(const std::string& body)
{
    Utils::log().debug("NimSubscribersResponse::parse: rStr = " + body);
    if (body.empty())
        return;
    forEachObject(parseJsonArray(body), [this](const Poco::JSON::Object::Ptr& entry) {
        if (!entry->has("id") || !entry->has("profile"))
            return;
        const std::string id = getJsonString(entry, "id");
        if (id.empty() || !entry->isObject("profile"))
            return;
        Nim::NimSubscriberProfile profile;
        profile.parse(entry->getObject("profile"));
        if (profile.isValid())
            subscribers.emplace(id, profile);
    });
}

std::string NimSubscribersResponse::toString() const
{
    std::string entries;
    for (const auto& entry : subscribers)
        entries += (entries.empty() ? "" : ",") + entry.second.toString();
    return Transport::TransportResponse::toString() + "[nimSubscribers={" + (subscribers.empty() ? "<empty>" : entries) +
           "}";
}

} // namespace Response
} // namespace KorvelMessaging
