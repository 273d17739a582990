#pragma once

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

// Numbers kept as decimal text in the store's rows and received as text from the servers. The
// reads never throw: a text that holds no number, or one out of range, gives the caller's default.
namespace KorvelMessaging::Utils::DecimalText {

// Read like the standard string-to-integer conversion: leading blanks and one sign accepted, then
// digits up to the first other character. False when there is no digit or the value does not fit
// a signed 32-bit number.
inline bool parseInt(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    const char* digits = begin + ((*begin == '+' || *begin == '-') ? 1 : 0);
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    errno = 0;
    const long long parsed = std::strtoll(begin, nullptr, 10);
    if (errno != 0 || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The signed 32-bit value of text, or defaultValue when it holds none.
inline int toInt(const std::string& text, int defaultValue)
{
    int value = 0;
    return parseInt(text, value) ? value : defaultValue;
}

// Decimal text to an unsigned 32-bit number: leading blanks, digits up to the first other
// character; no digit (a sign included), or a value beyond 32 bits, reads as 0.
inline uint32_t toUInt32(const std::string& text)
{
    const char* begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (!std::isdigit(static_cast<unsigned char>(*begin)))
        return 0;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, nullptr, 10);
    if (errno != 0 || value > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<uint32_t>(value);
}

} // namespace KorvelMessaging::Utils::DecimalText
