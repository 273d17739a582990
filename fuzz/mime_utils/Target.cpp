// The MIME helpers of the voicemail library on a FETCH answer: the FETCH line's uid, flags and size,
// named headers, the body parts (one level into multipart/mixed) and their decoded bodies.

#include "voicemail/api/MimeUtils.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelVisualVoicemail::MimeUtils;
    const std::string response(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = {"Content-Type", "Content-Transfer-Encoding", "Content-Duration",
                                            "X-Transcription-result", "Date", "From"};

    (void)MimeUtils::GetMessageStatusHeaders(response);
    const auto headers = MimeUtils::GetHeaders(response, names);
    for (const auto& part : MimeUtils::GetAttachmentList(response, names)) {
        (void)part.decodeBody();
        (void)part.toString();
    }
    for (const char* encoding : {"base64", "quoted-printable"}) {
        std::map<std::string, std::string> given = headers;
        given["Content-Transfer-Encoding"] = encoding;
        (void)MimeUtils::GetMimePart(response, given).decodeBody();
    }
    return 0;
}
