#include "common/CaTrust.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <climits>
#include <fstream>

namespace Korvel::Shared {

const std::string CaTrust::BeginLine = "-----BEGIN CERTIFICATE-----";
const std::string CaTrust::EndLine = "-----END CERTIFICATE-----";

void CaTrust::X509Free::operator()(X509* certificate) const
{
    X509_free(certificate);
}

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The pieces between occurrences of the delimiter, empty pieces left out.
std::vector<std::string> split(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        if (at > start)
            pieces.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

// The whole file, or nothing when it cannot be read or is larger than the bound.
bool readFile(const std::string& path, std::string& content, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read the certificate authority file " + path;
        return false;
    }
    content.clear();
    char buffer[16384];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > CaTrust::MaxFileSize) {
            if (error)
                *error = "the certificate authority file " + path + " is too large";
            return false;
        }
    }
    if (in.bad()) {
        if (error)
            *error = "cannot read the certificate authority file " + path;
        return false;
    }
    return true;
}

} // namespace

bool CaTrust::IsPemData(const std::string& text)
{
    return startsWith(text, BeginLine);
}

std::vector<std::string> CaTrust::SplitBundle(const std::string& bundle)
{
    std::vector<std::string> pieces = split(bundle, EndLine + "\n" + BeginLine);
    if (pieces.size() < 2)
        return pieces;
    for (std::string& piece : pieces) {
        if (startsWith(piece, BeginLine + "\n")) {
            piece += EndLine;
        } else {
            piece = BeginLine + piece;
            if (piece.find(EndLine) == std::string::npos)
                piece += EndLine;
        }
    }
    return pieces;
}

std::string CaTrust::Validate(const std::string& bundle)
{
    if (!IsPemData(bundle))
        return "CA Data invalid";
    std::string result;
    for (const std::string& block : SplitBundle(bundle))
        if (!ReadCertificate(block))
            result = "CA Data not parsed as x509 cert(s)";
    return result;
}

std::string CaTrust::Join(const std::string& bundle)
{
    std::string joined;
    if (!IsPemData(bundle))
        return joined;
    for (const std::string& block : SplitBundle(bundle)) {
        if (!joined.empty())
            joined += ':';
        joined += block;
    }
    return joined;
}

std::vector<std::string> CaTrust::Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::size_t begin = text.find(BeginLine);
    while (begin != std::string::npos) {
        const std::size_t end = text.find(EndLine, begin + BeginLine.size());
        if (end == std::string::npos)
            break;
        // The last begin line before the end line: a block cut off before it is no certificate.
        begin = text.rfind(BeginLine, end - BeginLine.size());
        blocks.push_back(text.substr(begin, end + EndLine.size() - begin) + "\n");
        begin = text.find(BeginLine, end + EndLine.size());
    }
    return blocks;
}

CaTrust::X509Ptr CaTrust::ReadCertificate(const std::string& block, const ReadReport& report)
{
    const auto step = [&report](ReadStep s, int written) {
        if (report)
            report(s, written);
    };
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) {
        step(ReadStep::BufferFailed, 0);
        ERR_clear_error();
        return nullptr;
    }
    const int written = block.size() > static_cast<std::size_t>(INT_MAX)
        ? 0
        : BIO_write(bio, block.data(), static_cast<int>(block.size()));
    step(ReadStep::Written, written);
    X509Ptr certificate;
    if (written > 0) {
        certificate.reset(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
        step(certificate ? ReadStep::Parsed : ReadStep::NotParsed, written);
    }
    if (BIO_free(bio) != 1)
        step(ReadStep::FreeFailed, written);
    // A block that did not read leaves its reasons on this thread's error queue; they are answered.
    ERR_clear_error();
    return certificate;
}

std::vector<CaTrust::X509Ptr> CaTrust::Certificates(const std::string& caLocation, std::string* error)
{
    std::vector<X509Ptr> certificates;
    std::string fileContent;
    const std::string* text = &caLocation;
    if (!IsPemData(caLocation)) {
        if (!readFile(caLocation, fileContent, error))
            return certificates;
        text = &fileContent;
    }
    for (const std::string& block : Blocks(*text))
        if (X509Ptr certificate = ReadCertificate(block))
            certificates.push_back(std::move(certificate));
    if (certificates.empty() && error)
        *error = IsPemData(caLocation) ? "no certificate in the certificate authority data"
                                       : "no certificate in the certificate authority file " + caLocation;
    return certificates;
}

std::string CaTrust::AddToStore(X509_STORE* store, const std::string& caLocation, bool systemWhenEmpty)
{
    if (store == nullptr)
        return "no certificate store";
    if (caLocation.empty()) {
        if (!systemWhenEmpty)
            return "";
        const bool loaded = X509_STORE_set_default_paths(store) == 1;
        ERR_clear_error();
        return loaded ? "" : "cannot load the system's certificate authorities";
    }
    std::string error;
    const std::vector<X509Ptr> certificates = Certificates(caLocation, &error);
    if (certificates.empty())
        return error;
    for (const X509Ptr& certificate : certificates)
        X509_STORE_add_cert(store, certificate.get()); // one already there is as good as added
    ERR_clear_error();
    return "";
}

} // namespace Korvel::Shared
