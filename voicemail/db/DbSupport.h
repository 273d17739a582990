#pragma once

#include "common/StoreTransaction.h"
#include "voicemail/api/Logger.h"
#include "voicemail/api/VoicemailLog.h"

#include <Poco/Data/Session.h>
#include <Poco/Exception.h>

#include <string>

// Small pieces that the voicemail store's operations share.
namespace KorvelVisualVoicemail::Db::DbSupport {

using Korvel::Shared::rollbackQuietly;

inline const char* flag(bool value)
{
    return value ? "1" : "0";
}

// Logs while the store opens: kept for the host's listener when none is registered yet.
inline void initLog(Enums::LogLevel level, const std::string& text)
{
    Utils::Logger::logOrDefer(level, text);
}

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
        return fallback;
    }
}

} // namespace KorvelVisualVoicemail::Db::DbSupport
