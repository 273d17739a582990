#include "messaging/db/DbManager.h"

#include "common/FilePaths.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Poco::Data::Keywords;
using KorvelMessaging::Db::DbLog::Level;
using KorvelMessaging::Db::DbSupport::initLog;
using KorvelMessaging::Db::DbSupport::rollbackQuietly;

namespace KorvelMessaging::Db {

namespace {

constexpr const char* Connector = "SQLite";
constexpr std::size_t ConnectionTimeoutSecs = 5;

std::string quoteIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// Column test: true when the table has the column.
bool hasColumn(Poco::Data::Session& session, const std::string& table, const std::string& column)
{
    try {
        session << "SELECT " + column + " FROM " + table + " LIMIT 1", now;
        return true;
    } catch (const Poco::Exception&) {
        return false;
    }
}

bool hasTable(Poco::Data::Session& session, const std::string& table)
{
    int count = 0;
    std::string name = table;
    session << "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?", use(name), into(count), now;
    return count > 0;
}

std::vector<std::string> columnsOf(Poco::Data::Session& session, const std::string& table)
{
    Poco::Data::Statement statement = (session << "PRAGMA table_info(" + quoteIdentifier(table) + ")", now);
    Poco::Data::RecordSet rows(statement);
    std::vector<std::string> names;
    for (std::size_t row = 0; row < rows.rowCount(); ++row)
        names.push_back(rows.value("name", row).convert<std::string>());
    return names;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Runs work in one transaction: all of it or nothing stays. Returns the failure's text, empty on
// success.
std::string inTransaction(Poco::Data::Session& session, const std::function<void()>& work)
{
    try {
        session.begin();
        work();
        session.commit();
        return {};
    } catch (const Poco::Exception& e) {
        rollbackQuietly(session);
        return e.displayText();
    }
}

// One step that brings an older table to the current format.
struct Upgrade {
    const char* words;
    std::function<bool(Poco::Data::Session&)> needed;
    std::vector<std::string> statements;
};

std::vector<Upgrade> upgrades()
{
    return {
        {"converting KrMail, HasAttachments to Attachments",
         [](Poco::Data::Session& s) { return !hasColumn(s, "KrMail", "Attachments"); },
         {"ALTER TABLE KrMail RENAME TO KrMail_Orig", Sql::M1,
          "INSERT INTO KrMail(Mid, MessageId, XMessageId, DeletePending, Body, Participants, MailFrom, MailTo, "
          "Subject, InitialTimeSecs, UpdateTimeSecs, SendState, DeliveryStatus, Read, Uid, PrimaryXmcr, SecondaryXmcr) "
          "SELECT Mid, MessageId, XMessageId, DeletePending, Body, Participants, MailFrom, MailTo, Subject, "
          "InitialTimeSecs, UpdateTimeSecs, SendState, DeliveryStatus, Read, Uid, PrimaryXmcr, SecondaryXmcr "
          "FROM KrMail_Orig",
          "UPDATE KrMail SET Attachments=''", "DROP TABLE KrMail_Orig"}},
        {"clearing KrMail, XMessageId null values",
         [](Poco::Data::Session& s) {
             try {
                 std::string value;
                 s << std::string("SELECT XMessageId FROM KrMail WHERE ") + Sql::XMessageIdNullCondition + " LIMIT 1",
                     into(value), now;
                 return !value.empty();
             } catch (const Poco::Exception&) {
                 return false;
             }
         },
         {std::string("UPDATE KrMail SET XMessageId='' WHERE ") + Sql::XMessageIdNullCondition}},
        {"extending KrMail, MessageSource",
         [](Poco::Data::Session& s) { return !hasColumn(s, "KrMail", "MessageSource"); },
         {"ALTER TABLE KrMail RENAME TO KrMail_Orig", Sql::M1,
          "INSERT INTO KrMail(Mid, MessageId, XMessageId, DeletePending, Body, Participants, MailFrom, MailTo, "
          "Subject, InitialTimeSecs, UpdateTimeSecs, SendState, DeliveryStatus, Attachments, Read, Uid, PrimaryXmcr, "
          "SecondaryXmcr) SELECT Mid, MessageId, XMessageId, DeletePending, Body, Participants, MailFrom, MailTo, "
          "Subject, InitialTimeSecs, UpdateTimeSecs, SendState, DeliveryStatus, Attachments, Read, Uid, PrimaryXmcr, "
          "SecondaryXmcr FROM KrMail_Orig",
          "UPDATE KrMail SET MessageSource='9'", "DROP TABLE KrMail_Orig"}},
        {"extending KrAttach, ThumbnailContentType/ThumbnailPath/ThumbnailFilename/ThumbnailSize",
         [](Poco::Data::Session& s) { return !hasColumn(s, "KrAttach", "ThumbnailContentType"); },
         {"ALTER TABLE KrAttach RENAME TO KrAttach_Orig", Sql::A1,
          "INSERT INTO KrAttach(Aid, MessageId, ContentId, ContentLocation, ContentType, Path, Filename, Size, Uid) "
          "SELECT Aid, MessageId, ContentId, ContentLocation, ContentType, Path, Filename, Size, Uid FROM KrAttach_Orig",
          "UPDATE KrAttach SET ThumbnailContentType='', ThumbnailPath='', ThumbnailFilename='', ThumbnailSize=0",
          "DROP TABLE KrAttach_Orig"}},
        {"extending QroConfig, MsgStorageType/MsgStorageNimTimeMillis/MsgStorageNimId/MsgStorageNimDeviceId/"
         "MsgStorageNimDevicePassword/MsgStorageNimDevicePasswordExpiresTimeMillis/MsgStorageNimLastEventTimeMillis/"
         "MsgStorageNimApiBaseUri/MsgStorageNimMqttBaseUri/MsgStorageNimSyncBaseUri/MsgStorageNimLastConfigTimeMillis",
         [](Poco::Data::Session& s) { return !hasColumn(s, "QroConfig", "MsgStorageType"); },
         {"ALTER TABLE QroConfig RENAME TO QroConfig_Orig", Sql::Q1,
          "INSERT INTO QroConfig(Mdn, LoginToken) SELECT Mdn, LoginToken FROM QroConfig_Orig",
          "UPDATE QroConfig SET MsgStorageType='MSA', MsgStorageNimTimeMillis=-1, MsgStorageNimId='', "
          "MsgStorageNimDeviceId='', MsgStorageNimDevicePassword='', MsgStorageNimDevicePasswordExpiresTimeMillis=-1, "
          "MsgStorageNimLastEventTimeMillis=-1, MsgStorageNimApiBaseUri='', MsgStorageNimMqttBaseUri='', "
          "MsgStorageNimSyncBaseUri='', MsgStorageNimLastConfigTimeMillis=-1",
          "DROP TABLE QroConfig_Orig"}},
        {"extending KrAttach, DownloadUrl",
         [](Poco::Data::Session& s) { return !hasColumn(s, "KrAttach", "DownloadUrl"); },
         {"ALTER TABLE KrAttach RENAME TO KrAttach_Orig", Sql::A1,
          "INSERT INTO KrAttach(Aid, MessageId, ContentId, ContentLocation, ContentType, Path, Filename, Size, "
          "ThumbnailContentType, ThumbnailPath, ThumbnailFilename, ThumbnailSize, Uid) SELECT Aid, MessageId, "
          "ContentId, ContentLocation, ContentType, Path, Filename, Size, ThumbnailContentType, ThumbnailPath, "
          "ThumbnailFilename, ThumbnailSize, Uid FROM KrAttach_Orig",
          "UPDATE KrAttach SET DownloadUrl=''", "DROP TABLE KrAttach_Orig"}},
        {"extending KrConv, GroupId",
         [](Poco::Data::Session& s) { return !hasColumn(s, "KrConv", "GroupId"); },
         {"ALTER TABLE KrConv RENAME TO KrConv_Orig", Sql::C1,
          "INSERT INTO KrConv(Cid, Participants, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, "
          "LastAttachment) SELECT Cid, Participants, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, "
          "LastAttachment FROM KrConv_Orig",
          "UPDATE KrConv SET GroupId=''", "DROP TABLE KrConv_Orig"}},
    };
}

// A table whose upgrade was cut short by an earlier version (rows left in "<table>_Orig").
struct InterruptedUpgrade {
    const char* table;
    const char* key; // primary key column; empty for the single-row QroConfig
    // Values the upgrades give to columns that the old table lacks, as SQL literals.
    std::vector<std::pair<const char*, const char*>> defaults;
};

const std::vector<InterruptedUpgrade>& interruptedUpgrades()
{
    static const std::vector<InterruptedUpgrade> list{
        {"QroConfig", "",
         {{"MsgStorageType", "'MSA'"}, {"MsgStorageNimTimeMillis", "-1"}, {"MsgStorageNimId", "''"},
          {"MsgStorageNimDeviceId", "''"}, {"MsgStorageNimDevicePassword", "''"},
          {"MsgStorageNimDevicePasswordExpiresTimeMillis", "-1"}, {"MsgStorageNimLastEventTimeMillis", "-1"},
          {"MsgStorageNimApiBaseUri", "''"}, {"MsgStorageNimMqttBaseUri", "''"}, {"MsgStorageNimSyncBaseUri", "''"},
          {"MsgStorageNimLastConfigTimeMillis", "-1"}}},
        {"KrMail", "Mid", {{"Attachments", "''"}, {"MessageSource", "'9'"}}},
        {"KrAttach", "Aid",
         {{"ThumbnailContentType", "''"}, {"ThumbnailPath", "''"}, {"ThumbnailFilename", "''"},
          {"ThumbnailSize", "0"}, {"DownloadUrl", "''"}}},
        {"KrConv", "Cid", {{"GroupId", "''"}}},
    };
    return list;
}

} // namespace

std::atomic<DbManager*> DbManager::sInstance{nullptr};
std::mutex DbManager::sInstanceMutex;

DbManager* DbManager::getInstance()
{
    if (DbManager* instance = sInstance.load(std::memory_order_acquire))
        return instance;
    // Two threads asking first make one manager.
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    DbManager* instance = sInstance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new DbManager();
        sInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void DbManager::deleteInstance()
{
    DbManager* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(sInstanceMutex);
        instance = sInstance.exchange(nullptr, std::memory_order_acq_rel);
    }
    if (!instance)
        return;
    DbLog::info("DbManager::deleteInstance:");
    delete instance;
}

DbManager::DbManager()
{
    Poco::Data::SQLite::Connector::registerConnector();
}

DbManager::~DbManager()
{
    DbLog::info("DbManager::dtor:");
    if (mPool) {
        mPool->shutdown();
        mPool.reset();
    }
    Poco::Data::SQLite::Connector::unregisterConnector();
}

bool DbManager::hasCryptoKey() const
{
    return !mCryptoKey.empty();
}

DbEncryptResult DbManager::getDbEncryptResult() const
{
    return mDbEncryptResult;
}

Korvel::Shared::StoreFile DbManager::storeFile() const
{
    return Korvel::Shared::StoreFile(mDbDirectory, DbFileName);
}

namespace {

// The pool's counters at one moment, as getDbSession's log lines show them.
struct PoolCounters {
    int capacity, available, allocated, used, idle, dead;

    static PoolCounters of(DbSessionPool& pool)
    {
        // In the order the line shows them, each read once.
        PoolCounters c{};
        c.capacity = pool.capacity();
        c.available = pool.available();
        c.allocated = pool.allocated();
        c.used = pool.used();
        c.idle = pool.idle();
        c.dead = pool.dead();
        return c;
    }

    std::string text() const
    {
        return "capacity = " + std::to_string(capacity) + ", avail = " + std::to_string(available) +
               ", allocated = " + std::to_string(allocated) + ", used = " + std::to_string(used) +
               ", idle = " + std::to_string(idle) + ", dead = " + std::to_string(dead);
    }
};

} // namespace

Poco::Data::Session DbManager::getDbSession()
{
    // A manager made after the client's went (by a late caller) has no store to hand out.
    if (!mPool) {
        DbLog::error("DbManager::getDbSession: DbManager not initialised");
        throw std::logic_error("DbManager not initialised");
    }
    // The pool's counters are read when each line is written; while no listener is registered the
    // lines are kept with the numbers and their texts made only if a listener comes for them.
    if (DbLog::deferredDebugOn()) {
        DbLog::deferredBuilt(Level::Debug, [counters = PoolCounters::of(*mPool)] {
            return "DbManager::getDbSession: before: " + counters.text();
        });
    }
    Poco::Data::Session session = mPool->get();
    if (DbLog::deferredDebugOn()) {
        DbLog::deferredBuilt(Level::Debug, [handle = DbSessionPool::handleOf(session),
                                            counters = PoolCounters::of(*mPool)] {
            return "DbManager::getDbSession: after: [" + DbSessionPool::handleText(handle) + "] " + counters.text();
        });
    }
    return session;
}

bool DbManager::init(const std::string& directory, const std::string& key)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDbDirectory = directory;
    mCryptoKey = key;
    if (mPool)
        mPool->shutdown();
    mPool = std::make_unique<DbSessionPool>(Connector, storeFile().sessionPath(), key,
                                            DbSessionPool::Journal::WriteAhead);
    mPool->setProperty("connectionTimeout", ConnectionTimeoutSecs);

    // An encrypted store's key is checked on the pool's first session, which the checks below
    // then take again: the key is derived once. In any other state that session goes with its pool.
    bool pooledCheck = false;
    const auto renewPool = [this, &key, &pooledCheck] {
        pooledCheck = false;
        mPool->shutdown();
        mPool = std::make_unique<DbSessionPool>(Connector, storeFile().sessionPath(), key,
                                                DbSessionPool::Journal::WriteAhead);
        mPool->setProperty("connectionTimeout", ConnectionTimeoutSecs);
    };
    mDbEncryptResult = storeFile().verifyEncryptDb(
        key,
        [this, &pooledCheck] {
            // Restricted before the pool opens the file: opening and closing it here while a
            // connection of this process has it open would drop that connection's locks.
            storeFile().restrictToOwner();
            pooledCheck = true;
            return mPool->get();
        },
        renewPool);
    if (pooledCheck && mDbEncryptResult != Korvel::Shared::StoreEncryptionState::Ok)
        renewPool();
    const std::string stateText = "DbManager::init: dbEncryptionState = " + DbEncryptResultToString(mDbEncryptResult);
    if (!isDbEncryptSuccess(mDbEncryptResult)) {
        initLog(Level::Error, stateText);
        return false;
    }
    initLog(Level::Info, stateText);
    if (key.empty())
        initLog(Level::Warn, "DbManager::init: no CryptoKey: the store and the attachment files are not encrypted");
    if (!pooledCheck)
        storeFile().restrictToOwner();

    Poco::Data::Session session = getDbSession();
    finishInterruptedUpgradesImpl(session);
    createTablesImpl(session);
    upgradeTablesImpl(session);
    createIndexesImpl(session);
    if (!key.empty())
        encryptAttachFilesImpl(session);
    else
        restrictAttachFilesImpl(session);
    return true;
}

void DbManager::createTablesImpl(Poco::Data::Session& session)
{
    try {
        session << Sql::Q1, now;
        int count = 0;
        session << Sql::Q2, into(count), now;
        if (count == 0) {
            int key = Sql::ConfigKey;
            std::string empty, msa = "MSA";
            Poco::Int64 none = -1;
            session << Sql::Q3, use(key), use(empty), use(empty), use(msa), use(none), use(empty), use(empty),
                use(empty), use(none), use(none), use(empty), use(empty), use(empty), use(none), now;
        }
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::init: Exception caught initializing QroConfig table: " + e.displayText());
    }
    try {
        session << Sql::I1, now;
        int count = 0;
        session << Sql::I2, into(count), now;
        if (count == 0) {
            int key = Sql::ConfigKey;
            std::string maxLastUid = "0";
            Poco::Int64 zero = 0;
            session << Sql::I3, use(key), use(maxLastUid), use(zero), use(zero), now;
        }
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::init: Exception caught initializing ImapConfig table: " + e.displayText());
    }
    const std::pair<const char*, const char*> tables[] = {
        {Sql::M1, "KrMail"}, {Sql::C1, "KrConv"}, {Sql::A1, "KrAttach"}, {Sql::A30, "KrAttachRefused"},
        {Sql::M40, "KrMailPublished"}};
    for (const auto& [statement, table] : tables) {
        try {
            session << statement, now;
        } catch (const Poco::Exception& e) {
            initLog(Level::Error,
                    std::string("DbManager::init: Exception caught initializing ") + table + " table: " + e.displayText());
        }
    }
}

// After the upgrades, which rebuild tables (a rebuilt table has no index). Indexes hold no data of
// their own: a store without them (an earlier version's) reads the same, only slower.
void DbManager::createIndexesImpl(Poco::Data::Session& session)
{
    for (const char* statement : {Sql::M23, Sql::M24, Sql::M26, Sql::C10}) {
        try {
            session << statement, now;
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, std::string("DbManager::init: Exception caught creating an index: ") + e.displayText());
        }
    }
}

// Each upgrade runs in one transaction: when a statement fails, the table stays as it was (and the
// upgrade is tried again at the next start) instead of leaving its rows behind in "<table>_Orig".
void DbManager::upgradeTablesImpl(Poco::Data::Session& session)
{
    for (const Upgrade& upgrade : upgrades()) {
        if (!upgrade.needed(session)) {
            initLog(Level::Info, std::string("DbManager::init: NOT ") + upgrade.words);
            continue;
        }
        initLog(Level::Info, std::string("DbManager::init: ") + upgrade.words);
        const std::string failure = inTransaction(session, [&] {
            for (const std::string& statement : upgrade.statements)
                session << statement, now;
        });
        if (!failure.empty())
            initLog(Level::Error, std::string("DbManager::init: Exception caught ") + upgrade.words + ": " + failure);
    }
}

// Earlier versions ran an upgrade statement by statement: a failure after the rename left the rows
// in "<table>_Orig" beside a new table. Bring those rows back before anything else touches the
// tables: restore the old table when no new one exists, else copy the rows that the new table does
// not have yet (with the values the upgrade gives to new columns) and drop the leftover.
void DbManager::finishInterruptedUpgradesImpl(Poco::Data::Session& session)
{
    for (const InterruptedUpgrade& upgrade : interruptedUpgrades()) {
        const std::string table = upgrade.table;
        const std::string orig = table + "_Orig";
        try {
            if (!hasTable(session, orig))
                continue;
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, "DbManager::init: Exception caught looking for " + orig + ": " + e.displayText());
            continue;
        }
        initLog(Level::Info, "DbManager::init: finishing interrupted upgrade of " + table);
        const std::string failure = inTransaction(session, [&] {
            if (!hasTable(session, table)) {
                session << "ALTER TABLE " + orig + " RENAME TO " + table, now;
                return;
            }
            const std::vector<std::string> newColumns = columnsOf(session, table);
            const std::vector<std::string> oldColumns = columnsOf(session, orig);
            std::string targets, values;
            auto add = [&](const std::string& column, const std::string& value) {
                targets += (targets.empty() ? "" : ", ") + quoteIdentifier(column);
                values += (values.empty() ? "" : ", ") + value;
            };
            for (const std::string& column : newColumns)
                if (contains(oldColumns, column) && (*upgrade.key || column != "Key"))
                    add(column, quoteIdentifier(column));
            for (const auto& [column, value] : upgrade.defaults) {
                if (contains(oldColumns, column) || !contains(newColumns, column))
                    continue;
                // Rows that also lacked Attachments came from the oldest format, which never
                // received a message source.
                if (table == "KrMail" && std::string(column) == "MessageSource" && !contains(oldColumns, "Attachments"))
                    continue;
                add(column, value);
            }
            if (*upgrade.key) {
                const std::string key = quoteIdentifier(upgrade.key);
                session << "INSERT INTO " + table + " (" + targets + ") SELECT " + values + " FROM " + orig + " WHERE "
                        + key + " NOT IN (SELECT " + key + " FROM " + table + ")",
                    now;
            } else {
                // The account row: take the old one unless the new row already holds an account.
                int key = Sql::ConfigKey;
                int held = 0;
                session << "SELECT COUNT(*) FROM QroConfig WHERE Key = ? AND (IFNULL(Mdn, '') <> '' OR "
                           "IFNULL(LoginToken, '') <> '')",
                    use(key), into(held), now;
                if (held == 0) {
                    session << "DELETE FROM QroConfig WHERE Key = ?", use(key), now;
                    session << "INSERT INTO QroConfig (Key, " + targets + ") SELECT ?, " + values + " FROM " + orig
                            + " LIMIT 1",
                        use(key), now;
                }
            }
            session << "DROP TABLE " + orig, now;
        });
        if (!failure.empty())
            initLog(Level::Error, "DbManager::init: Exception caught finishing upgrade of " + table + ": " + failure);
    }
}

} // namespace KorvelMessaging::Db
