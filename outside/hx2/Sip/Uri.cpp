/*
 * Parses SIP, SIPS and tel URIs into a Uri, or returns nothing when a part is refused. parseUri
 * checks length and characters, splits off the scheme and picks parseSip or parseTel, which cut
 * the rest at its delimiters and test the pieces with the small predicates. Password, headers and
 * parameters are checked but not kept. Escapes are validated but not decoded, so the user part
 * still holds its %HH sequences.
 */
#include "outside/hx2/Sip/Uri.h"

#include <QStringList>

namespace Hx {
namespace Sip {
namespace {

constexpr int kMaxLength = 2048;

// ASCII only, unlike QChar::isLetter, which accepts letters of other scripts.
bool isAlpha(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAlnum(QChar c)
{
    return isAlpha(c) || isDigit(c);
}

bool isHex(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isMark(QChar c)
{
    return QStringLiteral("-_.!~*'()").contains(c);
}

// Every character is unreserved, one of `extra`, or a complete %HH escape.
bool isEscapedText(const QString& text, const QString& extra, bool allowEmpty)
{
    if (text.isEmpty())
        return allowEmpty;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            // Both hex digits must be present: "%4" at the end of the text fails, while "%41"
            // passes and the loop resumes after it.
            if (i + 2 >= text.size() || !isHex(text.at(i + 1)) || !isHex(text.at(i + 2)))
                return false;
            i += 2;
            continue;
        }
        if (!isAlnum(c) && !isMark(c) && !extra.contains(c))
            return false;
    }
    return true;
}

bool isIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // Three digits at most keep toInt far from overflow. Leading zeros pass, so "001" counts
        // as 1.
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (!isDigit(c))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

// Looks at the shape alone: brackets, hex digits, dots and 2 to 7 colons. The shortest form is
// [::], four characters long.
bool isIpv6Reference(const QString& text)
{
    if (text.size() < 4 || !text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return false;
    const QString inner = text.mid(1, text.size() - 2);
    int colons = 0;
    for (const QChar c : inner) {
        if (c == QLatin1Char(':'))
            ++colons;
        else if (!isHex(c) && c != QLatin1Char('.'))
            return false;
    }
    return colons >= 2 && colons <= 7;
}

bool isHostName(QString text)
{
    // One trailing dot marks the DNS root and is ignored for the test. Only this copy is cut;
    // parseSip stores the host with its dot.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    for (const QString& label : labels) {
        // Refusing empty labels here also makes the front() and back() calls below valid.
        if (label.isEmpty() || label.size() > 63)
            return false;
        if (!isAlnum(label.front()) || !isAlnum(label.back()))
            return false;
        for (const QChar c : label)
            if (!isAlnum(c) && c != QLatin1Char('-'))
                return false;
    }
    // The top label begins with a letter; otherwise the text has to be an address.
    return isAlpha(labels.back().front());
}

// ";name[=value]" parameters; `chars` are the characters allowed besides unreserved ones.
bool areParameters(const QString& text, const QString& chars)
{
    // Nothing after the ';' is accepted; without this test, split would give one empty name, which
    // fails. An empty parameter in the middle, as in "a;;b", is refused.
    if (text.isEmpty())
        return true;
    const QStringList params = text.split(QLatin1Char(';'));
    for (const QString& param : params) {
        const int eq = param.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? param : param.left(eq);
        if (!isEscapedText(name, chars, false))
            return false;
        // A name may stand alone, but '=' requires a value: "lr" passes and "lr=" does not.
        if (eq >= 0 && !isEscapedText(param.mid(eq + 1), chars, false))
            return false;
    }
    return true;
}

std::optional<Uri> parseSip(const QString& scheme, const QString& rest)
{
    QString body = rest;
    const int question = body.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        const QString headers = body.mid(question + 1);
        body = body.left(question);
        for (const QString& header : headers.split(QLatin1Char('&'))) {
            const int eq = header.indexOf(QLatin1Char('='));
            // A header needs a name and an '=', but its value may be empty: "a=" passes, "a" and
            // "=b" do not.
            if (eq <= 0 || !isEscapedText(header.left(eq), QString(), false)
                || !isEscapedText(header.mid(eq + 1), QStringLiteral("[]/?:+$"), true))
                return std::nullopt;
        }
    }
    Uri uri;
    uri.scheme = scheme;
    // The user part may hold ';' and '?': the host part begins after the last '@'.
    const int at = body.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        QString userInfo = body.left(at);
        body = body.mid(at + 1);
        // The first colon ends the user name. ':' is allowed in neither piece, so a second colon
        // makes the password check fail.
        const int colon = userInfo.indexOf(QLatin1Char(':'));
        QString password;
        if (colon >= 0) {
            password = userInfo.mid(colon + 1);
            userInfo = userInfo.left(colon);
        }
        // The user must not be empty, so a body that starts with its only '@' is refused; an empty
        // password is accepted.
        if (!isEscapedText(userInfo, QStringLiteral("&=+$,;?/"), false)
            || !isEscapedText(password, QStringLiteral("&=+$,"), true))
            return std::nullopt;
        uri.user = userInfo;
    }
    // Parameters come off before the port is looked for, because they may hold ':' themselves.
    const int semicolon = body.indexOf(QLatin1Char(';'));
    const QString hostPort = semicolon < 0 ? body : body.left(semicolon);
    if (semicolon >= 0 && !areParameters(body.mid(semicolon + 1), QStringLiteral("[]/:&+$")))
        return std::nullopt;

    QString host = hostPort;
    const int portColon = hostPort.lastIndexOf(QLatin1Char(':'));
    // A text that ends in ']' has no port, and its last colon belongs to the IPv6 address.
    // [::1]:5060 ends in a digit, so it splits at the last colon into [::1] and 5060.
    if (portColon >= 0 && !hostPort.endsWith(QLatin1Char(']'))) {
        const QString port = hostPort.mid(portColon + 1);
        host = hostPort.left(portColon);
        // Five digits at most keep toInt in range; the value is tested afterwards, so 65535 passes
        // and 65536 does not.
        if (port.isEmpty() || port.size() > 5)
            return std::nullopt;
        for (const QChar c : port)
            if (!isDigit(c))
                return std::nullopt;
        uri.port = port.toInt();
        if (uri.port > 65535)
            return std::nullopt;
    }
    // A dotted number fails isHostName, whose last label must begin with a letter, and is left to
    // isIpv4.
    if (!isHostName(host) && !isIpv4(host) && !isIpv6Reference(host))
        return std::nullopt;
    uri.host = host;
    return uri;
}

std::optional<Uri> parseTel(const QString& rest)
{
    const int semicolon = rest.indexOf(QLatin1Char(';'));
    const QString number = semicolon < 0 ? rest : rest.left(semicolon);
    if (semicolon >= 0 && !areParameters(rest.mid(semicolon + 1), QStringLiteral("[]/:&+$")))
        return std::nullopt;
    const bool global = number.startsWith(QLatin1Char('+'));
    const QString digits = global ? number.mid(1) : number;
    bool hasDigit = false;
    for (const QChar c : digits) {
        // '*' and '#' count as digits in a local number only: "*21#" passes and "+*21" does not.
        // Separators alone, such as "--", leave hasDigit false and are refused.
        if (isDigit(c) || (!global && (c == QLatin1Char('*') || c == QLatin1Char('#'))))
            hasDigit = true;
        else if (!QStringLiteral("-.()").contains(c))
            return std::nullopt;
    }
    if (!hasDigit)
        return std::nullopt;
    Uri uri;
    uri.scheme = QStringLiteral("tel");
    // The number is stored as written, with its '+' and separators, so two spellings of one number
    // compare as different.
    uri.user = number;
    return uri;
}

} // namespace

std::optional<Uri> parseUri(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxLength)
        return std::nullopt;
    for (const QChar c : text) {
        // Leaves 0x21 to 0x7e, printable ASCII without the space, so the parsers below never meet
        // blanks, control characters or other scripts.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return std::nullopt;
    }
    const int colon = text.indexOf(QLatin1Char(':'));
    // Covers both a missing colon (-1) and an empty scheme (0).
    if (colon <= 0)
        return std::nullopt;
    // The scheme is matched in any letter case and stored in lower case: SIPS:a@b gives "sips".
    const QString scheme = text.left(colon).toLower();
    const QString rest = text.mid(colon + 1);
    if (scheme == QLatin1String("sip") || scheme == QLatin1String("sips"))
        return parseSip(scheme, rest);
    if (scheme == QLatin1String("tel"))
        return parseTel(rest);
    return std::nullopt;
}

} // namespace Sip
} // namespace Hx
