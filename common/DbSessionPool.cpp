#include "common/DbSessionPool.h"

#include "common/StoreGuard.h"
#include "common/StoreLog.h"

#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>

#include <openssl/crypto.h>

#include <sstream>

// SQLCipher's keying call; its header declares it only for builds that define SQLITE_HAS_CODEC.
extern "C" int sqlite3_key(sqlite3* db, const void* key, int keyLength);

using Korvel::Shared::StoreLog::Level;

namespace Korvel::Shared {

DbSessionPool::DbSessionPool(const std::string& connector, const std::string& connectionString,
                             const std::string& key)
    : Poco::Data::SessionPool(connector, connectionString, 1, 10, 120)
    , mKey(key)
{
    StoreLog::log(Level::Info, "DbSessionPool::ctor:");
}

DbSessionPool::~DbSessionPool()
{
    StoreLog::log(Level::Info, "DbSessionPool::dtor:");
    OPENSSL_cleanse(mKey.data(), mKey.size());
}

void DbSessionPool::customizeSession(Poco::Data::Session& session)
{
    StoreLog::log(Level::Info, "DbSessionPool::customizeSession: session = " + handleText(session)
                      + ", isConnected = " + (session.isConnected() ? "1" : "0"));
    applyKey(session, mKey);
}

void DbSessionPool::applyKey(Poco::Data::Session& session, const std::string& key)
{
    // The key goes to SQLCipher through its C call: no SQL text, nothing to quote.
    sqlite3* handle = Poco::Data::SQLite::Utility::dbHandle(session);
    if (!handle)
        throw Poco::Data::SQLite::SQLiteException("no connection to key");
    if (!key.empty()) {
        const int rc = sqlite3_key(handle, key.data(), static_cast<int>(key.size()));
        if (rc != 0)
            throw Poco::Data::SQLite::SQLiteException("keying the session failed", rc);
    }
    requireCipher(session);
}

std::string DbSessionPool::handleText(const Poco::Data::Session& session)
{
    std::ostringstream text;
    text << static_cast<const void*>(Poco::Data::SQLite::Utility::dbHandle(session));
    return text.str();
}

} // namespace Korvel::Shared
