#include "messaging/nim/MediaUtils.h"

#include "messaging/api/Data/KrMimePart.h"

namespace KorvelMessaging {
namespace Utils {

namespace {

Data::KrMimePart partOf(const std::string& contentType)
{
    Data::KrMimePart part;
    part.setContentType(contentType);
    return part;
}

} // namespace

std::string MediaUtils::getFileName(const std::string& contentType, bool thumbnail)
{
    const std::string ending = partOf(contentType).getFileName(false);
    if (!thumbnail)
        return ending;
    // The ending's extension with the thumbnail's stem.
    return "_Thumbnail" + ending.substr(ending.find('.'));
}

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

} // namespace Utils
} // namespace KorvelMessaging
