/*
 * Verifies a DER certificate with OpenSSL against the CAs in one file, as a TLS server certificate
 * for a given host, and gives the outcome as text. The stream overload only fetches the peer's
 * certificate from libetpan and passes a copy on to the DER overload, where the checks are made.
 */
#include "tests/support/PeerCertificateCheck.h"

#include <libetpan/libetpan.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <memory>

namespace TestSupport {

std::string checkPeerCertificate(const std::string& derCertificate, const std::string& caFile,
                                 const std::string& host)
{
    // d2i_X509 moves the pointer it is given past what it has parsed, so it gets this separate
    // one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(derCertificate.data());
    std::unique_ptr<X509, decltype(&X509_free)> cert(
        d2i_X509(nullptr, &bytes, static_cast<long>(derCertificate.size())), X509_free);
    if (!cert)
        return "the peer certificate cannot be parsed";

    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1) {
        ERR_clear_error();
        return "the CA file " + caFile + " cannot be read";
    }
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                        X509_STORE_CTX_free);
    // No further certificates are handed over with the null argument, so an intermediate issuer is
    // found only if `caFile` holds it. The context refers to the store and the certificate; being
    // declared last, it is freed first.
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), cert.get(), nullptr) != 1)
        return "the certificate check cannot be set up";

    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    // An address is matched against IP subjectAltNames, a name against DNS ones (never the CN).
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS
                                                   | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
        if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1)
            return "the host name " + host + " cannot be checked";
    }
    ERR_clear_error();
    if (X509_verify_cert(ctx.get()) == 1)
        return {};
    return std::string("certificate refused: ")
        + X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
}

std::string checkPeerCertificate(mailstream* stream, const std::string& caFile, const std::string& host)
{
    unsigned char* der = nullptr;
    const ssize_t length = mailstream_ssl_get_certificate(stream, &der);
    if (length <= 0 || !der)
        return "the stream has no peer certificate";
    // The bytes are copied so that libetpan's malloc'ed buffer can be freed before the check,
    // whichever way that returns.
    const std::string certificate(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
    std::free(der);
    return checkPeerCertificate(certificate, caFile, host);
}

} // namespace TestSupport
