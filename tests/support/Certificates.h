#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// Certificates made at run time for the test servers, written as PEM files into a folder the
// caller owns (normally the server fixture's temp folder). EC P-256 keys, SHA-256 signatures:
// quick to make and accepted at OpenSSL's security level 2.
//
//   ca          the test CA; clients trust caFile()
//   server      signed by ca, subjectAltName DNS:localhost and IP:127.0.0.1
//   wrongHost   signed by ca, but only for "wrong-host.invalid" (a host-name check must refuse it)
//   otherCa     a second CA that signed nothing the servers present (a client trusting only it
//               must refuse every server)
//
// Every file is world-readable, so servers that drop privileges can still read them.
class Certificates {
public:
    explicit Certificates(const std::filesystem::path& folder);

    std::string caFile() const { return path("ca.pem"); }
    std::string otherCaFile() const { return path("other-ca.pem"); }
    std::string serverCertFile() const { return path("server.pem"); }
    std::string serverKeyFile() const { return path("server.key"); }
    std::string wrongHostCertFile() const { return path("wrong-host.pem"); }
    std::string wrongHostKeyFile() const { return path("wrong-host.key"); }

    static constexpr const char* WrongHostName = "wrong-host.invalid";

private:
    std::string path(const char* name) const { return (m_Folder / name).string(); }
    std::filesystem::path m_Folder;
};

} // namespace TestSupport
