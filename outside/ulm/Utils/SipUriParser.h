#pragma once

#include "outside/hx2/Sip/SipUri.h"

#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Utils {

// Names and comparable forms of SIP addresses, by the rules of the signed-in configuration.
class SipUriParser {
public:
    explicit SipUriParser(const Configuration::Config* config = nullptr)
        : m_Config(config)
    {
    }

    // The name to show for an address: its display name, else its user part.
    QString displayNameFromUri(const SIP::SipUri& uri) const;
    // The form under which contacts are found: "user@host" (host in lower case) for a SIP URI
    // whose user is a name, the digits for a number (a tel URI or a SIP user of digits); empty
    // for an invalid URI.
    QString matchableForm(const SIP::SipUri& uri) const;
    QString usernameFromUri(const SIP::SipUri& uri) const { return uri.getUserName(); }
    // The user part of an address text, also a bare one: "sip:"/"sips:"/"tel:" dropped,
    // everything from the first "@" or ";" on dropped.
    QString usernameFromUri(const QString& uri) const
    {
        QString text = uri.trimmed();
        for (const char* scheme : {"sips:", "sip:", "tel:"}) {
            if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
                text.remove(0, int(qstrlen(scheme)));
                break;
            }
        }
        const int at = text.indexOf(QLatin1Char('@'));
        if (at >= 0)
            text.truncate(at);
        const int semicolon = text.indexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            text.truncate(semicolon);
        return text;
    }

private:
    const Configuration::Config* m_Config;
};

} // namespace Utils
} // namespace Ulm
