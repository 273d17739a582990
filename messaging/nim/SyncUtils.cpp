#include "messaging/nim/SyncUtils.h"

#include "messaging/api/Transport/TransportManager.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/qro/QroManager.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Stringifier.h>

#include <sstream>

namespace KorvelMessaging {
namespace Utils {

namespace {

Logger& log() { return Logger::getInstance(); }

const std::string JsonType = "application/json";

// Sends one request and reads a 200 answer into Result; any failure leaves the result empty.
template <class Result, class Send>
Result request(const std::string& operation, Send send)
{
    Result result;
    try {
        const Transport::TransportResponse response = send();
        const int status = response.getStatusCode();
        log().debug(operation + ": HTTP response code = " + std::to_string(status));
        result = Result(response);
        if (status == 200) {
            log().debug(operation + ": QRO response = " + response.getResponse());
            if (!response.getResponse().empty())
                result.parse(response.getResponse());
        } else if (status == 401) {
            SyncUtils::recreateSubscriber(operation);
        }
    } catch (const Poco::Exception& e) {
        log().error(operation + ": exception = " + e.displayText());
        result = Result();
    } catch (const std::exception& e) {
        log().error(operation + ": exception = " + e.what());
        result = Result();
    }
    log().debug(operation + ": ret = " + result.toString());
    return result;
}

Transport::TransportManager::RequestProperties headers(bool withBody)
{
    Transport::TransportManager::RequestProperties list{{"Authorization", MessagingUtils::GetNimAuthorization()},
                                                        {"Accept", JsonType}};
    if (withBody)
        list.emplace("Content-Type", JsonType);
    return list;
}

} // namespace

// The cloud store refused the credentials: the subscriber is created again, for the next request.
void SyncUtils::recreateSubscriber(const std::string& operation)
{
    const std::string mdn = MessagingUtils::GetMdn();
    const std::string token = MessagingUtils::GetLoginToken();
    if (mdn.empty() || token.empty()) {
        log().error(operation + ": createQroNimSubscriber mdn/loginToken not available");
        return;
    }
    const bool created = Qro::QroManager::getSharedInstance()->createQroNimSubscriber(
        mdn, token, Qro::QroManager::SingleAttempt, Qro::QroManager::RetryDelayMillis);
    log().debug(operation + ": createQroNimSubscriber created = " + (created ? "1" : "0"));
}

SyncUtils* SyncUtils::getInstance()
{
    static SyncUtils* const instance = new SyncUtils();
    return instance;
}

SyncUtils::SyncUtils() { log().info("SyncUtils::ctor:"); }

SyncUtils::~SyncUtils() { log().info("SyncUtils::dtor:"); }

Response::ChangesSinceResponse SyncUtils::getChangesSince(int64_t timestamp, int count)
{
    const std::string operation = "SyncUtils::getChangesSince";
    log().debug(operation + ": timestamp = " + std::to_string(timestamp) + ", count = " + std::to_string(count));
    if (timestamp < 0) {
        Response::ChangesSinceResponse empty;
        log().debug(operation + ": ret = " + empty.toString());
        return empty;
    }
    std::string path = "/changeSince/" + std::to_string(timestamp);
    if (count > 0)
        path += "/" + std::to_string(count);
    const std::string base = MessagingUtils::GetNimSyncBaseUri();
    return request<Response::ChangesSinceResponse>(operation, [&] {
        log().debug(operation + ": QRO request url = " + base + path);
        return Transport::TransportManager::getInstance()->get(base, path, Qro::QroManager::HttpUserAgent(),
                                                               headers(false));
    });
}

Response::GetMessagesResponse SyncUtils::getMessages(const std::vector<std::string>& newMessageIds,
                                                     const std::vector<std::string>& statusMessageIds)
{
    const std::string operation = "SyncUtils::getMessages";
    log().debug(operation + ": newMessageIds = " + MessagingUtils::Join(newMessageIds, ",") +
                ", statusMessageIds = " + MessagingUtils::Join(statusMessageIds, ","));
    if (newMessageIds.empty() && statusMessageIds.empty()) {
        Response::GetMessagesResponse empty;
        log().debug(operation + ": ret = " + empty.toString());
        return empty;
    }
    // Compact, each id a JSON string.
    std::ostringstream body;
    body << "{\"messages\":[";
    bool first = true;
    for (const auto* list : {&newMessageIds, &statusMessageIds})
        for (const std::string& id : *list) {
            body << (first ? "" : ",") << "{\"messageId\":";
            Poco::JSON::Stringifier::formatString(id, body);
            body << ",\"content\":\"" << (list == &newMessageIds ? "all" : "status") << "\"}";
            first = false;
        }
    body << "]}";
    const std::string base = MessagingUtils::GetNimSyncBaseUri();
    return request<Response::GetMessagesResponse>(operation, [&] {
        log().debug(operation + ": QRO request url = " + base + "/getMessages");
        return Transport::TransportManager::getInstance()->post(base, "/getMessages", Qro::QroManager::HttpUserAgent(),
                                                                body.str(), headers(true));
    });
}

} // namespace Utils
} // namespace KorvelMessaging
