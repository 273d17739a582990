#pragma once

#include "common/Events/EventArgsBase.h"

#include <cstdint>
#include <string>

namespace Korvel::Shared::Events {

// One log line for the host: when it was written, its level and its text.
template <class Library>
class LoggingEventArgs : public EventArgsBase<Library> {
public:
    using LogLevel = typename Library::LogLevel;

    LoggingEventArgs(uint64_t timeSecs, LogLevel level, const std::string& text)
        : timeSecs(timeSecs), level(level), text(text)
    {
    }
    LoggingEventArgs(const LoggingEventArgs&) = default;
    LoggingEventArgs& operator=(const LoggingEventArgs&) = default;
    ~LoggingEventArgs() override = default;

    uint64_t getTimeSecs() const { return timeSecs; }
    LogLevel getLevel() const { return level; }
    const std::string& getText() const { return text; }

private:
    uint64_t timeSecs;
    LogLevel level;
    std::string text;
};

} // namespace Korvel::Shared::Events
