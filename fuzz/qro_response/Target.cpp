// A messaging back-end answer body: the masking of its login token (run on every body before it is
// logged), its JSON parse into the answer's fields, and the answer written back as text.

#include "messaging/qro/QroResponse.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelMessaging::Qro::QroResponse;
    const std::string body(reinterpret_cast<const char*>(data), size);

    (void)QroResponse::maskLoginToken(body);
    QroResponse response;
    response.parse(body);
    (void)response.toString();
    (void)response.isStatusOk();
    (void)response.isQroUser();
    return 0;
}
