// The simulated client's timed events: what their triggers do to the store, the receive sections
// that start with the first connection, many events pending at once, and deleting the client while
// events wait or a trigger runs.

#include "tests/messaging/internal/SimulatedClient.h"

#include "messaging/api/Utils/Logger.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace MessagingTest {
namespace {

using KorvelMessaging::Data::KrAttachment;
using KorvelMessaging::Data::KrConversation;
using KorvelMessaging::Data::KrMessage;
using KorvelMessaging::Enums::MessagingConnectionType;
using KorvelMessaging::Enums::SendMessageState;
using Clock = std::chrono::steady_clock;

// Checks what the simulated client's timers do to its test store and which management events come
// out. A typical test schedules an event, waits until no timer is pending, then compares the store
// with the events. These are observed in two ways: the log gives the order in which triggers
// raised them, while the recording listener shows what was delivered, on detached threads and so
// in no fixed order. Later tests load a database whose receive sections become timers on
// connecting, and delete the client while timers wait or a trigger is still at work.
const std::string OwnMdn = "2125550100";
const std::string Alice = "2125550111";

// The stream is a temporary, so it is flushed and closed before the function returns and the file
// has its full size for whoever reads it next. The content is plain filler, not an image.
void writeFile(const std::filesystem::path& path, size_t size)
{
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// The management events the base raised since the last call, in the order the triggers raised
// them, as "<Kind> <Type>" ("Message Add", "Conversation Update", …).
std::vector<std::string> raised(SimulatedClient& simulated)
{
    // Lines of one thread arrive in order: once the marker is there, so is every line before it.
    static int calls = 0;
    // The running number makes each marker unique; with a fixed text the wait would be satisfied
    // at once by the marker of an earlier call.
    const std::string marker = "marker: raised so far " + std::to_string(++calls);
    // Callers wait until the client is idle first. A line that a trigger logs after the marker
    // could be missed here and would turn up in the next call's result.
    KorvelMessaging::Utils::Logger::getInstance().error(marker);
    EXPECT_TRUE(simulated.log.waitFor(marker));
    std::vector<std::string> result;
    const std::string head = "KrMessagingClientTest::onMessageManagement";
    for (const std::string& line : simulated.log.textsContaining(head)) {
        // The search above finds the head anywhere in a line. rfind with position 0 keeps the
        // lines that begin with it, and the second test drops those without event arguments.
        if (line.rfind(head, 0) != 0 || line.find("] args = [type=") == std::string::npos)
            continue;
        // The kind is what stands between the head and "Event[": for a line that goes on with
        // "MessageEvent[" this gives "Message".
        const std::string kind = line.substr(head.size(), line.find("Event[") - head.size());
        // 6 is the length of "[type=", so the position is that of the type's first letter; the
        // text up to the next bracket is taken, such as "Add" from "[type=Add]".
        const size_t type = line.find("[type=") + 6;
        result.push_back(kind + " " + line.substr(type, line.find(']', type) - type));
    }
    // The log was read from its beginning, so events returned before are cut off. With two events
    // in the first call and three in the log by the second, two are erased, one is returned and
    // raisedSeen goes from 2 to 3.
    result.erase(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(simulated.raisedSeen));
    simulated.raisedSeen += result.size();
    return result;
}

// A stored conversation between the user and Alice with one read message.
void storeAliceConversation(SimulatedClient& simulated, const std::string& text = "hello")
{
    KrConversation conversation("C_alice", {OwnMdn, Alice});
    // Text and time equal those of the message below, so the conversation agrees with its single
    // message from the start.
    conversation.setLastMessage(text);
    conversation.setUpdateTimeSecs(10);
    simulated.client->addTestConversation(conversation);
    KrMessage message("M_0", "", text, Alice, {OwnMdn}, "C_alice");
    // Read, so that unread counts in the tests come from the messages they add themselves.
    message.setUnreadFlag(false);
    message.setUpdateTimeSecs(10);
    simulated.client->addTestMessage(message);
}

// Gives no conversation id, so the client has to find or create the conversation from the
// participants.
KrMessage fromAlice(const std::string& id, const std::string& text, bool unread)
{
    KrMessage message(id, "", text, Alice, {OwnMdn});
    message.setUnreadFlag(unread);
    return message;
}

TEST(SimulatedClientEvents, MessageAddFilesTheMessageIntoAConversation)
{
    SimulatedClient simulated;
    // No conversation of these participants: a new one, raised before the message.
    simulated.client->scheduleMessageAdd(fromAlice("M_1", "first", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(raised(simulated), (std::vector<std::string>{"Conversation Add", "Message Add"}));
    auto conversations = simulated.client->getTestConversations();
    ASSERT_EQ(conversations.size(), 1u);
    const KrConversation created = conversations.begin()->second;
    EXPECT_EQ(created.getId().rfind("C_", 0), 0u);
    // The user's own number comes first although Alice sent the message.
    EXPECT_EQ(created.getEndpoints(), (std::vector<std::string>{OwnMdn, Alice}));
    EXPECT_EQ(created.getUnreadCount(), 1u);
    EXPECT_EQ(created.getLastMessage(), "first");
    const KrMessage stored = simulated.client->getTestMessages().at("M_1");
    EXPECT_EQ(stored.getConversationId(), created.getId());
    // fromAlice sets no time, yet the stored message must have one.
    EXPECT_GT(stored.getUpdateTimeSecs(), 0u);

    // A read message that changes nothing of the conversation raises the message only.
    simulated.client->scheduleMessageAdd(fromAlice("M_2", "first", false), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // The text repeats "first" on purpose: last message and unread count both stay the same, so
    // there is no conversation update. Another text here would raise one.
    EXPECT_EQ(raised(simulated), std::vector<std::string>{"Message Add"});

    // An id already stored keeps its message; the events go out all the same.
    simulated.client->scheduleMessageAdd(fromAlice("M_1", "changed", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(raised(simulated), (std::vector<std::string>{"Conversation Update", "Message Add"}));
    EXPECT_EQ(simulated.client->getTestMessages().at("M_1").getText(), "first");
    // The unread duplicate is counted although its message is not stored again, so the count goes
    // from 1 to 2 while M_1 remains the one unread message in the store.
    EXPECT_EQ(simulated.client->getTestConversations().at(created.getId()).getUnreadCount(), 2u);
}

TEST(SimulatedClientEvents, MessageUpdateRecountsTheConversation)
{
    SimulatedClient simulated;
    storeAliceConversation(simulated);
    simulated.client->scheduleMessageAdd(fromAlice("M_1", "new", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // The result is dropped deliberately: the call moves raisedSeen past the events of the set-up,
    // so the next comparison sees the update alone.
    raised(simulated);

    // Marked read: the message as scheduled, the conversation's new count, the stored message.
    simulated.client->scheduleMessageUpdate(fromAlice("M_1", "new", false), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(raised(simulated), (std::vector<std::string>{"Message Update", "Conversation Update", "Message Update"}));
    // M_0 was read from the start and M_1 is read now, so the new count is 0.
    EXPECT_EQ(simulated.client->getTestConversations().at("C_alice").getUnreadCount(), 0u);
    EXPECT_FALSE(simulated.client->getTestMessages().at("M_1").isUnreadFlag());

    // A message that is not stored: the scheduled event only.
    simulated.client->scheduleMessageUpdate(fromAlice("M_unknown", "x", false), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(raised(simulated), std::vector<std::string>{"Message Update"});
}

TEST(SimulatedClientEvents, MessageDeleteTakesItsAttachmentAndTheEmptyConversation)
{
    SimulatedClient simulated;
    const std::filesystem::path file = simulated.dir / "A_1_Image.jpg";
    writeFile(file, 10);
    simulated.client->scheduleMessageAdd(fromAlice("M_1", "photo", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // Put straight into the store and tied to the message by its last argument, M_1. Directory and
    // name point to the file written above, so the deletion has a real file to remove.
    simulated.client->addTestAttachment(KrAttachment("A_1", simulated.dir.str(), "A_1_Image.jpg", "image/jpeg", 10, "M_1"));
    raised(simulated);

    // An id that is not stored raises nothing.
    simulated.client->scheduleMessageDelete(fromAlice("M_unknown", "", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_TRUE(raised(simulated).empty());

    simulated.client->scheduleMessageDelete(fromAlice("M_1", "photo", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // M_1 was the conversation's only message, so the conversation goes with it. The order is part
    // of the check: the attachment's event comes after the conversation's.
    EXPECT_EQ(raised(simulated),
              (std::vector<std::string>{"Message Delete", "Conversation Delete", "Attachment Delete"}));
    EXPECT_TRUE(simulated.client->getTestMessages().empty());
    EXPECT_TRUE(simulated.client->getTestConversations().empty());
    EXPECT_TRUE(simulated.client->getTestAttachments().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SimulatedClientEvents, MessageDeleteLeavesTheLatestRemainingMessageShown)
{
    SimulatedClient simulated;
    storeAliceConversation(simulated, "older");
    simulated.client->scheduleMessageAdd(fromAlice("M_1", "newer", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    raised(simulated);
    simulated.client->scheduleMessageDelete(fromAlice("M_1", "newer", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // M_0 is still there, so the conversation is updated, not deleted as in the test before.
    EXPECT_EQ(raised(simulated), (std::vector<std::string>{"Message Delete", "Conversation Update"}));
    const KrConversation conversation = simulated.client->getTestConversations().at("C_alice");
    EXPECT_EQ(conversation.getLastMessage(), "older");
    // The one unread message is gone, which takes the count from 1 back to 0.
    EXPECT_EQ(conversation.getUnreadCount(), 0u);
}

TEST(SimulatedClientEvents, AttachmentEventsNeedTheirMessage)
{
    SimulatedClient simulated;
    simulated.client->scheduleAttachmentAdd(KrAttachment("A_1", "/d", "f", "image/jpeg", 3, "M_none"), 0);
    simulated.client->scheduleAttachmentProgress(KrAttachment("A_2", "", "", "", 0, "M_none"), 40, 0);
    // Waits on the listener first, because an idle client says nothing about deliveries still
    // under way on their own threads. Both events must arrive although their message is unknown;
    // what must not happen is that the attachment is stored.
    ASSERT_TRUE(simulated.management.waitForCount(2));
    EXPECT_TRUE(simulated.waitUntilIdle());
    EXPECT_TRUE(simulated.client->getTestAttachments().empty());
    const auto events = simulated.management.received();
    // Searched for, not expected at a fixed place, since the two deliveries may arrive in either
    // order.
    EXPECT_NE(std::find(events.begin(), events.end(), "attachment Progress A_2 40"), events.end());

    simulated.client->scheduleMessageAdd(fromAlice("M_1", "x", true), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    // The same attachment as at the start, but now its message exists, so it is stored and the
    // update below has something to change.
    simulated.client->scheduleAttachmentAdd(KrAttachment("A_1", "/d", "f", "image/jpeg", 3, "M_1"), 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    KrAttachment thumbnail("A_1", "/d", "f", "image/jpeg", 3, "/t", "A_1_Thumbnail.png", "image/png", 9, "M_1");
    simulated.client->scheduleAttachmentUpdate(thumbnail, 0);
    ASSERT_TRUE(simulated.waitUntilIdle());
    const KrAttachment stored = simulated.client->getTestAttachments().at("A_1");
    EXPECT_EQ(stored.getThumbnailFilename(), "A_1_Thumbnail.png");
    EXPECT_EQ(stored.getThumbnailSize(), 9u);
}

// The receive sections of the database become events at the first Connected event, never again.
TEST(SimulatedClientEvents, ReceiveSectionsStartAtTheFirstConnection)
{
    SimulatedClient simulated;
    // The loader needs the user's own number to tell received entries from outgoing ones; R_out,
    // sent from this number, is skipped because of it.
    simulated.client->setMdn(OwnMdn);
    const std::filesystem::path media = simulated.dir / "media";
    std::filesystem::create_directory(media);
    writeFile(media / "photo.jpg", 2000);
    writeFile(media / "thumb.jpg", 200);
    writeFile(media / "empty.jpg", 0);
    // 5242880 is 5 * 1024 * 1024 bytes, the largest size accepted; over.jpg has one byte more and
    // is refused.
    writeFile(media / "exact.jpg", 5242880);
    writeFile(media / "over.jpg", 5242881);
    // Builds one attachment entry. Without a thumbnail name the thumbnail's path and type are left
    // empty as well, so the entry reads as having none. Each entry belongs to R_1, which therefore
    // has to be stored before the attachments arrive.
    const auto attachment = [&](const std::string& id, const std::string& delay, const std::string& file,
                                const std::string& type, const std::string& thumbnail) {
        return "<attachment><delay>" + delay + "</delay><id>" + id + "</id><path>" + media.string() +
               "</path><filename>" + file + "</filename><contentType>" + type + "</contentType><thumbnailPath>" +
               (thumbnail.empty() ? "" : media.string()) + "</thumbnailPath><thumbnailFilename>" + thumbnail +
               "</thumbnailFilename><thumbnailContentType>" + (thumbnail.empty() ? "" : "image/jpeg") +
               "</thumbnailContentType><messageId>R_1</messageId></attachment>";
    };
    // The delays set the order of events. R_1 joins C_alice at 50 ms, before M_old leaves at 150
    // ms, so the conversation is never empty and is updated, not deleted. The attachments follow
    // from 300 ms on, when their message is there.
    simulated.writeTestDb(
        "<conversations><conversation><id>C_alice</id><endpoints><endpoint>" + OwnMdn + "</endpoint><endpoint>" + Alice +
        "</endpoint></endpoints><lastUpdateTimeSecs>5</lastUpdateTimeSecs><unreadCount>0</unreadCount></conversation>"
        "</conversations><messages><message><id>M_old</id><subject/><text>old</text><fromEndpoint>" + Alice +
        "</fromEndpoint><conversationId>C_alice</conversationId><updateTimeSecs>5</updateTimeSecs>"
        "<unreadFlag>false</unreadFlag><toEndpoints><toEndpoint>" + OwnMdn + "</toEndpoint></toEndpoints></message>"
        "</messages>"
        "<receivenewmessages>"
        "<message><delay>50</delay><id>R_1</id><subject/><text>new</text><attachmentId>A_ok</attachmentId><fromEndpoint>" +
        Alice + "</fromEndpoint><toEndpoints><toEndpoint>" + OwnMdn + "</toEndpoint></toEndpoints></message>"
        "<message><delay>50</delay><id>R_out</id><subject/><text>mine</text><attachmentId/><fromEndpoint>" + OwnMdn +
        "</fromEndpoint><toEndpoints><toEndpoint>" + Alice + "</toEndpoint></toEndpoints></message>"
        "</receivenewmessages>"
        "<receivedeletemessages><message><delay>100</delay><id>M_missing</id></message>"
        "<message><delay>150</delay><id>M_old</id></message></receivedeletemessages>"
        "<receivenewattachments>" +
        attachment("A_ok", "300", "photo.jpg", "image/jpeg", "thumb.jpg") +
        attachment("A_exact", "1500", "exact.jpg", "image/jpeg", "") +
        attachment("A_empty", "300", "empty.jpg", "image/jpeg", "") +
        attachment("A_over", "300", "over.jpg", "image/jpeg", "") +
        attachment("A_type", "300", "photo.jpg", "application/x-sh", "") +
        attachment("A_gone", "300", "gone.jpg", "image/jpeg", "") +
        attachment("A_nothumb", "300", "photo.jpg", "image/jpeg", "gone.jpg") +
        attachment("../A_escape", "300", "photo.jpg", "image/jpeg", "") +
        attachment("A_back\\slash", "300", "photo.jpg", "image/jpeg", "") +
        "</receivenewattachments>");
    simulated.load();
    EXPECT_EQ(simulated.client->getHelper().pendingTimerCount(), 0u) << "loading schedules nothing";

    const auto start = Clock::now();
    simulated.connect(MessagingConnectionType::MSA);
    // A second connection of another type; if it loaded the sections again, the count below would
    // go past 18.
    simulated.connect(MessagingConnectionType::NIM);
    // R_1: conversation update and message; M_old: message and conversation update; A_ok and
    // A_exact: six progress events and the attachment each.
    ASSERT_TRUE(simulated.management.waitForCount(18));
    EXPECT_GE(Clock::now() - start, 1500ms) << "A_exact arrives after its own delay";
    ASSERT_TRUE(simulated.waitUntilIdle());
    // Leaves a surplus event time to arrive before the count is taken as final.
    std::this_thread::sleep_for(200ms);
    // 2 events for R_1, 2 for M_old and 7 for each of the two accepted attachments make 18.
    EXPECT_EQ(simulated.management.count(), 18u) << ::testing::PrintToString(simulated.management.received());

    // The number in the brackets is the entry's place in its section, counting accepted ones too:
    // A_ok and A_exact are 0 and 1, so the first refusal is number 2. Inserting an entry shifts
    // the numbers after it.
    const std::string cannot = "KrMessagingClientTest::loadReceiveNewAttachments: CANNOT create attachment[";
    EXPECT_EQ(simulated.log.textsContaining("CANNOT"),
              (std::vector<std::string>{
                  "KrMessagingClientTest::loadReceiveDeleteMessages: CANNOT create message[0] = M_missing, delay = 100",
                  cannot + "2] = A_empty, delay = 300, reason = Invalid size [0]",
                  cannot + "3] = A_over, delay = 300, reason = Invalid size [5242881]",
                  cannot + "4] = A_type, delay = 300, reason = Invalid content type [application/x-sh]",
                  cannot + "5] = A_gone, delay = 300, reason = Does not exist",
                  cannot + "6] = A_nothumb, delay = 300, reason = Thumbnail does not exist",
                  cannot + "7] = ../A_escape, delay = 300, reason = Invalid id",
                  cannot + "8] = A_back\\slash, delay = 300, reason = Invalid id"}));
    EXPECT_EQ(simulated.log.textsContaining("KrMessagingClientTest::loadReceiveDb:").size(), 2u);
    EXPECT_TRUE(simulated.log.textsContaining("R_out").empty()) << "an outgoing entry is skipped silently";

    const auto messages = simulated.client->getTestMessages();
    EXPECT_EQ(messages.count("M_old"), 0u);
    ASSERT_EQ(messages.count("R_1"), 1u);
    EXPECT_EQ(messages.at("R_1").getConversationId(), "C_alice");
    const auto attachments = simulated.client->getTestAttachments();
    ASSERT_EQ(attachments.size(), 2u);
    const KrAttachment& ok = attachments.at("A_ok");
    // The stored path is the client's own directory, not the media directory of the entry: the
    // file was copied, under a name made from the attachment's id.
    EXPECT_EQ(ok.getPath(), simulated.dir.str());
    EXPECT_EQ(ok.getFilename(), "A_ok_Image.jpg");
    EXPECT_EQ(ok.getSize(), 2000u);
    EXPECT_EQ(ok.getThumbnailFilename(), "A_ok_Thumbnail.jpg");
    EXPECT_EQ(ok.getThumbnailSize(), 200u);
    EXPECT_EQ(std::filesystem::file_size(simulated.dir / "A_ok_Thumbnail.jpg"), 200u);
    EXPECT_EQ(std::filesystem::file_size(simulated.dir / "A_exact_Image.jpg"), 5242880u);
    // The entry refused for its thumbnail leaves its copied file; the hostile ids wrote nothing.
    EXPECT_TRUE(std::filesystem::exists(simulated.dir / "A_nothumb_Image.jpg"));
    // The id "../A_escape" put in front of "_Image.jpg" would lead one level above the attachment
    // directory, so that is where a stray file is looked for.
    EXPECT_FALSE(std::filesystem::exists(simulated.dir.path().parent_path() / "A_escape_Image.jpg"));
    EXPECT_FALSE(std::filesystem::exists(simulated.dir / "A_back\\slash_Image.jpg"));
}

TEST(SimulatedClientEvents, ReceivedAttachmentsNeedAnAttachmentDirectory)
{
    // The flag keeps the directory out of the configuration. The object still has its temporary
    // directory, but the client is not told of it.
    SimulatedClient simulated({}, false);
    TestSupport::TempDir media("tessel-media");
    // The source file exists and has a valid size and type, so the absent directory is the only
    // reason left for the refusal.
    writeFile(media / "photo.jpg", 10);
    // Without a directory nothing is read; a document given directly still is not written to "/".
    simulated.client->loadTestDbText(
        "<testdb><receivenewattachments><attachment><delay>0</delay><id>A_1</id><path>" + media.str() +
        "</path><filename>photo.jpg</filename><contentType>image/jpeg</contentType><thumbnailPath/><thumbnailFilename/>"
        "<thumbnailContentType/><messageId>M_1</messageId></attachment></receivenewattachments></testdb>");
    simulated.connect();
    EXPECT_TRUE(simulated.log.waitFor("KrMessagingClientTest::loadReceiveNewAttachments: CANNOT create attachment[0] = "
                                      "A_1, delay = 0, reason = No attachment directory"));
    EXPECT_FALSE(std::filesystem::exists("/A_1_Image.jpg"));
}

TEST(SimulatedClientEvents, EachEventFiresAfterItsOwnDelay)
{
    SimulatedClient simulated;
    // Taken before the timers are set, so the time measured from here is never shorter than the
    // time a timer has really waited.
    const auto scheduled = Clock::now();
    // The later event is scheduled first; if events fired in the order of scheduling, M_early
    // would have to wait for it.
    simulated.client->scheduleSendMessage("M_late", SendMessageState::Sent, nullptr, 600);
    simulated.client->scheduleSendMessage("M_early", SendMessageState::Failed, nullptr, 20);
    const auto deadline = scheduled + 60s;
    while (simulated.client->getSendMessageState("M_early") != SendMessageState::Failed && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // Read before the clock: whenever less than the late one's delay has passed, it has not fired.
    const SendMessageState late = simulated.client->getSendMessageState("M_late");
    const bool beforeLateDelay = Clock::now() - scheduled < 600ms;
    EXPECT_EQ(simulated.client->getSendMessageState("M_early"), SendMessageState::Failed);
    // On a slow machine more than 600 ms may have passed, and then the late event may rightly have
    // fired. The check is skipped in that case so that it cannot fail by chance.
    if (beforeLateDelay) {
        EXPECT_EQ(late, SendMessageState::Unknown);
    }
    ASSERT_TRUE(simulated.waitUntilIdle());
    EXPECT_EQ(simulated.client->getSendMessageState("M_late"), SendMessageState::Sent);
}

// Far more events than a pool of waiting threads would hold; every one fires and is reclaimed.
TEST(SimulatedClientEvents, ThousandsOfPendingEventsAllFire)
{
    SimulatedClient simulated;
    constexpr int Count = 3000;
    // Even numbers fire at once and odd ones after 300 ms, 1500 of each, so immediate and waiting
    // timers are mixed and some should still be pending right after the loop.
    for (int i = 0; i < Count; ++i)
        simulated.client->scheduleSendMessage("M_" + std::to_string(i), SendMessageState::Sent, nullptr,
                                              i % 2 ? 300 : 0);
    EXPECT_GT(simulated.client->getHelper().pendingTimerCount(), 0u);
    ASSERT_TRUE(simulated.waitUntilIdle());
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(simulated.client->getSendMessageState("M_" + std::to_string(i)), SendMessageState::Sent) << i;
}

TEST(SimulatedClientEvents, DeletedClientRaisesNothingOfWhatWasPending)
{
    auto simulated = std::make_unique<SimulatedClient>();
    // The reference stays valid after destroy(), which deletes the client but not the object that
    // owns the recorder.
    ManagementRecorder& management = simulated->management;
    for (int i = 0; i < 500; ++i)
        simulated->client->scheduleMessageAdd(fromAlice("M_" + std::to_string(i), "x", true), 400);
    simulated->destroy();
    // Longer than the 400 ms delay, so a timer that survived the deletion would have fired by the
    // time the events are counted.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(management.count(), 0u);
    // Comes after the last use of the recorder, which goes away with this object.
    simulated.reset();
}

// The connection trigger is still loading the receive sections when the client is deleted: the
// deletion waits for it, and what it schedules from then on is dropped.
TEST(SimulatedClientEvents, DeletionWaitsForARunningTrigger)
{
    SimulatedClient simulated;
    std::string section;
    // With a delay of 60 s none of the 2000 messages comes due while the test runs, so the final
    // count of zero is not a matter of timing.
    for (int i = 0; i < 2000; ++i)
        section += "<message><delay>60000</delay><id>R_" + std::to_string(i) + "</id><subject/><text>t</text>"
                   "<attachmentId/><fromEndpoint>" + Alice + "</fromEndpoint><toEndpoints><toEndpoint>" + OwnMdn +
                   "</toEndpoint></toEndpoints></message>";
    // And attachments to copy (each copy is synced to disk), so that the trigger is surely still at work when deleted.
    writeFile(simulated.dir / "photo.jpg", 100);
    std::string attachments;
    for (int i = 0; i < 100; ++i)
        attachments += "<attachment><delay>60000</delay><id>A_" + std::to_string(i) + "</id><path>" +
                       simulated.dir.str() + "</path><filename>photo.jpg</filename><contentType>image/jpeg</contentType>"
                       "<thumbnailPath/><thumbnailFilename/><thumbnailContentType/><messageId>R_1</messageId></attachment>";
    simulated.writeTestDb("<receivenewmessages>" + section + "</receivenewmessages><receivenewattachments>" +
                          attachments + "</receivenewattachments>");
    simulated.load();
    simulated.connect();
    // The first creation line shows that the trigger has begun on the sections, so the deletion
    // falls in the middle of its work and not before it.
    ASSERT_TRUE(simulated.log.waitForContaining("KrMessagingClientTest::loadReceiveNewMessages: create message["));
    simulated.destroy();
    // Everything the trigger did ended before the deletion returned.
    EXPECT_TRUE(simulated.log.waitForContaining("KrMessagingClientTestHelper::schedule: helper is being destroyed"));
    // Neither the entries scheduled before the deletion nor those dropped during it may have
    // reached the listener.
    EXPECT_EQ(simulated.management.count(), 0u);
}

} // namespace
} // namespace MessagingTest
