#pragma once

#include "common/Events/EventArgsBase.h"
#include "messaging/api/Library.h"

namespace KorvelMessaging::Events {

using EventArgsBase = Korvel::Shared::Events::EventArgsBase<Library>;

} // namespace KorvelMessaging::Events
