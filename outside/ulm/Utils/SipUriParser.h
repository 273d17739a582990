#pragma once

#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Utils {

// The core's SIP URI helper; the stand-in knows the plain forms only.
class SipUriParser {
public:
    explicit SipUriParser(const Configuration::Config* config = nullptr) : m_Config(config) {}
    // The user part: "sip:"/"sips:"/"tel:" dropped, everything from the first "@" or ";" on dropped.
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
