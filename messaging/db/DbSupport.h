#pragma once

#include "common/StoreTransaction.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbLog.h"

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>

#include <string>

// Small pieces that the store's operations share.
namespace KorvelMessaging::Db::DbSupport {

// Logs while the store opens: kept for the host's listener when none is registered yet.
inline void initLog(DbLog::Level level, const std::string& text)
{
    DbLog::deferred(level, text);
}

using Korvel::Shared::rollbackQuietly;

// The existence test of a keyed row (a statement that yields 1 or 0 for the bound key), logged
// under the operation's name; false after a database failure.
inline bool existsRow(Poco::Data::Session& session, const char* operation, const char* statement,
                      const std::string& key)
{
    using namespace Poco::Data::Keywords;
    Poco::Int64 found = 0;
    try {
        session << statement, useRef(key), into(found), now;
    } catch (const Poco::Exception& e) {
        DbLog::error(std::string("DbManager::") + operation + ": Exception caught: " + e.displayText());
        found = 0;
    }
    // A key may be a download URL, whose query the log does not show.
    DbLog::debugLazy([&] {
        return std::string("DbManager::") + operation + ": [" + MessagingUtils::UrlForLog(key) + "] = " +
               DbLog::flag(found == 1);
    });
    return found == 1;
}

// One row deletion by its key: logs "<key name> = <key>", deletes, and reports whether the
// statement ran (also when no row matched).
inline bool deleteRow(Poco::Data::Session& session, const char* operation, const char* keyName, const char* statement,
                      const std::string& key)
{
    using namespace Poco::Data::Keywords;
    DbLog::debugLazy([&] { return std::string("DbManager::") + operation + ": " + keyName + " = " + key; });
    bool deleted = false;
    try {
        session << statement, useRef(key), now;
        deleted = true;
    } catch (const Poco::Exception& e) {
        DbLog::error(std::string("DbManager::") + operation + ": Exception caught: " + e.displayText());
    }
    DbLog::debugLazy([&] { return std::string("DbManager::") + operation + ": deleted = " + DbLog::flag(deleted); });
    return deleted;
}

// Runs one writing statement (the caller binds its values and the row key); false on a database
// failure, which is logged under the operation's name.
template <class Bind>
bool runUpdate(Poco::Data::Session& session, const char* operation, const char* statement, Bind bind)
{
    try {
        Poco::Data::Statement update(session);
        update << statement;
        bind(update);
        update.execute();
        return true;
    } catch (const Poco::Exception& e) {
        DbLog::error(std::string("DbManager::") + operation + ": Exception caught: " + e.displayText());
        return false;
    }
}

} // namespace KorvelMessaging::Db::DbSupport
