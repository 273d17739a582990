#pragma once

#include "messaging/api/NimEnums.h"
#include "messaging/api/Transport/TransportProgressHandler.h"
#include "messaging/nim/MediaResponses.h"

#include <cstdint>
#include <istream>
#include <string>

namespace KorvelMessaging {
namespace Utils {

// The cloud store's media transfer: the media handler's URL pair for an upload, the upload and the
// download themselves, and what a content type means for a cloud-store attachment. No state.
class MediaUtils {
public:
    static MediaUtils* getInstance();

    // PUT <api>/mediahandler for the content type; empty URLs unless answered 200 with both.
    Response::GetUrlsResponse getUrls(const std::string& contentType);
    // Streams the content to url (PUT with Content-Type and Content-Length).
    Response::MediaResponse uploadMedia(const std::string& url, const std::string& contentType, uint32_t contentLength,
                                        std::istream& contentInputStream, int minProgressDelta,
                                        int minProgressIntervalMillis, const Transport::ProgressCallback& callback,
                                        const std::string& progressData);
    // GET of url as it is (no authorization): the bytes are the response's stream text.
    Response::MediaResponse downloadMedia(const std::string& url, int minProgressDelta, int minProgressIntervalMillis,
                                          const Transport::ProgressCallback& callback,
                                          const std::string& progressData);

    // The ending of the local file name of a cloud-store attachment of this content type, or with
    // the flag of its thumbnail. A thumbnail's name always has the stem "_Thumbnail", so it never
    // takes the name of its content, whatever the content's kind. The extension is only ever
    // letters, digits, "+", "-" and ".", never "..": a server's type names no path.
    static std::string getFileName(const std::string& contentType, bool thumbnail);
    // 0 none, 1 image, 2 video, 3 audio, 4 contact card (the values of Enums::NimAttachmentType).
    static int getMediaType(const std::string& contentType);
    static Enums::NimAttachmentType getAttachmentType(const std::string& contentType);

    // The content-type rules, on the lower-cased type ("audio/" alone meaning "audio/mp4").
    static std::string normalizeContentType(const std::string& contentType);
    static std::string getBaseContentType(const std::string& contentType);
    static bool isImage(const std::string& contentType);
    static bool isAudio(const std::string& contentType);
    static bool isVideo(const std::string& contentType);
    static bool isVcard(const std::string& contentType);
    static bool isBmp(const std::string& contentType);
    static bool isWav(const std::string& contentType);
    static bool isAudioMpeg(const std::string& contentType);
    static bool isVideoMpeg4(const std::string& contentType);

    virtual ~MediaUtils();

private:
    MediaUtils();
    MediaUtils(const MediaUtils&) = delete;
    MediaUtils& operator=(const MediaUtils&) = delete;
};

} // namespace Utils
} // namespace KorvelMessaging
