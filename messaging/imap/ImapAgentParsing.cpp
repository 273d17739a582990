// Reading the IMAP store's answers: FETCH status items, message headers, MIME parts, recipient
// statuses and APPEND answers.
#include "messaging/imap/ImapAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"

#include <mimetic/mimetic.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
bool debugEnabled() { return Logger::isLevelEnabledStatic(Enums::LogLevel::Debug); }

std::string between(const std::string& text, const std::string& start, const std::string& end)
{
    return MessagingUtils::GetTextBetween(text, start, end, 1);
}

const std::string PartBoundary = "\r\n------=_Part_";

// A UID: 1 to 10 digits within 32 bits.
bool readUidText(const std::string& text, uint32_t& uid)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull)
        return false;
    uid = static_cast<uint32_t>(value);
    return true;
}

const char* const HeaderPrefixes[] = {"Date: ",       "From: ",       "To: ",           "Cc: ",
                                      "Bcc: ",        "Subject: ",    "Message-ID: ",   "Content-Type: ",
                                      "MT-Message-ID: ", "X-MSGID: ",  "Message-Type: ", "Message-Size: ",
                                      "Message-Source: "};

} // namespace

std::map<std::string, std::string> ImapAgent::getMessageStatusHeaders(const std::string& statusLine)
{
    std::map<std::string, std::string> ret;
    if (statusLine.find_first_not_of(' ') == std::string::npos)
        return ret;
    const std::string p = "ImapAgent::getMessageStatusHeaders: ";
    ret["(UID "] = between(statusLine, "(UID ", " ");
    log().debug(p + "uidStr = " + ret["(UID "]);
    const std::string xmcr = "(" + between(statusLine, "XMCR (", ")") + ")";
    log().debug(p + "xmcrStr = " + xmcr);
    ret["PXMCR"] = between(xmcr, "(", " ");
    ret["SXMCR"] = between(xmcr, " ", ")");
    ret["FLAGS ("] = between(statusLine, "FLAGS (", ")");
    log().debug(p + "flagsStr = " + ret["FLAGS ("]);
    ret["XRECIPSTATUS ("] = between(statusLine, "XRECIPSTATUS (", ")");
    ret["{"] = between(statusLine, "{", "}");
    if (debugEnabled())
        for (const auto& [key, value] : ret)
            log().debug(p + "ret[" + key + "] = " + value);
    return ret;
}

std::map<std::string, std::string> ImapAgent::getMessageHeaders(const std::string& message)
{
    std::map<std::string, std::string> ret;
    for (const std::string& line : MessagingUtils::Split(message, "\r\n")) {
        for (const char* prefix : HeaderPrefixes) {
            const std::string key = prefix;
            if (line.compare(0, key.size(), key) == 0) {
                ret[key] = line.substr(key.size());
                break;
            }
        }
    }
    if (debugEnabled())
        for (const auto& [key, value] : ret)
            log().debug("ImapAgent::getMessageHeaders: ret[" + key + "] = " + value);
    return ret;
}

std::string ImapAgent::getHeaderValue(const mimetic::MimeEntity& entity, const std::string& name)
{
    const mimetic::Header& header = entity.header();
    return header.hasField(name) ? header.field(name).value() : std::string();
}

Data::KrMimePart ImapAgent::getMimePart(const mimetic::MimeEntity& entity)
{
    Data::KrMimePart part;
    part.setContentType(getHeaderValue(entity, "Content-Type"));
    part.setContentEncoding(getHeaderValue(entity, "Content-Transfer-Encoding"));
    part.setContentId(getHeaderValue(entity, "Content-ID"));
    part.setContentLocation(getHeaderValue(entity, "Content-Location"));
    part.setContentSection(getHeaderValue(entity, "X-Section-ID"));
    std::string body = entity.body();
    const size_t cut = body.find(PartBoundary);
    if (cut != std::string::npos)
        body.erase(cut);
    part.setContentMessage(body);
    part.setData(body);
    if (debugEnabled())
        log().debug("ImapAgent::getMimePart: mime part = " + part.toString());
    return part;
}

std::vector<Data::KrMimePart> ImapAgent::getAttachmentList(const std::string& message)
{
    std::vector<Data::KrMimePart> parts;
    if (debugEnabled())
        log().debug("ImapAgent::getAttachmentList: msg = " + MessagingUtils::EscapeForLog(message, true));
    // mimetic may give up on outside bytes with any exception: nothing of it leaves here, and a
    // message it cannot split yields no parts.
    try {
        std::istringstream stream(message);
        mimetic::MimeEntity entity;
        entity.load(stream);
        for (const mimetic::MimeEntity* part : entity.body().parts()) {
            log().debug("ImapAgent::getAttachmentList: processing part");
            const std::string type = getHeaderValue(*part, "Content-Type");
            if (!part->header().hasField("Content-Type"))
                continue;
            log().debug("ImapAgent::getAttachmentList: has content type = " + type);
            if (type.find("multipart/mixed") != std::string::npos) {
                for (const mimetic::MimeEntity* sub : part->body().parts())
                    parts.push_back(getMimePart(*sub));
            } else {
                parts.push_back(getMimePart(*part));
            }
        }
    } catch (const std::exception& e) {
        log().error(std::string("ImapAgent::getAttachmentList: message not parsed: ") + e.what());
        parts.clear();
    } catch (...) {
        log().error("ImapAgent::getAttachmentList: message not parsed");
        parts.clear();
    }
    return parts;
}

Enums::MessageDeliveryStatus ImapAgent::getRecipientDeliveryStatus(const std::string& recipientStatus,
                                                                   const std::string& recipient)
{
    const std::vector<std::string> pieces = MessagingUtils::Split(recipientStatus, " ");
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i] != recipient)
            continue;
        const std::string& word = pieces[i + 1];
        if (word == "DELIVERED")
            return Enums::MessageDeliveryStatus::Delivered;
        if (word == "READ")
            return Enums::MessageDeliveryStatus::Read;
        if (word == "FAILED")
            return Enums::MessageDeliveryStatus::Failed;
        return Enums::MessageDeliveryStatus::Sent;
    }
    return Enums::MessageDeliveryStatus::Sent;
}

bool ImapAgent::hasFlag(std::map<std::string, std::string> statusHeaders, const std::string& flag)
{
    const std::string& flags = statusHeaders["FLAGS ("];
    return !flags.empty() && flags.find(flag) != std::string::npos;
}

std::string ImapAgent::parseAppendResponseData(const std::string& response, const std::string& mid)
{
    const std::string p = "ImapAgent::parseAppendResponseData: ";
    const auto opens = std::count(response.begin(), response.end(), '[');
    const auto closes = std::count(response.begin(), response.end(), ']');
    const size_t append = response.find("APPEND");
    if (opens < 2 || closes < 2 || append == std::string::npos)
        return response;
    const std::string statusText = MessagingUtils::GetTextBetween(response, "[", "]", 2);
    log().debug(p + "responseStatusStr = " + statusText);
    int status = -1;
    if (!statusText.empty() && statusText.size() <= 9 &&
        statusText.find_first_not_of("0123456789") == std::string::npos)
        status = std::stoi(statusText);
    log().debug(p + "responseStatus = " + std::to_string(status));
    if (status < 200 || status > 299) {
        // A refusal is never an empty text: an empty text is what success returns.
        const size_t words = append + std::string("APPEND").size() + 1;
        const std::string text = words < response.size() ? response.substr(words) : std::string();
        return text.empty() ? response : text;
    }
    const std::string idText = between(response, "[", "]");
    log().debug(p + "newMessageIdStr = " + idText);
    const std::vector<std::string> items = MessagingUtils::Split(idText, " ");
    log().debug(p + "newMessageIdStrItems size = " + std::to_string(items.size()));
    if (items.size() != 2 || items[0] != "Message-ID")
        return response;
    log().debug(p + "newMessageId = " + items[1]);
    const bool updated = Db::DbManager::getInstance()->updateMail(mid, items[1]);
    log().debug(p + "updated = " + (updated ? "1" : "0"));
    return "";
}

std::optional<ImapAgent::TaggedStatus> ImapAgent::taggedStatus(const std::string& response)
{
    // The tagged line is the answer's last line: a tag (never "*" or "+"), the verdict, its text.
    size_t end = response.size();
    while (end > 0 && (response[end - 1] == '\n' || response[end - 1] == '\r'))
        --end;
    const size_t start = response.rfind('\n', end == 0 ? 0 : end - 1);
    const std::string line = response.substr(start == std::string::npos ? 0 : start + 1,
                                             end - (start == std::string::npos ? 0 : start + 1));
    const size_t tagEnd = line.find(' ');
    if (tagEnd == 0 || tagEnd == std::string::npos || line[0] == '*' || line[0] == '+')
        return std::nullopt;
    const size_t wordEnd = std::min(line.find(' ', tagEnd + 1), line.size());
    std::string word = line.substr(tagEnd + 1, wordEnd - tagEnd - 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    TaggedStatus status;
    if (word == "OK")
        status.verdict = Verdict::Ok;
    else if (word == "NO")
        status.verdict = Verdict::No;
    else if (word == "BAD")
        status.verdict = Verdict::Bad;
    else
        return std::nullopt;
    status.text = wordEnd < line.size() ? line.substr(wordEnd + 1) : std::string();
    return status;
}

std::string ImapAgent::takeAppendResponse(const std::string& response, const std::string& mid, bool& answered)
{
    const std::string p = "ImapAgent::takeAppendResponse: ";
    const std::optional<TaggedStatus> status = taggedStatus(response);
    answered = status.has_value();
    if (!status)
        return response.empty() ? std::string("no answer") : response;
    // The carrier's store gives its own status in the second brackets ("[Message-ID <id>] [200]").
    const std::string storeStatus = MessagingUtils::GetTextBetween(response, "[", "]", 2);
    const bool carrierStatus = !storeStatus.empty() && storeStatus.size() <= 9 &&
                               storeStatus.find_first_not_of("0123456789") == std::string::npos;
    const std::string partText = parseAppendResponseData(response, mid);
    if (status->verdict != Verdict::Ok)
        return carrierStatus && !partText.empty() ? partText : status->text.empty() ? response : status->text;
    if (carrierStatus && !partText.empty() && (storeStatus.size() != 3 || storeStatus[0] != '2'))
        return partText; // taken by the IMAP exchange, refused by the store
    // A tagged OK: the store has the message. It keeps the UID the store gave it, where the
    // answer names one, so that a later flag or delete reaches the store's copy.
    uint32_t uid = 0;
    const std::string appendUid = MessagingUtils::GetTextBetween(response, "[APPENDUID ", "]", 1);
    const std::vector<std::string> items = MessagingUtils::Split(appendUid, " ");
    if (items.size() == 2)
        readUidText(items[1], uid);
    recordTaken(mid, uid);
    return "";
}

void ImapAgent::recordTaken(const std::string& mid, uint32_t uid)
{
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrMail row = db->getMailByMid(mid);
    const Db::MailUpdateResult r = db->mergeMail(row.getMessageId(), [uid](Data::KrMail& mail) {
        if (uid != 0)
            mail.setUid(uid);
        mail.setSendState("2");
        return true;
    });
    log().debug("ImapAgent::takeAppendResponse: taken, uid = " + std::to_string(uid) +
                ", updated = " + (r.mailUpdated ? "1" : "0"));
}

std::string ImapAgent::refusedCommandName(const std::string& commandText)
{
    const size_t second = commandText.find(' ', commandText.find(' ') + 1);
    std::string name = commandText.substr(0, second);
    if (commandText.find("XRECIPSTATUS") != std::string::npos)
        name += " XRECIPSTATUS";
    if (commandText.find("[ATTACHMENTS]") != std::string::npos)
        name += " BODY[ATTACHMENTS]";
    return name;
}

bool ImapAgent::refusedByStore(const std::string& commandText, const std::string& response)
{
    const std::optional<TaggedStatus> status = taggedStatus(response);
    if (!status || status->verdict == Verdict::Ok)
        return false;
    ImapConnectionManager::getInstance()->reportLineRefusal(
        refusedCommandName(commandText), MessagingUtils::EscapeForLog(response, true), status->verdict == Verdict::Bad);
    return true;
}

bool ImapAgent::isAppended(const std::string& messageId, uint32_t& uid)
{
    // Only an id that cannot leave its quotes is searched for.
    if (messageId.empty() || messageId.size() > 998 || messageId.find_first_of("\"\\\r\n") != std::string::npos)
        return false;
    std::string response, response2;
    if (!execeuteSimpleCustomCommand("UID SEARCH HEADER Message-ID \"" + messageId + "\"", response, response2, "", 0, 0,
                                     nullptr))
        return false;
    const std::optional<TaggedStatus> status = taggedStatus(response);
    if (!status || status->verdict != Verdict::Ok)
        return false;
    for (const std::string& line : MessagingUtils::Split(response, "\r\n")) {
        if (line.rfind("* SEARCH ", 0) != 0)
            continue;
        for (const std::string& word : MessagingUtils::Split(line.substr(9), " "))
            if (readUidText(word, uid) && uid != 0) {
                log().info("ImapAgent::isAppended: the store has " + messageId + ", uid = " + std::to_string(uid));
                return true;
            }
    }
    return false;
}

} // namespace Imap
} // namespace KorvelMessaging
