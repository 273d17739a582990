#include "voicemail/api/KrMimePart.h"

#include "common/MimeBase64.h"
#include "voicemail/api/MimeUtils.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <mimetic/mimetic.h>

#include <algorithm>
#include <iterator>

namespace KorvelVisualVoicemail::Data {
namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
    return text;
}

} // namespace

void KrMimePart::setContentType(const std::string& text)
{
    const std::string lowered = lower(text);
    if (lowered == "audio/") {
        contentType = contentTypeLower = "audio/mp4";
        return;
    }
    contentType = text;
    contentTypeLower = lowered;
}

std::string KrMimePart::getHeader(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string KrMimePart::getMediaType() const
{
    return contentTypeLower.substr(0, contentTypeLower.find(';'));
}

std::string KrMimePart::decodeBody() const
{
    std::string decoded;
    // The body is a server's bytes: whatever the decoder gives up with leaves here as the one
    // error of a message that cannot be read.
    try {
        if (VisualVoicemailUtils::EqualsIgnoreCase(contentEncoding, "base64"))
            return Korvel::Shared::DecodeMimeBase64(body);
        if (VisualVoicemailUtils::EqualsIgnoreCase(contentEncoding, "quoted-printable")) {
            mimetic::QP::Decoder decoder;
            mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(decoded));
            return decoded;
        }
    } catch (const std::exception& e) {
        throw MimeUtils::ParseError(std::string("MIME body not decoded: ") + e.what());
    }
    return body;
}

std::string KrMimePart::toString() const
{
    std::string text = "[contentType=" + contentType + "][contentTypeLower=" + contentTypeLower
        + "][contentEncoding=" + contentEncoding + "][headers=[";
    bool first = true;
    for (const auto& [name, value] : headers) {
        if (!first)
            text += ",";
        first = false;
        text += name + "=" + value;
    }
    return text + "]]";
}

} // namespace KorvelVisualVoicemail::Data
