#include "common/StoreLog.h"
#include "messaging/api/Utils/Logger.h"

// The shared session pool and file encryption log through this library's logger.
namespace KorvelMessaging::Db {

namespace {

const bool sinkInstalled =
    (Korvel::Shared::StoreLog::setSink(&Korvel::Shared::StoreLog::loggerSink<Utils::Logger>), true);

} // namespace

} // namespace KorvelMessaging::Db
