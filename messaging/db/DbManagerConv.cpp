/*
 * Lists conversations by time window, looks single ones up by cid, group id or participants,
 * counts their messages and deletes a conversation row. Each Impl lookup gives lookUpConv a lambda
 * with its SELECT; lookUpConv lets it fill a ConvColumns, converts that to a Data::KrConv and
 * turns a Poco exception into the default record. The public lookups add the lock on mMutex and
 * the session. The Impl forms expect both from the caller, so that deleteMail can use them inside
 * its transaction.
 */
#include "messaging/db/DbManager.h"

#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>

using namespace Poco::Data::Keywords;

namespace KorvelMessaging::Db {

namespace {

// " ASC"/" DESC", then " LIMIT n" when limit > 0: the only texts joined into the listing statements.
std::string orderAndLimit(bool ascending, int32_t limit)
{
    // The leading space matters because the text is put straight after the statement, which must
    // end where a sort direction may follow. A call with false and 20 gives " DESC LIMIT 20"; a
    // limit of 0 or less means no limit.
    std::string text = ascending ? " ASC" : " DESC";
    if (limit > 0)
        text += " LIMIT " + std::to_string(limit);
    return text;
}

} // namespace

// The bounds are bound as signed 64-bit values, so startSecs and endSecs have to fit in
// Poco::Int64.
std::vector<Data::KrConv> DbManager::getConv(uint64_t startSecs, uint64_t endSecs, bool ascending, int32_t limit)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Data::KrConv> list;
    Session session = getDbSession();
    try {
        Poco::Int64 start = static_cast<Poco::Int64>(startSecs), end = static_cast<Poco::Int64>(endSecs);
        session << std::string(Sql::C9) + orderAndLimit(ascending, limit), use(start), use(end), into(list), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getConv: Exception caught: " + e.displayText());
        // A partly read list is not returned: the result is complete or empty.
        list.clear();
    }
    DbLog::debug("DbManager::getConv: size = " + std::to_string(list.size()));
    return list;
}

namespace {

// The columns of one conversation row as a lookup reads them (each lookup in its own order).
struct ConvColumns {
    std::string cid, participants, lastMessage, lastSubject, groupId;
    Poco::Int64 updateTime = 0, unread = 0, lastAttachment = 0;

    // Numbers are read as Poco::Int64 and narrowed here to the types of the record; a nonzero
    // lastAttachment counts as true.
    Data::KrConv toConv() const
    {
        Data::KrConv conv;
        conv.setId(cid);
        conv.setParticipants(participants);
        conv.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        conv.setUnreadCount(static_cast<uint32_t>(unread));
        conv.setLastMessage(lastMessage);
        conv.setLastSubject(lastSubject);
        conv.setLastAttachment(lastAttachment != 0);
        conv.setGroupId(groupId);
        return conv;
    }
};

// The single-row lookups share one scheme: the key field comes from the argument (read sets it in
// columns), the other seven from the one row found; they stay empty when none is. A second
// matching row fails the read, which gives the default record.
template <class Read>
Data::KrConv lookUpConv(const char* operation, ConvColumns columns, Read read)
{
    Data::KrConv conv;
    try {
        // columns is this function's own copy, so the targets of into() live until the statement
        // has run, and the caller's key stays unchanged.
        read(columns);
        conv = columns.toConv();
    } catch (const Poco::Exception& e) {
        DbLog::error(std::string("DbManager::") + operation + ": Exception caught: " + e.displayText());
        conv = Data::KrConv();
    }
    DbLog::debugLazy([&] { return std::string("DbManager::") + operation + ": krConv = " + conv.toString(); });
    return conv;
}

} // namespace

// into() works by position: the targets must stand in the column order of Sql::C6. cid is not
// among them, so when no row is found the record still carries the cid asked for. Test isValid()
// instead of comparing the id.
Data::KrConv DbManager::getConvByCidImpl(Session& session, const std::string& cid)
{
    ConvColumns key;
    key.cid = cid;
    return lookUpConv("getConvByCidImpl", key, [&](ConvColumns& c) {
        session << Sql::C6, useRef(cid), into(c.participants), into(c.updateTime), into(c.unread),
            into(c.lastMessage), into(c.lastSubject), into(c.lastAttachment), into(c.groupId), now;
    });
}

// An empty group id is no key: it would match every conversation that has none yet.
Data::KrConv DbManager::getConvByGroupIdImpl(Session& session, const std::string& groupId)
{
    ConvColumns key;
    key.groupId = groupId;
    return lookUpConv("getConvByGroupIdImpl", key, [&](ConvColumns& c) {
        if (groupId.empty()) {
            c = ConvColumns();
            return;
        }
        // Here cid is read from the row, which gives the caller the id it needs for later updates
        // or deletes.
        session << Sql::C7, useRef(groupId), into(c.cid), into(c.participants), into(c.updateTime), into(c.unread),
            into(c.lastMessage), into(c.lastSubject), into(c.lastAttachment), now;
    });
}

// Leads from a message to its conversation, as in deleteMailConvImpl: the two are tied by the
// participants string, not by a cid.
Data::KrConv DbManager::getConvByParticipantsImpl(Session& session, const std::string& participants)
{
    ConvColumns key;
    key.participants = participants;
    return lookUpConv("getConvByParticipantsImpl", key, [&](ConvColumns& c) {
        session << Sql::C8, useRef(participants), into(c.cid), into(c.updateTime), into(c.unread),
            into(c.lastMessage), into(c.lastSubject), into(c.lastAttachment), into(c.groupId), now;
    });
}

Data::KrConv DbManager::getConvByCid(const std::string& cid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getConvByCidImpl(session, cid);
}

Data::KrConv DbManager::getConvByGroupId(const std::string& groupId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getConvByGroupIdImpl(session, groupId);
}

Data::KrConv DbManager::getConvByParticipants(const std::string& participants)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getConvByParticipantsImpl(session, participants);
}

// Works in two steps, from cid to participants and from there to the count. With unread false it
// asks for the read messages, not for the total. An unknown conversation and a failed query both
// give 0.
uint32_t DbManager::getCountConv(const std::string& cid, bool unread)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    uint32_t count = 0;
    const Data::KrConv conv = getConvByCidImpl(session, cid);
    if (conv.isValid()) {
        try {
            Poco::Int64 read = unread ? 0 : 1, counted = 0;
            session << Sql::M22, useRef(conv.getParticipants()), use(read), into(counted), now;
            count = static_cast<uint32_t>(counted);
        } catch (const Poco::Exception& e) {
            DbLog::error("DbManager::getCountConv: Exception caught: " + e.displayText());
            count = 0;
        }
    }
    DbLog::debug(std::string("DbManager::getCountConv: [unread=") + DbLog::flag(unread) + "] = "
                 + std::to_string(count));
    return count;
}

// Removes the conversation row and leaves its messages alone. deleteMailConvImpl calls it once no
// message remains for the participants.
bool DbManager::deleteConvByCidImpl(Session& session, const std::string& cid)
{
    return DbSupport::deleteRow(session, "deleteConvByCidImpl", "cid", Sql::C5, cid);
}

} // namespace KorvelMessaging::Db
