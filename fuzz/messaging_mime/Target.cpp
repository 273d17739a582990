// A multimedia message's body part as the messaging library takes it from a server: its content
// type (the input's first line) with the file names and kinds made from it, its transfer encoding
// (the second line) and its content (the rest), decoded and rendered back. The cloud store's media
// helpers read the same content type. Property: a file name made from a server's content type never
// names another folder or file ("/", "\", NUL or "..").

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/nim/MediaUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void expectSafeFileName(const std::string& name, const std::string& contentType)
{
    const bool unsafe = name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                        name.find('\0') != std::string::npos || name.find("..") != std::string::npos;
    if (unsafe) {
        std::fprintf(stderr, "unsafe file name \"%s\" from content type \"%s\"\n", name.c_str(), contentType.c_str());
        std::abort();
    }
}

// The next line of the input (without its "\n"), or the rest when no line end follows.
std::string nextLine(const std::string& input, std::size_t& at)
{
    const std::size_t end = input.find('\n', at);
    const std::string line = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? input.size() : end + 1;
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelMessaging::Data::KrMimePart;
    using KorvelMessaging::Utils::MediaUtils;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const std::string contentType = nextLine(input, at);
    const std::string encoding = nextLine(input, at);
    const std::string content = input.substr(at);

    KrMimePart part;
    part.setContentType(contentType);
    for (const bool thumbnail : {false, true}) {
        expectSafeFileName(part.getFileName(thumbnail), contentType);
        expectSafeFileName(MediaUtils::getFileName(contentType, thumbnail), contentType);
    }
    (void)MediaUtils::getMediaType(contentType);
    (void)part.getMimeType();
    (void)part.getMimeTypeLower();
    (void)part.isImage();
    (void)part.isAudio();
    (void)part.isVideo();
    (void)part.isVcard();
    (void)part.isText();
    (void)part.isBmp();
    (void)part.isWav();
    (void)part.isMpegAudio();
    (void)part.isMpeg4Video();

    part.setContentEncoding(encoding);
    part.setData(content);
    (void)part.getDecodedData();
    (void)part.render("\r\n");
    (void)part.toString();
    (void)KrMimePart::textTransferEncoding(content);
    return 0;
}
