#pragma once

#include "messaging/api/Data/KrAttachment.h"

#include <cstdint>
#include <string>

namespace KorvelMessaging::Data {

// One row of the store's attachment table: the content file (and optional thumbnail file) of one
// attachment of a message. Path and Filename name the file without the encryption suffix.
class KrAttach {
public:
    KrAttach() = default;
    KrAttach(const KrAttach&) = default;
    KrAttach& operator=(const KrAttach&) = default;
    virtual ~KrAttach() = default;

    const std::string& getId() const { return mAid; }
    // The Mid of the message that carries the attachment.
    const std::string& getMessageId() const { return mMessageId; }
    const std::string& getContentId() const { return mContentId; }
    const std::string& getContentLocation() const { return mContentLocation; }
    const std::string& getContentType() const { return mContentType; }
    const std::string& getPath() const { return mPath; }
    const std::string& getFilename() const { return mFilename; }
    uint32_t getSize() const { return mSize; }
    const std::string& getThumbnailContentType() const { return mThumbnailContentType; }
    const std::string& getThumbnailPath() const { return mThumbnailPath; }
    const std::string& getThumbnailFilename() const { return mThumbnailFilename; }
    uint32_t getThumbnailSize() const { return mThumbnailSize; }
    uint32_t getUid() const { return mUid; }
    const std::string& getDownloadUrl() const { return mDownloadUrl; }

    void setId(const std::string& value) { mAid = value; }
    void setMessageId(const std::string& value) { mMessageId = value; }
    void setContentId(const std::string& value) { mContentId = value; }
    void setContentLocation(const std::string& value) { mContentLocation = value; }
    void setContentType(const std::string& value) { mContentType = value; }
    void setPath(const std::string& value) { mPath = value; }
    void setFilename(const std::string& value) { mFilename = value; }
    void setSize(uint32_t value) { mSize = value; }
    void setThumbnailContentType(const std::string& value) { mThumbnailContentType = value; }
    void setThumbnailPath(const std::string& value) { mThumbnailPath = value; }
    void setThumbnailFilename(const std::string& value) { mThumbnailFilename = value; }
    void setThumbnailSize(uint32_t value) { mThumbnailSize = value; }
    void setUid(uint32_t value) { mUid = value; }
    void setDownloadUrl(const std::string& value) { mDownloadUrl = value; }

    bool hasId() const { return !mAid.empty(); }
    // Complete enough to report: ids and file named, and a source (a UID or a download URL) unless
    // allowWithoutSource.
    bool isValid(bool allowWithoutSource) const
    {
        return !mAid.empty() && !mMessageId.empty() && !mPath.empty() && !mFilename.empty()
            && (allowWithoutSource || mUid > 0 || !mDownloadUrl.empty());
    }
    std::string toString() const;
    KrAttachment toKrAttachment() const;
    // One item of the cloud store's payload list (compact JSON); empty when the content type has no
    // media kind of the cloud store.
    std::string toNimPayloadJson() const;

private:
    std::string mAid;
    std::string mMessageId;
    std::string mContentId;
    std::string mContentLocation;
    std::string mContentType;
    std::string mPath;
    std::string mFilename;
    uint32_t mSize = 0;
    std::string mThumbnailContentType;
    std::string mThumbnailPath;
    std::string mThumbnailFilename;
    uint32_t mThumbnailSize = 0;
    uint32_t mUid = 0;
    std::string mDownloadUrl;
};

} // namespace KorvelMessaging::Data
