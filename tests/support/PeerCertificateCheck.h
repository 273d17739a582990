#pragma once

#include <string>

typedef struct _mailstream mailstream;

namespace TestSupport {

// A small test helper, not the product's check: verifies a TLS peer's certificate the way the
// IMAP client must (libetpan checks nothing itself) — the chain up to a CA from `caFile`, and that
// the certificate is for `host` (a DNS name, or an IP address matched against IP subjectAltNames).
// Returns an empty string when the certificate is acceptable, otherwise why it is not.
std::string checkPeerCertificate(const std::string& derCertificate, const std::string& caFile,
                                 const std::string& host);

// The same for the peer of an established libetpan TLS stream (after connect or STARTTLS).
std::string checkPeerCertificate(mailstream* stream, const std::string& caFile, const std::string& host);

} // namespace TestSupport
