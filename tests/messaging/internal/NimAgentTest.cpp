// The cloud-store agent's loop: nothing taken during the start sleep, priorities 1 before 3 before
// 5 and arrival order within one, prompt ends at a stop, and an agent outliving the client frees
// itself without its stop hook.
#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimSyncCommand.h"

#include <Poco/Thread.h>

#include <atomic>
#include <memory>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::Enums::NimAgentType;
using KorvelMessaging::Enums::NimCommandType;
using KorvelMessaging::Nim::NimAgent;
using KorvelMessaging::Nim::NimCommand;

class LabelledCommand : public NimCommand {
public:
    explicit LabelledCommand(std::string label) : NimCommand(NimCommandType::GetMessage), label(std::move(label)) {}
    const std::string label;
};

// What a test agent saw, kept apart from the agent so it can be read after the agent freed itself.
struct Seen {
    std::mutex mutex;
    std::vector<std::string> handled;
    Clock::time_point firstHandled;
    std::atomic<bool> stopHook{false};
    std::atomic<bool> destroyed{false};

    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return handled;
    }
};

class TestAgent : public NimAgent {
public:
    TestAgent(Poco::PriorityNotificationQueue* queue, std::shared_ptr<Seen> seen)
        : NimAgent(NimAgentType::Sync, queue), seen(std::move(seen))
    {
    }
    ~TestAgent() override { seen->destroyed = true; }

protected:
    void processCommand(NimCommand* command) override
    {
        std::lock_guard<std::mutex> lock(seen->mutex);
        if (seen->handled.empty())
            seen->firstHandled = Clock::now();
        auto* labelled = dynamic_cast<LabelledCommand*>(command);
        seen->handled.push_back(labelled ? labelled->label : command->toString());
    }
    void processStop() override { seen->stopHook = true; }

private:
    std::shared_ptr<Seen> seen;
};

class NimAgentLoop : public CloudStoreFixture {
protected:
    Poco::PriorityNotificationQueue queue;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    Poco::Thread thread{"NimSyncAgent"};
};

TEST_F(NimAgentLoop, ServesOneThenThreeThenFiveInArrivalOrderAfterTheStartSleep)
{
    TestAgent agent(&queue, seen);
    const Clock::time_point start = Clock::now();
    thread.start(agent);
    queue.enqueueNotification(new LabelledCommand("5a"), 5);
    queue.enqueueNotification(new LabelledCommand("3a"), 3);
    queue.enqueueNotification(new LabelledCommand("1a"), 1);
    queue.enqueueNotification(new LabelledCommand("3b"), 3);
    queue.enqueueNotification(new KorvelMessaging::Nim::NimSyncCommand(), 1);
    queue.enqueueNotification(new LabelledCommand("5b"), 5);

    ASSERT_TRUE(log.lines().size() > 0);
    for (const auto deadline = Clock::now() + 60s; seen->all().size() < 6 && Clock::now() < deadline;)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(seen->all(), (std::vector<std::string>{"1a", "[commandType=Sync]", "3a", "3b", "5a", "5b"}));
    // Nothing was handled during the start sleep.
    EXPECT_GE(millisBetween(start, seen->firstHandled), 2950);

    // Stop while waiting on an empty queue: the wake-up ends the wait at once (without it, the
    // wait would last its whole 10 s).
    const Clock::time_point stop = Clock::now();
    agent.setStop(true);
    queue.wakeUpAll();
    ASSERT_TRUE(thread.tryJoin(60000));
    EXPECT_LT(millisBetween(stop, Clock::now()), 5000);
    EXPECT_TRUE(seen->stopHook);
    EXPECT_EQ(logged("NimAgent::run[Sync]: got command, type = 1, commandType = 6").size(), 5u);
    EXPECT_EQ(logged("NimAgent::run[Sync]: got stop = 0").size(), 1u);
}

TEST_F(NimAgentLoop, AStopDuringTheStartSleepHandlesNothingButStillRunsTheStopHook)
{
    TestAgent agent(&queue, seen);
    thread.start(agent);
    queue.enqueueNotification(new LabelledCommand("never"), 1);
    std::this_thread::sleep_for(100ms);
    // The stop ends the 3-second start sleep early (nearly all of it was left).
    const Clock::time_point stop = Clock::now();
    agent.setStop(true);
    agent.setStopProcessing(true);
    queue.wakeUpAll();
    ASSERT_TRUE(thread.tryJoin(60000));
    EXPECT_LT(millisBetween(stop, Clock::now()), 2000);
    EXPECT_TRUE(seen->all().empty());
    EXPECT_TRUE(seen->stopHook);
    EXPECT_TRUE(agent.isStopProcessing());
    // The command still waiting is freed with the queue.
    EXPECT_EQ(queue.size(), 1);
}

TEST_F(NimAgentLoop, AnAgentThatOutlivesTheClientFreesItselfWithoutItsStopHook)
{
    auto* agent = new TestAgent(&queue, seen);
    thread.start(*agent);
    std::this_thread::sleep_for(200ms);
    client->unregisterMessagingConnectionEvents(&events);
    KorvelMessaging::KrMessagingClient::deleteInstance();
    client = nullptr;

    agent->setStop(true);
    queue.wakeUpAll();
    ASSERT_TRUE(thread.tryJoin(60000));
    EXPECT_TRUE(seen->destroyed);
    EXPECT_FALSE(seen->stopHook);
}

TEST(NimCommandText, NamesItsType)
{
    Poco::AutoPtr<NimCommand> sync(new KorvelMessaging::Nim::NimSyncCommand());
    EXPECT_EQ(sync->toString(), "[commandType=Sync]");
    EXPECT_EQ(sync->getCommandType(), NimCommandType::Sync);
}

} // namespace
