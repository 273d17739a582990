/*
 * Looks up, lists, counts, updates and deletes messages, and keeps conversation and attachment
 * rows in step when one is deleted. Public methods generally take mMutex, open a session and pass
 * it to Impl methods, which rely on both. The Sql constants passed along decide which key, time or
 * window a shared Impl method works with. deleteMail alone uses a transaction here; it fills one
 * MailUpdateResult step by step through deleteMailConvImpl and deleteMailAttachImpl. Caught Poco
 * exceptions become a log line and an empty, zero or false result.
 */
#include "messaging/db/DbManager.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <ctime>

using namespace Poco::Data::Keywords;

namespace KorvelMessaging::Db {

using DbSupport::runUpdate;
using Enums::OrderByType;
using Enums::TimestampType;

// Both statements must filter on the same column: M11 with M14 for the message id, M12 with M15
// for the mid, M13 with M16 for the xMessageId. An empty key, no row and a failed read all give
// the default mail, so callers test hasMessageId(). logKey is false for getMailByMid, which logs
// under its own name.
Data::KrMail DbManager::getMailByIdImpl(Session& session, const char* existsStatement, const char* selectStatement,
                                        const std::string& key, bool logKey)
{
    if (logKey)
        DbLog::debugLazy([&] { return "DbManager::getMailByIdImpl: id = " + key; });
    Data::KrMail mail;
    if (key.empty() || !existsMailImpl(session, existsStatement, key))
        return mail;
    try {
        // Reading into a vector accepts several rows, so that the count can be checked below. Zero
        // rows is an error here too, since the exists check has just found one.
        std::vector<Data::KrMail> rows;
        session << selectStatement, useRef(key), into(rows), now;
        // A key is one row: two rows with it are as broken as a failed read.
        if (rows.size() != 1)
            throw Poco::Data::DataException(std::to_string(rows.size()) + " rows for one key");
        mail = rows.front();
    } catch (const Poco::Exception& e) {
        DbLog::error(std::string("DbManager::") + (logKey ? "getMailByIdImpl" : "getMailByMid")
                     + ": Exception caught: " + e.displayText());
        mail = Data::KrMail();
    }
    if (logKey)
        DbLog::debugLazy([&] { return "DbManager::getMailByIdImpl: krMail = " + mail.toString(); });
    return mail;
}

bool DbManager::existsMailImpl(Session& session, const char* existsStatement, const std::string& key)
{
    return DbSupport::existsRow(session, "existsMailImpl", existsStatement, key);
}

Data::KrMail DbManager::getMailById(const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getMailByIdImpl(session, Sql::M11, Sql::M14, messageId);
}

Data::KrMail DbManager::getMailByMid(const std::string& mid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    Data::KrMail mail = getMailByIdImpl(session, Sql::M12, Sql::M15, mid, false);
    DbLog::debugLazy([&] { return "DbManager::getMailByMid: krMail = " + mail.toString(); });
    return mail;
}

// An empty list can also mean that the read failed; the log tells the two apart.
std::vector<Data::KrMail> DbManager::getMailInSendingState()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    std::vector<Data::KrMail> rows;
    try {
        session << Sql::M44, into(rows), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getMailInSendingState: Exception caught: " + e.displayText());
        rows.clear();
    }
    DbLog::debugLazy([&] { return "DbManager::getMailInSendingState: size = " + std::to_string(rows.size()); });
    return rows;
}

// True means that the statement ran, not that a message with this id exists.
bool DbManager::setMailPublished(const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    try {
        // A non-const local copy for use(), which refers to the variable until the statement has
        // run.
        std::string key = messageId;
        session << Sql::M41, use(key), now;
        return true;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::setMailPublished: Exception caught: " + e.displayText());
        return false;
    }
}

// The empty id is ruled out first and gives false without a query.
bool DbManager::isMailPublished(const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return !messageId.empty() && DbSupport::existsRow(session, "isMailPublished", Sql::M42, messageId);
}

bool DbManager::existsMail(const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return existsMailImpl(session, Sql::M11, messageId);
}

// statement must be one of the constants Sql::M17 to Sql::M20 itself. It is compared by address,
// not by text, so a copy of the same text or another statement matches no branch, runs no query
// and gives an empty list. M17 and M18 ignore startSecs and endSecs.
std::vector<Data::KrMail> DbManager::getMailForParticipantsImpl(Session& session, const char* statement,
                                                                const std::string& participants, uint64_t startSecs,
                                                                uint64_t endSecs, OrderByType order, int32_t limit)
{
    std::vector<Data::KrMail> list;
    // The direction is added right after the statement, which must therefore end in its sort
    // column. Descending with limit 20 adds " DESC LIMIT 20"; a limit of 0 or less returns the
    // full list.
    std::string text = std::string(statement) + (order == OrderByType::Descending ? " DESC" : " ASC");
    if (limit > 0)
        text += " LIMIT " + std::to_string(limit);
    try {
        const bool window = statement == Sql::M19 || statement == Sql::M20;
        if (statement == Sql::M17 || statement == Sql::M18) {
            session << text, useRef(participants), into(list), now;
        } else if (window) {
            // The window is bound after the participants, start before end, as signed 64-bit
            // values.
            Poco::Int64 start = static_cast<Poco::Int64>(startSecs), end = static_cast<Poco::Int64>(endSecs);
            session << text, useRef(participants), use(start), use(end), into(list), now;
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getMailForParticipantsImpl: Exception caught: " + e.displayText());
        list.clear();
    }
    DbLog::debugLazy([&] { return "DbManager::getMailForParticipantsImpl: size = " + std::to_string(list.size()); });
    return list;
}

// M17 is the statement for the initial time, the same time that deleteMailConvImpl compares.
// Switching to M18 here would make that comparison mix two kinds of time. Without a message the
// default mail is returned.
Data::KrMail DbManager::getNewestMailImpl(Session& session, const std::string& participants)
{
    auto newest = getMailForParticipantsImpl(session, Sql::M17, participants, 0, 0, OrderByType::Descending, 1);
    return newest.empty() ? Data::KrMail() : newest.front();
}

std::vector<Data::KrMail> DbManager::getMailForParticipants(const std::string& participants,
                                                            TimestampType timestampType, OrderByType order,
                                                            int32_t limit)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    // The two zeros fill the window parameters, which M17 and M18 do not bind.
    return getMailForParticipantsImpl(session, timestampType == TimestampType::Initial ? Sql::M17 : Sql::M18,
                                      participants, 0, 0, order, limit);
}

// Messages are found through the participants of the conversation and not by cid, so the
// conversation is read first. An unknown cid gives an empty list.
std::vector<Data::KrMail> DbManager::getMailForConvImpl(Session& session, const std::string& cid, bool window,
                                                        uint64_t startSecs, uint64_t endSecs,
                                                        TimestampType timestampType, OrderByType order, int32_t limit)
{
    const Data::KrConv conv = getConvByCidImpl(session, cid);
    if (!conv.isValid())
        return {};
    const bool initial = timestampType == TimestampType::Initial;
    // Two choices give four statements: a window by initial time takes M19, no window by the other
    // time takes M18.
    const char* statement = window ? (initial ? Sql::M19 : Sql::M20) : (initial ? Sql::M17 : Sql::M18);
    return getMailForParticipantsImpl(session, statement, conv.getParticipants(), startSecs, endSecs, order, limit);
}

std::vector<Data::KrMail> DbManager::getMailForConv(const std::string& cid, TimestampType timestampType,
                                                    OrderByType order, int32_t limit)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getMailForConvImpl(session, cid, false, 0, 0, timestampType, order, limit);
}

// Differs from getMailForConv in passing window = true, which selects the statements that bind
// startSecs and endSecs.
std::vector<Data::KrMail> DbManager::getMailForConvByTime(const std::string& cid, uint64_t startSecs,
                                                          uint64_t endSecs, TimestampType timestampType,
                                                          OrderByType order, int32_t limit)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getMailForConvImpl(session, cid, true, startSecs, endSecs, timestampType, order, limit);
}

// Must not lock mMutex itself: getMailForParticipants does, and a second lock on the same thread
// would deadlock. Limit 0 fetches all messages, since uids need not follow the time order. Uids
// 12, 7 and 30 give {7, 30}. {0, 0} means no messages or a failed read.
std::pair<uint32_t, uint32_t> DbManager::getUidRange(const std::string& participants)
{
    const auto mails = getMailForParticipants(participants, TimestampType::Initial, OrderByType::Descending, 0);
    if (mails.empty())
        return {0, 0};
    // Both results are iterators into mails, which has to stay alive and unchanged until the uids
    // are taken from them.
    const auto [lowest, highest] = std::minmax_element(
        mails.begin(), mails.end(), [](const Data::KrMail& a, const Data::KrMail& b) { return a.getUid() < b.getUid(); });
    return {lowest->getUid(), highest->getUid()};
}

// Binds just the read flag, 0 for unread and 1 for read, and no participants, so the count is not
// limited to one conversation as in getCountConv. A failed query gives 0.
int32_t DbManager::getCountMail(bool unread)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    Poco::Int64 count = 0;
    try {
        Poco::Int64 read = unread ? 0 : 1;
        session << Sql::M21, use(read), into(count), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getCountMail: Exception caught: " + e.displayText());
        count = 0;
    }
    DbLog::debug(std::string("DbManager::getCountMail: [unread=") + DbLog::flag(unread) + "] = "
                 + std::to_string(count));
    return static_cast<int32_t>(count);
}

namespace {

uint64_t nowSecs()
{
    return static_cast<uint64_t>(std::time(nullptr));
}

} // namespace

// Like its two siblings for the other keys, it removes the message row alone. Conversation and
// attachments are left to deleteMail, which also supplies the transaction.
bool DbManager::deleteMailByMessageIdImpl(Session& session, const std::string& messageId)
{
    return DbSupport::deleteRow(session, "deleteMailByMessageIdImpl", "messageId", Sql::M8, messageId);
}

bool DbManager::deleteMailByXMessageIdImpl(Session& session, const std::string& xMessageId)
{
    return DbSupport::deleteRow(session, "deleteMailByXMessageIdImpl", "xMessageId", Sql::M10, xMessageId);
}

bool DbManager::deleteMailByMidImpl(Session& session, const std::string& mid)
{
    return DbSupport::deleteRow(session, "deleteMailByMidImpl", "mid", Sql::M9, mid);
}

// Removes the row and not the file it names. deleteMailAttachImpl puts the row into the result
// first, so the caller still has the path.
bool DbManager::deleteAttachByAidImpl(Session& session, const std::string& aid)
{
    return DbSupport::deleteRow(session, "deleteAttachByAidImpl", "aid", Sql::A5, aid);
}

// Exactly one of the three ids must be given; with a messageId and a mid, given is 2 and the empty
// result comes back with nothing deleted. The message is read before it is deleted, because its
// participants, read flag and attachment list drive the steps that follow.
MailUpdateResult DbManager::deleteMail(const std::string& messageId, const std::string& xMessageId,
                                       const std::string& mid)
{
    MailUpdateResult result;
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] {
        return "DbManager::deleteMail: messageId = " + messageId + ", xMessageId = " + xMessageId + ", mid = " + mid;
    });
    Session session = getDbSession();
    // Each comparison counts as 0 or 1, so the sum is the number of ids that are not empty.
    const int given = !messageId.empty() + !xMessageId.empty() + !mid.empty();
    Data::KrMail mail;
    if (!messageId.empty())
        mail = getMailByIdImpl(session, Sql::M11, Sql::M14, messageId);
    else if (!xMessageId.empty() && mid.empty())
        mail = getMailByIdImpl(session, Sql::M13, Sql::M16, xMessageId);
    else if (!mid.empty() && xMessageId.empty())
        mail = getMailByIdImpl(session, Sql::M12, Sql::M15, mid);
    // Covers both a message that was not found and a call with no id or several, before a
    // transaction is opened.
    if (!mail.hasMessageId() || given != 1)
        return result;

    // The message, its conversation's upkeep and its attachment rows go together or not at all.
    try {
        session.begin();
        if (!messageId.empty())
            result.mailDeleted = deleteMailByMessageIdImpl(session, messageId);
        else if (!xMessageId.empty())
            result.mailDeleted = deleteMailByXMessageIdImpl(session, xMessageId);
        else
            result.mailDeleted = deleteMailByMidImpl(session, mid);
        // Runs after the row is gone, so that the search for the newest message in
        // deleteMailConvImpl sees just what remains.
        if (result.mailDeleted) {
            // Set in the returned copy to tell when the deletion took place; the row itself no
            // longer exists.
            mail.setUpdateTimeSecs(nowSecs());
            result.mail = mail;
            deleteMailConvImpl(session, result);
            deleteMailAttachImpl(session, result);
        }
        session.commit();
    } catch (const Poco::Exception& e) {
        DbSupport::rollbackQuietly(session);
        DbLog::error("DbManager::deleteMail: Exception caught: " + e.displayText());
        // After the rollback nothing is deleted, so flags and records collected so far must not
        // reach the caller.
        result = MailUpdateResult();
    }
    return result;
}

// After the deletion of result.mail: the conversation goes with its last message, otherwise its
// unread count and last-message fields follow what remains.
void DbManager::deleteMailConvImpl(Session& session, MailUpdateResult& result)
{
    // A reference into result: the steps below change its conversation fields but must leave
    // result.mail alone.
    const Data::KrMail& mail = result.mail;
    result.conv = getConvByParticipantsImpl(session, mail.getParticipants());
    if (!result.conv.isValid())
        return;
    const Data::KrMail newest = getNewestMailImpl(session, mail.getParticipants());
    if (!newest.hasMessageId()) {
        result.convDeleted = deleteConvByCidImpl(session, result.conv.getId());
        return;
    }
    Data::KrConv conv = result.conv;
    bool changed = false;
    // The last-message fields need replacing just when the deleted message may have been the one
    // shown. Deleted at 200 with 150 the newest left, they move to the one at 150; deleted at 100,
    // they stay. Equal times refresh too, since either message could have been shown.
    if (mail.getInitialTimeSecs() >= newest.getInitialTimeSecs()) {
        conv.setLastMessage(newest.getBody());
        conv.setLastSubject(newest.getSubject());
        conv.setLastAttachment(!newest.getAttachments().empty());
        changed = true;
    }
    if (!mail.getRead()) {
        // The count never goes below 0.
        if (conv.getUnreadCount() > 0)
            conv.setUnreadCount(conv.getUnreadCount() - 1);
        changed = true;
    }
    if (!changed)
        return;
    // The conversation takes the update time of the newest remaining message, also when just the
    // unread count changed.
    conv.setUpdateTimeSecs(newest.getUpdateTimeSecs());
    try {
        Poco::Int64 updateTime = static_cast<Poco::Int64>(conv.getUpdateTimeSecs());
        Poco::Int64 unread = conv.getUnreadCount(), lastAttachment = conv.getLastAttachment() ? 1 : 0;
        session << Sql::C3, use(updateTime), use(unread), useRef(conv.getLastMessage()), useRef(conv.getLastSubject()),
            use(lastAttachment), useRef(conv.getId()), now;
        // result.conv is replaced after the statement has succeeded; until then it holds the
        // conversation as it was read.
        result.conv = conv;
        result.convUpdated = true;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::deleteMailByMessageId: Exception caught: " + e.displayText());
    }
}

// attachments and attachDeleted are filled in pairs, so index i means the same attachment in both.
// For "a1,a2" without a row for a2 each gets one entry, for a1.
void DbManager::deleteMailAttachImpl(Session& session, MailUpdateResult& result)
{
    for (const std::string& aid : MessagingUtils::Split(result.mail.getAttachments(), ",")) {
        // Read before the delete, because the result hands the full row to the caller.
        const auto rows = getAttachByIdImpl(session, Sql::A6, Sql::A10, aid);
        if (rows.size() != 1 || !rows.front().hasId())
            continue;
        result.attachments.push_back(rows.front());
        result.attachDeleted.push_back(deleteAttachByAidImpl(session, aid));
    }
}

// Marks the message and does not delete it. Passing false binds 0, so the same method takes a mark
// back.
bool DbManager::markMailDeletedByMid(const std::string& mid, bool deletePending)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] {
        return "DbManager::markMailDeletedByMid: mid = " + mid + ", deletePending = " + DbLog::flag(deletePending);
    });
    Session session = getDbSession();
    Poco::Int64 flag = deletePending ? 1 : 0;
    // The lambda just binds the parameters, in placeholder order. flag and mid are held by
    // reference and must live until runUpdate returns.
    const bool marked = runUpdate(session, "markMailDeletedByMid", Sql::M4,
                                  [&](Poco::Data::Statement& s) { s, use(flag), useRef(mid); });
    DbLog::debugLazy([&] { return std::string("DbManager::markMailDeletedByMid: marked = ") + DbLog::flag(marked); });
    return marked;
}

// Sets the message id of the row found by mid. The new value is bound first and the key last, the
// reverse of the parameter order; both are strings, so a swap would compile.
bool DbManager::updateMail(const std::string& mid, const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] { return "DbManager::updateMail: mid = " + mid + ", messageId = " + messageId; });
    Session session = getDbSession();
    const bool updated = runUpdate(session, "updateMail", Sql::M6,
                                   [&](Poco::Data::Statement& s) { s, useRef(messageId), useRef(mid); });
    DbLog::debugLazy([&] { return std::string("DbManager::updateMail: updated = ") + DbLog::flag(updated); });
    return updated;
}

// Finds the row by message id, whereas the two-string overload finds it by mid.
bool DbManager::updateMail(const std::string& messageId, uint32_t uid, uint32_t primaryXmcr, uint32_t secondaryXmcr)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] {
        return "DbManager::updateMail: [" + messageId + "] uid = " + std::to_string(uid)
            + ", pXmcr = " + std::to_string(primaryXmcr) + ", sXmcr = " + std::to_string(secondaryXmcr);
    });
    Session session = getDbSession();
    std::string uidText = std::to_string(uid);
    // Widening to Poco::Int64 keeps the full uint32_t range: 4294967295 stays positive. The uid is
    // bound as text instead, as in updateAttach.
    Poco::Int64 primary = primaryXmcr, secondary = secondaryXmcr;
    const bool updated = runUpdate(session, "updateMail", Sql::M7, [&](Poco::Data::Statement& s) {
        s, use(uidText), use(primary), use(secondary), useRef(messageId);
    });
    DbLog::debugLazy([&] { return std::string("DbManager::updateMail: updated = ") + DbLog::flag(updated); });
    return updated;
}

// Replaces the very key the row is found by: after a success getMailById needs the new id. The new
// id is bound before the current one.
bool DbManager::updateMailMessageId(const std::string& currentMessageId, const std::string& newMessageId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] {
        return "DbManager::updateMailMessageId: currentMessageId = " + currentMessageId
            + ", newMessageId = " + newMessageId;
    });
    Session session = getDbSession();
    const bool updated = runUpdate(session, "updateMailMessageId", Sql::M5,
                                   [&](Poco::Data::Statement& s) { s, useRef(newMessageId), useRef(currentMessageId); });
    DbLog::debugLazy([&] { return std::string("DbManager::updateMailMessageId: updated = ") + DbLog::flag(updated); });
    return updated;
}

} // namespace KorvelMessaging::Db
