#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrAttachment.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Data {

// The store's and the IMAP tasks' attachment row: the fields of KrAttachment plus the IMAP uid of the
// server message that carries the file. Filled field by field; turned into a KrAttachment before
// it leaves the library.
class KORVEL_VVM_INTERNAL_API KrAttachmentInternal {
public:
    KrAttachmentInternal();
    explicit KrAttachmentInternal(const std::string& id);
    KrAttachmentInternal(const KrAttachmentInternal&);
    KrAttachmentInternal& operator=(const KrAttachmentInternal&);
    virtual ~KrAttachmentInternal();

    const std::string& getId() const { return mId; }
    const std::string& getPath() const { return mPath; }
    const std::string& getFilename() const { return mFilename; }
    const std::string& getContentType() const { return mContentType; }
    std::uint32_t getSize() const { return mSize; }
    const std::string& getContentId() const { return mContentId; }
    std::uint32_t getUid() const { return mUid; }

    void setId(const std::string& id) { mId = id; }
    void setPath(const std::string& path) { mPath = path; }
    void setFilename(const std::string& filename) { mFilename = filename; }
    void setContentType(const std::string& contentType) { mContentType = contentType; }
    void setSize(std::uint32_t size) { mSize = size; }
    void setContentId(const std::string& contentId) { mContentId = contentId; }
    void setUid(std::uint32_t uid) { mUid = uid; }

    // A found row, as opposed to the empty row a lookup answers when there is none.
    bool hasId() const { return !mId.empty(); }
    // Id, path, file name and content type given, and a file of at least one byte.
    bool isValid() const;

    KrAttachment toKrAttachment() const;
    std::string toString() const;

private:
    std::string mId;
    std::string mPath;
    std::string mFilename;
    std::string mContentType;
    std::uint32_t mSize = 0;
    std::string mContentId;
    std::uint32_t mUid = 0;
};

} // namespace KorvelVisualVoicemail::Data
