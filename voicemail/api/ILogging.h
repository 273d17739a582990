#pragma once

#include "common/Events/ILogging.h"
#include "voicemail/api/LoggingEventArgs.h"

namespace KorvelVisualVoicemail::Events {

// The host's listener of this library's log lines.
using ILogging = Korvel::Shared::Events::ILogging<Library>;

} // namespace KorvelVisualVoicemail::Events

extern template class KORVEL_VVM_API Korvel::Shared::Events::ILogging<KorvelVisualVoicemail::Library>;
