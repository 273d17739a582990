#include "common/MimeBase64.h"

#include <mimetic/mimetic.h>

#include <array>
#include <iterator>

namespace Korvel::Shared {

namespace {

constexpr signed char LineBreak = -2;
constexpr signed char Other = -1;

constexpr std::array<signed char, 256> valueTable()
{
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = Other;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    table['\r'] = LineBreak;
    table['\n'] = LineBreak;
    return table;
}

constexpr std::array<signed char, 256> Values = valueTable();

std::string decodeWithMimetic(const std::string& body)
{
    std::string decoded;
    decoded.reserve(body.size() / 4 * 3 + 3);
    mimetic::Base64::Decoder decoder;
    mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(decoded));
    return decoded;
}

} // namespace

std::string DecodeMimeBase64(const std::string& body)
{
    std::string decoded(body.size() / 4 * 3 + 3, '\0');
    std::size_t out = 0;
    unsigned group = 0;
    int held = 0; // characters in the group
    std::size_t at = 0;
    const std::size_t size = body.size();
    for (; at < size; ++at) {
        const signed char value = Values[static_cast<unsigned char>(body[at])];
        if (value >= 0) {
            group = group << 6 | static_cast<unsigned>(value);
            if (++held == 4) {
                decoded[out++] = static_cast<char>(group >> 16);
                decoded[out++] = static_cast<char>(group >> 8);
                decoded[out++] = static_cast<char>(group);
                group = 0;
                held = 0;
            }
        } else if (value != LineBreak) {
            break;
        }
    }
    // The padding: "=" after two or three characters of the last group, then nothing but line
    // breaks; or no padding at all.
    int padding = 0;
    while (at < size && body[at] == '=' && padding < 2) {
        ++padding;
        ++at;
    }
    while (at < size && Values[static_cast<unsigned char>(body[at])] == LineBreak)
        ++at;
    if (at != size || (padding > 0 && held + padding != 4))
        return decodeWithMimetic(body);
    if (held == 2) {
        decoded[out++] = static_cast<char>(group >> 4);
    } else if (held == 3) {
        decoded[out++] = static_cast<char>(group >> 10);
        decoded[out++] = static_cast<char>(group >> 2);
    }
    decoded.resize(out);
    return decoded;
}

} // namespace Korvel::Shared
