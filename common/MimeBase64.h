#pragma once

#include <string>

namespace Korvel::Shared {

// The Base64 body of a MIME part decoded as mimetic's decoder decodes it, the bytes of the common
// form taken four characters to three in one pass: the alphabet in lines of any length ending in
// CR LF or LF, at most two "=" at the end, an unfinished last group read as padded. A body in any
// other form (other bytes between the characters, "=" before the end) goes through mimetic's own
// decoder, so every body decodes to exactly the bytes it did.
std::string DecodeMimeBase64(const std::string& body);

} // namespace Korvel::Shared
