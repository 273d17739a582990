#include "common/TextUtils.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace Korvel::Shared {

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7f;
}

} // namespace


bool TextUtils::EqualsIgnoreCase(std::string left, std::string right)
{
    return lower(std::move(left)) == lower(std::move(right));
}

bool TextUtils::StartsWithIgnoreCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

std::string TextUtils::EscapeLineBreaks(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string TextUtils::NormalizeLineEndings(const std::string& text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        normal += text[i];
    }
    return normal;
}

std::string TextUtils::GetTextBetween(const std::string& text, const std::string& open, const std::string& close,
                                      int n)
{
    if (n < 1 || open.empty())
        return {};
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t found = text.find(open, start);
        if (found == std::string::npos)
            return {};
        start = found + open.size();
    }
    const std::size_t end = text.find(close, start);
    if (end == std::string::npos)
        return {};
    return text.substr(start, end - start);
}

std::string TextUtils::ToPrintable(const std::string& text, bool cut)
{
    static constexpr std::string_view Skipping = ">>>>>>> SKIPPING <<<<<<<";
    static constexpr std::string_view PartBoundary = "\r\n------=_Part_";
    static constexpr std::size_t SkipFrom = 500;
    std::string printable;
    printable.reserve(text.size());
    std::size_t others = 0;
    bool skipping = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (skipping) {
            if (c == '\r' && text.compare(i, PartBoundary.size(), PartBoundary) == 0) {
                skipping = false;
            } else {
                if (c != '\r' && c != '\n' && !isPrintable(c))
                    ++others;
                continue;
            }
        }
        if (c == '\n') {
            printable += "\\n";
        } else if (c == '\r') {
            printable += "\\r";
        } else if (isPrintable(c)) {
            printable += static_cast<char>(c);
        } else if (cut && ++others >= SkipFrom) {
            printable += Skipping;
            skipping = true;
        } else {
            printable += '.';
        }
    }
    return printable;
}

std::vector<std::string> TextUtils::Split(const std::string& text, const std::string& delimiter,
                                          std::size_t maxParts)
{
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(delimiter, start);
        if (maxParts >= 1 && pieces.size() + 1 == maxParts)
            end = std::string::npos;
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        if (end == std::string::npos)
            break;
        start = end + delimiter.size();
        if (start >= text.size())
            break;
    }
    return pieces;
}

std::string TextUtils::MapToString(const std::map<std::string, std::string>& map, const std::string& separator)
{
    std::string text = "[";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first)
            text += separator;
        first = false;
        text += key + "=" + value;
    }
    return text + "]";
}

} // namespace Korvel::Shared
