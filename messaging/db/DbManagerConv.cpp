#include "messaging/db/DbManager.h"

#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"

#include <Poco/Exception.h>

using namespace Poco::Data::Keywords;

namespace KorvelMessaging::Db {

namespace {

// " ASC"/" DESC", then " LIMIT n" when limit > 0: the only texts joined into the listing statements.
std::string orderAndLimit(bool ascending, int32_t limit)
{
    std::string text = ascending ? " ASC" : " DESC";
    if (limit > 0)
        text += " LIMIT " + std::to_string(limit);
    return text;
}

} // namespace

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
        list.clear();
    }
    DbLog::debug("DbManager::getConv: size = " + std::to_string(list.size()));
    return list;
}

// The three single-row lookups share one scheme: the key field is set from the argument, the other
// seven from the one row found (they stay empty when none is).
Data::KrConv DbManager::getConvByCidImpl(Session& session, const std::string& cid)
{
    Data::KrConv conv;
    try {
        std::string participants, lastMessage, lastSubject, groupId;
        Poco::Int64 updateTime = 0, unread = 0, lastAttachment = 0;
        session << Sql::C6, useRef(cid), into(participants), into(updateTime), into(unread), into(lastMessage),
            into(lastSubject), into(lastAttachment), into(groupId), now;
        conv.setId(cid);
        conv.setParticipants(participants);
        conv.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        conv.setUnreadCount(static_cast<uint32_t>(unread));
        conv.setLastMessage(lastMessage);
        conv.setLastSubject(lastSubject);
        conv.setLastAttachment(lastAttachment != 0);
        conv.setGroupId(groupId);
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getConvByCidImpl: Exception caught: " + e.displayText());
        conv = Data::KrConv();
    }
    DbLog::debugLazy([&] { return "DbManager::getConvByCidImpl: krConv = " + conv.toString(); });
    return conv;
}

// An empty group id is no key: it would match every conversation that has none yet.
Data::KrConv DbManager::getConvByGroupIdImpl(Session& session, const std::string& groupId)
{
    Data::KrConv conv;
    if (groupId.empty()) {
        DbLog::debugLazy([&] { return "DbManager::getConvByGroupIdImpl: krConv = " + conv.toString(); });
        return conv;
    }
    try {
        std::string cid, participants, lastMessage, lastSubject;
        Poco::Int64 updateTime = 0, unread = 0, lastAttachment = 0;
        session << Sql::C7, useRef(groupId), into(cid), into(participants), into(updateTime), into(unread),
            into(lastMessage), into(lastSubject), into(lastAttachment), now;
        conv.setId(cid);
        conv.setParticipants(participants);
        conv.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        conv.setUnreadCount(static_cast<uint32_t>(unread));
        conv.setLastMessage(lastMessage);
        conv.setLastSubject(lastSubject);
        conv.setLastAttachment(lastAttachment != 0);
        conv.setGroupId(groupId);
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getConvByGroupIdImpl: Exception caught: " + e.displayText());
        conv = Data::KrConv();
    }
    DbLog::debugLazy([&] { return "DbManager::getConvByGroupIdImpl: krConv = " + conv.toString(); });
    return conv;
}

Data::KrConv DbManager::getConvByParticipantsImpl(Session& session, const std::string& participants)
{
    Data::KrConv conv;
    try {
        std::string cid, lastMessage, lastSubject, groupId;
        Poco::Int64 updateTime = 0, unread = 0, lastAttachment = 0;
        session << Sql::C8, useRef(participants), into(cid), into(updateTime), into(unread), into(lastMessage),
            into(lastSubject), into(lastAttachment), into(groupId), now;
        conv.setId(cid);
        conv.setParticipants(participants);
        conv.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        conv.setUnreadCount(static_cast<uint32_t>(unread));
        conv.setLastMessage(lastMessage);
        conv.setLastSubject(lastSubject);
        conv.setLastAttachment(lastAttachment != 0);
        conv.setGroupId(groupId);
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getConvByParticipantsImpl: Exception caught: " + e.displayText());
        conv = Data::KrConv();
    }
    DbLog::debugLazy([&] { return "DbManager::getConvByParticipantsImpl: krConv = " + conv.toString(); });
    return conv;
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

bool DbManager::deleteConvByCidImpl(Session& session, const std::string& cid)
{
    DbLog::debugLazy([&] { return "DbManager::deleteConvByCidImpl: cid = " + cid; });
    bool deleted = false;
    try {
        session << Sql::C5, useRef(cid), now;
        deleted = true;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::deleteConvByCidImpl: Exception caught: " + e.displayText());
    }
    DbLog::debugLazy([&] { return std::string("DbManager::deleteConvByCidImpl: deleted = ") + DbLog::flag(deleted); });
    return deleted;
}

} // namespace KorvelMessaging::Db
