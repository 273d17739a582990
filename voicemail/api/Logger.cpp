#include "voicemail/api/Logger.h"

#include "voicemail/api/Translate.h"

namespace KorvelVisualVoicemail {

std::string Library::logLevelText(LogLevel level)
{
    return Utils::Translate::LogLevelToString(level);
}

} // namespace KorvelVisualVoicemail

template class Korvel::Shared::Events::EventArgsBase<KorvelVisualVoicemail::Library>;
template class Korvel::Shared::Events::LoggingEventArgs<KorvelVisualVoicemail::Library>;
template class Korvel::Shared::Events::ILogging<KorvelVisualVoicemail::Library>;
template class Korvel::Shared::Logging::Logger<KorvelVisualVoicemail::Library>;
