// The scripted IMAP server, proved with libetpan: exact command text on the wire, STARTTLS and
// implicit TLS, literals, a connection cut mid-answer, and a mismatch failing the test.
#include "tests/support/PeerCertificateCheck.h"
#include "tests/support/ScriptedImapServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libetpan/libetpan.h>

#include <openssl/ssl.h>

#include <chrono>
#include <memory>
#include <thread>

using TestSupport::ScriptedImapServer;

namespace {

using Session = std::unique_ptr<mailimap, decltype(&mailimap_free)>;

// Drives a server that plays a fixed list of steps with a real IMAP client, and checks the
// script's progress, the bytes received and the failures counted. A test queues the greeting and
// the expected commands with their answers, connects a session, issues the matching calls and then
// waits until the script has been played. The steps have to follow the order in which the client
// speaks. Sessions get a timeout of 5 seconds, so a client left without an answer ends with an
// error and does not hang the test.
Session newSession()
{
    Session session(mailimap_new(0, nullptr), mailimap_free);
    mailimap_set_timeout(session.get(), 5);
    return session;
}

// Accepts the PREAUTH greeting as well, since several scripts open with it to go straight to a
// command without a login.
bool greeted(int code)
{
    return code == MAILIMAP_NO_ERROR || code == MAILIMAP_NO_ERROR_NON_AUTHENTICATED
        || code == MAILIMAP_NO_ERROR_AUTHENTICATED;
}

} // namespace

TEST(ScriptedImapServer, PlaysTheScriptAndRecordsTheExactCommands)
{
    ScriptedImapServer server;
    // "<tag>" stands for whatever tag the client chose; the answers carry the tag of the command
    // before them.
    server.sendLine("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] scripted")
        .expectLine("<tag> LOGIN alice \"pass word\"")
        .sendLine("<tag> OK [CAPABILITY IMAP4rev1 UIDPLUS] logged in")
        .expectLine("<tag> SELECT GREETINGS")
        .sendLine("* 2 EXISTS")
        .sendLine("* OK [UIDVALIDITY 42] ok")
        .sendLine("<tag> OK [READ-WRITE] selected");

    Session imap = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(imap.get(), server.host().c_str(), server.port())));
    ASSERT_EQ(mailimap_login(imap.get(), "alice", "pass word"), MAILIMAP_NO_ERROR);
    ASSERT_EQ(mailimap_select(imap.get(), "GREETINGS"), MAILIMAP_NO_ERROR);
    EXPECT_EQ(imap->imap_selection_info->sel_exists, 2u);
    EXPECT_EQ(imap->imap_selection_info->sel_uidvalidity, 42u);
    EXPECT_TRUE(server.waitUntilPlayed());

    // The tags are the client's own; the server answered each command with it.
    const auto lines = server.receivedLines();
    ASSERT_EQ(lines.size(), 2u);
    // Cuts off the tag at the first space, leaving the command text to compare.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " LOGIN alice \"pass word\"");
    EXPECT_EQ(lines[1].substr(lines[1].find(' ')), " SELECT GREETINGS");
    // The client uses a new tag for each command, so an answer with a fixed tag would not do.
    EXPECT_NE(lines[0].substr(0, lines[0].find(' ')), lines[1].substr(0, lines[1].find(' ')));
}

TEST(ScriptedImapServer, LiteralDataIsExpectedByteForByte)
{
    const std::string message = "Subject: hi\r\n\r\nbody\r\n";
    ScriptedImapServer server;
    // The message has 21 bytes, so the line ends in "{21}". The client holds the data back until
    // the "+" line arrives. The CR LF expected after the message is not part of it: it ends the
    // APPEND command.
    server.sendLine("* PREAUTH [CAPABILITY IMAP4rev1] scripted")
        .expectLine("<tag> APPEND INBOX (\\Seen) {" + std::to_string(message.size()) + "}")
        .sendLine("+ go ahead")
        .expectBytes(message + "\r\n")
        .sendLine("<tag> OK [APPENDUID 7 12] appended");

    Session imap = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(imap.get(), server.host().c_str(), server.port())));
    mailimap_flag_list* flags = mailimap_flag_list_new_empty();
    mailimap_flag_list_add(flags, mailimap_flag_new_seen());
    uint32_t uidValidity = 0;
    uint32_t uid = 0;
    EXPECT_EQ(mailimap_uidplus_append(imap.get(), "INBOX", flags, nullptr, message.data(), message.size(),
                                      &uidValidity, &uid),
              MAILIMAP_NO_ERROR);
    // The append call only reads the list, so it is freed here.
    mailimap_flag_list_free(flags);
    // APPENDUID carries the UIDVALIDITY first and the new message's UID second.
    EXPECT_EQ(uid, 12u);
    EXPECT_TRUE(server.waitUntilPlayed());
}

TEST(ScriptedImapServer, SpeaksStartTlsAndImplicitTls)
{
    for (const auto security : {ScriptedImapServer::Security::Plain, ScriptedImapServer::Security::ImplicitTls}) {
        // A server that starts in plain text takes the STARTTLS route; the other expects TLS from
        // the first byte. Apart from that upgrade, both play the same script.
        const bool startTls = security == ScriptedImapServer::Security::Plain;
        SCOPED_TRACE(startTls ? "STARTTLS" : "implicit TLS");
        ScriptedImapServer server(security);
        server.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] scripted");
        if (startTls)
            server.expectLine("<tag> STARTTLS").sendLine("<tag> OK begin TLS now").startTls();
        server.expectLine("<tag> LOGIN alice secret").sendLine("<tag> OK logged in");

        Session imap = newSession();
        if (startTls) {
            ASSERT_TRUE(greeted(mailimap_socket_connect(imap.get(), server.host().c_str(), server.port())));
            ASSERT_EQ(mailimap_socket_starttls(imap.get()), MAILIMAP_NO_ERROR);
        } else {
            ASSERT_TRUE(greeted(mailimap_ssl_connect(imap.get(), server.host().c_str(), server.port())));
        }
        EXPECT_EQ(TestSupport::checkPeerCertificate(imap->imap_stream, server.caFile(), "localhost"), "");
        // The same open connection is judged again with an unrelated CA. The check only looks at
        // the certificate and leaves the stream usable, as the login after it shows.
        EXPECT_NE(TestSupport::checkPeerCertificate(imap->imap_stream, server.certificates().otherCaFile(),
                                                    "localhost"),
                  "");
        EXPECT_EQ(mailimap_login(imap.get(), "alice", "secret"), MAILIMAP_NO_ERROR);
        EXPECT_TRUE(server.waitUntilPlayed());
        // What came over TLS is recorded in the clear.
        EXPECT_NE(server.received().find(" LOGIN alice secret\r\n"), std::string::npos);
        // The refusal above came after the handshake had finished, so the server does not count
        // it.
        EXPECT_EQ(server.tlsHandshakeFailures(), 0);
    }
}

TEST(ScriptedImapServer, CutsTheConnectionMidAnswerAndTakesTheNext)
{
    ScriptedImapServer server;
    // The answer stops inside the FLAGS line with no tagged result, so SELECT has to fail although
    // EXISTS arrived whole. The steps after the close wait for the next client.
    server.sendLine("* PREAUTH [CAPABILITY IMAP4rev1] scripted")
        .expectLine("<tag> SELECT INBOX")
        .send("* 3 EXISTS\r\n* FLAGS (\\Se")
        .closeConnection()
        .sendLine("* PREAUTH [CAPABILITY IMAP4rev1] again")
        .expectLine("<tag> NOOP")
        .sendLine("<tag> OK still here");

    Session first = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(first.get(), server.host().c_str(), server.port())));
    EXPECT_NE(mailimap_select(first.get(), "INBOX"), MAILIMAP_NO_ERROR);

    Session second = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(second.get(), server.host().c_str(), server.port())));
    EXPECT_EQ(mailimap_noop(second.get()), MAILIMAP_NO_ERROR);
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_EQ(server.connections(), 2);
}

// The script has no step for LOGOUT: once it has run out, the server answers that command by
// itself. The steps added afterwards go to the second client.
TEST(ScriptedImapServer, AnswersALogoutAfterTheScriptAndPlaysTheRestOnTheNextConnection)
{
    ScriptedImapServer server;
    server.sendLine("* PREAUTH scripted");
    Session first = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(first.get(), server.host().c_str(), server.port())));
    EXPECT_EQ(mailimap_logout(first.get()), MAILIMAP_NO_ERROR);

    server.sendLine("* PREAUTH second").expectLine("<tag> NOOP").sendLine("<tag> OK noop done");
    Session second = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(second.get(), server.host().c_str(), server.port())));
    EXPECT_EQ(mailimap_noop(second.get()), MAILIMAP_NO_ERROR);
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_EQ(server.connections(), 2);
}

TEST(ScriptedImapServer, ClientGoingAwayStopsTheScriptWithoutFailingTheTest)
{
    ScriptedImapServer server;
    server.sendLine("* PREAUTH scripted").expectLine("<tag> NOOP").sendLine("<tag> OK");
    {
        Session imap = newSession();
        ASSERT_TRUE(greeted(mailimap_socket_connect(imap.get(), server.host().c_str(), server.port())));
        mailstream_close(imap->imap_stream); // gone without a word
        // Cleared so that mailimap_free does not use the closed stream again when the session goes
        // out of scope.
        imap->imap_stream = nullptr;
    }
    // The NOOP never came, so the script cannot finish. The server keeps the reason in problem()
    // and raises no test failure.
    EXPECT_FALSE(server.waitUntilPlayed());
    EXPECT_NE(server.problem().find("closed the connection while the script waited for the line \"<tag> NOOP\""),
              std::string::npos)
        << server.problem();
}

TEST(ScriptedImapServer, ClientRefusingTheCertificateIsCountedNotFailed)
{
    ScriptedImapServer server(ScriptedImapServer::Security::ImplicitTls);
    server.sendLine("* OK scripted");
    // A TLS client that checks the chain itself, trusting only the unrelated CA.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(context, server.certificates().otherCaFile().c_str(), nullptr);
    // With peer verification on, OpenSSL breaks off the handshake itself, unlike the sessions
    // above, which check the certificate afterwards.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    BIO* connection = BIO_new_ssl_connect(context);
    BIO_set_conn_hostname(connection, ("127.0.0.1:" + std::to_string(server.port())).c_str());
    // Connects and does the TLS handshake in one call; 1 would mean that both succeeded.
    EXPECT_NE(BIO_do_connect(connection), 1);
    BIO_free_all(connection);
    SSL_CTX_free(context);

    // The server counts the failure on its own side, perhaps after the client has returned, so
    // this polls for up to 6000 * 10 ms, one minute.
    for (int i = 0; i < 6000 && server.tlsHandshakeFailures() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.tlsHandshakeFailures(), 1);
    // The greeting can no longer be sent, so a short wait is enough.
    EXPECT_FALSE(server.waitUntilPlayed(std::chrono::milliseconds(50)));
}

TEST(ScriptedImapServer, ADifferentCommandFailsTheTest)
{
    ScriptedImapServer server;
    server.sendLine("* OK scripted").expectLine("<tag> LOGIN bob secret").sendLine("<tag> OK");
    Session imap = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(imap.get(), server.host().c_str(), server.port())));
    // The form for all threads also catches a failure raised outside the test's own thread. It
    // wants exactly one failure, with this text, so both checks inside the block must hold.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            EXPECT_NE(mailimap_login(imap.get(), "alice", "secret"), MAILIMAP_NO_ERROR);
            EXPECT_FALSE(server.waitUntilPlayed());
        },
        "expected the line\n  \"<tag> LOGIN bob secret\"\nbut received");
}

// Bytes meant for one connection only: they come while the client keeps it, and once the client
// has ended it they are dropped, so the next connection gets its greeting first.
TEST(ScriptedImapServer, StepsForThisConnectionAreDroppedOnceTheClientHasEndedIt)
{
    ScriptedImapServer server;
    server.sendLine("* OK first");
    Session first = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(first.get(), server.host().c_str(), server.port())));
    ASSERT_TRUE(server.waitUntilPlayed());
    server.sendLineOnThisConnection("* OK still here");
    ASSERT_TRUE(server.waitUntilPlayed());
    char line[64] = {};
    // Reads from the stream directly, as no command is waiting for this line. One byte is left
    // unread in the zeroed buffer to end the string.
    ASSERT_GT(mailstream_read(first->imap_stream, line, sizeof line - 1), 0);
    EXPECT_STREQ(line, "* OK still here\r\n");

    mailstream_close(first->imap_stream);
    first->imap_stream = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The server has to have noticed the end before the next steps are queued; until then it could
    // still send them to the old connection.
    while (server.connectionsEndedByTheClient() != 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(server.connectionsEndedByTheClient(), 1);
    // The first two steps are tied to the connection that has ended and are dropped. The last is
    // not, so it becomes the second client's greeting; had the FETCH line come first, the connect
    // below would not count as greeted.
    server.sendOnThisConnection("* 2 FETCH (UID 5 leftover)\r\n")
        .sendLineOnThisConnection("A1 OK done")
        .sendLine("* OK second");
    Session second = newSession();
    ASSERT_TRUE(greeted(mailimap_socket_connect(second.get(), server.host().c_str(), server.port())));
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_TRUE(server.problem().empty()) << server.problem();
}
