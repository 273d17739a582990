#pragma once

#include <Poco/Notification.h>

namespace Korvel::Shared::Agent {

// Base of the commands an agent carries out. A command is reference counted: the queue holds a
// reference while it waits, the agent drops it once carried out (or refused after a stop).
class BaseCommand : public Poco::Notification {
public:
    using Ptr = Poco::AutoPtr<BaseCommand>;

    BaseCommand() = default;

protected:
    ~BaseCommand() override = default;
};

} // namespace Korvel::Shared::Agent
