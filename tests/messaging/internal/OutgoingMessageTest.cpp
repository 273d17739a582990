// MIME parts and the two outgoing forms of a stored message: MIME text for the IMAP store (read
// back by mimetic, and through a real dovecot by APPEND and FETCH) and the cloud store's JSON (read
// back by Poco's parser).

#include "tests/messaging/internal/StoreTestSupport.h"

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/MediaUtils.h"

#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "tests/support/Dovecot.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>

#include <gtest/gtest.h>
#include <mimetic/mimetic.h>

#include <filesystem>
#include <memory>
#include <sstream>

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Data::KrMail;
using KorvelMessaging::Data::KrMimePart;
using KorvelMessaging::Utils::MediaUtils;
using namespace StoreTest;

namespace {

KrMimePart partOf(const std::string& contentType, const std::string& encoding = "", const std::string& data = "")
{
    KrMimePart part;
    part.setContentType(contentType);
    part.setContentEncoding(encoding);
    part.setData(data);
    return part;
}

// ---------------------------------------------------------------------------------------------
// MIME parts

TEST(MimePart, FileNamesFollowTheContentTypeAndNeverLeaveTheFolder)
{
    struct Case {
        std::string contentType, name, thumbnail;
    };
    const Case cases[] = {
        {"image/jpeg", "_Image.jpg", "_Thumbnail.jpg"},
        {"Image/JPEG; name=a.jpg", "_Image.jpg", "_Thumbnail.jpg"},
        {"image/png", "_Image.png", "_Thumbnail.png"},
        {"image/x-ms-bmp", "_Image.bmp", "_Thumbnail.bmp"},
        {"image/gif", "_Image.gif", "_Thumbnail.gif"},
        {"image/webp", "_Image.webp", "_Thumbnail.webp"},
        {"image/", "_Image.data", "_Thumbnail.data"},
        {"audio/amr", "_Audio.amr", "_Audio.amr"},
        {"application/ogg", "_Audio.ogg", "_Audio.ogg"},
        {"AUDIO/", "_Audio.mp4", "_Audio.mp4"},
        {"audio/mpeg", "_Audio.mpeg", "_Audio.mpeg"},
        {"audio/x-wav", "_Audio.wav", "_Audio.wav"},
        {"text/x-vcard", "_Contact.vcf", "_Contact.vcf"},
        {"text/vcard", "_Contact.vcf", "_Contact.vcf"},
        {"video/mp4", "_Video.mp4", "_Video.mp4"},
        {"video/mpeg-4", "_Video.mov", "_Video.mov"},
        {"video/3gpp", "_Video.3gpp", "_Video.3gpp"},
        {"text/plain", "_Data.data", "_Data.data"},
        {"", "_Data.data", "_Data.data"},
        // Subtypes from a server that would name another path, or something odd, end in ".data".
        {"image/../../etc/passwd", "_Image.data", "_Thumbnail.data"},
        {"image/a/b", "_Image.data", "_Thumbnail.data"},
        {"video/..", "_Video.data", "_Video.data"},
        {"image/.asswd", "_Image.data", "_Thumbnail.data"}, // "." + subtype would hold ".."
        {"video/.4.71", "_Video.data", "_Video.data"},
        {"audio/x\\..\\y", "_Audio.data", "_Audio.data"},
        {"image/we bp", "_Image.data", "_Thumbnail.data"},
        {"image/x\r\ny", "_Image.data", "_Thumbnail.data"},
        {"image/svg+xml", "_Image.svg+xml", "_Thumbnail.svg+xml"},
    };
    for (const Case& c : cases) {
        const KrMimePart part = partOf(c.contentType);
        EXPECT_EQ(part.getFileName(false), c.name) << c.contentType;
        EXPECT_EQ(part.getFileName(true), c.thumbnail) << c.contentType;
    }

    const KrMimePart odd = partOf("Image/JPEG; name=a.jpg");
    EXPECT_EQ(odd.getContentType(), "Image/JPEG; name=a.jpg");
    EXPECT_EQ(odd.getMimeType(), "Image/JPEG");
    EXPECT_EQ(odd.getMimeTypeLower(), "image/jpeg");
    EXPECT_EQ(partOf("AUDIO/").getContentType(), "audio/mp4");
    EXPECT_EQ(KrMimePart().toString(),
              "[contentType=][contentTypeLower=][contentEncoding=][contentId=][contentLocation=][contentSection=]"
              "[contentMessage=]");
}

TEST(MediaUtils, KindsAndNamesOfCloudStoreAttachments)
{
    const std::pair<std::string, int> kinds[] = {
        {"", 0},          {"text/plain", 0},  {"image/webp", 1}, {"IMAGE/PNG", 1},     {"audio/", 3},
        {"audio/amr", 3}, {"application/ogg", 3}, {"video/3gpp", 2}, {"text/x-vcard", 4}, {"text/vcard", 4},
    };
    for (const auto& [contentType, kind] : kinds)
        EXPECT_EQ(MediaUtils::getMediaType(contentType), kind) << contentType;

    // A thumbnail is named apart from its content whatever the content's kind, so copying it never
    // overwrites the content file.
    for (const std::string contentType : {"image/jpeg", "video/mp4", "audio/amr", "text/vcard", "text/plain"}) {
        EXPECT_NE(MediaUtils::getFileName(contentType, true), MediaUtils::getFileName(contentType, false))
            << contentType;
        EXPECT_EQ(MediaUtils::getFileName(contentType, true).rfind("_Thumbnail.", 0), 0u) << contentType;
    }
    EXPECT_EQ(MediaUtils::getFileName("video/mp4", false), "_Video.mp4");
    EXPECT_EQ(MediaUtils::getFileName("video/mp4", true), "_Thumbnail.mp4");
    EXPECT_EQ(MediaUtils::getFileName("image/../x", false), "_Image.data");
}

TEST(MimePart, RenderingWritesTheBodyAsItsEncodingSays)
{
    KrMimePart text = partOf("text/plain", "7bit", "hi");
    text.setContentTypeParameter("charset", "UTF-8");
    text.setHeader("X-Section-ID", "Text-Section");
    EXPECT_EQ(text.render("\r\n"), "Content-Type: text/plain; charset=UTF-8\r\nContent-Length: 2\r\n"
                                   "Content-Transfer-Encoding: 7bit\r\nX-Section-ID: Text-Section\r\n\r\nhi");

    const std::string line76(76, 'Y');
    KrMimePart image = partOf("image/jpeg", "base64", std::string(57, 'a'));
    const std::string rendered57 = image.render("\r\n");
    EXPECT_EQ(rendered57.substr(rendered57.find("\r\n\r\n") + 4), MessagingUtils::Base64Encode(std::string(57, 'a')) + "\n");
    image.setData(std::string(58, 'a'));
    const std::string rendered58 = image.render("\r\n");
    const std::string body58 = rendered58.substr(rendered58.find("\r\n\r\n") + 4);
    EXPECT_EQ(body58.size(), 76u + 1 + 4);
    EXPECT_EQ(body58.find('\n'), 76u);
    EXPECT_NE(body58.back(), '\n');

    // An image declared 7bit has no body; an empty part no length.
    EXPECT_EQ(partOf("image/png", "7bit", "x").render("\r\n"),
              "Content-Type: image/png\r\nContent-Length: 1\r\nContent-Transfer-Encoding: 7bit\r\n");
    EXPECT_EQ(partOf("image/png", "base64").render("\r\n"),
              "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n");

    // A contact card goes as it is in 7bit, and encoded when declared base64.
    const std::string card = "BEGIN:VCARD\r\nFN:Ren\xC3\xA9\r\nEND:VCARD\r\n";
    EXPECT_EQ(partOf("text/vcard", "7bit", "BEGIN:VCARD").render("\r\n").find("\r\n\r\nBEGIN:VCARD"),
              std::string("Content-Type: text/vcard\r\nContent-Length: 11\r\nContent-Transfer-Encoding: 7bit").size());
    const std::string encodedCard = partOf("text/vcard", "base64", card).render("\r\n");
    EXPECT_EQ(encodedCard.find("FN:"), std::string::npos);
    EXPECT_EQ(partOf("text/vcard", "base64", MessagingUtils::Base64Encode(card)).getDecodedData(), card);

    // Decoding only by the exact names.
    EXPECT_EQ(partOf("image/png", "Base64", "aGk=").getDecodedData(), "aGk=");
    EXPECT_EQ(partOf("image/png", "base64", "aGk=").getDecodedData(), "hi");
    EXPECT_EQ(partOf("text/plain", "quoted-printable", "a=3Db=\r\nc").getDecodedData(), "a=bc");
    EXPECT_EQ(partOf("text/plain", "binary", "a=3D").getDecodedData(), "a=3D");
}

TEST(MimePart, SevenBitOnlyForAsciiInShortLines)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "7bit"},
        {"plain ASCII\r\nsecond line", "7bit"},
        {std::string(998, 'x'), "7bit"},
        {std::string(999, 'x'), "base64"},
        {std::string(998, 'x') + "\n" + std::string(998, 'y'), "7bit"},
        {"caf\xC3\xA9", "base64"},
        {std::string("\x80"), "base64"},
    };
    for (const auto& [text, encoding] : cases)
        EXPECT_EQ(KrMimePart::textTransferEncoding(text), encoding) << text.size();
}

// ---------------------------------------------------------------------------------------------
// Outgoing forms of stored messages

struct ParsedPart {
    std::string contentType;
    std::string encoding;
    std::string decoded;
};

struct ParsedMessage {
    std::map<std::string, std::string> headers; // first value of each header, raw
    std::vector<ParsedPart> parts;
};

// Read by mimetic, as a receiving client would.
ParsedMessage parseMime(const std::string& text)
{
    ParsedMessage parsed;
    std::istringstream in(text);
    mimetic::MimeEntity entity(in);
    for (const mimetic::Field& field : entity.header())
        parsed.headers.emplace(field.name(), field.value());
    for (const mimetic::MimeEntity* part : entity.body().parts()) {
        ParsedPart p;
        p.contentType = part->header().contentType().type() + "/" + part->header().contentType().subtype();
        p.encoding = part->header().contentTransferEncoding().mechanism();
        const std::string& body = part->body();
        if (p.encoding == "base64") {
            mimetic::Base64::Decoder decoder;
            mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(p.decoded));
        } else {
            p.decoded = body;
        }
        parsed.parts.push_back(p);
    }
    return parsed;
}

// The text of RFC 2047 encoded words ("=?UTF-8?B?…?=" separated by folding), decoded.
std::string decodeWords(const std::string& value)
{
    std::string text;
    size_t at = 0;
    while ((at = value.find("=?UTF-8?B?", at)) != std::string::npos) {
        const size_t end = value.find("?=", at + 10);
        text += MessagingUtils::Base64Decode(value.substr(at + 10, end - at - 10));
        at = end + 2;
    }
    return text;
}

class OutgoingMessage : public StoreFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db()->init(dir.str(), GetParam()));
        std::filesystem::create_directory(files);
    }

    // A stored attachment row of message M_1 whose content file holds content.
    KrAttach storeAttachment(const std::string& aid, const std::string& contentType, const std::string& content,
                             int position)
    {
        KrAttach row;
        row.setId(aid);
        row.setMessageId("M_1_abc");
        row.setContentType(contentType);
        row.setContentId("attachment_" + std::to_string(position));
        row.setContentLocation(row.getContentId() + partOf(contentType).getFileName(false));
        row.setPath(files.string());
        row.setFilename(aid + partOf(contentType).getFileName(false));
        row.setSize(static_cast<uint32_t>(content.size()));
        EXPECT_TRUE(db()->writeAttachFile(std::vector<uint8_t>(content.begin(), content.end()), files.string(),
                                          row.getFilename()));
        EXPECT_TRUE(db()->addUpdateAttach(row).attachAdded);
        return row;
    }

    static KrMail mail(const std::string& body, const std::string& to, const std::string& attachments = "")
    {
        KrMail m("KRM_1700000000_abcdefghijklmno");
        m.setMid("M_1_abc");
        m.setBody(body);
        m.setMailFrom("5550001111");
        m.setMailTo(to);
        m.setParticipants(MessagingUtils::NormalizeRecipientList("5550001111;" + to));
        m.setInitialTimeSecs(1700000000);
        m.setUpdateTimeSecs(1700000000);
        m.setAttachments(attachments);
        m.setMessageSource("1");
        return m;
    }

    std::filesystem::path files = dir / "attachments";
};

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, OutgoingMessage, ::testing::Values("", "k"),
                         [](const auto& info) { return info.param.empty() ? "Plain" : "Keyed"; });

TEST_P(OutgoingMessage, MimeHeadersComeInOrderAndTheBodyLengthDecidesSmsOrMms)
{
    const std::string text = mail(std::string(1001, 'a'), "5552223333").toMimeMessage();
    const std::string boundary = MessagingUtils::GetTextBetween(text, "boundary=\"", "\"", 1);
    ASSERT_EQ(boundary.rfind("----=_Part_", 0), 0u) << text;
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n--")),
              "Date: Tue, 14 Nov 2023 22:13:20 GMT\r\nFrom: 5550001111\r\nTo: 5552223333\r\n"
              "Message-ID: KRM_1700000000_abcdefghijklmno\r\nContent-Type: multipart/mixed;\r\n\tboundary=\"" +
                  boundary + "\"\r\nMessage-Type: SMS\r\nMessage-Source: IMAP");
    EXPECT_EQ(text.substr(text.size() - boundary.size() - 8), "\r\n--" + boundary + "--\r\n");

    EXPECT_NE(mail(std::string(1002, 'a'), "5552223333").toMimeMessage().find("Message-Type: MMS\r\n"),
              std::string::npos);
    EXPECT_NE(mail("hi", "5552223333,5554445555").toMimeMessage().find("Message-Type: MMS\r\n"), std::string::npos);
    // No body and no readable attachment: headers and the closing delimiter only.
    const std::string empty = mail("", "5552223333", "A_missing").toMimeMessage();
    EXPECT_EQ(parseMime(empty).parts.size(), 0u);
    EXPECT_EQ(empty.find("Subject:"), std::string::npos);
}

TEST_P(OutgoingMessage, HeaderValuesCannotAddHeadersAndForeignTextIsEncoded)
{
    KrMail m = mail("body", "5552223333");
    m.setSubject("Hi\r\nBcc: someone@example.com\r\n\r\ninjected body");
    ParsedMessage parsed = parseMime(m.toMimeMessage());
    EXPECT_EQ(parsed.headers.count("Bcc"), 0u);
    EXPECT_EQ(parsed.headers["Subject"], "Hi Bcc: someone@example.com  injected body");
    ASSERT_EQ(parsed.parts.size(), 1u);
    EXPECT_EQ(parsed.parts[0].decoded, "body");

    // Long text beyond ASCII: encoded words of whole characters, folded, that decode to the subject.
    std::string subject;
    for (int i = 0; i < 40; ++i)
        subject += "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC ";
    m.setSubject(subject + "\nend");
    const std::string text = m.toMimeMessage();
    const std::string header = text.substr(text.find("Subject: "), text.find("\r\nTo: ") - text.find("Subject: "));
    EXPECT_EQ(decodeWords(header), subject + " end");
    for (const std::string& line : MessagingUtils::Split(header, "\r\n"))
        EXPECT_LE(line.size(), 84u) << line;
    parsed = parseMime(text);
    EXPECT_EQ(decodeWords(parsed.headers["Subject"]), subject + " end");
}

TEST_P(OutgoingMessage, DovecotTakesTheMimeTextAndGivesTheSamePartsBack)
{
    TestSupport::Dovecot server;
    const std::string jpeg(57, '\xFF');
    const std::string card = "BEGIN:VCARD\r\nFN:Ren\xC3\xA9" "e\r\nEND:VCARD\r\n";
    const std::string body = "Caf\xC3\xA9 at 5?\r\n" + std::string(1200, 'z');
    storeAttachment("A_1_jpg", "image/jpeg", jpeg, 1);
    storeAttachment("A_2_vcf", "text/vcard", card, 2);
    KrMail m = mail(body, "5552223333,5554445555", "A_1_jpg,A_gone,A_2_vcf");
    m.setSubject("Gr\xC3\xBC\xC3\x9F" "e\r\nX-Evil: 1");
    const std::string text = m.toMimeMessage();

    Ct::CTCoreAccount account(server.host(), server.imapsPort(), server.caFile(), Ct::CTCoreAccount::Tls, 0,
                              server.user(), server.password());
    ASSERT_TRUE(account.reconnectServer());
    std::string response, error;
    ASSERT_TRUE(account.sendAppendCommand(text, response, error, "", 0, 0, nullptr)) << error;
    const std::string uid = MessagingUtils::Split(MessagingUtils::GetTextBetween(response, "[APPENDUID ", "]", 1), " ").back();
    ASSERT_TRUE(account.sendCustomCommand("UID FETCH " + uid + " BODY.PEEK[]", response, error, "", 0, 0, nullptr))
        << error;
    const size_t open = response.find('{');
    ASSERT_NE(open, std::string::npos) << response;
    const size_t length = std::stoul(response.substr(open + 1));
    const std::string fetched = response.substr(response.find("}\r\n", open) + 3, length);
    // Byte for byte, except that the server ends the base64 lines (a bare line feed each) with CRLF.
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            crlf += '\r';
        crlf += text[i];
    }
    EXPECT_EQ(fetched, crlf);

    ParsedMessage parsed = parseMime(fetched);
    EXPECT_EQ(parsed.headers.count("X-Evil"), 0u);
    EXPECT_EQ(decodeWords(parsed.headers["Subject"]), "Gr\xC3\xBC\xC3\x9F" "e X-Evil: 1");
    EXPECT_EQ(parsed.headers["Message-Type"], "MMS");
    EXPECT_EQ(parsed.headers["Message-Source"], "IMAP");
    ASSERT_EQ(parsed.parts.size(), 3u);
    EXPECT_EQ(parsed.parts[0].contentType, "text/plain");
    EXPECT_EQ(parsed.parts[0].encoding, "base64");
    EXPECT_EQ(parsed.parts[0].decoded, body);
    EXPECT_EQ(parsed.parts[1].contentType, "image/jpeg");
    EXPECT_EQ(parsed.parts[1].decoded, jpeg);
    EXPECT_EQ(parsed.parts[2].contentType, "text/vcard");
    EXPECT_EQ(parsed.parts[2].encoding, "base64");
    EXPECT_EQ(parsed.parts[2].decoded, card);
}

TEST_P(OutgoingMessage, CloudStoreDocumentsAreExactAndEveryValueEscaped)
{
    KrMail sms = mail("hi", "5552223333");
    sms.setMessageId("XEV:1700000000:abcdefghijklmnop");
    EXPECT_EQ(sms.toNimJson("G"), R"({"type":"SmsMessage","object":{"groupId":"G","recipientMdns":["+15552223333"],)"
                                  R"("senderMdn":"+15550001111","text":"aGk=","clientMsgId":"XEV:1700000000:abcdefghijklmnop"}})");
    // Without a group id: the participants' own when no conversation has them...
    const std::string computed = MessagingUtils::GetGroupIdForRecipientList(sms.getParticipants());
    EXPECT_NE(sms.toNimJson("").find("\"groupId\":\"" + computed + "\""), std::string::npos);
    // ...and the conversation's, even an empty one, when there is one.
    KrMail stored = sms;
    stored.setSendState("1");
    ASSERT_TRUE(db()->addUpdateMail(stored, "").mailAdded);
    EXPECT_NE(sms.toNimJson("").find("\"groupId\":\"\""), std::string::npos);

    KrAttach image = storeAttachment("A_1_jpg", "image/jpeg", "12345", 1);
    image.setDownloadUrl("U");
    EXPECT_EQ(image.toNimPayloadJson(), R"({"type":"IMAGE","data":"{\"mimeType\":\"image/jpeg\",\"url\":\"U\",\"size\":5}"})");
    image.setSize(0);
    EXPECT_EQ(image.toNimPayloadJson(), R"({"type":"IMAGE","data":"{\"mimeType\":\"image/jpeg\",\"url\":\"U\"}"})");
    image.setContentType("text/plain");
    EXPECT_EQ(image.toNimPayloadJson(), "");

    // Server texts with quotes and backslashes stay data: the document and its inner one parse back.
    KrAttach hostile = storeAttachment("A_2_png", "image/png", "x", 2);
    hostile.setDownloadUrl("https://h/a\"},\"x\":\"\\\u0001");
    db()->addUpdateAttach(hostile);
    KrMail mms = mail("", "5552223333\",\"1", "A_2_png,A_none");
    const std::string document = mms.toNimJson("G\"1");
    Poco::JSON::Parser parser;
    auto root = parser.parse(document).extract<Poco::JSON::Object::Ptr>();
    EXPECT_EQ(root->getValue<std::string>("type"), "MmsMessage");
    auto object = root->getObject("object");
    EXPECT_EQ(object->getValue<std::string>("groupId"), "G\"1");
    EXPECT_FALSE(object->has("text"));
    auto payload = object->getArray("payload");
    ASSERT_EQ(payload->size(), 1u);
    const std::string data = payload->getObject(0)->getValue<std::string>("data");
    Poco::JSON::Parser inner;
    auto innerObject = inner.parse(data).extract<Poco::JSON::Object::Ptr>();
    EXPECT_EQ(innerObject->getValue<std::string>("url"), hostile.getDownloadUrl());
    EXPECT_EQ(innerObject->getValue<int>("size"), 1);

    // Attachments listed but none can go: no document at all.
    storeAttachment("A_3_txt", "text/plain", "t", 3);
    EXPECT_EQ(mail("", "5552223333", "A_3_txt,A_none").toNimJson("G"), "");
}

} // namespace
