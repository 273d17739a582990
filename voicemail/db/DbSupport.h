#pragma once

#include "common/StoreTransaction.h"
#include "voicemail/api/Logger.h"
#include "voicemail/api/RecordText.h"
#include "voicemail/api/VoicemailLog.h"

#include <Poco/Data/Session.h>
#include <Poco/Exception.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

// Small pieces that the voicemail store's operations share.
namespace KorvelVisualVoicemail::Db::DbSupport {

using Korvel::Shared::rollbackQuietly;

using Data::RecordText::flag;

// Logs while the store opens: kept for the host's listener when none is registered yet.
inline void initLog(Enums::LogLevel level, const std::string& text)
{
    Utils::Logger::logOrDefer(level, text);
}

// Set on the thread of a DbManager::Batch under way: an operation's database error, turned into a
// fallback result below, makes that Batch roll back.
inline thread_local bool* batchFailure = nullptr;

// The common shape of a row operation: logs "DbManager::<function>: db session: connected = 1|0";
// when the session is connected runs body(session), turning a database exception into the Error
// line "DbManager::<function>: Exception caught: …" and the fallback result.
template <typename Result, typename Body>
Result onSession(Poco::Data::Session& session, const char* function, Result fallback, Body body)
{
    const std::string prefix = std::string("DbManager::") + function + ": ";
    const bool connected = session.isConnected();
    Log::debug(prefix + "db session: connected = " + flag(connected));
    if (!connected)
        return fallback;
    try {
        return body(session);
    } catch (const Poco::Exception& e) {
        Log::error(prefix + "Exception caught: " + e.displayText());
        if (batchFailure != nullptr)
            *batchFailure = true;
        return fallback;
    }
}

// The latest time a row may carry: SQLite integers are signed 64-bit.
constexpr std::uint64_t NoUpperBound = static_cast<std::uint64_t>(std::numeric_limits<Poco::Int64>::max());

// A time in seconds as SQLite stores it.
inline Poco::Int64 sqlTime(std::uint64_t secs)
{
    return static_cast<Poco::Int64>(std::min(secs, NoUpperBound));
}

// Runs work (returning a list of changes) in one transaction on session: committed when the list
// is not empty, rolled back when it is (work gave up) or when a database exception leaves work or
// the commit; the exception goes on to the caller. Inside a transaction already under way (a
// DbManager::Batch) work is a part of that one, which alone commits or rolls back.
template <typename Work>
auto inTransaction(Poco::Data::Session& session, Work work) -> decltype(work())
{
    if (session.isTransaction())
        return work();
    session.begin();
    try {
        auto changes = work();
        if (changes.empty())
            rollbackQuietly(session);
        else
            session.commit();
        return changes;
    } catch (const Poco::Exception&) {
        rollbackQuietly(session);
        throw;
    }
}

} // namespace KorvelVisualVoicemail::Db::DbSupport
