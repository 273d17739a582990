#pragma once

#include "common/StoreTransaction.h"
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
