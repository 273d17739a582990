/*
 * Runs a BaseAgent on a Poco thread against a priority queue and checks which commands it carries
 * out, in what order, and how it stops. A recording subclass notes each command and the final stop
 * call. The tests fill the queue, start the thread, end the loop by a command or by the stop flag,
 * and join. The record has no lock: it is read or reset only after the join, when the agent's
 * thread is gone.
 */
#include "messaging/api/Agent/BaseAgent.h"

#include <gtest/gtest.h>

#include <Poco/Thread.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using KorvelMessaging::Agent::BaseAgent;
using KorvelMessaging::Agent::BaseCommand;

namespace {

class NamedCommand : public BaseCommand {
public:
    explicit NamedCommand(std::string name) : name(std::move(name)) {}
    const std::string name;
};

// Not a BaseCommand: it stands for a foreign notification that the loop must take from the queue
// and pass over.
class OtherNotification : public Poco::Notification {};

// Records the commands it carries out; a command named "stop" stops the agent from inside.
class RecordingAgent : public BaseAgent {
public:
    using BaseAgent::BaseAgent;

    std::vector<std::string> done;
    bool stopped = false;

protected:
    void processCommand(BaseCommand* command) override
    {
        auto* named = dynamic_cast<NamedCommand*>(command);
        // ASSERT_NE only returns from this function; the agent's loop goes on and the test is
        // marked as failed.
        ASSERT_NE(named, nullptr);
        done.push_back(named->name);
        if (named->name == "stop")
            setStop(true);
    }
    void processStop() override { stopped = true; }
};

} // namespace

TEST(BaseAgentTest, ServesLowerPriorityValuesFirstAndEqualOnesInArrivalOrder)
{
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    queue.enqueueNotification(new NamedCommand("first p1"), 1);
    // Arrives before "p0" at the same priority, so it is taken first, yet leaves no entry in the
    // record. Of six notifications five are taken, and "after stop" remains.
    queue.enqueueNotification(new OtherNotification, 0);
    queue.enqueueNotification(new NamedCommand("p0"), 0);
    queue.enqueueNotification(new NamedCommand("second p1"), 1);
    queue.enqueueNotification(new NamedCommand("stop"), 2);
    queue.enqueueNotification(new NamedCommand("after stop"), 3);

    Poco::Thread thread;
    thread.start(agent);
    ASSERT_TRUE(thread.tryJoin(60000));

    EXPECT_EQ(agent.done, (std::vector<std::string>{"p0", "first p1", "second p1", "stop"}));
    EXPECT_TRUE(agent.stopped);
    // Commands left when the loop ends stay in the queue for a later run.
    EXPECT_EQ(queue.size(), 1);
}

TEST(BaseAgentTest, AStopSetBeforeTheStartTakesNoCommand)
{
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    queue.enqueueNotification(new NamedCommand("never"), 0);
    // The flag survives the start of the thread: run does not clear it, so the loop ends before
    // its first command.
    agent.setStop(true);

    Poco::Thread thread;
    thread.start(agent);
    ASSERT_TRUE(thread.tryJoin(60000));
    EXPECT_TRUE(agent.done.empty());
    EXPECT_TRUE(agent.stopped);
    EXPECT_EQ(queue.size(), 1);
}

TEST(BaseAgentTest, StopAndWakeUpEndAnIdleAgentAtOnceAndItCanRunAgain)
{
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    Poco::Thread thread;
    thread.start(agent);
    queue.enqueueNotification(new NamedCommand("one"), 0);
    // Enqueueing to a waiting thread takes it off the queue's idle list, so an idle thread here
    // means that "one" has been carried out and the agent waits again.
    while (queue.hasIdleThreads() == false)
        Poco::Thread::sleep(1);

    const auto stop = std::chrono::steady_clock::now();
    // The flag goes first: an agent woken before it was set could find no reason to stop and begin
    // another wait.
    agent.setStop(true);
    queue.wakeUpAll();
    ASSERT_TRUE(thread.tryJoin(60000));
    // Well below the 10 s wait: only the wake-up can have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(8));
    EXPECT_EQ(agent.done, std::vector<std::string>{"one"});

    // The flag must be cleared by hand before another run. The record is kept, so the final list
    // holds the commands of both runs.
    agent.setStop(false);
    agent.stopped = false;
    queue.enqueueNotification(new NamedCommand("two"), 0);
    queue.enqueueNotification(new NamedCommand("stop"), 0);
    Poco::Thread again;
    again.start(agent);
    ASSERT_TRUE(again.tryJoin(60000));
    EXPECT_EQ(agent.done, (std::vector<std::string>{"one", "two", "stop"}));
    EXPECT_TRUE(agent.stopped);
}

TEST(BaseAgentTest, ACommandTakenAfterTheStopIsReleasedUnprocessed)
{
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    Poco::Thread thread;
    thread.start(agent);
    // Once idle, the agent is already inside its wait, past any check of the flag made before it.
    while (!queue.hasIdleThreads())
        Poco::Thread::sleep(1);
    // No wake-up: the waiting agent takes the next command and finds the flag set.
    agent.setStop(true);
    // The test keeps one reference and the queue adds its own. A count of 1 at the end shows that
    // the agent gave up the one it took over, though it never processed the command.
    Poco::AutoPtr<NamedCommand> late(new NamedCommand("late"));
    queue.enqueueNotification(late, 0);
    ASSERT_TRUE(thread.tryJoin(60000));
    EXPECT_TRUE(agent.done.empty());
    EXPECT_TRUE(agent.stopped);
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(late->referenceCount(), 1);
}
