// The two forms in which a stored message leaves the library: MIME text for the IMAP store and the
// JSON document of the cloud store.

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/MediaUtils.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>

#include <sstream>

namespace KorvelMessaging::Data {

namespace {

const std::string Crlf = "\r\n";

// Bytes of text per RFC 2047 encoded word: 60 base64 characters, 74 with the word's frame.
constexpr size_t EncodedWordBytes = 45;

bool isAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A header value as one line: line breaks become blanks, so no value can add a header or end the
// header block; text beyond ASCII goes as RFC 2047 encoded words (base64 of UTF-8), each holding
// whole characters, folded one word per line.
std::string headerValue(const std::string& value)
{
    std::string line;
    line.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    if (isAscii(line))
        return line;

    std::string encoded;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = std::min(start + EncodedWordBytes, line.size());
        // Never cut a character: back off to the first byte of a sequence.
        while (end < line.size() && end > start + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        if (!encoded.empty())
            encoded += Crlf + " ";
        encoded += "=?UTF-8?B?" + MessagingUtils::Base64Encode(line.substr(start, end - start)) + "?=";
        start = end;
    }
    return encoded;
}

std::string compact(const Poco::JSON::Object& object)
{
    std::ostringstream out;
    object.stringify(out, 0);
    return out.str();
}

// The payload item of an attachment row; null when its content type has no media kind.
Poco::JSON::Object::Ptr payloadItem(const KrAttach& attach)
{
    const int kind = Utils::MediaUtils::getMediaType(attach.getContentType());
    if (kind == 0)
        return nullptr;
    Poco::JSON::Object data(Poco::JSON_PRESERVE_KEY_ORDER);
    data.set("mimeType", attach.getContentType());
    data.set("url", attach.getDownloadUrl());
    if (attach.getSize() != 0)
        data.set("size", attach.getSize());
    Poco::JSON::Object::Ptr item = new Poco::JSON::Object(Poco::JSON_PRESERVE_KEY_ORDER);
    item->set("type", MessagingUtils::NimAttachmentKindToString(static_cast<Enums::NimAttachmentType>(kind)));
    // The inner document travels as a string: the writer escapes it as a whole.
    item->set("data", compact(data));
    return item;
}

KrMimePart textPart(const std::string& body)
{
    KrMimePart part;
    part.setData(body);
    part.setContentType("text/plain");
    part.setContentTypeParameter("charset", "UTF-8");
    part.setContentEncoding(KrMimePart::textTransferEncoding(body));
    part.setHeader("Content-ID", "text.txt");
    part.setHeader("Content-Location", "text.txt");
    part.setHeader("X-Section-ID", "Text-Section");
    return part;
}

} // namespace

bool KrMail::isShortMessage() const
{
    return mAttachments.empty() && MessagingUtils::Split(mMailTo, ",").size() < 2
        && mBody.size() <= ShortMessageMaxBodyBytes;
}

std::string KrMail::toMimeMessage() const
{
    std::vector<KrMimePart> parts;
    if (!mBody.empty())
        parts.push_back(textPart(mBody));

    Db::DbManager* db = Db::DbManager::getInstance();
    for (const std::string& aid : MessagingUtils::Split(mAttachments, ",")) {
        const KrAttach attach = db->getAttachById(aid);
        if (!attach.hasId())
            continue;
        const std::vector<uint8_t> content = db->readAttachFile(attach.getPath(), attach.getFilename());
        if (content.empty())
            continue;
        KrMimePart part;
        part.setData(std::string(content.begin(), content.end()));
        part.setContentType(attach.getContentType());
        part.setContentEncoding(part.isVcard() ? KrMimePart::textTransferEncoding(part.getData()) : "base64");
        part.setHeader("Content-ID", headerValue(attach.getContentId()));
        part.setHeader("Content-Location", headerValue(attach.getContentLocation()));
        part.setHeader("X-Section-ID", "Attachment-Section");
        parts.push_back(std::move(part));
    }

    const std::string boundary = MessagingUtils::GenerateMimeBoundary();
    std::string out;
    out += "Date: " + getInitialTimeRfc1123() + Crlf;
    out += "From: " + headerValue(mMailFrom) + Crlf;
    if (!mSubject.empty())
        out += "Subject: " + headerValue(mSubject) + Crlf;
    out += "To: " + headerValue(mMailTo) + Crlf;
    out += "Message-ID: " + headerValue(mMessageId) + Crlf;
    out += "Content-Type: multipart/mixed;" + Crlf;
    out += "\tboundary=\"" + boundary + "\"" + Crlf;
    out += std::string("Message-Type: ") + (isShortMessage() ? "SMS" : "MMS") + Crlf;
    out += "Message-Source: "
        + MessagingUtils::NimMessageSourceToString(static_cast<Enums::NimMessageSource>(getMessageSource())) + Crlf;
    for (KrMimePart& part : parts)
        out += Crlf + "--" + boundary + Crlf + part.render(Crlf);
    out += Crlf + "--" + boundary + "--" + Crlf;
    return out;
}

std::string KrMail::toNimJson(const std::string& groupId) const
{
    const bool shortMessage = isShortMessage();

    std::string group = groupId;
    if (group.empty()) {
        const KrConv conv = Db::DbManager::getInstance()->getConvByParticipants(mParticipants);
        group = conv.isValid() ? conv.getGroupId() : MessagingUtils::GetGroupIdForRecipientList(mParticipants);
    }

    Poco::JSON::Object::Ptr object = new Poco::JSON::Object(Poco::JSON_PRESERVE_KEY_ORDER);
    object->set("groupId", group);
    Poco::JSON::Array::Ptr recipients = new Poco::JSON::Array();
    for (const std::string& number : MessagingUtils::Split(mMailTo, ","))
        recipients->add(MessagingUtils::AddCountryCode(number));
    object->set("recipientMdns", recipients);
    object->set("senderMdn", MessagingUtils::AddCountryCode(mMailFrom));
    if (!mBody.empty())
        object->set("text", MessagingUtils::Base64Encode(mBody));
    object->set("clientMsgId", mMessageId);

    if (!mAttachments.empty()) {
        Poco::JSON::Array::Ptr payload = new Poco::JSON::Array();
        for (const std::string& aid : MessagingUtils::Split(mAttachments, ",")) {
            const KrAttach attach = Db::DbManager::getInstance()->getAttachById(aid);
            if (!attach.hasId())
                continue;
            if (Poco::JSON::Object::Ptr item = payloadItem(attach))
                payload->add(item);
        }
        if (payload->size() == 0)
            return "";
        object->set("payload", payload);
    }

    Poco::JSON::Object document(Poco::JSON_PRESERVE_KEY_ORDER);
    document.set("type", MessagingUtils::NimMessageTypeToString(shortMessage ? Enums::NimMessageType::SmsMessage
                                                                              : Enums::NimMessageType::MmsMessage));
    document.set("object", object);
    return compact(document);
}

std::string KrAttach::toNimPayloadJson() const
{
    Poco::JSON::Object::Ptr item = payloadItem(*this);
    return item ? compact(*item) : std::string();
}

} // namespace KorvelMessaging::Data
