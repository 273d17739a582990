#pragma once

#include "common/StoreTransaction.h"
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

using Korvel::Shared::rollbackQuietly;

} // namespace KorvelMessaging::Db::DbSupport
