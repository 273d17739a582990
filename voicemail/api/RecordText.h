#pragma once

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Data {

// Pieces of the records' one-line text forms ("[name=value]" runs).
namespace RecordText {

// A time in seconds since 1970: the decimal number and, when it is not 0, "," and the same instant
// in UTC as "YYYY-MM-DD hh:mm:ss". So 86400 gives "86400,1970-01-02 00:00:00" and 0 gives "0".
std::string time(std::uint64_t secs);

inline const char* flag(bool value)
{
    return value ? "1" : "0";
}

// A record's text with more "[name=value]" pairs put before its closing "]": a text ending
// "...][x=1]" and the pairs "][uid=7" give "...][x=1][uid=7]".
std::string extend(std::string text, const std::string& pairs);

} // namespace RecordText

} // namespace KorvelVisualVoicemail::Data
