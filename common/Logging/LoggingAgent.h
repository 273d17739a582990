#pragma once

#include "common/Agent/BaseAgent.h"
#include "common/Events/ILogging.h"
#include "common/Logging/LoggingCommand.h"

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

#include <atomic>
#include <mutex>

namespace Korvel::Shared::Logging {

// Hands each queued log line to the host's one listener, on the logging thread.
template <class Library>
class LoggingAgent : public Agent::BaseAgent {
public:
    using Args = Events::LoggingEventArgs<Library>;
    using Listener = Events::ILogging<Library>;

    explicit LoggingAgent(Poco::PriorityNotificationQueue* queue) : BaseAgent(queue) {}

    bool hasListener() const { return mHasListener.load(); }

    // Registers the listener unless one is registered already (the first one keeps receiving).
    void addListener(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mListenerMutex);
        if (!mHasListener.load()) {
            mLoggingEvent += Poco::delegate(listener, &Listener::handleLoggingEvent);
            mListener = listener;
        }
        mHasListener.store(true);
    }

    // Unregisters the listener; false, changing nothing, when it is not the registered one.
    bool removeListener(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mListenerMutex);
        if (!mHasListener.load() || listener != mListener)
            return false;
        mLoggingEvent -= Poco::delegate(listener, &Listener::handleLoggingEvent);
        mListener = nullptr;
        mHasListener.store(false);
        return true;
    }

protected:
    void processCommand(Agent::BaseCommand* command) override
    {
        auto* loggingCommand = dynamic_cast<LoggingCommand<Library>*>(command);
        if (!loggingCommand || !mHasListener.load())
            return;
        Args args = loggingCommand->getArgs();
        try {
            mLoggingEvent.notify(static_cast<const void*>(Library::ModuleName), args);
        } catch (...) {
            // A listener's failure is its own; the next line is delivered as usual.
        }
    }

private:
    Poco::BasicEvent<Args> mLoggingEvent;
    std::atomic<bool> mHasListener{false};
    std::mutex mListenerMutex;
    Listener* mListener = nullptr;
};

} // namespace Korvel::Shared::Logging
