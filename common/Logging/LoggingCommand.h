#pragma once

#include "common/Agent/BaseCommand.h"
#include "common/Events/LoggingEventArgs.h"

namespace Korvel::Shared::Logging {

// One log line on its way to the host's listener.
template <class Library>
class LoggingCommand : public Agent::BaseCommand {
public:
    using Args = Events::LoggingEventArgs<Library>;

    explicit LoggingCommand(const Args& args) : mArgs(args) {}

    Args getArgs() const { return mArgs; }

private:
    Args mArgs;
};

} // namespace Korvel::Shared::Logging
