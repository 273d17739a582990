// The exported records and event arguments, through the shared library as a host uses them.
#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Data/ProvisioningInfo.h"
#include "messaging/api/Events/EndpointEventArgs.h"
#include "messaging/api/Events/IEndpoint.h"
#include "messaging/api/Events/MessageManagementAttachmentEventArgs.h"
#include "messaging/api/Events/MessageManagementConversationEventArgs.h"
#include "messaging/api/Events/MessageManagementMessageEventArgs.h"
#include "messaging/api/Events/MessagingConnectionEventArgs.h"
#include "messaging/api/Events/ProvisioningEventArgs.h"
#include "messaging/api/Events/SendMessageEventArgs.h"

#include "tests/messaging/ClientHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sstream>

using namespace KorvelMessaging;
using namespace KorvelMessaging::Data;
using namespace KorvelMessaging::Events;

TEST(RecordsTest, MessageTextFormPutsTheSourceSecondAndEscapesLineBreaks)
{
    EXPECT_EQ(KrMessage("X").toString(),
              "[id=X][messageSource=MSA][subject=][text=][fromEndpoint=][toEndpoints={}][conversationId=]"
              "[initialTimeSecs=0][updateTimeSecs=0][attachmentIds={}][unreadFlag=1][sendMessageState=Unknown]"
              "[deliveryStatus={}]");

    KrMessage message("M_1_a", "Re:\r\nhi", "line one\nline two", "5551234567", {"5557654321", "5550000000"},
                      "C_1_b");
    message.setInitialTimeSecs(1700000000);
    message.setUpdateTimeSecs(18446744073709551615ull);
    message.addAttachmentId("A_1");
    message.addAttachmentId("A_2");
    message.setUnreadFlag(false);
    message.setSendMessageState(Enums::SendMessageState::Failed);
    message.setDeliveryStatus({Enums::MessageDeliveryStatus::Delivered, Enums::MessageDeliveryStatus::Failed});
    message.setMessageSource(Enums::MessageSource::NIM);
    const std::string expected =
        "[id=M_1_a][messageSource=NIM][subject=Re:\\r\\nhi][text=line one\\nline two][fromEndpoint=5551234567]"
        "[toEndpoints={5557654321,5550000000}][conversationId=C_1_b][initialTimeSecs=1700000000]"
        "[updateTimeSecs=18446744073709551615][attachmentIds={A_1,A_2}][unreadFlag=0][sendMessageState=Failed]"
        "[deliveryStatus={Delivered,Failed}]";
    EXPECT_EQ(message.toString(), expected);
    std::ostringstream out;
    out << message;
    EXPECT_EQ(out.str(), expected);
}

TEST(RecordsTest, MessageAttachmentIdsStayUnique)
{
    KrMessage message("M");
    EXPECT_TRUE(message.addAttachmentId("a"));
    EXPECT_FALSE(message.addAttachmentId("a"));
    EXPECT_TRUE(message.addAttachmentId("b"));
    EXPECT_TRUE(message.addAttachmentId("c"));
    EXPECT_FALSE(message.removeAttachmentId("x"));
    EXPECT_TRUE(message.removeAttachmentId("b"));
    EXPECT_EQ(message.getAttachmentIds(), (std::vector<std::string>{"a", "c"}));

    KrMessage copy = message;
    copy.setText("changed");
    copy = copy;
    EXPECT_EQ(copy.getText(), "changed");
    EXPECT_EQ(message.getText(), "");
}

TEST(RecordsTest, ConversationTextFormAndUnreadCount)
{
    KrConversation conversation("X", {"a", "b"});
    EXPECT_EQ(conversation.toString(),
              "[id=X][mEndpoints={a,b}][updateTimeSecs=0][unreadCount=0][lastMessage=][lastSubject=]"
              "[lastAttachment=0]");
    conversation.decrUnreadCount();
    EXPECT_EQ(conversation.getUnreadCount(), 0u);
    conversation.incrUnreadCount();
    EXPECT_EQ(conversation.getUnreadCount(), 1u);
    conversation.setLastMessage("a\nb");
    conversation.setLastAttachment(true);
    EXPECT_EQ(conversation.toString(),
              "[id=X][mEndpoints={a,b}][updateTimeSecs=0][unreadCount=1][lastMessage=a\\nb][lastSubject=]"
              "[lastAttachment=1]");
}

TEST(RecordsTest, AttachmentTextFormAndConstants)
{
    KrAttachment attachment("A_1", "/data/att", "A_1_Image.jpg", "image/jpeg", 5242880, "/data/att",
                            "A_1_Thumbnail.png", "image/png", 1200, "M_1");
    EXPECT_EQ(attachment.toString(),
              "[id=A_1][path=/data/att][filename=A_1_Image.jpg][contentType=image/jpeg][size=5242880]"
              "[thumbnailPath=/data/att][thumbnailFilename=A_1_Thumbnail.png][thumbnailContentType=image/png]"
              "[thumbnailSize=1200][messageId=M_1]");
    const KrAttachment copy(attachment);
    EXPECT_EQ(copy.getContentType(), "image/jpeg");
    EXPECT_EQ(KrAttachment().toString(),
              "[id=][path=][filename=][contentType=][size=0][thumbnailPath=][thumbnailFilename=]"
              "[thumbnailContentType=][thumbnailSize=0][messageId=]");

    EXPECT_EQ(KrAttachment::KeyContentType, "_KEYCONTENTTYPE_");
    EXPECT_EQ(KrAttachment::KeyDataFilePath, "_KEYDATAFILEPATH_");
    EXPECT_EQ(KrAttachment::KeyThumbnailContentType, "_KEYTHUMBNAILCONTENTTYPE_");
    EXPECT_EQ(KrAttachment::KeyThumbnailDataFilePath, "_KEYTHUMBNAILDATAFILEPATH_");
    EXPECT_EQ(KrAttachment::MaxSizeBytes, 5242880);
    EXPECT_EQ(KrAttachment::ValidContentTypes,
              (std::vector<std::string>{"image/jpeg", "image/jpg", "image/png", "image/bmp", "image/x-ms-bmp",
                                        "image/gif", "audio/amr", "application/ogg", "audio/mp3", "audio/mpeg",
                                        "audio/x-wav", "audio/wav", "audio/ogg", "text/x-vcard", "text/vcard",
                                        "video/mpeg", "video/mp4", "video/mpeg-4", "video/ogg",
                                        "video/quicktime"}));
    EXPECT_EQ(KrAttachment::ValidThumbnailContentTypes,
              (std::vector<std::string>{"image/jpeg", "image/jpg", "image/png", "image/bmp", "image/x-ms-bmp",
                                        "image/gif"}));
}

TEST(RecordsTest, ProvisioningInfo)
{
    const ProvisioningInfo none;
    EXPECT_EQ(none.toString(), "[provisioningState=Unprovisioned][provisioningCode=NotSet][provisioningError=]");
    EXPECT_FALSE(none.isProvisioned());
    const ProvisioningInfo error(Enums::ProvisioningState::ProvisionError, Enums::ProvisioningCode::Error, "[400] x");
    EXPECT_EQ(error.toString(),
              "[provisioningState=ProvisionError][provisioningCode=Error][provisioningError=[400] x]");
    EXPECT_TRUE(ProvisioningInfo(Enums::ProvisioningState::Provisioned, Enums::ProvisioningCode::Ok, "")
                    .isProvisioned());
}

TEST(EventArgsTest, ConnectionEventPrintsErrorsAndReconnectionOnlyWhenTheyMatter)
{
    using State = Enums::MessagingConnectionState;
    const std::string head = "[messagingConnectionType=MSA][messagingConnectionInterface=IMAP]";
    struct Case {
        State state;
        std::string errorText;
        int32_t reconnect;
        std::string expected;
    };
    const Case cases[] = {
        {State::Connected, "", 0, head + "[messagingConnectionState=Connected][messagingConnectionCode=Ok]"},
        {State::ConnectError, "", 0,
         head + "[messagingConnectionState=ConnectError][messagingConnectionCode=Ok][errorText=][errorDescription=]"
                "[nextAutoReconnectSecs=0]"},
        {State::Connected, "", 30,
         head + "[messagingConnectionState=Connected][messagingConnectionCode=Ok][nextAutoReconnectSecs=30]"},
        {State::Connected, "", -1, head + "[messagingConnectionState=Connected][messagingConnectionCode=Ok]"},
        {State::DisconnectError, "", -1,
         head + "[messagingConnectionState=DisconnectError][messagingConnectionCode=Ok][errorText=]"
                "[errorDescription=]"},
        {State::Disconnected, "lost", 0,
         head + "[messagingConnectionState=Disconnected][messagingConnectionCode=Ok][errorText=lost]"
                "[errorDescription=]"},
        {State::ConnectError, "", -5,
         head + "[messagingConnectionState=ConnectError][messagingConnectionCode=Ok][errorText=][errorDescription=]"
                "[nextAutoReconnectSecs=-5]"},
    };
    for (const Case& c : cases) {
        MessagingConnectionEventArgs args(Enums::MessagingConnectionType::MSA,
                                          Enums::MessagingConnectionInterface::IMAP, c.state,
                                          Enums::MessagingConnectionCode::Ok);
        args.setErrorText(c.errorText);
        args.setNextAutoReconnectSecs(c.reconnect);
        EXPECT_EQ(args.toString(), c.expected);
    }
}

TEST(EventArgsTest, OtherEventTextForms)
{
    SendMessageEventArgs sent(Enums::SendMessageState::Sent, "M_1", "no route");
    sent.setErrorText("ignored");
    EXPECT_EQ(sent.toString(), "[sendMessageState=Sent][messageId=M_1]");
    EXPECT_EQ(SendMessageEventArgs(Enums::SendMessageState::Failed, "M_1", "no route").toString(),
              "[sendMessageState=Failed][messageId=M_1][failedReason=no route]");

    ProvisioningEventArgs provisioned(Enums::ProvisioningState::Provisioned, Enums::ProvisioningCode::Ok);
    provisioned.setErrorText("stale");
    EXPECT_EQ(provisioned.toString(), "[provisioningState=Provisioned][provisioningCode=Ok]");
    ProvisioningEventArgs failed(Enums::ProvisioningState::UnprovisionError, Enums::ProvisioningCode::Error);
    failed.setErrorDescription("[500]");
    EXPECT_EQ(failed.toString(),
              "[provisioningState=UnprovisionError][provisioningCode=Error][errorText=][errorDescription=[500]]");

    EXPECT_EQ(EndpointEventArgs(Enums::EndpointEventType::Started, "C_1", "5551234567").toString(),
              "[endpointEventType=Started][conversationId=C_1][endpointId=5551234567]");

    const KrAttachment attachment("A_1", "p", "f", "image/png", 3, "M_1");
    MessageManagementAttachmentEventArgs update(Enums::MessageManagementType::Update, attachment);
    update.setProgressPercent(50);
    EXPECT_EQ(update.toString(), "[type=Update][attachment={" + attachment.toString() + "}]");
    MessageManagementAttachmentEventArgs progress(Enums::MessageManagementType::Progress, attachment);
    progress.setProgressPercent(-1);
    EXPECT_EQ(progress.toString(), "[type=Progress][attachment={" + attachment.toString() + "}][progressPercent=-1]");

    EXPECT_EQ(MessageManagementMessageEventArgs(Enums::MessageManagementType::Add, KrMessage("M")).toString(),
              "[type=Add][message={" + KrMessage("M").toString() + "}]");
    const KrConversation conversation("C", {"a"});
    std::ostringstream out;
    out << MessageManagementConversationEventArgs(Enums::MessageManagementType::Delete, conversation);
    EXPECT_EQ(out.str(), "[type=Delete][conversation={" + conversation.toString() + "}]");
}

// A listener class of the host's own: the library calls it through the interface it was
// registered as, on a thread of the library's, with an args object of that delivery's own (what
// the listener changes in it reaches no other delivery), and never deletes it: the listener
// outlives the client and serves the next one.
TEST(EventArgsTest, ListenersAreImplementedByTheHost)
{
    struct Listener : IProvisioning {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> seen;
        std::vector<std::thread::id> threads;
        int* destroyed = nullptr;
        void handleProvisioningEvent(const void*, ProvisioningEventArgs& args) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(args.toString());
            threads.push_back(std::this_thread::get_id());
            args.setErrorText("changed by the host");
            changed.notify_all();
        }
        bool waitForCount(const std::string& part, size_t n)
        {
            std::unique_lock<std::mutex> lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(60), [&] {
                return static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [&](const std::string& s) {
                           return s.find(part) != std::string::npos;
                       })) >= n;
            });
        }
        ~Listener() override { ++*destroyed; }
    };
    int destroyed = 0;
    auto listener = std::make_unique<Listener>();
    listener->destroyed = &destroyed;
    MessagingTest::QroBackEnd backEnd;
    backEnd.answerAllOk("tok-1");
    MessagingTest::Host host(&backEnd);
    for (size_t round = 1; round <= 2; ++round) {
        IKrMessagingClient* client = host.create();
        client->unregisterProvisioningEvents(&host.provisioning);
        IProvisioning* asInterface = listener.get();
        client->registerProvisioningEvents(asInterface);
        client->requestPin(MessagingTest::Mdn, "Desk phone");
        ASSERT_TRUE(listener->waitForCount("[provisioningState=StateSentPin]", round));
        ASSERT_TRUE(listener->waitForCount("[provisioningState=StateRequestingPin]", round));
        client->unregisterProvisioningEvents(asInterface);
        host.destroy();
        EXPECT_EQ(destroyed, 0);
    }
    {
        std::lock_guard<std::mutex> lock(listener->mutex);
        for (const std::string& text : listener->seen)
            EXPECT_EQ(text.find("changed by the host"), std::string::npos) << text;
        for (const std::thread::id& thread : listener->threads)
            EXPECT_NE(thread, std::this_thread::get_id());
    }
    listener.reset();
    EXPECT_EQ(destroyed, 1);
}
