#include "voicemail/api/KrAttachmentInternal.h"

#include "voicemail/api/RecordText.h"

namespace KorvelVisualVoicemail::Data {

KrAttachmentInternal::KrAttachmentInternal() = default;
KrAttachmentInternal::KrAttachmentInternal(const std::string& id) : mId(id) { }
KrAttachmentInternal::KrAttachmentInternal(const KrAttachmentInternal&) = default;
KrAttachmentInternal& KrAttachmentInternal::operator=(const KrAttachmentInternal&) = default;
KrAttachmentInternal::~KrAttachmentInternal() = default;

bool KrAttachmentInternal::isValid() const
{
    return !mId.empty() && !mPath.empty() && !mFilename.empty() && !mContentType.empty() && mSize > 0;
}

KrAttachment KrAttachmentInternal::toKrAttachment() const
{
    return KrAttachment(mId, mPath, mFilename, mContentType, mSize, mContentId);
}

std::string KrAttachmentInternal::toString() const
{
    return RecordText::extend(toKrAttachment().toString(), "][uid=" + std::to_string(mUid));
}

} // namespace KorvelVisualVoicemail::Data
