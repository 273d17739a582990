#pragma once

#include <map>
#include <string>

namespace KorvelMessaging::Data {

// One body part of a multimedia message: content type, transfer encoding, identifying headers and
// content (as received, still encoded, or as to be sent, not yet encoded). A record with only a
// content type serves to name the files of attachments and thumbnails.
class KrMimePart {
public:
    KrMimePart() = default;
    KrMimePart(const KrMimePart&) = default;
    KrMimePart& operator=(const KrMimePart&) = default;
    virtual ~KrMimePart() = default;

    // Sets the content type and its lower-case form; exactly "audio/" (any case) becomes "audio/mp4".
    void setContentType(const std::string& value);
    const std::string& getContentType() const { return mContentType; }
    const std::string& getContentTypeLower() const { return mContentTypeLower; }
    const std::map<std::string, std::string>& getContentTypeParameters() const { return mContentTypeParameters; }
    void setContentTypeParameters(const std::map<std::string, std::string>& value) { mContentTypeParameters = value; }
    void setContentTypeParameter(const std::string& name, const std::string& value)
    {
        mContentTypeParameters[name] = value;
    }
    const std::string& getContentEncoding() const { return mContentEncoding; }
    void setContentEncoding(const std::string& value) { mContentEncoding = value; }
    const std::string& getContentId() const { return mContentId; }
    void setContentId(const std::string& value) { mContentId = value; }
    const std::string& getContentLocation() const { return mContentLocation; }
    void setContentLocation(const std::string& value) { mContentLocation = value; }
    const std::string& getContentSection() const { return mContentSection; }
    void setContentSection(const std::string& value) { mContentSection = value; }
    const std::string& getContentMessage() const { return mContentMessage; }
    void setContentMessage(const std::string& value) { mContentMessage = value; }
    const std::string& getData() const { return mData; }
    void setData(const std::string& value) { mData = value; }
    const std::map<std::string, std::string>& getHeaders() const { return mHeaders; }
    void setHeaders(const std::map<std::string, std::string>& value) { mHeaders = value; }
    void setHeader(const std::string& name, const std::string& value) { mHeaders[name] = value; }

    // The content type without its parameters (up to the first ";").
    std::string getMimeType() const;
    std::string getMimeTypeLower() const;

    bool isImage() const;
    bool isAudio() const;
    bool isVideo() const;
    bool isVcard() const;
    bool isText() const;
    bool isBmp() const;
    bool isWav() const;
    bool isMpegAudio() const;
    bool isMpeg4Video() const;

    // The ending of the local file name of content of this type ("_Image.jpg", "_Audio.amr", …);
    // the flag names an image's thumbnail. A subtype that could not safely end a file name gives
    // ".data".
    std::string getFileName(bool thumbnail) const;
    // The content decoded by its transfer encoding ("base64" or "quoted-printable", exactly so
    // written); any other encoding leaves it as it is.
    std::string getDecodedData() const;
    // Header lines and body, lines ended by lineEnd; nothing follows the body.
    std::string render(const std::string& lineEnd);
    std::string toString() const;

    // The transfer encoding for text sent as it is: "7bit" for ASCII in lines of at most 998
    // bytes, "base64" for anything else.
    static std::string textTransferEncoding(const std::string& text);

private:
    bool contains(const char* text) const;
    bool beginsWith(const char* text) const;
    // "." and the subtype after the 6-character major type, or ".data".
    std::string subtypeExtension() const;

    std::string mContentType;
    std::string mContentTypeLower;
    std::map<std::string, std::string> mContentTypeParameters;
    std::string mContentEncoding;
    std::string mContentId;
    std::string mContentLocation;
    std::string mContentSection;
    std::string mContentMessage;
    std::string mData;
    std::map<std::string, std::string> mHeaders;
};

} // namespace KorvelMessaging::Data
