// The IMAP agents against a scripted carrier server: reconnecting, the partial-sync commands on
// the wire, and a text message sent through the client.
#include "tests/messaging/internal/ImapTestSupport.h"

#include "messaging/imap/ImapCommands.h"
#include "messaging/imap/PartialSyncAgent.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "tests/support/Dovecot.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace ImapTest {
namespace {

using KorvelMessaging::Imap::PartialSyncAgent;
using KorvelMessaging::Imap::PartialSyncCommand;
using KorvelMessaging::Imap::imapErrorToConnectionCode;
using KorvelMessaging::Imap::isRetryableImapError;
namespace Kind = KorvelMessaging::Imap::CommandKind;

// A loopback port where nothing listens.
int closedPort()
{
    // Binding with port 0 lets the kernel pick a free port, which getsockname then reads back. The
    // socket never listens and is closed before the return, so a connect to the port is refused
    // quickly instead of timing out.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Polls every 50 ms, 20 times a second, so the default of 120 seconds makes 2400 rounds. The extra
// check after the loop catches a condition that came true during the last sleep.
template <class Predicate>
bool within(Predicate done, int seconds = 120)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// Adds the orderly end of a session to the script: the untagged BYE, the tagged OK, then the
// close.
void scriptLogout(Server& server)
{
    server.expectLine("<tag> LOGOUT").sendLine("* BYE").sendLine("<tag> OK done").closeConnection();
}

TEST(ImapErrors, RefusalsThatNoRetryCures)
{
    using Code = MessagingConnectionCode;
    // Most of these refusals share ConnectError with the retryable errors below, so the connection
    // code alone does not tell whether another attempt makes sense; isRetryableImapError has to be
    // asked.
    const std::vector<std::pair<int, Code>> refusals = {
        {400, Code::MissingLoginOrToken}, {450, Code::NotSubscriber}, {451, Code::ConnectError},
        {452, Code::ConnectError},        {453, Code::ConnectError},  {454, Code::ConnectError},
        {455, Code::ConnectError},        {458, Code::ConnectError},  {460, Code::ConnectError},
        {479, Code::LoginFailed}};
    for (const auto& [code, connectionCode] : refusals) {
        EXPECT_FALSE(isRetryableImapError(code)) << code;
        EXPECT_EQ(imapErrorToConnectionCode(code), connectionCode) << code;
    }
    // Includes the direct neighbours of the refused codes, such as 449, 456, 457, 459, 461, 478
    // and 480, so that a check written as a range instead of a list would fail here.
    for (int code : {0, 1, 5, 401, 449, 456, 457, 459, 461, 478, 480, 500, -1}) {
        EXPECT_TRUE(isRetryableImapError(code)) << code;
        EXPECT_EQ(imapErrorToConnectionCode(code), Code::ConnectError) << code;
    }
}

class ImapAgents : public ClientMessaging {
protected:
    void SetUp() override
    {
        start("MSA");
        remember(State::Disconnected, State::NotActive);
        listen();
    }
};

TEST_F(ImapAgents, ARefusedLoginCancelsReconnectingUntilTheNextCommand)
{
    // Each code gets a server and an agent of its own, because a refusal leaves the agent
    // cancelled and would spoil the next round.
    for (int code : {400, 450, 451, 452, 453, 454, 455, 458, 460, 479}) {
        SCOPED_TRACE(code);
        Server server(Server::Security::ImplicitTls);
        ServerSettings settings(server);
        server.sendLine("* OK ready")
            .expectLine("<tag> LOGIN " + Own + " " + Token)
            .sendLine("<tag> NO [" + std::to_string(code) + "] refused");
        Poco::PriorityNotificationQueue queue;
        RecordingAgent agent(&queue);
        agent.init(Own, Token, ImapAgent::PartialSync);
        // A false result alone could also mean that the attempts ran out; isCancelled tells the
        // two apart, as a series that merely ran out leaves the agent uncancelled.
        EXPECT_FALSE(agent.retryUntilConnected());
        EXPECT_TRUE(agent.isCancelled());
        EXPECT_FALSE(agent.retryUntilConnected()); // at once, without a connection
        // Still one connection after two calls: the second call returned on the cancelled state
        // without going to the network.
        EXPECT_EQ(server.connections(), 1);
        ASSERT_EQ(agent.reports().size(), 1u);
        // A report reads "code|seconds|connection code", so 451 gives "451|0|ConnectError". The 0
        // says that no further attempt is scheduled.
        EXPECT_EQ(agent.reports()[0], std::to_string(code) + "|0|" +
                                          Translate::MessagingConnectionCodeToString(imapErrorToConnectionCode(code)));
    }
    // The init line names the agent's account, never its password.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(Token), std::string::npos) << line;
    // The 3 is how ImapAgent::PartialSync shows in the log; the attempt lines of the slow series
    // carry the same number in brackets.
    EXPECT_TRUE(log.contains("ImapAgent::init: userMdn = " + Own + ", connectionType = 3, ImapServerUrl = 127.0.0.1"));
}

TEST_F(ImapAgents, ASuccessStartsTheNextSeriesAfresh)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    // Each series is one refused login followed by a good one, each on its own connection, which
    // makes the four connections counted at the end. The refusal carries no number, so it is
    // retried instead of cancelling the agent.
    for (int series = 0; series < 2; ++series) {
        server.sendLine("* OK ready")
            .expectLine("<tag> LOGIN " + Own + " " + Token)
            .sendLine("<tag> NO [AUTHENTICATIONFAILED] try again")
            .closeConnection();
        scriptLogin(server);
        if (series == 0)
            scriptLogout(server); // the next series starts from a fresh connection
    }
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::PartialSync);
    EXPECT_TRUE(agent.retryUntilConnected());
    // The success has put the counter back to zero; the second series relies on it.
    EXPECT_EQ(agent.getConnectAttempts(), 0);
    EXPECT_TRUE(agent.retryUntilConnected());
    ASSERT_EQ(agent.reports().size(), 2u);
    // Cutting at the first '|' leaves the error code out of the comparison. Both series must start
    // with the 3 second wait: had the counter survived the first success, the second report would
    // say 7.
    EXPECT_EQ(agent.reports()[0].substr(agent.reports()[0].find('|')), "|3|ConnectError");
    EXPECT_EQ(agent.reports()[1].substr(agent.reports()[1].find('|')), "|3|ConnectError");
    EXPECT_EQ(server.connections(), 4);
}

TEST_F(ImapAgents, WithoutACommandTextNothingReachesTheAccount)
{
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    std::string response, response2;
    // Before init the agent has no account, so even a valid command text has to come back as
    // false.
    EXPECT_FALSE(agent.execeuteSimpleCustomCommand("NOOP", response, response2, "", 0, 0, nullptr)); // no account
    agent.init(Own, Token, ImapAgent::PartialSync);
    // Now the account exists and the empty text is what is refused. No server is scripted in this
    // test, so the refusal has to come before a connection is needed.
    EXPECT_FALSE(agent.execeuteSimpleCustomCommand("", response, response2, "", 0, 0, nullptr));
    EXPECT_FALSE(agent.excuteImapAppendCommand("", response, response2, "", 0, 0, nullptr));
    EXPECT_EQ(response2, "");
}

TEST_F(ImapAgents, PartialSyncCommandsOnTheWire)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    scriptLogin(server);
    const std::string fetched = message("<p1@store>", Bob, Own, "fetched");
    // The script is strictly ordered and mirrors the run() calls below. A call moved or added
    // there needs its lines moved or added here, unless it sends nothing.
    server.expectLine("<tag> XCONV STORE PARTICIPANTID " + Bob + " UID 17 +FLAGS (\\Deleted)")
        .sendLine("<tag> OK [200] XCONV STORE completed")
        .expectLine("<tag> XCONV STORE PARTICIPANTID ; UID 18 +FLAGS (\\Seen)")
        .sendLine("<tag> OK [200] XCONV STORE completed")
        .expectLine("<tag> UID STORE 19 +FLAGS (\\Deleted)")
        .send("* 4 FETCH (UID 19 FLAGS (\\Deleted))\r\n")
        .sendLine("<tag> OK [200] STORE completed")
        .expectLine("<tag> UID FETCH 5,6,7 (FLAGS XRECIPSTATUS BODY.PEEK[HEADER+TEXT])")
        .send(fetchItem(1, "UID 5 XMCR (9 1) FLAGS ()", fetched))
        .sendLine("<tag> OK [200] UID FETCH completed")
        .expectLine("<tag> UID FETCH 5 (FLAGS XRECIPSTATUS BODY.PEEK[HEADER])")
        .send(fetchItem(1, "UID 5 FLAGS (\\Seen)", "From: " + Bob + "\r\nMessage-ID: <p1@store>\r\n\r\n",
                        "BODY[HEADER]"))
        .sendLine("<tag> OK [200] UID FETCH completed");

    Poco::PriorityNotificationQueue queue;
    PartialSyncAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::PartialSync);
    // Hands the command straight to the agent on the test's own thread, past the queue, so each
    // call has finished before the next line looks at the log or the store. The AutoPtr takes over
    // the reference of the new command and releases it.
    auto run = [&](int kind, const std::string& mid, const std::string& participants) {
        Poco::AutoPtr<PartialSyncCommand> command(new PartialSyncCommand(kind));
        command->setMid(mid);
        command->setParticipants(participants);
        agent.processPartialSyncCommand(command);
    };
    run(Kind::DeleteConversation, "17", Bob);
    // The participants go onto the wire as given: a lone ";" arrives as "PARTICIPANTID ;", while
    // the command above sends Bob's address in that place.
    run(Kind::MarkConversationRead, "18", ";");
    run(Kind::DeleteMessage, "19", "");
    // Marking read a message the store does not hold: nothing is sent.
    run(Kind::MarkMessageRead, "20", "M_none");
    // Sending a message the store does not hold: reported failed, nothing sent.
    run(Kind::SendMessage, "M_none", "");
    EXPECT_TRUE(log.contains("failed to send message: Message not found in local Db"));
    // Three UIDs are asked for and only UID 5 is answered. The missing two are no error, and the
    // store ends up with the single row checked next.
    run(Kind::FetchMessages, "5,6,7", "");
    EXPECT_EQ(query("SELECT MessageId, Read FROM KrMail;"), "<p1@store>|0\n");
    // The header fetch brings the flag \Seen for a message already stored: its row must change
    // from Read 0 to 1, without a second row being added.
    run(Kind::FetchMessageHeader, "5", "");
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    EXPECT_EQ(query("SELECT MessageId, Read FROM KrMail;"), "<p1@store>|1\n");
    EXPECT_TRUE(log.contains("failed to update message read: Message not found in local Db"));
    // Exactly one such line, from the M_none read above; marking the conversation read must not
    // complain about messages the store lacks.
    EXPECT_EQ(log.recorder.textsContaining("failed to update message read: Message not found in local Db").size(), 1u);
    // Neither the commands that send nothing nor the failed lookups may cost the connection.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(ImapAgents, AConnectionCutInsideALiteralIsReconnectedAndTheFetchRepeated)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    const std::string item = fetchItem(1, "UID 812 XMCR (447 12) FLAGS ()", message("<c1@store>", Bob, Own, "cut"));
    const std::string command = "<tag> UID FETCH 812 (FLAGS XRECIPSTATUS BODY.PEEK[HEADER+TEXT])";
    scriptLogin(server);
    // The item announces its full literal size but only half of the bytes arrive before the close,
    // so the client is still waiting for the rest when the connection goes.
    server.expectLine(command).send(item.substr(0, item.size() / 2)).closeConnection();
    scriptLogin(server);
    server.expectLine(command).send(item).sendLine("<tag> OK [200] UID FETCH completed");

    Poco::PriorityNotificationQueue queue;
    PartialSyncAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::PartialSync);
    Poco::AutoPtr<PartialSyncCommand> fetch(new PartialSyncCommand(Kind::FetchMessage));
    // Set once and processed once: the repeat of the fetch on the second connection is the agent's
    // own doing.
    fetch->setMid("812");
    agent.processPartialSyncCommand(fetch);
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    EXPECT_EQ(server.connections(), 2);
    // One row with the complete body: the half received first has left neither a row of its own
    // nor a shortened text.
    EXPECT_EQ(query("SELECT MessageId, Body FROM KrMail;"), "<c1@store>|cut\n");
}

// --- sending a text message through the client ----------------------------------------------

class ImapSending : public ImapAgents {
protected:
    // Only the sending agent runs: the others would log in to the scripted server too.
    void SetUp() override
    {
        ImapAgents::SetUp();
        // The factories have to be replaced before send() starts the agents. One that returns
        // nullptr leaves its type without an agent; PartialSync, the one that sends, is not in the
        // list and keeps its own.
        for (int type : {ImapAgent::Idle, ImapAgent::FullSync, ImapAgent::OutgoingMms, ImapAgent::IncomingMms,
                         ImapAgent::Xtype})
            ImapConnectionManager::setAgentFactory(type, [](Poco::PriorityNotificationQueue*) { return nullptr; });
    }
    void TearDown() override
    {
        // The base teardown comes first, then each type from Idle to Xtype gets an empty factory.
        // The setting is static and would otherwise carry over into the next test of this process.
        ImapAgents::TearDown();
        for (int type = ImapAgent::Idle; type <= ImapAgent::Xtype; ++type)
            ImapConnectionManager::setAgentFactory(type, {});
    }
    // Connects the client (the IMAP agents start) and sends one text; the Failed texts are read
    // from the log.
    std::string send()
    {
        // With the IDLE agent replaced, nobody would report the line as up, so the connected event
        // is raised by hand before the message goes out. The returned mid is the key for the event
        // names and the KrMail row.
        client->messagingConnect();
        // What the IDLE agent reports once its connection is up.
        client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                               State::Connected, "", "", 0, MessagingConnectionCode::Ok);
        return client->sendMessage("hello store", {Bob}, "");
    }
    // Looks once a second, up to 60 times, at the events collected so far. An event that came
    // earlier counts too, so a test waiting for a second occurrence has to clear the events first.
    bool awaitEvent(const std::string& event)
    {
        for (int i = 0; i < 60; ++i)
            if (events.await(0).count(event))
                return true;
            else
                std::this_thread::sleep_for(std::chrono::seconds(1));
        return false;
    }
    std::vector<std::string> failures()
    {
        // Must come before the search: without it a failure logged a moment ago could be missed,
        // and a test expecting no failures would pass wrongly.
        log.lines(); // everything logged so far has arrived
        return log.recorder.textsContaining("failed to send message: ");
    }
};

// The carrier's answer names the store's Message-ID; a standard server's tagged OK takes the
// message too, and its APPENDUID is the UID a later flag or delete goes to. Either way the
// message is appended once and ends Sent.
TEST_F(ImapSending, AConfirmedAppendIsSentOnce)
{
    struct Case {
        std::string answer;
        std::string messageId; // empty: the row keeps its own
        // The UID the row must end with; "0" stands for an answer that named none.
        std::string uid;
    };
    const std::vector<Case> cases = {
        {"<tag> OK [Message-ID <sent1@store>] [200] APPEND completed", "<sent1@store>", "0"},
        {"<tag> OK [APPENDUID 1766000000 41] Append completed (0.002 + 0.000 secs).", "", "41"},
        {"<tag> OK APPEND completed", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The fixture has already started a client, so each case stops it, drops the events and
        // log lines of the case before, and starts again. A leftover Sent or Failed would
        // otherwise be counted for the wrong case.
        stop();
        events.clear();
        log.recorder.clear();
        start("MSA");
        remember(State::Disconnected, State::NotActive);
        listen();
        Server server(Server::Security::ImplicitTls);
        ServerSettings settings(server);
        // The server is scripted in full before send(), because the agent may connect as soon as
        // the client does.
        scriptLogin(server);
        server.expectLiteral("<tag> APPEND INBOX {*}").sendLine(c.answer);
        const std::string mid = send();
        ASSERT_TRUE(awaitEvent("send:Sent:" + mid));
        EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
        ASSERT_EQ(server.literals().size(), 1u);
        const std::string appended = server.literals()[0];
        EXPECT_NE(appended.find("hello store"), std::string::npos) << appended;
        EXPECT_NE(appended.find("To: " + Bob), std::string::npos) << appended;
        // The Message-ID is taken from the bytes the server received, which is the value the row
        // has to keep when the answer names no other.
        const std::string own = MessagingUtils::GetTextBetween(appended, "Message-ID: ", "\r\n", 1);
        // SendState 2 goes with Sent, as 3 goes with Failed further down. The second case thus
        // expects the message's own id followed by "|41|2", the first "<sent1@store>|0|2".
        EXPECT_EQ(query("SELECT MessageId, Uid, SendState FROM KrMail WHERE Mid = \"" + mid + "\";"),
                  (c.messageId.empty() ? own : c.messageId) + "|" + c.uid + "|2\n");
        const auto all = events.await(0);
        EXPECT_EQ(all.count("send:Failed:" + mid), 0u);
        // A count of one rules out a repeated Sent event, which awaitEvent would not notice.
        EXPECT_EQ(all.count("send:Sent:" + mid), 1u);
        EXPECT_TRUE(failures().empty());
    }
}

// The verdict of an APPEND is lost with the connection, but the store has the message: it is
// found by its Message-ID, ends Sent with the store's UID, and is not appended a second time.
TEST_F(ImapSending, AMessageTheStoreTookBeforeTheConnectionWentIsNotAppendedAgain)
{
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    scriptLogin(server);
    // The message is taken in full and the connection then closed without a tagged answer, so the
    // client cannot know whether it was stored.
    server.expectLiteral("<tag> APPEND INBOX {*}").closeConnection();
    scriptLogin(server);
    const std::string mid = send();
    // The search line can only be scripted once the Message-ID is known, and that is in the first
    // literal. The agent meanwhile reconnects against the login scripted above.
    ASSERT_TRUE(within([&] { return server.literals().size() == 1; }));
    const std::string id = MessagingUtils::GetTextBetween(server.literals()[0], "Message-ID: ", "\r\n", 1);
    server.expectLine("<tag> UID SEARCH HEADER Message-ID \"" + id + "\"")
        .sendLine("* SEARCH 17")
        .sendLine("<tag> OK Search completed");
    ASSERT_TRUE(awaitEvent("send:Sent:" + mid));
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    // Still the first literal only: the hit in the search took the place of a second APPEND.
    EXPECT_EQ(server.literals().size(), 1u);
    EXPECT_EQ(query("SELECT MessageId, Uid, SendState FROM KrMail WHERE Mid = \"" + mid + "\";"), id + "|17|2\n");
    EXPECT_EQ(events.await(0).count("send:Failed:" + mid), 0u);
    EXPECT_TRUE(failures().empty());
}

TEST_F(ImapSending, FailuresAreReportedOnceWithTheirText)
{
    struct Case {
        std::string name;
        std::function<void(Server&)> script;
        std::string text; // the start of the Failed text
        // How many APPEND literals the server receives in all; the value 2 also makes the loop
        // below add the search and the second append to the script.
        int appends;
    };
    // The two NO answers differ in what reaches the host. From the carrier's, the bracketed parts
    // and the word APPEND are dropped, leaving "message too large"; a standard server's text is
    // kept whole, so its own bracket appears inside the outer one.
    const std::vector<Case> cases = {
        {"refused by the store",
         [](Server& s) {
             scriptLogin(s);
             s.expectLiteral("<tag> APPEND INBOX {*}")
                 .sendLine("<tag> NO [Message-ID none] [500] APPEND message too large");
         },
         "Failed sending to Messaging Server [message too large]", 1},
        {"refused by a standard server",
         [](Server& s) {
             scriptLogin(s);
             s.expectLiteral("<tag> APPEND INBOX {*}").sendLine("<tag> NO [OVERQUOTA] Quota exceeded");
         },
         "Failed sending to Messaging Server [[OVERQUOTA] Quota exceeded]", 1},
        {"no verdict, the connection cut, the store does not have it: tried twice",
         [](Server& s) {
             // Ends with the second login on purpose: what follows names the Message-ID, which
             // does not exist before the message is sent.
             scriptLogin(s);
             s.expectLiteral("<tag> APPEND INBOX {*}").closeConnection();
             scriptLogin(s);
         },
         "Unable to send to Messaging Server [", 2},
        {"login refused",
         [](Server& s) { s.sendLine("* OK ready").expectLine("<tag> LOGIN " + Own + " " + Token).sendLine("<tag> NO [479] no"); },
         "Unable to send to Messaging Server [cannot connect]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stop();
        events.clear();
        log.recorder.clear();
        start("MSA");
        remember(State::Disconnected, State::NotActive);
        listen();
        Server server(Server::Security::ImplicitTls);
        ServerSettings settings(server);
        c.script(server);
        const std::string mid = send();
        if (c.appends == 2) {
            // Before appending again the line asks whether the store has the message after all.
            ASSERT_TRUE(within([&] { return server.literals().size() == 1; }));
            const std::string id = MessagingUtils::GetTextBetween(server.literals()[0], "Message-ID: ", "\r\n", 1);
            // A SEARCH answer without numbers means that nothing matched, so the message is
            // appended again. This connection is cut as well, and the second loss is final: no
            // third login is scripted.
            server.expectLine("<tag> UID SEARCH HEADER Message-ID \"" + id + "\"")
                .sendLine("* SEARCH")
                .sendLine("<tag> OK Search completed")
                .expectLiteral("<tag> APPEND INBOX {*}")
                .closeConnection();
        }
        ASSERT_TRUE(awaitEvent("send:Failed:" + mid));
        EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
        // Zero for the refused login, where the message never leaves the client.
        EXPECT_EQ(static_cast<int>(server.literals().size()), c.appends);
        ASSERT_TRUE(log.recorder.waitForContaining("failed to send message: ", std::chrono::seconds(60)));
        const auto texts = failures();
        // One text for each message, however many attempts were made: the case with two appends
        // must not log its first loss as a failure.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("failed to send message: " + c.text), std::string::npos) << texts[0];
        // The failure also has to be announced as a change of the message, so that a view of it is
        // refreshed along with the stored state 3.
        EXPECT_TRUE(awaitEvent("message:Update:" + mid));
        EXPECT_EQ(query("SELECT SendState FROM KrMail WHERE Mid = \"" + mid + "\";"), "3\n");
        EXPECT_EQ(events.await(0).count("send:Sent:" + mid), 0u);
    }
}

TEST_F(ImapSending, ASendBeforeAStartOrAfterAStopIsReportedFailed)
{
    // The line counts as connected here although no agent has been started, so the message gets as
    // far as the manager and fails there.
    remember(State::Connected, State::NotActive);
    const std::string before = client->sendMessage("early", {Bob}, "");
    ASSERT_TRUE(awaitEvent("send:Failed:" + before));
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    // Starts and stops at once, since only the stopped state matters for the second send.
    manager->startAllConnections();
    manager->stopAllConnections(false);
    // The host no longer sends while stopped; a send that raced the stop reaches the manager.
    events.clear();
    // Sends the same mid again. The events were cleared just before, so the Failed awaited next
    // cannot be the one from the first send.
    manager->sendMessage(before);
    ASSERT_TRUE(awaitEvent("send:Failed:" + before));
    // The query has no WHERE, so the single "3" also shows that the repeated send added no row.
    EXPECT_EQ(query("SELECT SendState FROM KrMail;"), "3\n");
}

// --- the slow series ---------------------------------------------------------------------------

TEST_F(ImapAgents, ReconnectWaitsGrowThenStopSlow)
{
    // Nothing listens on the port, so each attempt fails at once and the time of this test is the
    // waits between the attempts.
    ServerSettings settings("127.0.0.1", closedPort(), "");
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::PartialSync);
    EXPECT_FALSE(agent.retryUntilConnected());
    const auto reports = agent.reports();
    // Three waits of 3, 7 and 15 seconds, then a last report with 0 that ends the series; about 25
    // seconds in all.
    ASSERT_EQ(reports.size(), 4u);
    std::vector<std::string> waits;
    for (const std::string& report : reports) {
        // rfind with position 0 tests for a prefix. The number inside the brackets is left open.
        EXPECT_EQ(report.rfind("IMAP error code [", 0), 0u) << report;
        waits.push_back(report.substr(report.find('|') + 1));
    }
    EXPECT_EQ(waits, (std::vector<std::string>{"3|ConnectError", "7|ConnectError", "15|ConnectError", "0|ConnectError"}));
    // Running out of attempts is not a refusal: the agent stays usable, and the next command may
    // start a new series.
    EXPECT_FALSE(agent.isCancelled());
    const auto lines = log.lines(); // everything logged so far
    // Counts the attempt lines of this agent by its type number 3. There are five of them against
    // four reports, so the two counts must not be taken for one another.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("ImapAgent::retryUntilConnected[3] connect attempt = ") !=
                                       std::string::npos;
                            }),
              5);
}

TEST_F(ImapAgents, TheIdleAgentRetriesForEverSlow)
{
    ServerSettings settings("127.0.0.1", closedPort(), "");
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::Idle);
    // The call does not come back by itself for an IDLE agent, so it runs on a thread of its own
    // and is ended by the cancel below.
    auto done = std::async(std::launch::async, [&] { return agent.retryUntilConnected(); });
    std::vector<std::string> waits;
    // The first four waits add up to 3 + 7 + 15 + 20 = 45 seconds before a fifth report can come;
    // the limit of 120 leaves room for a slow machine.
    for (int i = 0; i < 120 && agent.reports().size() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    // Takes the middle field, between the first and the last '|': the seconds without the error
    // code and the connection code.
    for (const std::string& report : agent.reports())
        waits.push_back(report.substr(report.find('|') + 1, report.rfind('|') - report.find('|') - 1));
    // Has to be fatal, because begin() + 5 below is only valid with at least five entries.
    ASSERT_GE(waits.size(), 5u);
    // After 20 the waits start over at 3 instead of ending with 0 as they do for the PartialSync
    // agent.
    EXPECT_EQ(std::vector<std::string>(waits.begin(), waits.begin() + 5),
              (std::vector<std::string>{"3", "7", "15", "20", "3"}));
    // A cancel ends the wait at once.
    agent.setCancelled(true);
    // Waiting with a limit before get() turns a cancel that is not noticed into a failed assertion
    // at this point.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(done.get());
}

} // namespace
} // namespace ImapTest

namespace ImapTest {
namespace {

// --- a real server ------------------------------------------------------------------------------

class ImapOnDovecot : public ImapAgents {
protected:
    // Reconnects on a thread until the first report, then cancels: the reports so far.
    static std::vector<std::string> firstReport(RecordingAgent& agent)
    {
        auto done = std::async(std::launch::async, [&] { return agent.retryUntilConnected(); });
        // Waits up to 600 times 100 ms, one minute, for the first report. The list is read again
        // only after the thread has finished, so it may hold more than one entry; the callers look
        // at the first. The agent is left cancelled, so each use needs a new one.
        for (int i = 0; i < 600 && agent.reports().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        agent.setCancelled(true);
        EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_FALSE(done.get());
        return agent.reports();
    }

    TestSupport::Dovecot dovecot;
};

TEST_F(ImapOnDovecot, ConnectsOverTlsAndReportsRefusals)
{
    Poco::PriorityNotificationQueue queue;
    {
        ServerSettings settings(dovecot.host(), dovecot.imapsPort(), dovecot.caFile());
        RecordingAgent agent(&queue);
        agent.init(dovecot.user(), dovecot.password(), ImapAgent::PartialSync);
        ASSERT_TRUE(agent.retryUntilConnected());
        std::string response, response2;
        EXPECT_TRUE(agent.execeuteSimpleCustomCommand("NOOP", response, response2, "", 0, 0, nullptr));
        // The tagged OK of the NOOP must be in the response, which shows that the connection
        // really carries commands after the login.
        EXPECT_NE(response.find(" OK "), std::string::npos) << response;
        // A connection that succeeds at the first try produces no report at all.
        EXPECT_TRUE(agent.reports().empty());
    }
    {
        // A wrong password: refused, retried after 3 s (the server's refusal carries no code of ours).
        ServerSettings settings(dovecot.host(), dovecot.imapsPort(), dovecot.caFile());
        RecordingAgent agent(&queue);
        agent.init(dovecot.user(), "wrong", ImapAgent::PartialSync);
        const auto reports = firstReport(agent);
        ASSERT_FALSE(reports.empty());
        // Same first wait as for a server that cannot be reached: a refusal without one of the
        // listed codes counts as retryable.
        EXPECT_EQ(reports[0].substr(reports[0].find('|')), "|3|ConnectError");
    }
    {
        // A certificate of another authority: never logged in to.
        Server other(Server::Security::ImplicitTls);
        // Host and port are those of the running dovecot, but the authority to check it against is
        // the one of an unrelated server, so the TLS handshake cannot be verified.
        ServerSettings settings(dovecot.host(), dovecot.imapsPort(), other.caFile());
        RecordingAgent agent(&queue);
        agent.init(dovecot.user(), dovecot.password(), ImapAgent::PartialSync);
        const auto reports = firstReport(agent);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports[0].substr(reports[0].find('|')), "|3|ConnectError");
    }
    // The first and the last login line are at the same place, so there is no second one: neither
    // the wrong password nor the foreign certificate led to a login beyond that of the first
    // block.
    EXPECT_EQ(dovecot.log().find("Login: user=<alice>, method=PLAIN, rip=127.0.0.1, lip=127.0.0.1, mpid="),
              dovecot.log().rfind("Login: user=<alice>, method=PLAIN, rip=127.0.0.1, lip=127.0.0.1, mpid="));
    // Covers all three agents above, including what is logged on refusals.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(dovecot.password()), std::string::npos) << line;
}

TEST_F(ImapAgents, AServerThatDroppedTheConnectionIsReconnectedForTheNextCommand)
{
    // The account still counts as connected after the server went; the first try fails, the
    // agent reconnects and tries again.
    Server server(Server::Security::ImplicitTls);
    ServerSettings settings(server);
    scriptLogin(server);
    // The command is answered before the close, so the loss only shows when UID 6 is to be sent.
    server.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)").sendLine("<tag> OK [200] done").closeConnection();
    scriptLogin(server);
    server.expectLine("<tag> UID STORE 6 +FLAGS (\\Deleted)").sendLine("<tag> OK [200] done");
    Poco::PriorityNotificationQueue queue;
    PartialSyncAgent agent(&queue);
    agent.init(Own, Token, ImapAgent::PartialSync);
    // Each UID is a command of its own: 5 goes over the first connection, and 6 has to arrive on
    // the second without being given to the agent again.
    for (const char* uid : {"5", "6"}) {
        Poco::AutoPtr<PartialSyncCommand> command(new PartialSyncCommand(Kind::DeleteMessage));
        command->setMid(uid);
        agent.processPartialSyncCommand(command);
    }
    EXPECT_TRUE(server.waitUntilPlayed(std::chrono::seconds(60))) << server.problem();
    EXPECT_EQ(server.connections(), 2);
}

} // namespace
} // namespace ImapTest

namespace ImapTest {
namespace {

// --- sending to a standard server ---------------------------------------------------------------

class ImapSendingOnDovecot : public ImapSending {
protected:
    // The messages of INBOX as the server has them: "<uid> <flags>" each.
    std::vector<std::string> serverMessages()
    {
        // Logs in with an account object of its own, so the answer is the server's view and does
        // not pass through the agents or the local store.
        KorvelCommon::Ct::CTCoreAccount account(dovecot.host(), dovecot.imapsPort(), dovecot.caFile(), 3, 0,
                                                dovecot.user(), dovecot.password());
        std::vector<std::string> out;
        std::string response, error;
        // A failure comes back as an entry starting with "no answer: " instead of an empty list,
        // so that the messages printed by the callers show the reason.
        if (!account.reconnectServer() ||
            !account.sendCustomCommand("UID FETCH 1:* (UID FLAGS)", response, error, "", 0, 0, nullptr))
            return {"no answer: " + error};
        // Keeps the untagged lines only, which drops the tagged OK. A line "* 1 FETCH (UID 7 FLAGS
        // (\Deleted))" becomes "7 \Deleted".
        for (const std::string& line : MessagingUtils::Split(response, "\r\n"))
            if (line.rfind("* ", 0) == 0)
                out.push_back(MessagingUtils::GetTextBetween(line, "UID ", " ", 1) + " " +
                              MessagingUtils::GetTextBetween(line, "FLAGS (", ")", 1));
        return out;
    }

    TestSupport::Dovecot dovecot;
};

// A standard server answers APPEND with a tagged OK and APPENDUID: the message is taken once,
// ends Sent with the server's UID, and a delete on the host flags that copy deleted.
TEST_F(ImapSendingOnDovecot, ATakenMessageIsStoredOnceAndItsDeleteReachesTheServer)
{
    ServerSettings settings(dovecot.host(), dovecot.imapsPort(), dovecot.caFile());
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    // The manager is given dovecot's own user and password here, which is why the test does not
    // use send().
    manager->init(dovecot.user(), dovecot.password());
    manager->startAllConnections();
    client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                                           State::Connected, "", "", 0, MessagingConnectionCode::Ok);
    const std::string mid = client->sendMessage("hello standard server", {Bob}, "");
    ASSERT_TRUE(awaitEvent("send:Sent:" + mid));
    // The log line shows that the message was settled by the answer to the APPEND and not by a
    // search after a lost connection.
    ASSERT_TRUE(log.recorder.waitForContaining("ImapAgent::takeAppendResponse: taken", std::chrono::seconds(60)));
    const std::vector<std::string> stored = serverMessages();
    ASSERT_EQ(stored.size(), 1u) << MessagingUtils::JoinStrings(stored, "; ");
    const std::string uid = stored[0].substr(0, stored[0].find(' '));
    // The UID in the row must be the one the server itself lists, because the delete below
    // addresses the message by it.
    EXPECT_EQ(query("SELECT Uid, SendState FROM KrMail WHERE Mid = \"" + mid + "\";"), uid + "|2\n");
    EXPECT_EQ(events.await(0).count("send:Failed:" + mid), 0u);
    EXPECT_TRUE(failures().empty());

    // The future covers the deletion on the host. The flag reaches the server separately through
    // the agent, hence the polling for up to a minute.
    ASSERT_TRUE(client->deleteMessageAsync(mid).get());
    bool flagged = false;
    for (int i = 0; i < 600 && !flagged; ++i) {
        const std::vector<std::string> now = serverMessages();
        // The message must still be there and carry the flag: it is marked deleted, not expunged,
        // and no second copy has turned up.
        flagged = now.size() == 1 && now[0].find("\\Deleted") != std::string::npos;
        if (!flagged)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(flagged) << MessagingUtils::JoinStrings(serverMessages(), "; ");
    manager->stopAllConnections(false);
}

} // namespace
} // namespace ImapTest

namespace ImapTest {
namespace {

// --- a store without the carrier's extensions ---------------------------------------------------

// The connection reports of the line, with their texts: "ConnectError|<text>|<description>|<secs>".
class ConnectionTexts : public KorvelMessaging::Events::IMessagingConnection {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        // Reports about other connection types are dropped, so the counts in the tests concern the
        // MSA line alone.
        if (a.getMessagingConnectionType() != MessagingConnectionType::MSA)
            return;
        // Reports may arrive on an agent's thread while the test is reading, so both sides take
        // the lock.
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(Translate::MessagingConnectionStateToString(a.getMessagingConnectionState()) + "|" +
                           a.getErrorText() + "|" + a.getErrorDescription() + "|" +
                           std::to_string(a.getNextAutoReconnectSecs()));
    }
    std::vector<std::string> with(const std::string& state)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        // The '|' belongs to the prefix, so only the whole state name matches: "Connect" would not
        // find "ConnectError". A copy is returned, which the caller can use without holding the
        // lock.
        for (const std::string& r : received)
            if (r.rfind(state + "|", 0) == 0)
                out.push_back(r);
        return out;
    }

private:
    std::mutex mutex;
    std::vector<std::string> received;
};


// The search moves on by one character after each hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Swaps the fixture's usual listener for ConnectionTexts. The events collector gets no connection
// reports in these tests, so they have to be read from texts.
class StandardStore : public ImapAgents {
protected:
    void SetUp() override
    {
        ImapAgents::SetUp();
        // The client takes one listener of a kind: the texts of the connection reports are wanted.
        client->unregisterMessagingConnectionEvents(&events);
        client->registerMessagingConnectionEvents(&texts);
    }
    void TearDown() override
    {
        // The client may be gone by now if a test stopped it. Otherwise the listener is taken out
        // before texts is destroyed, since the client was given its address.
        if (client)
            client->unregisterMessagingConnectionEvents(&texts);
        ImapAgents::TearDown();
    }
    ConnectionTexts texts;
};

// dovecot names its capabilities, without the carrier's: the line says so before its first
// command, as one error, and logs in once; nothing is walked and no Synched state follows.
TEST_F(StandardStore, DovecotWithoutTheExtensionsEndsInOneErrorAndOneLogin)
{
    TestSupport::Dovecot dovecot;
    ServerSettings settings(dovecot.host(), dovecot.imapsPort(), dovecot.caFile());
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(dovecot.user(), dovecot.password());
    manager->startAllConnections();
    // Asks for at least one error; that it stays the only one is checked after the stop.
    ASSERT_TRUE(within([&] { return !texts.with("ConnectError").empty(); }));
    ASSERT_TRUE(log.recorder.waitForContaining("ImapConnectionManager::reportLineRefusal:", std::chrono::seconds(60)));
    const auto errors = texts.with("ConnectError");
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is compared, up to the first capability, since the rest of the list
    // depends on the server's build.
    EXPECT_EQ(errors[0].rfind("ConnectError|IMAP command refused [XCONV XIDLE]|the IMAP store does not offer XCONV XIDLE "
                              "(its capabilities: IMAP4rev1 ",
                              0),
              0u)
        << errors[0];
    // Stopping before the log is read means that no agent can add a login afterwards.
    manager->stopAllConnections(false);
    const std::string server = dovecot.log();
    // One login although the manager starts several agents: the others must not try the store once
    // the first has found it unfit.
    EXPECT_EQ(count(server, "Login: user=<alice>"), 1) << server;
    // The missing extension is recognised from the capabilities alone, without trying one of its
    // commands.
    EXPECT_EQ(server.find("XCONV"), std::string::npos);
    // Counted again after the stop, to catch an error reported late.
    EXPECT_EQ(texts.with("ConnectError").size(), 1u);
    EXPECT_TRUE(texts.with("Synched").empty());
    EXPECT_TRUE(texts.with("Synching").empty());
}

// A store that names no capabilities and answers the carrier's commands BAD: the first refusal
// reaches the host naming the server's words, the line stops, and no login storm follows.
TEST_F(StandardStore, ARefusedCarrierCommandIsOneErrorAndEndsTheLine)
{
    Server server(Server::Security::ImplicitTls);
    // Guards logins and refused, which the responder writes while it serves connections and the
    // test reads at the end.
    std::mutex mutex;
    int logins = 0;
    std::vector<std::string> refused;
    server.setResponder([&](const std::string& line) -> Server::Answer {
        // An empty line asks for the greeting of a new connection. It has no tag, so it is handled
        // before the line is split.
        if (line.empty())
            return {"* OK ready\r\n"};
        // "a1 LOGIN user word" splits into the tag "a1" and the rest "LOGIN user word"; the tag is
        // repeated in the answer so that the client can match it.
        const std::string tag = line.substr(0, line.find(' '));
        const std::string rest = line.substr(line.find(' ') + 1);
        std::lock_guard<std::mutex> lock(mutex);
        if (rest.rfind("LOGIN ", 0) == 0) {
            ++logins;
            return {tag + " OK logged in\r\n"};
        }
        if (rest.rfind("SELECT ", 0) == 0)
            return {"* 0 EXISTS\r\n" + tag + " OK [READ-WRITE] Select completed\r\n"};
        if (rest.rfind("LOGOUT", 0) == 0)
            return {"* BYE\r\n" + tag + " OK done\r\n", true};
        // Whatever is not LOGIN, SELECT or LOGOUT lands here. Only the command word is kept, so
        // two XCONV commands with different arguments would count as a repeat.
        refused.push_back(rest.substr(0, rest.find(' ')));
        return {tag + " BAD Error in IMAP command " + rest.substr(0, rest.find(' ')) + ": Unknown command.\r\n"};
    });
    ServerSettings settings(server);
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    ASSERT_TRUE(within([&] { return !texts.with("ConnectError").empty(); }));
    // The first refusal stops the line. Whether the other agent had sent its own carrier command
    // by then depends on which of the two got there first; the stop below waits for both agents.
    manager->stopAllConnections(false);
    const auto errors = texts.with("ConnectError");
    ASSERT_EQ(errors.size(), 1u);
    // The text is matched only up to the X, because either XCONV or XIDLE may be the one refused
    // first.
    EXPECT_NE(errors[0].find("|IMAP command refused [X"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(" BAD Error in IMAP command X"), std::string::npos) << errors[0];
    std::lock_guard<std::mutex> lock(mutex);
    // The IDLE agent's and the walk's logins, once each at the most: no login storm.
    EXPECT_GE(logins, 1);
    EXPECT_LE(logins, 2);
    // Each carrier command refused once at the most: nothing is tried again.
    std::sort(refused.begin(), refused.end());
    EXPECT_FALSE(refused.empty());
    EXPECT_EQ(std::adjacent_find(refused.begin(), refused.end()), refused.end())
        << ::testing::PrintToString(refused);
    // Any other word, such as a CAPABILITY command sent to this store, would also have been
    // answered BAD and fails the test here.
    for (const std::string& command : refused)
        EXPECT_TRUE(command == "XCONV" || command == "XIDLE") << command;
    EXPECT_TRUE(texts.with("Synched").empty());
}

} // namespace
} // namespace ImapTest
