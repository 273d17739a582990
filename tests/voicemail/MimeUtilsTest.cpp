// MIME parts and the MIME utilities: FETCH line fields, header picking, splitting a multipart
// message into parts (one level into nested multipart/mixed) and decoding part bodies.
#include "voicemail/api/KrMimePart.h"
#include "voicemail/api/MimeUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using KorvelVisualVoicemail::MimeUtils;
using KorvelVisualVoicemail::Data::KrMimePart;

TEST(KrMimePartTest, TypesEncodingsAndText)
{
    struct Case {
        std::string type, contentType, lower, media;
    };
    for (const Case& c : std::vector<Case>{{"AUDIO/", "audio/mp4", "audio/mp4", "audio/mp4"},
                                           {"audio/AMR", "audio/AMR", "audio/amr", "audio/amr"},
                                           {"Audio/AMR; name=x", "Audio/AMR; name=x", "audio/amr; name=x", "audio/amr"},
                                           {"text/plain;charset=utf-8", "text/plain;charset=utf-8",
                                            "text/plain;charset=utf-8", "text/plain"}}) {
        KrMimePart part;
        part.setContentType(c.type);
        EXPECT_EQ(part.getContentType(), c.contentType) << c.type;
        EXPECT_EQ(part.getContentTypeLower(), c.lower) << c.type;
        EXPECT_EQ(part.getMediaType(), c.media) << c.type;
    }

    struct Decode {
        std::string encoding, body, decoded;
    };
    for (const Decode& d : std::vector<Decode>{{"BASE64", "aGVs\r\nbG8=", "hello"},
                                               {"base64", "aGVsbG8=", "hello"},
                                               {"Quoted-Printable", "caf=C3=A9 soft=\r\nbreak", "caf\xC3\xA9 softbreak"},
                                               {"x-uuencode", "begin 644", "begin 644"},
                                               {"", "as is", "as is"}}) {
        KrMimePart part;
        part.setContentEncoding(d.encoding);
        part.setBody(d.body);
        EXPECT_EQ(part.decodeBody(), d.decoded) << d.encoding;
        EXPECT_EQ(part.getBody(), d.body);
    }

    KrMimePart part;
    EXPECT_EQ(part.toString(), "[contentType=][contentTypeLower=][contentEncoding=][headers=[]]");
    part.setContentType("audio/amr");
    part.setContentEncoding("base64");
    part.setHeader("Content-Type", "first");
    part.setHeader("Content-Type", "audio/amr");
    part.setHeader("Content-Transfer-Encoding", "base64");
    part.setHeader("content-type", "other");
    EXPECT_EQ(part.getHeader("Content-Type"), "audio/amr");
    EXPECT_EQ(part.getHeader("Content-ID"), "");
    EXPECT_EQ(part.toString(), "[contentType=audio/amr][contentTypeLower=audio/amr][contentEncoding=base64]"
                               "[headers=[Content-Transfer-Encoding=base64,Content-Type=audio/amr,content-type=other]]");
}

TEST(MimeUtilsTest, FetchLineFieldsAndHeaders)
{
    auto status = MimeUtils::GetMessageStatusHeaders("* 3 FETCH (UID 17 FLAGS (\\Seen) BODY[2] {1234}\r\nxx");
    EXPECT_EQ(status[MimeUtils::KeyUid], "17");
    EXPECT_EQ(status[MimeUtils::KeyFlags], "\\Seen");
    EXPECT_EQ(status[MimeUtils::KeySize], "1234");
    status = MimeUtils::GetMessageStatusHeaders("* 3 FETCH (UID 17 BODY[2] {12}\r\n");
    EXPECT_EQ(status[MimeUtils::KeyUid], "17");
    EXPECT_EQ(status[MimeUtils::KeyFlags], "");
    EXPECT_EQ(status.size(), 3u);
    EXPECT_TRUE(MimeUtils::GetMessageStatusHeaders("* 3 FETCH (UID 17)").empty()); // no line end
    EXPECT_TRUE(MimeUtils::GetMessageStatusHeaders("*\r\n").empty());                // an empty line
    // A line of blanks is still a line: the three keys, all empty.
    EXPECT_EQ(MimeUtils::GetMessageStatusHeaders("* \r\n"),
              (std::map<std::string, std::string>{
                  {MimeUtils::KeyUid, ""}, {MimeUtils::KeyFlags, ""}, {MimeUtils::KeySize, ""}}));

    // The UID item wherever it stands among the items; never one inside a list, a section or a
    // quoted string.
    const std::vector<std::pair<std::string, std::string>> uids = {
        {"* 3 FETCH (FLAGS (\\Seen) UID 17 BODY[2] {12}\r\n", "17"},
        {"* 3 FETCH (FLAGS () RFC822.SIZE 40 uid 17)\r\n", "17"},
        {"* 3 FETCH (BODY[HEADER.FIELDS (UID)] {9}\r\n", ""},
        {"* 3 FETCH (X-LABELS (\"UID 9\" (UID 8) \"a) UID 7\") UID 17)\r\n", "17"},
        {"* 3 FETCH (FLAGS (UID 5))\r\n", ""},
        {"* 3 FETCH (XUID 5 UID5 UID 6)\r\n", "6"},
        {"* 3 FETCH (FLAGS () UID\r\n", ""},
        {"* 3 FETCH (FLAGS () \"unclosed UID 5\r\n", ""},
    };
    for (const auto& [line, uid] : uids)
        EXPECT_EQ(MimeUtils::GetMessageStatusHeaders(line)[MimeUtils::KeyUid], uid) << line;
    EXPECT_EQ(MimeUtils::GetMessageStatusHeaders("* 3 FETCH (FLAGS (\\Seen) UID 17 BODY[2] {12}\r\n")
                  [MimeUtils::KeyFlags], "\\Seen");

    const auto headers = MimeUtils::GetHeaders("Content-Type: a\r\ncontent-type: b\r\n\r\nX-Transcription: t\r\n"
                                               "Content-Type: c\r\nOther: o\r\n",
                                               {"Content-Type", "X-Transcription"});
    EXPECT_EQ(headers, (std::map<std::string, std::string>{{"Content-Type", "c"}, {"X-Transcription", "t"}}));
}

TEST(MimeUtilsTest, SplitsMultipartMessagesIntoParts)
{
    const std::string message =
        "* 1 FETCH (UID 4 BODY[] {999}\r\n"
        "Content-Type: multipart/mixed; boundary=\"----=_Part_1\"\r\n\r\n"
        "------=_Part_1\r\n"
        "Content-Type: audio/amr\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <a>\r\n\r\n"
        "aGVsbG8=\r\n"
        "------=_Part_1\r\n"
        "X-No-Type: here\r\n\r\nignored\r\n"
        "------=_Part_1\r\n"
        "Content-Type: multipart/mixed; boundary=\"inner\"\r\n\r\n"
        "--inner\r\nContent-Type: text/plain\r\n\r\ninner text\r\n"
        "--inner\r\nContent-Type: text/html\r\n\r\n<p>x</p>\r\n--inner--\r\n"
        "------=_Part_1--\r\n";
    const auto parts = MimeUtils::GetAttachmentList(message, {"Content-ID", "Content-Type"});
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].getMediaType(), "audio/amr");
    EXPECT_EQ(parts[0].getHeader("Content-ID"), "<a>");
    EXPECT_EQ(parts[0].decodeBody(), "hello");
    EXPECT_EQ(parts[1].getMediaType(), "text/plain");
    EXPECT_EQ(parts[1].decodeBody().rfind("inner text", 0), 0u);
    EXPECT_EQ(parts[2].getMediaType(), "text/html");
    EXPECT_TRUE(MimeUtils::GetAttachmentList("no line end", {}).empty());

    const auto raw = MimeUtils::GetMimePart("* 1 FETCH (UID 4 BODY[2] {5}\r\nhello",
                                            {{"Content-Type", "TEXT/plain"}, {"Content-Transfer-Encoding", "7bit"}});
    EXPECT_EQ(raw.getBody(), "hello");
    EXPECT_EQ(raw.getContentTypeLower(), "text/plain");
    EXPECT_EQ(raw.getContentEncoding(), "7bit");
    const auto untyped = MimeUtils::GetMimePart("* 1 FETCH\r\nbody", {});
    EXPECT_EQ(untyped.getContentType(), "");
    EXPECT_EQ(untyped.getBody(), "body");
}
