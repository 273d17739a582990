#include "outside/KorvelCommon/Ct/ImapFraming.h"

#include <limits>

namespace KorvelCommon::Ct::ImapFraming {

std::string_view withoutLineEnd(std::string_view response)
{
    if (!response.empty() && response.back() == '\n')
        response.remove_suffix(1);
    if (!response.empty() && response.back() == '\r')
        response.remove_suffix(1);
    return response;
}

std::optional<std::size_t> literalSizeAtLineEnd(std::string_view line)
{
    line = withoutLineEnd(line);
    if (line.size() < 3 || line.back() != '}')
        return std::nullopt;
    line.remove_suffix(1);
    if (line.back() == '+') // non-synchronising literal
        line.remove_suffix(1);
    std::size_t digits = 0;
    while (digits < line.size() && line[line.size() - 1 - digits] >= '0' && line[line.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0 || digits == line.size() || line[line.size() - 1 - digits] != '{')
        return std::nullopt;
    std::size_t value = 0;
    for (char c : line.substr(line.size() - digits)) {
        const std::size_t digit = static_cast<std::size_t>(c - '0');
        if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::vector<std::string_view> splitResponses(std::string_view raw)
{
    std::vector<std::string_view> responses;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t eol = raw.find('\n', pos);
        if (eol == std::string_view::npos)
            break; // no line end: an incomplete tail
        const std::string_view line = raw.substr(pos, eol + 1 - pos);
        if (auto literal = literalSizeAtLineEnd(line)) {
            if (*literal > raw.size() - (eol + 1)) {
                pos = raw.size(); // literal cut short: incomplete tail
                break;
            }
            pos = eol + 1 + *literal; // the response goes on after the literal
            continue;
        }
        pos = eol + 1;
        responses.push_back(raw.substr(start, pos - start));
        start = pos;
    }
    if (start < raw.size())
        responses.push_back(raw.substr(start));
    return responses;
}

} // namespace KorvelCommon::Ct::ImapFraming
