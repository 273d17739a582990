#pragma once

#include "messaging/qro/QroResponse.h"

#include <string>

namespace KorvelMessaging {
namespace Response {

// The media handler's answer: where to upload an attachment and where it is downloaded from.
class GetUrlsResponse : public Qro::QroResponse {
public:
    GetUrlsResponse() = default;
    explicit GetUrlsResponse(const Transport::TransportResponse& response) : Qro::QroResponse(response) {}

    // Takes both URLs from a JSON object that has "uploadURL" and "downloadURL"; else neither.
    void parse(const std::string& body);
    const std::string& getUploadUrl() const { return uploadUrl; }
    const std::string& getDownloadUrl() const { return downloadUrl; }
    std::string toString() const;

private:
    std::string uploadUrl;
    std::string downloadUrl;
};

// The answer of an upload or a download; a download's bytes are its stream text.
class MediaResponse : public Qro::QroResponse {
public:
    MediaResponse() = default;
    explicit MediaResponse(const Transport::TransportResponse& response) : Qro::QroResponse(response) {}
    std::string toString() const { return Transport::TransportResponse::toString(); }
    // The body was over the transport's cap: no later try can fetch it.
    bool isTooLarge() const { return tooLarge; }
    void setTooLarge(bool value) { tooLarge = value; }

private:
    bool tooLarge = false;
};

} // namespace Response
} // namespace KorvelMessaging
