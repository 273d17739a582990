// The voicemail IMAP account against a scripted server: the exact command texts on the wire, how
// every answer is judged, and answers no real server gives on demand (NO/BAD, a one-token status
// line, mailbox news in the middle of a FETCH, literals holding ")" and line ends, a connection cut
// in the middle of a literal).
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/voicemail/VoicemailLogCapture.h"
#include "voicemail/imap/ImapResponse.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using KorvelVisualVoicemail::Ct::VVMCtCoreAccount;
using KorvelVisualVoicemail::Data::ServerMessage;
using TestSupport::ScriptedImapServer;
namespace Enums = KorvelVisualVoicemail::Enums;
using Enums::MailboxType;

namespace {

constexpr int kTls = 3;
constexpr int kAuth = 7;

// Builds an IMAP literal: literal("abc") is "{3}", CRLF and then "abc". The size counts the bytes
// after the CRLF, so the data may hold line ends and brackets without ending the answer.
std::string literal(const std::string& data)
{
    return "{" + std::to_string(data.size()) + "}\r\n" + data;
}

// A connected account whose server plays what each test adds to the script.
class ScriptedAccountTest : public ::testing::Test {
protected:
    // Queues the whole login dialogue before the client connects, since the connect call returns
    // only after LOGIN and SELECT have been answered. The order of the steps is the order in which
    // the client must send its commands.
    void connect(MailboxType mailbox = MailboxType::Inbox, const std::string& password = "secret")
    {
        TestSupport::SecretSearch::remember(password);
        server.sendLine("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready")
            .expectLine("<tag> LOGIN alice " + password)
            .sendLine("<tag> OK logged in")
            .expectLine("<tag> SELECT " + std::string(mailbox == MailboxType::Inbox ? "INBOX" : "GREETINGS"))
            .sendLine("* 2 EXISTS")
            .sendLine("<tag> OK [READ-WRITE] selected");
        account = std::make_unique<VVMCtCoreAccount>(mailbox, server.caFile(), false);
        account->setTimeout(30);
        ASSERT_TRUE(account->connectToServer(server.host(), server.port(), server.caFile(), kTls, kAuth, "alice",
                                             password))
            << account->getLastError().text << " / " << account->getLastSSLError();
    }

    void TearDown() override
    {
        // Releasing a connected account sends LOGOUT, so the goodbye has to be in the script
        // before the reset. A test that has lost its connection releases the account itself, and
        // this block is then skipped.
        if (account && account->isConnected()) {
            server.expectLine("<tag> LOGOUT").sendLine("* BYE").sendLine("<tag> OK bye");
            account.reset();
        }
    }

    // The message of the logic_error that call throws ("" when it throws none).
    template <class Call>
    std::string failure(Call call)
    {
        // Just std::logic_error is caught. An exception of another type leaves the helper and
        // fails the test, so a wrong error class does not pass as a wrong text.
        try {
            call();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    }

    // The command lines the client sent after logging in and selecting.
    std::vector<std::string> commands()
    {
        // Wait for the script to end before reading the lines, or the last commands might still be
        // missing.
        EXPECT_TRUE(server.waitUntilPlayed());
        std::vector<std::string> lines;
        for (const std::string& line : server.receivedLines()) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos || line.empty())
                continue;
            // Drops the tag, which the client chooses: "A3 EXPUNGE" becomes "EXPUNGE".
            const std::string text = line.substr(blank + 1);
            // These two come from connect() and would blur the count of what the test itself
            // caused.
            if (text.rfind("LOGIN ", 0) == 0 || text.rfind("SELECT ", 0) == 0)
                continue;
            lines.push_back(text);
        }
        return lines;
    }

    // Declared before the account, so it is destroyed after it and is still there while the
    // account closes its connection.
    ScriptedImapServer server{ScriptedImapServer::Security::ImplicitTls};
    std::unique_ptr<VVMCtCoreAccount> account;
};

// Ends with the blank line that closes a header block, so it can stand alone as a BODY[HEADER]
// answer or be put in front of a body. It holds a sender as well as a greeting type and so serves
// both mailboxes.
const std::string kHeader = "From: +15551234567@vm.example\r\nSubject: voice\r\nX-CNS-Greeting-Type: normal-greeting\r\n\r\n";

} // namespace

TEST_F(ScriptedAccountTest, PutsTheExactCommandTextsOnTheWire)
{
    // Greetings is used because a header fetch in the Inbox sends further commands for the
    // transcription parts, which this script does not expect.
    connect(MailboxType::Greetings);
    // Differs from the greeting type in kHeader, so the checks can tell which of the two fetches a
    // value came from.
    const std::string hdr = "X-CNS-Greeting-Type: voice-signature\r\n\r\n";
    // The calls below must come in the order of these steps. An expected line fixes the text after
    // the tag in full, including the blanks, the brackets and the comma between uids.
    server.expectLine("<tag> UID FETCH 12,15 (FLAGS BODY.PEEK[HEADER])")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Seen) BODY[HEADER] " + literal(kHeader) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12,15 (BODY.PEEK[HEADER.FIELDS (X-CNS-Greeting-Type)])")
        .sendLine("* 1 FETCH (UID 12 BODY[HEADER.FIELDS (X-CNS-Greeting-Type)] " + literal(hdr) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[])")
        .sendLine("* 1 FETCH (UID 12 FLAGS () BODY[] " + literal(kHeader + "x\r\n") + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID SEARCH UID 120:*")
        .sendLine("* SEARCH 121")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID STORE 12,15 +FLAGS (\\Seen)")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Seen))")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID STORE 7 -FLAGS ($CNS-Greeting-On)")
        .sendLine("* 3 FETCH (UID 7 FLAGS ())")
        .sendLine("<tag> OK done")
        .expectLine("<tag> EXPUNGE")
        .sendLine("<tag> ok done");

    const auto headers = account->fetchUidsFlagsHeaders({12, 15}, MailboxType::Greetings);
    // Two uids were asked for and the server answered for one: the result holds what came back,
    // with no placeholder for uid 15.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].getUid(), 12u);
    EXPECT_EQ(headers[0].getXCnsGreetingTypeHeader(), "normal-greeting");
    const auto certain = account->fetchUidsCertainHeaders({12, 15}, {"X-CNS-Greeting-Type"}, MailboxType::Greetings);
    ASSERT_EQ(certain.size(), 1u);
    EXPECT_EQ(certain[0].getXCnsGreetingTypeHeader(), "voice-signature");
    EXPECT_EQ(account->fetchUid(12, MailboxType::Greetings, 10, 1000, nullptr, "12:G").getUid(), 12u);
    EXPECT_EQ(account->getUidsSince(120, MailboxType::Greetings), std::vector<std::uint32_t>{121});
    // The server reports the new flags for uid 12 alone, and the call still succeeds.
    EXPECT_TRUE(account->updateFlag({12, 15}, Enums::ServerFlag::Seen, true, MailboxType::Greetings));
    EXPECT_TRUE(account->updateFlag({7}, Enums::ServerFlag::GreetingActive, false, MailboxType::Greetings));
    EXPECT_TRUE(account->expunge(MailboxType::Greetings)); // "ok" in lower case passes
    // One command for each of the seven calls, so none of them sent a second one behind the test's
    // back.
    EXPECT_EQ(commands().size(), 7u);
}

TEST_F(ScriptedAccountTest, JudgesStatusLinesAndReportsEachFailureOnce)
{
    connect();
    // The reply is the tagged line sent to EXPUNGE, and expected is how the error text must begin.
    struct Case {
        const char* reply;
        std::string expected;
    };
    // NO and BAD are well-formed refusals. A tag with nothing after it has no status word to judge
    // and gets a different message.
    const std::vector<Case> cases = {
        {"<tag> NO [TRYCREATE] no such thing", "IMAP Error: expunge: Did not get ok result: "},
        {"<tag> BAD command unknown", "IMAP Error: expunge: Did not get ok result: "},
        {"<tag>", "IMAP Error: expunge: Got invalid status response: "},
    };
    // All three run on one connection, so a refused command must leave the session usable for the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.expectLine("<tag> EXPUNGE").sendLine(c.reply);
        const std::string error = failure([&] { account->expunge(MailboxType::Inbox); });
        // rfind with position 0 tests for a prefix, because the server's own line follows the
        // fixed text. That line is compared from its sixth character on, which cuts off the
        // "<tag>" placeholder.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        // The status line itself follows, with its tag.
        EXPECT_NE(error.find(std::string(c.reply).substr(5)), std::string::npos) << error;
    }

    // Refused arguments send nothing and say so.
    const std::size_t sentBefore = server.received().size();
    // This text stands for several causes: here the uid list is empty, next the list of header
    // names is empty, and after that the mailbox is None.
    EXPECT_EQ(failure([&] { account->fetchUids({}, Enums::FetchType::FlagsHeaders, {}, MailboxType::Inbox, 0, 0,
                                               nullptr, ""); }),
              "Internal Error: fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");
    EXPECT_EQ(failure([&] { account->fetchUidsCertainHeaders({1}, {}, MailboxType::Inbox); }),
              "Internal Error: fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");
    EXPECT_EQ(failure([&] { account->fetchUidsFlagsHeaders({1}, MailboxType::None); }),
              "Internal Error: fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");
    // Uid 0 names no message in IMAP and is treated as no uid at all.
    EXPECT_EQ(failure([&] { account->getUidsSince(0, MailboxType::Inbox); }),
              "Internal Error: getUidsSince: no uid specified, or mailbox invalid");
    EXPECT_EQ(failure([&] { account->updateFlag({}, Enums::ServerFlag::Seen, true, MailboxType::Inbox); }),
              "Internal Error: updateFlag: Invalid uids specified");
    EXPECT_EQ(failure([&] { account->fetchUidPartBody(0, 2, "text/plain", "", MailboxType::Inbox); }),
              "Internal Error: fetchUidPartBody: no uid specified, or mailbox invalid");
    // A header name that could break out of the command is refused too.
    EXPECT_EQ(failure([&] { account->fetchUidsCertainHeaders({1}, {"X\r\nA1 LOGOUT"}, MailboxType::Inbox); }),
              "Internal Error: fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");
    // Comparing the byte count shows that the refusals came before anything was written, not from
    // an answer of the server.
    EXPECT_EQ(server.received().size(), sentBefore);

    // Without a connection nothing can be sent.
    server.expectLine("<tag> LOGOUT").sendLine("<tag> OK bye");
    // The LOGOUT above had to be scripted first, since disconnecting sends it. TearDown then finds
    // no connection and adds no second goodbye.
    account->disconnect();
    // The whole text is compared: with no connection there is no server line to quote, so nothing
    // follows the colon.
    EXPECT_EQ(failure([&] { account->expunge(MailboxType::Inbox); }),
              "IMAP Error: expunge: Could not execute IMAP command: ");
}

TEST_F(ScriptedAccountTest, ReadsSearchAnswersAndIgnoresMailboxNews)
{
    connect();
    // The untagged lines go out in this order before the OK, and expected is the list that
    // getUidsSince has to return.
    struct Case {
        std::vector<std::string> untagged;
        std::vector<std::uint32_t> expected;
    };
    // The star stands for the highest uid, and a range may run backwards. With 97 as the highest,
    // "100:*" covers 97 to 100, so a correct server answers 97 and the client has to filter it
    // out. The last two cases put mailbox news before and after the SEARCH line.
    const std::vector<Case> cases = {
        {{"* SEARCH 97"}, {}},                          // only the highest uid, below ours
        {{"* SEARCH 101"}, {101}},
        {{"* SEARCH 101 105"}, {101, 105}},
        {{"* SEARCH"}, {}},
        {{"* 3 EXISTS", "* 1 RECENT", "* SEARCH 101 105 230"}, {101, 105, 230}},
        {{"* SEARCH 101 105", "* 4 EXISTS"}, {101, 105}},
    };
    for (const Case& c : cases) {
        server.expectLine("<tag> UID SEARCH UID 100:*");
        for (const std::string& line : c.untagged)
            server.sendLine(line);
        server.sendLine("<tag> OK search done");
        EXPECT_EQ(account->getUidsSince(100, MailboxType::Inbox), c.expected) << c.untagged.back();
    }
    // A "* SEARCH" line without numbers is an empty result, but an answer with no such line at all
    // is a failure. The error quotes the line that came instead.
    server.expectLine("<tag> UID SEARCH UID 100:*").sendLine("* 3 EXPUNGE").sendLine("<tag> OK done");
    EXPECT_EQ(failure([&] { account->getUidsSince(100, MailboxType::Inbox); }),
              "IMAP Error: getUidsSince: Did not get search response: * 3 EXPUNGE");
}

TEST_F(ScriptedAccountTest, FramesFetchAnswersByTheirLiteralSizes)
{
    // In the Greetings mailbox no transcription parts are fetched, which keeps the script to the
    // answers under test.
    connect(MailboxType::Greetings);
    // Bodies holding the old separators, ")" lines and bare CRLF lines; mailbox news in between.
    const std::string tricky = kHeader + "line one\r\n)\r\n\r\n)\r\n* 9 FETCH (UID 99)\r\nA7 OK fake\r\n";
    const std::string second = "From: +15550000002@vm.example\r\n\r\n";
    // The first body contains a lone ")", what looks like a FETCH of uid 99 and what looks like a
    // tagged OK. A reader that searches for such lines would stop early; one that counts the
    // announced bytes passes over them.
    server.expectLine("<tag> UID FETCH 12,15 (FLAGS BODY.PEEK[])")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Seen $CNS-Greeting-On) BODY[] " + literal(tricky) + ")")
        .sendLine("* 3 EXISTS")
        .sendLine("* 1 FETCH (FLAGS (\\Seen))")
        .sendLine("* 2 FETCH (UID 15 FLAGS () BODY[] " + literal(second) + ")")
        .sendLine("<tag> OK done");
    const auto messages = account->fetchUidsFlagsHeadersBody({12, 15}, MailboxType::Greetings, 0, 0, nullptr, "");
    // Four untagged answers make two messages. EXISTS is mailbox news, the FETCH without a uid
    // belongs to no requested message, and the uid 99 inside the literal is just text.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].getUid(), 12u);
    // Compared as a set, so the order in which the server lists the flags does not matter.
    EXPECT_EQ(messages[0].getFlags(), (std::set<std::string>{"\\Seen", "$CNS-Greeting-On"}));
    EXPECT_EQ(messages[0].getXCnsGreetingTypeHeader(), "normal-greeting");
    EXPECT_EQ(messages[1].getUid(), 15u);
    EXPECT_EQ(messages[1].getFromHeader(), "+15550000002@vm.example");

    // A part body whose text holds ")" and line ends comes back whole.
    const std::string text = "call me back)\r\n)\r\nat 5";
    server.expectLine("<tag> UID FETCH 12 (BODY.PEEK[2])")
        .sendLine("* 1 FETCH (UID 12 BODY[2] " + literal(text) + ")")
        .sendLine("<tag> OK done");
    // The answer to a part fetch has no headers in it, so the caller supplies the part's type,
    // which makes the bytes count as transcription text.
    const ServerMessage part = account->fetchUidPartBody(12, 2, "text/plain", "", MailboxType::Greetings);
    EXPECT_EQ(part.getUid(), 12u);
    EXPECT_EQ(part.getTranscriptionText(), text);

    // Mailbox news before the flag answer does not decide the flag check.
    server.expectLine("<tag> UID STORE 12 +FLAGS (\\Seen)")
        .sendLine("* 4 EXISTS")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Seen))")
        .sendLine("<tag> OK done");
    EXPECT_TRUE(account->updateFlag({12}, Enums::ServerFlag::Seen, true, MailboxType::Greetings));
    // Nor do flag changes of other messages that other sessions made meanwhile, in either order.
    for (const char* ours : {"* 1 FETCH (UID 12 FLAGS (\\Seen))", "* 1 FETCH (FLAGS (\\Seen) UID 12)"}) {
        // The first line shows Deleted on uid 20, so a check that reads the first or any FETCH
        // line would miss Seen. The flags have to be matched by uid, whether the uid stands before
        // or after them.
        server.expectLine("<tag> UID STORE 12 +FLAGS (\\Seen)")
            .sendLine("* 5 FETCH (UID 20 FLAGS (\\Deleted))")
            .sendLine(ours)
            .sendLine("<tag> OK done");
        EXPECT_TRUE(account->updateFlag({12}, Enums::ServerFlag::Seen, true, MailboxType::Greetings)) << ours;
    }
    // Nothing is said about uid 12, and Seen is shown on another message. Clearing counts as done
    // as long as no line shows the flag still set on our own message.
    server.expectLine("<tag> UID STORE 12 -FLAGS (\\Seen)")
        .sendLine("* 5 FETCH (UID 20 FLAGS (\\Seen))")
        .sendLine("<tag> OK done");
    EXPECT_TRUE(account->updateFlag({12}, Enums::ServerFlag::Seen, false, MailboxType::Greetings));
    // The command is answered with OK, yet the line for uid 12 lacks Seen. The OK alone is not
    // enough, and the error quotes the answer that contradicts it.
    server.expectLine("<tag> UID STORE 12 +FLAGS (\\Seen)")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Answered))")
        .sendLine("<tag> OK done");
    EXPECT_EQ(failure([&] { account->updateFlag({12}, Enums::ServerFlag::Seen, true, MailboxType::Greetings); }),
              "IMAP Error: updateFlag: IMAP response doesn't show flag was set: * 1 FETCH (UID 12 FLAGS (\\Answered))");
    // The reverse case: the flag was to be removed and is still listed for uid 12.
    server.expectLine("<tag> UID STORE 12 -FLAGS (\\Seen)")
        .sendLine("* 1 FETCH (UID 12 FLAGS (\\Seen))")
        .sendLine("<tag> OK done");
    EXPECT_EQ(failure([&] { account->updateFlag({12}, Enums::ServerFlag::Seen, false, MailboxType::Greetings); }),
              "IMAP Error: updateFlag: IMAP response doesn't show flag was cleared: * 1 FETCH (UID 12 FLAGS (\\Seen))");
}

TEST_F(ScriptedAccountTest, FetchesTranscriptionPartsOfVoicemailsAndMergesThem)
{
    // The Inbox is what triggers the part fetches that follow a header fetch.
    connect();
    const std::string part1 = "Content-Type: audio/amr\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const std::string part2 = "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n"
                              "X-Transcription-result: Successful\r\n\r\n";
    // One call leads to four commands: the message headers, the MIME headers of parts 1 and 2, and
    // then the body of part 2, the one whose type is text/plain. The audio part's body is not
    // requested.
    server.expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[HEADER])")
        .sendLine("* 1 FETCH (UID 12 FLAGS () BODY[HEADER] " + literal(kHeader) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12 (BODY.PEEK[1.MIME])")
        .sendLine("* 1 FETCH (UID 12 BODY[1.MIME] " + literal(part1) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12 (BODY.PEEK[2.MIME])")
        .sendLine("* 1 FETCH (UID 12 BODY[2.MIME] " + literal(part2) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12 (BODY.PEEK[2])")
        .sendLine("* 1 FETCH (UID 12 BODY[2] " + literal("Caf=C3=A9 at five") + ")")
        .sendLine("<tag> OK done");
    const auto messages = account->fetchUidsFlagsHeaders({12}, MailboxType::Inbox);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].getHasTranscriptionHeaders());
    // Shows that the encoding named in the headers of part 2 is applied to a body fetched by a
    // later command: "=C3=A9" has become the two bytes of one letter.
    EXPECT_EQ(messages[0].getTranscriptionText(), "Caf\xC3\xA9 at five");
    EXPECT_EQ(messages[0].getTranscriptionXTranscriptionResultHeader(), "Successful");
    EXPECT_EQ(messages[0].getTranscriptionContentTypeHeader(), "text/plain; charset=utf-8");

    // Part 1 refused, part 2 fine: both are still asked for, then the failure is reported.
    server.expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[HEADER])")
        .sendLine("* 1 FETCH (UID 12 FLAGS () BODY[HEADER] " + literal(kHeader) + ")")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 12 (BODY.PEEK[1.MIME])")
        .sendLine("<tag> NO no such part")
        .expectLine("<tag> UID FETCH 12 (BODY.PEEK[2.MIME])")
        .sendLine("* 1 FETCH (UID 12 BODY[2.MIME] " + literal(part1) + ")")
        .sendLine("<tag> OK done");
    // Part 2 was answered with audio headers this time, so no body fetch follows and the script
    // ends there. The error that comes out is the one of part 1.
    const std::string error = failure([&] { account->fetchUidsFlagsHeaders({12}, MailboxType::Inbox); });
    EXPECT_EQ(error.rfind("IMAP Error: fetchUidPartHeaders: Did not get ok result: ", 0), 0u) << error;
    // Confirms that the request for part 2 was really sent after part 1 had failed; otherwise that
    // step would still be waiting.
    EXPECT_TRUE(server.waitUntilPlayed());
}

TEST_F(ScriptedAccountTest, AConnectionCutInTheMiddleOfALiteralIsAFailure)
{
    connect();
    // The literal announces 5000 bytes, and 27 arrive before the connection closes. It is sent
    // raw, so that no line end is added that could pass for the end of the answer.
    server.expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[])")
        .send("* 1 FETCH (UID 12 FLAGS () BODY[] {5000}\r\nFrom: +1555@x\r\n\r\nonly a bit")
        .closeConnection();
    // The partial data must not come back as a short message. The error says both which call
    // failed and how the connection ended.
    EXPECT_EQ(failure([&] { account->fetchUid(12, MailboxType::Inbox, 0, 0, nullptr, ""); }),
              "IMAP Error: fetchUids: Could not execute IMAP command: "
              "Connection closed by the server in the middle of a literal");
    account.reset(); // the server is gone: no goodbye to script
}

TEST_F(ScriptedAccountTest, ALiteralLargerThanAnyAnswerEndsTheAnswerAsAFailure)
{
    // The size is 24 less than 2^64 and the line that announces it is 24 bytes long. In 64 bits
    // the position after that line plus the size is therefore exactly 0, and a plain "is it all
    // here" comparison would hold.
    connect();
    // A size near 2^64: waiting for it (or adding it to a position) must not be tried.
    server.expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[])").send("{18446744073709551592}\r\n");
    EXPECT_EQ(failure([&] { account->fetchUid(12, MailboxType::Inbox, 0, 0, nullptr, ""); }),
              "IMAP Error: fetchUids: Could not execute IMAP command: "
              "Literal of 18446744073709551592 bytes is larger than an answer may be");
    // Out of step with the server: the connection is cut, so no later command reads the rest.
    EXPECT_EQ(failure([&] { account->expunge(MailboxType::Inbox); }).rfind("IMAP Error: expunge: ", 0), 0u);
    // The failed expunge above may have been built as a command, but its text must not have
    // reached the server.
    EXPECT_EQ(server.received().find("EXPUNGE"), std::string::npos);
    account.reset(); // no goodbye to script
}

TEST(ImapResponseTest, RawAnswersWithHugeOrCutLiteralsEndWithoutATaggedStatus)
{
    using KorvelVisualVoicemail::Imap::ImapResponse;
    // The first two sizes are close to or at the 64-bit maximum. The second answer holds a line
    // "A1 OK done" that falls inside the announced literal, so it must not count as a status. The
    // third announces four bytes and has two.
    for (const std::string& raw : {std::string("{18446744073709551592}\r\n"),
                                  std::string("* 1 FETCH (BODY[] {18446744073709551615}\r\nabc\r\nA1 OK done\r\n"),
                                  std::string("* 1 FETCH (BODY[] {4}\r\nab")}) {
        const ImapResponse answer(raw);
        // A damaged answer still yields something to inspect, so the status line below can be
        // read.
        ASSERT_FALSE(answer.empty()) << raw;
        // Without a tagged line the status line is what was read last: the cut FETCH line, or for
        // the bare literal a line without a kind.
        EXPECT_EQ(ImapResponse::kindOf(answer.statusLine()), raw[0] == '*' ? "FETCH" : "") << raw;
        EXPECT_NE(answer.statusLine().rfind("A1 ", 0), 0u) << raw;
    }
}

TEST_F(ScriptedAccountTest, AMalformedMultipartNeitherThrowsNorStopsTheBatch)
{
    connect();
    // A multipart without a boundary, a bare LF ending its header and a "--" line for its body:
    // mimetic read from string iterators throws std::length_error on these 31 bytes.
    const std::string broken = "Content-Type:multipart\r\n\n\r\n--\r\n";
    // "YWJj" is base64 for "abc", the audio expected at the end.
    const std::string good = "From: +15550000002@vm.example\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                             "--b\r\nContent-Type: audio/amr\r\nContent-Transfer-Encoding: base64\r\n\r\nYWJj\r\n--b--\r\n";
    // The broken message comes first, so the good one is reached only if parsing carries on after
    // it.
    server.expectLine("<tag> UID FETCH 12,15 (FLAGS BODY.PEEK[])")
        .sendLine("* 1 FETCH (UID 12 FLAGS () BODY[] " + literal(broken) + ")")
        .sendLine("* 2 FETCH (UID 15 FLAGS () BODY[] " + literal(good) + ")")
        .sendLine("<tag> OK done");
    // Declared outside the macro, which puts its statement in a block of its own; the checks below
    // need the result.
    std::vector<ServerMessage> messages;
    ASSERT_NO_THROW(messages = account->fetchUidsFlagsHeadersBody({12, 15}, MailboxType::Inbox, 0, 0, nullptr, ""));
    ASSERT_EQ(messages.size(), 2u);
    // The broken message is kept with its uid and without an attachment, not dropped from the
    // list, so a caller can still tell which message it was.
    EXPECT_EQ(messages[0].getUid(), 12u);
    EXPECT_FALSE(messages[0].getContainsAttachment());
    EXPECT_EQ(messages[1].getUid(), 15u);
    EXPECT_TRUE(messages[1].getContainsAttachment());
    EXPECT_EQ(messages[1].getAttachmentData(), "abc");
}

TEST_F(ScriptedAccountTest, LogsWhatItDoesButNeverTheLoginSecretEvenAtVerbose)
{
    // Capturing has to start before connect(), because that is where the password is sent. Verbose
    // is the level at which the most detail is written.
    VoiceTest::VoicemailLogCapture log(VoiceTest::VoicemailLogCapture::LogLevel::Verbose);
    // A task thread works under the library's module name, so the mail layer's lines reach its log.
    Ct::MailCoreUtilities::RegisterModule("VisualVoicemail");
    // An unusual password, so that a hit in the log can only come from the login and not from an
    // ordinary word.
    connect(MailboxType::Inbox, "Pa55-w0rd-sekret");
    // Uid 97 lies below 100 and is dropped, which produces one of the log lines checked below.
    server.expectLine("<tag> UID SEARCH UID 100:*").sendLine("* SEARCH 97").sendLine("<tag> OK done");
    EXPECT_TRUE(account->getUidsSince(100, MailboxType::Inbox).empty());
    server.expectLine("<tag> EXPUNGE").sendLine("<tag> NO not now");
    EXPECT_NE(failure([&] { account->expunge(MailboxType::Inbox); }), "");
    // The account is released while the module is still registered and the capture still runs, so
    // what is logged at logout is searched for the password as well. TearDown then has nothing
    // left to do.
    server.expectLine("<tag> LOGOUT").sendLine("<tag> OK bye");
    account.reset();
    Ct::MailCoreUtilities::UnregisterModule();

    const auto texts = log.texts();
    // Compares beginnings only, since the lines go on with details such as a port that changes
    // from run to run.
    const auto has = [&texts](const std::string& prefix) {
        for (const std::string& text : texts)
            if (text.rfind(prefix, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("CTCoreAccount::connectToServer: server = 127.0.0.1, port = "));
    EXPECT_TRUE(has("VVMCtCoreAccount::execeuteSimpleCustomCommand: command = UID SEARCH UID 100:*, "
                    "minProgressDelta = 0, minProgressIntervalMillis = 0, contextId = "));
    EXPECT_TRUE(has("VVMCtCoreAccount::getUidsSince: server uid is less than local = 97"));
    EXPECT_TRUE(has("VVMCtCoreAccount::expunge: Did not get ok result: "));
    // Goes through all captured lines, not just the four looked for above.
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("Pa55-w0rd-sekret"), std::string::npos) << text;
}

// Each failure is named by its cause: a server that stops sending is not one that closed, an
// answer that cannot be read is no missing folder, and a greeting that is not IMAP is no refused
// connection.
TEST(ScriptedAccountCauses, FailuresAreReportedUnderTheirRealCause)
{
    // An empty absent means there is no text to rule out. The greeting has a default, so a case
    // names one only when the greeting itself is what goes wrong.
    struct Case {
        const char* name;
        // Runs after the greeting and, when that is a valid one, after the login steps have been
        // queued.
        std::function<void(ScriptedImapServer&)> script; // after the greeting
        bool selects;                                    // the connect itself succeeds
        std::string contains;
        std::string absent;
        std::string greeting = "* OK [CAPABILITY IMAP4rev1] ready\r\n";
    };
    // A fixed formula instead of random numbers gives the same 64 bytes in each run. They start
    // with 13 and 110, so they cannot pass for a "* OK" greeting.
    std::string noise;
    for (int i = 0; i < 64; ++i)
        noise += static_cast<char>((i * 97 + 13) % 256);
    // Each case pairs the cause that must be named with a neighbouring cause that must not be, as
    // a caller would react differently to the two.
    const std::vector<Case> cases = {
        {"stops sending in the middle of a FETCH literal",
         [](ScriptedImapServer& s) {
             // The last step waits for a line the client does not send. This keeps the connection
             // open and silent, so the client runs into its own timeout instead of seeing a close.
             s.expectLine("<tag> UID FETCH 12 (FLAGS BODY.PEEK[])")
                 .send("* 1 FETCH (UID 12 FLAGS () BODY[] {5000}\r\nFrom: +1555@x\r\n\r\nonly a bit")
                 .expectLine("<tag> never sent");
         },
         true, "No answer from the server for 2 s in the middle of a literal", "closed"},
        {"answers SELECT with a line of garbage",
         [](ScriptedImapServer& s) { s.expectLine("<tag> SELECT INBOX").sendLine("<tag> )))( garbage {{"); }, false,
         "Parse error", "Folder not found"},
        {"answers SELECT with NO",
         [](ScriptedImapServer& s) { s.expectLine("<tag> SELECT INBOX").sendLine("<tag> NO no such mailbox"); },
         false, "Folder not found: INBOX", ""},
        {"greets with 64 random bytes", [](ScriptedImapServer&) {}, false, "greeting", "cannot connect", noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server and account for each case, because most of them leave the connection
        // unusable.
        ScriptedImapServer server{ScriptedImapServer::Security::ImplicitTls};
        // Much longer than the client's two seconds below, so it is the client that gives up first
        // and names the cause.
        server.setStepTimeout(std::chrono::seconds(30));
        // Sent raw, as the default greeting brings its own line end and the noise must go out
        // unchanged.
        server.send(c.greeting);
        // After a greeting that is not IMAP the client does not get as far as LOGIN, so no login
        // steps are queued.
        if (c.greeting.rfind("* OK", 0) == 0) {
            server.expectLine("<tag> LOGIN alice secret").sendLine("<tag> OK logged in");
            if (c.selects)
                server.expectLine("<tag> SELECT INBOX").sendLine("* 2 EXISTS").sendLine("<tag> OK [READ-WRITE] done");
        }
        c.script(server);
        VVMCtCoreAccount account(MailboxType::Inbox, server.caFile(), false);
        // The two seconds appear in the expected text "for 2 s", so both have to change together.
        account.setTimeout(2);
        account.setConnectTimeout(2);
        std::string error;
        // Failures come back in two ways: a failed connect returns false and leaves its text in
        // getLastError, while a failed fetch throws. Both end up in the same string for the checks
        // below.
        if (account.connectToServer(server.host(), server.port(), server.caFile(), kTls, kAuth, "alice", "secret")) {
            // Connecting where the case expects a failure is an error in itself, and ASSERT ends
            // the test there.
            ASSERT_TRUE(c.selects) << "connected";
            try {
                account.fetchUid(12, MailboxType::Inbox, 0, 0, nullptr, "");
            } catch (const std::logic_error& e) {
                error = e.what();
            }
        } else {
            error = account.getLastError().text;
        }
        EXPECT_NE(error.find(c.contains), std::string::npos) << error;
        if (!c.absent.empty()) {
            EXPECT_EQ(error.find(c.absent), std::string::npos) << error;
        }
    }
}
