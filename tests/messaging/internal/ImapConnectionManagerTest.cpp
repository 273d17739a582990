// The IMAP connection manager: its start, stop and restart, and the queues' priorities, with
// recording agents in place of the library's.
#include "tests/messaging/internal/ImapTestSupport.h"

#include <thread>

namespace ImapTest {
namespace {

namespace Kind = KorvelMessaging::Imap::CommandKind;

// Fixture that swaps each IMAP agent for a recording one. Every start of the manager has the
// factories build one agent per type, so an agent's place in its type's list is the number of the
// run, counted from 0.
class ImapManager : public ClientMessaging {
protected:
    void SetUp() override
    {
        start("MSA");
        remember(State::Connected, State::NotActive);
        listen();
        for (int type : {ImapAgent::Idle, ImapAgent::FullSync, ImapAgent::PartialSync, ImapAgent::OutgoingMms,
                         ImapAgent::IncomingMms, ImapAgent::Xtype})
            ImapConnectionManager::setAgentFactory(type, [this, type](Poco::PriorityNotificationQueue* queue) {
                auto* agent = new RecordingAgent(queue);
                // The same mutex guards the reads in agent() and runs().
                std::lock_guard<std::mutex> lock(agentsMutex);
                agents[type].push_back(agent);
                return agent;
            });
        manager = ImapConnectionManager::getInstance();
        manager->init(Own, Token);
    }
    void TearDown() override
    {
        stop(); // the client's deletion stops the manager
        // The factories capture this fixture, so they are replaced by empty ones before it is
        // destroyed.
        for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
            ImapConnectionManager::setAgentFactory(type, {});
    }

    // Returns nullptr when that run has built no agent of the type. An agent of an earlier run
    // must not be used after a new start, which frees it.
    RecordingAgent* agent(int type, size_t run = 0)
    {
        std::lock_guard<std::mutex> lock(agentsMutex);
        // operator[] inserts an empty list for an unknown type, so even this lookup changes the
        // map and needs the lock.
        return agents[type].size() > run ? agents[type][run] : nullptr;
    }
    size_t runs(int type)
    {
        std::lock_guard<std::mutex> lock(agentsMutex);
        return agents[type].size();
    }
    // Waits until the agent has handled count commands (the agents sleep 3 s after their start).
    std::vector<std::string> awaitCommands(RecordingAgent* target, size_t count)
    {
        // Gives up after 600 waits of 100 ms, about a minute, and returns what is there, so the
        // caller's comparison shows which commands are missing.
        for (int i = 0; i < 600 && target->commands().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return target->commands();
    }

    ImapConnectionManager* manager = nullptr;
    std::mutex agentsMutex;
    // By agent type, then in order of the runs; the pointers are not owned here.
    std::map<int, std::vector<RecordingAgent*>> agents;
};

TEST_F(ImapManager, StartsOnceStopsAndStartsAnew)
{
    // Stopping what never started only reports the connection down.
    manager->stopAllConnections(false);
    EXPECT_EQ(events.await(1), (std::multiset<std::string>{"MSA:IMAP:Disconnected"}));
    EXPECT_FALSE(log.contains("ImapConnectionManager:stopAllConnections: stopping"));

    manager->startAllConnections();
    // The second start must change nothing: each type still has one agent below.
    manager->startAllConnections();
    EXPECT_TRUE(log.contains("ImapConnectionManager::startAllConnections: mConnectionsStarted = 1"));
    for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
        ASSERT_EQ(runs(type), 1u) << type;
    // A recorded command reads as its kind's number, a colon and its text; this one has kind 0 and
    // no text.
    EXPECT_EQ(awaitCommands(agent(ImapAgent::Idle), 1), (std::vector<std::string>{"0:"}));
    EXPECT_EQ(agent(ImapAgent::PartialSync)->getConnectionType(), ImapAgent::PartialSync);

    // Drops the earlier events, so that the stop's own event is compared alone.
    events.clear();
    manager->stopAllConnections(false);
    EXPECT_FALSE(manager->isConnectionsStarted());
    EXPECT_EQ(events.await(1), (std::multiset<std::string>{"MSA:IMAP:Disconnecting"}));
    EXPECT_TRUE(log.contains("ImapConnectionManager:stopAllConnections: mIdleThread joined"));

    // A new run: new agents (the joined ones of the first run are freed) and a new IDLE command.
    manager->startAllConnections();
    for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
        ASSERT_EQ(runs(type), 2u) << type;
    EXPECT_EQ(awaitCommands(agent(ImapAgent::Idle, 1), 1), (std::vector<std::string>{"0:"}));
}

TEST_F(ImapManager, PrioritiesAndQueues)
{
    manager->startAllConnections();
    // Queued within the agents' start sleep, so that the queues' order decides.
    manager->sendFullSyncList("*", 3);
    manager->sendFullSyncConvFetch("", "40", 3);
    manager->sendFullSyncMessageFetch("1,2", 1);
    manager->sendFetchMessages("5,6,7");
    manager->sendDeleteMessage("9");
    manager->sendMarkConversationRead("11", ";");
    manager->sendOutgoingMms("M_none", "A_none");
    manager->sendIncomingMms("812");
    manager->sendXtype(Bob, "ON");
    // The lowest number goes first: the message fetch, sent last with priority 1, overtakes the
    // two of priority 3, which keep their sending order.
    EXPECT_EQ(awaitCommands(agent(ImapAgent::FullSync), 3), (std::vector<std::string>{"3:1,2", "1:*", "2:40"}));
    EXPECT_EQ(awaitCommands(agent(ImapAgent::PartialSync), 3), (std::vector<std::string>{"5:5,6,7", "13:9", "12:11"}));
    EXPECT_EQ(awaitCommands(agent(ImapAgent::OutgoingMms), 1), (std::vector<std::string>{"15:M_none"}));
    EXPECT_EQ(awaitCommands(agent(ImapAgent::IncomingMms), 1), (std::vector<std::string>{"6:812"}));
    // The recorded text is the own number, though the call was given Bob's.
    EXPECT_EQ(awaitCommands(agent(ImapAgent::Xtype), 1), (std::vector<std::string>{"17:" + Own}));
}

TEST_F(ImapManager, TextsThatCouldCarryAnotherCommandAreDropped)
{
    manager->startAllConnections();
    // A line break ends an IMAP command, so the rest would be read as a second one, tagged A1.
    manager->sendDeleteMessage("9\r\nA1 DELETE INBOX");
    manager->sendMarkMessageRead("9 1", "M_x");
    manager->sendFetchMessage("");
    // Here the UID is well formed and the second argument carries the break, so each argument has
    // to be checked.
    manager->sendDeleteConversation("11", "5552223333\r\nA1 LOGOUT");
    manager->sendMarkConversationRead("11", "\"x\"");
    manager->sendXtype(Bob + "\" x", "ON");
    manager->sendXtype(Bob, "ON\r\n");
    manager->sendDeleteMessage("1:5,7"); // a UID set passes
    EXPECT_EQ(awaitCommands(agent(ImapAgent::PartialSync), 1), (std::vector<std::string>{"13:1:5,7"}));
    // Read only after the wait above: straight after the start this agent would still be asleep
    // and its list empty in either case.
    EXPECT_TRUE(agent(ImapAgent::Xtype)->commands().empty());
    log.lines(); // everything logged so far has arrived
    // One for each of the seven calls before the UID set.
    EXPECT_EQ(log.recorder.textsContaining("dropped, not a").size(), 7u);
}

} // namespace
} // namespace ImapTest
