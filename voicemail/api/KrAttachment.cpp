#include "voicemail/api/KrAttachment.h"

namespace KorvelVisualVoicemail::Data {

const std::vector<std::string> KrAttachment::ValidContentTypes = {"audio/amr"};

KrAttachment::KrAttachment() = default;

KrAttachment::KrAttachment(const std::string& id, const std::string& path, const std::string& filename,
                           const std::string& contentType, std::uint32_t size, const std::string& contentId)
    : mId(id), mPath(path), mFilename(filename), mContentType(contentType), mSize(size), mContentId(contentId)
{
}

KrAttachment::KrAttachment(const KrAttachment&) = default;
KrAttachment& KrAttachment::operator=(const KrAttachment&) = default;
KrAttachment::~KrAttachment() = default;

std::string KrAttachment::toString() const
{
    return "[id=" + mId + "][path=" + mPath + "][filename=" + mFilename + "][contentType=" + mContentType +
        "][size=" + std::to_string(mSize) + "][contentId=" + mContentId + "]";
}

std::ostream& operator<<(std::ostream& out, const KrAttachment& attachment)
{
    return out << attachment.toString();
}

} // namespace KorvelVisualVoicemail::Data
