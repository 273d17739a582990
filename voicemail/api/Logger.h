#pragma once

#include "common/Logging/Logger.h"
#include "voicemail/api/ILogging.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/Library.h"

namespace KorvelVisualVoicemail::Agent {

using BaseAgent = Korvel::Shared::Agent::BaseAgent;
using BaseCommand = Korvel::Shared::Agent::BaseCommand;
using LoggingAgent = Korvel::Shared::Logging::LoggingAgent<Library>;
using LoggingCommand = Korvel::Shared::Logging::LoggingCommand<Library>;

} // namespace KorvelVisualVoicemail::Agent

namespace KorvelVisualVoicemail::Utils {

// The library's one logger: module "VisualVoicemail", its own version tag, no push-channel hook.
// Its lines reach only the listener registered with this library.
using Logger = Korvel::Shared::Logging::Logger<Library>;

} // namespace KorvelVisualVoicemail::Utils

// Made once, inside the library; the library's own test program reaches the same instance.
extern template class KORVEL_VVM_INTERNAL_API Korvel::Shared::Logging::Logger<KorvelVisualVoicemail::Library>;
