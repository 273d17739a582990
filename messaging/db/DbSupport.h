#pragma once

#include "messaging/db/DbLog.h"

#include <Poco/Data/Session.h>
#include <Poco/Exception.h>

#include <string>

// Small pieces that the store's operations share.
namespace KorvelMessaging::Db::DbSupport {

// Logs while the store opens: kept for the host's listener when none is registered yet.
inline void initLog(DbLog::Level level, const std::string& text)
{
    DbLog::deferred(level, text);
}

// Rolls back an open transaction; SQLite may already have ended it itself after an error.
inline void rollbackQuietly(Poco::Data::Session& session)
{
    try {
        if (session.isTransaction())
            session.rollback();
    } catch (const Poco::Exception&) {
    }
}

} // namespace KorvelMessaging::Db::DbSupport
