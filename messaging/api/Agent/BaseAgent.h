#pragma once

#include "common/Agent/BaseAgent.h"

namespace KorvelMessaging::Agent {

using BaseAgent = Korvel::Shared::Agent::BaseAgent;
using BaseCommand = Korvel::Shared::Agent::BaseCommand;

} // namespace KorvelMessaging::Agent
