// The Base64 body of a MIME part, as both libraries decode audio and pictures: the one-pass decoder
// must give exactly the bytes mimetic's decoder gives for any body.

#include "common/MimeBase64.h"

#include <mimetic/mimetic.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string expected;
    mimetic::Base64::Decoder decoder;
    mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(expected));
    if (Korvel::Shared::DecodeMimeBase64(body) != expected)
        std::abort();
    return 0;
}
