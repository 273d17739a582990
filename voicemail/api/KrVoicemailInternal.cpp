#include "voicemail/api/KrVoicemailInternal.h"

#include "voicemail/api/RecordText.h"

namespace KorvelVisualVoicemail::Data {

KrVoicemailInternal::KrVoicemailInternal() = default;
KrVoicemailInternal::KrVoicemailInternal(const std::string& id) : mId(id) { }
KrVoicemailInternal::KrVoicemailInternal(const KrVoicemailInternal&) = default;
KrVoicemailInternal& KrVoicemailInternal::operator=(const KrVoicemailInternal&) = default;
KrVoicemailInternal::~KrVoicemailInternal() = default;

KrVoicemail KrVoicemailInternal::toKrVoicemail() const
{
    KrVoicemail voicemail(mId, mFromEndpoint, mToEndpoint, mInitialTimeSecs, mDurationSecs, mPriority, mSensitivity,
                          mAttachmentId);
    voicemail.setUpdateTimeSecs(mUpdateTimeSecs);
    voicemail.setUnseenFlag(mUnseenFlag);
    voicemail.setTranscriptionState(mTranscriptionState);
    voicemail.setTranscriptionResult(mTranscriptionResult);
    voicemail.setTranscriptionText(mTranscriptionText);
    return voicemail;
}

std::string KrVoicemailInternal::toString() const
{
    return RecordText::extend(toKrVoicemail().toString(),
                              "][uid=" + std::to_string(mUid) + "][originalUid=" + std::to_string(mOriginalUid));
}

std::ostream& operator<<(std::ostream& out, const KrVoicemailInternal& voicemail)
{
    return out << voicemail.toString();
}

} // namespace KorvelVisualVoicemail::Data
