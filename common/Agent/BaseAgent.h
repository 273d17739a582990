#pragma once

#include "common/Agent/BaseCommand.h"

#include <Poco/PriorityNotificationQueue.h>
#include <Poco/Runnable.h>

#include <atomic>

namespace Korvel::Shared::Agent {

// The body of one worker thread: takes commands from a priority queue one at a time (a lower
// priority value first, equal values in arrival order) and carries each out on this thread until the
// owner stops it. The queue and the thread belong to the owner:
//
//   agent.setStop(true); queue.wakeUpAll();   // the loop ends once the current command is done
class BaseAgent : public Poco::Runnable {
public:
    // How long one wait for a command lasts before the stop flag is looked at again.
    static constexpr long WaitMillis = 10000;

    explicit BaseAgent(Poco::PriorityNotificationQueue* queue);
    ~BaseAgent() override;

    BaseAgent(const BaseAgent&) = delete;
    BaseAgent& operator=(const BaseAgent&) = delete;

    // Serves the queue until a stop, then runs processStop.
    void run() override;

    // Written by the owner's thread, read by the agent's thread.
    void setStop(bool stop) { mStop.store(stop); }
    bool isStop() const { return mStop.load(); }

protected:
    // Carries out one command, on the agent's thread. An exception that escapes ends the thread, so
    // a subclass catches its own.
    virtual void processCommand(BaseCommand* command) = 0;
    // Runs once on the agent's thread when the loop ends because of a stop.
    virtual void processStop() {}
    // Sees every command as it is taken from the queue, before the stop flag is looked at again.
    virtual void commandDequeued(BaseCommand* /*command*/) {}

    // The loop of run without its end: takes and carries out commands until the stop flag is set.
    void serveQueue();

    Poco::PriorityNotificationQueue* queue() const { return mQueue; }

private:
    Poco::PriorityNotificationQueue* const mQueue;
    std::atomic<bool> mStop{false};
};

} // namespace Korvel::Shared::Agent
