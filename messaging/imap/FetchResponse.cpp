#include "messaging/imap/FetchResponse.h"

#include <cctype>

namespace KorvelMessaging {
namespace Imap {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The size announced by "{n}" or "{n+}" at the end of a line, or -1.
long long announcedLiteral(std::string_view line)
{
    if (line.size() < 3 || line.back() != '}')
        return -1;
    size_t end = line.size() - 1;
    if (end > 0 && line[end - 1] == '+')
        --end;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(line[start - 1])))
        --start;
    if (start == end || start == 0 || line[start - 1] != '{' || end - start > 12)
        return -1;
    long long size = 0;
    for (size_t i = start; i < end; ++i)
        size = size * 10 + (line[i] - '0');
    return size;
}

} // namespace

FetchResponse FetchResponse::parse(std::string_view answer)
{
    FetchResponse result;
    size_t pos = 0;
    while (pos < answer.size()) {
        std::string text;
        std::vector<std::string_view> literals;
        bool whole = false;
        // One response: lines joined across their literals.
        for (;;) {
            const size_t end = answer.find(LineEnd, pos);
            if (end == std::string_view::npos)
                break;
            const std::string_view line = answer.substr(pos, end - pos);
            text.append(line);
            pos = end + LineEnd.size();
            const long long size = announcedLiteral(line);
            if (size < 0) {
                whole = true;
                break;
            }
            if (static_cast<unsigned long long>(size) > answer.size() - pos)
                break;
            literals.push_back(answer.substr(pos, static_cast<size_t>(size)));
            pos += static_cast<size_t>(size);
        }
        if (!whole) {
            result.complete = false;
            break;
        }
        if (text.rfind("* ", 0) == 0) {
            if (!literals.empty() && text.find(" FETCH ") != std::string::npos)
                result.messages.push_back({text, std::string(literals.front())});
        } else if (!text.empty() && text[0] != '+') {
            if (!result.completion.empty())
                result.stray = true;
            result.completion = text;
        }
    }
    return result;
}

} // namespace Imap
} // namespace KorvelMessaging
