#include "voicemail/api/MimeUtils.h"

#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <mimetic/mimetic.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace KorvelVisualVoicemail {
namespace {

const std::string LineEnd = "\r\n";
const std::string PartBoundaryStart = "\r\n------=_Part_";

// The text between the first `open` and the next `close`; empty when either is missing.
std::string between(const std::string& text, const std::string& open, const std::string& close)
{
    return VisualVoicemailUtils::GetTextBetween(text, open, close, 1);
}

bool isItemEnd(char c)
{
    return c == ' ' || c == ')' || c == '\r' || c == '\n';
}

} // namespace

const std::string MimeUtils::KeyUid = "__KEYUID__";
const std::string MimeUtils::KeyFlags = "__KEYFLAGS__";
const std::string MimeUtils::KeySize = "__KEYSIZE__";

std::map<std::string, std::string> MimeUtils::GetMessageStatusHeaders(const std::string& response)
{
    std::map<std::string, std::string> result;
    const std::size_t star = response.find('*');
    if (star == std::string::npos)
        return result;
    const std::size_t end = response.find(LineEnd, star + 1);
    if (end == std::string::npos)
        return result;
    const std::string line = response.substr(star + 1, end - star - 1);
    if (line.empty())
        return result;
    const std::string uid = GetFetchUid(line);
    const std::string flags = between(line, "FLAGS (", ")");
    result[KeyUid] = uid;
    result[KeyFlags] = flags;
    result[KeySize] = between(line, "{", "}");
    Log::debug("MimeUtils::GetMessageStatusHeaders: uidStr = " + uid);
    Log::debug("MimeUtils::GetMessageStatusHeaders: flagsStr = " + flags);
    return result;
}

std::string MimeUtils::GetFetchUid(const std::string& line)
{
    // One pass over the item list, no deeper than its own level: nested lists, sections and
    // quoted strings are stepped over, whatever they hold.
    std::size_t at = line.find('(');
    if (at == std::string::npos)
        return {};
    ++at;
    int depth = 1;    // lists open, the item list itself included
    int brackets = 0; // sections open
    bool itemStart = true;
    while (at < line.size() && depth > 0) {
        const char c = line[at];
        if (c == '"') {
            for (++at; at < line.size() && line[at] != '"'; ++at)
                if (line[at] == '\\')
                    ++at;
            ++at;
            itemStart = false;
        } else if (c == '[' || c == ']') {
            brackets = c == '[' ? brackets + 1 : std::max(0, brackets - 1);
            ++at;
            itemStart = false;
        } else if (c == '(' || c == ')') {
            if (brackets == 0)
                depth += c == '(' ? 1 : -1;
            ++at;
            itemStart = c == '(';
        } else if (c == ' ') {
            ++at;
            itemStart = true;
        } else if (itemStart && depth == 1 && brackets == 0 && line.size() - at > 4
                   && std::toupper(static_cast<unsigned char>(line[at])) == 'U'
                   && std::toupper(static_cast<unsigned char>(line[at + 1])) == 'I'
                   && std::toupper(static_cast<unsigned char>(line[at + 2])) == 'D' && line[at + 3] == ' ') {
            const std::size_t start = at + 4;
            std::size_t end = start;
            while (end < line.size() && !isItemEnd(line[end]))
                ++end;
            return line.substr(start, end - start);
        } else {
            ++at;
            itemStart = false;
        }
    }
    return {};
}

std::map<std::string, std::string> MimeUtils::GetHeaders(const std::string& text, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> result;
    for (const std::string& line : VisualVoicemailUtils::Split(text, LineEnd, 0)) {
        for (const std::string& name : names) {
            if (line.size() >= name.size() + 2 && line.compare(0, name.size(), name) == 0
                && line.compare(name.size(), 2, ": ") == 0)
                result[name] = line.substr(name.size() + 2);
        }
    }
    return result;
}

Data::KrMimePart MimeUtils::GetMimePart(const mimetic::MimeEntity& entity, const std::vector<std::string>& names)
{
    Data::KrMimePart part;
    const mimetic::Header& header = entity.header();
    for (const std::string& name : names) {
        if (header.hasField(name) && !header.field(name).value().empty())
            part.setHeader(name, header.field(name).value());
    }
    part.setContentType(header.hasField("Content-Type") ? header.field("Content-Type").value() : std::string());
    part.setContentEncoding(header.hasField("Content-Transfer-Encoding")
                                ? header.field("Content-Transfer-Encoding").value()
                                : std::string());
    std::string body = entity.body();
    const std::size_t cut = body.find(PartBoundaryStart);
    if (cut != std::string::npos)
        body.erase(cut);
    part.setBody(body);
    Log::debug("MimeUtils::GetMimePart: mime part = " + part.toString());
    return part;
}

std::vector<Data::KrMimePart> MimeUtils::GetAttachmentList(const std::string& response,
                                                           const std::vector<std::string>& names)
{
    std::vector<Data::KrMimePart> parts;
    const std::size_t first = response.find(LineEnd);
    if (first == std::string::npos)
        return parts;
    const std::string message = response.substr(first + LineEnd.size());
    if (Log::debugEnabled())
        Log::debug("MimeUtils::GetAttachmentList: attachmentData = " + VisualVoicemailUtils::ToPrintable(message, true));

    // mimetic is a parser of outside bytes that may give up on them with any exception (a
    // malformed multipart makes it throw std::length_error): nothing of it leaves this function.
    try {
        std::istringstream stream(message);
        mimetic::MimeEntity entity;
        entity.load(stream);
        for (const mimetic::MimeEntity* part : entity.body().parts()) {
            Log::debug("MimeUtils::GetAttachmentList: processing part");
            if (!part->header().hasField("Content-Type"))
                continue;
            const std::string type = part->header().field("Content-Type").value();
            Log::debug("MimeUtils::GetAttachmentList: has content type = " + type);
            if (type.find("multipart/mixed") != std::string::npos) {
                for (const mimetic::MimeEntity* sub : part->body().parts())
                    parts.push_back(GetMimePart(*sub, names));
            } else {
                parts.push_back(GetMimePart(*part, names));
            }
        }
    } catch (const std::exception& e) {
        Log::error(std::string("MimeUtils::GetAttachmentList: message not parsed: ") + e.what());
        throw ParseError(std::string("MIME message not parsed: ") + e.what());
    } catch (...) {
        Log::error("MimeUtils::GetAttachmentList: message not parsed");
        throw ParseError("MIME message not parsed");
    }
    return parts;
}

Data::KrMimePart MimeUtils::GetMimePart(const std::string& partData, const std::map<std::string, std::string>& headers)
{
    Data::KrMimePart part;
    const std::size_t first = partData.find(LineEnd);
    if (first != std::string::npos) {
        for (const auto& [name, value] : headers) {
            if (name == "Content-Type")
                part.setContentType(value);
            else if (name == "Content-Transfer-Encoding")
                part.setContentEncoding(value);
        }
        const std::string body = partData.substr(first + LineEnd.size());
        if (Log::debugEnabled())
            Log::debug("MimeUtils::GetMimePart: partData = " + VisualVoicemailUtils::ToPrintable(body, true));
        part.setBody(body);
    }
    Log::debug("MimeUtils::GetMimePart: mime part = " + part.toString());
    return part;
}

} // namespace KorvelVisualVoicemail
