/*
 * Obtains the URLs for an attachment, moves its bytes to and from such URLs, and sorts content
 * types into media kinds. getUrls asks the media handler and its answer supplies the URL that
 * uploadMedia can then be given; downloadMedia fetches from a URL in the same way. The three
 * requests log Poco and standard exceptions and hand back a default response, so callers judge the
 * outcome from the returned object. The content type questions are all passed to a temporary
 * KrMimePart, which keeps one set of rules for them.
 */
#include "messaging/nim/MediaUtils.h"

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/Transport/TransportManager.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimMqttConnectionManager.h"
#include "messaging/nim/SyncUtils.h"
#include "messaging/qro/QroManager.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Object.h>
#include <Poco/Net/NetException.h>

#include <sstream>

namespace KorvelMessaging {

namespace Response {

// Needs both members before it stores either, so an answer with only "uploadURL" leaves both
// fields as they were. The log tells only whether there was a body, not the URLs in it.
void GetUrlsResponse::parse(const std::string& body)
{
    Utils::Logger::getInstance().debug(std::string("GetUrlsResponse::parse: rStr = ") + (body.empty() ? "<NotSet>" : "<Set>"));
    const Poco::JSON::Object::Ptr object = parseJsonObject(body);
    if (!object || !object->has("uploadURL") || !object->has("downloadURL"))
        return;
    uploadUrl = getJsonString(object, "uploadURL");
    downloadUrl = getJsonString(object, "downloadURL");
}

// Both URLs pass through UrlForLog, as this text is written to the log.
std::string GetUrlsResponse::toString() const
{
    return Transport::TransportResponse::toString() + "[uploadUrl=" + MessagingUtils::UrlForLog(uploadUrl) +
           "][downloadUrl=" + MessagingUtils::UrlForLog(downloadUrl) + "]";
}

} // namespace Response

namespace Utils {

namespace {

Logger& log() { return Logger::getInstance(); }

// Wraps a bare content type in a part that has nothing else set, so that the part's own tests can
// be used on it.
Data::KrMimePart partOf(const std::string& contentType)
{
    Data::KrMimePart part;
    part.setContentType(contentType);
    return part;
}

const std::string JsonType = "application/json";

} // namespace

MediaUtils* MediaUtils::getInstance()
{
    // Made once, also when several threads ask first at the same time.
    static MediaUtils* const instance = new MediaUtils();
    return instance;
}

MediaUtils::MediaUtils() { log().info("MediaUtils::ctor:"); }

MediaUtils::~MediaUtils() { log().info("MediaUtils::dtor:"); }

// An empty content type makes no request and returns a default response. Otherwise the result has
// URLs only after a 200 whose body holds both.
Response::GetUrlsResponse MediaUtils::getUrls(const std::string& contentType)
{
    Response::GetUrlsResponse result;
    log().debug("MediaUtils::getUrls: contentType = " + contentType);
    if (!contentType.empty()) {
        try {
            // The base URI is read anew for each call, and inside the try, so an exception thrown
            // here is handled like a failed request.
            const std::string base = MessagingUtils::GetNimApiBaseUri();
            log().debug("MediaUtils::getUrls: QRO request url = " + base + "/mediahandler");
            Poco::JSON::Object body;
            body.set("contentType", contentType);
            std::ostringstream text;
            // An indent of 0 gives compact JSON, for example {"contentType":"image/png"}.
            body.stringify(text, 0);
            const Transport::TransportResponse response = Transport::TransportManager::getInstance()->put(
                base, "/mediahandler", Qro::QroManager::HttpUserAgent(), text.str(),
                {{"Authorization", MessagingUtils::GetNimAuthorization()},
                 {"Accept", JsonType},
                 {"Content-Type", JsonType}});
            log().debug("MediaUtils::getUrls: response = " + response.toString());
            // Taken over before the status is looked at, so the caller also sees a refused
            // request's status, with both URLs empty.
            result = Response::GetUrlsResponse(response);
            if (response.getStatusCode() == 200) {
                log().debug(std::string("MediaUtils::getUrls: QRO response = ") +
                            (response.getResponse().empty() ? "<NotSet>" : "<Set>"));
                if (!response.getResponse().empty())
                    result.parse(response.getResponse());
            } else if (response.getStatusCode() == 401) {
                // A 401 asks for the subscriber to be recreated, but the request is not repeated
                // here: this call still returns the 401.
                SyncUtils::recreateSubscriber("MediaUtils::getUrls");
            }
        } catch (const Poco::Net::NetException& e) {
            // The API host cannot be reached: the configuration service may name another.
            log().error("MediaUtils::getUrls: exception = " + e.displayText());
            // Drops whatever was assigned before the exception, so a failure never returns a
            // half-filled answer.
            result = Response::GetUrlsResponse();
            if (Nim::NimMqttConnectionManager* manager = Nim::NimMqttConnectionManager::existingInstance())
                manager->endpointsFailing();
        } catch (const Poco::Exception& e) {
            // NetException derives from Poco::Exception, so its handler must stay ahead of this
            // one; otherwise endpointsFailing() would not be called for network errors.
            log().error("MediaUtils::getUrls: exception = " + e.displayText());
            result = Response::GetUrlsResponse();
        } catch (const std::exception& e) {
            log().error(std::string("MediaUtils::getUrls: exception = ") + e.what());
            result = Response::GetUrlsResponse();
        }
    }
    log().debug("MediaUtils::getUrls: ret = " + result.toString());
    return result;
}

// Sends the stream to the URL in one PUT, with no second try. The callback, its data and both
// progress limits go to the transport unchanged.
Response::MediaResponse MediaUtils::uploadMedia(const std::string& url, const std::string& contentType,
                                                uint32_t contentLength, std::istream& contentInputStream,
                                                int minProgressDelta, int minProgressIntervalMillis,
                                                const Transport::ProgressCallback& callback,
                                                const std::string& progressData)
{
    Response::MediaResponse result;
    log().debug("MediaUtils::uploadMedia: url = " + MessagingUtils::UrlForLog(url) + ", contentType = " + contentType +
                ", contentInputStream = " + (contentInputStream.good() ? "<Set>" : "<NotSet>") +
                ", minProgressDelta = " + std::to_string(minProgressDelta) +
                ", minProgressIntervalMillis = " + std::to_string(minProgressIntervalMillis) +
                ", progressData = " + MessagingUtils::UrlForLog(progressData));
    // Tests fail() and not good(): a stream that has only reached its end is still accepted,
    // though the log line above shows it as not set.
    if (!url.empty() && !contentType.empty() && !contentInputStream.fail()) {
        try {
            // Content-Length is the caller's figure and is not measured from the stream, so it has
            // to match the bytes the stream will deliver.
            const Transport::TransportResponse response = Transport::TransportManager::getInstance()->putStream(
                url, Qro::QroManager::HttpUserAgent(), contentInputStream,
                {{"Content-Type", contentType}, {"Content-Length", std::to_string(contentLength)}}, minProgressDelta,
                minProgressIntervalMillis, callback, progressData);
            log().debug("MediaUtils::uploadMedia: response = " + response.toString());
            result = Response::MediaResponse(response);
        } catch (const Poco::Exception& e) {
            // The result is still the default one here, because it is assigned only after
            // putStream has returned.
            log().error("MediaUtils::uploadMedia: exception = " + e.displayText());
        } catch (const std::exception& e) {
            log().error(std::string("MediaUtils::uploadMedia: exception = ") + e.what());
        }
    }
    log().debug("MediaUtils::uploadMedia: ret = " + result.toString());
    return result;
}

// Makes one request and returns the transport's answer, whatever its status. An empty URL makes no
// request and returns a default response.
Response::MediaResponse MediaUtils::downloadMedia(const std::string& url, int minProgressDelta,
                                                  int minProgressIntervalMillis,
                                                  const Transport::ProgressCallback& callback,
                                                  const std::string& progressData)
{
    Response::MediaResponse result;
    log().debug("MediaUtils::downloadMedia: url = " + MessagingUtils::UrlForLog(url) + ", minProgressDelta = " + std::to_string(minProgressDelta) +
                ", minProgressIntervalMillis = " + std::to_string(minProgressIntervalMillis) +
                ", progressData = " + MessagingUtils::UrlForLog(progressData));
    if (!url.empty()) {
        try {
            const Transport::TransportResponse response = Transport::TransportManager::getInstance()->getToStream(
                url, Qro::QroManager::HttpUserAgent(), minProgressDelta, minProgressIntervalMillis, callback,
                progressData);
            log().debug("MediaUtils::downloadMedia: response = " + response.toString());
            result = Response::MediaResponse(response);
        } catch (const Transport::ResponseTooLargeException& e) {
            log().error("MediaUtils::downloadMedia: exception = " + e.displayText());
            // Lets the caller tell this lasting failure from the others: the handlers below only
            // log and leave the flag false, so a later try may still make sense for them.
            result.setTooLarge(true);
        } catch (const Poco::Exception& e) {
            log().error("MediaUtils::downloadMedia: exception = " + e.displayText());
        } catch (const std::exception& e) {
            log().error(std::string("MediaUtils::downloadMedia: exception = ") + e.what());
        }
    }
    log().debug("MediaUtils::downloadMedia: ret = " + result.toString());
    return result;
}

// With a part file name of "image.jpg" the result is "image.jpg", or "_Thumbnail.jpg" for a
// thumbnail: find() gives 5, and everything from the first dot on is kept.
std::string MediaUtils::getFileName(const std::string& contentType, bool thumbnail)
{
    const std::string ending = partOf(contentType).getFileName(false);
    if (!thumbnail)
        return ending;
    // The ending's extension with the thumbnail's stem.
    return "_Thumbnail" + ending.substr(ending.find('.'));
}

// Gives 1 for an image, 2 for video, 3 for audio, 4 for a vCard and 0 for anything else or an
// empty type. Audio is tested before video although its number is higher, so a type that passed
// both tests would count as audio.
int MediaUtils::getMediaType(const std::string& contentType)
{
    if (contentType.empty())
        return 0;
    // The same tests, in the same order, as the MIME part's.
    const Data::KrMimePart part = partOf(contentType);
    if (part.isImage())
        return 1;
    if (part.isAudio())
        return 3;
    if (part.isVideo())
        return 2;
    if (part.isVcard())
        return 4;
    return 0;
}

Enums::NimAttachmentType MediaUtils::getAttachmentType(const std::string& contentType)
{
    // The cast relies on the enum's values matching getMediaType's numbers 0 to 4; a change to
    // either must be made in both.
    return static_cast<Enums::NimAttachmentType>(getMediaType(contentType));
}

std::string MediaUtils::normalizeContentType(const std::string& contentType)
{
    return partOf(contentType).getContentTypeLower();
}

std::string MediaUtils::getBaseContentType(const std::string& contentType)
{
    return partOf(contentType).getMimeTypeLower();
}

// The first four are the tests getMediaType uses. The last four ask for particular formats, which
// have no number of their own there. Each call builds its own part, so no state is shared between
// them.
bool MediaUtils::isImage(const std::string& contentType) { return partOf(contentType).isImage(); }
bool MediaUtils::isAudio(const std::string& contentType) { return partOf(contentType).isAudio(); }
bool MediaUtils::isVideo(const std::string& contentType) { return partOf(contentType).isVideo(); }
bool MediaUtils::isVcard(const std::string& contentType) { return partOf(contentType).isVcard(); }
bool MediaUtils::isBmp(const std::string& contentType) { return partOf(contentType).isBmp(); }
bool MediaUtils::isWav(const std::string& contentType) { return partOf(contentType).isWav(); }
bool MediaUtils::isAudioMpeg(const std::string& contentType) { return partOf(contentType).isMpegAudio(); }
bool MediaUtils::isVideoMpeg4(const std::string& contentType) { return partOf(contentType).isMpeg4Video(); }

} // namespace Utils
} // namespace KorvelMessaging
