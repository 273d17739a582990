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

void appendHeader(std::string& out, const char* name, const std::string& value)
{
    if (!value.empty())
        out += std::string(name) + ": " + value + LineEnd;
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

const std::vector<std::string>& ServerMessage::AllMessageHeaders()
{
    static const std::vector<std::string> names = {
        "From", "To", "Date", "Subject", "Message-Context", "Content-Duration", "Content-Type", "MIME-Version",
        "Message-ID", "Importance", "Sensitivity", "X-CNS-Messaging-Action", "X-Content-Pages", "X-Original-Msg-UID",
        "X-Transcription-State", "X-CNS-Greeting-Type"};
    return names;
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

const std::vector<std::string>& ServerMessage::AttachmentPartHeaders()
{
    static const std::vector<std::string> names = {"Content-ID", "Content-Transfer-Encoding", "Content-Type"};
    return names;
}

const std::vector<std::string>& ServerMessage::TranscriptionPartHeaders()
{
    static const std::vector<std::string> names = {"Content-Type", "Content-Transfer-Encoding", "X-Transcription",
                                                   "X-Transcription-result", "X-Transcription-language",
                                                   "X-Partial-Transcription"};
    return names;
}

std::string* ServerMessage::messageField(const std::string& name)
{
    static const std::map<std::string, std::string ServerMessage::*> fields = {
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
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &(this->*(it->second));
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
            for (const std::string& name : AttachmentPartHeaders()) {
                const std::string value = part.getHeader(name);
                if (value.empty())
                    continue;
                hasAttachmentHeaders = true;
                if (name == "Content-ID")
                    attContentIdHeader = value;
                else if (name == "Content-Transfer-Encoding")
                    attContentTransferEncodingHeader = value;
                else
                    attContentTypeHeader = type;
            }
        } else if (type.rfind(TranscriptionPrefix, 0) == 0) {
            containsTranscription = true;
            for (const std::string& name : TranscriptionPartHeaders()) {
                const std::string value = part.getHeader(name);
                if (value.empty())
                    continue;
                hasTranscriptionHeaders = true;
                if (name == "Content-Type")
                    transcriptionContentTypeHeader = type;
                else if (name == "Content-Transfer-Encoding")
                    transcriptionContentTransferEncodingHeader = value;
                else if (name == "X-Transcription")
                    transcriptionXTranscriptionHeader = value;
                else if (name == "X-Transcription-result")
                    transcriptionXTranscriptionResultHeader = value;
                else if (name == "X-Transcription-language")
                    transcriptionXTranscriptionLanguageHeader = value;
                else
                    transcriptionXPartialTranscriptionHeader = value;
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
    for (const std::string& name : AllMessageHeaders()) {
        const auto it = headers.find(name);
        if (it != headers.end())
            *messageField(name) = it->second;
    }
}

void ServerMessage::setPartHeaders(HeaderMap headers)
{
    const auto typeIt = headers.find("Content-Type");
    if (typeIt == headers.end())
        return;
    const std::string type = typeIt->second;
    const auto copy = [&headers](const char* name, std::string& field) {
        const auto it = headers.find(name);
        if (it != headers.end())
            field = it->second;
    };
    if (type.rfind(AudioPrefix, 0) == 0) {
        hasAttachmentHeaders = true;
        copy("Content-ID", attContentIdHeader);
        copy("Content-Transfer-Encoding", attContentTransferEncodingHeader);
        copy("Content-Type", attContentTypeHeader);
    } else if (type.rfind(TranscriptionPrefix, 0) == 0) {
        hasTranscriptionHeaders = true;
        copy("Content-Type", transcriptionContentTypeHeader);
        copy("Content-Transfer-Encoding", transcriptionContentTransferEncodingHeader);
        copy("X-Transcription", transcriptionXTranscriptionHeader);
        copy("X-Transcription-result", transcriptionXTranscriptionResultHeader);
        copy("X-Transcription-language", transcriptionXTranscriptionLanguageHeader);
        copy("X-Partial-Transcription", transcriptionXPartialTranscriptionHeader);
    }
}

void ServerMessage::merge(ServerMessage other)
{
    const auto take = [](std::string& mine, const std::string& theirs) {
        if (!theirs.empty())
            mine = theirs;
    };
    hasAttachmentHeaders = hasAttachmentHeaders || other.hasAttachmentHeaders;
    take(attContentIdHeader, other.attContentIdHeader);
    take(attContentTransferEncodingHeader, other.attContentTransferEncodingHeader);
    take(attContentTypeHeader, other.attContentTypeHeader);
    hasTranscriptionHeaders = hasTranscriptionHeaders || other.hasTranscriptionHeaders;
    take(transcriptionContentTypeHeader, other.transcriptionContentTypeHeader);
    take(transcriptionContentTransferEncodingHeader, other.transcriptionContentTransferEncodingHeader);
    take(transcriptionXTranscriptionHeader, other.transcriptionXTranscriptionHeader);
    take(transcriptionXTranscriptionResultHeader, other.transcriptionXTranscriptionResultHeader);
    take(transcriptionXTranscriptionLanguageHeader, other.transcriptionXTranscriptionLanguageHeader);
    take(transcriptionXPartialTranscriptionHeader, other.transcriptionXPartialTranscriptionHeader);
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

std::uint32_t ServerMessage::getOriginalMsgUid() const
{
    return xOriginalMsgUidHeader.empty() ? 0 : Utils::StringToUInt(xOriginalMsgUidHeader);
}

std::string ServerMessage::buildHeaderBlock() const
{
    std::string out;
    appendHeader(out, "From", fromHeader);
    appendHeader(out, "To", toHeader);
    appendHeader(out, "Date", dateHeader);
    appendHeader(out, "Subject", subjectHeader);
    appendHeader(out, "Message-Context", messageContextHeader);
    appendHeader(out, "Content-Duration", contentDurationHeader);
    appendHeader(out, "Content-Type", contentTypeHeader);
    appendHeader(out, "MIME-Version", mimeVersionHeader);
    appendHeader(out, "Message-ID", messageIdHeader);
    appendHeader(out, "Importance", importanceHeader);
    appendHeader(out, "Sensitivity", sensitivityHeader);
    appendHeader(out, "X-CNS-Messaging-Action", xCnsMessagingActionHeader);
    appendHeader(out, "X-Content-Pages", xContentPagesHeader);
    appendHeader(out, "X-Original-Msg-UID", xOriginalMsgUidHeader);
    appendHeader(out, "X-Transcription-State", xTranscriptionStateHeader);
    appendHeader(out, "X-CNS-Greeting-Type", xCnsGreetingTypeHeader);
    return out;
}

std::string ServerMessage::buildAttachmentHeaderBlock() const
{
    std::string out;
    appendHeader(out, "Content-ID", attContentIdHeader);
    appendHeader(out, "Content-Transfer-Encoding", attContentTransferEncodingHeader);
    appendHeader(out, "Content-Type", attContentTypeHeader);
    return out;
}

std::string ServerMessage::buildTranscriptionHeaderBlock() const
{
    std::string out;
    appendHeader(out, "Content-Type", transcriptionContentTypeHeader);
    appendHeader(out, "Content-Transfer-Encoding", transcriptionContentTransferEncodingHeader);
    appendHeader(out, "X-Transcription", transcriptionXTranscriptionHeader);
    appendHeader(out, "X-Transcription-result", transcriptionXTranscriptionResultHeader);
    appendHeader(out, "X-Transcription-language", transcriptionXTranscriptionLanguageHeader);
    appendHeader(out, "X-Partial-Transcription", transcriptionXPartialTranscriptionHeader);
    return out;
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
