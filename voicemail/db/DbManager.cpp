#include "voicemail/db/DbManager.h"

#include "common/StoreFile.h"
#include "voicemail/db/DbSupport.h"
#include "voicemail/db/DbTestConnector.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SessionFactory.h>

namespace KorvelVisualVoicemail::Db {

namespace {

constexpr const char* Connector = "SQLite";
constexpr std::size_t ConnectionTimeoutSecs = 5;

std::string poolCounts(DbSessionPool& pool)
{
    return "capacity = " + std::to_string(pool.capacity()) + ", avail = " + std::to_string(pool.available())
        + ", allocated = " + std::to_string(pool.allocated()) + ", used = " + std::to_string(pool.used())
        + ", idle = " + std::to_string(pool.idle()) + ", dead = " + std::to_string(pool.dead());
}

} // namespace

DbManager* DbManager::getInstance()
{
    // Never destroyed: a run that outlived its client's deletion (which waits for the runs a bounded
    // time) may still reach the store while the process exits, after the static objects are gone.
    static DbManager* const instance = new DbManager();
    return instance;
}

void DbManager::deleteInstance()
{
    Log::info("DbManager::deleteInstance:");
    getInstance()->deletePool();
}

DbManager::DbManager()
{
    Log::info("DbManager::ctor:");
    Poco::Data::SQLite::Connector::registerConnector();
    Poco::Data::SessionFactory::instance().add(new DbTestConnector());
}

DbManager::~DbManager()
{
    Log::info("DbManager::dtor:");
    Poco::Data::SessionFactory::instance().remove(DbTestConnector::KEY);
    Poco::Data::SQLite::Connector::unregisterConnector();
}

bool DbManager::hasCryptoKey() const
{
    return !mCryptoKey.empty();
}

Enums::DbEncryptionState DbManager::getDbEncryptionState() const
{
    return mDbEncryptionState;
}

Korvel::Shared::StoreFile DbManager::storeFile() const
{
    return Korvel::Shared::StoreFile(mDbDirectory, DbFileName);
}

std::string DbManager::getDbPath() const
{
    return storeFile().sessionPath();
}

bool DbManager::existsDb(const std::string& suffix) const
{
    return storeFile().exists(suffix);
}

std::vector<std::string> DbManager::getTables(const std::string& key) const
{
    return storeFile().getTables(key);
}

void DbManager::initPool(const std::string& cryptoKey)
{
    Log::info("DbManager::initPool:");
    // Sessions open only when asked: the pool holds no connection while the check converts the file.
    // Commits go to a write-ahead log beside the file, synced when it is copied back (no fsync per
    // commit); a killed process still loses nothing committed.
    mPool = std::make_unique<DbSessionPool>(Connector, getDbPath(), cryptoKey, DbSessionPool::Journal::WriteAhead);
    mPool->setProperty("connectionTimeout", ConnectionTimeoutSecs);
}

void DbManager::deletePool()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::info("DbManager::deletePool:");
    if (mPool) {
        mPool->shutdown();
        mPool.reset();
    }
}

Poco::Data::Session DbManager::getDbSession()
{
    static Poco::Data::Session fallback = Poco::Data::SessionFactory::instance().create(DbTestConnector::KEY, "cs", 60);
    if (mBatchSession)
        return *mBatchSession;
    if (!mPool) {
        Log::error("DbManager::getDbSession: session pool shutdown");
        return fallback;
    }
    Log::debug("DbManager::getDbSession: before: " + poolCounts(*mPool));
    Poco::Data::Session session = mPool->get();
    Log::debug("DbManager::getDbSession: after: [" + DbSessionPool::handleText(session) + "] " + poolCounts(*mPool));
    return session;
}

DbManager::Batch::Batch(DbManager& store) : mStore(store)
{
    mStore.mMutex.lock();
    Poco::Data::Session session = mStore.getDbSession();
    try {
        if (session.isConnected()) {
            session.begin();
            mStore.mBatchSession = std::make_unique<Poco::Data::Session>(session);
            mStore.mBatchFailed = false;
            DbSupport::batchFailure = &mStore.mBatchFailed;
            mOpen = true;
        }
    } catch (const Poco::Exception& e) {
        Log::error("DbManager::Batch: Exception caught: " + e.displayText());
    }
    if (!mOpen)
        mStore.mMutex.unlock();
}

DbManager::Batch::~Batch()
{
    if (mOpen)
        end(false);
}

bool DbManager::Batch::commit()
{
    if (!mOpen)
        return false;
    const bool keep = !mStore.mBatchFailed;
    end(keep);
    return keep && !mStore.mBatchFailed;
}

void DbManager::Batch::end(bool keep)
{
    std::unique_ptr<Poco::Data::Session> session = std::move(mStore.mBatchSession);
    DbSupport::batchFailure = nullptr;
    try {
        if (keep)
            session->commit();
        else
            session->rollback();
    } catch (const Poco::Exception& e) {
        Log::error(std::string("DbManager::Batch: ") + (keep ? "commit" : "rollback") +
                   ": Exception caught: " + e.displayText());
        Korvel::Shared::rollbackQuietly(*session);
        mStore.mBatchFailed = true;
    }
    Log::debug(std::string("DbManager::Batch: ") + (keep && !mStore.mBatchFailed ? "committed" : "rolled back"));
    mOpen = false;
    mStore.mMutex.unlock();
}

} // namespace KorvelVisualVoicemail::Db
