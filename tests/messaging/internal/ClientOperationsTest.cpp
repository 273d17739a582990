// The real client listing, counting, marking and deleting conversations and messages, and reading and
// storing attachment content, on a real store filled through addUpdateMail and real files, plain and
// under a key: rows read back by the sqlcipher tool, the manager requests from the log, the events
// the host receives.

#include "tests/messaging/internal/ClientFixture.h"

#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/imap/XtypeManager.h"

#include <fstream>

namespace {

using namespace ClientTest;
using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Data::KrMail;

const std::string Dave = "5556667777";
const std::string Erin = "5558889999";
const std::string ImapSource = "1"; // received through the IMAP store
const std::string NimSource = "6";  // received through the cloud store's MQTT channel

// Builds the participants string of a two-party conversation, own number first. Rows are stored
// and looked up by this same string, so the order of the two parts has to stay the same in both
// places.
std::string pair(const std::string& other) { return Own + ";" + other; }

// The text of the std::logic_error (std::invalid_argument included) that `call` throws.
std::string messageOfCall(const std::function<void()>& call)
{
    // Only std::logic_error and its subclasses are turned into text; any other exception escapes
    // and fails the test. Wrapped around an operation without get(), it proves that the operation
    // itself throws before handing out a future.
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "<no exception>";
}

// Takes its argument by value, so the caller's list keeps its order.
std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Adds to the messaging fixture the helpers that fill the store directly through DbManager, read
// rows back with the sqlcipher tool and cut the manager requests out of the log. Tests fill the
// store, call markCalls(), run one client operation and then compare newCalls() and the rows.
class ClientOperations : public ClientMessaging {
protected:
    // A message of the conversation with `other`, stored as an agent would; returns its Mid.
    std::string addMail(const std::string& other, const std::string& source, const std::string& messageId,
                        uint32_t uid, uint64_t initial, bool read = false, uint64_t update = 0,
                        const std::string& attachments = "")
    {
        // An empty `other` stores a message to oneself: the participants are then the own number
        // alone, without a semicolon, and the sender is the own number too.
        KrMail mail(messageId);
        mail.setParticipants(other.empty() ? Own : pair(other));
        mail.setMailFrom(other.empty() ? Own : other);
        mail.setMailTo(Own);
        mail.setBody("body of " + messageId);
        mail.setInitialTimeSecs(initial);
        // An update time of 0 means "same as the initial time", so addMail(Bob, ImapSource,
        // "<b@x>", 1, 10) stores 10 for both.
        mail.setUpdateTimeSecs(update ? update : initial);
        mail.setSendState("2");
        mail.setDeliveryStatus("1");
        mail.setRead(read);
        mail.setUid(uid);
        mail.setMessageSource(source);
        mail.setAttachments(attachments);
        // The Mid is read from the returned mail, not from the one built here. The check on
        // mailAdded catches a message id used twice in a test, which would update the earlier row
        // and spoil the counts.
        const auto result = DbManager::getInstance()->addUpdateMail(mail, "");
        EXPECT_TRUE(result.mailAdded) << messageId;
        return result.mail.getMid();
    }
    std::string cid(const std::string& other)
    {
        // Looks the conversation up by the string addMail stored, so at least one message has to
        // be added first. Tests that delete the conversation fetch the id beforehand and keep it.
        return DbManager::getInstance()->getConvByParticipants(other.empty() ? Own : pair(other)).getId();
    }
    std::string groupId(const std::string& other)
    {
        return DbManager::getInstance()->getConvByParticipants(pair(other)).getGroupId();
    }
    // What the sqlcipher tool reads, without the closing line break.
    std::string value(const std::string& sql)
    {
        // Strips every closing line break, so a query without rows gives "" and a single row can
        // be compared as is, with its columns parted by "|".
        std::string text = query(sql);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // "DeletePending|Read" of the row, "" once it is gone.
    std::string row(const std::string& mid) { return value("SELECT DeletePending, Read FROM KrMail WHERE Mid = \"" + mid + "\";"); }
    // The manager requests made from now on.
    void markCalls() { callsBefore = managerCalls().size(); }
    std::vector<std::string> newCalls()
    {
        // The start is clamped to the current number of calls: if the log holds fewer than at the
        // last markCalls(), the result is empty rather than a range that begins past the end.
        const auto calls = managerCalls();
        return std::vector<std::string>(calls.begin() + static_cast<long>(std::min(callsBefore, calls.size())),
                                        calls.end());
    }
    bool logged(const std::string& text)
    {
        // Searches the whole log, not just the part since markCalls(), so a text counts as found
        // even when an earlier step logged it.
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // An attachment row of the message with content (and optionally thumbnail) files written by the
    // store, encrypted under a key.
    KrAttach addAttachment(const std::string& aid, const std::string& mid, const std::string& content,
                           const std::string& thumbnail = "")
    {
        // Files are written before the row that names them. Both sizes are those of the plain
        // text, also under a key, where the bytes on disk differ.
        DbManager* db = DbManager::getInstance();
        KrAttach a;
        a.setId(aid);
        a.setMessageId(mid);
        a.setContentType("image/jpeg");
        a.setPath(attachDir.str());
        a.setFilename(aid + ".jpg");
        a.setSize(static_cast<uint32_t>(content.size()));
        a.setUid(1); // received from the IMAP store
        EXPECT_TRUE(db->writeAttachFile(bytes(content), attachDir.str(), a.getFilename()));
        if (!thumbnail.empty()) {
            // The thumbnail fields are set only when there is a thumbnail; a row without them is
            // what the "Attachment Thumbnail Not Valid" case relies on.
            a.setThumbnailContentType("image/jpeg");
            a.setThumbnailPath(attachDir.str());
            a.setThumbnailFilename(aid + "_Thumbnail.jpg");
            a.setThumbnailSize(static_cast<uint32_t>(thumbnail.size()));
            EXPECT_TRUE(db->writeAttachFile(bytes(thumbnail), attachDir.str(), a.getThumbnailFilename()));
        }
        EXPECT_TRUE(db->addUpdateAttach(a).attachAdded);
        return a;
    }
    static std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
    // The name a file of the attachment folder has on disk.
    std::filesystem::path onDisk(const std::string& name) const { return attachDir / (name + (key.empty() ? "" : ".enc")); }
    // Names as they are on disk, so under a key they end in ".enc". Leftovers such as a ".del"
    // backup show up here as well, which is why tests compare the whole set or its size.
    std::set<std::string> folder() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(attachDir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Number of manager calls in the log at the last markCalls(). At 0, newCalls() returns all of
    // them.
    size_t callsBefore = 0;
};

// Only get() runs inside the try. The operation is evaluated as the argument, before this function
// is entered, so an error it throws itself escapes and fails the test. Using errorOf therefore
// asserts that the error came through the future.
template <class T>
std::string errorOf(std::future<T> future)
{
    return messageOfCall([&] { future.get(); });
}

// ---------------------------------------------------------------------------------------------
// Listing and counting

TEST_F(ClientOperations, ListingsNeverCutARunOfEqualTimes)
{
    start("MSA");
    // Conversations updated at 10, 9, 9 and 8.
    addMail(Bob, ImapSource, "<b@x>", 1, 10);
    addMail(Carol, ImapSource, "<c@x>", 2, 9);
    addMail(Dave, ImapSource, "<d@x>", 3, 9);
    addMail(Erin, ImapSource, "<e@x>", 4, 8);
    // One listing: both bounds of the time window are inclusive, as the 9..9 case shows, and
    // `times` holds the update times in the order they must be returned.
    struct Case {
        uint64_t notBefore, notAfter;
        OrderByType order;
        int32_t limit;
        std::vector<uint64_t> times;
    };
    // The limit is a minimum when times tie. Descending with limit 2 takes 10 and 9, then the
    // other 9 as well, giving three; limit 1 stops at 10 because the next time differs. A limit of
    // 0 or -1 returns everything, and a window whose start lies after its end returns nothing.
    const Case cases[] = {
        {0, 100, OrderByType::Descending, 2, {10, 9, 9}},
        {0, 100, OrderByType::Descending, 1, {10}},
        {0, 100, OrderByType::Ascending, 1, {8}},
        {0, 100, OrderByType::Ascending, 2, {8, 9, 9}},
        {0, 100, OrderByType::Ascending, 3, {8, 9, 9}},
        {0, 100, OrderByType::Descending, 0, {10, 9, 9, 8}},
        {0, 100, OrderByType::Descending, -1, {10, 9, 9, 8}},
        {9, 9, OrderByType::Ascending, 1, {9, 9}},
        {10, 8, OrderByType::Descending, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.notBefore) + ".." + std::to_string(c.notAfter) + " limit " +
                     std::to_string(c.limit));
        std::vector<uint64_t> times;
        for (const auto& conversation : client->getConversationsAsync(c.notBefore, c.notAfter, c.order, c.limit).get())
            times.push_back(conversation.getUpdateTimeSecs());
        EXPECT_EQ(times, c.times);
    }

    // Messages ordered by their initial time are tied by their update time.
    addMail(Bob, ImapSource, "<b2@x>", 5, 11, false, 20);
    // Together with the call above this makes two messages with update time 20 and, with the next
    // one, a third with 21. The window from 11 leaves out the first message at 10. Limit 1 takes
    // <b2@x>, adds <b3@x> because it also has 20 although its initial time is 12 and not 11, and
    // stops before <b4@x>.
    addMail(Bob, ImapSource, "<b3@x>", 6, 12, false, 20);
    addMail(Bob, ImapSource, "<b4@x>", 7, 13, false, 21);
    std::vector<std::string> bodies;
    for (const auto& message : client->getMessagesForConversationAsync(cid(Bob), 11, 100, TimestampType::Initial,
                                                                        OrderByType::Ascending, 1)
                                   .get())
        bodies.push_back(message.getText());
    EXPECT_EQ(bodies, (std::vector<std::string>{"body of <b2@x>", "body of <b3@x>"}));
    // All four of Bob's messages: the one from the start of the test and the three added since.
    EXPECT_EQ(client->getMessagesForConversationAsync(cid(Bob), 0, 100, TimestampType::Update, OrderByType::Descending, 0)
                  .get()
                  .size(),
              4u);
    // A well-formed id of no conversation, and one that would match every id as a pattern.
    for (const std::string id : {"C_nobody", "C_%"})
        EXPECT_TRUE(
            client->getMessagesForConversationAsync(id, 0, 100, TimestampType::Initial, OrderByType::Ascending, 0)
                .get()
                .empty())
            << id;
    // The prefix is checked with its case and its underscore, so both "c_1" and "C" are refused.
    // There is no get() here: the call itself must throw.
    for (const std::string id : {"", "X_1", "c_1", "C"})
        EXPECT_EQ(messageOfCall([&] {
                      client->getMessagesForConversationAsync(id, 0, 1, TimestampType::Initial, OrderByType::Ascending, 0);
                  }),
                  "ConversationId Invalid [" + id + "]");
}

TEST_F(ClientOperations, UnreadCountsFollowMarksAndIncludeRowsAwaitingDelete)
{
    start("MSA");
    // With IMAP not active, marking a message as read changes the row at once, so the new counts
    // can be checked directly afterwards.
    remember(State::NotActive, State::Disconnected);
    const std::string first = addMail(Bob, ImapSource, "<1@x>", 1, 10);
    const std::string second = addMail(Bob, ImapSource, "<2@x>", 2, 11);
    addMail(Bob, ImapSource, "<3@x>", 3, 12, true);
    addMail(Carol, ImapSource, "<4@x>", 4, 13);
    // The second message is now awaiting its delete but still counts as unread. Bob has two
    // unread, the first and second, as the third was stored read; Carol has one, which makes three
    // in all.
    ASSERT_TRUE(DbManager::getInstance()->markMailDeletedByMid(second, true));
    EXPECT_EQ(client->getUnreadMessageCountAsync().get(), 3);
    EXPECT_EQ(client->getUnreadMessageCountForConversationAsync(cid(Bob)).get(), 2);
    EXPECT_EQ(client->getUnreadMessageCountForConversationAsync(cid(Carol)).get(), 1);

    listen();
    // One mark gives two events, one for the message and one for its conversation. They come on
    // threads of their own, hence the multiset.
    EXPECT_TRUE(client->markMessageReadAsync(first).get());
    EXPECT_EQ(events.await(2),
              (std::multiset<std::string>{"conversation:Update:" + cid(Bob), "message:Update:" + first}));
    EXPECT_EQ(row(first), "0|1");
    EXPECT_EQ(client->getUnreadMessageCountAsync().get(), 2);
    EXPECT_EQ(client->getUnreadMessageCountForConversationAsync(cid(Bob)).get(), 1);

    // Already read: nothing written, no event.
    events.clear();
    EXPECT_TRUE(client->markMessageReadAsync(first).get());
    EXPECT_TRUE(events.await(0).empty());

    // "C_%" has the right form and fails only when it is looked up, so the error comes through the
    // future. "X_1" already fails the form check and is thrown by the call.
    EXPECT_EQ(errorOf(client->getUnreadMessageCountForConversationAsync("C_%")), "ConversationId Not Found [C_%]");
    EXPECT_EQ(messageOfCall([&] { client->getUnreadMessageCountForConversationAsync("X_1"); }),
              "ConversationId Invalid [X_1]");
}

// ---------------------------------------------------------------------------------------------
// Deleting conversations

// One conversation with Bob; each message stays, is marked DeletePending or is deleted, by the state of
// the two connections and the store it came from. Both delete operations apply the same rule.
TEST_F(ClientOperations, DeletingAConversationFollowsEachMessagesStore)
{
    // One stored message and its expected fate. A `uid` of 0 is an IMAP message without a UID, for
    // which no server command can be made.
    struct Message {
        std::string source, messageId;
        uint32_t uid;
        uint64_t initial;
        std::string after; // "1|0" marked, "" deleted, "0|0" unchanged
    };
    // One state of the two connections with the messages stored. `calls` holds the expected
    // manager requests without the typing command, which is covered by `typingStopped`.
    struct Case {
        const char* name;
        State msa, nim;
        std::vector<Message> messages;
        bool result;
        // With "%G" for the conversation's group id.
        std::vector<std::string> calls;
        bool typingStopped;
    };
    const std::string imapDelete = "ImapConnectionManager::sendDeleteMessage: uid = ";
    const std::string convDelete = "ImapConnectionManager::sendDeleteConversation: uid = ";
    const std::string participants = ", participants = " + pair(Bob);
    // In the first case uids 5 and 9 are marked, each with its own command, and one conversation
    // command carries 9; the message with uid 0 is deleted at once. In the second the cloud
    // command carries 50 s as 50000 ms: the XEV-3 message at 90 is deleted here and does not raise
    // that time. In the last two, one message whose store is disconnected blocks the whole
    // conversation, so the other message stays as it was too.
    const std::vector<Case> cases{
        {"IMAP connected",
         State::Connected,
         State::Disconnected,
         {{ImapSource, "<5@x>", 5, 10, "1|0"}, {ImapSource, "<9@x>", 9, 20, "1|0"}, {ImapSource, "<0@x>", 0, 30, ""}},
         true,
         {imapDelete + "5", imapDelete + "9", convDelete + "9" + participants},
         true},
        {"IMAP not active, cloud store connected",
         State::NotActive,
         State::Connected,
         {{ImapSource, "<5@x>", 5, 10, ""},
          {NimSource, "n-1", 0, 40, "1|0"},
          {NimSource, "n-2", 0, 50, "1|0"},
          {NimSource, "XEV-3", 0, 90, ""}},
         true,
         {"NimMqttConnectionManager::sendConvDelete: groupId = %G, timeMillis = 50000"},
         false},
        {"both connected",
         State::Connected,
         State::Connected,
         {{ImapSource, "<7@x>", 7, 10, "1|0"}, {NimSource, "n-1", 0, 40, "1|0"}},
         true,
         {imapDelete + "7", convDelete + "7" + participants,
          "NimMqttConnectionManager::sendConvDelete: groupId = %G, timeMillis = 40000"},
         true},
        {"a cloud-store message while that store is disconnected",
         State::Connected,
         State::Disconnected,
         {{ImapSource, "<5@x>", 5, 10, "0|0"}, {NimSource, "n-1", 0, 40, "0|0"}},
         false,
         {},
         false},
        {"an IMAP message while IMAP is disconnected",
         State::Disconnected,
         State::Connected,
         {{ImapSource, "<5@x>", 5, 10, "0|0"}, {NimSource, "n-1", 0, 40, "0|0"}},
         false,
         {},
         false},
    };
    // The whole table runs twice, once through each delete operation, so a difference between the
    // two shows up under the case's name.
    for (const bool several : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(several ? "deleteConversationsAsync: " : "deleteConversationAsync: ") + c.name);
            start("MSA");
            remember(c.msa, c.nim);
            std::vector<std::string> mids;
            for (const Message& m : c.messages)
                mids.push_back(addMail(Bob, m.source, m.messageId, m.uid, m.initial));
            const std::string id = cid(Bob);
            std::string group = groupId(Bob);
            // Typing was started towards Bob: a delete with IMAP rows marked ends it.
            KorvelMessaging::Imap::XtypeManager::getInstance()->sendXtypeCommand(
                Bob, KorvelMessaging::Enums::EndpointEventType::Started);
            // Marked after typing was started, so that the Started command is not among the new
            // calls and only what the delete itself requests is compared.
            markCalls();
            // The list form returns one flag per id; with a single id the first flag is the whole
            // answer.
            const bool result = several ? client->deleteConversationsAsync({id}).get().at(0)
                                        : client->deleteConversationAsync(id).get();
            EXPECT_EQ(result, c.result);
            for (size_t i = 0; i < mids.size(); ++i)
                EXPECT_EQ(row(mids[i]), c.messages[i].after) << c.messages[i].messageId;
            std::vector<std::string> expected;
            for (std::string call : c.calls) {
                // The group id is known only once the messages are stored, so the table holds "%G"
                // and the real id is put in here.
                const auto at = call.find("%G");
                if (at != std::string::npos)
                    call.replace(at, 2, group);
                expected.push_back(call);
            }
            std::vector<std::string> calls;
            bool stopped = false;
            for (const std::string& call : newCalls()) {
                // Typing commands are taken out of the list and reduced to a flag: any such call
                // that mentions Stopped counts as the end of typing.
                if (call.rfind("XtypeManager::sendXtypeCommand:", 0) == 0)
                    stopped = stopped || call.find("Stopped") != std::string::npos;
                else
                    calls.push_back(call);
            }
            // Both sides are sorted, so this test fixes which requests are made and how often, but
            // not their order.
            EXPECT_EQ(sorted(calls), sorted(expected));
            EXPECT_EQ(stopped, c.typingStopped);
            // Looked for only in the single form, as the log text names deleteConversationAsync;
            // the list form is judged by its flag alone.
            if (!c.result && !several) {
                EXPECT_TRUE(logged("KrMessagingClient::deleteConversationAsync: Invalid MessagingConnection State: "));
            }
            stop();
            // Removed once the client has stopped, so the next case starts from an empty store and
            // can use the same message ids again.
            std::filesystem::remove(dbDir / "krm.db");
        }
    }
}

TEST_F(ClientOperations, ALocalDeleteReportsMessageConversationAndAttachmentAndRemovesTheFiles)
{
    // Run without and with a key because the files then have different names on disk; the delete
    // has to find the ".enc" ones as well.
    for (const std::string k : {"", "k"}) {
        SCOPED_TRACE(k.empty() ? "plain" : "keyed");
        start("MSA", -1, k);
        remember(State::Connected, State::Disconnected);
        const std::string kept = addMail(Bob, ImapSource, "<1@x>", 1, 10);
        // With uid 0 the message is deleted here even though IMAP is connected. The earlier
        // message keeps the conversation alive, so its event is an Update and not a Delete.
        const std::string local = addMail(Bob, ImapSource, "<0@x>", 0, 20, false, 0, "A_local1");
        addAttachment("A_local1", local, "picture", "thumb");
        EXPECT_EQ(folder().size(), 2u);
        listen();
        EXPECT_TRUE(client->deleteMessageAsync(local).get());
        EXPECT_EQ(events.await(3),
                  (std::multiset<std::string>{"message:Delete:" + local, "conversation:Update:" + cid(Bob),
                                              "attachment:Delete:A_local1"}));
        EXPECT_TRUE(folder().empty());
        EXPECT_EQ(rowCount("KrAttach"), 0);
        // The conversation's last message goes with the conversation.
        remember(State::NotActive, State::Disconnected);
        // The delete gave three events and two more follow the remember() call above. They are
        // waited for before the recorder is cleared; otherwise a late one could land among the two
        // expected from the conversation's delete.
        events.await(5);
        events.clear();
        // Read before the delete, since afterwards there is no conversation left to look up.
        const std::string id = cid(Bob);
        EXPECT_TRUE(client->deleteConversationAsync(id).get());
        EXPECT_EQ(events.await(2), (std::multiset<std::string>{"message:Delete:" + kept, "conversation:Delete:" + id}));
        EXPECT_EQ(rowCount("KrConv"), 0);
        stop();
        events.clear();
        std::filesystem::remove(dbDir / "krm.db");
    }
}

TEST_F(ClientOperations, DeletingSeveralConversationsChecksEveryIdBeforeChangingAny)
{
    start("MSA");
    remember(State::Connected, State::Disconnected);
    const std::string bobMail = addMail(Bob, ImapSource, "<1@x>", 1, 10);
    addMail(Carol, ImapSource, "<2@x>", 2, 10);
    const std::string b = cid(Bob);
    const std::string c = cid(Carol);

    EXPECT_EQ(messageOfCall([&] { client->deleteConversationsAsync({}); }), "ConversationIdList Empty");
    // All malformed ids are listed, joined by commas: "" and "x" give "[,x]", while the valid id
    // of Carol is left out. With a single bad id the text changes to the singular form, as the
    // next line shows.
    EXPECT_EQ(messageOfCall([&] { client->deleteConversationsAsync({c, "", "x"}); }), "ConversationIds Invalid [,x]");
    EXPECT_EQ(messageOfCall([&] { client->deleteConversationsAsync({c, "x"}); }), "ConversationId Invalid [x]");
    // Bob's id is good and comes first in the list, yet the unknown second id stops the whole
    // operation. The row check below proves that his message was not marked before the failure.
    EXPECT_EQ(errorOf(client->deleteConversationsAsync({b, "C_gone"})), "ConversationId Not Found [C_gone]");
    EXPECT_EQ(errorOf(client->deleteConversationsAsync({"C_%", "C_gone"})), "ConversationIds Not Found [C_%,C_gone]");
    EXPECT_EQ(row(bobMail), "0|0");

    markCalls();
    // A repeated id gets a flag for each place it has in the list, but its conversation is handled
    // once: three flags, two conversation commands.
    const std::vector<bool> flags = client->deleteConversationsAsync({b, c, b}).get();
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(row(bobMail), "1|0");
    const std::vector<std::string> calls = newCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.find("sendDeleteConversation") != std::string::npos; }),
              2);

    // The single form: an unknown id is a false result, a conversation without messages stays.
    EXPECT_FALSE(client->deleteConversationAsync("C_gone").get());
    EXPECT_FALSE(client->deleteConversationAsync("C_%").get());
    // Bob's only message is already marked DeletePending by the call above; deleting the
    // conversation again still answers true.
    EXPECT_TRUE(client->deleteConversationAsync(cid(Bob)).get());
    EXPECT_EQ(messageOfCall([&] { client->deleteConversationAsync("X_1"); }), "ConversationId Invalid [X_1]");
}

TEST_F(ClientOperations, MutatingOperationsNeedProvisioningAndAConnection)
{
    start("MSA");
    const std::string mid = addMail(Bob, ImapSource, "<1@x>", 1, 10);
    const std::string id = cid(Bob);
    // One state of provisioning and connections with the error that the checks made before any
    // future must throw.
    struct Case {
        bool provisioned;
        State msa, nim;
        std::string error;
    };
    // When both conditions fail, one combined text is thrown. A single connected store is enough
    // for the connection part, as the first case shows, while Connecting and ConnectError do not
    // count as connected.
    const Case cases[] = {
        {false, State::Connected, State::Disconnected, "Invalid Provisioning State"},
        {false, State::Disconnected, State::Disconnected, "Invalid Provisioning/MessagingConnection State"},
        {true, State::Disconnected, State::Disconnected, "Invalid MessagingConnection State"},
        {true, State::Connecting, State::ConnectError, "Invalid MessagingConnection State"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        client->notifyProvisioningEvent(c.provisioned ? ProvisioningState::Provisioned : ProvisioningState::Unprovisioned,
                                        ProvisioningCode::Ok, "", "");
        remember(c.msa, c.nim);
        // A bad id in a bad state reports the state.
        EXPECT_EQ(messageOfCall([&] { client->deleteConversationAsync("bad"); }), c.error);
        EXPECT_EQ(messageOfCall([&] { client->deleteConversationsAsync({id}); }), c.error);
        EXPECT_EQ(messageOfCall([&] { client->markAllMessagesReadForConversationAsync(id); }), c.error);
        EXPECT_EQ(messageOfCall([&] { client->deleteMessageAsync(mid); }), c.error);
        // Marking one message read checks only the provisioning up front. Once that is met the bad
        // id is reported even though nothing is connected; the connection is looked at later, for
        // the store the message came from.
        EXPECT_EQ(messageOfCall([&] { client->markMessageReadAsync("bad"); }),
                  c.provisioned ? "MessageId Invalid [bad]" : "Invalid Provisioning State");
    }
    // The message is neither marked for delete nor read after all the refused calls.
    EXPECT_EQ(row(mid), "0|0");
}

// ---------------------------------------------------------------------------------------------
// Marking read

TEST_F(ClientOperations, MarkingAConversationReadQueuesEachStoresCommands)
{
    start("MSA");
    remember(State::Connected, State::Connected);
    const std::string oldest = addMail(Bob, ImapSource, "<7@x>", 7, 10);
    const std::string newer = addMail(Bob, ImapSource, "<3@x>", 3, 20);
    // Already read, so it must have no effect: although 9 is the highest uid of the conversation,
    // the conversation command below carries 7, the highest among the unread.
    addMail(Bob, ImapSource, "<9@x>", 9, 5, true);
    addMail(Bob, NimSource, "n-1", 0, 30);
    addMail(Bob, NimSource, "n-2", 0, 35);
    // Also already read. The latest unread cloud message is the one at 35, so the command carries
    // 35000 ms and not 60000.
    addMail(Bob, NimSource, "n-3", 0, 60, true);
    markCalls();
    EXPECT_TRUE(client->markAllMessagesReadForConversationAsync(cid(Bob)).get());
    // Compared unsorted, so the order counts: one command per unread IMAP message from the oldest
    // on, which puts uid 7 (time 10) before uid 3 (time 20), then the conversation command, then
    // the cloud store's.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{
                              "ImapConnectionManager::sendMarkMessageRead: uid = 7, mid = " + oldest,
                              "ImapConnectionManager::sendMarkMessageRead: uid = 3, mid = " + newer,
                              "ImapConnectionManager::sendMarkConversationRead: uid = 7, participants = " + pair(Bob),
                              "NimMqttConnectionManager::sendConvRead: groupId = " + groupId(Bob) +
                                  ", timeMillis = 35000",
                          }));
    // Rows change only when the agents have done the work.
    EXPECT_EQ(client->getUnreadMessageCountForConversationAsync(cid(Bob)).get(), 4);

    // A conversation with oneself names no participant.
    const std::string self = addMail("", ImapSource, "<s@x>", 11, 10);
    markCalls();
    EXPECT_TRUE(client->markAllMessagesReadForConversationAsync(cid("")).get());
    // Only the last call is compared, because the command for the single message is queued before
    // it.
    EXPECT_EQ(newCalls().back(), "ImapConnectionManager::sendMarkConversationRead: uid = 11, participants = ;");

    // IMAP not active: marked here, with the events.
    remember(State::NotActive, State::Connected);
    listen();
    EXPECT_TRUE(client->markAllMessagesReadForConversationAsync(cid("")).get());
    EXPECT_EQ(value("SELECT Read FROM KrMail WHERE MessageId = \"<s@x>\";"), "1");
    EXPECT_EQ(events.await(2), (std::multiset<std::string>{"conversation:Update:" + cid(""), "message:Update:" + self}));
    // Everything read: nothing queued.
    markCalls();
    EXPECT_TRUE(client->markAllMessagesReadForConversationAsync(cid("")).get());
    EXPECT_TRUE(newCalls().empty());

    // A cloud-store message while that store is disconnected.
    remember(State::Connected, State::Disconnected);
    markCalls();
    // Bob's conversation still has unread messages from both stores. IMAP is connected, but one
    // unread cloud message without its connection refuses the operation as a whole, so no IMAP
    // command may be queued either.
    EXPECT_EQ(errorOf(client->markAllMessagesReadForConversationAsync(cid(Bob))), "Invalid MessagingConnection State");
    EXPECT_TRUE(newCalls().empty());
    EXPECT_EQ(errorOf(client->markAllMessagesReadForConversationAsync("C_%")), "ConversationId Not Found [C_%]");
}

TEST_F(ClientOperations, MarkingOneMessageReadByConnection)
{
    start("MSA");
    const std::string imap = addMail(Bob, ImapSource, "<7@x>", 7, 10);
    const std::string nim = addMail(Bob, NimSource, "n-1", 0, 20);
    // Both stores are connected, so the refusal of the cloud message below is due to its source
    // and not to a connection.
    remember(State::Connected, State::Connected);
    markCalls();
    EXPECT_TRUE(client->markMessageReadAsync(imap).get());
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"ImapConnectionManager::sendMarkMessageRead: uid = 7, mid = " + imap}));
    // Queuing the command leaves the row unread, just as when a whole conversation is marked.
    EXPECT_EQ(row(imap), "0|0");
    EXPECT_EQ(errorOf(client->markMessageReadAsync(nim)),
              "Invalid Action: Read status for NIM source message is not supported");
    // One connected store does not help a message of the other: the IMAP message is refused
    // although the cloud store is connected. An unknown id is reported as not found in the same
    // state, so the lookup comes before the connection check.
    remember(State::Disconnected, State::Connected);
    EXPECT_EQ(errorOf(client->markMessageReadAsync(imap)), "Invalid MessagingConnection State");
    EXPECT_EQ(errorOf(client->markMessageReadAsync("M_%")), "MessageId Not Found [M_%]");
    EXPECT_EQ(row(imap), "0|0");
}

// ---------------------------------------------------------------------------------------------
// Deleting one message

TEST_F(ClientOperations, DeletingAMessageMarksItOnlyWithItsCommandQueued)
{
    // One message in one state of the connections. `after` is the row as row() gives it, "" when
    // it has been deleted, and `calls` is compared exactly and in order.
    struct Case {
        const char* name;
        std::string source, messageId;
        uint32_t uid;
        State msa, nim;
        std::string outcome; // the future's error, or "1"
        std::string after;
        std::vector<std::string> calls;
    };
    // A row is marked "1|0" only in the cases with a command. Without anything to name to the
    // server (uid 0, or an id beginning with XEV), or with IMAP not active, the row is deleted at
    // once. A disconnected store is different from an inactive one: it refuses and leaves the row
    // as it was.
    const std::vector<Case> cases{
        {"IMAP message, connected", ImapSource, "<7@x>", 7, State::Connected, State::Disconnected, "1", "1|0",
         {"ImapConnectionManager::sendDeleteMessage: uid = 7"}},
        {"IMAP message without UID", ImapSource, "<0@x>", 0, State::Connected, State::Disconnected, "1", "", {}},
        {"IMAP not active", ImapSource, "<7@x>", 7, State::NotActive, State::Disconnected, "1", "", {}},
        {"IMAP disconnected", ImapSource, "<7@x>", 7, State::Disconnected, State::Connected,
         "Invalid MessagingConnection State", "0|0", {}},
        {"cloud-store message", NimSource, "n-1", 0, State::Disconnected, State::Connected, "1", "1|0",
         {"NimMqttConnectionManager::sendMsgDelete: messageIds = n-1"}},
        {"cloud-store message not yet named by the store", NimSource, "XEV123", 0, State::Disconnected,
         State::Connected, "1", "", {}},
        {"cloud store disconnected", NimSource, "n-1", 0, State::Connected, State::Disconnected,
         "Invalid MessagingConnection State", "0|0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("MSA");
        remember(c.msa, c.nim);
        // A second message that no case deletes. It keeps the conversation in place and lets the
        // row count show that only the wanted row went: 1 when it was deleted, 2 when it stayed.
        addMail(Bob, ImapSource, "<other@x>", 99, 5);
        const std::string mid = addMail(Bob, c.source, c.messageId, c.uid, 10);
        markCalls();
        std::string outcome;
        try {
            // Call and get() share the try, so a refusal is recorded as the outcome wherever it is
            // thrown; "0" would stand for a false result, which no case expects.
            outcome = client->deleteMessageAsync(mid).get() ? "1" : "0";
        } catch (const std::logic_error& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(row(mid), c.after);
        EXPECT_EQ(newCalls(), c.calls);
        EXPECT_EQ(rowCount("KrMail"), c.after.empty() ? 1 : 2);
        stop();
        std::filesystem::remove(dbDir / "krm.db");
    }

    start("MSA");
    remember(State::Connected, State::Connected);
    EXPECT_EQ(errorOf(client->deleteMessageAsync("M_%")), "MessageId Not Found [M_%]");
    // "C_1" would be a well-formed conversation id, but a message id needs the prefix "M_". All
    // three are refused by the call itself.
    for (const std::string id : {"", "X_1", "C_1"})
        EXPECT_EQ(messageOfCall([&] { client->deleteMessageAsync(id); }), "MessageId Invalid [" + id + "]");
}

// ---------------------------------------------------------------------------------------------
// Attachments

class ClientAttachments : public ClientOperations, public ::testing::WithParamInterface<std::string> {};

// Runs each attachment test once without a key and once with one; the parameter is the key handed
// to start(), and the name generator turns it into a readable suffix.
INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, ClientAttachments, ::testing::Values("", "k"),
                         [](const auto& info) { return info.param.empty() ? "Plain" : "Keyed"; });

TEST_P(ClientAttachments, ContentAndThumbnailAreReadBackAsStored)
{
    start("MSA", -1, GetParam());
    // The mail names the attachment by its id. The second attachment belongs to the same message
    // through its own row alone.
    const std::string mid = addMail(Bob, ImapSource, "<1@x>", 1, 10, false, 0, "A_one0001");
    addAttachment("A_one0001", mid, "the picture", "the thumbnail");
    addAttachment("A_bare0001", mid, "no thumbnail");

    EXPECT_EQ(client->getAttachmentContentAsync("A_one0001").get(), bytes("the picture"));
    EXPECT_EQ(client->getAttachmentThumbnailContentAsync("A_one0001").get(), bytes("the thumbnail"));
    EXPECT_EQ(client->getAttachmentAsync("A_one0001").get().getId(), "A_one0001");
    // On disk only in the store's form.
    EXPECT_TRUE(std::filesystem::exists(onDisk("A_one0001.jpg")));
    // The file under its plain name may exist only in the run without a key; in the other run it
    // must be there just with ".enc" added.
    EXPECT_EQ(std::filesystem::exists(attachDir / "A_one0001.jpg"), GetParam().empty());
    if (!GetParam().empty()) {
        // The plain text must not be found anywhere in the encrypted file.
        EXPECT_EQ(readTextFile((attachDir / "A_one0001.jpg.enc").string()).find("the picture"), std::string::npos);
    }

    EXPECT_EQ(errorOf(client->getAttachmentThumbnailContentAsync("A_bare0001")),
              "Attachment Thumbnail Not Valid [A_bare0001]");
    std::filesystem::remove(onDisk("A_bare0001.jpg"));
    // The error names the path without ".enc" in both runs, although under a key the file that was
    // removed carried that ending.
    EXPECT_EQ(errorOf(client->getAttachmentContentAsync("A_bare0001")),
              "Attachment Not Found [" + (attachDir / "A_bare0001.jpg").string() + "]");
    // A damaged encrypted file.
    if (!GetParam().empty()) {
        // Overwrites the encrypted file with 40 identical bytes. Only the start of the message is
        // compared, as the rest depends on what the processing reports.
        writeTextFile(onDisk("A_one0001.jpg").string(), std::string(40, 'z'));
        EXPECT_EQ(
            errorOf(client->getAttachmentContentAsync("A_one0001")).rfind("Exception while processing attachment: ", 0),
            0u);
    }

    // Unknown ids: an invalid argument for the content, a logic error for the record.
    for (const std::string id : {"A_gone", "A_%"}) {
        for (const bool thumbnail : {false, true}) {
            try {
                // Only std::invalid_argument is caught here; a plain std::logic_error would escape
                // and fail the test. errorOf below accepts both types, so it checks only the text.
                thumbnail ? client->getAttachmentThumbnailContentAsync(id).get() : client->getAttachmentContentAsync(id).get();
                ADD_FAILURE() << "found " << id;
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()), "AttachmentId Not Found [" + id + "]");
            }
        }
        EXPECT_EQ(errorOf(client->getAttachmentAsync(id)), "AttachmentId Not Found [" + id + "]");
    }
    for (const std::string id : {"", "M_1", "a_1"})
        EXPECT_EQ(messageOfCall([&] { client->getAttachmentContentAsync(id); }), "AttachmentId Invalid [" + id + "]");

    // A row without a content path is not an attachment the host can use.
    KrAttach pathless = DbManager::getInstance()->getAttachById("A_bare0001");
    // The row itself stays in the store. Clearing its path is enough for getAttachmentAsync to
    // answer as if the id were unknown.
    pathless.setPath("");
    DbManager::getInstance()->addUpdateAttach(pathless);
    EXPECT_EQ(errorOf(client->getAttachmentAsync("A_bare0001")), "AttachmentId Not Found [A_bare0001]");
}

TEST_P(ClientAttachments, AThumbnailReplacesTheOldOneThroughADelBackup)
{
    start("MSA", -1, GetParam());
    const std::string mid = addMail(Bob, ImapSource, "<1@x>", 1, 10, false, 0, "A_one0001");
    addAttachment("A_one0001", mid, "the picture");
    listen();
    // Builds the map the host passes in: the content type and the path of the file to copy.
    auto thumbnail = [](const std::string& type, const std::string& path) {
        return std::map<std::string, std::string>{{KrAttachment::KeyThumbnailContentType, type},
                                                  {KrAttachment::KeyThumbnailDataFilePath, path}};
    };

    // None before: stored under the attachment's id, the host's file left as it was.
    const std::string png = hostFile("small.png", 100, 'p');
    // The content type is accepted in upper case and the row keeps it as it was given, while the
    // file is named after the attachment's id. The recorded size of 100 is that of the host's
    // file, also under a key.
    EXPECT_TRUE(client->storeAttachmentThumbnailAsync("A_one0001", thumbnail("IMAGE/PNG", png)).get());
    EXPECT_EQ(events.await(1), (std::multiset<std::string>{"attachment:Update:A_one0001"}));
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_TRUE(std::filesystem::exists(onDisk("A_one0001_Thumbnail.png")));
    EXPECT_EQ(value("SELECT ThumbnailContentType, ThumbnailFilename, ThumbnailSize FROM KrAttach;"),
              "IMAGE/PNG|A_one0001_Thumbnail.png|100");
    EXPECT_EQ(client->getAttachmentThumbnailContentAsync("A_one0001").get(), bytes(std::string(100, 'p')));

    // Over an existing one: the old file waits under ".del" while the new one is copied.
    const std::string jpeg = hostFile("first.jpg", 200, 'j');
    // Starts as false, so the check below also fails if the hook is never called.
    bool backupDuringCopy = false;
    // The hook runs after the old thumbnail has been moved aside and before the new one is copied.
    // It captures locals by reference and is replaced or cleared before they go out of scope.
    client->setBeforeAttachmentCopy([&](const KrAttach&) {
        backupDuringCopy = std::filesystem::exists(onDisk("A_one0001_Thumbnail.png").string() + ".del") &&
                           !std::filesystem::exists(onDisk("A_one0001_Thumbnail.png"));
    });
    EXPECT_TRUE(client->storeAttachmentThumbnailAsync("A_one0001", thumbnail("image/jpeg", jpeg)).get());
    EXPECT_TRUE(backupDuringCopy);
    // The content file and the new thumbnail are all that is left: both the old ".png" and its
    // ".del" backup must be gone.
    EXPECT_EQ(folder(), (std::set<std::string>{onDisk("A_one0001.jpg").filename().string(),
                                               onDisk("A_one0001_Thumbnail.jpg").filename().string()}));
    EXPECT_EQ(client->getAttachmentThumbnailContentAsync("A_one0001").get(), bytes(std::string(200, 'j')));

    // Same name again: the new content replaces the old, no backup stays.
    const std::string second = hostFile("second.jpg", 300, 's');
    client->setBeforeAttachmentCopy(nullptr);
    EXPECT_TRUE(client->storeAttachmentThumbnailAsync("A_one0001", thumbnail("image/jpg", second)).get());
    EXPECT_EQ(folder().size(), 2u);
    EXPECT_EQ(client->getAttachmentThumbnailContentAsync("A_one0001").get(), bytes(std::string(300, 's')));

    // The host's file goes away half-way: the old thumbnail comes back from ".del".
    const std::string vanishing = hostFile("vanishing.gif", 50, 'v');
    // Removed from within the hook, the file still exists when the thumbnail is checked and is
    // missing when it is copied. The failure is therefore a false result and not the "data file
    // path does not exist" error.
    client->setBeforeAttachmentCopy([&](const KrAttach&) { std::filesystem::remove(vanishing); });
    EXPECT_FALSE(client->storeAttachmentThumbnailAsync("A_one0001", thumbnail("image/gif", vanishing)).get());
    EXPECT_EQ(folder().size(), 2u);
    EXPECT_EQ(client->getAttachmentThumbnailContentAsync("A_one0001").get(), bytes(std::string(300, 's')));
    // The row still describes the restored file: the old name and the old size of 300, with
    // nothing taken over from the failed attempt.
    EXPECT_EQ(value("SELECT ThumbnailFilename, ThumbnailSize FROM KrAttach;"), "A_one0001_Thumbnail.jpg|300");
    client->setBeforeAttachmentCopy(nullptr);

    // The row names a thumbnail whose file is gone: the new one is stored all the same.
    std::filesystem::remove(onDisk("A_one0001_Thumbnail.jpg"));
    EXPECT_TRUE(client->storeAttachmentThumbnailAsync("A_one0001", thumbnail("image/bmp", hostFile("b.bmp", 10))).get());
    EXPECT_TRUE(std::filesystem::exists(onDisk("A_one0001_Thumbnail.bmp")));
}

TEST_P(ClientAttachments, ABadThumbnailChangesNothing)
{
    start("MSA", -1, GetParam());
    const std::string mid = addMail(Bob, ImapSource, "<1@x>", 1, 10, false, 0, "A_one0001");
    addAttachment("A_one0001", mid, "the picture", "old thumbnail");
    // A snapshot of the whole attachment row, compared after each refusal so that a change in any
    // column shows up.
    const std::string before = value("SELECT * FROM KrAttach;");
    // A folder with a valid picture name: the path exists, so it gets past the check for a missing
    // file and must be refused for not being a file.
    std::filesystem::create_directory(hostDir / "folder.png");
    using Map = std::map<std::string, std::string>;
    const std::string type = KrAttachment::KeyThumbnailContentType;
    const std::string path = KrAttachment::KeyThumbnailDataFilePath;
    // Each map is good up to the point its reason names. The size limit is 5 * 1024 * 1024 =
    // 5242880 bytes: one byte more is refused here, and exactly that size is accepted at the end
    // of the test.
    const struct {
        Map map;
        std::string reason;
    } cases[] = {
        {{}, "no content type specified"},
        {{{type, "image/png"}}, "no data file path specified"},
        {{{type, "image/webp"}, {path, hostFile("a.webp", 10)}}, "content type invalid [image/webp]"},
        {{{type, "image/png"}, {path, (hostDir / "missing.png").string()}}, "data file path does not exist"},
        {{{type, "image/png"}, {path, (hostDir / "folder.png").string()}}, "data file path is not a file"},
        {{{type, "image/png"}, {path, hostFile("empty.png", 0)}}, "size invalid [0]"},
        {{{type, "image/png"}, {path, hostFile("big.png", 5242881)}}, "size invalid [5242881]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            client->storeAttachmentThumbnailAsync("A_one0001", c.map).get();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid thumbnail: " + c.reason);
        }
        EXPECT_EQ(value("SELECT * FROM KrAttach;"), before);
        // The content and the old thumbnail are still the only files, so a refused thumbnail left
        // neither a copy nor a ".del" backup behind.
        EXPECT_EQ(folder().size(), 2u);
    }
    // The map lacks a path as well, yet the unknown id is what gets reported: the attachment is
    // looked up before the map is checked. In the next line the malformed id is already thrown by
    // the call, whatever the map holds.
    EXPECT_EQ(errorOf(client->storeAttachmentThumbnailAsync("A_%", {{type, "image/png"}})),
              "AttachmentId Not Found [A_%]");
    EXPECT_EQ(messageOfCall([&] { client->storeAttachmentThumbnailAsync("M_1", {}); }), "AttachmentId Invalid [M_1]");
    // The largest size is accepted.
    EXPECT_TRUE(client->storeAttachmentThumbnailAsync("A_one0001", {{type, "image/gif"}, {path, hostFile("max.gif", 5242880)}})
                    .get());
}

} // namespace

namespace {

// Without an attachment folder a thumbnail would be written to the file system's root.
TEST_F(ClientOperations, NoThumbnailIsStoredWithoutAnAttachmentFolder)
{
    // The last argument starts the client without an attachment folder; the other values match the
    // plain runs above.
    start("MSA", -1, "", false);
    const std::string mid = addMail(Bob, ImapSource, "<1@x>", 1, 10, false, 0, "A_one0001");
    KrAttach a;
    a.setId("A_one0001");
    a.setMessageId(mid);
    a.setContentType("image/jpeg");
    // The row needs a content path to count as a usable attachment, so it points to the host's
    // folder. The refusal below is then due to the missing attachment folder alone.
    a.setPath(hostDir.str());
    a.setFilename("content.jpg");
    a.setUid(1);
    DbManager::getInstance()->addUpdateAttach(a);
    const std::string before = value("SELECT * FROM KrAttach;");
    // Type and file are both valid here, so the error cannot come from the checks on the
    // thumbnail.
    EXPECT_EQ(errorOf(client->storeAttachmentThumbnailAsync(
                  "A_one0001", {{KrAttachment::KeyThumbnailContentType, "image/png"},
                                {KrAttachment::KeyThumbnailDataFilePath, hostFile("t.png", 10)}})),
              "Attachment Directory Not Set");
    EXPECT_EQ(value("SELECT * FROM KrAttach;"), before);
}

} // namespace
