#pragma once

#include <string>

namespace Korvel::Shared::Events {

// Base of every event argument a library hands to its host: the short text and the longer
// description of an error. Each library names it in its own namespace
// (KorvelMessaging::Events::EventArgsBase, KorvelVisualVoicemail::Events::EventArgsBase); the
// Library parameter keeps the two types apart.
template <class Library>
class EventArgsBase {
public:
    EventArgsBase() = default;
    EventArgsBase(const EventArgsBase&) = default;
    EventArgsBase& operator=(const EventArgsBase&) = default;
    virtual ~EventArgsBase() = default;

    const std::string& getErrorText() const { return errorText; }
    const std::string& getErrorDescription() const { return errorDescription; }
    void setErrorText(const std::string& text) { errorText = text; }
    void setErrorDescription(const std::string& description) { errorDescription = description; }

private:
    std::string errorText;
    std::string errorDescription;
};

} // namespace Korvel::Shared::Events
