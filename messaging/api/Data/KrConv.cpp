/*
 * Turns a conversation row into a log line or into the exported conversation, leaving the row as
 * it is.
 */
#include "messaging/api/Data/KrConv.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging::Data {

std::string KrConv::toString() const
{
    // Message and subject may contain line breaks, which are escaped for the log.
    return "[id=" + mCid + "][participants=[" + mParticipants + "][updateTimeSecs=" + std::to_string(mUpdateTimeSecs)
        + "][unreadCount=" + std::to_string(mUnreadCount)
        + "][lastMessage=" + MessagingUtils::EscapeLineBreaks(mLastMessage)
        + "][lastSubject=" + MessagingUtils::EscapeLineBreaks(mLastSubject)
        + "][lastAttachment=" + (mLastAttachment ? "1" : "0") + "][groupId=" + mGroupId + "]";
}

KrConversation KrConv::toKrConversation() const
{
    // The row keeps its participants as one text joined by ";", so "a;b" becomes the two endpoints
    // a and b. The message and subject are passed on unescaped.
    KrConversation conversation(mCid, MessagingUtils::Split(mParticipants, ";"));
    conversation.setUpdateTimeSecs(mUpdateTimeSecs);
    conversation.setUnreadCount(mUnreadCount);
    conversation.setLastMessage(mLastMessage);
    conversation.setLastSubject(mLastSubject);
    conversation.setLastAttachment(mLastAttachment);
    return conversation;
}

} // namespace KorvelMessaging::Data
