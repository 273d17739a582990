#include "voicemail/api/KrGreeting.h"

#include "voicemail/api/RecordText.h"
#include "voicemail/api/Translate.h"

namespace KorvelVisualVoicemail::Data {

KrGreeting::KrGreeting() = default;

KrGreeting::KrGreeting(const std::string& id) : mId(id) { }

KrGreeting::KrGreeting(const std::string& id, Enums::GreetingType type, std::uint64_t initialTimeSecs,
                       std::int32_t durationSecs, const std::string& attachmentId)
    : mId(id), mType(type), mInitialTimeSecs(initialTimeSecs), mDurationSecs(durationSecs), mAttachmentId(attachmentId)
{
}

KrGreeting::KrGreeting(const KrGreeting&) = default;
KrGreeting& KrGreeting::operator=(const KrGreeting&) = default;
KrGreeting::~KrGreeting() = default;

std::string KrGreeting::toString() const
{
    return "[id=" + mId + "][type=" + Utils::Translate::GreetingTypeToString(mType) +
        "][initialTimeSecs=" + RecordText::time(mInitialTimeSecs) +
        "][updateTimeSecs=" + RecordText::time(mUpdateTimeSecs) + "][durationSecs=" + std::to_string(mDurationSecs) +
        "][activeFlag=" + RecordText::flag(mActiveFlag) + "][attachmentId=" + mAttachmentId + "]";
}

std::ostream& operator<<(std::ostream& out, const KrGreeting& greeting)
{
    return out << greeting.toString();
}

} // namespace KorvelVisualVoicemail::Data
