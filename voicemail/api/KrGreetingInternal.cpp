#include "voicemail/api/KrGreetingInternal.h"

#include "voicemail/api/RecordText.h"

namespace KorvelVisualVoicemail::Data {

KrGreetingInternal::KrGreetingInternal() = default;
KrGreetingInternal::KrGreetingInternal(const std::string& id) : mId(id) { }
KrGreetingInternal::KrGreetingInternal(const KrGreetingInternal&) = default;
KrGreetingInternal& KrGreetingInternal::operator=(const KrGreetingInternal&) = default;
KrGreetingInternal::~KrGreetingInternal() = default;

bool KrGreetingInternal::isValid() const
{
    return (mUid > 0 || mType == Enums::GreetingType::PhoneNumber) && !mId.empty() &&
        mType != Enums::GreetingType::Unknown && mInitialTimeSecs != 0 && mUpdateTimeSecs != 0;
}

KrGreeting KrGreetingInternal::toKrGreeting() const
{
    KrGreeting greeting(mId, mType, mInitialTimeSecs, mDurationSecs, mAttachmentId);
    greeting.setUpdateTimeSecs(mUpdateTimeSecs);
    greeting.setActiveFlag(mActiveFlag);
    return greeting;
}

std::string KrGreetingInternal::toString() const
{
    return RecordText::extend(toKrGreeting().toString(), "][uid=" + std::to_string(mUid));
}

} // namespace KorvelVisualVoicemail::Data
