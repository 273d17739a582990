// The cloud-store connection manager with test agents in place of the HTTP agents: starting once,
// the first change poll, stops on the caller's thread or a thread of its own, an agent that does not
// join in time, and the renewal threads with their cancel list.
#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimSyncCommand.h"

#include <Poco/Thread.h>

#include <atomic>
#include <map>
#include <set>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::Enums::NimAgentType;
using KorvelMessaging::Nim::NimAgent;
using KorvelMessaging::Nim::NimCommand;
using KorvelMessaging::Nim::NimConnectionManager;

// What the test agents saw, shared by all of them and kept after they are gone.
struct Board {
    std::mutex mutex;
    std::condition_variable changed;
    std::multiset<std::string> threadNames;
    std::multiset<std::string> stopThreads;
    std::vector<std::string> commands; // "<agent type>:<command>"
    int built = 0;
    // How long a command keeps its agent busy; released early by `release`.
    std::chrono::milliseconds busy{0};
    bool release = false;

    void add(const std::string& command)
    {
        std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(command);
        changed.notify_all();
    }
    bool waitForCommands(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return commands.size() >= count; });
    }
};

class BoardAgent : public NimAgent {
public:
    BoardAgent(NimAgentType type, Poco::PriorityNotificationQueue* queue, std::shared_ptr<Board> board)
        : NimAgent(type, queue), board(std::move(board))
    {
    }

protected:
    void processCommand(NimCommand* command) override
    {
        {
            std::lock_guard<std::mutex> lock(board->mutex);
            board->threadNames.insert(Poco::Thread::current()->name());
        }
        board->add(std::to_string(static_cast<int>(getAgentType())) + ":" + command->toString());
        std::unique_lock<std::mutex> lock(board->mutex);
        board->changed.wait_for(lock, board->busy, [&] { return board->release; });
    }

    void processStop() override
    {
        std::lock_guard<std::mutex> lock(board->mutex);
        board->stopThreads.insert(Poco::Thread::current()->name());
    }

private:
    std::shared_ptr<Board> board;
};

class NimManager : public CloudStoreFixture {
protected:
    void SetUp() override
    {
        CloudStoreFixture::SetUp();
        for (NimAgentType type :
             {NimAgentType::Sync, NimAgentType::GetMessages, NimAgentType::UploadUrl, NimAgentType::DownloadUrl})
            NimConnectionManager::setAgentFactory(type, [this, type](Poco::PriorityNotificationQueue* queue) {
                std::lock_guard<std::mutex> lock(board->mutex);
                ++board->built;
                return new BoardAgent(type, queue, board);
            });
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(board->mutex);
            board->release = true;
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            board->changed.notify_all();
        }
        CloudStoreFixture::TearDown();
        for (NimAgentType type :
             {NimAgentType::Sync, NimAgentType::GetMessages, NimAgentType::UploadUrl, NimAgentType::DownloadUrl})
            NimConnectionManager::setAgentFactory(type, nullptr);
    }
    int built()
    {
        std::lock_guard<std::mutex> lock(board->mutex);
        return board->built;
    }

    std::shared_ptr<Board> board = std::make_shared<Board>();
    NimConnectionManager* manager() { return NimConnectionManager::getInstance(); }
};

TEST_F(NimManager, StartsOnceWithNamedThreadsAndQueuesOneSyncWhileQueuingBeforeAStartDropsIt)
{
    manager()->submitSyncCommand(); // before any start: dropped
    manager()->startAllConnections();
    manager()->startAllConnections();
    EXPECT_EQ(built(), 4);
    EXPECT_EQ(logged("NimConnectionManager::startAllConnections: mConnectionsStarted = 1").size(), 1u);
    EXPECT_EQ(logged("NimConnectionManager::submitSyncCommand: NimSyncAgent not running, dropped "
                     "[commandType=Sync]").size(),
              1u);

    ASSERT_TRUE(board->waitForCommands(1, 60s));
    manager()->submitSyncCommand();
    ASSERT_TRUE(board->waitForCommands(2, 60s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(board->commands, (std::vector<std::string>{"1:[commandType=Sync]", "1:[commandType=Sync]"}));
    EXPECT_EQ(board->threadNames, (std::multiset<std::string>{"NimSyncAgent", "NimSyncAgent"}));

    manager()->stopAllConnections(false);
    EXPECT_FALSE(manager()->isConnectionsStarted());
    // Each agent ran its stop hook on its own named thread before it was joined.
    EXPECT_EQ(board->stopThreads, (std::multiset<std::string>{"NimDownloadUrlAgent", "NimGetMessagesAgent",
                                                               "NimSyncAgent", "NimUploadUrlAgent"}));
    for (const char* member : {"mSyncThread", "mGetMessagesThread", "mUploadUrlThread", "mDownloadUrlThread"})
        EXPECT_EQ(logged(std::string("NimConnectionManager:stopAllConnections: ") + member + " joined").size(), 1u)
            << member;

    // After the stop, commands go nowhere; a new start builds a fresh set and polls again.
    manager()->submitSyncCommand();
    manager()->startAllConnections();
    EXPECT_EQ(built(), 8);
    ASSERT_TRUE(board->waitForCommands(3, 60s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(board->commands.size(), 3u);
}

TEST_F(NimManager, AStopOnItsOwnThreadReturnsAtOnceAndClearsTheStartedFlagAfterTheJoins)
{
    // The sync agent stays busy until the test releases it (a fixed busy time could run out on a
    // loaded machine before the stop is even asked for).
    board->busy = 10min;
    manager()->startAllConnections();
    ASSERT_TRUE(board->waitForCommands(1, 60s));

    // The stop returns while the agent is still busy: it cannot have waited for the join, which
    // would have taken the join's whole time-out and cleared the flag.
    manager()->stopAllConnections(true);
    EXPECT_TRUE(manager()->isConnectionsStarted());
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(manager()->isConnectionsStarted()) << "cleared before the busy agent was joined";
    {
        std::lock_guard<std::mutex> lock(board->mutex);
        board->release = true;
        // Notified under the lock: a waiter that sees the change may destroy this at once.
        board->changed.notify_all();
    }
    for (const auto deadline = Clock::now() + 60s; manager()->isConnectionsStarted() && Clock::now() < deadline;)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(manager()->isConnectionsStarted());
    EXPECT_TRUE(log.recorder.waitForContaining("NimConnectionManager:stopAllConnections: stopped"));
    EXPECT_EQ(logged("NimConnectionManager:stopAllConnections: stopped").size(), 1u);
}

TEST_F(NimManager, AStopWhenNotStartedOnlyEndsTheSynchingState)
{
    manager()->startNormalSynching(); // not started: no period begins
    manager()->stopAllConnections(false);
    EXPECT_EQ(logged("NimConnectionManager::stopAllConnections: mConnectionsStarted = 0, spawnThread = 0").size(), 1u);
    EXPECT_TRUE(logged("NimConnectionManager:stopAllConnections: stopping").empty());
    EXPECT_EQ(logged("NimSyncTimer::clearSynching:").size(), 1u);
    EXPECT_EQ(built(), 0);

    // Started: the HTTP interface reports its busy period; a stop ends it without Synched.
    manager()->startAllConnections();
    manager()->startNormalSynching();
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synching", 60s));
    manager()->stopAllConnections(false);
    std::this_thread::sleep_for(3800ms);
    EXPECT_EQ(events.count("NIM:HTTP:Synched"), 0u);
}

TEST_F(NimManager, AnAgentBusyBeyondTheJoinTimeOutIsLeftToItselfAndTheOthersAreStillJoinedSlow)
{
    board->busy = 10min;
    manager()->startAllConnections();
    ASSERT_TRUE(board->waitForCommands(1, 60s));
    manager()->stopAllConnections(false);
    EXPECT_EQ(logged("NimConnectionManager::stopAllConnections: timeout waiting for mSyncThread to join").size(), 1u);
    for (const char* member : {"mGetMessagesThread", "mUploadUrlThread", "mDownloadUrlThread"})
        EXPECT_EQ(logged(std::string("NimConnectionManager:stopAllConnections: ") + member + " joined").size(), 1u);
    EXPECT_FALSE(manager()->isConnectionsStarted());

    // A later start makes a fresh set of four.
    manager()->startAllConnections();
    EXPECT_EQ(built(), 8);
    ASSERT_TRUE(board->waitForCommands(2, 60s));
    {
        std::lock_guard<std::mutex> lock(board->mutex);
        board->release = true;
        // Notified under the lock: a waiter that sees the change may destroy this at once.
        board->changed.notify_all();
    }
    manager()->stopAllConnections(false);
}

} // namespace
