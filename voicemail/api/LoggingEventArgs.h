#pragma once

#include "common/Events/LoggingEventArgs.h"
#include "voicemail/api/EventArgsBase.h"

namespace KorvelVisualVoicemail::Events {

// One log line for the host: its time in seconds since 1970, its level and its text.
using LoggingEventArgs = Korvel::Shared::Events::LoggingEventArgs<Library>;

} // namespace KorvelVisualVoicemail::Events

extern template class KORVEL_VVM_API Korvel::Shared::Events::LoggingEventArgs<KorvelVisualVoicemail::Library>;
