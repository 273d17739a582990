#pragma once

#include "outside/hx2/Sip/Uri.h"

#include <QString>

#include <optional>

namespace SIP {

// An address as SIP headers carry it: an optional display name and a SIP, SIPS or tel URI, from
// a name-addr text ("Bob" <sip:bob@example.com>) or a bare URI. Texts over 8192 characters are
// not taken apart (an empty, invalid address).
class SipUri {
public:
    SipUri() = default;
    explicit SipUri(const QString& text);
    SipUri(const QString& displayName, const QString& uri);

    // The URI parses as a SIP, SIPS or tel URI.
    bool isValid() const { return m_Parsed.has_value(); }
    QString getDisplayName() const { return m_DisplayName; }
    // The user part (the number of a tel URI); empty for an invalid URI.
    QString getUserName() const { return m_Parsed ? m_Parsed->user : QString(); }
    QString getHost() const { return m_Parsed ? m_Parsed->host : QString(); }
    QString getScheme() const { return m_Parsed ? m_Parsed->scheme : QString(); }
    // The URI alone, as it was given.
    QString getRequestUriText() const { return m_Uri; }
    QString getDisplayNameOrUserName() const { return m_DisplayName.isEmpty() ? getUserName() : m_DisplayName; }

private:
    void setUri(const QString& uri);

    QString m_DisplayName;
    QString m_Uri;
    std::optional<Hx::Sip::Uri> m_Parsed;
};

} // namespace SIP
