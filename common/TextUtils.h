#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Korvel::Shared {

// Text helpers that both libraries use in their own utility classes.
class TextUtils {
public:
    TextUtils() = delete;

    // Both texts lower-cased byte by byte (the C library's mapping), then compared.
    static bool EqualsIgnoreCase(std::string left, std::string right);
    static bool StartsWithIgnoreCase(const std::string& text, const std::string& prefix);
    // Every line feed written as "\n" and every carriage return as "\r" (two characters each).
    static std::string EscapeLineBreaks(const std::string& text);
    // Every CR LF pair replaced by one LF.
    static std::string NormalizeLineEndings(const std::string& text);
    // The text after the n-th (1 or more) occurrence of `open` up to the next `close` after it;
    // empty when either is missing.
    static std::string GetTextBetween(const std::string& text, const std::string& open, const std::string& close, int n);
    // The text for a log line: printable bytes as they are, LF as "\n", CR as "\r", any other byte as
    // ".". With `cut`, from the 500th such other byte on the output says ">>>>>>> SKIPPING <<<<<<<"
    // and stays silent until a CR that starts a MIME part boundary ("\r\n------=_Part_"), so binary
    // audio or images do not flood the log while the part headers around them stay readable.
    static std::string ToPrintable(const std::string& text, bool cut);
    // The pieces between occurrences of the delimiter, empty pieces left out; with maxParts of 1 or
    // more the last allowed piece takes the rest of the text. maxParts 0 means no maximum.
    static std::vector<std::string> Split(const std::string& text, const std::string& delimiter,
                                          std::size_t maxParts = 0);
    // "[key=value<sep>key=value]" in key order.
    static std::string MapToString(const std::map<std::string, std::string>& map, const std::string& separator);
};

} // namespace Korvel::Shared
