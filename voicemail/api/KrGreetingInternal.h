#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrGreeting.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Data {

// The store's and the IMAP tasks' greeting row: the fields of KrGreeting plus the IMAP uid of the
// greeting's server message.
class KORVEL_VVM_INTERNAL_API KrGreetingInternal {
public:
    KrGreetingInternal();
    explicit KrGreetingInternal(const std::string& id);
    KrGreetingInternal(const KrGreetingInternal&);
    KrGreetingInternal& operator=(const KrGreetingInternal&);
    virtual ~KrGreetingInternal();

    const std::string& getId() const { return mId; }
    Enums::GreetingType getType() const { return mType; }
    std::uint64_t getInitialTimeSecs() const { return mInitialTimeSecs; }
    std::uint64_t getUpdateTimeSecs() const { return mUpdateTimeSecs; }
    std::int32_t getDurationSecs() const { return mDurationSecs; }
    bool getActiveFlag() const { return mActiveFlag; }
    const std::string& getAttachmentId() const { return mAttachmentId; }
    std::uint32_t getUid() const { return mUid; }

    void setId(const std::string& id) { mId = id; }
    void setType(Enums::GreetingType type) { mType = type; }
    void setInitialTimeSecs(std::uint64_t secs) { mInitialTimeSecs = secs; }
    void setUpdateTimeSecs(std::uint64_t secs) { mUpdateTimeSecs = secs; }
    void setDurationSecs(std::int32_t secs) { mDurationSecs = secs; }
    void setActiveFlag(bool activeFlag) { mActiveFlag = activeFlag; }
    void setAttachmentId(const std::string& attachmentId) { mAttachmentId = attachmentId; }
    void setUid(std::uint32_t uid) { mUid = uid; }

    bool hasId() const { return !mId.empty(); }
    // Ready to be uploaded or stored: on the server (uid above 0) unless it is the phone-number
    // greeting, which never is; an id, a known type and both times set.
    bool isValid() const;

    KrGreeting toKrGreeting() const;
    std::string toString() const;

private:
    std::string mId;
    Enums::GreetingType mType = Enums::GreetingType::Unknown;
    std::uint64_t mInitialTimeSecs = 0;
    std::uint64_t mUpdateTimeSecs = 0;
    std::int32_t mDurationSecs = 0;
    bool mActiveFlag = false;
    std::string mAttachmentId;
    std::uint32_t mUid = 0;
};

} // namespace KorvelVisualVoicemail::Data
