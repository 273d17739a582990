// Certificate-authority data given inline: recognising PEM text, checking it, joining a bundle into
// the internal form (blocks separated by ":") and reading it back into OpenSSL certificates.

#include "messaging/api/Utils/MessagingUtils.h"

#include "messaging/api/Utils/Logger.h"
#include "common/TextUtils.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace KorvelMessaging {

using Utils::Logger;

namespace {

const std::string PemHeader = "-----BEGIN CERTIFICATE-----";
const std::string PemTrailer = "-----END CERTIFICATE-----";
const char CaBlockSeparator = ':';

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The blocks of a bundle, each complete with header and trailer.
std::vector<std::string> splitCaBlocks(const std::string& bundle)
{
    std::vector<std::string> pieces = MessagingUtils::Split(bundle, PemTrailer + "\n" + PemHeader);
    if (pieces.size() < 2)
        return pieces;
    for (std::string& piece : pieces) {
        if (startsWith(piece, PemHeader + "\n")) {
            piece += PemTrailer;
        } else {
            piece = PemHeader + piece;
            if (piece.find(PemTrailer) == std::string::npos)
                piece += PemTrailer;
        }
    }
    return pieces;
}

// Reads one certificate from a PEM block; null when it does not read.
X509* readCertificate(const std::string& block, bool logged)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) {
        if (logged)
            Logger::getInstance().warn("MessagingUtils::ParseCaData: error on BIO_new");
        return nullptr;
    }
    const int written = BIO_write(bio, block.data(), static_cast<int>(block.size()));
    if (logged)
        Logger::getInstance().debug("MessagingUtils::ParseCaData: CA size read = " + std::to_string(written));
    X509* cert = nullptr;
    if (written > 0) {
        cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        if (logged) {
            if (cert)
                Logger::getInstance().debug("MessagingUtils::ParseCaData: CA x509 parsed");
            else
                Logger::getInstance().warn("MessagingUtils::ParseCaData: error on PEM_read_bio_X509");
        }
    }
    if (BIO_free(bio) != 1 && logged)
        Logger::getInstance().warn("MessagingUtils::ParseCaData: error on BIO_free");
    return cert;
}

} // namespace

bool MessagingUtils::IsPemData(const std::string& text)
{
    return startsWith(text, PemHeader);
}

std::string MessagingUtils::NormalizeLineEnds(const std::string& text)
{
    return Korvel::Shared::TextUtils::NormalizeLineEndings(text);
}

std::string MessagingUtils::ValidateCaData(const std::string& bundle)
{
    if (!IsPemData(bundle))
        return "CA Data invalid";
    std::string error;
    for (const std::string& block : splitCaBlocks(bundle)) {
        X509* cert = readCertificate(block, false);
        if (!cert)
            error = "CA Data not parsed as x509 cert(s)";
        X509_free(cert);
    }
    return error;
}

std::string MessagingUtils::JoinCaBlocks(const std::string& bundle)
{
    std::string joined;
    if (!IsPemData(bundle))
        return joined;
    for (const std::string& block : splitCaBlocks(bundle)) {
        if (!joined.empty())
            joined += CaBlockSeparator;
        joined += block;
    }
    return joined;
}

std::vector<X509*> MessagingUtils::ParseCaData(const std::string& caData)
{
    std::vector<X509*> certs;
    if (!IsPemData(caData))
        return certs;
    for (const std::string& piece : Split(caData, std::string(1, CaBlockSeparator))) {
        if (X509* cert = readCertificate(piece, true))
            certs.push_back(cert);
    }
    return certs;
}

} // namespace KorvelMessaging
