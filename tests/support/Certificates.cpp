/*
 * Makes the test CAs and server certificates with OpenSSL and writes them as PEM files. The
 * constructor drives it all: for each identity it makes a key, builds and signs a certificate, and
 * writes out what servers or clients need. The test CA comes before the two server certificates
 * because its key signs them. A failed check() throws std::runtime_error naming the step, value or
 * path, and the owning pointers then free the OpenSSL objects.
 */
#include "tests/support/Certificates.h"
#include "tests/support/StablePlacement.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace TestSupport {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("making test certificates failed: ") + what);
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    check(key != nullptr, "EC key");
    return key;
}

// Lets OpenSSL parse the textual `value` for extension `nid`. The context names issuer and subject
// because some values are computed from them: "hash" from the subject's public key, "keyid" from
// the issuer's key identifier. The public key must therefore be set on `cert` before this is
// called.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, value);
    // X509_add_ext stores a copy, so `ext` is still owned here and freed on the next line.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`; self-signed when issuer is null. `altNames` is a
// subjectAltName value ("DNS:localhost,IP:127.0.0.1"); a CA gets none.
Cert makeCert(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
              const char* altNames)
{
    Cert cert(X509_new(), X509_free);
    check(cert != nullptr, "X509_new");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago, so a peer whose clock runs slightly behind accepts it, until seven
    // days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tessel tests"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // A self-signed certificate is its own signer, so its subject name has to be complete before
    // it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // `altNames` also picks the kind of certificate: with names it is a server certificate that
    // can't sign others, without them a CA. "keyid:always" fails if the issuer has no subject key
    // identifier, which is why CAs get one above too.
    if (altNames) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth,clientAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, altNames);
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all fields and extensions set before.
    // X509_sign returns the signature's length, or 0 on failure.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

// `write` must return 1 on success, as the PEM functions do. The file is closed before that result
// is checked, so a failed write doesn't leak the handle.
void writeFile(const std::string& path, const std::function<int(FILE*)>& write)
{
    FILE* file = std::fopen(path.c_str(), "w");
    check(file != nullptr, path.c_str());
    const int ok = write(file);
    std::fclose(file);
    check(ok == 1, path.c_str());
    ::chmod(path.c_str(), 0644);
}

void writeCert(const std::string& path, X509* cert)
{
    writeFile(path, [cert](FILE* file) { return PEM_write_X509(file, cert); });
}

// No cipher and no passphrase are given, so the key is stored unencrypted and a server can load it
// without a prompt.
void writeKey(const std::string& path, EVP_PKEY* key)
{
    writeFile(path, [key](FILE* file) {
        return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

} // namespace

Certificates::Certificates(const std::filesystem::path& folder)
    : m_Folder(StablePlacement::certificatesFolder(folder))
{
    std::filesystem::create_directories(m_Folder);
    // The shared folder of a server process run by hand keeps the certificates of its first run.
    if (StablePlacement::active() && std::filesystem::exists(caFile()) && std::filesystem::exists(serverKeyFile())
        && std::filesystem::exists(wrongHostKeyFile()))
        return;

    // From here everything is made anew. The wrong-host key, one of the files tested above, is the
    // last one written below, so a folder where a first run stopped before it doesn't count as
    // complete.
    Key caKey = newKey();
    Cert ca = makeCert(caKey.get(), "Tessel test CA", 1, nullptr, nullptr, nullptr);
    writeCert(caFile(), ca.get());

    // Only the certificates of the two CAs are written. Their keys are freed when the constructor
    // ends, so nothing can be signed by them later.
    Key otherCaKey = newKey();
    Cert otherCa = makeCert(otherCaKey.get(), "Tessel unrelated test CA", 1, nullptr, nullptr, nullptr);
    writeCert(otherCaFile(), otherCa.get());

    // Serials 2 and 3 keep the two certificates issued by the same CA distinct; its own
    // certificate has 1.
    Key serverKey = newKey();
    Cert server = makeCert(serverKey.get(), "localhost", 2, ca.get(), caKey.get(), "DNS:localhost,IP:127.0.0.1");
    writeCert(serverCertFile(), server.get());
    writeKey(serverKeyFile(), serverKey.get());

    Key wrongKey = newKey();
    Cert wrong = makeCert(wrongKey.get(), WrongHostName, 3, ca.get(), caKey.get(),
                          (std::string("DNS:") + WrongHostName).c_str());
    writeCert(wrongHostCertFile(), wrong.get());
    writeKey(wrongHostKeyFile(), wrongKey.get());
}

} // namespace TestSupport
