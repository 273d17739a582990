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

// Three kinds of event behind one listener interface (for example messages, conversations and
// attachments): one delegate per handler, added and removed together. The event source is the
// sender; the derived class names the three notifications.
template <class Listener, class Args1, void (Listener::*Callback1)(const void*, Args1&), class Args2,
          void (Listener::*Callback2)(const void*, Args2&), class Args3,
          void (Listener::*Callback3)(const void*, Args3&)>
class TripleEventSource {
public:
    virtual ~TripleEventSource() = default;

    void addListener(Listener* listener)
    {
        first += Poco::delegate(listener, Callback1);
        second += Poco::delegate(listener, Callback2);
        third += Poco::delegate(listener, Callback3);
    }
    // Removing a listener that is not registered does nothing.
    void removeListener(Listener* listener)
    {
        first -= Poco::delegate(listener, Callback1);
        second -= Poco::delegate(listener, Callback2);
        third -= Poco::delegate(listener, Callback3);
    }
    // Drops every delegate (waiting for a call under way): nothing reaches the listener afterwards.
    void clear()
    {
        first.clear();
        second.clear();
        third.clear();
    }

protected:
    void notifyFirst(Args1& args) { first.notify(this, args); }
    void notifySecond(Args2& args) { second.notify(this, args); }
    void notifyThird(Args3& args) { third.notify(this, args); }

private:
    Poco::BasicEvent<Args1> first;
    Poco::BasicEvent<Args2> second;
    Poco::BasicEvent<Args3> third;
};

} // namespace Korvel::Shared::Events
