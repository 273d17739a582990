#include "common/StoreLog.h"
#include "voicemail/api/Logger.h"

// The shared session pool and file encryption log through this library's logger.
namespace KorvelVisualVoicemail {

namespace {

const bool sinkInstalled =
    (Korvel::Shared::StoreLog::setSink(&Korvel::Shared::StoreLog::loggerSink<Utils::Logger>), true);

} // namespace

} // namespace KorvelVisualVoicemail
