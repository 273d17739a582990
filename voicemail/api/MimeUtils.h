#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrMimePart.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace mimetic {
class MimeEntity;
}

namespace KorvelVisualVoicemail {

// Picks IMAP FETCH answers apart: the uid, flags and literal size of the FETCH line, chosen header
// values, and the body parts of a multipart message (parsed with mimetic).
class KORVEL_VVM_INTERNAL_API MimeUtils {
public:
    MimeUtils() = delete;

    static const std::string KeyUid;   // "__KEYUID__"
    static const std::string KeyFlags; // "__KEYFLAGS__"
    static const std::string KeySize;  // "__KEYSIZE__"

    // The uid, flags and size of the first FETCH line; empty when the text has no such line.
    static std::map<std::string, std::string> GetMessageStatusHeaders(const std::string& response);
    // The value of the UID item of a FETCH line ("* 3 FETCH (FLAGS (\Seen) UID 12 BODY[] {40}"),
    // wherever it stands among the items; "" when the line names none. Only the items of the list
    // itself count: a UID inside a nested list, a section ("BODY[HEADER.FIELDS (UID)]") or a quoted
    // string is none.
    static std::string GetFetchUid(const std::string& line);
    // The values of the named headers among the CRLF-separated lines of text (exact case, ": ").
    static std::map<std::string, std::string> GetHeaders(const std::string& text,
                                                         const std::vector<std::string>& names);
    // A message that mimetic cannot read (it gave up with an exception of its own).
    class ParseError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The parts of the MIME message after the first line of response, one level into multipart/mixed.
    // Throws ParseError, and nothing else, when the message cannot be read.
    static std::vector<Data::KrMimePart> GetAttachmentList(const std::string& response,
                                                           const std::vector<std::string>& names);
    static Data::KrMimePart GetMimePart(const mimetic::MimeEntity& entity, const std::vector<std::string>& names);
    // One raw fetched part (its body after the first CRLF), with headers known beforehand.
    static Data::KrMimePart GetMimePart(const std::string& partData, const std::map<std::string, std::string>& headers);
};

} // namespace KorvelVisualVoicemail
