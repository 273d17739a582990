#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrVoicemail.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Data {

// The store's and the IMAP tasks' voicemail row: the fields of KrVoicemail plus the IMAP uid of its
// server message and the uid of the original message the server names for it.
class KORVEL_VVM_INTERNAL_API KrVoicemailInternal {
public:
    KrVoicemailInternal();
    explicit KrVoicemailInternal(const std::string& id);
    KrVoicemailInternal(const KrVoicemailInternal&);
    KrVoicemailInternal& operator=(const KrVoicemailInternal&);
    virtual ~KrVoicemailInternal();

    const std::string& getId() const { return mId; }
    const std::string& getFromEndpoint() const { return mFromEndpoint; }
    const std::string& getToEndpoint() const { return mToEndpoint; }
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
    std::uint32_t getUid() const { return mUid; }
    std::uint32_t getOriginalUid() const { return mOriginalUid; }

    void setId(const std::string& id) { mId = id; }
    void setFromEndpoint(const std::string& endpoint) { mFromEndpoint = endpoint; }
    void setToEndpoint(const std::string& endpoint) { mToEndpoint = endpoint; }
    void setInitialTimeSecs(std::uint64_t secs) { mInitialTimeSecs = secs; }
    void setUpdateTimeSecs(std::uint64_t secs) { mUpdateTimeSecs = secs; }
    void setDurationSecs(std::int32_t secs) { mDurationSecs = secs; }
    void setPriority(Enums::VoicemailPriority priority) { mPriority = priority; }
    void setSensitivity(Enums::VoicemailSensitivity sensitivity) { mSensitivity = sensitivity; }
    void setUnseenFlag(bool unseenFlag) { mUnseenFlag = unseenFlag; }
    void setAttachmentId(const std::string& attachmentId) { mAttachmentId = attachmentId; }
    void setTranscriptionState(Enums::TranscriptionState state) { mTranscriptionState = state; }
    void setTranscriptionResult(Enums::TranscriptionResult result) { mTranscriptionResult = result; }
    void setTranscriptionText(const std::string& text) { mTranscriptionText = text; }
    void setUid(std::uint32_t uid) { mUid = uid; }
    void setOriginalUid(std::uint32_t uid) { mOriginalUid = uid; }

    bool hasId() const { return !mId.empty(); }

    KrVoicemail toKrVoicemail() const;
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
    std::uint32_t mUid = 0;
    std::uint32_t mOriginalUid = 0;
};

KORVEL_VVM_INTERNAL_API std::ostream& operator<<(std::ostream& out, const KrVoicemailInternal& voicemail);

} // namespace KorvelVisualVoicemail::Data
