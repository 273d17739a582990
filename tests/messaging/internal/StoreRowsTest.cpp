// The store's row records on their own: text parses, forward-only comparisons, text forms and the
// conversions to the exported records.
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrConv.h"
#include "messaging/api/Data/KrMail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Data::KrConv;
using KorvelMessaging::Data::KrMail;
using KorvelMessaging::Enums::MessageDeliveryStatus;
using KorvelMessaging::Enums::MessageSource;
using KorvelMessaging::Enums::SendMessageState;

namespace {

// Server texts never throw: what holds no number, or a number out of range, gives the default.
TEST(StoreRows, StateTextsParseWithoutThrowing)
{
    struct Case {
        std::string text;
        SendMessageState sendState;
        int source;
    };
    const std::vector<Case> cases{
        {"2", SendMessageState::Sent, 2},
        {" 3", SendMessageState::Failed, 3},
        {"+1x", SendMessageState::Sending, 1},
        {"10", SendMessageState::Unknown, 10},
        {"7", SendMessageState::Unknown, 7},
        {"11", SendMessageState::Unknown, 9},
        {"-1", SendMessageState::Unknown, 9},
        {"-3", SendMessageState::Unknown, 9},
        {"", SendMessageState::Unknown, 9},
        {"abc", SendMessageState::Unknown, 9},
        {"-", SendMessageState::Unknown, 9},
        {"99999999999999999999", SendMessageState::Unknown, 9},
        {"2147483648", SendMessageState::Unknown, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        KrMail mail;
        mail.setSendState(c.text);
        mail.setMessageSource(c.text);
        EXPECT_EQ(mail.getSendState(), c.sendState);
        EXPECT_EQ(mail.getMessageSource(), c.source);
        EXPECT_EQ(mail.getSendStateText(), c.text); // kept exactly as written
    }
    using S = MessageDeliveryStatus;
    EXPECT_EQ(KrMail::parseDeliveryStatusList("1,,5,3"), (std::vector<S>{S::Sent, S::Unknown, S::Read}));
    EXPECT_EQ(KrMail::parseDeliveryStatusList(",x,99999999999999999999,4,"), (std::vector<S>{S::Unknown, S::Unknown, S::Failed}));
    EXPECT_TRUE(KrMail::parseDeliveryStatusList("").empty());
}

KrMail withStates(const std::string& sendState, const std::string& delivery, const std::string& attachments, bool read)
{
    KrMail mail("id");
    mail.setSendState(sendState);
    mail.setDeliveryStatus(delivery);
    mail.setAttachments(attachments);
    mail.setRead(read);
    mail.setUpdateTimeSecs(100);
    return mail;
}

TEST(StoreRows, ComparisonsOnlyMoveForward)
{
    const KrMail stored = withStates("2", "1,1", "A_1,A_2", false);
    EXPECT_TRUE(stored.isSendStateAdvance("3"));
    EXPECT_FALSE(stored.isSendStateAdvance("2"));
    EXPECT_FALSE(stored.isSendStateAdvance("1"));
    EXPECT_FALSE(stored.isSendStateAdvance("junk"));

    struct Delivery {
        const char* stored;
        const char* given;
        bool change;
    };
    for (const Delivery& d : std::vector<Delivery>{{"1,1", "2,1", true},
                                                   {"2,2", "2,1", false},
                                                   {"", "2,1", false},
                                                   {"1,1", "2", true},
                                                   {"1,3", "1", false},
                                                   {"1", "1,4", false},
                                                   {"1,1", "x,y", false}}) {
        SCOPED_TRACE(std::string(d.stored) + " <- " + d.given);
        EXPECT_EQ(withStates("", d.stored, "", false).isDeliveryStatusChange(d.given), d.change);
    }

    EXPECT_FALSE(stored.isAttachmentsChange("A_3,A_4", true));
    EXPECT_TRUE(stored.isAttachmentsChange("A_3,A_4", false));
    EXPECT_FALSE(stored.isAttachmentsChange(",A_1,,A_2,", false));
    EXPECT_TRUE(stored.isAttachmentsChange("A_1", true));

    EXPECT_TRUE(stored.isReadChange(true));
    EXPECT_FALSE(stored.isReadChange(false));
    EXPECT_FALSE(withStates("", "", "", true).isReadChange(true));
    EXPECT_FALSE(withStates("", "", "", true).isReadChange(false));

    EXPECT_TRUE(stored.isNewerUpdateTime(101));
    EXPECT_FALSE(stored.isNewerUpdateTime(100));
}

TEST(StoreRows, ValidFetchedMessage)
{
    KrMail mail("<m@x>");
    mail.setParticipants("5551110000;5552220000");
    mail.setMailFrom("5551110000");
    mail.setMailTo("5552220000");
    mail.setUpdateTimeSecs(1);
    mail.setUid(4);
    mail.setSecondaryXmcr(9);
    EXPECT_TRUE(mail.isValid()) << "a primary mark of 0 is fine when the secondary one is set";
    mail.setUid(0);
    EXPECT_FALSE(mail.isValid());
    mail.setUid(4);
    mail.setSecondaryXmcr(0);
    EXPECT_FALSE(mail.isValid());
}

TEST(StoreRows, TextForms)
{
    EXPECT_EQ(KrMail().toString(),
              "[deletePending=0][messageId=][xMessageId=][id=][body=][participants=][from=][to=][subject=]"
              "[initialTimeSecs=0][updateTimeSecs=0][sendState=][deliveryStatus=][attachments=][read=0][uid=0]"
              "[primaryXmcr=0][secondaryXmcr=0][sourceInternal=]");
    KrMail mail("mid-1");
    mail.setBody("two\nlines\r");
    mail.setSubject("s\n");
    EXPECT_NE(mail.toString().find("[body=two\\nlines\\r][participants="), std::string::npos);
    EXPECT_NE(mail.toString().find("[subject=s\\n]"), std::string::npos);
    EXPECT_EQ(mail.toString().find('\n'), std::string::npos);

    KrConv conv;
    conv.setId("C_1");
    conv.setParticipants("a;b");
    conv.setLastMessage("x\ny");
    EXPECT_EQ(conv.toString(), "[id=C_1][participants=[a;b][updateTimeSecs=0][unreadCount=0][lastMessage=x\\ny]"
                               "[lastSubject=][lastAttachment=0][groupId=]");

    KrAttach attach;
    attach.setId("A_1");
    EXPECT_EQ(attach.toString(), "[id=A_1][messageId=][contentId=][contentLocation=][contentType=][path=][filename=]"
                                 "[size=0][thumbnailContentType=][thumbnailPath=][thumbnailFilename=]"
                                 "[thumbnailSize=0][uid=0][downloadUrl=]");

    KrMail dated;
    EXPECT_EQ(dated.getInitialTimeRfc1123(), "Thu, 1 Jan 1970 00:00:00 GMT");
    dated.setInitialTimeSecs(1700000000);
    EXPECT_EQ(dated.getInitialTimeRfc1123(), "Tue, 14 Nov 2023 22:13:20 GMT");
}

TEST(StoreRows, ConversionsToExportedRecords)
{
    KrMail mail("<m@x>");
    mail.setMid("M_1");
    mail.setBody("hi");
    mail.setSubject("sub");
    mail.setMailFrom("5551110000");
    mail.setMailTo("5552220000,,5553330000");
    mail.setInitialTimeSecs(5);
    mail.setUpdateTimeSecs(6);
    mail.setSendState("2");
    mail.setDeliveryStatus("3,1");
    mail.setAttachments("A_1,A_2");
    mail.setMessageSource("6");
    const auto message = mail.toKrMessage("C_9");
    EXPECT_EQ(message.getId(), "M_1");
    EXPECT_EQ(message.getConversationId(), "C_9");
    EXPECT_EQ(message.getToEndpoints(), (std::vector<std::string>{"5552220000", "5553330000"}));
    EXPECT_TRUE(message.isUnreadFlag());
    EXPECT_EQ(message.getSendMessageState(), SendMessageState::Sent);
    EXPECT_EQ(message.getMessageSource(), MessageSource::NIM);
    EXPECT_EQ(message.getDeliveryStatus(),
              (std::vector<MessageDeliveryStatus>{MessageDeliveryStatus::Read, MessageDeliveryStatus::Sent}));
    EXPECT_EQ(message.getAttachmentIds(), (std::vector<std::string>{"A_1", "A_2"}));
    mail.setMailTo("");
    mail.setMessageSource("junk");
    mail.setRead(true);
    EXPECT_TRUE(mail.toKrMessage("C_9").getToEndpoints().empty());
    EXPECT_FALSE(mail.toKrMessage("C_9").isUnreadFlag());
    EXPECT_EQ(mail.toKrMessage("C_9").getMessageSource(), MessageSource::MSA);

    KrConv conv;
    conv.setId("C_1");
    conv.setParticipants(";5551110000;;5552220000");
    conv.setUnreadCount(3);
    conv.setLastAttachment(true);
    conv.setGroupId("g");
    const auto conversation = conv.toKrConversation();
    EXPECT_EQ(conversation.getEndpoints(), (std::vector<std::string>{"5551110000", "5552220000"}));
    EXPECT_EQ(conversation.getUnreadCount(), 3u);
    EXPECT_TRUE(conversation.isLastAttachment());

    KrAttach attach;
    attach.setId("A_1");
    attach.setMessageId("M_1");
    attach.setPath("/p");
    attach.setFilename("f.jpg");
    attach.setContentType("image/jpeg");
    attach.setThumbnailFilename("t.png");
    attach.setSize(5);
    EXPECT_TRUE(attach.isValid(true));
    EXPECT_FALSE(attach.isValid(false));
    attach.setDownloadUrl("https://u");
    EXPECT_TRUE(attach.isValid(false));
    const auto exported = attach.toKrAttachment();
    EXPECT_EQ(exported.getId(), "A_1");
    EXPECT_EQ(exported.getMessageId(), "M_1");
    EXPECT_EQ(exported.getThumbnailFilename(), "t.png");
    EXPECT_EQ(exported.getSize(), 5u);
}

} // namespace
