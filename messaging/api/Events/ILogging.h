#pragma once

#include "common/Events/ILogging.h"
#include "messaging/api/Events/LoggingEventArgs.h"

namespace KorvelMessaging::Events {

using ILogging = Korvel::Shared::Events::ILogging<Library>;

} // namespace KorvelMessaging::Events
