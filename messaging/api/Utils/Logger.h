#pragma once

#include "common/Logging/Logger.h"
#include "messaging/api/Agent/BaseAgent.h"
#include "messaging/api/Events/ILogging.h"
#include "messaging/api/Library.h"

namespace KorvelMessaging::Agent {

using LoggingAgent = Korvel::Shared::Logging::LoggingAgent<Library>;
using LoggingCommand = Korvel::Shared::Logging::LoggingCommand<Library>;

} // namespace KorvelMessaging::Agent

namespace KorvelMessaging::Utils {

// The library's one logger (module "Messaging", version tag "[v2.0.7-3-g646b1f7] ").
using Logger = Korvel::Shared::Logging::Logger<Library>;

} // namespace KorvelMessaging::Utils

