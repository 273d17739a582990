#include "common/StoreLog.h"
#include "messaging/api/Utils/Logger.h"

// The shared session pool and file encryption log through this library's logger.
namespace KorvelMessaging::Db {

namespace {

void toLogger(Korvel::Shared::StoreLog::Level level, const std::string& text, bool deferred)
{
    const auto logLevel = static_cast<Enums::LogLevel>(level);
    if (deferred)
        Utils::Logger::logOrDefer(logLevel, text);
    else
        Utils::Logger::getInstance().log(logLevel, text);
}

const bool sinkInstalled = (Korvel::Shared::StoreLog::setSink(&toLogger), true);

} // namespace

} // namespace KorvelMessaging::Db
