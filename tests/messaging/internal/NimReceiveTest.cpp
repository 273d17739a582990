// The cloud store's receive path against the scripted HTTPS server: the message record, the change
// and message requests, applying messages, statuses and conversation events to the real store with
// the host's events, and the change-polling and get-messages agents run by the connection manager.
#include "tests/messaging/internal/CloudStoreSyncSupport.h"

#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimGetMessagesAgent.h"
#include "messaging/nim/NimSyncAgent.h"
#include "messaging/nim/SyncUtils.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrMail;
using KorvelMessaging::Enums::MessageDeliveryStatus;
using KorvelMessaging::Enums::NimAgentType;
using KorvelMessaging::Enums::NimCommandType;
using KorvelMessaging::Enums::NimMessageType;
using KorvelMessaging::Nim::ChangesSinceData;
using KorvelMessaging::Nim::NimAgent;
using KorvelMessaging::Nim::NimConnectionManager;
using KorvelMessaging::Nim::NimGetMessagesAgent;
using KorvelMessaging::Nim::NimGetMessagesCommand;
using KorvelMessaging::Nim::NimMessage;
using KorvelMessaging::Nim::NimSyncAgent;
using KorvelMessaging::Response::ChangesSinceResponse;
using KorvelMessaging::Response::GetMessagesResponse;
using KorvelMessaging::Utils::SyncUtils;

// Ten digits without the country code, the form the store's rows use. Server records mostly carry
// "+1" before the number, so a comparison between the two works only after normalising.
const std::string Bob = "5552223333";
const std::string Carol = "5554445555";
// A whole second: 1700000000000 / 1000 leaves no rest. Adding 999 therefore stays in the same
// stored second, while adding 1000 reaches the next one; the time-limit cases below rest on that.
const int64_t T0 = 1700000000000; // ms

Poco::JSON::Object::Ptr object(const std::string& json)
{
    return KorvelMessaging::Qro::QroResponse::parseJsonObject(json);
}

// Drives the get-messages agent by direct calls in the test's own thread, so a call has finished
// its work on the store before the next expectation. The NimSync tests below reuse the setup but
// let the connection manager run its own agents.
class NimReceive : public CloudStoreFixture {
protected:
    // The base setup comes first because the store, client and server used here belong to it.
    // Credentials and storage address must be in the store before a request is built from them,
    // and the attachment folder is set before the agent can write a file.
    void SetUp() override
    {
        CloudStoreFixture::SetUp();
        // The time passed is ten days ahead (10 * 86,400,000 ms), far beyond the length of a run.
        db()->updateQroConfigId(NimId, DeviceId, "pw", MessagingUtils::GetCurrentTimeMillis() + 10 * 86400000LL);
        // Points the storage address at the scripted server, so the paths compared later all begin
        // with SyncPath.
        db()->updateQroConfigStorage("NIM", 1, server.baseUrl() + SyncPath);
        client->registerMessageManagementEvents(&changes);
        cloud.serve(server);
        // Gives the same two profiles whatever ids are posted. An id such as "subNobody" is thus
        // unknown simply because no profile in the answer carries it.
        server.on("POST", NimPath + "/subscriber/all",
                  json(200, R"([{"id":"subCarol","profile":{"id":"subCarol","mdn":"+15554445555"}},)"
                            R"({"id":"subBob","profile":{"id":"subBob","mdn":"+15552223333"}}])"));
        NimAgent::setAttachmentDirectory(attachDir.str());
        agent = std::make_unique<NimGetMessagesAgent>(NimAgentType::GetMessages, &queue);
    }
    void TearDown() override
    {
        // The agent goes before the base fixture is taken down, since it works on the store and on
        // the queue it was given by pointer. The listener is then unregistered while both the
        // client and the listener still exist.
        agent.reset();
        client->unregisterMessageManagementEvents(&changes);
        CloudStoreFixture::TearDown();
    }

    // Builds a record from a full entry: the entry's "type" picks the message type, "object" holds
    // the message, and the entry itself is passed too because flags such as "deleted" stand beside
    // "object". An entry without "type" throws here, so pure status records are parsed directly
    // with a null object instead.
    NimMessage message(const std::string& entryJson)
    {
        const auto entry = object(entryJson);
        NimMessage m(Mdn, MessagingUtils::NimMessageTypeFromString(entry->getValue<std::string>("type")));
        m.parse(entry->getObject("object"), entry);
        return m;
    }
    void getMessages(NimCommandType type, const std::vector<ChangesSinceData>& items)
    {
        // The AutoPtr takes over the new command's first reference and releases it at the end of
        // this helper; the agent is lent a plain pointer for the length of the call.
        Poco::AutoPtr<NimGetMessagesCommand> command(new NimGetMessagesCommand(type));
        command->setItems(items);
        agent->processGetMessagesCommand(command.get());
    }
    // Reads the database file with a separate sqlcipher process, so it sees what was written to
    // disk and not objects held by this process. The grep removes the "ok" line printed for the
    // key. The SQL is wrapped in single quotes for the shell and so must contain none. Columns
    // come back separated by "|" and the text ends in a line break, hence "0\n" in the
    // expectations.
    std::string query(const std::string& sql)
    {
        return TestSupport::runTool("sqlcipher '" + dbDir.str() + "/krm.db' \"PRAGMA key = 'store-key';\" '" + sql +
                                    "' | grep -v '^ok$'");
    }
    std::string conversationOf(const std::string& groupId) { return db()->getConvByGroupId(groupId).getId(); }

    CloudStore cloud;
    ManagementEvents changes;
    TestSupport::TempDir attachDir{"tessel-nim-attach"};
    Poco::PriorityNotificationQueue queue;
    // Declared after the queue, so it is destroyed before the queue it points to even if it was
    // not reset earlier.
    std::unique_ptr<NimGetMessagesAgent> agent;
};

// --- the message record ----------------------------------------------------------------------------

TEST_F(NimReceive, StatusArraysGiveOneStatusPerRecipientTheFirstArrayDecidingAndSubscriberIdsLookedUp)
{
    // The expected keys keep the number as the record wrote it: "5552223333" stays short and
    // "+15552223333" stays long. In the first case Bob is listed as both delivered and seen, and
    // Delivered must survive; a later array may not overwrite a recipient that already has a
    // status.
    struct Case {
        std::string status;
        std::map<std::string, MessageDeliveryStatus> expected;
    } cases[] = {
        {R"("delivered":[{"recipient":"5552223333"}],"seen":[{"recipient":"5552223333"}])",
         {{Bob, MessageDeliveryStatus::Delivered}}},
        {R"("deliveryFailed":[{"recipient":"+15552223333"}],"seen":[{"recipient":"+15552223333"}])",
         {{"+15552223333", MessageDeliveryStatus::Failed}}},
        // Subscriber ids become the profile's number; one the lookup does not know gets nothing.
        {R"("seen":[{"recipient":"subCarol"},{"recipient":"subNobody"},{"recipient":""},7,{"other":1}])",
         {{"+15554445555", MessageDeliveryStatus::Read}}},
        {R"("seen":"not a list")", {}},
    };
    for (const Case& c : cases) {
        // A status record has no "object", so parse gets null and must take the id from the entry
        // itself.
        NimMessage m(Mdn, NimMessageType::Unknown);
        m.parse(nullptr, object(R"({"id":"S1",)" + c.status + "}"));
        EXPECT_EQ(m.getId(), "S1");
        EXPECT_EQ(m.getDeliveryStatus(), c.expected) << c.status;
    }
    // One lookup for the ids of one record.
    const auto lookups = requestsTo(NimPath + "/subscriber/all");
    // Counted over all the cases together: records with plain numbers ask nothing. The empty
    // recipient, the bare 7 and the object without "recipient" must not reach the request body
    // either.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].body, R"(["subCarol","subNobody"])");
}

TEST_F(NimReceive, MessageRecordReadsRecipientsPayloadsAndTheOwnMessageRule)
{
    // Six entries narrow to three payloads and then to two attachments: "sticker", the VIDEO with
    // empty data and the X-VCARD without data drop out first, then the AUDIO without a "url". Each
    // "data" value is JSON inside a JSON string, which is why its quotes are escaped.
    const std::string payloads =
        R"(,"payload":[{"type":"image","data":"{\"mimeType\":\"image/jpeg; name=a\",\"url\":\"https://m/1\",\"size\":10}"},)"
        R"({"type":"IMAGE","data":"{\"url\":\"https://m/2\",\"fileName\":\"b.jpg\"}"},)"
        R"({"type":"sticker","data":"{\"url\":\"https://m/3\"}"},{"type":"VIDEO","data":""},)"
        R"({"type":"AUDIO","data":"{\"mimeType\":\"audio/amr\"}"},{"type":"X-VCARD"}])";
    // Taken before parsing: the first image has no "fileName", so its name is "fileName_" plus a
    // number that must not be lower than this time. The second image has a name and becomes
    // "fileName_b.jpg".
    const int64_t before = MessagingUtils::GetCurrentTimeMillis();
    NimMessage mms = message(R"({"type":"MmsMessage","id":"M1","object":{"id":"M1","senderMdn":"+15552223333",)"
                             R"("recipientMdns":["5551234567","","15554445555"],"createdTime":1700000000999,)"
                             R"("text":")" + base64("hello") + R"(","groupId":"G1","source":"QRO")" + payloads + "}}");
    // Numbers gain the country code and the empty entry is dropped. The row made below goes back
    // to the short form.
    EXPECT_EQ(mms.getRecipientMdns(), (std::vector<std::string>{"+15551234567", "+15554445555"}));
    EXPECT_EQ(mms.getText(), "hello");
    // Lower-case kinds are read, unknown kinds and empty data skipped; no "url": a payload, no row.
    ASSERT_EQ(mms.getPayloads().size(), 3u);
    ASSERT_EQ(mms.getAttachments().size(), 2u);
    const auto& first = mms.getAttachments()[0];
    // The parameter after the semicolon, "; name=a", is cut from the content type.
    EXPECT_EQ(first.getContentType(), "image/jpeg");
    EXPECT_EQ(first.getDownloadUrl(), "https://m/1");
    EXPECT_EQ(first.getSize(), 10u);
    const int64_t counter = std::stoll(first.getFilename().substr(std::string("fileName_").size()));
    EXPECT_GE(counter, before);
    EXPECT_EQ(mms.getAttachments()[1].getFilename(), "fileName_b.jpg");
    EXPECT_NE(mms.toString().find("[thumbnail=<NotSet>]"), std::string::npos);

    // The row separates recipients by commas and participants by semicolons, and participants
    // include the sender. The delivery status has one position per entry of To, so two recipients
    // give "0,0".
    KrMail row = mms.toKrMail();
    EXPECT_EQ(row.getMailFrom(), Bob);
    EXPECT_EQ(row.getMailTo(), Mdn + "," + Carol);
    EXPECT_EQ(row.getParticipants(), Mdn + ";" + Bob + ";" + Carol);
    // Milliseconds are cut, not rounded: 1700000000999 becomes 1700000000.
    EXPECT_EQ(row.getInitialTimeSecs(), 1700000000u);
    EXPECT_EQ(row.getMessageSourceText(), "5");
    EXPECT_EQ(row.getDeliveryStatus(), "0,0");
    EXPECT_EQ(row.getSendStateText(), "0");
    EXPECT_FALSE(row.getRead());
    // The row refers to its attachments by their own ids, joined with a comma in payload order;
    // later code splits this text to find the attachment rows.
    EXPECT_EQ(row.getAttachments(), first.getId() + "," + mms.getAttachments()[1].getId());

    // A deleted MMS keeps its payloads but makes no rows; a time that is no number sets no time.
    NimMessage deleted = message(R"({"type":"MmsMessage","id":"M2","deleted":true,"object":{"createdTime":"soon")" +
                                 payloads + "}}");
    EXPECT_TRUE(deleted.isDeleted());
    EXPECT_EQ(deleted.getPayloads().size(), 3u);
    EXPECT_TRUE(deleted.getAttachments().empty());
    // The record marks a missing time with -1, but the row's seconds must then be 0 and not a
    // negative value carried over.
    EXPECT_EQ(deleted.getCreatedTime(), -1);
    EXPECT_EQ(deleted.toKrMail().getInitialTimeSecs(), 0u);

    // Own messages, by number with or without the country code or by subscriber id: sent and seen.
    for (const std::string& sender : {std::string(R"("senderMdn":"5551234567")"), std::string(R"("senderMdn":"+15551234567")"),
                                      R"("senderId":")" + NimId + "\""}) {
        // None of the three sender forms may be taken for a received message. Compared with the
        // received row above, the send state is "2" instead of "0", the row is read at once, and
        // each recipient starts at 1 instead of 0.
        NimMessage own = message(R"({"type":"SmsMessage","object":{"id":"O1",)" + sender +
                                 R"(,"recipientMdns":["5552223333","5554445555"]}})");
        EXPECT_TRUE(own.isSent()) << sender;
        const KrMail ownRow = own.toKrMail();
        EXPECT_EQ(ownRow.getSendStateText(), "2");
        EXPECT_TRUE(ownRow.getRead());
        EXPECT_EQ(ownRow.getDeliveryStatus(), "1,1");
    }
    // Two types are in play: the entry's "SystemMessage" chooses the message type, and the inner
    // "type" the kind of system message. The inner one matches without regard to upper case.
    NimMessage system = message(R"({"type":"SystemMessage","object":{"id":"Y1","type":"migratetonim"}})");
    EXPECT_EQ(system.getSystemMessageType(), KorvelMessaging::Enums::NimSystemMessageType::MigrateToNim);
}

// --- the two requests and their answers ---------------------------------------------------------------

TEST_F(NimReceive, ChangeListAnswersKeepTheGoodEventsAndSkipTheBadOnes)
{
    // Time and events are judged separately as long as the body parses: a time of "x" gives -1 yet
    // keeps event "a". If the body as a whole is broken or its root is an array, nothing is kept,
    // not even a time that could be read; in the cut-short case 12 is lost too, so a caller cannot
    // move past events it never got.
    struct Case {
        std::string body;
        int64_t lastEventTime;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"events":[]})", -1, {}},
        {R"({"lastEventTimeStr":"x","events":[{"messageId":"a","msgType":"smsmessage"}]})", -1, {"a"}},
        {R"({"lastEventTimeStr":12,"events":[{"msgType":"SmsMessage"},{"messageId":"b"},{"messageId":"","msgType":"SmsMessage"},)"
         R"({"messageId":"c","msgType":"Bogus"},5,{"messageId":"d","msgType":"ReadConversationEvent","groupId":"g","timeOfLastMsgSeen":1},)"
         R"({"messageId":"e","msgType":"DeleteConversationEvent","groupId":"g","time":7},{"messageId":"f","msgType":"MmsMessage"}]})",
         12, {"e", "f"}},
        {R"({"lastEventTimeStr":12,"events":[{"messageId":"a")", -1, {}}, // cut short
        {"<html>busy</html>", -1, {}},
        {R"([{"messageId":"a","msgType":"SmsMessage"}])", -1, {}},
    };
    for (const Case& c : cases) {
        ChangesSinceResponse r;
        r.parse(c.body);
        EXPECT_EQ(r.getLastEventTime(), c.lastEventTime) << c.body;
        std::vector<std::string> ids;
        for (const auto& e : r.getEvents())
            ids.push_back(e.getMessageId());
        EXPECT_EQ(ids, c.ids) << c.body;
    }
    // Event "d" has a group and a time but no "senderId", so nobody can be credited with the read.
    // It is dropped with a log line while "e" and "f" after it are kept.
    EXPECT_FALSE(logged("invalid ReadConversationEvent data in response").empty());

    GetMessagesResponse messages;
    // An entry without a "type" counts as a status record when it has a status array, even an
    // empty one: "s1" stays and "s2" goes. Payload data that does not parse discards its whole
    // message, but not the message after it.
    messages.parse(R"([{"id":"s1","seen":[]},{"id":"s2"},{"type":"Nonsense","object":{}},)"
                   R"({"type":"MmsMessage","object":{"id":"bad","payload":[{"type":"IMAGE","data":"not json"}]}},)"
                   R"({"type":"SmsMessage","object":{"id":"m1"}}])");
    std::vector<std::string> ids;
    for (const auto& m : messages.getMessages())
        ids.push_back(m.getId());
    EXPECT_EQ(ids, (std::vector<std::string>{"s1", "m1"}));
}

TEST_F(NimReceive, RequestsGoToTheirPathsWithCredentialsAndARefusalRecreatesTheSubscriber)
{
    // Five calls make three requests: a negative time and two empty id lists send nothing. A count
    // of 0 leaves the count out of the path instead of asking for zero events.
    auto* sync = SyncUtils::getInstance();
    sync->getChangesSince(0, 50);
    sync->getChangesSince(0, 0);
    sync->getChangesSince(-1, 50);
    sync->getMessages({}, {});
    sync->getMessages({"A\"1", "B"}, {"S"});
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, SyncPath + "/changeSince/0/50");
    EXPECT_EQ(sent[1].path, SyncPath + "/changeSince/0");
    EXPECT_EQ(sent[0].header("Authorization"), MessagingUtils::GetNimBasicAuthorization(NimId, DeviceId, "pw"));
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    // Full messages come before statuses in one list, told apart by "content". The quote inside
    // the first id must be escaped, or the body would no longer be valid JSON.
    EXPECT_EQ(sent[2].body, R"({"messages":[{"messageId":"A\"1","content":"all"},{"messageId":"B","content":"all"},)"
                            R"({"messageId":"S","content":"status"}]})");
    EXPECT_EQ(sent[2].header("Content-Type"), "application/json");

    // Replaces the handler set up by the fixture. The refused call still returns normally, with an
    // empty answer, and the single log line shows one attempt to recreate the subscriber, not a
    // loop.
    server.on("GET", SyncPath + "/changeSince/*", json(401, ""));
    EXPECT_TRUE(sync->getChangesSince(5, 50).getEvents().empty());
    EXPECT_EQ(logged("SyncUtils::getChangesSince: createQroNimSubscriber created = ").size(), 1u);
}

// --- applying messages ---------------------------------------------------------------------------------

TEST_F(NimReceive, NewUpdatedAndDeletedMessagesRaiseTheirEventsAndAttachmentsFollowTheMessage)
{
    const std::string payload =
        R"(,"payload":[{"type":"IMAGE","data":"{\"mimeType\":\"image/jpeg\",\"url\":\"https://m/1\"}"},)"
        R"({"type":"IMAGE","data":"{\"mimeType\":\"image/png\",\"url\":\"https://m/2\"}"}])";
    // Turns an SMS entry into an MMS one: in {"type":"SmsMessage" the kind starts at position 9. A
    // change to the start of the text smsEntry builds would make this replace the wrong letters.
    cloud.putMessage("M1", smsEntry("M1", Bob, {Mdn}, T0, "pic", "G1", payload).replace(9, 3, "Mms"));
    getMessages(NimCommandType::GetMessage, {ChangesSinceData("M1", NimMessageType::MmsMessage)});
    const std::string cid = conversationOf("G1");
    ASSERT_FALSE(cid.empty());
    const KrMail stored = db()->getMailById("M1");
    const std::string mid = stored.getMid();
    // A multiset is compared, so the order of the two events is left open while a missing or
    // repeated one is noticed. The events use the store's ids, not the server's "M1" and "G1".
    EXPECT_EQ(changes.await(2), (std::multiset<std::string>{"conversation:Add:" + cid, "message:Add:" + mid}));
    const auto rows = MessagingUtils::Split(stored.getAttachments(), ",");
    ASSERT_EQ(rows.size(), 2u);
    for (const std::string& aid : rows)
        EXPECT_EQ(db()->getAttachById(aid).getMessageId(), stored.getMid());
    // Each download is queued; without a download agent the manager drops it.
    EXPECT_EQ(logged("submitDownloadUrlCommand: NimDownloadUrlAgent not running, dropped").size(), 2u);

    // Progress of a download: no name, no size; the content then arrives.
    changes.settleAndClear();
    // Progress and content find their attachment by its download address. The unknown address
    // matches no row, so it must raise no event and, as the folder count below shows, write no
    // file. The 9 in the Add event is the length of "jpegbytes".
    NimAgent::onDownloadProgress("https://m/1", 40);
    NimAgent::onDownloadProgress("https://unknown", 40);
    agent->processAttachment("jpegbytes", "https://m/1", "_Image.jpeg");
    agent->processAttachment("nobody", "https://unknown", "_Image.jpeg");
    EXPECT_EQ(changes.await(2), (std::multiset<std::string>{"attachment:Progress:" + rows[0] + ":40::0",
                                                            "attachment:Add:" + rows[0] + ":0:" + rows[0] +
                                                                "_Image.jpeg:9"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(attachDir.path()), {}), 1);

    // Seen elsewhere: an update, no new download.
    changes.settleAndClear();
    // The same record again, now marked seen. It must be recognised by its id, so the row is
    // changed in place; the download count stays at the 2 from the first pass.
    NimMessage seen = message(smsEntry("M1", Bob, {Mdn}, T0, "pic", "G1", payload).replace(9, 3, "Mms"));
    seen.setSeen(true);
    agent->processMessage(seen);
    EXPECT_EQ(changes.await(2), (std::multiset<std::string>{"conversation:Update:" + cid, "message:Update:" + mid}));
    EXPECT_EQ(logged("submitDownloadUrlCommand").size(), 2u);

    // Deleted: the second attachment's file cannot be removed (a folder with content stands there).
    const std::string blocked = attachDir.str() + "/" + db()->getAttachById(rows[1]).getFilename() + ".enc";
    db()->addUpdateAttach([&] {
        auto row = db()->getAttachById(rows[1]);
        row.setPath(attachDir.str());
        return row;
    }());
    std::filesystem::create_directories(blocked + "/inside");
    changes.settleAndClear();
    // A deletion carries just the id and the flag, without type or object, so everything else has
    // to come from the stored row.
    NimMessage gone(Mdn, NimMessageType::Unknown);
    gone.parse(nullptr, object(R"({"id":"M1","deleted":true})"));
    agent->processMessage(gone);
    // The conversation goes too because M1 was its last message. The blocked attachment raises no
    // event of its own, yet its row is removed like the other, as the zero count in KrAttach
    // shows; a file left on disk must not keep rows alive.
    EXPECT_EQ(changes.await(3), (std::multiset<std::string>{"message:Delete:" + mid, "conversation:Delete:" + cid,
                                                            "attachment:Delete:" + rows[0] + ":0:" + rows[0] +
                                                                "_Image.jpeg:9"}));
    EXPECT_EQ(logged("NimAgent::processDeleteMessage[GetMessages]: attachment file not deleted = ").size(), 1u);
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "0\n");
    EXPECT_EQ(query("SELECT count(*) FROM KrAttach;"), "0\n");
}

TEST_F(NimReceive, StatusRecordsMergeIntoTheStoredDeliveryStatus)
{
    // Positions follow the order of To, with 2 for delivered and 3 for read. In the first case one
    // stored "0" meets two recipients: Bob becomes 2 and Carol's missing position is filled with
    // 1. In the second the user is a recipient too, and the own position becomes 3 without any
    // report. In the third Carol moves from 2 to 3 while Bob keeps 1.
    struct Case {
        std::string mailTo, stored, status, expected;
    } cases[] = {
        {Bob + "," + Carol, "0", R"("delivered":[{"recipient":"+15552223333"}])", "2,1"},
        {Bob + "," + Mdn, "1", R"("delivered":[{"recipient":"5552223333"}])", "2,3"},
        {Bob + "," + Carol, "1,2", R"("seen":[{"recipient":"subCarol"}])", "1,3"},
        {Bob, "1", "", "1"}, // empty map: untouched
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "D" + std::to_string(++n);
        KrMail row(id);
        row.setMailFrom(Mdn);
        row.setMailTo(c.mailTo);
        row.setParticipants(MessagingUtils::NormalizeRecipientList(Mdn + ";" + c.mailTo));
        row.setDeliveryStatus(c.stored);
        row.setSendState("2");
        row.setRead(true);
        row.setInitialTimeSecs(1000 + n);
        row.setMessageSource("6");
        db()->addUpdateMail(row, "");
        NimMessage status(Mdn, NimMessageType::Unknown);
        status.parse(nullptr, object(R"({"id":")" + id + "\"" + (c.status.empty() ? "" : "," + c.status) + "}"));
        // Storing the row above may raise events itself; they are cleared so that what is awaited
        // afterwards comes from the status record.
        changes.settleAndClear();
        agent->processMessage(status);
        EXPECT_EQ(db()->getMailById(id).getDeliveryStatus(), c.expected.empty() ? c.stored : c.expected) << c.status;
        if (c.status.empty()) {
            EXPECT_TRUE(changes.await(0).empty());
        }
    }
    // A record for a message that is not stored changes nothing.
    NimMessage unknown(Mdn, NimMessageType::Unknown);
    unknown.parse(nullptr, object(R"({"id":"nowhere","delivered":[{"recipient":"5552223333"}]})"));
    changes.settleAndClear();
    agent->processMessage(unknown);
    EXPECT_TRUE(changes.await(0).empty());
    // Still the four rows of the cases: a status for an unknown id must not create a message.
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "4\n");
}

// --- conversation events ---------------------------------------------------------------------------

TEST_F(NimReceive, ConversationReadAndDeliveryAndDeleteApplyUpToTheirTimeInWholeSeconds)
{
    // Two received and two own messages in G1, one second apart.
    cloud.putMessage("R1", smsEntry("R1", Bob, {Mdn}, T0, "r1", "G1"));
    cloud.putMessage("R2", smsEntry("R2", Bob, {Mdn}, T0 + 1000, "r2", "G1"));
    cloud.putMessage("S1", smsEntry("S1", Mdn, {Bob}, T0, "s1", "G1"));
    cloud.putMessage("S2", smsEntry("S2", Mdn, {Bob}, T0 + 1000, "s2", "G1"));
    getMessages(NimCommandType::GetMessage, {ChangesSinceData("R1", NimMessageType::SmsMessage),
                                             ChangesSinceData("R2", NimMessageType::SmsMessage),
                                             ChangesSinceData("S1", NimMessageType::SmsMessage),
                                             ChangesSinceData("S2", NimMessageType::SmsMessage)});
    // Two of the four are unread, R1 and R2; the user's own S1 and S2 were stored as read.
    ASSERT_EQ(db()->getCountConv(conversationOf("G1"), true), 2u);
    changes.settleAndClear();

    // Read by the user elsewhere 999 ms into R1's second: R1 only.
    getMessages(NimCommandType::GetMessageConvRead,
                {ChangesSinceData("e1", NimMessageType::ReadConversationEvent, NimId, "G1", T0 + 999),
                 ChangesSinceData("e2", NimMessageType::ReadConversationEvent, NimId, "", T0 + 5000),
                 ChangesSinceData("e3", NimMessageType::ReadConversationEvent, "", "G1", T0 + 5000)});
    // Compared in seconds, T0 + 999 is 1700000000, the second of R1, and R2 lies at 1700000001.
    // The events without a group or without a sender must be skipped, as their T0 + 5000 would
    // otherwise have covered R2 as well.
    EXPECT_TRUE(db()->getMailById("R1").getRead());
    EXPECT_FALSE(db()->getMailById("R2").getRead());
    EXPECT_EQ(db()->getCountConv(conversationOf("G1"), true), 1u);
    // Again: already read, nothing raised.
    changes.settleAndClear();
    agent->applyNimConversationReadStatus("G1", T0 + 999);
    EXPECT_TRUE(changes.await(0).empty());

    // Bob read the user's messages up to S1 (his profile number carries the country code).
    getMessages(NimCommandType::GetMessageConvRead,
                {ChangesSinceData("e4", NimMessageType::ReadConversationEvent, "subBob", "G1", T0 + 999)});
    // A read by the partner touches the user's own messages and leaves received ones alone, so S1
    // goes to 3 while R1 keeps 0. S2 was created a second after the limit and stays at 1.
    EXPECT_EQ(db()->getMailById("S1").getDeliveryStatus(), "3");
    EXPECT_EQ(db()->getMailById("S2").getDeliveryStatus(), "1");
    EXPECT_EQ(db()->getMailById("R1").getDeliveryStatus(), "0");

    // Unknown conversations: read warns, delete is silent.
    agent->applyNimConversationReadStatus("G-none", T0);
    agent->applyNimConversationDeleteStatus("G-none", T0);
    EXPECT_EQ(logged("applyNimConversationReadStatus[GetMessages]: conv does not exist").size(), 1u);
    EXPECT_TRUE(logged("applyNimConversationDeleteStatus[GetMessages]: conv does not exist").empty());

    // The message form: the given recipient's position only; a position without a stored status
    // would be Unknown.
    KrMail two("S3");
    two.setMailFrom(Mdn);
    two.setMailTo(Bob + "," + Carol);
    two.setParticipants(MessagingUtils::NormalizeRecipientList(Mdn + ";" + Bob + ";" + Carol));
    two.setDeliveryStatus("1,1");
    two.setSendState("2");
    two.setRead(true);
    two.setInitialTimeSecs(T0 / 1000);
    db()->addUpdateMail(two, "");
    // Carol is second in To, so "1,1" becomes "1,2" and Bob's position is kept. The result is
    // checked by loading the row again, which shows that the call stores the change.
    agent->applyNimConversationDeliveryStatus(MessageDeliveryStatus::Delivered, db()->getMailById("S3"), Carol);
    EXPECT_EQ(db()->getMailById("S3").getDeliveryStatus(), "1,2");
    KrMail none("S4");
    // A message without recipients has no position to update; the call logs this and returns.
    agent->applyNimConversationDeliveryStatus(MessageDeliveryStatus::Delivered, none, Carol);
    EXPECT_EQ(logged("applyNimConversationDeliveryStatus[GetMessages]: message has no To").size(), 1u);

    // Deleted up to T0 (-1 skipped): R1 and S1 go, the later two stay.
    changes.settleAndClear();
    // The limit again falls in the second of T0, so R1 and S1 are covered, and R2 and S2, one
    // second later, are not. Both directions are deleted, unlike the read case, which tells
    // received from own messages.
    getMessages(NimCommandType::GetMessageConvDelete,
                {ChangesSinceData("x", NimMessageType::DeleteConversationEvent, "", "G1", -1),
                 ChangesSinceData("y", NimMessageType::DeleteConversationEvent, "", "G1", T0 + 999)});
    EXPECT_FALSE(db()->existsMail("R1"));
    EXPECT_FALSE(db()->existsMail("S1"));
    EXPECT_TRUE(db()->existsMail("R2"));
    EXPECT_TRUE(db()->existsMail("S2"));
}

// The time attached to an entry is the point up to which the user had read the conversation
// elsewhere. A was created 500 ms after it and still counts as read, while B, a full 1000 ms after
// it, does not. D carries -1, meaning no read time, and stays unread although it is the oldest.
TEST_F(NimReceive, GetMessagesAsksEachIdOnceAndMarksMessagesReadElsewhereWithinTheWindow)
{
    const int64_t t = T0 + 60000;
    cloud.putMessage("A", smsEntry("A", Bob, {Mdn}, t + 500, "a", "G2"));
    cloud.putMessage("B", smsEntry("B", Bob, {Mdn}, t + 1000, "b", "G2"));
    cloud.putMessage("C", smsEntry("C", Mdn, {Bob}, t + 1500, "c", "G2"));
    cloud.putMessage("D", smsEntry("D", Bob, {Mdn}, t - 5, "d", "G2"));
    auto entry = [&](const std::string& id, int64_t time) {
        ChangesSinceData e(id, NimMessageType::SmsMessage);
        e.setTimeOfLastMessage(time);
        return e;
    };
    getMessages(NimCommandType::GetMessage, {entry("A", t), entry("B", t), entry("A", t), entry("D", -1),
                                             entry("missing", t)});
    // The repeated A is asked for once, at its first position. "missing" is requested but has no
    // message behind it, and C exists on the server but was never listed, so three rows remain: A,
    // B and D.
    const auto asked = requestsTo(SyncPath + "/getMessages");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, R"({"messages":[{"messageId":"A","content":"all"},{"messageId":"B","content":"all"},)"
                             R"({"messageId":"D","content":"all"},{"messageId":"missing","content":"all"}]})");
    EXPECT_TRUE(db()->getMailById("A").getRead());
    EXPECT_FALSE(db()->getMailById("B").getRead());
    EXPECT_FALSE(db()->getMailById("D").getRead());
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "3\n");

    // A Noop: no line, no request.
    getMessages(NimCommandType::GetMessageNoop, {entry("A", t)});
    EXPECT_EQ(requestsTo(SyncPath + "/getMessages").size(), 1u);
    EXPECT_TRUE(logged("GetMessageNoop").empty());
}

// --- change polling -------------------------------------------------------------------------------

TEST(NimSyncBatch, FullMessagesOverrideStatusesAndCarryTheUsersLatestReadTime)
{
    using E = ChangesSinceData;
    // Twelve events: three messages, one status, four reads, one delete and one other make ten,
    // and the two left over are the reports for G_1_x and G_2_y. They are dropped whether they
    // stand before or after their message, because the full message already holds the newest
    // state.
    const std::vector<E> batch{
        E("G_1_x", NimMessageType::XmsMsgDeliveredEvent),
        E("G_1_x", NimMessageType::SmsMessage),
        E("G_2_y", NimMessageType::MmsMessage),
        E("G_2_y", NimMessageType::MsgDeletedEvent),
        E("r1", NimMessageType::ReadConversationEvent, "me", "G", 5000),
        E("r2", NimMessageType::ReadConversationEvent, "me", "G", 7000),
        E("r3", NimMessageType::ReadConversationEvent, "other", "G", 9000),
        E("r4", NimMessageType::ReadConversationEvent, "me", "H", 9000),
        E("H_1", NimMessageType::SmsMessage),
        E("d1", NimMessageType::DeleteConversationEvent, "", "G", 1),
        E("s9", NimMessageType::MsgDeliveryFailedEvent),
        E("n1", NimMessageType::HuntGroupControlMessage),
    };
    NimSyncAgent::Sorted sorted;
    ASSERT_TRUE(NimSyncAgent::sortBatch(batch, "me", [] { return false; }, sorted));
    std::vector<std::string> messages;
    for (const auto& m : sorted.messages)
        messages.push_back(m.getMessageId() + "@" + std::to_string(m.getTimeOfLastMessage()));
    // The group is taken from the message id, so G_1_x belongs to G. Of the user's reads at 5000
    // and 7000 the later one counts, and the 9000 of "other" is ignored. H_1 has one underscore
    // instead of two, so no group is found and it stays at -1 although r4 reads H up to 9000.
    EXPECT_EQ(messages, (std::vector<std::string>{"G_1_x@7000", "G_2_y@7000", "H_1@-1"}));
    ASSERT_EQ(sorted.statuses.size(), 1u);
    EXPECT_EQ(sorted.statuses[0].getMessageId(), "s9");
    // The read events stay in their own list as well, including the one by "other": messages
    // stored from earlier batches still need them.
    EXPECT_EQ(sorted.reads.size(), 4u);
    EXPECT_EQ(sorted.deletes.size(), 1u);
    EXPECT_EQ(sorted.others.size(), 1u);

    int tests = 0;
    // The stop test turns true on its fourth call, in the middle of the work. The result object is
    // still full from the first run, so the empty lists show that an interrupted sort clears it
    // and leaves no half-sorted batch to hand on.
    EXPECT_FALSE(NimSyncAgent::sortBatch(batch, "me", [&] { return ++tests > 3; }, sorted));
    EXPECT_TRUE(sorted.messages.empty() && sorted.statuses.empty());
}

// --- the agents run by the connection manager ------------------------------------------------------

// Six conversations of fifty messages, every other one the user's own, with delivery reports for
// own messages, the user's read of G0 up to its 21st message, and one message listed twice.
struct Fixture {
    // The time of the last listed event, which the store must hold once a sync is complete.
    int64_t lastTime = 0;
    size_t messages = 0;
};

// Nine digits plus one, so g must stay below 10 for a ten-digit number.
std::string partner(int g) { return "555200000" + std::to_string(g); }

// Lists 356 events: 300 messages, 30 reports right behind their message (k = 5, 15, 25, 35, 45 in
// six groups), 24 reports at the end (k = 7, 21, 35, 49), one read and one repeat. Changing a loop
// or a condition here changes the totals expected below.
Fixture fill(CloudStore& cloud)
{
    Fixture f;
    int64_t time = T0;
    std::vector<std::string> delivered;
    for (int g = 0; g < 6; ++g)
        for (int k = 0; k < 50; ++k) {
            const std::string id = "G" + std::to_string(g) + "_" + std::to_string(k) + "_x";
            // Messages are one second apart, so a limit in whole seconds can separate any two
            // neighbours. Event times are a separate count that rises by 1 ms per event, from T0 +
            // 1 to T0 + 356.
            const int64_t created = T0 + (g * 50 + k) * 1000;
            const bool own = k % 2 == 1;
            cloud.putMessage(id, smsEntry(id, own ? Mdn : partner(g), {own ? partner(g) : Mdn}, created, id,
                                          "G" + std::to_string(g)),
                             R"({"id":")" + id + R"(","delivered":[{"recipient":")" + partner(g) + R"("}]})");
            cloud.addEvent(++time, R"({"messageId":")" + id + R"(","msgType":"SmsMessage"})");
            ++f.messages;
            // A report in the message's own batch gives way to the message itself.
            if (own && k % 5 == 0)
                cloud.addEvent(++time, R"({"messageId":")" + id + R"(","msgType":"XmsMsgDeliveredEvent"})");
            // Held back until after the last message, so that these reports arrive in a later
            // batch than their message and really take effect. For G5 they are events 353 to 356,
            // in the eighth batch of 50, while its messages end at event 332, in the seventh.
            if (own && k % 7 == 0)
                delivered.push_back(id);
            if (g == 0 && k == 20)
                cloud.addEvent(++time, R"({"messageId":"r0","msgType":"ReadConversationEvent","groupId":"G0",)"
                                       R"("senderId":")" + NimId + R"(","timeOfLastMsgSeen":)" +
                                           std::to_string(created) + "}");
            // Listed again two conversations later, and not counted in f.messages: the repeat must
            // not become a second row.
            if (g == 3 && k == 10)
                cloud.addEvent(++time, R"({"messageId":"G1_3_x","msgType":"SmsMessage"})");
        }
    for (const std::string& id : delivered)
        cloud.addEvent(++time, R"({"messageId":")" + id + R"(","msgType":"XmsMsgDeliveredEvent"})");
    f.lastTime = time;
    return f;
}

// Polls every 50 ms and tests the condition at least once, even with a timeout of zero. Running
// out of time only returns false, so callers have to wrap it in an assertion.
template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds timeout = 60s)
{
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class NimSync : public NimReceive {
protected:
    void TearDown() override
    {
        // The manager is a singleton that outlives the test, and its agents use the fixture's
        // store and server. It is stopped before those go away, also when an assertion ended the
        // test early.
        NimConnectionManager::getInstance()->stopAllConnections(false);
        NimReceive::TearDown();
    }
    NimConnectionManager* manager() { return NimConnectionManager::getInstance(); }
    int64_t storedTime() { return account().getMsgStorageNimLastEventTimeMillis(); }
    // Rows, distinct message ids, conversations and the unread counts by group.
    void expectComplete(const Fixture& f)
    {
        // The two counts agree only if no message id was stored twice: "300|300".
        EXPECT_EQ(query("SELECT count(*), count(DISTINCT MessageId) FROM KrMail;"),
                  std::to_string(f.messages) + "|" + std::to_string(f.messages) + "\n");
        EXPECT_EQ(query("SELECT count(*) FROM KrConv;"), "6\n");
        // Half of the fifty messages in a group are received, those with even k. In G0 the read
        // covers k = 0 to 20, which is 11 of them, leaving 14; the other groups keep 25.
        EXPECT_EQ(db()->getCountConv(conversationOf("G0"), true), 14u);
        for (int g = 1; g < 6; ++g)
            EXPECT_EQ(db()->getCountConv(conversationOf("G" + std::to_string(g)), true), 25u) << g;
        // The reports for k = 7 and k = 35 came in a later batch and raise the status to 2. The
        // one for k = 5 stood next to its message, was dropped in sorting, and leaves the 1 an own
        // message starts with.
        EXPECT_EQ(db()->getMailById("G0_7_x").getDeliveryStatus(), "2");
        EXPECT_EQ(db()->getMailById("G5_35_x").getDeliveryStatus(), "2");
        EXPECT_EQ(db()->getMailById("G0_5_x").getDeliveryStatus(), "1");
    }
};

TEST_F(NimSync, ConnectedManagerAppliesTheWholeChangeListOnceAndStoresItsLastTime)
{
    const Fixture f = fill(cloud);
    manager()->startAllConnections();
    // The stored time moves on only after the fetched messages were applied, so reaching the last
    // event's time is the signal that the rows can be checked.
    ASSERT_TRUE(eventually([&] { return storedTime() == f.lastTime; })) << storedTime();
    expectComplete(f);
    // Batches of 50 from the stored time on, each asked once.
    std::vector<std::string> asked;
    for (const auto& r : server.requests())
        if (r.path.find("/changeSince/") != std::string::npos)
            asked.push_back(r.path);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), SyncPath + "/changeSince/0/50");
    // As many distinct paths as requests: no starting time was asked for twice, so the sync moved
    // forward with each batch.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
    EXPECT_EQ(asked.size(), 9u); // 356 events in 8 batches, and the empty answer
    // Every message announced to the host once (the twice-listed one as an update, if at all).
    std::multiset<std::string> events = changes.await(f.messages + 6, 300ms);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("message:Add:", 0) == 0; }),
              static_cast<long>(f.messages));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("conversation:Add:", 0) == 0; }),
              6);
}

TEST_F(NimSync, GarbageOrBrokenAnswersChangeNothingAndTheNextSyncCompletes)
{
    const Fixture f = fill(cloud);
    // Atomic because the handlers run on the server's side, outside the test's thread.
    std::atomic<int> changeCalls{0}, messageCalls{0};
    // The first list is cut off in the middle of an event, which parses to no events at all; later
    // calls are passed on to the cloud store as usual.
    server.on("GET", SyncPath + "/changeSince/*", [&](const TestSupport::HttpsRequest& r) {
        if (++changeCalls == 1)
            return TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}}, "{\"events\":[{\"mess"};
        return cloud.changeSince(r.path);
    });
    server.on("POST", SyncPath + "/getMessages", [&](const TestSupport::HttpsRequest& r) {
        const int call = ++messageCalls;
        if (call == 2)
            return TestSupport::HttpsResponse{502, {}, "<html>bad gateway</html>"};
        if (call == 3)
            return TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}}, "[{\"type\":\"Sms"};
        return cloud.getMessages(r.body);
    });
    const int64_t initial = storedTime();
    // A pass ends when a change list comes back empty. The log keeps growing over the test, so the
    // caller gives the total of passes expected so far, not the number since the last check. The
    // broken first answer counts as empty and ends the first pass.
    const auto passEnded = [&](size_t passes) {
        return eventually([&] { return logged("NimSyncAgent::processSyncCommand: changes size = 0").size() >= passes; });
    };
    manager()->startAllConnections();
    ASSERT_TRUE(passEnded(1));
    // Something that must not happen cannot be waited for, so a late write gets a moment to appear
    // before the store is checked.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(storedTime(), initial);
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "0\n");

    // The second pass: two requests of the first batch fail, so its time and the later ones stay
    // unstored although the rest of the pass was applied.
    manager()->submitSyncCommand();
    ASSERT_TRUE(passEnded(2));
    ASSERT_TRUE(eventually([&] { return !logged("msgStorageNimLastEventTimeMillis kept = ").empty(); }));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(storedTime(), initial);

    // The third pass fetches the failed batches again and completes.
    manager()->submitSyncCommand();
    // With the time unstored, this pass starts from the beginning and lists messages that are
    // already there. That the totals still match shows that applying a message a second time
    // neither adds a row nor loses a status.
    ASSERT_TRUE(eventually([&] { return storedTime() == f.lastTime; })) << storedTime();
    expectComplete(f);
}

TEST_F(NimSync, AStopDuringABatchKeepsTheStoredTimeAndHandsNothingOver)
{
    fill(cloud);
    // The stored time is the last event already handled, so the next request must ask from one
    // millisecond later, T0 + 101.
    db()->updateQroConfigEvent(T0 + 100);
    std::mutex mutex;
    std::condition_variable cv;
    // Two flags guarded by the mutex: the handler sets "arrived" when the request is in and then
    // holds the answer until the test sets "release". That places the stop exactly between request
    // and answer. Both waits end after 60 seconds, so a failure cannot hang the run.
    bool arrived = false, release = false;
    server.on("GET", SyncPath + "/changeSince/*", [&](const TestSupport::HttpsRequest& r) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            arrived = true;
            cv.notify_all();
            cv.wait_for(lock, 60s, [&] { return release; });
        }
        // Outside the block, so the lock is free again while the answer is built. It is a full and
        // valid list, which makes the stop the sole reason why nothing is applied.
        return cloud.changeSince(r.path);
    });
    manager()->startAllConnections();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(cv.wait_for(lock, 60s, [&] { return arrived; }));
    }
    EXPECT_EQ(requestsTo(SyncPath + "/changeSince/" + std::to_string(T0 + 101) + "/50").size(), 1u);
    // Stops while the answer is still held back; the pause then gives the stop time to take effect
    // before the list is let through.
    manager()->stopAllConnections(true);
    std::this_thread::sleep_for(300ms);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    // The flag was set under the mutex before this call, so the waiting handler cannot miss the
    // change.
    cv.notify_all();
    ASSERT_TRUE(eventually([&] { return !manager()->isConnectionsStarted(); }));
    // Keeping the old time is what makes the stop harmless: the next sync asks for the same batch
    // again. Had the time moved without the messages being fetched, they would have been skipped
    // for good.
    EXPECT_EQ(storedTime(), T0 + 100);
    EXPECT_TRUE(requestsTo(SyncPath + "/getMessages").empty());
    EXPECT_EQ(query("SELECT count(*) FROM KrMail;"), "0\n");
}

} // namespace
