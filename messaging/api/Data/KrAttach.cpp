/*
 * Turns an attachment row into a one-line log text or into the exported record, without changing
 * the row.
 */
#include "messaging/api/Data/KrAttach.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging::Data {

std::string KrAttach::toString() const
{
    // Sizes and UID are printed even when 0; the download URL alone passes through UrlForLog
    // first.
    return "[id=" + mAid + "][messageId=" + mMessageId + "][contentId=" + mContentId + "][contentLocation="
        + mContentLocation + "][contentType=" + mContentType + "][path=" + mPath + "][filename=" + mFilename
        + "][size=" + std::to_string(mSize) + "][thumbnailContentType=" + mThumbnailContentType
        + "][thumbnailPath=" + mThumbnailPath + "][thumbnailFilename=" + mThumbnailFilename
        + "][thumbnailSize=" + std::to_string(mThumbnailSize) + "][uid=" + std::to_string(mUid)
        + "][downloadUrl=" + MessagingUtils::UrlForLog(mDownloadUrl) + "]";
}

KrAttachment KrAttach::toKrAttachment() const
{
    // Content id, content location, UID and download URL have no place in the exported record and
    // are dropped here.
    return KrAttachment(mAid, mPath, mFilename, mContentType, mSize, mThumbnailPath, mThumbnailFilename,
                        mThumbnailContentType, mThumbnailSize, mMessageId);
}

} // namespace KorvelMessaging::Data
