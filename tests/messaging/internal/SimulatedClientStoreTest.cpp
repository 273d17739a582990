// The simulated client's test database: loading its three store sections from files the tests
// write, and what a missing, broken or hostile file does.

#include "tests/messaging/internal/SimulatedClient.h"

#include "tests/support/RunTool.h"

#include <filesystem>

namespace MessagingTest {
namespace {

using KorvelMessaging::Data::KrAttachment;
using KorvelMessaging::Data::KrConversation;
using KorvelMessaging::Data::KrMessage;
using KorvelMessaging::Enums::MessageDeliveryStatus;
using KorvelMessaging::Enums::ConfigKey;

const std::string OwnMdn = "2125550100";

std::string message(const std::string& id, const std::string& fields)
{
    return "<message><id>" + id + "</id>" + fields + "</message>\n";
}

// An incoming message with every field.
std::string incoming(const std::string& id, const std::string& extra = "")
{
    return message(id, "<subject>s</subject><text>t " + id + "</text><fromEndpoint>2125550111</fromEndpoint>"
                       "<conversationId>C_1</conversationId><updateTimeSecs>1797000000</updateTimeSecs>"
                       "<unreadFlag>true</unreadFlag>" + extra);
}

TEST(SimulatedClientStore, MessagesEndAtTheFirstBrokenEntry)
{
    struct Case {
        const char* name;
        std::string section;
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"third lacks subject",
         incoming("M_1") + incoming("M_2") +
             message("M_3", "<text>t</text><fromEndpoint>2125550111</fromEndpoint><conversationId>C_1</conversationId>"
                            "<updateTimeSecs>1</updateTimeSecs><unreadFlag>true</unreadFlag>") +
             incoming("M_4") + incoming("M_5"),
         {"M_1", "M_2"}},
        {"second time not a number",
         incoming("M_1") +
             message("M_2", "<subject/><text/><fromEndpoint>2125550111</fromEndpoint><conversationId>C_1</conversationId>"
                            "<updateTimeSecs>yesterday</updateTimeSecs><unreadFlag>true</unreadFlag>"),
         {"M_1"}},
        {"incoming without unread flag",
         message("M_1", "<subject/><text/><fromEndpoint>2125550111</fromEndpoint><conversationId>C_1</conversationId>"
                        "<updateTimeSecs>5</updateTimeSecs>") + incoming("M_2"),
         {}},
        {"outgoing needs no unread flag",
         message("M_1", "<subject/><text/><fromEndpoint>" + OwnMdn + "</fromEndpoint><conversationId>C_1</conversationId>"
                        "<updateTimeSecs>5</updateTimeSecs>") + incoming("M_2"),
         {"M_1", "M_2"}},
        {"duplicate id replaces", incoming("M_1") + incoming("M_1", "<attachments><attachmentId>A_9</attachmentId></attachments>"),
         {"M_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClient simulated;
        simulated.client->setMdn(OwnMdn);
        simulated.writeTestDb("<messages>" + c.section + "</messages>");
        simulated.load();
        std::vector<std::string> ids;
        for (const auto& entry : simulated.client->getTestMessages())
            ids.push_back(entry.first);
        EXPECT_EQ(ids, c.stored);
    }
}

TEST(SimulatedClientStore, MessageFieldsRecipientsAndStatuses)
{
    SimulatedClient simulated;
    simulated.client->setMdn(OwnMdn);
    simulated.writeTestDb(
        "<messages>" +
        message("M_out", "<subject>Plans</subject><text>See you</text><fromEndpoint>" + OwnMdn +
                             "</fromEndpoint><conversationId>C_7</conversationId><updateTimeSecs>-5</updateTimeSecs>"
                             "<unreadFlag>true</unreadFlag>"
                             "<toEndpoints><toEndpoint>B</toEndpoint><toEndpoint>A</toEndpoint></toEndpoints>"
                             "<deliveryStatusus><deliveryStatus>READ</deliveryStatus><deliveryStatus>SENT</deliveryStatus>"
                             "</deliveryStatusus>"
                             "<attachments><attachmentId>A_2</attachmentId><attachmentId>A_1</attachmentId></attachments>") +
        message("M_short", "<subject/><text/><fromEndpoint>" + OwnMdn + "</fromEndpoint><conversationId>C_7</conversationId>"
                           "<updateTimeSecs>7</updateTimeSecs>"
                           "<toEndpoints><toEndpoint>B</toEndpoint><toEndpoint>A</toEndpoint></toEndpoints>"
                           "<deliveryStatusus><deliveryStatus>delivered</deliveryStatus></deliveryStatusus>") +
        incoming("M_in", "<toEndpoints><toEndpoint>Z</toEndpoint><toEndpoint>" + OwnMdn + "</toEndpoint></toEndpoints>"
                         "<deliveryStatusus><deliveryStatus>READ</deliveryStatus></deliveryStatusus>") +
        "</messages>");
    simulated.load();
    const auto messages = simulated.client->getTestMessages();
    ASSERT_EQ(messages.size(), 3u);

    const KrMessage& out = messages.at("M_out");
    EXPECT_EQ(out.getSubject(), "Plans");
    EXPECT_EQ(out.getText(), "See you");
    EXPECT_EQ(out.getConversationId(), "C_7");
    EXPECT_EQ(out.getToEndpoints(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(out.getDeliveryStatus(),
              (std::vector<MessageDeliveryStatus>{MessageDeliveryStatus::Sent, MessageDeliveryStatus::Read}));
    EXPECT_FALSE(out.isUnreadFlag()) << "an outgoing message is read whatever the file says";
    EXPECT_EQ(out.getUpdateTimeSecs(), static_cast<uint64_t>(int64_t{-5})) << "widened with its sign";
    EXPECT_EQ(out.getInitialTimeSecs(), 0u);
    EXPECT_EQ(out.getAttachmentIds(), (std::vector<std::string>{"A_2", "A_1"})) << "in file order";

    // One status for two recipients: the recipient without one stays, lower case is Unknown.
    const KrMessage& shortList = messages.at("M_short");
    EXPECT_EQ(shortList.getToEndpoints(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(shortList.getDeliveryStatus(), std::vector<MessageDeliveryStatus>{MessageDeliveryStatus::Unknown});

    const KrMessage& in = messages.at("M_in");
    EXPECT_TRUE(in.isUnreadFlag());
    EXPECT_EQ(in.getDeliveryStatus(),
              (std::vector<MessageDeliveryStatus>{MessageDeliveryStatus::Unknown, MessageDeliveryStatus::Unknown}));
}

TEST(SimulatedClientStore, ConversationsAndAttachments)
{
    SimulatedClient simulated;
    const auto attachment = [](const std::string& id, const std::string& thumbnail, const std::string& size) {
        return "<attachment><id>" + id + "</id><path>/data</path><filename>" + id + ".jpg</filename>"
               "<contentType>image/jpeg</contentType><size>1234</size>" + thumbnail + size +
               "<messageId>M_1</messageId></attachment>";
    };
    const std::string fullThumbnail =
        "<thumbnailPath>/thumbs</thumbnailPath><thumbnailFilename>t.jpg</thumbnailFilename>"
        "<thumbnailContentType>image/jpeg</thumbnailContentType>";
    simulated.writeTestDb(
        "<conversations>"
        "<conversation><id>C_2</id><endpoints><endpoint>3</endpoint><endpoint>1</endpoint><endpoint>2</endpoint>"
        "</endpoints><lastUpdateTimeSecs>100</lastUpdateTimeSecs><unreadCount>4</unreadCount></conversation>"
        "<conversation><id>C_1</id><lastUpdateTimeSecs>1</lastUpdateTimeSecs><unreadCount>0</unreadCount></conversation>"
        "<conversation><id>C_3</id><lastUpdateTimeSecs>1</lastUpdateTimeSecs></conversation>"
        "<conversation><id>C_4</id><lastUpdateTimeSecs>1</lastUpdateTimeSecs><unreadCount>0</unreadCount></conversation>"
        "</conversations><attachments>" +
        attachment("A_full", fullThumbnail, "<thumbnailSize>77</thumbnailSize>") +
        attachment("A_zero", fullThumbnail, "<thumbnailSize>0</thumbnailSize>") +
        attachment("A_nopath",
                   "<thumbnailPath></thumbnailPath><thumbnailFilename>t.jpg</thumbnailFilename>"
                   "<thumbnailContentType>image/jpeg</thumbnailContentType>",
                   "<thumbnailSize>77</thumbnailSize>") +
        attachment("A_nosize", fullThumbnail, "") + attachment("A_after", fullThumbnail, "<thumbnailSize>1</thumbnailSize>") +
        "</attachments>");
    simulated.load();

    const auto conversations = simulated.client->getTestConversations();
    ASSERT_EQ(conversations.size(), 2u) << "C_3 lacks its unread count: the section ends there";
    const KrConversation& c2 = conversations.at("C_2");
    EXPECT_EQ(c2.getEndpoints(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(c2.getUpdateTimeSecs(), 100u);
    EXPECT_EQ(c2.getUnreadCount(), 4u);
    EXPECT_TRUE(conversations.at("C_1").getEndpoints().empty());

    const auto attachments = simulated.client->getTestAttachments();
    ASSERT_EQ(attachments.size(), 3u) << "A_nosize names a thumbnail without its size: the section ends there";
    const KrAttachment& full = attachments.at("A_full");
    EXPECT_EQ(full.getPath(), "/data");
    EXPECT_EQ(full.getSize(), 1234u);
    EXPECT_EQ(full.getThumbnailPath(), "/thumbs");
    EXPECT_EQ(full.getThumbnailFilename(), "t.jpg");
    EXPECT_EQ(full.getThumbnailSize(), 77u);
    for (const char* bare : {"A_zero", "A_nopath"}) {
        EXPECT_EQ(attachments.at(bare).getThumbnailPath(), "") << bare;
        EXPECT_EQ(attachments.at(bare).getThumbnailContentType(), "") << bare;
        EXPECT_EQ(attachments.at(bare).getThumbnailSize(), 0u) << bare;
    }
}

TEST(SimulatedClientStore, UnreadableDatabaseIsRefusedOnce)
{
    struct Case {
        const char* name;
        std::function<void(SimulatedClient&)> prepare;
    };
    const std::vector<Case> cases = {
        {"missing", [](SimulatedClient&) {}},
        {"not well formed", [](SimulatedClient& s) { TestSupport::writeTextFile(s.dir / "testdb.xml", "<testdb><messages>"); }},
        {"a folder", [](SimulatedClient& s) { std::filesystem::create_directory(s.dir / "testdb.xml"); }},
        {"too large", [](SimulatedClient& s) {
             TestSupport::writeTextFile(s.dir / "testdb.xml", "<testdb>" + std::string(9 * 1024 * 1024, ' ') + "</testdb>");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClient simulated;
        c.prepare(simulated);
        try {
            simulated.client->loadTestDb();
            ADD_FAILURE() << "loading must fail";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Unable to load testdb.xml");
        }
        EXPECT_TRUE(simulated.log.waitFor("KrMessagingClientTest::loadTestDb: Unable to load testdb.xml"));
        // The load is tried once: a good file written now is not read.
        std::filesystem::remove_all(simulated.dir / "testdb.xml");
        simulated.writeTestDb("<messages>" + incoming("M_1") + "</messages>");
        EXPECT_NO_THROW(simulated.client->loadTestDb());
        EXPECT_TRUE(simulated.client->getTestMessages().empty());
    }
}

TEST(SimulatedClientStore, WithoutAnAttachmentDirectoryNothingIsReadFromTheRoot)
{
    SimulatedClient simulated({}, false);
    EXPECT_NO_THROW(simulated.client->loadTestDb());
    EXPECT_TRUE(simulated.log.waitForContaining("KrMessagingClientTest::loadTestDb: attachmentDirectory not set"));
    EXPECT_TRUE(simulated.client->getTestMessages().empty());
}

TEST(SimulatedClientStore, LongSectionsAndListsStopAtTheirBounds)
{
    SimulatedClient simulated;
    std::string section;
    std::string endpoints;
    for (int i = 0; i < 300; ++i)
        endpoints += "<endpoint>" + std::to_string(1000 + i) + "</endpoint>";
    for (int i = 0; i < 2500; ++i)
        section += "<conversation><id>C_" + std::to_string(100000 + i) + "</id><endpoints>" + (i == 0 ? endpoints : "") +
                   "</endpoints><lastUpdateTimeSecs>1</lastUpdateTimeSecs><unreadCount>0</unreadCount></conversation>";
    simulated.writeTestDb("<conversations>" + section + "</conversations>");
    simulated.load();
    const auto conversations = simulated.client->getTestConversations();
    EXPECT_EQ(conversations.size(), 2000u);
    EXPECT_EQ(conversations.at("C_100000").getEndpoints().size(), 200u);
}

// The sample shipped for hosts, laid into a folder by its script, loads whole.
TEST(SimulatedClientStore, ShippedSampleLoadsWhole)
{
    SimulatedClient simulated;
    const std::string output = TestSupport::runTool(std::string(TESSEL_SOURCE_DIR) + "/scripts/lay-messaging-testdb " +
                                                    simulated.dir.str() + " 2>&1");
    ASSERT_NE(output.find("testdb.xml"), std::string::npos) << output;
    simulated.client->setMdn(OwnMdn);
    simulated.load();
    const auto conversations = simulated.client->getTestConversations();
    const auto messages = simulated.client->getTestMessages();
    const auto attachments = simulated.client->getTestAttachments();
    EXPECT_EQ(conversations.size(), 3u);
    EXPECT_EQ(messages.size(), 10u);
    ASSERT_EQ(attachments.size(), 4u);
    for (const auto& [id, attachment] : attachments) {
        const std::filesystem::path file = std::filesystem::path(attachment.getPath()) / attachment.getFilename();
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_EQ(std::filesystem::file_size(file), attachment.getSize()) << id;
        EXPECT_NE(messages.find(attachment.getMessageId()), messages.end()) << id;
        if (!attachment.getThumbnailFilename().empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(attachment.getThumbnailPath()) /
                                                         attachment.getThumbnailFilename()))
                << id;
        }
    }
    for (const auto& [id, m] : messages) {
        EXPECT_NE(conversations.find(m.getConversationId()), conversations.end()) << id;
        // Every message belongs to the conversation of its participants.
        EXPECT_EQ(conversations.at(m.getConversationId()).getEndpoints(),
                  KorvelMessaging::KrMessagingClientTestHelper::getConversationEndpoints(m.getFromEndpoint(),
                                                                                        m.getToEndpoints()))
            << id;
    }
    EXPECT_EQ(messages.at("M_1797275100_c4r0l0c4r0l0c02").getDeliveryStatus().size(), 2u);
    // Each conversation is summed up by its newest message, as a store holding them would: a list
    // of conversations shows their texts from the start (and a later change is a change).
    EXPECT_EQ(conversations.at("C_1797014400_bob0000000000002").getLastMessage(), "Thanks, listening now.");
    EXPECT_FALSE(conversations.at("C_1797014400_bob0000000000002").isLastAttachment());
    EXPECT_EQ(conversations.at("C_1796893920_alice00000000001").getLastMessage(),
              messages.at("M_1797455640_a1b2c3d4e5f6g05").getText());

    // Its receive traffic is accepted whole: nothing is refused.
    simulated.connect();
    ASSERT_TRUE(simulated.log.waitForContaining("] = A_RECEIVE_memo_00000000002, delay = 11000"));
    EXPECT_TRUE(simulated.log.textsContaining("CANNOT").empty()) << ::testing::PrintToString(simulated.log.textsContaining("CANNOT"));
    EXPECT_EQ(simulated.log.textsContaining("KrMessagingClientTest::loadReceiveNewAttachments: create attachment[").size(), 2u);
}

} // namespace
} // namespace MessagingTest
