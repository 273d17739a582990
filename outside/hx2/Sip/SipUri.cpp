/*
 * Splits an address text into display name and URI text, and keeps the result of Hx::Sip::parseUri
 * beside them. Unless a text is too long, both constructors go through setUri, which writes m_Uri
 * and m_Parsed together so that they stay in step.
 */
#include "outside/hx2/Sip/SipUri.h"

namespace SIP {

namespace {
constexpr int kMaxText = 8192;

// A quoted display name without its quotes and escapes; an unquoted one as it stands.
QString unquote(const QString& name)
{
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString plain;
    const int end = name.size() - 1;
    for (int i = 1; i < end; ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept.
        if (name.at(i) == QLatin1Char('\\') && i + 1 < end)
            ++i;
        plain += name.at(i);
    }
    return plain;
}
} // namespace

SipUri::SipUri(const QString& text)
{
    if (text.size() > kMaxText)
        return;
    const QString trimmed = text.trimmed();
    // The last '<' is taken, since a quoted display name may hold one itself.
    const int open = trimmed.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && trimmed.endsWith(QLatin1Char('>'))) {
        m_DisplayName = unquote(trimmed.left(open).trimmed());
        // For <sip:a@b> open is 0 and the size 9, so 7 characters from index 1 remain: sip:a@b.
        setUri(trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed());
    } else {
        setUri(trimmed);
    }
}

SipUri::SipUri(const QString& displayName, const QString& uri)
{
    if (displayName.size() > kMaxText || uri.size() > kMaxText)
        return;
    m_DisplayName = displayName;
    setUri(uri);
}

void SipUri::setUri(const QString& uri)
{
    m_Uri = uri;
    m_Parsed = uri.isEmpty() ? std::nullopt : Hx::Sip::parseUri(uri);
}

} // namespace SIP
