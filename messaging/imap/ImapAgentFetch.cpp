// Applying fetched messages (whole, or flags and header only) to the store, with the host's events.
#include "messaging/imap/ImapAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/FetchResponse.h"
#include "messaging/imap/ImapConnectionManager.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <Poco/Timestamp.h>

#include <algorithm>

namespace KorvelMessaging {
namespace Imap {

using Enums::MessageManagementType;
using Utils::Logger;

namespace {

// Stores an incoming copy of a stored message whose attachment list may have grown since the copy
// was made (a download lists each row once its file is stored): the two lists are merged under
// the store's lock, so the stored one is never cut back. A message not stored yet is added.
Db::MailUpdateResult storeKeepingList(Db::DbManager* db, const Data::KrMail& mail)
{
    Db::MailUpdateResult r = db->mergeMail(mail.getMessageId(), [&](Data::KrMail& row) {
        std::vector<std::string> list = MessagingUtils::Split(mail.getAttachments(), ",");
        for (const std::string& aid : MessagingUtils::Split(row.getAttachments(), ","))
            if (std::find(list.begin(), list.end(), aid) == list.end())
                list.push_back(aid);
        row = mail;
        row.setAttachments(MessagingUtils::Join(list, ","));
        return true;
    });
    return r.mail.hasMessageId() ? r : db->addUpdateMail(mail, "");
}

Logger& log() { return Logger::getInstance(); }
bool debugEnabled() { return Logger::isLevelEnabledStatic(Enums::LogLevel::Debug); }
const char* flag(bool value) { return value ? "1" : "0"; }
Db::DbManager* db() { return Db::DbManager::getInstance(); }

// The status of a completion line: the text between its first "[" and the next "]".
std::string between(const std::string& line)
{
    return MessagingUtils::GetTextBetween(line, "[", "]", 1);
}

// A decimal number of at most 32 bits, written with digits only; anything else is 0.
uint32_t toUint32(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long value = std::stoull(text);
    return value > 0xFFFFFFFFULL ? 0 : static_cast<uint32_t>(value);
}

// A decimal number of at most 64 bits for sizes; nullopt-like -1 when not a number.
long long toSize(const std::string& text)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

// RFC 1123 date as seconds since 1970 (UTC); 0 when it does not read.
uint64_t toEpochSecs(const std::string& text)
{
    try {
        int zone = 0;
        const Poco::DateTime parsed = Poco::DateTimeParser::parse(Poco::DateTimeFormat::RFC1123_FORMAT, text, zone);
        const int64_t secs = parsed.timestamp().epochTime() - zone;
        return secs > 0 ? static_cast<uint64_t>(secs) : 0;
    } catch (const Poco::Exception&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string value(const std::map<std::string, std::string>& map, const char* key)
{
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

// The header block of a message: everything before its first empty line.
std::string headerBlock(const std::string& message)
{
    const size_t end = message.find("\r\n\r\n");
    return end == std::string::npos ? message : message.substr(0, end + 2);
}

void appendTo(std::string& list, const std::string& item, const char* separator)
{
    if (!list.empty())
        list += separator;
    list += item;
}

} // namespace

bool ImapAgent::hasAttachments(const std::map<std::string, std::string>& status,
                               const std::map<std::string, std::string>& headers, const std::string& prefix)
{
    for (const char* media : {"Image", "Audio", "Video", "Contact"}) {
        if (hasFlag(status, media)) {
            log().debug(prefix + "haveAttach, " + media + " flag found");
            return true;
        }
    }
    const long long messageSize = toSize(value(headers, "Message-Size: "));
    const long long literalSize = toSize(value(status, "{"));
    if (messageSize >= 0 && literalSize >= 0 && messageSize > literalSize) {
        log().debug(prefix + "haveAttach, Message-Size [" + std::to_string(messageSize) + "] more than Status-Size [" +
                    std::to_string(literalSize) + "]");
        return true;
    }
    return false;
}

void ImapAgent::reportDeletion(const Db::MailUpdateResult& r, const std::string& prefix)
{
    std::string deleted;
    for (size_t i = 0; i < r.attachDeleted.size(); ++i)
        deleted += std::string(i ? "," : "") + flag(r.attachDeleted[i]);
    log().debug(prefix + "mail deleted = " + flag(r.mailDeleted) + ", attach deleted = " + deleted +
                ", conv updated = " + flag(r.convUpdated) + ", conv deleted = " + flag(r.convDeleted));
    if (!r.mailDeleted)
        return;
    notifyMessageEvent(r.mail.toKrMessage(r.conv.getId()), MessageManagementType::Delete);
    if (r.convUpdated || r.convDeleted)
        notifyConversationEvent(r.conv.toKrConversation(),
                                r.convUpdated ? MessageManagementType::Update : MessageManagementType::Delete);
    for (size_t i = 0; i < r.attachDeleted.size() && i < r.attachments.size(); ++i) {
        if (!r.attachDeleted[i])
            continue;
        if (MessagingUtils::DeleteAttachmentFile(r.attachments[i]))
            notifyAttachmentEvent(r.attachments[i].toKrAttachment(), MessageManagementType::Delete, 0);
        else
            log().warn(prefix + "attachment file not deleted = " + r.attachments[i].toString());
    }
}

bool ImapAgent::parseFetchMessageResponseData(const std::string& response)
{
    const std::string p = "ImapAgent::parseFetchMessageResponseData: ";
    // Messages are framed by their literal sizes: bytes inside a message never start another one.
    const FetchResponse fetched = FetchResponse::parse(response);
    const std::string status = between(fetched.completion);
    log().debug(p + "responseStatus = " + status);
    if (!fetched.complete || fetched.stray) {
        log().error(p + "answer cut short or garbled, nothing stored");
        return false;
    }
    if (status != "200")
        return false;
    if (fetched.messages.empty())
        return true;
    log().debug(p + "number of messages = " + std::to_string(fetched.messages.size()));
    for (const FetchResponse::Message& piece : fetched.messages) {
        if (debugEnabled())
            log().debug(p + "responseMsg = " + MessagingUtils::EscapeForLog(piece.literal, true));
        log().debug(p + "statusLine = " + piece.statusLine);
        const std::map<std::string, std::string> items = getMessageStatusHeaders(piece.statusLine);
        const std::map<std::string, std::string> headers = getMessageHeaders(headerBlock(piece.literal));
        const std::string messageId = value(headers, "Message-ID: ");
        if (messageId.empty())
            continue;
        const std::vector<Data::KrMimePart> parts = getAttachmentList(piece.literal);

        log().debug(p + "creating krmail, messageId = " + messageId);
        Data::KrMail mail;
        mail.setMessageId(messageId);
        std::string mailTo = MessagingUtils::StripCountryCode(value(headers, "To: "));
        std::string participants = mailTo;
        std::replace(participants.begin(), participants.end(), ',', ';');
        for (const char* copy : {"Cc: ", "Bcc: "}) {
            const std::string copies = MessagingUtils::StripCountryCode(value(headers, copy));
            if (copies.empty())
                continue;
            appendTo(mailTo, copies, ",");
            appendTo(participants, copies, ";");
        }
        mail.setMailTo(mailTo);
        mail.setSubject(value(headers, "Subject: "));
        const std::string xMessageId = value(headers, "X-MSGID: ");
        if (!(xMessageId.size() >= 5 && xMessageId.compare(xMessageId.size() - 5, 5, "-null") == 0))
            mail.setXMessageId(xMessageId);
        mail.setMessageSource(std::to_string(static_cast<int>(MessagingUtils::NimMessageSourceFromString(
            value(headers, "Message-Source: "), Enums::NimMessageSource::OTHER_MSA))));

        const auto from = headers.find("From: ");
        if (from != headers.end()) {
            const std::string sender = MessagingUtils::StripCountryCode(from->second);
            mail.setMailFrom(sender);
            appendTo(participants, sender, ";");
            mail.setParticipants(MessagingUtils::NormalizeRecipientList(participants));
            log().debug(p + "setting krmail::participants = " + mail.getParticipants());
            const std::vector<std::string> recipients = MessagingUtils::Split(mailTo, ",");
            std::string statuses;
            if (!hasFlag(items, "Sent")) {
                mail.setRead(hasFlag(items, "Seen"));
                for (size_t i = 0; i < recipients.size(); ++i)
                    appendTo(statuses, "0", ",");
                mail.setSendState("0");
            } else {
                mail.setRead(true);
                mail.setSendState("2");
                const std::string recipientStatus = value(items, "XRECIPSTATUS (");
                for (const std::string& recipient : recipients) {
                    const int s = recipientStatus.empty()
                                      ? (recipient == userMdn() ? 3 : 1)
                                      : static_cast<int>(getRecipientDeliveryStatus(recipientStatus, recipient));
                    appendTo(statuses, std::to_string(s), ",");
                }
            }
            mail.setDeliveryStatus(statuses);
        }
        mail.setUid(toUint32(value(items, "(UID ")));
        mail.setPrimaryXmcr(toUint32(value(items, "PXMCR")));
        mail.setSecondaryXmcr(toUint32(value(items, "SXMCR")));
        const uint64_t time = toEpochSecs(value(headers, "Date: "));
        mail.setInitialTimeSecs(time);
        mail.setUpdateTimeSecs(time);
        for (const Data::KrMimePart& part : parts)
            if (part.isText())
                mail.setBody(part.getDecodedData());

        if (debugEnabled())
            log().debug(p + "krMail parsed = " + mail.toString());
        if (!mail.isValid())
            continue;

        std::vector<Data::KrAttach> placeholders;
        bool keepsRows = false;
        if (hasAttachments(items, headers, p)) {
            // A message fetched again keeps the rows it has: its list names the first row and
            // every other row whose file is stored. Only a message without rows gets a new
            // placeholder (also one stored before a run ended ahead of its placeholder).
            const std::vector<Data::KrAttach> rows =
                mail.getUid() != 0 ? db()->getAttachByUid(mail.getUid()) : std::vector<Data::KrAttach>();
            if (!rows.empty() && rows.front().hasId()) {
                std::string list = rows.front().getId();
                for (size_t i = 1; i < rows.size(); ++i)
                    if (rows[i].hasId() && !rows[i].getFilename().empty())
                        list += "," + rows[i].getId();
                mail.setAttachments(list);
                keepsRows = true;
            } else {
                Data::KrAttach placeholder;
                placeholder.setId(
                    MessagingUtils::GenerateAttachmentId(static_cast<int64_t>(mail.getInitialTimeSecs())));
                placeholder.setUid(mail.getUid());
                mail.setAttachments(placeholder.getId());
                placeholders.push_back(placeholder);
            }
        }

        if (hasFlag(items, "Deleted")) {
            log().debug(p + "flagged as deleted");
            if (!mail.getXMessageId().empty())
                reportDeletion(db()->deleteMail("", mail.getXMessageId(), ""), p);
            continue;
        }

        // A message fetched again keeps what its download listed after the rows above were read.
        const Db::MailUpdateResult r = keepsRows ? storeKeepingList(db(), mail) : db()->addUpdateMail(mail, "");
        log().debug(p + "krMail valid, mail added = " + flag(r.mailAdded) + ", mail updated = " + flag(r.mailUpdated) +
                    ", conv added = " + flag(r.convAdded) + ", conv updated = " + flag(r.convUpdated));
        if (r.mailAdded) {
            if (r.convAdded)
                notifyConversationEvent(r.conv.toKrConversation(), MessageManagementType::Add);
            if (r.convUpdated)
                notifyConversationEvent(r.conv.toKrConversation(), MessageManagementType::Update);
            notifyMessageEvent(r.mail.toKrMessage(r.conv.getId()), MessageManagementType::Add);
        } else if (r.mailUpdated) {
            if (r.convUpdated)
                notifyConversationEvent(r.conv.toKrConversation(), MessageManagementType::Update);
            notifyMessageEvent(r.mail.toKrMessage(r.conv.getId()), MessageManagementType::Update);
        }
        if (r.mailAdded || r.mailUpdated)
            for (Data::KrAttach& placeholder : placeholders) {
                placeholder.setMessageId(r.mail.getMid());
                db()->addUpdateAttach(placeholder);
                ImapConnectionManager::getInstance()->sendIncomingMms(std::to_string(mail.getUid()));
            }
    }
    return true;
}

void ImapAgent::parseFetchMessageHeaderResponseData(const std::string& response)
{
    const std::string p = "ImapAgent::parseFetchMessageHeaderResponseData: ";
    const FetchResponse fetched = FetchResponse::parse(response);
    if (fetched.messages.empty())
        return;
    const std::string status = between(fetched.completion);
    log().debug(p + "responseStatus = " + status);
    if (status != "200")
        return;
    log().debug(p + "number of messages = " + std::to_string(fetched.messages.size()));
    for (const FetchResponse::Message& piece : fetched.messages) {
        if (debugEnabled())
            log().debug(p + "responseMsg = " + MessagingUtils::EscapeForLog(piece.literal, true));
        log().debug(p + "statusLine = " + piece.statusLine);
        const std::map<std::string, std::string> items = getMessageStatusHeaders(piece.statusLine);
        const std::map<std::string, std::string> headers = getMessageHeaders(headerBlock(piece.literal));
        const std::string messageId = value(headers, "Message-ID: ");
        if (messageId.empty())
            continue;
        Data::KrMail mail = db()->getMailById(messageId);
        if (!mail.hasMessageId())
            continue;

        bool isSent = false, isRead = false, isDeleted = false, deliveryStatusUpdate = false;
        std::string deliveryStatus = mail.getDeliveryStatus();
        const auto from = headers.find("From: ");
        if (from != headers.end()) {
            if (MessagingUtils::StripCountryCode(from->second) == userMdn()) {
                isSent = hasFlag(items, "Sent");
                const std::string recipientStatus = value(items, "XRECIPSTATUS (");
                if (!recipientStatus.empty()) {
                    deliveryStatus.clear();
                    for (const std::string& recipient : MessagingUtils::Split(mail.getMailTo(), ","))
                        appendTo(deliveryStatus,
                                 std::to_string(static_cast<int>(getRecipientDeliveryStatus(recipientStatus, recipient))),
                                 ",");
                    deliveryStatusUpdate = true;
                }
            }
            isRead = hasFlag(items, "Seen");
            isDeleted = hasFlag(items, "Deleted");
        }
        mail.setUpdateTimeSecs(static_cast<uint64_t>(Poco::Timestamp().epochTime()));

        if (isDeleted) {
            reportDeletion(db()->deleteMail(messageId, "", ""), p);
            continue;
        }
        const bool attachments = hasAttachments(items, headers, p);
        log().debug(p + "isDeleted = 0, isRead = " + flag(isRead) + ", isSent = " + flag(isSent) +
                    ", deliveryStatusUpdate = " + flag(deliveryStatusUpdate));
        if (attachments)
            db()->updateAttach(mail.getMid(), mail.getUid());
        if (isRead)
            mail.setRead(true);
        if (isSent)
            mail.setSendState("2");
        if (deliveryStatusUpdate)
            mail.setDeliveryStatus(deliveryStatus);
        const std::string xMessageId = value(headers, "X-MSGID: ");
        if (!(xMessageId.size() >= 5 && xMessageId.compare(xMessageId.size() - 5, 5, "-null") == 0))
            mail.setXMessageId(xMessageId);
        mail.setMessageSource(std::to_string(static_cast<int>(MessagingUtils::NimMessageSourceFromString(
            value(headers, "Message-Source: "), Enums::NimMessageSource::OTHER_MSA))));
        if (debugEnabled())
            log().debug(p + "krMail updated to = " + mail.toString());
        // Its download may have listed a row since the message was read.
        const Db::MailUpdateResult r = storeKeepingList(db(), mail);
        log().debug(p + "mail updated = " + flag(r.mailUpdated) + ", conv updated = " + flag(r.convUpdated));
        if (r.mailUpdated) {
            if (r.convUpdated)
                notifyConversationEvent(r.conv.toKrConversation(), MessageManagementType::Update);
            notifyMessageEvent(mail.toKrMessage(r.conv.getId()), MessageManagementType::Update);
        }
    }
}

} // namespace Imap
} // namespace KorvelMessaging
