#include "messaging/db/DbManager.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>

using namespace Poco::Data::Keywords;

namespace KorvelMessaging::Db {

namespace {

constexpr const char* ErrorText = "DbManager::addUpdateMail: Exception caught: ";

bool isNimSource(const Data::KrMail& mail)
{
    return MessagingUtils::GetMessageSourceStore(mail.getMessageSource()) == Enums::MessageSource::NIM;
}

// The latest message (a tie counts as latest) carries its text, subject and attachment flag into
// the conversation; true when that changed anything. updateTimeSecs is the message's update time.
bool takeLastMessage(Data::KrConv& conv, const Data::KrMail& mail, const Data::KrMail& newest,
                     uint64_t updateTimeSecs)
{
    if (!newest.hasMessageId() || mail.getInitialTimeSecs() < newest.getInitialTimeSecs())
        return false;
    const bool hasAttachments = !mail.getAttachments().empty();
    if (mail.getBody() == conv.getLastMessage() && mail.getSubject() == conv.getLastSubject()
        && hasAttachments == conv.getLastAttachment() && updateTimeSecs <= conv.getUpdateTimeSecs())
        return false;
    conv.setLastMessage(mail.getBody());
    conv.setLastSubject(mail.getSubject());
    conv.setLastAttachment(hasAttachments);
    return true;
}

void writeConvSummary(Poco::Data::Session& session, const Data::KrConv& conv)
{
    Poco::Int64 updateTime = static_cast<Poco::Int64>(conv.getUpdateTimeSecs());
    Poco::Int64 unread = conv.getUnreadCount(), lastAttachment = conv.getLastAttachment() ? 1 : 0;
    session << Sql::C3, use(updateTime), use(unread), useRef(conv.getLastMessage()), useRef(conv.getLastSubject()),
        use(lastAttachment), useRef(conv.getId()), now;
}

} // namespace

// One call is one transaction: a message is never stored without its conversation's upkeep, and
// the store pays one commit per message.
MailUpdateResult DbManager::addUpdateMail(Data::KrMail mail, const std::string& groupId)
{
    DbLog::debugLazy([&] { return "DbManager::addUpdateMail: m = " + mail.toString() + ", groupId = " + groupId; });
    MailUpdateResult result;
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    try {
        session.begin();
        const Data::KrMail stored = getMailByIdImpl(session, Sql::M11, Sql::M14, mail.getMessageId());
        if (stored.hasMessageId()) {
            result.mail = stored;
            updateMailImpl(session, mail, result);
        } else {
            addMailImpl(session, mail, groupId, result);
        }
        session.commit();
    } catch (const Poco::Exception& e) {
        // Nothing of this call stays; nothing is reported.
        DbSupport::rollbackQuietly(session);
        DbLog::error(ErrorText + e.displayText());
        result = MailUpdateResult();
    }
    return result;
}

MailUpdateResult DbManager::mergeMail(const std::string& messageId,
                                     const std::function<bool(Data::KrMail&)>& change)
{
    MailUpdateResult result;
    if (messageId.empty())
        return result;
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    try {
        session.begin();
        const Data::KrMail stored = getMailByIdImpl(session, Sql::M11, Sql::M14, messageId);
        Data::KrMail changed = stored;
        if (stored.hasMessageId() && change(changed)) {
            result.mail = stored;
            updateMailImpl(session, changed, result);
        }
        session.commit();
    } catch (const Poco::Exception& e) {
        DbSupport::rollbackQuietly(session);
        DbLog::error(std::string("DbManager::mergeMail: Exception caught: ") + e.displayText());
        result = MailUpdateResult();
    }
    return result;
}

void DbManager::addMailImpl(Session& session, Data::KrMail& mail, const std::string& groupId,
                            MailUpdateResult& result)
{
    if (mail.getMid().empty())
        mail.setMid(MessagingUtils::GenerateMessageId(static_cast<int64_t>(mail.getInitialTimeSecs())));
    try {
        Poco::Data::Statement insert(session);
        insert << Sql::M2;
        Rows::bindMail(insert, mail);
        insert.execute();
    } catch (const Poco::Exception& e) {
        DbLog::error(ErrorText + e.displayText());
        return;
    }

    Data::KrConv conv = getConvByParticipantsImpl(session, mail.getParticipants());
    if (!conv.isValid()) {
        conv = Data::KrConv();
        conv.setId(MessagingUtils::GenerateConversationId(static_cast<int64_t>(mail.getInitialTimeSecs())));
        conv.setParticipants(mail.getParticipants());
        conv.setUpdateTimeSecs(mail.getUpdateTimeSecs());
        conv.setUnreadCount(mail.getRead() ? 0 : 1);
        conv.setLastMessage(mail.getBody());
        conv.setLastSubject(mail.getSubject());
        conv.setLastAttachment(!mail.getAttachments().empty());
        if (isNimSource(mail))
            conv.setGroupId(groupId.empty() ? MessagingUtils::GetGroupIdForRecipientList(mail.getParticipants())
                                            : groupId);
        result.conv = conv;
        try {
            Poco::Data::Statement insert(session);
            insert << Sql::C2;
            Rows::bindConv(insert, conv);
            insert.execute();
            result.convAdded = true;
        } catch (const Poco::Exception& e) {
            DbLog::error(ErrorText + e.displayText());
        }
    } else {
        bool summaryChanged = false;
        bool groupIdChanged = false;
        if (!mail.getRead()) {
            conv.setUnreadCount(conv.getUnreadCount() + 1);
            summaryChanged = true;
        }
        if (isNimSource(mail) && conv.getGroupId().empty()) {
            conv.setGroupId(groupId.empty() ? MessagingUtils::GetGroupIdForRecipientList(conv.getParticipants())
                                            : groupId);
            groupIdChanged = true;
        }
        const Data::KrMail newest = getNewestMailImpl(session, mail.getParticipants());
        if (takeLastMessage(conv, mail, newest, mail.getUpdateTimeSecs()))
            summaryChanged = true;
        // The conversation as changed in memory is reported even when a write fails (logged).
        result.conv = conv;
        try {
            if (summaryChanged) {
                conv.setUpdateTimeSecs(mail.getUpdateTimeSecs());
                result.conv = conv;
                result.convUpdated = true;
                writeConvSummary(session, conv);
            }
            if (groupIdChanged) {
                result.convUpdated = true;
                session << Sql::C4, useRef(conv.getGroupId()), useRef(conv.getId()), now;
            }
        } catch (const Poco::Exception& e) {
            DbLog::error(ErrorText + e.displayText());
        }
    }
    result.mail = mail;
    result.mailAdded = true;
}

// result.mail holds the stored row; the incoming copy moves its states forward only.
void DbManager::updateMailImpl(Session& session, const Data::KrMail& mail, MailUpdateResult& result)
{
    DbLog::debug("DbManager::addUpdateMail: exists");
    Data::KrMail& stored = result.mail;
    bool changed = false;
    bool becameRead = false;
    if (stored.isSendStateAdvance(mail.getSendStateText())) {
        stored.setSendState(mail.getSendStateText());
        changed = true;
    }
    if (stored.isDeliveryStatusChange(mail.getDeliveryStatus())) {
        stored.setDeliveryStatus(mail.getDeliveryStatus());
        changed = true;
    }
    if (stored.isAttachmentsChange(mail.getAttachments(), true)) {
        stored.setAttachments(mail.getAttachments());
        changed = true;
    }
    if (stored.isReadChange(mail.getRead())) {
        stored.setRead(true);
        changed = true;
        becameRead = true;
    }
    if (changed && stored.isNewerUpdateTime(mail.getUpdateTimeSecs()))
        stored.setUpdateTimeSecs(mail.getUpdateTimeSecs());

    try {
        Poco::Data::Statement update(session);
        update << Sql::M3, bind(stored.getMid()), bind(mail.getXMessageId()),
            bind(Poco::Int64(stored.getDeletePending() ? 1 : 0)), bind(mail.getBody()), bind(mail.getParticipants()),
            bind(mail.getMailFrom()), bind(mail.getMailTo()), bind(mail.getSubject()),
            bind(Poco::Int64(mail.getInitialTimeSecs())), bind(Poco::Int64(stored.getUpdateTimeSecs())),
            bind(stored.getSendStateText()), bind(stored.getDeliveryStatus()), bind(stored.getAttachments()),
            bind(Poco::Int64(stored.getRead() ? 1 : 0)), bind(std::to_string(mail.getUid())),
            bind(Poco::Int64(mail.getPrimaryXmcr())), bind(Poco::Int64(mail.getSecondaryXmcr())),
            bind(mail.getMessageId());
        update.execute();
        result.mailUpdated = changed;
    } catch (const Poco::Exception& e) {
        DbLog::error(ErrorText + e.displayText());
        return;
    }

    Data::KrConv conv = getConvByParticipantsImpl(session, mail.getParticipants());
    if (!conv.isValid())
        return;
    bool convChanged = false;
    if (becameRead) {
        if (conv.getUnreadCount() > 0)
            conv.setUnreadCount(conv.getUnreadCount() - 1);
        convChanged = true;
    }
    const Data::KrMail newest = getNewestMailImpl(session, mail.getParticipants());
    if (takeLastMessage(conv, mail, newest, stored.getUpdateTimeSecs()))
        convChanged = true;
    if (convChanged) {
        conv.setUpdateTimeSecs(stored.getUpdateTimeSecs());
        result.convUpdated = true;
        try {
            writeConvSummary(session, conv);
        } catch (const Poco::Exception& e) {
            DbLog::error(ErrorText + e.displayText());
        }
    }
    result.conv = conv;
}

} // namespace KorvelMessaging::Db
