#include "common/DbSessionPool.h"

#include "common/DbCachingSession.h"
#include "common/StoreGuard.h"
#include "common/StoreLog.h"

#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>

#include <Poco/String.h>

#include <openssl/crypto.h>

#include <mutex>
#include <set>
#include <sstream>

using Korvel::Shared::StoreLog::Level;

namespace Korvel::Shared {

namespace {

// The pools not yet destroyed. Never destroyed itself: a pool may still be destroyed after the
// exit's destructors have run.
class OpenPools {
public:
    static OpenPools& instance()
    {
        static OpenPools* pools = new OpenPools;
        return *pools;
    }

    void add(DbSessionPool* pool)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPools.insert(pool);
    }

    void remove(DbSessionPool* pool)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPools.erase(pool);
    }

    // Shuts down every open pool none of whose sessions is in use (one in use is left alone: its
    // statement may be running on another thread). Quiet: the loggers may be gone by now.
    void shutDownIdle()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (DbSessionPool* pool : mPools) {
            try {
                if (pool->used() == 0)
                    pool->shutdown();
            } catch (...) {
            }
        }
    }

private:
    std::mutex mMutex;
    std::set<DbSessionPool*> mPools;
};

// POCO's SQLite sessions are opened through the caching connector, whose sessions keep their
// prepared statements and finalise them before their connection closes (DbCachingSession.h).
std::string pooledConnector(const std::string& connector)
{
    if (Poco::icompare(connector, "SQLite") != 0)
        return connector;
    CachingSessionImpl::registerConnector();
    return CachingSessionImpl::cachingConnectorName();
}

// Made right after a pool's janitor has started, and with it POCO's default thread pool: destroyed
// at exit before that thread pool, whose destructor waits 10 s for each thread still busy.
struct ShutDownAtExit {
    ~ShutDownAtExit() { OpenPools::instance().shutDownIdle(); }
};

} // namespace

DbSessionPool::DbSessionPool(const std::string& connector, const std::string& connectionString,
                             const std::string& key, Journal journal)
    : Poco::Data::SessionPool(pooledConnector(connector), connectionString, 1, 10, 120)
    , mKey(key)
    , mJournal(journal)
{
    static ShutDownAtExit shutDownAtExit;
    OpenPools::instance().add(this);
    StoreLog::logOrDefer(Level::Info, "DbSessionPool::ctor:");
}

DbSessionPool::~DbSessionPool()
{
    OpenPools::instance().remove(this);
    StoreLog::logOrDefer(Level::Info, "DbSessionPool::dtor:");
    OPENSSL_cleanse(mKey.data(), mKey.size());
}

void DbSessionPool::customizeSession(Poco::Data::Session& session)
{
    StoreLog::logOrDefer(Level::Info, "DbSessionPool::customizeSession: session = " + handleText(session)
                      + ", isConnected = " + (session.isConnected() ? "1" : "0"));
    applyKey(session, mKey, &mKeyMemo);
    if (mJournal == Journal::WriteAhead)
        useWriteAheadLog(session);
}

bool DbSessionPool::useWriteAheadLog(Poco::Data::Session& session)
{
    using namespace Poco::Data::Keywords;
    std::string mode;
    try {
        // A no-op once the file is in this mode; the first switch waits out other connections'
        // locks like any statement (the session's busy time-out).
        session << "PRAGMA journal_mode=WAL", into(mode), now;
        if (mode != "wal") {
            StoreLog::logOrDefer(Level::Warn, "DbSessionPool::customizeSession: journal_mode stays " + mode);
            return false;
        }
        // Per connection. Only safe with the write-ahead log: in rollback mode it could tear the file.
        session << "PRAGMA synchronous=NORMAL", now;
        return true;
    } catch (const Poco::Exception& e) {
        StoreLog::logOrDefer(Level::Warn, "DbSessionPool::customizeSession: no write-ahead log: " + e.displayText());
        return false;
    }
}

void DbSessionPool::applyKey(Poco::Data::Session& session, const std::string& key, StoreKeyMemo* memo)
{
    // The key goes to SQLCipher through its C call: no SQL text, nothing to quote.
    sqlite3* handle = Poco::Data::SQLite::Utility::dbHandle(session);
    if (!handle)
        throw Poco::Data::SQLite::SQLiteException("no connection to key");
    if (!key.empty()) {
        const int rc = keyStoreConnection(handle, key, memo);
        if (rc != 0)
            throw Poco::Data::SQLite::SQLiteException("keying the session failed", rc);
    }
    requireCipher(session);
}

std::string DbSessionPool::handleText(const Poco::Data::Session& session)
{
    return handleText(handleOf(session));
}

const void* DbSessionPool::handleOf(const Poco::Data::Session& session)
{
    return Poco::Data::SQLite::Utility::dbHandle(session);
}

std::string DbSessionPool::handleText(const void* handle)
{
    std::ostringstream text;
    text << handle;
    return text.str();
}

} // namespace Korvel::Shared
