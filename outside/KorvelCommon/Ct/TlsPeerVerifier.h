#pragma once

#include <string>

typedef struct _mailstream mailstream;

namespace KorvelCommon::Ct {

// Checks the certificate that the server presented on a TLS mail stream: the chain must lead to
// the configured certificate authority and the certificate must name the host we dialled. The mail
// layer's own TLS (GnuTLS underneath) checks neither, so this runs after the handshake and before
// any secret is sent.
class TlsPeerVerifier {
public:
    // caLocation: a CA certificate file (PEM, may hold several) or the PEM data itself (a bundle,
    // or the libraries' ":"-joined form); empty means the system's trust store. A configured
    // location that yields no certificate trusts nothing.
    explicit TlsPeerVerifier(std::string caLocation);

    // Empty when the peer is trusted for host; otherwise why not.
    std::string verify(mailstream* stream, const std::string& host) const;

    // True when the location is the PEM data itself rather than a file's path.
    static bool isPemData(const std::string& caLocation);

private:
    std::string m_CaLocation;
};

} // namespace KorvelCommon::Ct
