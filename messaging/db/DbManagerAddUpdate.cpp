#include "messaging/db/DbManager.h"

#include "common/DbStatementCache.h"
#include "messaging/api/Utils/DecimalText.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Data/DataException.h>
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

// The statements of this file run through the connection's cached statements (prepared once per
// connection, see common/DbStatementCache.h) with the values bound and read as the store's Poco
// statements bind and read them (Rows::bindMail, Rows::Reader): a message costs no SQL parsing.
// Texts are bound in place, without a copy: each comes from a record that outlives the statement's
// use, or is a temporary of the same expression as the statement's run.
using Korvel::Shared::CachedStatement;
using Korvel::Shared::SessionStatements;

void writeConvSummary(SessionStatements& statements, const Data::KrConv& conv)
{
    CachedStatement update(statements, Sql::C3);
    update.bind(1, static_cast<Poco::Int64>(conv.getUpdateTimeSecs()))
        .bind(2, static_cast<Poco::Int64>(conv.getUnreadCount()))
        .bindInPlace(3, conv.getLastMessage())
        .bindInPlace(4, conv.getLastSubject())
        .bind(5, Poco::Int64(conv.getLastAttachment() ? 1 : 0))
        .bindInPlace(6, conv.getId())
        .run();
}

void writeConvGroupId(SessionStatements& statements, const Data::KrConv& conv)
{
    CachedStatement update(statements, Sql::C4);
    update.bindInPlace(1, conv.getGroupId()).bindInPlace(2, conv.getId()).run();
}

// The nineteen columns of a message row in table order (M2), as Rows::bindMail binds them.
void insertMail(SessionStatements& statements, const Data::KrMail& m)
{
    CachedStatement insert(statements, Sql::M2);
    insert.bindInPlace(1, m.getMid())
        .bindInPlace(2, m.getMessageId())
        .bindInPlace(3, m.getXMessageId())
        .bind(4, Poco::Int64(m.getDeletePending() ? 1 : 0))
        .bindInPlace(5, m.getBody())
        .bindInPlace(6, m.getParticipants())
        .bindInPlace(7, m.getMailFrom())
        .bindInPlace(8, m.getMailTo())
        .bindInPlace(9, m.getSubject())
        .bind(10, Poco::Int64(m.getInitialTimeSecs()))
        .bind(11, Poco::Int64(m.getUpdateTimeSecs()))
        .bindInPlace(12, m.getSendStateText())
        .bindInPlace(13, m.getDeliveryStatus())
        .bindInPlace(14, m.getAttachments())
        .bind(15, Poco::Int64(m.getRead() ? 1 : 0))
        .bindInPlace(16, std::to_string(m.getUid()))
        .bind(17, Poco::Int64(m.getPrimaryXmcr()))
        .bind(18, Poco::Int64(m.getSecondaryXmcr()))
        .bindInPlace(19, m.getMessageSourceText())
        .run();
}

// The eight columns of a conversation row in table order (C2), as Rows::bindConv binds them.
void insertConv(SessionStatements& statements, const Data::KrConv& c)
{
    CachedStatement insert(statements, Sql::C2);
    insert.bindInPlace(1, c.getId())
        .bindInPlace(2, c.getParticipants())
        .bind(3, Poco::Int64(c.getUpdateTimeSecs()))
        .bind(4, Poco::Int64(c.getUnreadCount()))
        .bindInPlace(5, c.getLastMessage())
        .bindInPlace(6, c.getLastSubject())
        .bind(7, Poco::Int64(c.getLastAttachment() ? 1 : 0))
        .bindInPlace(8, c.getGroupId())
        .run();
}

// A message row of M14 read as the KrMail type handler reads it (DbRows.h).
Data::KrMail readMail(const CachedStatement& row)
{
    Data::KrMail m;
    m.setMid(row.text(0));
    m.setMessageId(row.text(1));
    m.setXMessageId(row.text(2));
    m.setDeletePending(row.number(3) != 0);
    m.setBody(row.text(4));
    m.setParticipants(row.text(5));
    m.setMailFrom(row.text(6));
    m.setMailTo(row.text(7));
    m.setSubject(row.text(8));
    m.setInitialTimeSecs(static_cast<uint64_t>(row.number(9)));
    m.setUpdateTimeSecs(static_cast<uint64_t>(row.number(10)));
    m.setSendState(row.text(11));
    m.setDeliveryStatus(row.text(12));
    m.setAttachments(row.text(13));
    m.setRead(row.number(14) != 0);
    m.setUid(Utils::DecimalText::toUInt32(row.text(15)));
    m.setPrimaryXmcr(static_cast<uint32_t>(row.number(16)));
    m.setSecondaryXmcr(static_cast<uint32_t>(row.number(17)));
    m.setMessageSource(row.text(18));
    return m;
}

// The stored message of a message id, or the empty record: one lookup of its row (a key with two
// rows is as broken as a failed read, which gives the empty record, logged). The same result and
// log lines as getMailByIdImpl with M11 and M14, which tests for the row before reading it.
Data::KrMail findStoredMail(Poco::Data::Session& session, const std::string& messageId)
{
    DbLog::debugLazy([&] { return "DbManager::getMailByIdImpl: id = " + messageId; });
    Data::KrMail mail;
    if (messageId.empty())
        return mail;
    try {
        SessionStatements statements(session);
        CachedStatement select(statements, Sql::M14);
        select.bindInPlace(1, messageId);
        std::size_t rows = 0;
        while (select.step()) {
            if (rows++ == 0)
                mail = readMail(select);
        }
        DbLog::debugLazy(
            [&] { return "DbManager::existsMailImpl: [" + messageId + "] = " + DbLog::flag(rows > 0); });
        if (rows > 1)
            throw Poco::Data::DataException(std::to_string(rows) + " rows for one key");
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getMailByIdImpl: Exception caught: " + e.displayText());
        mail = Data::KrMail();
    }
    DbLog::debugLazy([&] { return "DbManager::getMailByIdImpl: krMail = " + mail.toString(); });
    return mail;
}

// The conversation of the participants (C8), as getConvByParticipantsImpl reads it: not valid when
// there is none, the default record (logged) after a failure or when two rows match.
Data::KrConv findConv(SessionStatements& statements, const std::string& participants)
{
    Data::KrConv conv;
    try {
        CachedStatement select(statements, Sql::C8);
        select.bindInPlace(1, participants);
        conv.setParticipants(participants);
        if (select.step()) {
            conv.setId(select.text(0));
            conv.setUpdateTimeSecs(static_cast<uint64_t>(select.number(1)));
            conv.setUnreadCount(static_cast<uint32_t>(select.number(2)));
            conv.setLastMessage(select.text(3));
            conv.setLastSubject(select.text(4));
            conv.setLastAttachment(select.number(5) != 0);
            conv.setGroupId(select.text(6));
            if (select.step())
                throw Poco::Data::ExtractException("value already extracted");
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getConvByParticipantsImpl: Exception caught: " + e.displayText());
        conv = Data::KrConv();
    }
    DbLog::debugLazy([&] { return "DbManager::getConvByParticipantsImpl: krConv = " + conv.toString(); });
    return conv;
}

// The message id and first time of the conversation's newest message (M25, the row that
// getNewestMailImpl reads); the empty record when there is none or the read fails (logged).
Data::KrMail findNewestMail(SessionStatements& statements, const std::string& participants)
{
    Data::KrMail newest;
    std::size_t rows = 0;
    try {
        CachedStatement select(statements, Sql::M25);
        select.bindInPlace(1, participants);
        if (select.step()) {
            rows = 1;
            newest.setMessageId(select.text(0));
            newest.setInitialTimeSecs(static_cast<uint64_t>(select.number(1)));
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getMailForParticipantsImpl: Exception caught: " + e.displayText());
        newest = Data::KrMail();
        rows = 0;
    }
    DbLog::debugLazy([&] { return "DbManager::getMailForParticipantsImpl: size = " + std::to_string(rows); });
    return newest;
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
        Data::KrMail stored = findStoredMail(session, mail.getMessageId());
        if (stored.hasMessageId()) {
            result.mail = std::move(stored);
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
        const Data::KrMail stored = findStoredMail(session, messageId);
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
    SessionStatements statements(session);
    if (mail.getMid().empty())
        mail.setMid(MessagingUtils::GenerateMessageId(static_cast<int64_t>(mail.getInitialTimeSecs())));
    try {
        insertMail(statements, mail);
    } catch (const Poco::Exception& e) {
        DbLog::error(ErrorText + e.displayText());
        return;
    }

    Data::KrConv conv = findConv(statements, mail.getParticipants());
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
        // A failed insert ends the call: addUpdateMail rolls the message back with it.
        insertConv(statements, conv);
        result.convAdded = true;
        result.conv = std::move(conv);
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
        const Data::KrMail newest = findNewestMail(statements, mail.getParticipants());
        if (takeLastMessage(conv, mail, newest, mail.getUpdateTimeSecs()))
            summaryChanged = true;
        try {
            if (summaryChanged) {
                conv.setUpdateTimeSecs(mail.getUpdateTimeSecs());
                result.convUpdated = true;
                writeConvSummary(statements, conv);
            }
            if (groupIdChanged) {
                result.convUpdated = true;
                writeConvGroupId(statements, conv);
            }
        } catch (const Poco::Exception& e) {
            DbLog::error(ErrorText + e.displayText());
        }
        // The conversation as changed in memory is reported even when a write fails (logged).
        result.conv = std::move(conv);
    }
    // The caller's copy of the message is not read after this.
    result.mail = std::move(mail);
    result.mailAdded = true;
}

// result.mail holds the stored row; the incoming copy moves its states forward only.
void DbManager::updateMailImpl(Session& session, const Data::KrMail& mail, MailUpdateResult& result)
{
    DbLog::debug("DbManager::addUpdateMail: exists");
    SessionStatements statements(session);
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
        CachedStatement update(statements, Sql::M3);
        update.bindInPlace(1, stored.getMid())
            .bindInPlace(2, mail.getXMessageId())
            .bind(3, Poco::Int64(stored.getDeletePending() ? 1 : 0))
            .bindInPlace(4, mail.getBody())
            .bindInPlace(5, mail.getParticipants())
            .bindInPlace(6, mail.getMailFrom())
            .bindInPlace(7, mail.getMailTo())
            .bindInPlace(8, mail.getSubject())
            .bind(9, Poco::Int64(mail.getInitialTimeSecs()))
            .bind(10, Poco::Int64(stored.getUpdateTimeSecs()))
            .bindInPlace(11, stored.getSendStateText())
            .bindInPlace(12, stored.getDeliveryStatus())
            .bindInPlace(13, stored.getAttachments())
            .bind(14, Poco::Int64(stored.getRead() ? 1 : 0))
            .bindInPlace(15, std::to_string(mail.getUid()))
            .bind(16, Poco::Int64(mail.getPrimaryXmcr()))
            .bind(17, Poco::Int64(mail.getSecondaryXmcr()))
            .bindInPlace(18, mail.getMessageId())
            .run();
        result.mailUpdated = changed;
    } catch (const Poco::Exception& e) {
        DbLog::error(ErrorText + e.displayText());
        return;
    }

    Data::KrConv conv = findConv(statements, mail.getParticipants());
    if (!conv.isValid())
        return;
    bool convChanged = false;
    if (becameRead) {
        if (conv.getUnreadCount() > 0)
            conv.setUnreadCount(conv.getUnreadCount() - 1);
        convChanged = true;
    }
    const Data::KrMail newest = findNewestMail(statements, mail.getParticipants());
    if (takeLastMessage(conv, mail, newest, stored.getUpdateTimeSecs()))
        convChanged = true;
    if (convChanged) {
        conv.setUpdateTimeSecs(stored.getUpdateTimeSecs());
        result.convUpdated = true;
        try {
            writeConvSummary(statements, conv);
        } catch (const Poco::Exception& e) {
            DbLog::error(ErrorText + e.displayText());
        }
    }
    result.conv = std::move(conv);
}

} // namespace KorvelMessaging::Db
