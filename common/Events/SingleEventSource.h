#pragma once

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

namespace Korvel::Shared::Events {

// One kind of client event: the listeners' delegates and their notification, the event source
// itself being the sender. A delegate removed while a notification runs is no longer called once
// the removal has returned, unless its call had already begun; removal waits for a call under way.
template <class Args, class Listener, void (Listener::*Callback)(const void*, Args&)>
class SingleEventSource {
public:
    virtual ~SingleEventSource() = default;

    void addListener(Listener* listener) { event += Poco::delegate(listener, Callback); }
    // Removing a listener that is not registered does nothing.
    void removeListener(Listener* listener) { event -= Poco::delegate(listener, Callback); }
    void notify(Args& args) { event.notify(this, args); }
    // Drops every delegate: no call that has not begun reaches a listener any more.
    void clear() { event.clear(); }

private:
    Poco::BasicEvent<Args> event;
};

} // namespace Korvel::Shared::Events
