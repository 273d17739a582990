#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include <map>
#include <string>

namespace KorvelVisualVoicemail::Data {

// One body part of a fetched MIME message: its content type, transfer encoding, chosen headers and
// its body still in its transfer encoding.
class KORVEL_VVM_INTERNAL_API KrMimePart {
public:
    KrMimePart() = default;
    KrMimePart(const KrMimePart&) = default;
    KrMimePart& operator=(const KrMimePart&) = default;
    virtual ~KrMimePart() = default;

    // A bare "audio/" (any case) is taken as "audio/mp4".
    void setContentType(const std::string& text);
    void setContentEncoding(const std::string& text) { contentEncoding = text; }
    void setBody(const std::string& bytes) { body = bytes; }
    void setHeader(const std::string& name, const std::string& value) { headers[name] = value; }

    // The value stored under exactly name, or "".
    std::string getHeader(const std::string& name) const;
    // The lower-case content type up to its first ";".
    std::string getMediaType() const;
    std::string getMimeType() const { return getMediaType(); }

    const std::string& getContentType() const { return contentType; }
    const std::string& getContentTypeLower() const { return contentTypeLower; }
    const std::string& getContentEncoding() const { return contentEncoding; }
    const std::string& getBody() const { return body; }
    const std::map<std::string, std::string>& getHeaders() const { return headers; }

    // The body decoded by its transfer encoding (base64 or quoted-printable; anything else as is).
    // Throws MimeUtils::ParseError, and nothing else, when the decoder gives up on the bytes.
    std::string decodeBody() const;
    std::string toString() const;

private:
    std::string contentType;
    std::string contentTypeLower;
    std::string contentEncoding;
    std::string body;
    std::map<std::string, std::string> headers;
};

} // namespace KorvelVisualVoicemail::Data
