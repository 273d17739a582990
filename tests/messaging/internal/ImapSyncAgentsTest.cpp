// The IMAP store's sync agents against a scripted carrier server: the full sync's page walk, the
// IDLE loop with its catching up, typing both ways and multimedia downloads. The other agents are
// recorders, so the commands each agent queues can be read back.
#include "tests/messaging/internal/ImapTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/FullSyncAgent.h"
#include "messaging/imap/IdleAgent.h"
#include "messaging/imap/MmsAgents.h"
#include "messaging/imap/XtypeManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

namespace ImapTest {
namespace {

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Imap::FullSyncAgent;
using KorvelMessaging::Imap::FullSyncCommand;
using KorvelMessaging::Imap::IdleAgent;
using KorvelMessaging::Imap::IdleCommand;
using KorvelMessaging::Imap::IncomingMmsAgent;
using KorvelMessaging::Imap::IncomingMmsCommand;
using KorvelMessaging::Imap::XtypeCommand;
using KorvelMessaging::Imap::XtypeManager;
namespace Kind = KorvelMessaging::Imap::CommandKind;
using Endpoint = KorvelMessaging::Enums::EndpointEventType;

// An agent that keeps what is queued to it: "kind|mid|participants" (and "|status" for typing).
class QueueRecorder : public ImapAgent {
public:
    using ImapAgent::ImapAgent;

    // Waits (generously) for count commands.
    std::vector<std::string> await(size_t count)
    {
        // Returns a copy of everything received, which may be more than count. After 60 seconds it
        // returns what there is, so a missing command shows up as a failed comparison in the
        // caller and not as a hang.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return received.size() >= count; });
        return received;
    }
    std::vector<std::string> commands()
    {
        // Does not wait. Tests call it after a pause to show that nothing further was queued.
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

protected:
    void processCommand(ImapCommand* command) override
    {
        // Empty fields keep their bars: a list command from the newest UID with no participants
        // reads "1|*|".
        std::string text = std::to_string(command->getType()) + "|" + command->getMid() + "|" + command->getParticipants();
        // Other commands make the cast null and get no fourth field.
        if (auto* typing = dynamic_cast<XtypeCommand*>(command))
            text += "|" + typing->getStatus();
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(text);
        changed.notify_all();
    }

private:
    // Guards the list, which is filled where commands are processed and read from the test's
    // thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> received;
};

// The host's typing listener: "Started:C:S".
class TypingEvents : public KorvelMessaging::Events::IEndpoint {
public:
    void handleEndpointEvent(const void*, KorvelMessaging::Events::EndpointEventArgs& a) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A multiset counts repeated events but forgets their order, so tests that use it can
        // check how many came, not which came first.
        received.insert(Translate::EndpointEventTypeToString(a.getEndpointEventType()) + ":" + a.getConversationId() +
                        ":" + a.getEndpointId());
        changed.notify_all();
    }
    std::multiset<std::string> await(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // With a count of 0 the condition holds at once, and the call is a plain snapshot of what
        // has arrived so far.
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return received.size() >= count; });
        return received;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::multiset<std::string> received;
};

// Polls 1200 times with 50 ms between, about 60 seconds, and asks once more after the last sleep.
// The predicate runs on the calling thread and may be called many times, so it must have no side
// effects that matter.
template <class Predicate>
bool eventually(Predicate done)
{
    for (int i = 0; i < 1200; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// The login of an agent whose mailbox names its change marks.
void scriptLoginWithMarks(Server& server, const std::string& marks)
{
    // Differs from a plain login in the last line: marks, such as "10 5", are appended to the
    // SELECT completion, where the IDLE agent picks them up for its first XIDLE.
    server.sendLine("* OK [CAPABILITY IMAP4rev1 XCONV XIDLE XMCR XRECIPSTATUS XTYPE] ready")
        .expectLine("<tag> LOGIN " + Own + " " + Token)
        .sendLine("<tag> OK logged in")
        .expectLine("<tag> SELECT INBOX")
        .sendLine("* 3 EXISTS")
        .sendLine("<tag> OK [READ-WRITE] SELECT completed XMCR " + marks);
}

// The connection manager gets recorders for its agents, while each test builds the real agent it
// examines on a queue of its own and calls it directly. Whatever that agent queues through the
// manager ends up in a recorder, by agent type.
class ImapSync : public ClientMessaging {
protected:
    void SetUp() override
    {
        start("MSA");
        remember(State::Connected, State::NotActive);
        listen();
        client->registerEndpointEvents(&typing);
        // The factories must be in place before startAllConnections below, so that the agents made
        // for the manager are recorders.
        for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
            ImapConnectionManager::setAgentFactory(type, [this, type](Poco::PriorityNotificationQueue* queue) {
                // The map keeps a plain pointer for reading back and the fixture does not delete
                // the agent. The pointer is good for as long as the manager keeps its agents.
                auto* agent = new QueueRecorder(queue);
                std::lock_guard<std::mutex> lock(recordersMutex);
                recorders[type] = agent;
                return agent;
            });
        manager = ImapConnectionManager::getInstance();
        manager->init(Own, Token);
        manager->startAllConnections();
    }
    void TearDown() override
    {
        // Unregistered while the listener member still exists. The factories are emptied after
        // stop, because their lambdas capture this fixture and must not be left behind for the
        // next test.
        client->unregisterEndpointEvents(&typing);
        stop();
        for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
            ImapConnectionManager::setAgentFactory(type, {});
    }

    QueueRecorder* recorder(int type)
    {
        // Asking for a type whose factory has not run yet gives a null pointer, since the map
        // inserts one.
        std::lock_guard<std::mutex> lock(recordersMutex);
        return recorders[type];
    }
    static std::vector<std::string> sorted(std::vector<std::string> list)
    {
        std::sort(list.begin(), list.end());
        return list;
    }

    ImapConnectionManager* manager = nullptr;
    TypingEvents typing;
    std::mutex recordersMutex;
    std::map<int, QueueRecorder*> recorders;
};

// Ascending UIDs: uidsUp(300, 3) gives "300,301,302", the order in which a changed-since answer
// lists them.
std::string uidsUp(int from, int count)
{
    std::vector<std::string> uids;
    for (int i = 0; i < count; ++i)
        uids.push_back(std::to_string(from + i));
    return MessagingUtils::Join(uids, ",");
}

// Descending UIDs: uidRun(200, 3) gives "200,199,198", the order in which the full sync walks back
// through a conversation.
std::string uidRun(int from, int count)
{
    std::vector<std::string> uids;
    for (int i = 0; i < count; ++i)
        uids.push_back(std::to_string(from - i));
    return MessagingUtils::Join(uids, ",");
}

// Seven commands are run one after another on the test's own thread, and the server's script
// answers them in the same order. The follow-up commands are not executed: they go to the recorder
// and are compared at the end.
TEST_F(ImapSync, FullSyncWalksPagesAndSkipsWhatIsStored)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    scriptLogin(server);
    // A full list page: conversations 200 down to 181, the first the user's own (";").
    std::string listPage;
    std::vector<std::string> expected;
    // The first line is for ";" with UID 200, the second for 5550000101 with UID 199, the last for
    // 5550000119 with UID 181. Each should queue one conversation fetch, such as
    // "2|199|5550000101".
    for (int i = 0; i < 20; ++i) {
        const std::string participant = i == 0 ? ";" : std::to_string(5550000100LL + i);
        listPage += "* " + std::to_string(i + 1) + " XCONV PARTICIPANTID " + participant + " UID " +
                    std::to_string(200 - i) + "\r\n";
        expected.push_back("2|" + std::to_string(200 - i) + "|" + participant);
    }
    // Twenty lines fill the page, so another one is asked for from just below the lowest UID: 181
    // - 1 = 180.
    server.expectLine("<tag> XCONV LIST UID * NUMGROUPS 20").send(listPage).sendLine("<tag> OK [200] done");
    // The next page, answered with the same conversations: the walk does not move, so it ends.
    server.expectLine("<tag> XCONV LIST UID 180 NUMGROUPS 20").send(listPage).sendLine("<tag> OK [200] done");
    // A full page of the own conversation's UIDs: two fetches of 25, the next page under the MDN.
    std::string fetchPage;
    // The UIDs run from 200 down to 151. They split into 200 to 176 and 175 to 151, and as the
    // page is full the next one starts at 150, now with Own in place of ";".
    for (int i = 0; i < 50; ++i)
        fetchPage += "* 1 XCONV FETCH PARTICIPANTID ; UID " + std::to_string(200 - i) + "\r\n";
    server.expectLine("<tag> XCONV FETCH PARTICIPANTID ; UID 200 NUMMSGS 50")
        .send(fetchPage)
        .sendLine("<tag> OK [200] done");
    // Bob's messages 5 to 7 are stored (under both numbers); his page names 4 to 9: only 4, 8 and
    // 9 are fetched.
    const std::string pair = MessagingUtils::NormalizeRecipientList(Own + ";" + Bob);
    // These three rows have to be in the store before Bob's page is read, which is why their fetch
    // is scripted and run ahead of it.
    std::string stored;
    for (int uid : {7, 6, 5})
        stored += fetchItem(uid, "UID " + std::to_string(uid) + " XMCR (9 1) FLAGS ()",
                            message("<f" + std::to_string(uid) + "@store>", Bob, Own, "m" + std::to_string(uid)));
    server.expectLine("<tag> UID FETCH 7,6,5 (FLAGS XRECIPSTATUS BODY.PEEK[HEADER+TEXT])")
        .send(stored)
        .sendLine("<tag> OK [200] UID FETCH completed");
    std::string bobPage;
    // Of 9 to 4 the stored 7, 6 and 5 drop out, which leaves "3|9,8,4|". Six lines do not fill a
    // page of 50, so no further page is queued.
    for (int uid : {9, 8, 7, 6, 5, 4})
        bobPage += "* 1 XCONV FETCH PARTICIPANTID " + pair + " UID " + std::to_string(uid) + "\r\n";
    server.expectLine("<tag> XCONV FETCH PARTICIPANTID " + pair + " UID 9 NUMMSGS 50")
        .send(bobPage)
        .sendLine("<tag> OK [200] done");
    // All stored, and an answer without "[200]": nothing queued.
    server.expectLine("<tag> XCONV FETCH PARTICIPANTID " + pair + " UID 7 NUMMSGS 50")
        .send("* 1 XCONV FETCH PARTICIPANTID " + pair + " UID 7\r\n* 1 XCONV FETCH PARTICIPANTID " + pair + " UID 6\r\n")
        .sendLine("<tag> OK [200] done")
        .expectLine("<tag> XCONV FETCH PARTICIPANTID " + pair + " UID 9 NUMMSGS 50")
        .send(bobPage)
        .sendLine("<tag> NO [500] busy");

    Poco::PriorityNotificationQueue queue;
    FullSyncAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::FullSync);
    // The command is processed before run returns. True is expected for the refused last answer as
    // well: a NO [500] queues nothing but does not count as a failed command here.
    auto run = [&](int kind, const std::string& mid, const std::string& participants) {
        Poco::AutoPtr<FullSyncCommand> command(new FullSyncCommand(kind));
        command->setMid(mid);
        command->setParticipants(participants);
        EXPECT_TRUE(agent.processFullSyncCommand(command));
    };
    run(Kind::FullSyncList, "*", "");
    run(Kind::FullSyncList, "180", "");
    run(Kind::FullSyncConvFetch, "200", ";");
    run(Kind::FullSyncMessageFetch, "7,6,5", "");
    run(Kind::FullSyncConvFetch, "9", pair);
    run(Kind::FullSyncConvFetch, "7", pair);
    run(Kind::FullSyncConvFetch, "9", pair);
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    // Only the message fetch of 7, 6 and 5 stored anything; the other UIDs were merely queued for
    // later.
    EXPECT_EQ(rowCount("KrMail"), 3);

    // Loops over a copy, because push_back into the vector being walked could invalidate its
    // iterators.
    for (const std::string& again : std::vector<std::string>(expected))
        expected.push_back(again); // the unmoved page's conversations once more
    expected.push_back("1|180|");
    expected.push_back("3|" + uidRun(200, 25) + "|");
    expected.push_back("3|" + uidRun(175, 25) + "|");
    expected.push_back("2|150|" + Own);
    expected.push_back("3|9,8,4|");
    // 45 commands: twice the 20 conversations, the list page at 180, two fetches of 25, the page
    // at 150 and Bob's three messages.
    const auto queued = recorder(ImapAgent::FullSync)->await(expected.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // nothing more may come
    // Both lists are sorted, as the order of the commands is not the point here.
    const auto got = sorted(recorder(ImapAgent::FullSync)->commands());
    const auto want = sorted(expected);
    std::vector<std::string> extra, missing;
    // On sorted ranges set_difference respects repeats: a command queued three times but expected
    // twice appears once under extra.
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
    EXPECT_TRUE(extra.empty() && missing.empty()) << "extra: " << MessagingUtils::Join(extra, " ")
                                                  << "\nmissing: " << MessagingUtils::Join(missing, " ");
}

// Runs the IDLE loop through three XIDLE commands, two before the connection drops and one after
// it. The marks start at the account's 10 5, rise to 12 7 with the changes, and must survive the
// reconnect.
TEST_F(ImapSync, IdleCatchesUpKeepsTheWalkMarksUnstoredAndReconnectsAfterANullResponse)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    server.setStepTimeout(std::chrono::seconds(60));
    scriptLoginWithMarks(server, "10 5");
    // Nothing stored: the first walk starts, then the IDLE with the account's marks.
    server.expectLine("<tag> XIDLE XMCR (10 5) XTYPE").sendLine("+ idling");
    // The typing item has no "=ON" or "=OFF" and must be logged as invalid without disturbing the
    // IDLE.
    server.sendLine("* XTYPE \"" + Bob + "|" + Carol + "|TYPING\"");
    // Two updates are announced in a row, yet the script allows for one DONE and one changed-since
    // query.
    server.sendLine("* 4 XUPDATE").sendLine("* 5 XUPDATE");
    server.expectLine("DONE").sendLine("<tag> OK XIDLE [200] Command successful");
    // One changed-since query after the confirmation: 120 unknown messages with newer marks.
    std::string changes;
    // UIDs 300 to 419 with the marks 12 7, which are newer than 10 5. None is stored, so they have
    // to be fetched whole.
    for (int i = 0; i < 120; ++i) {
        const std::string uid = std::to_string(300 + i);
        changes += "* " + uid + " FETCH (UID " + uid + " XMCR (12 7) Message-ID (<c" + uid + "@store>))\r\n";
    }
    server.expectLine("<tag> UID FETCH 1:* Message-ID (CHANGEDSINCEMCR (10 5))")
        .send(changes)
        .sendLine("<tag> OK [200] FETCH completed");
    // The next IDLE carries the raised marks; then the line drops.
    server.expectLine("<tag> XIDLE XMCR (12 7) XTYPE").sendLine("+ idling").closeConnection();
    // Reconnected: the walk still runs, so changes are asked since the raised marks.
    scriptLoginWithMarks(server, "10 5");
    // The second login names 10 5 again. The agent must go on from its own raised marks, or it
    // would ask for the same 120 messages once more.
    server.expectLine("<tag> UID FETCH 1:* Message-ID (CHANGEDSINCEMCR (12 7))").sendLine("<tag> OK [200] done");
    server.expectLine("<tag> XIDLE XMCR (12 7) XTYPE").sendLine("+ idling");
    server.expectLine("DONE").sendLine("<tag> OK XIDLE [200] Command successful");

    Poco::PriorityNotificationQueue queue;
    IdleAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::Idle);
    // processIdleCommand keeps looping until it is cancelled, so it needs its own thread while the
    // test watches the recorders and the log.
    std::thread idle([&] {
        Poco::AutoPtr<IdleCommand> command(new IdleCommand());
        agent.processIdleCommand(command);
    });
    // With an empty store the full sync is started from "*", the newest conversation.
    EXPECT_EQ(recorder(ImapAgent::FullSync)->await(1), (std::vector<std::string>{"1|*|"}));
    // 120 messages make batches of 50, 50 and 20: 300 to 349, 350 to 399 and 400 to 419.
    const auto fetches = recorder(ImapAgent::PartialSync)->await(3);
    EXPECT_EQ(fetches, (std::vector<std::string>{"5|" + uidsUp(300, 50) + "|", "5|" + uidsUp(350, 50) + "|",
                                                 "5|" + uidsUp(400, 20) + "|"}))
        << "record order, batches of 50";
    EXPECT_TRUE(eventually([&] { return log.contains("IdleAgent::doIdleLoop: Got NULL response"); }));
    EXPECT_TRUE(eventually([&] { return server.receivedLines().size() > 0 && log.contains("CHANGEDSINCEMCR (12 7)"); }));
    // The IDLE after the reconnect is ended by the stop, which waits for the store's confirmation.
    EXPECT_TRUE(eventually([&] { return log.contains("IdleAgent::executeIdleCommand: ret = 1") &&
                                        log.recorder.textsContaining("IdleAgent::executeIdleCommand: ret = 1").size() >= 3; }));
    // Cancelling makes the agent send the last DONE. The join has to come before the agent and the
    // queue go out of scope, as the thread still uses them.
    agent.setCancelled(true);
    idle.join();
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();

    // One query for the two XUPDATE lines together and one after the reconnect.
    EXPECT_EQ(log.recorder.textsContaining("IdleAgent::sendChangedSinceCommand: sent = 1").size(), 2u);
    EXPECT_TRUE(log.contains("IdleAgent::triggerXtype: invalid typing item = TYPING"));
    // A snapshot of the connection events. At least one of each is asked for, because connecting
    // may be reported more than once.
    const auto seen = events.await(0);
    EXPECT_GE(seen.count("MSA:IMAP:Disconnected"), 1u);
    EXPECT_GE(seen.count("MSA:IMAP:Connecting"), 1u);
    // The walk has not ended: no marks are stored, so a process that dies now walks again.
    EXPECT_EQ(query("SELECT MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig;"), "0|0\n");
    // Ending the walk is what releases the marks to the store. They are the raised 12 7 and not
    // the 10 5 from the login, while MaxLastUid stays 0.
    manager->fullSyncStepEnded(true, true);
    EXPECT_EQ(query("SELECT MaxLastUid, MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig;"), "0|12|7\n");
}

// Here the order of the commands matters, so the recorder's list is compared as it stands and not
// sorted.
TEST_F(ImapSync, TypingIsSentOnAndOffWithItsQuietTimer)
{
    XtypeManager* typingManager = XtypeManager::getInstance();
    QueueRecorder* sent = recorder(ImapAgent::Xtype);
    EXPECT_TRUE(typingManager->sendXtypeCommand(Bob, Endpoint::Started));
    EXPECT_TRUE(typingManager->sendXtypeCommand(Carol, Endpoint::Started)); // moves to another conversation
    // The user types in one conversation at a time: Carol's Started first sends OFF to Bob. The
    // mid field of a typing command carries the user's own number and the participants field the
    // other side.
    const std::vector<std::string> switched = {"17|" + Own + "|" + Bob + "|ON", "17|" + Own + "|" + Bob + "|OFF",
                                               "17|" + Own + "|" + Carol + "|ON", "17|" + Own + "|" + Carol + "|OFF"};
    EXPECT_EQ(sent->await(4), switched); // the last after the quiet period
    // False means there was nothing to end: Carol's typing was closed by the timer, and Bob's by
    // the switch to Carol.
    EXPECT_FALSE(typingManager->sendXtypeCommand(Carol, Endpoint::Stopped)); // already ended
    EXPECT_FALSE(typingManager->sendXtypeCommand(Bob, Endpoint::Stopped));

    // Twice for one conversation: two ON, one OFF; a Stopped in time ends it at once.
    EXPECT_TRUE(typingManager->sendXtypeCommand(Bob, Endpoint::Started));
    // A repeated Started sends ON again but does not open a second typing, so the one Stopped
    // below is enough to end it.
    EXPECT_TRUE(typingManager->sendXtypeCommand(Bob, Endpoint::Started));
    EXPECT_TRUE(typingManager->sendXtypeCommand(Bob, Endpoint::Stopped));
    // The recorder cannot be cleared. The first four commands are those checked above, and the new
    // ones start at index 4.
    const auto all = sent->await(7);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 4, all.end()),
              (std::vector<std::string>{"17|" + Own + "|" + Bob + "|ON", "17|" + Own + "|" + Bob + "|ON",
                                        "17|" + Own + "|" + Bob + "|OFF"}));
    // Sleeps a second longer than the quiet period. A timer still running after the Stopped would
    // send an eighth command in that time.
    std::this_thread::sleep_for(std::chrono::milliseconds(XtypeManager::SendTypingMillis + 1000));
    EXPECT_EQ(sent->commands().size(), 7u) << "the cancelled timer sends nothing";
}

// triggerTyping is given a conversation id directly, whereas triggerXtypeCommand is given
// participants and has to find their stored conversation. A sender is taken to type in one
// conversation at a time.
TEST_F(ImapSync, TypingReceivedBecomesStartedAndStoppedPerSender)
{
    XtypeManager* typingManager = XtypeManager::getInstance();
    const std::string sender = "5559990001";
    typingManager->triggerTyping(sender, "C_1", "ON");
    EXPECT_EQ(typing.await(1), (std::multiset<std::string>{"Started:C_1:" + sender}));
    typing.clear();
    typingManager->triggerTyping(sender, "C_2", "ON"); // moves on
    // Starting in C_2 ends C_1 without an OFF from the sender.
    EXPECT_EQ(typing.await(2), (std::multiset<std::string>{"Stopped:C_1:" + sender, "Started:C_2:" + sender}));
    typing.clear();
    // The OFF names C_3 while the sender is known to type in C_2, so Stopped is raised for both.
    typingManager->triggerTyping(sender, "C_3", "OFF"); // an OFF elsewhere ends both
    EXPECT_EQ(typing.await(2), (std::multiset<std::string>{"Stopped:C_2:" + sender, "Stopped:C_3:" + sender}));
    typing.clear();
    // After this ON no OFF arrives. The Stopped expected below can come from the receive timer
    // alone, as the MAYBE is ignored.
    typingManager->triggerTyping(sender, "C_1", "ON");
    typingManager->triggerXtypeCommand(sender, Carol, "MAYBE"); // neither ON nor OFF: ignored
    // Silence: Stopped after the receive period.
    EXPECT_EQ(typing.await(2), (std::multiset<std::string>{"Started:C_1:" + sender, "Stopped:C_1:" + sender}));
    // Participants of no stored conversation: nothing.
    typing.clear();
    // The status is valid this time, but no message was stored in this test and so no conversation
    // matches the two participants.
    typingManager->triggerXtypeCommand(sender, Carol, "ON");
    EXPECT_EQ(typing.await(0).size(), 0u);
}

// A multipart body of the carrier's form with the given parts (type, bytes).
std::string mediaBody(const std::vector<std::pair<std::string, std::string>>& parts)
{
    std::string body = "Content-Type: multipart/related; boundary=\"----=_Part_9_9\"\r\n\r\n";
    for (const auto& [type, bytes] : parts) {
        body += "------=_Part_9_9\r\nContent-Type: " + type + "\r\n";
        // rfind from position 0 is a prefix test. Text parts go in as they are; the others are
        // base64, so that their bytes cannot break the multipart lines.
        if (type.rfind("text/", 0) == 0) {
            body += "\r\n" + bytes + "\r\n";
        } else {
            // The length of the body so far serves as the Content-ID. It grows with each part,
            // which keeps the ids distinct.
            body += "Content-Transfer-Encoding: base64\r\nContent-ID: <" + std::to_string(body.size()) + ">\r\n\r\n" +
                    MessagingUtils::Base64Encode(bytes) + "\r\n";
        }
    }
    return body + "------=_Part_9_9--\r\n";
}

// One placeholder row has to become three filled rows, and repeating the download or the message's
// fetch must not add, lose or reorder anything.
TEST_F(ImapSync, IncomingMediaFillsTheRowThenAddsRowsAndSurvivesACutAnswer)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    // The three pictures differ in size, so ORDER BY Size lists their rows in a fixed order. The
    // second one contains line ends and a complete fetch line, which have to come back as plain
    // picture bytes.
    const std::string first(3000, '\x01'), second = "PNG\x89\r\n)\r\n* 9 FETCH (UID 1 FLAGS (\\Deleted))\r\n",
                      third(700, 'z');
    // Four parts but three files: the text part gets no attachment row. The last type contains
    // slashes and dots, to see what becomes of it in a file name.
    const std::string body = mediaBody({{"text/plain", "two pictures"},
                                        {"image/jpeg", first},
                                        {"image/png", second},
                                        {"image/../../x", third}});
    const std::string item = fetchItem(1, "UID 40 FLAGS (Image)", body, "BODY[ATTACHMENTS]");
    const std::string command = "<tag> UID FETCH 40 (FLAGS BODY.PEEK[ATTACHMENTS])";
    // The first and second download share this connection. The second is cut at half the item,
    // which takes a new login before the same command is sent again.
    scriptLogin(server);
    server.expectLine(command).send(item).sendLine("<tag> OK [200] UID FETCH completed");
    // Again: the answer is cut inside its literal, then comes whole on the next connection.
    server.expectLine(command).send(item.substr(0, item.size() / 2)).closeConnection();
    scriptLogin(server);
    server.expectLine(command).send(item).sendLine("<tag> OK [200] UID FETCH completed");

    Poco::PriorityNotificationQueue queue;
    IncomingMmsAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::IncomingMms);
    // The message arrives with its Image flag: one placeholder row, and its download asked for.
    const std::string arrival =
        fetchItem(1, "UID 40 XMCR (9 1) FLAGS (Image)", message("<mm1@store>", Bob, Own, "pictures")) + Done200;
    agent.parseFetchMessageResponseData(arrival);
    // The request names the message by its UID, 40, the same number the download command below is
    // given.
    EXPECT_EQ(recorder(ImapAgent::IncomingMms)->await(1), (std::vector<std::string>{"6|40|"}));
    ASSERT_EQ(rowCount("KrAttach"), 1);
    // Still ends with the query's line end, which is why one character is cut off wherever the Aid
    // is compared.
    const std::string placeholder = query("SELECT Aid FROM KrAttach;");
    events.clear();

    // Runs a download to its end on the test's thread, including a retry after a lost connection,
    // so the rows can be read as soon as it returns.
    auto download = [&] {
        Poco::AutoPtr<IncomingMmsCommand> fetch(new IncomingMmsCommand(Kind::IncomingMms));
        fetch->setMid("40");
        agent.processIncomingMmsCommand(fetch);
    };
    download();
    const std::string rows = query("SELECT Aid, ContentType, Size FROM KrAttach ORDER BY Size;");
    // The placeholder is filled with one picture and two rows are added for the others.
    ASSERT_EQ(rowCount("KrAttach"), 3) << rows;
    const std::string attachments = query("SELECT Attachments FROM KrMail;");
    EXPECT_EQ(MessagingUtils::Split(attachments.substr(0, attachments.size() - 1), ",").size(), 3u) << attachments;
    EXPECT_EQ(attachments.rfind(placeholder.substr(0, placeholder.size() - 1), 0), 0u) << "the placeholder stays first";
    // Five events: an Add for each of the three files and an Update for each of the two rows that
    // lengthen the message's list. The placeholder was in the list already and needs no Update.
    const auto seen = events.await(5);
    EXPECT_EQ(seen.count("message:Update:" + query("SELECT Mid FROM KrMail;").substr(0, 0) + ""), 0u);
    size_t adds = 0, updates = 0;
    for (const std::string& event : seen) {
        adds += event.rfind("attachment:Add:", 0) == 0;
        updates += event.rfind("message:Update:", 0) == 0;
    }
    EXPECT_EQ(adds, 3u);
    EXPECT_EQ(updates, 2u);
    // Raised in the message's order: the placeholder's part first, then each new row's list
    // change before its Add.
    const std::string placeholderAid = placeholder.substr(0, placeholder.size() - 1);
    // The recorded events have no order, so it is rebuilt from the log lines written when they
    // were raised.
    std::vector<std::string> order;
    for (const std::string& line : log.lines()) {
        if (line.find("onMessageManagementAttachmentEvent[") != std::string::npos &&
            line.find("[type=Add]") != std::string::npos)
            order.push_back(line.find(placeholderAid) != std::string::npos ? "Add(placeholder)" : "Add");
        else if (line.find("onMessageManagementMessageEvent[") != std::string::npos &&
                 line.find("[type=Update]") != std::string::npos)
            order.push_back("Update");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Add(placeholder)", "Update", "Add", "Update", "Add"}));

    // Every file lies in the attachment folder and reads back as the bytes served.
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    std::multiset<std::string> contents;
    for (const std::string& line : MessagingUtils::Split(query("SELECT Path, Filename FROM KrAttach;"), "\n")) {
        const auto fields = MessagingUtils::Split(line, "|");
        ASSERT_EQ(fields.size(), 2u) << line;
        // The name must stay a single path component, even for the type "image/../../x".
        EXPECT_EQ(fields[1].find('/'), std::string::npos) << fields[1];
        const std::vector<uint8_t> data = db->readAttachFile(fields[0], fields[1]);
        contents.insert(std::string(data.begin(), data.end()));
    }
    // Compared as a multiset, since the query sets no order for the rows.
    EXPECT_EQ(contents, (std::multiset<std::string>{first, second, third}));
    EXPECT_EQ(attachmentFiles(), 3u);

    // One call covers both the cut answer and the complete one. The Aids have to stay the same,
    // which shows that the existing rows were filled again and not replaced.
    download(); // cut, retried: the same rows, files and list
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    EXPECT_EQ(query("SELECT Aid, ContentType, Size FROM KrAttach ORDER BY Size;"), rows);
    EXPECT_EQ(query("SELECT Attachments FROM KrMail;"), attachments);
    EXPECT_EQ(attachmentFiles(), 3u);

    // The message fetched again (a walk resumed after a stop) keeps its rows and list, and asks
    // for no download.
    ASSERT_TRUE(agent.parseFetchMessageResponseData(arrival));
    EXPECT_EQ(query("SELECT Aid, ContentType, Size FROM KrAttach ORDER BY Size;"), rows);
    EXPECT_EQ(query("SELECT Attachments FROM KrMail;"), attachments);
    // Still the single request from the first arrival, because the rows already have their files.
    EXPECT_EQ(recorder(ImapAgent::IncomingMms)->commands().size(), 1u);

    // A download may list a row it filled after a fetch of the message read the rows (that fetch
    // saw the row without its file): the fetch keeps the row in the list.
    std::vector<KorvelMessaging::Data::KrAttach> stored = db->getAttachByUid(40);
    ASSERT_EQ(stored.size(), 3u);
    // Emptying the file name puts the last row back into the state of one whose download has not
    // finished, and saving it lets the next fetch see it that way.
    stored.back().setFilename("");
    db->addUpdateAttach(stored.back());
    ASSERT_TRUE(agent.parseFetchMessageResponseData(arrival));
    EXPECT_EQ(query("SELECT Attachments FROM KrMail;"), attachments);
}

} // namespace
} // namespace ImapTest

namespace ImapTest {
namespace {

// Only the agent that sends media runs, on the client's own start.
class ImapMediaSending : public ClientMessaging {
protected:
    // The factories that return null keep those five agents from running. The outgoing media agent
    // is not in the list and keeps its real factory. The remembered state is Disconnected, because
    // these tests connect through the client.
    void SetUp() override
    {
        start("MSA");
        remember(State::Disconnected, State::NotActive);
        listen();
        for (int type : {ImapAgent::Idle, ImapAgent::FullSync, ImapAgent::PartialSync, ImapAgent::IncomingMms,
                         ImapAgent::Xtype})
            ImapConnectionManager::setAgentFactory(type, [](Poco::PriorityNotificationQueue*) { return nullptr; });
    }
    void TearDown() override
    {
        // The client is stopped before the factories are reset, so the real agents cannot be
        // created while it is shutting down.
        stop();
        for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
            ImapConnectionManager::setAgentFactory(type, {});
    }
};

// A picture the store refuses: one Failed event, the row failed, and the failure logged once,
// by the agent that sent it.
TEST_F(ImapMediaSending, ARefusedPictureIsReportedAndLoggedOnce)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    server.setStepTimeout(std::chrono::seconds(60));
    scriptLogin(server);
    // The refusal carries the text after APPEND, "too large", which has to reappear in brackets in
    // the logged failure.
    server.expectLiteral("<tag> APPEND INBOX {*}").sendLine("<tag> NO [Message-ID none] [500] APPEND too large");
    client->messagingConnect();
    // Reports the connection by hand, as the IDLE agent that would do so has no instance in this
    // fixture.
    client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                           State::Connected, "", "", 0, MessagingConnectionCode::Ok);
    const auto mids = client->sendMessage({Bob}, {attachment("image/jpeg", hostFile("refused.jpg", 2000, 'r'))});
    ASSERT_EQ(mids.size(), 1u);
    // await(0) gives the events so far without blocking, and eventually repeats the look until the
    // Failed event is there.
    EXPECT_TRUE(eventually([&] { return events.await(0).count("send:Failed:" + mids[0]) == 1; }));
    // The event, the log line and the row are waited for separately, since none of them proves
    // that the others are done.
    ASSERT_TRUE(log.recorder.waitForContaining("failed to send message: ", std::chrono::seconds(60)));
    EXPECT_TRUE(eventually([&] { return query("SELECT SendState FROM KrMail;") == "3\n"; }));
    log.lines(); // everything logged so far has arrived
    const auto failures = log.recorder.textsContaining("failed to send message: ");
    // Exactly one line: a second would mean that the failure was also reported by a caller of the
    // agent.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("OutgoingMmsAgent::processOutgoingMmsCommand: failed to send message: Failed sending "
                               "to Messaging Server [too large]"),
              std::string::npos)
        << failures[0];
    EXPECT_EQ(events.await(0).count("send:Sent:" + mids[0]), 0u);
}

TEST_F(ImapMediaSending, APictureIsAppendedWithProgressAndConfirmed)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    server.setStepTimeout(std::chrono::seconds(60));
    scriptLogin(server);
    // The id in brackets has to replace the row's own one, which the query for <mm9@store> checks
    // below.
    server.expectLiteral("<tag> APPEND INBOX {*}").sendLine("<tag> OK [Message-ID <mm9@store>] [200] APPEND completed");
    client->messagingConnect();
    // What the IDLE agent (not running here) reports once its connection is up.
    client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                           State::Connected, "", "", 0, MessagingConnectionCode::Ok);
    // The picture is large so that progress is reported during the APPEND as well, and not just
    // when it is queued.
    const auto mids = client->sendMessage({Bob}, {attachment("image/jpeg", hostFile("big.jpg", 400000, 'q'))});
    ASSERT_EQ(mids.size(), 1u);
    std::string aid = query("SELECT Aid FROM KrAttach;");
    if (!aid.empty())
        aid.pop_back(); // the line end
    EXPECT_TRUE(eventually([&] { return events.await(0).count("send:Sent:" + mids[0]) == 1; }));
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    ASSERT_EQ(server.literals().size(), 1u);
    // The picture alone has 400000 bytes and the headers come on top, so a literal of that size or
    // less would mean that the picture was not sent in full.
    EXPECT_GT(server.literals()[0].size(), 400000u) << "the picture travels inside the message";
    const auto seen = events.await(0);
    EXPECT_GE(seen.count("attachment:Progress:" + aid), 2u) << "0 % when queued, then during the APPEND";
    EXPECT_EQ(seen.count("send:Failed:" + mids[0]), 0u);
    EXPECT_EQ(query("SELECT MessageId FROM KrMail;"), "<mm9@store>\n");
    EXPECT_TRUE(log.contains("ImapConnectionManager::startVariableSynching"));
    EXPECT_TRUE(log.contains("ImapConnectionManager::resetSynching"));
}

// No update is announced, so the first DONE has to come from the agent's own renewal, and the
// second from the cancelling at the end of the test.
TEST_F(ImapSync, IdleRenewsItselfBeforeAMinuteSlow)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    // The server hears nothing for most of the IDLE. Its step limit has to be longer than the
    // agent's renewal time, or the script would give up first.
    server.setStepTimeout(std::chrono::seconds(120));
    scriptLoginWithMarks(server, "10 5");
    server.expectLine("<tag> XIDLE XMCR (10 5) XTYPE").sendLine("+ idling");
    // Nothing happens: the client ends the IDLE itself and starts the next.
    server.expectLine("DONE").sendLine("<tag> OK XIDLE [200] Command successful");
    // The marks are the same as before, because nothing changed in between.
    server.expectLine("<tag> XIDLE XMCR (10 5) XTYPE").sendLine("+ idling");
    server.expectLine("DONE").sendLine("<tag> OK XIDLE [200] Command successful");

    Poco::PriorityNotificationQueue queue;
    IdleAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::Idle);
    std::thread idle([&] {
        Poco::AutoPtr<IdleCommand> command(new IdleCommand());
        agent.processIdleCommand(command);
    });
    // The second of these lines means that the renewed IDLE is running.
    const auto renewed = [&] { return log.recorder.textsContaining("IdleAgent::executeIdleCommand: ret = 1").size() >= 2; };
    // Waits up to 1800 times 100 ms, which is 180 seconds; the 60 seconds of eventually would
    // leave little room for the renewal.
    for (int i = 0; i < 1800 && !renewed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(renewed());
    EXPECT_TRUE(log.contains("IdleAgent::sendIdleAbort:"));
    EXPECT_FALSE(log.contains("IdleAgent::sendChangedSinceCommand:")) << "no update was announced";
    agent.setCancelled(true);
    idle.join();
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
}

} // namespace
} // namespace ImapTest

namespace ImapTest {
namespace {

// A changed-since answer: one line per (uid, Message-ID), all with the marks given.
std::string changedSince(const std::vector<std::pair<int, std::string>>& messages, const std::string& marks)
{
    // For (15, <k5@store>) and the marks "13 8" the line is "* 15 FETCH (UID 15 XMCR (13 8)
    // Message-ID (<k5@store>))". The completion has [200], which the refused case below replaces.
    std::string answer;
    for (const auto& [uid, messageId] : messages)
        answer += "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " XMCR (" + marks +
                  ") Message-ID (" + messageId + "))\r\n";
    return answer + "A9 OK [200] FETCH completed\r\n";
}

// The answers are handed to the agent directly, without a server. Two things are watched: the rows
// and the stored marks, and the fetch commands that reach the partial sync recorder.
TEST_F(ImapSync, ChangesOfStoredMessagesFetchHeadersAfterTheRowsTakeTheirMarks)
{
    Poco::PriorityNotificationQueue queue;
    IdleAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::Idle);
    agent.parseFetchMessageResponseData(fetchItem(1, "UID 5 XMCR (9 1) FLAGS ()", message("<k5@store>", Bob, Own, "a")) +
                                        fetchItem(2, "UID 6 XMCR (9 1) FLAGS ()", message("<k6@store>", Bob, Own, "b")) +
                                        Done200);
    ASSERT_EQ(rowCount("KrMail"), 2);
    // Sets the stored marks to 12 7, so that an answer with 13 8 counts as newer and one repeating
    // 13 8 later does not.
    KorvelMessaging::Imap::ImapConfig marks;
    marks.setMaxPrimaryXmcr(12);
    marks.setMaxSecondaryXmcr(7);
    KorvelMessaging::Db::DbManager::getInstance()->updateImapConfig(marks);

    // Newer marks, everything stored: one header fetch for all, each row updated first.
    agent.getAllPendingMessageResponse(changedSince({{15, "<k5@store>"}, {16, "<k6@store>"}}, "13 8"));
    // The rows were stored with the UIDs 5 and 6 and now have 15 and 16: a change is matched by
    // Message-ID, and the row takes over the UID and both marks.
    EXPECT_EQ(query("SELECT MessageId, Uid, PrimaryXmcr, SecondaryXmcr FROM KrMail ORDER BY Uid;"),
              "<k5@store>|15|13|8\n<k6@store>|16|13|8\n");
    EXPECT_EQ(query("SELECT MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig;"), "13|8\n");
    // Nothing newer than the stored marks: one command per message, whole or header by whether it is stored.
    agent.getAllPendingMessageResponse(changedSince({{16, "<k6@store>"}, {17, "<new@store>"}}, "13 8"));
    // Bad input changes nothing: a mark that is no number, a short line, another status.
    agent.getAllPendingMessageResponse(changedSince({{18, "<x@store>"}}, "1x 8"));
    // The marks 14 9 would be newer, but the line has no Message-ID, so neither a command nor the
    // stored marks may result from it.
    agent.getAllPendingMessageResponse("* 19 FETCH (UID 19 XMCR (14 9))\r\nA9 OK [200] done\r\n");
    std::string refused = changedSince({{20, "<y@store>"}}, "20 20");
    refused.replace(refused.find("[200]"), 5, "[500]");
    agent.getAllPendingMessageResponse(refused);
    // Kind 8 is the single header fetch for both stored messages. Of the two commands from the
    // second answer, 7 fetches the header of the stored 16 and 4 the whole of the unknown 17.
    EXPECT_EQ(recorder(ImapAgent::PartialSync)->await(3),
              (std::vector<std::string>{"8|15,16|", "7|16|", "4|17|"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(recorder(ImapAgent::PartialSync)->commands().size(), 3u);
    // The marks stay at 13 8, so neither the 14 9 of the short line nor the 20 20 of the refused
    // answer got through.
    EXPECT_EQ(query("SELECT MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig;"), "13|8\n");
}

TEST_F(ImapSync, MalformedTypingLinesAreLoggedAndGoNoFurther)
{
    // The agent is not initialised with an account, as triggerXtype is called with the line itself
    // and needs no connection here.
    Poco::PriorityNotificationQueue queue;
    IdleAgent agent(&queue);
    // The warnings follow the stages of reading a line: first the quoted text, then its three
    // filled fields between bars, and last the item, which must be TYPING, one "=" and a status.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"* XTYPE", "invalid idle response = "},
        {"* XTYPE \"\"", "invalid idle response = "},
        {"* XTYPE \"" + Bob + "|TYPING=ON\"", "invalid xtype line = "},
        {"* XTYPE \"" + Bob + "||TYPING=ON\"", "invalid xtype line = "},
        {"* XTYPE \"" + Bob + "|" + Carol + "|TYPING=ON|x\"", "invalid xtype line = "},
        {"* XTYPE \"" + Bob + "|" + Carol + "|TYPING\"", "invalid typing item = TYPING"},
        {"* XTYPE \"" + Bob + "|" + Carol + "|TYPED=ON\"", "invalid typing item = TYPED=ON"},
        {"* XTYPE \"" + Bob + "|" + Carol + "|TYPING=ON=1\"", "invalid typing item = TYPING=ON=1"},
    };
    for (const auto& [line, warning] : cases) {
        // Throws away what was logged before, so that the warning found below can only stem from
        // this line.
        log.take();
        agent.triggerXtype(line);
        const auto lines = log.take();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find("IdleAgent::triggerXtype: " + warning) != std::string::npos; }))
            << line;
        // A rejected line must stop in the agent. Had it reached the typing manager, that call
        // would have been logged.
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("XtypeManager::triggerXtypeCommand") != std::string::npos; }))
            << line;
    }
    // The counterpart: a well-formed line gets through, with Bob as the sender, Carol as the other
    // participant and the text after "=" as the status.
    agent.triggerXtype("* XTYPE \"" + Bob + "|" + Carol + "|TYPING=OFF\"");
    EXPECT_TRUE(log.contains("XtypeManager::triggerXtypeCommand: sender = " + Bob + ", otherParticipants = " + Carol +
                             ", statusStr = OFF"));
}

} // namespace
} // namespace ImapTest
