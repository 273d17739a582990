// The one-pass decoder of MIME Base64 bodies gives the bytes mimetic's decoder gives, for bodies in
// the common form and for every other form it hands on.
#include "common/MimeBase64.h"

#include <gtest/gtest.h>
#include <mimetic/mimetic.h>

#include <iterator>
#include <string>

namespace {

// Holds the project's decoder against mimetic's, which serves as the reference. The first test
// goes through hand-written bodies, well formed and malformed; the second encodes generated bytes
// with mimetic and expects them back unchanged, with the line breaks as encoded and again as CR
// LF.
std::string mimeticDecode(const std::string& body)
{
    std::string out;
    mimetic::Base64::Decoder decoder;
    mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(out));
    return out;
}

std::string mimeticEncode(const std::string& bytes, int lineLength)
{
    std::string out;
    mimetic::Base64::Encoder encoder(lineLength);
    mimetic::encode(bytes.begin(), bytes.end(), encoder, std::back_inserter(out));
    return out;
}

TEST(MimeBase64, DecodesAsMimeticDoes)
{
    // A case with empty `bytes` and no flag, such as "QU JD", is compared with mimetic's answer
    // only. The flag is for bodies like "\r\n\r\n", where an empty result is itself the expected
    // value.
    struct Case {
        const char* what;
        std::string body;
        std::string bytes;
        bool decodesToNothing = false; // else an empty `bytes` leaves mimetic's answer the only reference
    };
    const Case cases[] = {
        {"empty", "", "", true},
        {"one group", "QUJD", "ABC"},
        {"two padding", "QQ==", "A"},
        {"one padding", "QUI=", "AB"},
        {"padding then CR LF", "QUI=\r\n", "AB"},
        {"unfinished group of two", "QUJDRA", "ABCD"},
        {"unfinished group of three", "QUJDREU", "ABCDE"},
        {"a lone last character", "QUJDR", "ABC"},
        {"lines with LF", "QUJD\nREVG\n", "ABCDEF"},
        {"lines with CR LF, a group across the break", "QUJ\r\nDREVG\r\n", "ABCDEF"},
        {"only line breaks", "\r\n\r\n", "", true},
        {"high bits", "/+8A", std::string("\xff\xef\x00", 3)},
        {"a space inside", "QU JD", ""},
        {"a tab and a space after padding", "QQ==\t ", ""},
        {"padding in the middle", "QQ==QUJD", ""},
        {"three padding", "QQ===", ""},
        {"padding after one character", "Q===", ""},
        {"padding after a whole group", "QUJD=", ""},
        {"padding after two of a group, one only", "QQ=", ""},
        {"padding not followed by the rest", "QUI=x", ""},
        {"bytes above 127", "QU\xc3\xa9JD\xff", ""},
        {"a NUL", std::string("QU\0JD", 5), ""},
        {"a dash line as in a MIME boundary", "QUJD\r\n--b--\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string decoded = Korvel::Shared::DecodeMimeBase64(c.body);
        EXPECT_EQ(decoded, mimeticDecode(c.body));
        if (!c.bytes.empty() || c.decodesToNothing)
            EXPECT_EQ(decoded, c.bytes);
    }
}

TEST(MimeBase64, CarriesAnyBytesInTheLinesMailIsWrittenIn)
{
    std::string bytes;
    // The i / 7 term keeps the pattern from repeating every 256 bytes, so a lost or moved block
    // would show.
    for (int i = 0; i < 102400 + 2; ++i)
        bytes += static_cast<char>((i * 131 + i / 7) % 256);
    // Sizes 0 to 3 cover every remainder of a 3-byte group. 57 bytes make 76 characters, exactly
    // one line of the longest length used, and 58 make 80, which runs into a second line.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(57),
                             std::size_t(58), bytes.size()})
        for (int lineLength : {0, 64, 76}) {
            SCOPED_TRACE("size " + std::to_string(size) + ", line " + std::to_string(lineLength));
            const std::string body = mimeticEncode(bytes.substr(0, size), lineLength);
            EXPECT_EQ(Korvel::Shared::DecodeMimeBase64(body), bytes.substr(0, size));
            // The same body with each LF turned into CR LF and one more line break at the end,
            // which must add no bytes.
            std::string crlf;
            for (char c : body)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            EXPECT_EQ(Korvel::Shared::DecodeMimeBase64(crlf + "\r\n"), bytes.substr(0, size));
        }
}

} // namespace
