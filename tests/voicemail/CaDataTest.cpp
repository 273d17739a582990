/*
 * Checks how CA data given as PEM text is formatted and validated, using certificates generated
 * afresh for each test. Formatting turns a bundle into blocks joined by colons, and validation
 * returns an empty string for good data or an error text. The last test feeds the output of the
 * first into the second, block by block.
 */
#include "voicemail/api/VisualVoicemailUtils.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <memory>

using U = KorvelVisualVoicemail::VisualVoicemailUtils;

namespace {

// A fresh self-signed certificate (EC P-256) as PEM text, made with OpenSSL.
std::string makeCertificatePem(const std::string& commonName)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate. Signing comes
    // last because the signature covers the fields set before it.
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key.get());
    X509_sign(cert.get(), key.get(), EVP_sha256());
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // data points into the BIO's own memory, so the text is copied before bio is freed on return.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string trimmedEnd(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

class CaData : public ::testing::Test {
protected:
    const std::string first = makeCertificatePem("first");
    const std::string second = makeCertificatePem("second");
    const std::string third = makeCertificatePem("third");
};

TEST_F(CaData, ABundleBecomesCompletePemBlocksJoinedByColons)
{
    ASSERT_NE(first, second);
    EXPECT_EQ(U::FormatCaData(first), first);
    // The newline that ends a block gives way to the colon, while the last block keeps its own.
    // Leading text, even a single space, makes the whole result empty.
    EXPECT_EQ(U::FormatCaData(first + second), trimmedEnd(first) + ":" + second);
    EXPECT_EQ(U::FormatCaData(first + second + third), trimmedEnd(first) + ":" + trimmedEnd(second) + ":" + third);
    EXPECT_EQ(U::FormatCaData(" " + first), "");
    EXPECT_EQ(U::FormatCaData(""), "");
    EXPECT_EQ(U::FormatCaData("/etc/ssl/certs/ca.pem"), "");
}

TEST_F(CaData, EveryBlockMustHoldACertificate)
{
    EXPECT_EQ(U::ValidateCaData(first), "");
    EXPECT_EQ(U::ValidateCaData(first + second + third), "");
    EXPECT_EQ(U::ValidateCaData(""), "CA Data invalid");
    EXPECT_EQ(U::ValidateCaData("\n" + first), "CA Data invalid");

    // Damage the body of the middle certificate: a later good block does not clear the error.
    std::string broken = second;
    // Skips the header line and four characters of the body, then overwrites twenty characters
    // with twenty others. The PEM markers and line lengths stay intact and only the base64 is
    // spoilt.
    broken.replace(broken.find('\n') + 5, 20, "!!!!!!!!!!!!!!!!!!!!");
    EXPECT_EQ(U::ValidateCaData(first + broken + third), "CA Data not parsed as x509 cert(s)");
    EXPECT_EQ(U::ValidateCaData("-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n"),
              "CA Data not parsed as x509 cert(s)");
    EXPECT_EQ(U::ValidateCaData("-----BEGIN CERTIFICATE-----"), "CA Data not parsed as x509 cert(s)");
}

TEST_F(CaData, EachFormattedBlockParsesOnItsOwn)
{
    // Splitting at colons cannot cut a block in two, because neither base64 nor the PEM marker
    // lines contain one.
    for (const std::string& block : U::Split(U::FormatCaData(first + second + third), ":", 0))
        EXPECT_EQ(U::ValidateCaData(block), "") << block;
}
