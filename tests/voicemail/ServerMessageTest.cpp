// Server messages: reading FETCH answers (status line, message headers from the header section
// only, audio and transcription parts), merging part messages, converting to store rows, and
// writing a greeting out as MIME.
#include "voicemail/imap/ServerMessage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using KorvelVisualVoicemail::Data::ServerMessage;
namespace Enums = KorvelVisualVoicemail::Enums;
using Enums::MailboxType;
using Enums::MessageDeviceType;

namespace {

std::string fetchLine(const std::string& items, const std::string& literal)
{
    return "* 3 FETCH (" + items + " {" + std::to_string(literal.size()) + "}\r\n" + literal;
}

// A voicemail as the carrier's server stores it: AMR audio in Base64, then a transcription in
// quoted-printable whose text holds lines that look like message headers.
std::string voicemailMime(const std::string& audioType = "audio/amr", const std::string& textType = "text/plain")
{
    return "From: +15551234567@vm.example\r\n"
           "To: +12125550100@vm.example\r\n"
           "Date: Tue, 15 Dec 2026 10:20:30 +0000\r\n"
           "Subject: voice mail\r\n"
           "Message-ID: <abc@vm.example>\r\n"
           "Importance: High\r\n"
           "Content-Duration: 7\r\n"
           "X-Original-Msg-UID: 42\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"----=_Part_1_2\"\r\n"
           "\r\n"
           "------=_Part_1_2\r\n"
           "Content-Type: " + audioType + "\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-ID: <audio@vm>\r\n"
           "\r\n"
           "IyFBTVIKPJEXFr5meeHgAeev8AAAAIA=\r\n"
           "------=_Part_1_2\r\n"
           "Content-Type: " + textType + "\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "X-Transcription-result: SUCCESSFUL\r\n"
           "X-Partial-Transcription: Yes\r\n"
           "\r\n"
           "Caf=C3=A9 at five.\r\n"
           "From: someone else\r\n"
           "Date: Mon, 01 Jan 2001 00:00:00 +0000\r\n"
           "X-Original-Msg-UID: 7\r\n"
           "------=_Part_1_2--\r\n";
}

const std::string kAmr = std::string("#!AMR\n<\x91\x17\x16\xbe\x66y\xe1\xe0\x01\xe7\xaf\xf0\x00\x00\x00\x80", 23);

} // namespace

TEST(ServerMessageTest, ReadsUidAndFlagsOnlyFromAWellFormedFetchLine)
{
    struct Case {
        std::string line;
        std::uint32_t uid;
        std::set<std::string> flags;
    };
    const std::vector<Case> cases = {
        {"* 3 FETCH (UID 17 FLAGS (\\Seen $CNS-Greeting-On) BODY[HEADER] {120}\r\n", 17, {"\\Seen", "$CNS-Greeting-On"}},
        // The UID wherever it stands among the items, the last one too.
        {"* 3 FETCH (FLAGS (\\Seen) UID 17 BODY[HEADER] {120}\r\n", 17, {"\\Seen"}},
        {"* 3 FETCH (UID 17)\r\n", 17, {"old"}},
        {"* 3 FETCH (UID 18 FLAGS () BODY[HEADER] {0}\r\n", 18, {"old"}},
        {"no fetch line", 0, {"old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ServerMessage message(MailboxType::Greetings, MessageDeviceType::Unknown);
        message.addFlag(Enums::ServerFlag::Seen);
        message.parse(c.line, false);
        if (c.flags == std::set<std::string>{"old"})
            EXPECT_EQ(message.getFlags(), std::set<std::string>{"\\Seen"});
        else
            EXPECT_EQ(message.getFlags(), c.flags);
        EXPECT_EQ(message.getUid(), c.uid);
    }
}

TEST(ServerMessageTest, ReadsAVoicemailWithAudioAndTranscription)
{
    ServerMessage message(MailboxType::Inbox, MessageDeviceType::PrimaryAndroidBasic);
    message.parse(fetchLine("UID 21 FLAGS (\\Recent)", voicemailMime("Audio/AMR", "text/plain; charset=utf-8")), true);
    EXPECT_EQ(message.getUid(), 21u);
    EXPECT_TRUE(message.getContainsAttachment());
    EXPECT_TRUE(message.getContainsTranscription());
    EXPECT_EQ(message.getAttachmentData(), kAmr);
    EXPECT_EQ(message.getAttachmentSize(), kAmr.size());
    EXPECT_EQ(message.getAttContentTypeHeader(), "audio/amr"); // the part's MIME type, lower case
    EXPECT_EQ(message.getAttContentIdHeader(), "<audio@vm>");
    EXPECT_EQ(message.getTranscriptionContentTypeHeader(), "text/plain");
    EXPECT_EQ(message.getTranscriptionText().rfind("Caf\xC3\xA9 at five.", 0), 0u) << message.getTranscriptionText();

    // The message's headers come from its header section: body lines that look like headers do not
    // count, and neither does a part's Content-Type.
    EXPECT_EQ(message.getFromHeader(), "+15551234567@vm.example");
    EXPECT_EQ(message.getDateHeader(), "Tue, 15 Dec 2026 10:20:30 +0000");
    EXPECT_EQ(message.getOriginalMsgUid(), 42u);
    EXPECT_EQ(message.getContentTypeHeader(), "multipart/mixed; boundary=\"----=_Part_1_2\"");
    EXPECT_EQ(message.getMessageIdHeader(), ""); // not a voicemail header
    EXPECT_EQ(message.getImportanceHeader(), "High");

    ServerMessage greeting(MailboxType::Greetings, MessageDeviceType::Unknown);
    greeting.parse(fetchLine("UID 5 FLAGS ()", voicemailMime()), false);
    EXPECT_EQ(greeting.getMessageIdHeader(), "<abc@vm.example>");
    EXPECT_EQ(greeting.getImportanceHeader(), ""); // not a greeting header
    EXPECT_FALSE(greeting.getContainsAttachment()); // parts only when asked for

    ServerMessage html(MailboxType::Inbox, MessageDeviceType::Unknown);
    html.parse(fetchLine("UID 6 FLAGS ()", voicemailMime("audio/amr", "text/html")), true);
    EXPECT_FALSE(html.getContainsTranscription());
    EXPECT_TRUE(html.getContainsAttachment());

    ServerMessage oddNames(MailboxType::Inbox, MessageDeviceType::Unknown);
    oddNames.parse(fetchLine("UID 7 FLAGS ()", "from: +1555@x\r\nSubject:no blank\r\n\r\n"), false);
    EXPECT_EQ(oddNames.getFromHeader(), "");
    EXPECT_EQ(oddNames.getSubjectHeader(), "");
}

TEST(ServerMessageTest, PartHeadersAndMergeTakeOnlyWhatTheyHave)
{
    ServerMessage audio;
    audio.setPartHeaders({{"Content-Type", "Audio/AMR"}, {"Content-ID", "x"}});
    EXPECT_FALSE(audio.getHasAttachmentHeaders()); // the map's value is taken as it stands
    audio.setPartHeaders({{"Content-Type", "audio/amr"}, {"Content-Transfer-Encoding", "base64"}});
    EXPECT_TRUE(audio.getHasAttachmentHeaders());

    ServerMessage part(MailboxType::Inbox, MessageDeviceType::Unknown);
    part.parse("* 1 FETCH (UID 9 BODY[2.MIME] {80}\r\nContent-Type: text/plain\r\nX-Transcription-result: Partial\r\n\r\n");
    EXPECT_EQ(part.getUid(), 9u);
    EXPECT_TRUE(part.getHasTranscriptionHeaders());
    EXPECT_FALSE(part.getContainsTranscription());

    ServerMessage target(MailboxType::Inbox, MessageDeviceType::Unknown);
    const std::string before = target.toString();
    target.merge(ServerMessage()); // nothing set: nothing changes
    EXPECT_EQ(target.toString(), before);
    target.merge(part);
    EXPECT_TRUE(target.getHasTranscriptionHeaders());
    EXPECT_EQ(target.getTranscriptionXTranscriptionResultHeader(), "Partial");
    EXPECT_EQ(target.getUid(), 0u); // the uid is never taken over
    EXPECT_NE(target.toString().find("][transcriptionXTranscriptionResultHeader=Partial]"), std::string::npos);
}

TEST(ServerMessageTest, ConvertsToStoreRows)
{
    ServerMessage voicemail(MailboxType::Inbox, MessageDeviceType::Unknown);
    voicemail.parse(fetchLine("UID 21 FLAGS (\\Seen)", voicemailMime()), true);
    const auto row = voicemail.toKrVoicemailInternal();
    EXPECT_EQ(row.getId().rfind("VM_1797330030_", 0), 0u) << row.getId();
    EXPECT_EQ(row.getFromEndpoint(), "5551234567");
    EXPECT_EQ(row.getToEndpoint(), "2125550100");
    EXPECT_EQ(row.getInitialTimeSecs(), 1797330030u);
    EXPECT_EQ(row.getDurationSecs(), 7);
    EXPECT_EQ(row.getPriority(), Enums::VoicemailPriority::High);
    EXPECT_FALSE(row.isUnseenFlag());
    EXPECT_EQ(row.getTranscriptionResult(), Enums::TranscriptionResult::Partial); // SUCCESSFUL + "Yes"
    EXPECT_EQ(row.getUid(), 21u);
    EXPECT_EQ(row.getOriginalUid(), 42u);
    EXPECT_EQ(voicemail.toKrGreetingInternal().getId(), ""); // not a greeting
    const auto attachment = voicemail.toKrAttachmentInternal();
    EXPECT_EQ(attachment.getId().rfind("VA_", 0), 0u);
    EXPECT_EQ(attachment.getContentType(), "audio/amr");

    std::string lowerYes = voicemailMime();
    lowerYes.replace(lowerYes.find("Partial-Transcription: Yes"), 26, "Partial-Transcription: yes");
    lowerYes.replace(lowerYes.find("Date: Tue"), 37, "Date: sometime last week");
    ServerMessage unread(MailboxType::Inbox, MessageDeviceType::Unknown);
    unread.parse(fetchLine("UID 22 FLAGS ()", lowerYes), true);
    const auto unreadRow = unread.toKrVoicemailInternal();
    EXPECT_EQ(unreadRow.getTranscriptionResult(), Enums::TranscriptionResult::Successful);
    EXPECT_TRUE(unreadRow.isUnseenFlag());
    EXPECT_EQ(unreadRow.getInitialTimeSecs(), 0u); // a date that does not parse

    for (auto [device, flag, active] : {std::tuple{MessageDeviceType::PrimaryIos, "$AppleVM-ActiveGreeting", true},
                                        std::tuple{MessageDeviceType::PrimaryIos, "$CNS-Greeting-On", false},
                                        std::tuple{MessageDeviceType::PrimaryAndroidBasic, "$CNS-Greeting-On", true}}) {
        ServerMessage greeting(MailboxType::Greetings, device);
        greeting.parse(fetchLine(std::string("UID 3 FLAGS (") + flag + ")",
                                 "X-CNS-Greeting-Type: Normal-Greeting\r\nContent-Duration: 4\r\n\r\n"),
                       false);
        const auto greetingRow = greeting.toKrGreetingInternal();
        EXPECT_EQ(greetingRow.getActiveFlag(), active) << flag;
        EXPECT_EQ(greetingRow.getType(), Enums::GreetingType::Custom);
        EXPECT_EQ(greetingRow.getDurationSecs(), 4);
        EXPECT_EQ(greetingRow.getUid(), 3u);
        EXPECT_EQ(greeting.toKrVoicemailInternal().getId(), "");
    }
}

TEST(ServerMessageTest, WritesAGreetingAsMultipartMime)
{
    ServerMessage greeting(MailboxType::Greetings, MessageDeviceType::Unknown);
    greeting.setHeaders({{"X-CNS-Greeting-Type", "normal-greeting"}, {"Subject", "append normal greeting"},
                         {"MIME-Version", "1.0"}, {"Message-ID", "KRM_1_abc"}, {"Content-Duration", "7"},
                         {"Unknown-Header", "dropped"}});
    greeting.setPartHeaders({{"Content-Type", "audio/amr"}, {"Content-Transfer-Encoding", "base64"}});
    greeting.setAttachmentData(std::string(58, '\x01'));
    const std::string text = greeting.toData();

    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("boundary=\"(----=_Part_[0-9]+_[0-9]{16})\"")));
    const std::string b = m[1];
    const std::string expected = "Subject: append normal greeting\r\n"
                                 "Content-Duration: 7\r\n"
                                 "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n"
                                 "MIME-Version: 1.0\r\n"
                                 "Message-ID: KRM_1_abc\r\n"
                                 "X-CNS-Greeting-Type: normal-greeting\r\n"
                                 "\r\n--" + b + "\r\n"
                                 "Content-Transfer-Encoding: base64\r\n"
                                 "Content-Type: audio/amr\r\n"
                                 "\r\n"
                                 + std::string(76, 'A').replace(0, 76, "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB")
                                 + "\nAQ==" + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(greeting.toData(), text); // a new boundary every time

    // And back: the built text parses to the same audio and headers.
    ServerMessage back(MailboxType::Greetings, MessageDeviceType::Unknown);
    back.parse(fetchLine("UID 4 FLAGS ()", text), true);
    EXPECT_EQ(back.getAttachmentData(), std::string(58, '\x01'));
    EXPECT_EQ(back.getXCnsGreetingTypeHeader(), "normal-greeting");
    EXPECT_EQ(back.getContentDurationHeader(), "7");
}

TEST(ServerMessageTest, WritesPartsOnlyInFormsItCanEncode)
{
    struct Case {
        std::string type, encoding;
        bool withBody;
    };
    for (const Case& c : std::vector<Case>{{"audio/amr", "BASE64", true},
                                           {"audio/amr", "7bit", false},
                                           {"audio/amr", "", false}}) {
        SCOPED_TRACE(c.type + " " + c.encoding);
        ServerMessage message(MailboxType::Greetings, MessageDeviceType::Unknown);
        message.setPartHeaders({{"Content-Type", c.type}, {"Content-Transfer-Encoding", c.encoding}});
        message.setAttachmentData(std::string(57, 'z'));
        const std::string text = message.toData();
        EXPECT_NE(text.find("Content-Transfer-Encoding: " + c.encoding + "\r\n"), c.encoding.empty()) << text;
        // 57 bytes make exactly one line of 76 characters, closed by a bare line feed.
        const bool hasBody = text.find("\r\n\r\n"
                                       "enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6enp6\n\r\n--")
            != std::string::npos;
        EXPECT_EQ(hasBody, c.withBody) << text;
    }

    ServerMessage notContained(MailboxType::Greetings, MessageDeviceType::Unknown);
    notContained.parse(fetchLine("UID 1 FLAGS ()", voicemailMime()), false);
    EXPECT_EQ(notContained.toData().find("Content-Transfer-Encoding"), std::string::npos);
}
