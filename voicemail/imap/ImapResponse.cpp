#include "voicemail/imap/ImapResponse.h"

#include "outside/KorvelCommon/Ct/ImapFraming.h"

#include <cctype>

namespace KorvelVisualVoicemail::Imap {
namespace {

namespace Framing = KorvelCommon::Ct::ImapFraming;

// The response up to the end of its last literal; without literals, its line without line end.
std::string piece(std::string_view response)
{
    std::size_t pos = 0;
    std::size_t lastLiteralEnd = 0;
    while (pos < response.size()) {
        const std::size_t eol = response.find('\n', pos);
        if (eol == std::string_view::npos)
            break;
        const auto literal = Framing::literalSizeAtLineEnd(response.substr(pos, eol + 1 - pos));
        if (!literal)
            break; // the line that closes the response
        if (*literal > response.size() - (eol + 1)) {
            pos = response.size(); // a literal cut short (or larger than anything that came): the rest is its data
            lastLiteralEnd = pos;
            break;
        }
        pos = eol + 1 + *literal;
        lastLiteralEnd = pos;
    }
    if (lastLiteralEnd > 0)
        return std::string(response.substr(0, lastLiteralEnd));
    return std::string(Framing::withoutLineEnd(response));
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

ImapResponse::ImapResponse(const std::string& raw)
{
    for (std::string_view response : Framing::splitResponses(raw))
        m_Pieces.push_back(piece(response));
}

std::string ImapResponse::kindOf(const std::string& piece)
{
    if (piece.rfind("* ", 0) != 0)
        return {};
    // "* SEARCH ..." or "* <number> FETCH ...": the first word that is not a number.
    std::size_t pos = 2;
    for (int word = 0; word < 2; ++word) {
        const std::size_t end = piece.find_first_of(" \r\n(", pos);
        const std::string token = piece.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos)
            return upper(token);
        if (end == std::string::npos || piece[end] != ' ')
            return {};
        pos = end + 1;
    }
    return {};
}

std::vector<std::string> ImapResponse::untagged(const std::string& kind) const
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < m_Pieces.size(); ++i)
        if (kindOf(m_Pieces[i]) == kind)
            result.push_back(m_Pieces[i]);
    return result;
}

} // namespace KorvelVisualVoicemail::Imap
