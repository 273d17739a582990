#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Data {

// A voicemail message, as the host sees it. Times are seconds since 1970-01-01 UTC. A voicemail is
// unseen unless told otherwise.
class KORVEL_VVM_API KrVoicemail {
public:
    KrVoicemail();
    explicit KrVoicemail(const std::string& id);
    // The update time starts at 0, the voicemail unseen and its transcription unknown.
    KrVoicemail(const std::string& id, const std::string& fromEndpoint, const std::string& toEndpoint,
                std::uint64_t initialTimeSecs, std::int32_t durationSecs, Enums::VoicemailPriority priority,
                Enums::VoicemailSensitivity sensitivity, const std::string& attachmentId);
    KrVoicemail(const KrVoicemail&);
    KrVoicemail& operator=(const KrVoicemail&);
    virtual ~KrVoicemail();

    const std::string& getId() const { return mId; }
    // The calling party.
    const std::string& getFromEndpoint() const { return mFromEndpoint; }
    // The called party.
    const std::string& getToEndpoint() const { return mToEndpoint; }
    // The deposit time.
    std::uint64_t getInitialTimeSecs() const { return mInitialTimeSecs; }
    std::uint64_t getUpdateTimeSecs() const { return mUpdateTimeSecs; }
    std::int32_t getDurationSecs() const { return mDurationSecs; }
    Enums::VoicemailPriority getPriority() const { return mPriority; }
    Enums::VoicemailSensitivity getSensitivity() const { return mSensitivity; }
    bool isUnseenFlag() const { return mUnseenFlag; }
    const std::string& getAttachmentId() const { return mAttachmentId; }
    Enums::TranscriptionState getTranscriptionState() const { return mTranscriptionState; }
    Enums::TranscriptionResult getTranscriptionResult() const { return mTranscriptionResult; }
    const std::string& getTranscriptionText() const { return mTranscriptionText; }

    void setUpdateTimeSecs(std::uint64_t updateTimeSecs) { mUpdateTimeSecs = updateTimeSecs; }
    void setUnseenFlag(bool unseenFlag) { mUnseenFlag = unseenFlag; }
    void setTranscriptionState(Enums::TranscriptionState state) { mTranscriptionState = state; }
    void setTranscriptionResult(Enums::TranscriptionResult result) { mTranscriptionResult = result; }
    void setTranscriptionText(const std::string& text) { mTranscriptionText = text; }

    std::string toString() const;

private:
    std::string mId;
    std::string mFromEndpoint;
    std::string mToEndpoint;
    std::uint64_t mInitialTimeSecs = 0;
    std::uint64_t mUpdateTimeSecs = 0;
    std::int32_t mDurationSecs = 0;
    Enums::VoicemailPriority mPriority = Enums::VoicemailPriority::Unknown;
    Enums::VoicemailSensitivity mSensitivity = Enums::VoicemailSensitivity::Unknown;
    bool mUnseenFlag = true;
    std::string mAttachmentId;
    Enums::TranscriptionState mTranscriptionState = Enums::TranscriptionState::Unknown;
    Enums::TranscriptionResult mTranscriptionResult = Enums::TranscriptionResult::Unknown;
    std::string mTranscriptionText;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const KrVoicemail& voicemail);

} // namespace KorvelVisualVoicemail::Data
