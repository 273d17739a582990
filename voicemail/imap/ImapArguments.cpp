/*
 * Decides how text may appear in an IMAP command. astring passes an atom through bare and quotes
 * or refuses the rest, isFlag applies the same atom test after an optional backslash, and fill
 * puts finished values into a command template.
 */
#include "voicemail/imap/ImapArguments.h"

#include <stdexcept>

namespace KorvelVisualVoicemail::Imap::ImapArguments {
namespace {

bool isAtomChar(unsigned char c)
{
    // Any 7-bit printable character except the atom specials ( ) { SP % * " \ ].
    if (c <= 0x20 || c >= 0x7f)
        return false;
    switch (c) {
    case '(': case ')': case '{': case '%': case '*': case '"': case '\\': case ']':
        return false;
    default:
        return true;
    }
}

bool isAtom(const std::string& text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (!isAtomChar(c))
            return false;
    return true;
}

} // namespace

std::string astring(const std::string& text)
{
    if (isAtom(text))
        return text;
    std::string quoted = "\"";
    // Read as unsigned char so that bytes from 0x80 up compare as large values, not negative ones.
    // A quote or backslash gets a backslash in front: a"b becomes "a\"b", while My Box only gains
    // the outer quotes.
    for (unsigned char c : text) {
        if (c == '\r' || c == '\n' || c == '\0' || c >= 0x80)
            throw std::invalid_argument("text cannot go into an IMAP command");
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += static_cast<char>(c);
    }
    return quoted + "\"";
}

bool isFlag(const std::string& text)
{
    if (text.empty())
        return false;
    // A lone backslash fails, because the rest is empty and an empty text is no atom.
    return isAtom(text[0] == '\\' ? text.substr(1) : text);
}

std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    for (const auto& [placeholder, value] : values) {
        const std::size_t at = text.find(placeholder);
        if (at != std::string::npos)
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace KorvelVisualVoicemail::Imap::ImapArguments
