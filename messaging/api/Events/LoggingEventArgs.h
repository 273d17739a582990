#pragma once

#include "common/Events/LoggingEventArgs.h"
#include "messaging/api/Events/EventArgsBase.h"

namespace KorvelMessaging::Events {

using LoggingEventArgs = Korvel::Shared::Events::LoggingEventArgs<Library>;

} // namespace KorvelMessaging::Events
