#pragma once

#include <QString>

namespace Ulm {
namespace SIP {

// A SIP URI as the signalling carried it (a diversion or remote-party header): its display name
// and its request-URI text. An empty request URI makes an invalid URI.
class SipUri {
public:
    SipUri() = default;
    SipUri(const QString& displayName, const QString& requestUri)
        : m_DisplayName(displayName), m_RequestUri(requestUri)
    {
    }
    bool isValid() const { return !m_RequestUri.isEmpty(); }
    QString displayName() const { return m_DisplayName; }
    QString requestUriText() const { return m_RequestUri; }

private:
    QString m_DisplayName;
    QString m_RequestUri;
};

} // namespace SIP
} // namespace Ulm
