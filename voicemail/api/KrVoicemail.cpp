#include "voicemail/api/KrVoicemail.h"

#include "voicemail/api/RecordText.h"
#include "voicemail/api/Translate.h"

namespace KorvelVisualVoicemail::Data {

KrVoicemail::KrVoicemail() = default;

KrVoicemail::KrVoicemail(const std::string& id) : mId(id) { }

KrVoicemail::KrVoicemail(const std::string& id, const std::string& fromEndpoint, const std::string& toEndpoint,
                         std::uint64_t initialTimeSecs, std::int32_t durationSecs, Enums::VoicemailPriority priority,
                         Enums::VoicemailSensitivity sensitivity, const std::string& attachmentId)
    : mId(id),
      mFromEndpoint(fromEndpoint),
      mToEndpoint(toEndpoint),
      mInitialTimeSecs(initialTimeSecs),
      mDurationSecs(durationSecs),
      mPriority(priority),
      mSensitivity(sensitivity),
      mAttachmentId(attachmentId)
{
}

KrVoicemail::KrVoicemail(const KrVoicemail&) = default;
KrVoicemail& KrVoicemail::operator=(const KrVoicemail&) = default;
KrVoicemail::~KrVoicemail() = default;

std::string KrVoicemail::toString() const
{
    using Utils::Translate;
    return "[id=" + mId + "][fromEndpoint=" + mFromEndpoint + "][toEndpoint=" + mToEndpoint +
        "][initialTimeSecs=" + RecordText::time(mInitialTimeSecs) +
        "][updateTimeSecs=" + RecordText::time(mUpdateTimeSecs) + "][durationSecs=" + std::to_string(mDurationSecs) +
        "][priority=" + Translate::VoicemailPriorityToString(mPriority) +
        "][sensitivity=" + Translate::VoicemailSensitivityToString(mSensitivity) +
        "][unseenFlag=" + RecordText::flag(mUnseenFlag) + "][attachmentId=" + mAttachmentId +
        "][transcriptionState=" + Translate::TranscriptionStateToString(mTranscriptionState) +
        "][transcriptionResult=" + Translate::TranscriptionResultToString(mTranscriptionResult) +
        "][transcriptionText=" + mTranscriptionText + "]";
}

std::ostream& operator<<(std::ostream& out, const KrVoicemail& voicemail)
{
    return out << voicemail.toString();
}

} // namespace KorvelVisualVoicemail::Data
