#pragma once

#include <string>

namespace KorvelMessaging {
namespace Utils {

// What the cloud store needs to know of a content type: the ending of a local file name and the
// store's media kind.
class MediaUtils {
public:
    // The ending of the local file name of a cloud-store attachment of this content type, or with
    // the flag of its thumbnail. A thumbnail's name always has the stem "_Thumbnail", so it never
    // takes the name of its content, whatever the content's kind.
    static std::string getFileName(const std::string& contentType, bool thumbnail);
    // 0 none, 1 image, 2 video, 3 audio, 4 contact card (the values of Enums::NimAttachmentType).
    static int getMediaType(const std::string& contentType);

private:
    MediaUtils() = delete;
};

} // namespace Utils
} // namespace KorvelMessaging
