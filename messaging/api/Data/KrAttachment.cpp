/*
 * Defines the limits and accepted types for attachment files, and the construction and log text of
 * the exported record. The record only stores what it is given: neither the constructors nor the
 * stream operator check a size or type against the constants here, so that is left to the code
 * that uses them.
 */
#include "messaging/api/Data/KrAttachment.h"

#include <sstream>

namespace KorvelMessaging::Data {

const std::string KrAttachment::KeyContentType = "_KEYCONTENTTYPE_";
const std::string KrAttachment::KeyDataFilePath = "_KEYDATAFILEPATH_";
const std::string KrAttachment::KeyThumbnailContentType = "_KEYTHUMBNAILCONTENTTYPE_";
const std::string KrAttachment::KeyThumbnailDataFilePath = "_KEYTHUMBNAILDATAFILEPATH_";
// 5 * 1024 * 1024 bytes. The constant is signed while the record's sizes are unsigned, so mind the
// conversion when comparing them.
const int32_t KrAttachment::MaxSizeBytes = 5242880;
// Entries are lower case and carry no parameters, so a plain comparison would not match
// "image/JPEG" or "text/vcard; charset=utf-8".
const std::vector<std::string> KrAttachment::ValidContentTypes{
    "image/jpeg",  "image/jpg",       "image/png",  "image/bmp",  "image/x-ms-bmp", "image/gif",   "audio/amr",
    "application/ogg", "audio/mp3",   "audio/mpeg", "audio/x-wav", "audio/wav",     "audio/ogg",   "text/x-vcard",
    "text/vcard",  "video/mpeg",      "video/mp4",  "video/mpeg-4", "video/ogg",    "video/quicktime"};
// A subset of the list above: its six image types, with no audio, video or contact card.
const std::vector<std::string> KrAttachment::ValidThumbnailContentTypes{
    "image/jpeg", "image/jpg", "image/png", "image/bmp", "image/x-ms-bmp", "image/gif"};

KrAttachment::KrAttachment() = default;

// Leaves the thumbnail texts empty and the thumbnail size 0. Inside each initializer's parentheses
// the name means the parameter, not the member.
KrAttachment::KrAttachment(std::string id, std::string path, std::string filename, std::string contentType,
                           uint32_t size, std::string messageId)
    : id(std::move(id)), path(std::move(path)), filename(std::move(filename)), contentType(std::move(contentType)),
      size(size), messageId(std::move(messageId))
{
}

// The thumbnail's arguments run path, filename, type, size, the same order as the content's; since
// most are plain strings, swapped ones would still compile.
KrAttachment::KrAttachment(std::string id, std::string path, std::string filename, std::string contentType,
                           uint32_t size, std::string thumbnailPath, std::string thumbnailFilename,
                           std::string thumbnailContentType, uint32_t thumbnailSize, std::string messageId)
    : id(std::move(id)), path(std::move(path)), filename(std::move(filename)), contentType(std::move(contentType)),
      size(size), thumbnailPath(std::move(thumbnailPath)), thumbnailFilename(std::move(thumbnailFilename)),
      thumbnailContentType(std::move(thumbnailContentType)), thumbnailSize(thumbnailSize),
      messageId(std::move(messageId))
{
}

KrAttachment::KrAttachment(const KrAttachment&) = default;
KrAttachment& KrAttachment::operator=(const KrAttachment&) = default;
KrAttachment::~KrAttachment() = default;

const std::string& KrAttachment::getContentType() const
{
    return contentType;
}

std::string KrAttachment::toString() const
{
    std::ostringstream out;
    out << "[id=" << id << "][path=" << path << "][filename=" << filename << "][contentType=" << contentType
        << "][size=" << size << "][thumbnailPath=" << thumbnailPath << "][thumbnailFilename=" << thumbnailFilename
        << "][thumbnailContentType=" << thumbnailContentType << "][thumbnailSize=" << thumbnailSize
        << "][messageId=" << messageId << "]";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const KrAttachment& attachment)
{
    return out << attachment.toString();
}

} // namespace KorvelMessaging::Data
