/*
 * Interprets a message row: it parses the state texts on request, compares the row with an
 * incoming copy, and converts it to the exported message or a log line. Values read from text are
 * forced into their enumeration's range, so callers get a usable value even from damaged text.
 * Most methods need only the row itself, but summing the attachment sizes also reads the store.
 */
#include "messaging/api/Data/KrMail.h"

#include "messaging/api/Utils/DecimalText.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Timestamp.h>

namespace KorvelMessaging::Data {

namespace {

using Utils::DecimalText::toInt;

// A text with no number, or one outside the enumeration, gives Unknown (0).
template <class Enum>
Enum parseState(const std::string& text, int highest)
{
    // The range check comes before the cast, so text can't produce a value outside 0 to highest.
    // "-1" and highest + 1 both give 0.
    const int value = toInt(text, 0);
    return static_cast<Enum>(value >= 0 && value <= highest ? value : 0);
}

Enums::SendMessageState parseSendState(const std::string& text)
{
    // Failed serves as the highest accepted value, so a state added after it would be read as
    // Unknown until this bound is changed.
    return parseState<Enums::SendMessageState>(text, static_cast<int>(Enums::SendMessageState::Failed));
}

} // namespace

Enums::SendMessageState KrMail::getSendState() const
{
    return parseSendState(mSendState);
}

int KrMail::getMessageSource() const
{
    // Two fallbacks meet here: text without a number takes the default in toInt, and a number out
    // of range takes it below. "10" stays 10, while "11" gives 9.
    const int value = toInt(mMessageSource, DefaultMessageSource);
    return value >= 0 && value <= 10 ? value : DefaultMessageSource;
}

std::vector<Enums::MessageDeliveryStatus> KrMail::parseDeliveryStatusList(const std::string& text)
{
    std::vector<Enums::MessageDeliveryStatus> list;
    for (const std::string& piece : MessagingUtils::Split(text, ","))
        list.push_back(
            parseState<Enums::MessageDeliveryStatus>(piece, static_cast<int>(Enums::MessageDeliveryStatus::Failed)));
    return list;
}

std::vector<Enums::MessageDeliveryStatus> KrMail::getDeliveryStatusList() const
{
    return parseDeliveryStatusList(mDeliveryStatus);
}

bool KrMail::isValid() const
{
    // Either of the two Xmcr counters is enough, but the UID and update time must both be nonzero.
    // The Mid is not checked.
    return !mMessageId.empty() && !mParticipants.empty() && !mMailFrom.empty() && !mMailTo.empty()
        && mUpdateTimeSecs != 0 && mUid != 0 && (mPrimaryXmcr != 0 || mSecondaryXmcr != 0);
}

bool KrMail::isSendStateAdvance(const std::string& sendState) const
{
    // Unreadable incoming text parses as Unknown, the lowest value, and so can never count as an
    // advance.
    return parseSendState(sendState) > getSendState();
}

bool KrMail::isDeliveryStatusChange(const std::string& deliveryStatus) const
{
    // Statuses are compared by position over the shorter list, and one higher value is enough.
    // With "1,1" stored, "0,1,1" is no change: 0 and 1 are not above 1, and the third has no
    // partner.
    const auto stored = getDeliveryStatusList();
    const auto given = parseDeliveryStatusList(deliveryStatus);
    for (std::size_t i = 0; i < stored.size() && i < given.size(); ++i) {
        if (given[i] > stored[i])
            return true;
    }
    return false;
}

bool KrMail::isAttachmentsChange(const std::string& attachments, bool countOnly) const
{
    // Order matters in the full comparison: "1,2" against "2,1" is a change, but not with
    // countOnly, which looks at the number of ids alone.
    const auto stored = MessagingUtils::Split(mAttachments, ",");
    const auto given = MessagingUtils::Split(attachments, ",");
    if (stored.size() != given.size())
        return true;
    return !countOnly && stored != given;
}

uint32_t KrMail::getAttachmentsSize() const
{
    uint32_t size = 0;
    // A message without attachments returns before the store is asked for anything.
    if (mAttachments.empty())
        return size;
    for (const std::string& aid : MessagingUtils::Split(mAttachments, ",")) {
        // A listed id whose row comes back without an id adds nothing, so the sum covers only the
        // rows found.
        const KrAttach attach = Db::DbManager::getInstance()->getAttachById(aid);
        if (attach.hasId())
            size += attach.getSize();
    }
    return size;
}

std::string KrMail::getInitialTimeRfc1123() const
{
    // fromEpochTime takes whole seconds, so 0 formats as "Thu, 1 Jan 1970 00:00:00 GMT".
    const Poco::Timestamp time = Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(mInitialTimeSecs));
    return Poco::DateTimeFormatter::format(time, Poco::DateTimeFormat::RFC1123_FORMAT, Poco::DateTimeFormatter::UTC);
}

KrMessage KrMail::toKrMessage(const std::string& conversationId) const
{
    // The exported message is identified by the row's Mid, not its MessageId. The conversation id
    // comes from the caller because the row holds none.
    KrMessage message(mMid);
    message.setSubject(mSubject);
    message.setText(mBody);
    message.setFromEndpoint(mMailFrom);
    const auto to = MessagingUtils::Split(mMailTo, ",");
    // An empty list is not set, so the message keeps its own initial recipients; the attachment
    // ids below are treated alike.
    if (!to.empty())
        message.setToEndpoints(to);
    message.setInitialTimeSecs(mInitialTimeSecs);
    message.setUpdateTimeSecs(mUpdateTimeSecs);
    message.setConversationId(conversationId);
    // The row stores read, the exported message unread, hence the negation.
    message.setUnreadFlag(!mRead);
    message.setSendMessageState(getSendState());
    message.setMessageSource(MessagingUtils::GetMessageSourceStore(getMessageSource()));
    message.setDeliveryStatus(getDeliveryStatusList());
    const auto attachmentIds = MessagingUtils::Split(mAttachments, ",");
    if (!attachmentIds.empty())
        message.setAttachmentIds(attachmentIds);
    return message;
}

std::string KrMail::toString() const
{
    auto flag = [](bool value) { return value ? "1" : "0"; };
    // The explicit std::string makes the first + a string concatenation; two plain character
    // pointers can't be added. Send state, statuses and source are logged as the stored texts, so
    // values that would parse as Unknown remain visible.
    return std::string("[deletePending=") + flag(mDeletePending) + "][messageId=" + mMessageId
        + "][xMessageId=" + mXMessageId + "][id=" + mMid + "][body=" + MessagingUtils::EscapeLineBreaks(mBody)
        + "][participants=" + mParticipants + "][from=" + mMailFrom + "][to=" + mMailTo
        + "][subject=" + MessagingUtils::EscapeLineBreaks(mSubject)
        + "][initialTimeSecs=" + std::to_string(mInitialTimeSecs)
        + "][updateTimeSecs=" + std::to_string(mUpdateTimeSecs) + "][sendState=" + mSendState
        + "][deliveryStatus=" + mDeliveryStatus + "][attachments=" + mAttachments + "][read=" + flag(mRead)
        + "][uid=" + std::to_string(mUid) + "][primaryXmcr=" + std::to_string(mPrimaryXmcr)
        + "][secondaryXmcr=" + std::to_string(mSecondaryXmcr) + "][sourceInternal=" + mMessageSource + "]";
}

} // namespace KorvelMessaging::Data
