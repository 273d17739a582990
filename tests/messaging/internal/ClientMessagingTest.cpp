// The real client connecting, disconnecting, sending and typing on a real store and real files, with
// the connection managers still placeholders: what the host receives (events, ids, errors), what
// the store and the attachment folder hold afterwards, and which manager requests were made.

#include "tests/messaging/internal/ClientFixture.h"
#include "tests/support/StoreFiles.h"

#include <thread>

namespace {

using namespace ClientTest;

// ---------------------------------------------------------------------------------------------
// Connecting and disconnecting

TEST_F(ClientMessaging, ConnectStartsWhatTheStorageTypeAndTheRememberedStatesCallFor)
{
    const std::string init = "ImapConnectionManager::init: mdn = " + Own + ", password = <Set>";
    const std::string imap = "ImapConnectionManager::startAllConnections: mConnectionsStarted = 0";
    const std::string nim = "NimConnectionManager::startAllConnections: mConnectionsStarted = 0";
    const std::string mqtt = "NimMqttConnectionManager::startAllConnections: mConnectionsStarted = 0";
    const int64_t now = MessagingUtils::GetCurrentTimeMillis();
    struct Case {
        const char* name;
        std::string storage;
        int64_t nimStart;
        State msa, nim;
        std::multiset<std::string> events;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"first connect, IMAP store", "MSA", -1, State::Disconnected, State::Disconnected,
         {"MSA:IMAP:Connecting", "NIM:MQTT:Connecting"}, {init, imap, nim, mqtt}},
        {"no storage type counts as the IMAP store", "", -1, State::DisconnectError, State::ConnectError,
         {"MSA:IMAP:Connecting"}, {init, imap}},
        {"cloud store for 91 days", "NIM", now - 91 * DayMillis, State::Disconnected, State::Disconnected,
         {"MSA:IMAP:NotActive", "NIM:MQTT:Connecting"}, {nim, mqtt}},
        {"cloud store for a day: the IMAP store still syncs", "NIM", now - DayMillis, State::Disconnected,
         State::DisconnectError, {"MSA:IMAP:Connecting", "NIM:MQTT:Connecting"}, {init, imap, nim, mqtt}},
        {"both connected: started again, no event", "MSA", -1, State::Connected, State::Connected, {},
         {imap, nim, mqtt}},
        {"connected, but the cloud store long since", "NIM", now - 91 * DayMillis, State::Connected,
         State::Connected, {}, {nim, mqtt}},
        {"IMAP not active stays so", "MSA", -1, State::NotActive, State::Disconnected, {"NIM:MQTT:Connecting"},
         {nim, mqtt}},
        {"under way: nothing", "MSA", -1, State::Connecting, State::Disconnecting, {}, {}},
        {"failed connections wait for their managers", "NIM", now, State::ConnectError, State::Connecting, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.storage, c.nimStart);
        remember(c.msa, c.nim);
        listen();
        const size_t before = managerCalls().size();
        client->messagingConnect();
        EXPECT_EQ(events.await(c.events.size()), c.events);
        const std::vector<std::string> calls = managerCalls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()), c.calls);
        stop();
        events.clear();
    }
}

TEST_F(ClientMessaging, DisconnectStopsTheStartedStoresAndAConnectFollowsAgain)
{
    start("MSA");
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::MSA), State::Disconnected);
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::NIM), State::Disconnected);
    EXPECT_EQ(client->getMessagingConnectionState(static_cast<MessagingConnectionType>(7)), State::NotActive);
    listen();
    client->messagingConnect();
    EXPECT_EQ(events.await(2), (std::multiset<std::string>{"MSA:IMAP:Connecting", "NIM:MQTT:Connecting"}));
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::MSA), State::Connecting);

    events.clear();
    client->messagingDisconnect();
    EXPECT_EQ(events.await(4), (std::multiset<std::string>{"MSA:IMAP:Disconnecting", "MSA:IMAP:Disconnected",
                                                           "NIM:MQTT:Disconnecting", "NIM:MQTT:Disconnected"}));
    const auto calls = managerCalls();
    for (const char* manager : {"ImapConnectionManager", "NimConnectionManager", "NimMqttConnectionManager"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(),
                             std::string(manager) + "::stopAllConnections: mConnectionsStarted = 1, spawnThread = 1"),
                  1)
            << manager;
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::NIM), State::Disconnected);

    events.clear();
    client->messagingConnect();
    EXPECT_EQ(events.await(2), (std::multiset<std::string>{"MSA:IMAP:Connecting", "NIM:MQTT:Connecting"}));

    // The IMAP store not active: a disconnect leaves it alone.
    stop();
    start("MSA");
    remember(State::NotActive, State::Disconnected);
    client->messagingConnect();
    log.take();
    client->messagingDisconnect();
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::MSA), State::NotActive);
    // The push channel reports Disconnected once its agent ended, on the stop's own thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (client->getMessagingConnectionState(MessagingConnectionType::NIM) != State::Disconnected &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::NIM), State::Disconnected);
    for (const std::string& line : log.take())
        EXPECT_EQ(line.find("ImapConnectionManager::"), std::string::npos) << line;
}

TEST_F(ClientMessaging, NothingConnectsBeforeProvisioning)
{
    start("MSA");
    client->notifyProvisioningEvent(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, "", "");
    for (auto operation : std::vector<std::function<void()>>{[&] { client->messagingConnect(); },
                                                             [&] { client->messagingDisconnect(); }}) {
        try {
            operation();
            ADD_FAILURE() << "accepted before provisioning";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Invalid Provisioning State");
        }
    }
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::MSA), State::Disconnected);
    EXPECT_TRUE(managerCalls().empty());
}

// ---------------------------------------------------------------------------------------------
// Sending

class ClientSending : public ClientMessaging, public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, ClientSending, ::testing::Values("", "k"),
                         [](const auto& info) { return info.param.empty() ? "Plain" : "Keyed"; });

TEST_P(ClientSending, AnAttachmentRowTheStoreRefusesFailsTheSendAndRemovesItsCopy)
{
    start("MSA", -1, GetParam());
    remember(State::Connected, State::Disconnected);
    listen();
    const std::string picture = hostFile("refused.jpg", 1000, 'r');
    // Between the copy and the row's insert, another connection makes the store refuse the row.
    client->setBeforeAttachmentCopy([this](const KorvelMessaging::Data::KrAttach&) {
        TestSupport::exec((dbDir / "krm.db").string(),
                          {"CREATE TRIGGER refuseAttach BEFORE INSERT ON KrAttach BEGIN SELECT RAISE(FAIL, 'refused'); END;"},
                          key);
    });
    const auto mids = client->sendMessage("Look!", {Bob}, Descriptions{attachment("image/jpeg", picture)});
    client->setBeforeAttachmentCopy(nullptr);
    ASSERT_EQ(mids.size(), 1u);
    const auto received = events.await(4);
    EXPECT_EQ(received.count("send:Failed:" + mids[0]), 1u);
    EXPECT_EQ(query("SELECT SendState FROM KrMail;"), "3\n");
    EXPECT_EQ(rowCount("KrAttach"), 0);
    EXPECT_EQ(attachmentFiles(), 0u);
    EXPECT_TRUE(std::filesystem::exists(picture)) << "the host's own file stays";
}

TEST_P(ClientSending, TextWithTwoPicturesBecomesTwoMessagesOnTheImapStore)
{
    start("MSA", -1, GetParam());
    remember(State::Connected, State::Disconnected);
    listen();
    const std::string first = hostFile("holiday \"best\"; one.jpg", 1000, 'a');
    const std::string second = hostFile("two.JPG", 5242880, 'b');
    const auto mids = client->sendMessage("Look!", {"+1" + Bob}, "Trip",
                                          {attachment("IMAGE/JPEG", first), attachment("image/jpeg", second)});
    ASSERT_EQ(mids.size(), 2u);
    for (const std::string& mid : mids)
        EXPECT_EQ(mid.size(), 2 + 10 + 1 + 15u) << mid;

    // The IMAP store's agents were never started here (only the remembered state says connected):
    // each send is reported failed at once and its row marked failed, never left sending.
    const std::string rows = query("SELECT Mid, Body, Subject, MailFrom, MailTo, Participants, SendState, "
                                   "DeliveryStatus, Read, MessageSource, substr(MessageId, 1, 4) FROM KrMail "
                                   "ORDER BY Body DESC;");
    EXPECT_EQ(rows, mids[0] + "|Look!|Trip|" + Own + "|" + Bob + "|" + Own + ";" + Bob + "|3|0|1|1|KRM_\n" + mids[1] +
                        "|||" + Own + "|" + Bob + "|" + Own + ";" + Bob + "|3|0|1|1|KRM_\n");
    const auto aids = MessagingUtils::Split(query("SELECT Attachments FROM KrMail ORDER BY Body DESC;"), "\n");
    ASSERT_EQ(aids.size(), 2u);
    EXPECT_EQ(query("SELECT Aid, MessageId, ContentId, ContentLocation, ContentType, Path, Filename, Size FROM "
                    "KrAttach ORDER BY ContentId;"),
              aids[0] + "|" + mids[0] + "|attachment_1|attachment_1_Image.jpg|IMAGE/JPEG|" + attachDir.str() + "|" +
                  aids[0] + "_Image.jpg|1000\n" + aids[1] + "|" + mids[1] +
                  "|attachment_2|attachment_2_Image.jpg|image/jpeg|" + attachDir.str() + "|" + aids[1] +
                  "_Image.jpg|5242880\n");

    // The copies: encrypted while the store has a key; the host's files untouched.
    const std::string suffix = GetParam().empty() ? "" : ".enc";
    for (size_t i = 0; i < 2; ++i) {
        const std::string copy = (attachDir / (aids[i] + "_Image.jpg" + suffix)).string();
        ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
        EXPECT_EQ(readTextFile(copy) == readTextFile(i == 0 ? first : second), GetParam().empty());
        const auto content = DbManager::getInstance()->readAttachFile(attachDir.str(), aids[i] + "_Image.jpg");
        EXPECT_EQ(std::string(content.begin(), content.end()), readTextFile(i == 0 ? first : second));
    }
    EXPECT_EQ(attachmentFiles(), 2u);
    EXPECT_EQ(readTextFile(first), std::string(1000, 'a'));

    const std::string cid = query("SELECT Cid FROM KrConv;").substr(0, 28);
    EXPECT_EQ(events.await(14),
              (std::multiset<std::string>{"send:Sending:" + mids[0], "send:Sending:" + mids[1],
                                          "conversation:Add:" + cid, "conversation:Update:" + cid,
                                          "message:Add:" + mids[0], "message:Add:" + mids[1],
                                          "attachment:Add:" + aids[0], "attachment:Add:" + aids[1],
                                          "attachment:Progress:" + aids[0], "attachment:Progress:" + aids[1],
                                          "send:Failed:" + mids[0], "send:Failed:" + mids[1],
                                          "message:Update:" + mids[0], "message:Update:" + mids[1]}));
    EXPECT_EQ(managerCalls(),
              (std::vector<std::string>{"ImapConnectionManager::sendOutgoingMms: mid = " + mids[0] + ", aid = " + aids[0],
                                        "ImapConnectionManager::sendOutgoingMms: mid = " + mids[1] + ", aid = " + aids[1]}));
    EXPECT_EQ(client->getSendMessageStateAsync(mids[1]).get(), SendMessageState::Failed);
}

TEST_P(ClientSending, CloudStoreGroupMessagesAndThumbnailsKeepTheirOwnNames)
{
    start("NIM", MessagingUtils::GetCurrentTimeMillis(), GetParam());
    remember(State::NotActive, State::Connected);
    listen();
    const std::string mid = client->sendMessage("hi all", {Carol, "1" + Bob}, "dropped");
    EXPECT_EQ(query("SELECT MailTo, Participants, DeliveryStatus, Subject, MessageSource FROM KrMail;"),
              Carol + "," + Bob + "|" + Own + ";" + Bob + ";" + Carol + "|0,0||6\n");
    const std::string messageId = query("SELECT MessageId FROM KrMail;");
    EXPECT_EQ(messageId.rfind("XEV:", 0), 0u) << messageId;
    EXPECT_EQ(messageId.size(), 4 + 10 + 1 + 16 + 1u) << messageId;

    const std::string video = hostFile("clip.mp4", 300);
    const std::string still = hostFile("still.jpg", 20);
    const auto mids = client->sendMessage({Bob}, {attachment("video/mp4", video, "image/jpeg", still)});
    ASSERT_EQ(mids.size(), 1u);
    const std::string aid = query("SELECT Aid FROM KrAttach;").substr(0, 28);
    EXPECT_EQ(query("SELECT Filename, ThumbnailFilename, ThumbnailContentType, ThumbnailSize FROM KrAttach;"),
              aid + "_Video.mp4|" + aid + "_Thumbnail.jpg|image/jpeg|20\n");
    const auto content = DbManager::getInstance()->readAttachFile(attachDir.str(), aid + "_Video.mp4");
    EXPECT_EQ(content.size(), 300u);
    EXPECT_EQ(DbManager::getInstance()->readAttachFile(attachDir.str(), aid + "_Thumbnail.jpg").size(), 20u);

    const auto calls = managerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "NimMqttConnectionManager::sendSms: mid = " + mid);
    EXPECT_EQ(calls[1].rfind("NimConnectionManager::submitUploadUrlCommand: mid = " + mids[0] + ", attach = [id=" + aid, 0),
              0u)
        << calls[1];
}

TEST_F(ClientSending, TheSmsEdgeAndTheAcceptedFormsOfRecipientsAndFiles)
{
    start("MSA");
    remember(State::NotActive, State::Disconnected); // allowed: the IMAP store is just not used
    const std::string sms = client->sendMessage(std::string(1001, 's'), {"+1" + Bob, Bob, "12345"});
    const std::string mms = client->sendMessage(std::string(1002, 'm'), {Bob});
    EXPECT_EQ(query("SELECT MailTo, length(Body) FROM KrMail ORDER BY length(Body);"),
              Bob + ",12345|1001\n" + Bob + "|1002\n");
    EXPECT_TRUE(log.contains("KrMessagingClient::sendMessageInternal: Duplicate Valid Recipient Specified [" +
                                      Bob + "]"));
    // Rendered as the stored rows are sent.
    auto* db = DbManager::getInstance();
    EXPECT_NE(db->getMailByMid(sms).toMimeMessage().find("Message-Type: MMS"), std::string::npos); // two recipients
    EXPECT_NE(db->getMailByMid(mms).toMimeMessage().find("Message-Type: MMS"), std::string::npos);
    const std::string single = client->sendMessage(std::string(1001, 'x'), {Bob});
    EXPECT_NE(db->getMailByMid(single).toMimeMessage().find("Message-Type: SMS"), std::string::npos);
    EXPECT_EQ(db->getMailByMid(single).toNimJson("").rfind("{\"type\":\"SmsMessage\"", 0), 0u);

    // The list form with an empty list: nothing to send, nothing stored.
    const int before = rowCount("KrMail");
    EXPECT_TRUE(client->sendMessage({Bob}, Descriptions{}).empty());
    EXPECT_EQ(rowCount("KrMail"), before);
    EXPECT_EQ(client->getSendMessageStateAsync("M_1_unknown").get(), SendMessageState::Unknown);
    EXPECT_THROW(client->getSendMessageStateAsync("X"), std::invalid_argument);
}

// Every refusal names its cause and leaves nothing behind: no row, no file.
TEST_F(ClientSending, RefusedSendsStoreNothing)
{
    start("MSA");
    remember(State::Connected, State::Disconnected);
    const std::string good = hostFile("good.jpg", 10);
    const std::string empty = hostFile("empty.jpg", 0);
    const std::string large = hostFile("large.jpg", 5242881);
    std::filesystem::create_directory(hostDir / "folder.jpg");
    const std::string folder = (hostDir / "folder.jpg").string();
    struct Case {
        std::function<void()> send;
        std::string error;
    };
    auto withText = [&](std::vector<std::string> to) { return [this, to] { client->sendMessage("hi", to); }; };
    auto withFile = [&](std::map<std::string, std::string> d) {
        return [this, d] { client->sendMessage("hi", {Bob}, Descriptions{attachment("image/png", hostFile("first.png", 5)), d}); };
    };
    const Case cases[] = {
        {withText({}), "Recipients Empty"},
        {withText({"555-123-4567", "abc"}), "Recipients Invalid [555-123-4567,abc]"},
        {withText({"abcdefghij"}), "Recipient Invalid [abcdefghij]"},
        {withText({Bob, "555123456\r\n"}), "Recipient Invalid [555123456\r\n]"},
        {withText({"5551234567\r\nBcc: x"}), "Recipient Invalid [5551234567\r\nBcc: x]"},
        {withText({"\"5551234567\""}), "Recipient Invalid [\"5551234567\"]"},
        {withText({Bob + ";" + Carol}), "Recipient Invalid [" + Bob + ";" + Carol + "]"},
        {withText({"../5551234567"}), "Recipient Invalid [../5551234567]"},
        {withText({"+1"}), "Recipient Invalid [+1]"},
        {withText({""}), "Recipient Invalid []"},
        {[this] { client->sendMessage("", {Bob}); }, "At least one of [MessageText or Attachments] must be specified"},
        {withFile({{KrAttachment::KeyDataFilePath, good}}), "Invalid attachment: no content type specified"},
        {withFile({{KrAttachment::KeyContentType, "image/jpeg"}}), "Invalid attachment: no data file path specified"},
        {withFile(attachment("image/webp", good, "image/jpeg")),
         "Invalid attachment: thumbnail content type and data file path must either both be specified or neither"},
        {withFile(attachment("image/webp", good)), "Invalid attachment: content type invalid [image/webp]"},
        {withFile(attachment("image/jpeg", good, "video/mp4", good)),
         "Invalid attachment: thumbnail content type invalid [video/mp4]"},
        {withFile(attachment("image/jpeg", (hostDir / "gone.jpg").string())),
         "Invalid attachment: data file path does not exist"},
        {withFile(attachment("image/jpeg", folder)), "Invalid attachment: data file path is not a file"},
        {withFile(attachment("image/jpeg", empty)), "Invalid attachment: attachment size invalid [0]"},
        {withFile(attachment("image/jpeg", large)), "Invalid attachment: attachment size invalid [5242881]"},
        {withFile(attachment("image/jpeg", good, "image/png", folder)),
         "Invalid attachment: thumbnail data file path is not a file"},
        {withFile(attachment("image/jpeg", good, "image/png", empty)), "Invalid attachment: thumbnail size invalid [0]"},
        {withFile(attachment("image/jpeg", good, "image/png", (hostDir / "none").string())),
         "Invalid attachment: thumbnail data file path does not exist"},
    };
    for (const Case& c : cases) {
        try {
            c.send();
            ADD_FAILURE() << "accepted, expected: " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    EXPECT_EQ(rowCount("KrMail") + rowCount("KrAttach") + rowCount("KrConv"), 0);
    EXPECT_EQ(attachmentFiles(), 0u);

    // Without the cloud store's connection the message is kept: stored in the sending state, to
    // go when the connection is up.
    DbManager::getInstance()->updateQroConfigStorage("NIM", MessagingUtils::GetCurrentTimeMillis(), "");
    const std::string kept = client->sendMessage("hi", {Bob});
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(rowCount("KrMail"), 1);
    EXPECT_EQ(client->getSendMessageStateAsync(kept).get(), SendMessageState::Sending);
}

// A file that goes away (or cannot be read) after the checks fails the whole send: no message is left
// stuck as Sending, and the copies already made are gone.
TEST_P(ClientSending, AFileGoneBeforeItsCopyFailsTheSendAndKeepsNothing)
{
    start("MSA", -1, GetParam());
    remember(State::Connected, State::Disconnected);
    listen();
    const std::string first = hostFile("first.jpg", 40);
    const std::string second = hostFile("second.jpg", 50);
    const std::string thumb = hostFile("thumb.jpg", 5);
    int copies = 0;
    client->setBeforeAttachmentCopy([&](const KorvelMessaging::Data::KrAttach&) {
        if (++copies == 2)
            std::filesystem::remove(thumb);
    });
    try {
        client->sendMessage("text", {Bob}, {attachment("image/jpeg", first), attachment("image/jpeg", second, "image/jpeg", thumb)});
        ADD_FAILURE() << "sent";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Exception while reading thumbnail file: file does not exist");
    }
    EXPECT_EQ(rowCount("KrMail") + rowCount("KrAttach") + rowCount("KrConv"), 0);
    EXPECT_EQ(attachmentFiles(), 0u);
    EXPECT_TRUE(events.await(0).empty());
    EXPECT_TRUE(managerCalls().empty());
    EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(ClientSending, AttachmentsNeedAnAttachmentDirectory)
{
    start("MSA", -1, "", false);
    remember(State::Connected, State::Disconnected);
    try {
        client->sendMessage("hi", {Bob}, {attachment("image/jpeg", hostFile("a.jpg", 3))});
        ADD_FAILURE() << "sent without an attachment directory";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Attachment Directory Not Set");
    }
    EXPECT_EQ(rowCount("KrMail"), 0);
    // Text alone needs none.
    EXPECT_FALSE(client->sendMessage("hi", {Bob}).empty());
}

// ---------------------------------------------------------------------------------------------
// Typing

TEST_F(ClientMessaging, TypingGoesToTheOtherParticipantsOverTheImapStore)
{
    start("NIM", MessagingUtils::GetCurrentTimeMillis());
    remember(State::Disconnected, State::Connected);
    const std::string mid = client->sendMessage("hi", {Bob, Carol});
    const std::string cid = DbManager::getInstance()->getConvByParticipants(Own + ";" + Bob + ";" + Carol).getId();
    ASSERT_FALSE(cid.empty());

    // Typing always needs the IMAP store connected, whatever the storage type.
    auto refusal = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("<none>");
    };
    EXPECT_EQ(refusal([&] { client->sendTypingStartedAsync(cid); }), "Invalid MessagingConnection State");
    remember(State::Connected, State::Connected);
    EXPECT_EQ(refusal([&] { client->sendTypingStartedAsync("X_1"); }), "ConversationId Invalid [X_1]");
    EXPECT_EQ(refusal([&] { client->sendTypingStartedAsync("C_1_none").get(); }), "ConversationId Not Found [C_1_none]");
    client->notifyProvisioningEvent(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, "", "");
    EXPECT_EQ(refusal([&] { client->sendTypingStartedAsync(cid); }), "Invalid Provisioning State");
    remember(State::Disconnected, State::Connected);
    EXPECT_EQ(refusal([&] { client->sendTypingStoppedAsync(cid); }), "Invalid Provisioning/MessagingConnection State");
    client->notifyProvisioningEvent(ProvisioningState::Provisioned, ProvisioningCode::Ok, "", "");
    remember(State::Connected, State::Connected);

    EXPECT_FALSE(client->sendTypingStoppedAsync(cid).get()); // nothing started
    EXPECT_TRUE(client->sendTypingStartedAsync(cid).get());
    EXPECT_TRUE(client->sendTypingStoppedAsync(cid).get());
    EXPECT_FALSE(client->sendTypingStoppedAsync(cid).get());
    const auto calls = managerCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>(
                  {"XtypeManager::sendXtypeCommand: otherParticipants = " + Bob + ";" + Carol + ", endpointEventType = Stopped",
                   "XtypeManager::sendXtypeCommand: otherParticipants = " + Bob + ";" + Carol + ", endpointEventType = Started",
                   "XtypeManager::sendXtypeCommand: otherParticipants = " + Bob + ";" + Carol + ", endpointEventType = Stopped",
                   "XtypeManager::sendXtypeCommand: otherParticipants = " + Bob + ";" + Carol + ", endpointEventType = Stopped"})));
    EXPECT_TRUE(log.contains("KrMessagingClient::sendTypingStartedAsync: ret = 1"));
    (void)mid;
}

} // namespace
