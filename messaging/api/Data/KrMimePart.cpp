#include "messaging/api/Data/KrMimePart.h"

#include "common/MimeBase64.h"

#include <Poco/String.h>

#include <mimetic/codec/base64.h>
#include <mimetic/codec/code.h>
#include <mimetic/codec/qp.h>

#include <iterator>

namespace KorvelMessaging::Data {

namespace {

// Lines of text sent as "7bit" are at most this long, line end not counted.
constexpr size_t MaxSevenBitLine = 998;
// Base64 bodies are written in lines of this many characters.
constexpr int Base64LineLength = 76;

std::string beforeSemicolon(const std::string& text)
{
    return text.substr(0, text.find(';'));
}

// A subtype may end a file name only as letters, digits, ".", "+" and "-", and without "..", so a
// type from a server never names a path of its own. It follows a ".": a leading "." would make one.
bool isSafeSubtype(const std::string& subtype)
{
    if (subtype.empty() || subtype.front() == '.' || subtype.find("..") != std::string::npos)
        return false;
    for (char c : subtype) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

void KrMimePart::setContentType(const std::string& value)
{
    std::string lower = Poco::toLower(value);
    if (lower == "audio/") {
        mContentType = "audio/mp4";
        mContentTypeLower = "audio/mp4";
        return;
    }
    mContentType = value;
    mContentTypeLower = std::move(lower);
}

std::string KrMimePart::getMimeType() const { return beforeSemicolon(mContentType); }
std::string KrMimePart::getMimeTypeLower() const { return beforeSemicolon(mContentTypeLower); }

bool KrMimePart::contains(const char* text) const { return mContentTypeLower.find(text) != std::string::npos; }
bool KrMimePart::beginsWith(const char* text) const { return mContentTypeLower.rfind(text, 0) == 0; }

bool KrMimePart::isImage() const
{
    return contains("image/jpeg") || contains("image/jpg") || contains("image/png") || contains("image/bmp")
        || contains("image/x-ms-bmp") || contains("image/gif") || beginsWith("image/");
}

bool KrMimePart::isAudio() const
{
    return contains("audio/amr") || contains("application/ogg") || contains("audio/mp4") || contains("audio/mpeg")
        || isWav() || beginsWith("audio/");
}

bool KrMimePart::isVideo() const { return contains("video/mp4") || contains("video/mpeg-4") || beginsWith("video/"); }
bool KrMimePart::isVcard() const { return contains("text/x-vcard") || contains("text/vcard"); }
bool KrMimePart::isText() const { return contains("text/plain"); }
bool KrMimePart::isBmp() const { return contains("image/bmp") || contains("image/x-ms-bmp"); }
bool KrMimePart::isWav() const { return contains("audio/x-wav") || contains("audio/wav"); }
bool KrMimePart::isMpegAudio() const { return contains("audio/mpeg"); }
bool KrMimePart::isMpeg4Video() const { return contains("video/mpeg-4"); }

std::string KrMimePart::subtypeExtension() const
{
    const std::string mimeType = getMimeTypeLower();
    const std::string subtype = mimeType.size() > 6 ? mimeType.substr(6) : std::string();
    return isSafeSubtype(subtype) ? "." + subtype : ".data";
}

std::string KrMimePart::getFileName(bool thumbnail) const
{
    if (isImage()) {
        const std::string stem = thumbnail ? "_Thumbnail" : "_Image";
        if (contains("image/jpeg") || contains("image/jpg"))
            return stem + ".jpg";
        if (contains("image/png"))
            return stem + ".png";
        if (isBmp())
            return stem + ".bmp";
        if (contains("image/gif"))
            return stem + ".gif";
        return stem + subtypeExtension();
    }
    if (isAudio()) {
        if (contains("audio/amr"))
            return "_Audio.amr";
        if (contains("application/ogg"))
            return "_Audio.ogg";
        if (contains("audio/mp4"))
            return "_Audio.mp4";
        if (isMpegAudio())
            return "_Audio.mpeg";
        if (isWav())
            return "_Audio.wav";
        return "_Audio" + subtypeExtension();
    }
    if (isVcard())
        return "_Contact.vcf";
    if (isVideo()) {
        if (contains("video/mp4"))
            return "_Video.mp4";
        if (isMpeg4Video())
            return "_Video.mov";
        return "_Video" + subtypeExtension();
    }
    return "_Data.data";
}

std::string KrMimePart::getDecodedData() const
{
    std::string out;
    if (mContentEncoding == "base64")
        return Korvel::Shared::DecodeMimeBase64(mData);
    if (mContentEncoding == "quoted-printable") {
        mimetic::QP::Decoder decoder;
        mimetic::decode(mData.begin(), mData.end(), decoder, std::back_inserter(out));
        return out;
    }
    return mData;
}

std::string KrMimePart::render(const std::string& lineEnd)
{
    std::string out;
    if (mContentTypeLower == "text/plain")
        out += "Content-Type: " + mContentType + "; charset=" + mContentTypeParameters["charset"] + lineEnd;
    else
        out += "Content-Type: " + mContentType + lineEnd;
    if (!mData.empty())
        out += "Content-Length: " + std::to_string(mData.size()) + lineEnd;
    out += "Content-Transfer-Encoding: " + mContentEncoding + lineEnd;
    for (const auto& header : mHeaders)
        out += header.first + ": " + header.second + lineEnd;

    // Text and contact cards go as they are unless declared base64; a body declared base64 is
    // always written so, whatever its type.
    const bool textual = isText() || isVcard();
    if (mContentEncoding == "base64") {
        out += lineEnd;
        mimetic::Base64::Encoder encoder(Base64LineLength);
        mimetic::encode(mData.begin(), mData.end(), encoder, std::back_inserter(out));
    } else if (textual || mContentEncoding == "binary") {
        out += lineEnd + mData;
    }
    return out;
}

std::string KrMimePart::toString() const
{
    return "[contentType=" + mContentType + "][contentTypeLower=" + mContentTypeLower + "][contentEncoding="
        + mContentEncoding + "][contentId=" + mContentId + "][contentLocation=" + mContentLocation
        + "][contentSection=" + mContentSection + "][contentMessage=" + mContentMessage + "]";
}

std::string KrMimePart::textTransferEncoding(const std::string& text)
{
    size_t lineLength = 0;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return "base64";
        if (c == '\n' || c == '\r') {
            lineLength = 0;
            continue;
        }
        if (++lineLength > MaxSevenBitLine)
            return "base64";
    }
    return "7bit";
}

} // namespace KorvelMessaging::Data
