#pragma once

#include "common/Events/LoggingEventArgs.h"

namespace Korvel::Shared::Events {

// The host's listener of log lines. It is called on the library's logging thread, one line at a time;
// sender points to the library's module name.
template <class Library>
class ILogging {
public:
    ILogging() = default;
    ILogging(const ILogging&) = default;
    ILogging& operator=(const ILogging&) = default;
    virtual ~ILogging() = 0;

    virtual void handleLoggingEvent(const void* sender, LoggingEventArgs<Library>& args) = 0;
};

template <class Library>
ILogging<Library>::~ILogging() = default;

} // namespace Korvel::Shared::Events
