#pragma once

#include "common/Logging/Logger.h"
#include "messaging/api/Agent/BaseAgent.h"
#include "messaging/api/Events/ILogging.h"
#include "messaging/api/KorvelMessagingExport.h"
#include "messaging/api/Library.h"

namespace KorvelMessaging::Agent {

using LoggingAgent = Korvel::Shared::Logging::LoggingAgent<Library>;
using LoggingCommand = Korvel::Shared::Logging::LoggingCommand<Library>;

} // namespace KorvelMessaging::Agent

namespace KorvelMessaging::Utils {

// The library's one logger (module "Messaging", version tag "[v2.0.7-3-g646b1f7] ").
using Logger = Korvel::Shared::Logging::Logger<Library>;

} // namespace KorvelMessaging::Utils

// Made once, inside the library (Logger.cpp) and visible from it, so a program that loads the
// library reaches the library's own logger rather than making a copy of its own.
extern template class KORVEL_MESSAGING_API Korvel::Shared::Logging::Logger<KorvelMessaging::Library>;
