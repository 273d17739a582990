/*
 * Judges a server's certificate with OpenSSL once libetpan has a TLS stream. verify takes the DER
 * certificates from the stream, separates the leaf from the untrusted helpers, loads the trust
 * anchors into a new store and runs one verification that covers chain, purpose and host name. A
 * failure comes back as text and an empty string means success, so callers must test for
 * emptiness.
 */
#include "outside/KorvelCommon/Ct/TlsPeerVerifier.h"

#include "common/CaTrust.h"

#include <libetpan/libetpan.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <memory>

namespace KorvelCommon::Ct {
namespace {

struct StoreFree { void operator()(X509_STORE* s) const { X509_STORE_free(s); } };
struct CtxFree { void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); } };
// Frees the certificates along with the stack, because the stack owns what is pushed into it.
struct StackFree { void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); } };

using X509Ptr = Korvel::Shared::CaTrust::X509Ptr;

X509Ptr fromDer(const unsigned char* data, std::size_t size)
{
    // d2i_X509 advances the pointer it is given, so it works on a copy; it returns null for data
    // that does not parse.
    const unsigned char* p = data;
    return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(size)));
}

bool isIpAddress(const std::string& host)
{
    // Sixteen bytes hold the larger IPv6 form. The bytes are discarded; only the parse result
    // counts.
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace

TlsPeerVerifier::TlsPeerVerifier(std::string caLocation) : m_CaLocation(std::move(caLocation)) {}

bool TlsPeerVerifier::isPemData(const std::string& caLocation)
{
    return Korvel::Shared::CaTrust::IsPemData(caLocation);
}

std::string TlsPeerVerifier::verify(mailstream* stream, const std::string& host) const
{
    if (stream == nullptr)
        return "no connection";

    // The whole chain as the server sent it: the first is the server's own certificate.
    X509Ptr leaf;
    std::unique_ptr<STACK_OF(X509), StackFree> untrusted(sk_X509_new_null());
    if (carray* chain = mailstream_get_certificate_chain(stream)) {
        for (unsigned int i = 0; i < carray_count(chain); ++i) {
            auto* der = static_cast<MMAPString*>(carray_get(chain, i));
            X509Ptr cert = fromDer(reinterpret_cast<const unsigned char*>(der->str), der->len);
            if (!cert)
                continue;
            // release() hands ownership to the stack, whose deleter frees the certificate later.
            if (!leaf)
                leaf = std::move(cert);
            else
                sk_X509_push(untrusted.get(), cert.release());
        }
        mailstream_certificate_chain_free(chain);
    }
    // Without a usable leaf from the chain, the peer certificate alone is requested. der starts as
    // null and free() accepts null, so the buffer can be released without a condition.
    if (!leaf) {
        unsigned char* der = nullptr;
        const ssize_t size = mailstream_ssl_get_certificate(stream, &der);
        if (size > 0 && der != nullptr)
            leaf = fromDer(der, static_cast<std::size_t>(size));
        std::free(der);
    }
    if (!leaf)
        return "the server presented no certificate";

    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    // No CA configured: the system's authorities, as mail clients do. A configured one that gives
    // no certificate fails here and never widens to the system's.
    const std::string loadError = Korvel::Shared::CaTrust::AddToStore(store.get(), m_CaLocation, true);
    if (!loadError.empty())
        return loadError;

    // Declared after the store, the leaf and the stack, so it is destroyed before them; it refers
    // to the leaf and the stack without owning them.
    std::unique_ptr<X509_STORE_CTX, CtxFree> ctx(X509_STORE_CTX_new());
    if (X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), untrusted.get()) != 1)
        return "cannot set up certificate verification";
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    // A chain can be sound and still be issued for another use, such as client authentication; the
    // purpose check refuses that.
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    // An address is matched against the certificate's IP entries and a name against its DNS names.
    // This has to be set before X509_verify_cert, which does the comparison.
    const int hostSet = isIpAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                                          : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    if (hostSet != 1)
        return "cannot check the host name " + host;

    if (X509_verify_cert(ctx.get()) == 1)
        return "";
    const int error = X509_STORE_CTX_get_error(ctx.get());
    // Empties OpenSSL's per-thread error queue, so that a later TLS call on this thread does not
    // pick up this failure.
    ERR_clear_error();
    return std::string("certificate verify failed: ") + X509_verify_cert_error_string(error);
}

} // namespace KorvelCommon::Ct
