#include "voicemail/imap/ServerMessage.h"

#include "voicemail/api/MimeUtils.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"

#include <Poco/DateTimeFormat.h>
#include <mimetic/mimetic.h>

#include <ctime>
#include <iterator>

namespace KorvelVisualVoicemail::Data {
namespace {

using Utils = VisualVoicemailUtils;

const std::string LineEnd = "\r\n";
const std::string AudioPrefix = "audio/";
const std::string TranscriptionPrefix = "text/plain";

std::string base64(const std::string& bytes)
{
    // 76 characters a line, each line closed by a bare "\n".
    std::string out;
    mimetic::Base64::Encoder encoder(76);
    mimetic::encode(bytes.begin(), bytes.end(), encoder, std::back_inserter(out));
    return out;
}

void appendHeader(std::string& out, const std::string& name, const std::string& value)
{
    if (!value.empty())
        out += name + ": " + value + LineEnd;
}

// The FETCH line and the header section of the message after it: the message headers are read
// there only, never from the body parts.
std::string statusLineAndHeaderSection(const std::string& data)
{
    const std::size_t firstLineEnd = data.find(LineEnd);
    if (firstLineEnd == std::string::npos)
        return data;
    const std::size_t headerStart = firstLineEnd + LineEnd.size();
    if (data.compare(headerStart, LineEnd.size(), LineEnd) == 0)
        return data.substr(0, headerStart); // no headers at all
    const std::size_t blank = data.find(LineEnd + LineEnd, headerStart);
    return blank == std::string::npos ? data : data.substr(0, blank + LineEnd.size());
}

} // namespace

ServerMessage::ServerMessage() = default;

ServerMessage::ServerMessage(Enums::MailboxType mailboxType, Enums::MessageDeviceType messageDeviceType)
    : mailboxType(mailboxType), messageDeviceType(messageDeviceType)
{
}

const std::vector<std::string>& ServerMessage::VoicemailHeaders()
{
    static const std::vector<std::string> names = {
        "From", "To", "Date", "Subject", "Message-Context", "Content-Duration", "Content-Type", "MIME-Version",
        "Importance", "Sensitivity", "X-CNS-Messaging-Action", "X-Content-Pages", "X-Original-Msg-UID",
        "X-Transcription-State"};
    return names;
}

const std::vector<std::string>& ServerMessage::GreetingHeaders()
{
    static const std::vector<std::string> names = {"From", "To", "Date", "Subject", "X-CNS-Greeting-Type",
                                                   "Content-Type", "MIME-Version", "Message-ID", "Content-Duration"};
    return names;
}

const std::vector<std::string>& ServerMessage::PartHeaders()
{
    static const std::vector<std::string> names = {"Content-ID", "Content-Type", "Content-Transfer-Encoding",
                                                   "X-Transcription", "X-Transcription-result",
                                                   "X-Transcription-language", "X-Partial-Transcription"};
    return names;
}

const ServerMessage::HeaderFields& ServerMessage::MessageFields()
{
    static const HeaderFields fields = {
        {"From", &ServerMessage::fromHeader},
        {"To", &ServerMessage::toHeader},
        {"Date", &ServerMessage::dateHeader},
        {"Subject", &ServerMessage::subjectHeader},
        {"Message-Context", &ServerMessage::messageContextHeader},
        {"Content-Duration", &ServerMessage::contentDurationHeader},
        {"Content-Type", &ServerMessage::contentTypeHeader},
        {"MIME-Version", &ServerMessage::mimeVersionHeader},
        {"Message-ID", &ServerMessage::messageIdHeader},
        {"Importance", &ServerMessage::importanceHeader},
        {"Sensitivity", &ServerMessage::sensitivityHeader},
        {"X-CNS-Messaging-Action", &ServerMessage::xCnsMessagingActionHeader},
        {"X-Content-Pages", &ServerMessage::xContentPagesHeader},
        {"X-Original-Msg-UID", &ServerMessage::xOriginalMsgUidHeader},
        {"X-Transcription-State", &ServerMessage::xTranscriptionStateHeader},
        {"X-CNS-Greeting-Type", &ServerMessage::xCnsGreetingTypeHeader},
    };
    return fields;
}

const ServerMessage::HeaderFields& ServerMessage::AttachmentFields()
{
    static const HeaderFields fields = {
        {"Content-ID", &ServerMessage::attContentIdHeader},
        {"Content-Transfer-Encoding", &ServerMessage::attContentTransferEncodingHeader},
        {"Content-Type", &ServerMessage::attContentTypeHeader},
    };
    return fields;
}

const ServerMessage::HeaderFields& ServerMessage::TranscriptionFields()
{
    static const HeaderFields fields = {
        {"Content-Type", &ServerMessage::transcriptionContentTypeHeader},
        {"Content-Transfer-Encoding", &ServerMessage::transcriptionContentTransferEncodingHeader},
        {"X-Transcription", &ServerMessage::transcriptionXTranscriptionHeader},
        {"X-Transcription-result", &ServerMessage::transcriptionXTranscriptionResultHeader},
        {"X-Transcription-language", &ServerMessage::transcriptionXTranscriptionLanguageHeader},
        {"X-Partial-Transcription", &ServerMessage::transcriptionXPartialTranscriptionHeader},
    };
    return fields;
}

void ServerMessage::parseStatusLine(const std::string& data, const char* logPrefix)
{
    const auto status = MimeUtils::GetMessageStatusHeaders(data);
    Log::debug(std::string(logPrefix) + Utils::MapToString(status, ","));
    const auto flags = status.find(MimeUtils::KeyFlags);
    if (flags != status.end() && !flags->second.empty()) {
        const auto pieces = Utils::Split(flags->second, " ", 0);
        flagsSet = std::set<std::string>(pieces.begin(), pieces.end());
    }
    const auto uidText = status.find(MimeUtils::KeyUid);
    if (uidText != status.end())
        uid = Utils::StringToUInt(uidText->second);
}

void ServerMessage::parse(const std::string& data, bool withParts)
{
    const auto& names = mailboxType == Enums::MailboxType::Inbox ? VoicemailHeaders() : GreetingHeaders();
    parseStatusLine(data, "VVMServerMessage:parse: statusHeaders = ");
    const auto messageHeaders = MimeUtils::GetHeaders(statusLineAndHeaderSection(data), names);
    Log::debug("VVMServerMessage:parse: messageHeaders = " + Utils::MapToString(messageHeaders, ","));
    setHeaders(messageHeaders);
    if (!withParts)
        return;

    const auto parts = MimeUtils::GetAttachmentList(data, PartHeaders());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const KrMimePart& part = parts[i];
        Log::debug("VVMServerMessage:parse: part[" + std::to_string(i) + "] = " + part.toString());
        const std::string type = part.getMimeType();
        if (type.rfind(AudioPrefix, 0) == 0) {
            containsAttachment = true;
            attachmentData = part.decodeBody();
            attachmentSize = static_cast<std::uint32_t>(attachmentData.size());
            for (const auto& [name, field] : AttachmentFields()) {
                const std::string value = part.getHeader(name);
                if (value.empty())
                    continue;
                hasAttachmentHeaders = true;
                this->*field = name == "Content-Type" ? type : value;
            }
        } else if (type.rfind(TranscriptionPrefix, 0) == 0) {
            containsTranscription = true;
            for (const auto& [name, field] : TranscriptionFields()) {
                const std::string value = part.getHeader(name);
                if (value.empty())
                    continue;
                hasTranscriptionHeaders = true;
                this->*field = name == "Content-Type" ? type : value;
            }
            const std::string text = part.decodeBody();
            Log::debug("VVMServerMessage:parse: part[" + std::to_string(i) + "] transcriptionText = " + text);
            transcriptionText = text;
        }
    }
}

void ServerMessage::parse(const std::string& data)
{
    parseStatusLine(data, "VVMServerMessage:parse: statusHeaders = ");
    const auto partHeaders = MimeUtils::GetHeaders(data, PartHeaders());
    Log::debug("VVMServerMessage:parse: partHeaders = " + Utils::MapToString(partHeaders, ","));
    setPartHeaders(partHeaders);
}

void ServerMessage::parsePartBody(const std::string& data, bool isTranscription, const std::string& contentType,
                                  const std::string& contentTransferEncoding)
{
    parseStatusLine(data, "VVMServerMessage:parsePartBody: statusHeaders = ");
    const HeaderMap headers = {{"Content-Type", contentType}, {"Content-Transfer-Encoding", contentTransferEncoding}};
    setPartHeaders(headers);
    if (!isTranscription)
        return;
    const std::string text = MimeUtils::GetMimePart(data, headers).decodeBody();
    Log::debug("ServerMessage::parsePartBody: transcriptionText = " + text);
    transcriptionText = text;
    hasTranscriptionHeaders = true;
}

void ServerMessage::setHeaders(HeaderMap headers)
{
    for (const auto& [name, field] : MessageFields()) {
        const auto it = headers.find(name);
        if (it != headers.end())
            this->*field = it->second;
    }
}

void ServerMessage::setPartHeaders(HeaderMap headers)
{
    const auto typeIt = headers.find("Content-Type");
    if (typeIt == headers.end())
        return;
    const std::string type = typeIt->second;
    const auto copy = [this, &headers](const HeaderFields& fields) {
        for (const auto& [name, field] : fields) {
            const auto it = headers.find(name);
            if (it != headers.end())
                this->*field = it->second;
        }
    };
    if (type.rfind(AudioPrefix, 0) == 0) {
        hasAttachmentHeaders = true;
        copy(AttachmentFields());
    } else if (type.rfind(TranscriptionPrefix, 0) == 0) {
        hasTranscriptionHeaders = true;
        copy(TranscriptionFields());
    }
}

void ServerMessage::merge(ServerMessage other)
{
    const auto take = [](std::string& mine, const std::string& theirs) {
        if (!theirs.empty())
            mine = theirs;
    };
    hasAttachmentHeaders = hasAttachmentHeaders || other.hasAttachmentHeaders;
    hasTranscriptionHeaders = hasTranscriptionHeaders || other.hasTranscriptionHeaders;
    for (const HeaderFields* fields : {&AttachmentFields(), &TranscriptionFields()}) {
        for (const auto& [name, field] : *fields)
            take(this->*field, other.*field);
    }
    take(transcriptionText, other.transcriptionText);
}

void ServerMessage::addFlag(Enums::ServerFlag flag)
{
    flagsSet.insert(Utils::ServerFlagToImapFlag(flag));
}

bool ServerMessage::hasFlag(Enums::ServerFlag flag) const
{
    return flagsSet.count(Utils::ServerFlagToImapFlag(flag)) != 0;
}

void ServerMessage::setAttachmentData(const std::string& bytes)
{
    if (bytes.empty())
        return;
    attachmentData = bytes;
    attachmentSize = static_cast<std::uint32_t>(bytes.size());
    containsAttachment = true;
}

bool ServerMessage::parseAttFile(const std::string& attDirectory, const std::string& attFilename)
{
    Log::debug("VVMServerMessage:parseAttFile: attDirectory = " + attDirectory + ", attFilename = " + attFilename);
    bool result = false;
    if (!attDirectory.empty() && !attFilename.empty()) {
        const std::string bytes = Db::DbManager::getInstance()->readAttachmentFile(attDirectory, attFilename);
        if (!bytes.empty()) {
            setAttachmentData(bytes);
            result = true;
        }
    }
    Log::debug(std::string("VVMServerMessage:parseAttFile: ret = ") + (result ? "1" : "0"));
    return result;
}

std::uint32_t ServerMessage::writeAttachment(const std::string& path, const std::string& filename) const
{
    return Db::DbManager::getInstance()->writeAttachmentFile(attachmentData, path, filename)
        ? static_cast<std::uint32_t>(attachmentData.size())
        : 0;
}

ServerMessage::Bodies ServerMessage::takeBodies()
{
    Bodies bodies{std::move(attachmentData), std::move(transcriptionText)};
    attachmentData.clear();
    transcriptionText.clear();
    return bodies;
}

void ServerMessage::restoreBodies(Bodies bodies)
{
    attachmentData = std::move(bodies.audio);
    transcriptionText = std::move(bodies.transcription);
}

std::uint32_t ServerMessage::getOriginalMsgUid() const
{
    return xOriginalMsgUidHeader.empty() ? 0 : Utils::StringToUInt(xOriginalMsgUidHeader);
}

std::string ServerMessage::headerBlock(const HeaderFields& fields) const
{
    std::string out;
    for (const auto& [name, field] : fields)
        appendHeader(out, name, this->*field);
    return out;
}

std::string ServerMessage::buildHeaderBlock() const
{
    return headerBlock(MessageFields());
}

std::string ServerMessage::buildAttachmentHeaderBlock() const
{
    return headerBlock(AttachmentFields());
}

std::string ServerMessage::buildTranscriptionHeaderBlock() const
{
    return headerBlock(TranscriptionFields());
}

std::string ServerMessage::toData()
{
    const std::string boundary = Utils::GenerateMimeBoundary();
    const std::string partDelimiter = LineEnd + "--" + boundary + LineEnd;
    contentTypeHeader = "multipart/mixed; boundary=\"" + boundary + "\"";

    std::string out = buildHeaderBlock();
    if (containsAttachment) {
        out += partDelimiter;
        if (hasAttachmentHeaders)
            out += buildAttachmentHeaderBlock();
        out += LineEnd;
        if (attContentTypeHeader.empty() || attContentTransferEncodingHeader.empty())
            Log::error("ServerMessage::toData: both attachment content type and transfer encoding not specified: "
                          "attContentTypeHeader = " + attContentTypeHeader
                          + ", attContentTransferEncodingHeader = " + attContentTransferEncodingHeader);
        else if (!Utils::StartsWithIgnoreCase(attContentTypeHeader, AudioPrefix))
            Log::error("ServerMessage::toData: unsupported content type for attachment = " + attContentTypeHeader);
        else if (!Utils::EqualsIgnoreCase(attContentTransferEncodingHeader, "base64"))
            Log::error("ServerMessage::toData: unsupported encoding type for audio attachment = "
                          + attContentTransferEncodingHeader);
        else
            out += base64(attachmentData);
    }
    if (containsTranscription) {
        out += partDelimiter;
        if (hasTranscriptionHeaders)
            out += buildTranscriptionHeaderBlock();
        out += LineEnd;
        if (!Utils::StartsWithIgnoreCase(transcriptionContentTypeHeader, TranscriptionPrefix))
            Log::error("ServerMessage::toData: unsupported content type for transcription = "
                          + transcriptionContentTypeHeader);
        else if (transcriptionContentTransferEncodingHeader.empty())
            out += transcriptionText;
        else if (Utils::EqualsIgnoreCase(transcriptionContentTransferEncodingHeader, "base64"))
            out += base64(transcriptionText);
        else
            Log::error("ServerMessage::toData: unsupported encoding type for transcription attachment = "
                          + transcriptionContentTransferEncodingHeader);
    }
    out += LineEnd + "--" + boundary + "--" + LineEnd;
    return out;
}

std::string ServerMessage::toString() const
{
    const auto field = [](const char* name, const std::string& value) { return "][" + std::string(name) + "=" + value; };
    std::string text = "[mailboxType=" + Utils::MailboxTypeToMailboxName(mailboxType)
        + "][messageDeviceType=" + Utils::MessageDeviceTypeToString(messageDeviceType)
        + "][flagsSet=" + Utils::ToString(flagsSet, ",") + "][uid=" + std::to_string(uid)
        + "][containsAttachment=" + (containsAttachment ? "1" : "0")
        + "][containsTranscription=" + (containsTranscription ? "1" : "0");
    text += field("fromHeader", fromHeader) + field("toHeader", toHeader) + field("dateHeader", dateHeader)
        + field("subjectHeader", subjectHeader) + field("messageContextHeader", messageContextHeader)
        + field("contentDurationHeader", contentDurationHeader) + field("contentTypeHeader", contentTypeHeader)
        + field("mimeVersionHeader", mimeVersionHeader) + field("messageIdHeader", messageIdHeader)
        + field("importanceHeader", importanceHeader) + field("sensitivityHeader", sensitivityHeader)
        + field("xCnsMessagingActionHeader", xCnsMessagingActionHeader)
        + field("xContentPagesHeader", xContentPagesHeader) + field("xOriginalMsgUidHeader", xOriginalMsgUidHeader)
        + field("xTranscriptionStateHeader", xTranscriptionStateHeader)
        + field("xCnsGreetingTypeHeader", xCnsGreetingTypeHeader);
    if (hasAttachmentHeaders)
        text += field("attContentIdHeader", attContentIdHeader)
            + field("attContentTransferEncodingHeader", attContentTransferEncodingHeader)
            + field("attContentTypeHeader", attContentTypeHeader);
    if (hasTranscriptionHeaders)
        text += field("transcriptionContentTypeHeader", transcriptionContentTypeHeader)
            + field("transcriptionContentTransferEncodingHeader", transcriptionContentTransferEncodingHeader)
            + field("transcriptionXTranscriptionHeader", transcriptionXTranscriptionHeader)
            + field("transcriptionXTranscriptionResultHeader", transcriptionXTranscriptionResultHeader)
            + field("transcriptionXTranscriptionLanguageHeader", transcriptionXTranscriptionLanguageHeader)
            + field("transcriptionXPartialTranscriptionHeader", transcriptionXPartialTranscriptionHeader)
            + field("transcriptionText", transcriptionText);
    return text + "]";
}

std::uint64_t ServerMessage::messageTime() const
{
    if (dateHeader.empty())
        return static_cast<std::uint64_t>(std::time(nullptr));
    return Utils::ParseDateTime(dateHeader, Poco::DateTimeFormat::RFC1123_FORMAT, true);
}

KrAttachmentInternal ServerMessage::toKrAttachmentInternal() const
{
    KrAttachmentInternal attachment;
    if (!containsAttachment)
        return attachment;
    attachment.setId(Utils::GenerateAttachmentId(messageTime()));
    if (!attContentTypeHeader.empty())
        attachment.setContentType(attContentTypeHeader);
    return attachment;
}

KrGreetingInternal ServerMessage::toKrGreetingInternal() const
{
    KrGreetingInternal greeting;
    if (mailboxType != Enums::MailboxType::Greetings)
        return greeting;
    const std::uint64_t t = messageTime();
    greeting.setId(Utils::GenerateGreetingId(t));
    if (!xCnsGreetingTypeHeader.empty()) {
        const auto serverType = Utils::ParseServerGreetingType(xCnsGreetingTypeHeader);
        if (serverType != Enums::ServerGreetingType::Unknown)
            greeting.setType(Utils::ServerGreetingTypeToGreetingType(serverType));
    }
    greeting.setInitialTimeSecs(t);
    greeting.setUpdateTimeSecs(t);
    if (!contentDurationHeader.empty())
        greeting.setDurationSecs(Utils::StringToInt(contentDurationHeader, 0));
    greeting.setActiveFlag(hasFlag(Utils::GetMessageDeviceTypeData(messageDeviceType).getActiveGreetingFlag()));
    greeting.setUid(uid);
    return greeting;
}

KrVoicemailInternal ServerMessage::toKrVoicemailInternal() const
{
    KrVoicemailInternal voicemail;
    if (mailboxType != Enums::MailboxType::Inbox)
        return voicemail;
    const std::uint64_t t = messageTime();
    voicemail.setId(Utils::GenerateVoicemailId(t));
    if (!fromHeader.empty())
        voicemail.setFromEndpoint(Utils::NormalizePhoneNumber(fromHeader));
    if (!toHeader.empty())
        voicemail.setToEndpoint(Utils::NormalizePhoneNumber(toHeader));
    voicemail.setInitialTimeSecs(t);
    voicemail.setUpdateTimeSecs(t);
    if (!contentDurationHeader.empty())
        voicemail.setDurationSecs(Utils::StringToInt(contentDurationHeader, 0));
    if (!importanceHeader.empty()) {
        const auto priority = Utils::VoicemailPriorityFromString(importanceHeader);
        if (priority != Enums::VoicemailPriority::Unknown)
            voicemail.setPriority(priority);
    }
    if (!sensitivityHeader.empty()) {
        const auto sensitivity = Utils::VoicemailSensitivityFromString(sensitivityHeader);
        if (sensitivity != Enums::VoicemailSensitivity::Unknown)
            voicemail.setSensitivity(sensitivity);
    }
    voicemail.setUnseenFlag(!hasFlag(Enums::ServerFlag::Seen));
    if (!xTranscriptionStateHeader.empty()) {
        const auto state = Utils::TranscriptionStateFromString(xTranscriptionStateHeader);
        if (state != Enums::TranscriptionState::Unknown)
            voicemail.setTranscriptionState(state);
    }
    if (!transcriptionXTranscriptionResultHeader.empty()) {
        auto result = Utils::ParseTranscriptionResultHeader(transcriptionXTranscriptionResultHeader);
        if (result == Enums::TranscriptionResult::Successful && transcriptionXPartialTranscriptionHeader == "Yes")
            result = Enums::TranscriptionResult::Partial;
        if (result != Enums::TranscriptionResult::Unknown)
            voicemail.setTranscriptionResult(result);
    }
    if (!transcriptionText.empty())
        voicemail.setTranscriptionText(transcriptionText);
    voicemail.setUid(uid);
    if (!xOriginalMsgUidHeader.empty())
        voicemail.setOriginalUid(Utils::StringToUInt(xOriginalMsgUidHeader));
    return voicemail;
}

} // namespace KorvelVisualVoicemail::Data
