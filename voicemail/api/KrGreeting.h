#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Data {

// A greeting of the mailbox, as the host sees it. Times are seconds since 1970-01-01 UTC.
class KORVEL_VVM_API KrGreeting {
public:
    KrGreeting();
    explicit KrGreeting(const std::string& id);
    // The update time starts at 0 and the greeting inactive.
    KrGreeting(const std::string& id, Enums::GreetingType type, std::uint64_t initialTimeSecs,
               std::int32_t durationSecs, const std::string& attachmentId);
    KrGreeting(const KrGreeting&);
    KrGreeting& operator=(const KrGreeting&);
    virtual ~KrGreeting();

    const std::string& getId() const { return mId; }
    Enums::GreetingType getType() const { return mType; }
    std::uint64_t getInitialTimeSecs() const { return mInitialTimeSecs; }
    std::uint64_t getUpdateTimeSecs() const { return mUpdateTimeSecs; }
    std::int32_t getDurationSecs() const { return mDurationSecs; }
    // The greeting the mailbox plays.
    bool getActiveFlag() const { return mActiveFlag; }
    const std::string& getAttachmentId() const { return mAttachmentId; }

    void setActiveFlag(bool activeFlag) { mActiveFlag = activeFlag; }
    void setUpdateTimeSecs(std::uint64_t updateTimeSecs) { mUpdateTimeSecs = updateTimeSecs; }

    std::string toString() const;

private:
    std::string mId;
    Enums::GreetingType mType = Enums::GreetingType::Unknown;
    std::uint64_t mInitialTimeSecs = 0;
    std::uint64_t mUpdateTimeSecs = 0;
    std::int32_t mDurationSecs = 0;
    bool mActiveFlag = false;
    std::string mAttachmentId;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const KrGreeting& greeting);

} // namespace KorvelVisualVoicemail::Data
