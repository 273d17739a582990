#include "messaging/api/Utils/Logger.h"

#include "messaging/api/Utils/Translate.h"

namespace KorvelMessaging {

std::string Library::logLevelText(LogLevel level)
{
    return Utils::Translate::LogLevelToString(level);
}

} // namespace KorvelMessaging

template class Korvel::Shared::Logging::Logger<KorvelMessaging::Library>;
