// Reading the IMAP store's answers and applying fetched messages to the real store.
#include "tests/messaging/internal/ImapTestSupport.h"

#include "messaging/imap/FetchResponse.h"

namespace ImapTest {
namespace {

using KorvelMessaging::Imap::FetchResponse;

// Fixture for handing answer texts built in the test straight to the agent's parsers, with no
// server running. What a parser did is then read from its return value, from the KrMail, KrConv
// and KrAttach rows, from the host's events and from the log.
class ImapParsing : public ClientMessaging {
protected:
    void SetUp() override
    {
        start("MSA");
        remember(State::Connected, State::NotActive);
        listen();
        agent.init(Own, Token, ImapAgent::PartialSync);
    }

    // A message the user sent to Bob, stored through the client (its send fails: nothing runs).
    std::string storedMid()
    {
        // The send raises events of its own. They are awaited and cleared here so that an await in
        // the calling test does not count them.
        const std::string mid = client->sendMessage("hello", {Bob}, "");
        events.await(5);
        events.clear();
        return mid;
    }

    // Must stay declared before the agent, whose initializer takes its address. Members are
    // destroyed in reverse order, so the queue also outlives the agent.
    Poco::PriorityNotificationQueue queue;
    RecordingAgent agent{&queue};
};

// The keys of the result are the search marks themselves, "(UID " or "{", except that the XMCR
// pair is split into PXMCR and SXMCR. An item the line lacks is present with an empty value, while
// a blank line gives an empty map.
TEST_F(ImapParsing, StatusItemsOfAFetchLine)
{
    struct Case {
        std::string line;
        std::map<std::string, std::string> items;
    };
    // The third line holds a UID and still expects an empty one: "(UID 812 XMCR" ends the number
    // with a space, "(UID 812)" ends it with the parenthesis.
    const std::vector<Case> cases = {
        {"* 3 FETCH (UID 812 XMCR (447 12) FLAGS (\\Seen Sent) XRECIPSTATUS (5552223333 READ) BODY[] {204}",
         {{"(UID ", "812"}, {"PXMCR", "447"}, {"SXMCR", "12"}, {"FLAGS (", "\\Seen Sent"},
          {"XRECIPSTATUS (", "5552223333 READ"}, {"{", "204"}}},
        {"* 3 FETCH (UID 9 FLAGS () {1}",
         {{"(UID ", "9"}, {"PXMCR", ""}, {"SXMCR", ""}, {"FLAGS (", ""}, {"XRECIPSTATUS (", ""}, {"{", "1"}}},
        {"* 3 FETCH (UID 812)", {{"(UID ", ""}, {"PXMCR", ""}, {"SXMCR", ""}, {"FLAGS (", ""},
                                 {"XRECIPSTATUS (", ""}, {"{", ""}}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(agent.getMessageStatusHeaders(c.line), c.items);
    }
    // Flags are asked for without their backslash: "Seen" finds "\Seen", and "Sent" is found as it
    // stands. An empty list, as in the second case, holds no flag.
    const auto items = agent.getMessageStatusHeaders(cases[0].line);
    EXPECT_TRUE(agent.hasFlag(items, "Seen"));
    EXPECT_TRUE(agent.hasFlag(items, "Sent"));
    EXPECT_FALSE(agent.hasFlag(items, "Deleted"));
    EXPECT_FALSE(agent.hasFlag(agent.getMessageStatusHeaders(cases[1].line), "Seen"));
}

TEST_F(ImapParsing, RecipientStatusesMatchWholeNumbersOnly)
{
    using S = MessageDeliveryStatus;
    const std::string statuses = "5552223333 DELIVERED 5554445555 READ 5556667777 FAILED 5558889999 LOST";
    // Sent is the fallback. It is expected for the unknown word LOST, for a number one digit
    // shorter or longer than a listed one, for a status word given as the recipient, and for a
    // number that is not in the list.
    const std::vector<std::pair<std::string, S>> cases = {
        {"5552223333", S::Delivered}, {"5554445555", S::Read},  {"5556667777", S::Failed},
        {"5558889999", S::Sent},      {"555222333", S::Sent},   {"55522233331", S::Sent},
        {"DELIVERED", S::Sent},       {Own, S::Sent}};
    for (const auto& [recipient, status] : cases)
        EXPECT_EQ(agent.getRecipientDeliveryStatus(statuses, recipient), status) << recipient;
}

// An empty result means the append was accepted and the row took the new Message-ID. Otherwise the
// result is the error text: what follows "APPEND ", or the whole answer when nothing usable
// follows.
TEST_F(ImapParsing, AppendAnswers)
{
    const std::string mid = storedMid();
    struct Case {
        std::string response;
        std::string result;
    };
    // OK alone is not enough. The answer also needs a well-formed Message-ID, a [200] status and
    // the word APPEND; "[2x0] APPEND done" fails on the status and yields "done", "[200] done"
    // lacks APPEND and comes back whole.
    const std::vector<Case> cases = {
        {"A4 NO [Message-ID none] [500] APPEND message too large", "message too large"},
        {"A4 NO [Message-ID none] [500] APPEND", "A4 NO [Message-ID none] [500] APPEND"},
        {"A4 OK [200] APPEND completed", "A4 OK [200] APPEND completed"},
        {"A4 OK [Message-ID a b] [200] APPEND completed", "A4 OK [Message-ID a b] [200] APPEND completed"},
        {"A4 OK [Message-ID <x@y>] [2x0] APPEND done", "done"},
        {"A4 OK [Message-ID <x@y>] [200] done", "A4 OK [Message-ID <x@y>] [200] done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agent.parseAppendResponseData(c.response, mid), c.result) << c.response;
    // After all the refused answers the row still has its "KRM_" id, so none of them wrote "a b"
    // or <x@y> into it.
    EXPECT_EQ(query("SELECT MessageId FROM KrMail;").substr(0, 4), "KRM_");

    EXPECT_EQ(agent.parseAppendResponseData("A4 OK [Message-ID <new@store>] [200] APPEND completed", mid), "");
    EXPECT_EQ(query("SELECT MessageId FROM KrMail;"), "<new@store>\n");
}

// A part that is itself multipart does not appear in the list. Its inner parts take its place, in
// their order, ahead of the outer parts that follow.
TEST_F(ImapParsing, NestedMultipartGivesTheInnerPartsThenTheRest)
{
    // There are four innermost parts, but the one with no Content-Type is dropped, which leaves
    // three. The vCard's text stops at the "------=_Part_" line although the declared boundary is
    // "outer", hence the expected "BEGIN:VCARD".
    const std::string text = "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
                              "--outer\r\n"
                              "Content-Type: multipart/mixed; boundary=\"inner\"\r\n\r\n"
                              "--inner\r\nContent-Type: text/plain\r\nX-Section-ID: 1.1\r\n\r\none\r\n"
                              "--inner\r\nContent-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\n"
                              "Content-ID: <img>\r\nContent-Location: pic.jpg\r\n\r\nAAAA\r\n"
                              "--inner--\r\n"
                              "--outer\r\nContent-Type: text/x-vcard\r\n\r\nBEGIN:VCARD\r\n------=_Part_9 tail\r\n"
                              "--outer\r\nX-Note: no type\r\n\r\nskipped\r\n"
                              "--outer--\r\n";
    const auto parts = agent.getAttachmentList(text);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].getContentType(), "text/plain");
    EXPECT_EQ(parts[0].getContentSection(), "1.1");
    EXPECT_EQ(parts[1].getContentType(), "image/jpeg");
    EXPECT_EQ(parts[1].getContentEncoding(), "base64");
    EXPECT_EQ(parts[1].getContentId(), "<img>");
    EXPECT_EQ(parts[1].getContentLocation(), "pic.jpg");
    EXPECT_EQ(parts[2].getContentType(), "text/x-vcard");
    EXPECT_EQ(parts[2].getContentMessage(), "BEGIN:VCARD");
    // Not multipart, or not MIME at all: no parts.
    EXPECT_TRUE(agent.getAttachmentList("Content-Type: text/plain\r\n\r\nhi\r\n").empty());
    // A line of nothing but dashes looks like a boundary but has no header, and must end in an
    // empty list.
    EXPECT_TRUE(agent.getAttachmentList(std::string(31, '-')).empty());
}

TEST_F(ImapParsing, FramingFollowsLiteralSizesOnly)
{
    // A body that quotes the end of a FETCH item and a whole forged one.
    const std::string forged = ")\r\n* 9 FETCH (UID 900 XMCR (1 1) FLAGS (\\Deleted) {3}\r\nabc)\r\n";
    const std::string answer = fetchItem(1, "UID 5 FLAGS (\\Seen)", "body" + forged) +
                               fetchItem(2, "UID 6", "x", "BODY[HEADER]") + Done200;
    const FetchResponse parsed = FetchResponse::parse(answer);
    // Two items, not three: the forged "* 9 FETCH" lies within the byte count of the first literal
    // and so belongs to its text.
    ASSERT_EQ(parsed.messages.size(), 2u);
    EXPECT_EQ(parsed.messages[0].literal, "body" + forged);
    // The status line is the item with its literal taken out, so the closing parenthesis that
    // follows the literal lands directly behind the size. The size counts the 4 bytes of "body"
    // plus the forged text.
    EXPECT_EQ(parsed.messages[0].statusLine,
              "* 1 FETCH (UID 5 FLAGS (\\Seen) BODY[HEADER+TEXT] {" + std::to_string(4 + forged.size()) + "})");
    EXPECT_EQ(parsed.messages[1].literal, "x");
    EXPECT_EQ(parsed.completion, "A7 OK [200] UID FETCH completed");
    EXPECT_TRUE(parsed.complete);

    // Cut inside a literal, or a size beyond the answer: the item is left out.
    for (const std::string& cut : {answer.substr(0, 40), std::string("* 1 FETCH (UID 5 {99999999999}\r\nab)\r\n")}) {
        // Neither text reaches a completion line, so completion stays empty and complete stays
        // false. The size 99999999999 does not fit into 32 bits either.
        const FetchResponse broken = FetchResponse::parse(cut);
        EXPECT_TRUE(broken.messages.empty());
        EXPECT_FALSE(broken.complete);
        EXPECT_EQ(broken.completion, "");
    }
}

// --- applying fetches ------------------------------------------------------------------------

TEST_F(ImapParsing, AReceivedMessageIsStoredWithItsConversation)
{
    const std::string answer =
        fetchItem(1, "UID 812 XMCR (447 12) FLAGS (\\Seen)",
                  message("<r1@store>", "+1" + Bob, Own + "," + Carol, "hi there", "X-MSGID: x-r1\r\n")) +
        Done200;
    agent.parseFetchMessageResponseData(answer);
    // The sender's "+1" is gone in MailFrom and Participants. DeliveryStatus has one code per
    // recipient, so the two recipients Own and Carol give "0,0", and the single recipient of the
    // next message gives "0".
    EXPECT_EQ(query("SELECT MessageId, MailFrom, MailTo, Participants, Body, Read, SendState, DeliveryStatus, Uid, "
                    "PrimaryXmcr, SecondaryXmcr, XMessageId, InitialTimeSecs FROM KrMail;"),
              "<r1@store>|" + Bob + "|" + Own + "," + Carol + "|" + Own + ";" + Bob + ";" + Carol +
                  "|hi there|1|0|0,0|812|447|12|x-r1|1797501600\n");
    // A query's text ends each row with a line end. The first 28 characters are the id alone, as
    // the events carry it.
    const std::string cid = query("SELECT Cid FROM KrConv;").substr(0, 28);
    const std::string mid = query("SELECT Mid FROM KrMail;").substr(0, 28);
    EXPECT_EQ(events.await(2), (std::multiset<std::string>{"conversation:Add:" + cid, "message:Add:" + mid}));

    // The same answer again changes nothing; unread without \Seen.
    events.clear();
    agent.parseFetchMessageResponseData(answer);
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 813 XMCR (448 12) FLAGS ()", message("<r2@store>", Bob, Own, "unread")) + Done200);
    EXPECT_EQ(query("SELECT Read, DeliveryStatus FROM KrMail WHERE MessageId = \"<r2@store>\";"), "0|0\n");
}

TEST_F(ImapParsing, SentMessagesTakeTheirRecipientsStatuses)
{
    struct Case {
        std::string recipStatus;
        std::string deliveryStatus;
    };
    int uid = 100;
    // The codes follow the To order, Own and then Bob. With Bob DELIVERED his code goes from 1 to
    // 2, and Own, whom the list does not name, gets 1 instead of 3.
    for (const Case& c : std::vector<Case>{{"", "3,1"}, {" XRECIPSTATUS (" + Bob + " DELIVERED)", "1,2"}}) {
        SCOPED_TRACE(c.deliveryStatus);
        // Both cases share one store, so each needs its own UID and Message-ID; with the same id
        // the second answer would meet the first one's row.
        const std::string id = "<s" + std::to_string(uid) + "@store>";
        agent.parseFetchMessageResponseData(
            fetchItem(1, "UID " + std::to_string(uid) + " XMCR (5 6) FLAGS (\\Seen Sent)" + c.recipStatus,
                      message(id, Own, Own + "," + Bob, "out")) +
            Done200);
        EXPECT_EQ(query("SELECT SendState, Read, DeliveryStatus FROM KrMail WHERE MessageId = \"" + id + "\";"),
                  "2|1|" + c.deliveryStatus + "\n");
        ++uid;
    }
}

TEST_F(ImapParsing, AMultimediaMessageGetsAPlaceholderAndItsDownloadIsAsked)
{
    const std::string answer =
        fetchItem(1, "UID 812 XMCR (447 12) FLAGS (Image)", message("<m1@store>", Bob, Own, "look")) + Done200;
    agent.parseFetchMessageResponseData(answer);
    const std::string mid = query("SELECT Mid FROM KrMail;").substr(0, 28);
    const std::string aid = query("SELECT Attachments FROM KrMail;").substr(0, 28);
    // The two tables point at each other: KrMail.Attachments holds the Aid, while
    // KrAttach.MessageId holds the mail's Mid, not the server's Message-ID. The UID is kept for
    // the download.
    EXPECT_EQ(query("SELECT Aid, MessageId, Uid FROM KrAttach;"), aid + "|" + mid + "|812\n");
    // The "mid" of this log line is the message's UID, 812, and not the Mid of the KrMail row.
    EXPECT_TRUE(log.recorder.waitForContaining("ImapConnectionManager::sendIncomingMmsInternal: mid = 812"));

    // Stored already: no second placeholder, no second request. A size beyond the literal's also
    // means attachments; an equal one does not.
    agent.parseFetchMessageResponseData(answer);
    // Both messages have empty FLAGS, so the Message-Size header decides alone. With 99999 UID 813
    // gets a placeholder, while UID 814 gets none.
    const std::string sized = message("<m2@store>", Bob, Own, "big", "Message-Size: 99999\r\n");
    const std::string exact = message("<m3@store>", Bob, Own, "small", "Message-Size: 0000\r\n");
    agent.parseFetchMessageResponseData(fetchItem(1, "UID 813 XMCR (448 12) FLAGS ()", sized) +
                                        fetchItem(2, "UID 814 XMCR (449 12) FLAGS ()", exact) + Done200);
    EXPECT_EQ(rowCount("KrAttach"), 2);
    EXPECT_EQ(query("SELECT Uid FROM KrAttach ORDER BY Uid;"), "812\n813\n");
    EXPECT_TRUE(log.recorder.waitForContaining("ImapConnectionManager::sendIncomingMmsInternal: mid = 813"));
    log.lines(); // everything logged so far has arrived
    // One request for 812, although its answer was parsed twice, and one for 813.
    EXPECT_EQ(log.recorder.textsContaining("sendIncomingMmsInternal: mid = ").size(), 2u);
}

TEST_F(ImapParsing, DeletionsByWholeMessageAndByHeader)
{
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 5 XMCR (1 1) FLAGS ()", message("<d1@store>", Bob, Own, "a", "X-MSGID: x-d1\r\n")) +
        fetchItem(2, "UID 6 XMCR (2 1) FLAGS ()", message("<d2@store>", Bob, Own, "b", "X-MSGID: x-d2\r\n")) +
        Done200);
    ASSERT_EQ(rowCount("KrMail"), 2);
    // Drops the events of the two arrivals, so that they cannot be taken for those of the steps
    // below.
    events.clear();

    // Deleted without X-MSGID, or with one ending "-null": nothing happens.
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 5 XMCR (3 1) FLAGS (\\Deleted)", message("<d1@store>", Bob, Own, "a")) +
        fetchItem(2, "UID 5 XMCR (3 1) FLAGS (\\Deleted)", message("<d1@store>", Bob, Own, "a", "X-MSGID: x-null\r\n")) +
        Done200);
    EXPECT_EQ(rowCount("KrMail"), 2);
    // With its X-MSGID: deleted.
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 5 XMCR (3 1) FLAGS (\\Deleted)", message("<d1@store>", Bob, Own, "a", "X-MSGID: x-d1\r\n")) +
        Done200);
    // A whole-message fetch deletes by X-MSGID: the same UID and Message-ID without it left the
    // row in place just above.
    EXPECT_EQ(query("SELECT MessageId FROM KrMail;"), "<d2@store>\n");
    // Read while <d2@store> still keeps the conversation alive. Deleting that last message removes
    // the conversation too, and its id is needed for the event.
    const std::string cid = query("SELECT Cid FROM KrConv;").substr(0, 28);

    // A header fetch: flags of a stored message, then its deletion by Message-ID.
    const std::string header = "From: " + Bob + "\r\nTo: " + Own + "\r\nMessage-ID: <d2@store>\r\n\r\n";
    // This fetch carries no X-MSGID, so the row is found by its Message-ID. \Seen turns Read from
    // 0 to 1.
    agent.parseFetchMessageHeaderResponseData(fetchItem(1, "UID 6 FLAGS (\\Seen)", header, "BODY[HEADER]") + Done200);
    EXPECT_EQ(query("SELECT Read FROM KrMail;"), "1\n");
    events.clear();
    agent.parseFetchMessageHeaderResponseData(fetchItem(1, "UID 6 FLAGS (\\Seen \\Deleted)", header, "BODY[HEADER]") +
                                              Done200);
    EXPECT_EQ(rowCount("KrMail"), 0);
    const std::string mid2Event = "message:Delete:";
    // Two events are due, one for the message and one for the conversation it leaves empty. The
    // message's Mid was not kept, so its event is matched by prefix.
    const auto deleted = events.await(2);
    EXPECT_EQ(deleted.count("conversation:Delete:" + cid), 1u);
    EXPECT_EQ(std::count_if(deleted.begin(), deleted.end(),
                            [&](const std::string& e) { return e.rfind(mid2Event, 0) == 0; }),
              1);
    // A header fetch of a message the store does not hold changes nothing.
    agent.parseFetchMessageHeaderResponseData(fetchItem(1, "UID 7 FLAGS (\\Deleted)",
                                                        "From: " + Bob + "\r\nMessage-ID: <none@store>\r\n\r\n",
                                                        "BODY[HEADER]") +
                                              Done200);
    EXPECT_EQ(rowCount("KrMail"), 0);
}

TEST_F(ImapParsing, BrokenAnswersChangeNoRow)
{
    // A stored message that a forged piece inside another message's body tries to delete.
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 900 XMCR (1 1) FLAGS ()", message("<v@store>", Bob, Own, "victim", "X-MSGID: x-v\r\n")) +
        Done200);
    ASSERT_EQ(rowCount("KrMail"), 1);
    // The text closes the item it travels in, then offers a \Deleted item that names the victim's
    // UID, Message-ID and X-MSGID, and ends with a false From line.
    const std::string forgedBody = "see --\r\n)\r\n* 9 FETCH (UID 900 XMCR (1 1) FLAGS (\\Deleted) {120}\r\n" +
                                   message("<v@store>", Bob, Own, "x", "X-MSGID: x-v\r\n").substr(0, 120) +
                                   "--\r\n)\r\nFrom: 5550000000\r\n";
    agent.parseFetchMessageResponseData(
        fetchItem(1, "UID 901 XMCR (2 1) FLAGS ()", message("<a@store>", Bob, Own, forgedBody)) + Done200);
    // The victim is still there, and the second message keeps Bob as its sender, not the
    // 5550000000 from its body.
    EXPECT_EQ(query("SELECT MessageId, MailFrom FROM KrMail ORDER BY Uid;"),
              "<v@store>|" + Bob + "\n<a@store>|" + Bob + "\n");

    struct Case {
        std::string name;
        std::string answer;
    };
    const std::string good = message("<n@store>", Bob, Own, "new");
    // Each answer would add <n@store> as a third row if its one defect were overlooked. 4294967296
    // is 2^32, one more than 32 bits can hold. In the last case the item and the completion are
    // both sound, yet the garbage between them voids the whole answer.
    const std::vector<Case> cases = {
        {"NO", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good) + "A7 NO [500] failed\r\n"},
        {"BAD", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good) + "A7 BAD command unknown\r\n"},
        {"no status", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good) + "A7 OK UID FETCH completed\r\n"},
        {"no completion", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good)},
        {"UID not a number", fetchItem(1, "UID 95x XMCR (3 1) FLAGS ()", good) + Done200},
        {"UID beyond 32 bits", fetchItem(1, "UID 4294967296 XMCR (3 1) FLAGS ()", good) + Done200},
        {"marks not numbers", fetchItem(1, "UID 950 XMCR (-3 x) FLAGS ()", good) + Done200},
        {"bad date", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()",
                               "Date: yesterday\r\n" + good.substr(good.find("\r\n") + 2)) + Done200},
        {"cut inside the literal", fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good).substr(0, 150)},
        {"garbage before the completion",
         fetchItem(1, "UID 950 XMCR (3 1) FLAGS ()", good) + "\x01\xfe%% ))) {\r\n" + Done200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parsers get the same text, since the header path must not act on a broken answer
        // either. The two rows are the victim and the message that carried the forged piece.
        agent.parseFetchMessageResponseData(c.answer);
        agent.parseFetchMessageHeaderResponseData(c.answer);
        EXPECT_EQ(rowCount("KrMail"), 2);
    }
}

} // namespace
} // namespace ImapTest
