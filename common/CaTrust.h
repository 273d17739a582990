#pragma once

#include <openssl/ossl_typ.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvel::Shared {

// Certificate-authority data as the host configures it, read once for everything that trusts a
// server (HTTPS, MQTT, IMAP): a CA file, or the certificates themselves in PEM text. One parser and
// one trust rule, so that every connection trusts exactly what its own configuration names.
//
// Accepted forms of inline data: a PEM bundle of one or more certificates (LF or CRLF line ends,
// anything between the blocks), and the libraries' internal form (blocks joined with ":").
class CaTrust {
public:
    CaTrust() = delete;

    struct X509Free {
        void operator()(X509* certificate) const;
    };
    using X509Ptr = std::unique_ptr<X509, X509Free>;

    static const std::string BeginLine; // "-----BEGIN CERTIFICATE-----"
    static const std::string EndLine;   // "-----END CERTIFICATE-----"
    // A CA file larger than this is not read (the system's whole bundle is a few hundred KB).
    static constexpr std::size_t MaxFileSize = std::size_t(16) << 20;

    // True when the text starts, at its first character, with a certificate's begin line.
    static bool IsPemData(const std::string& text);

    // The configuration step on a bundle whose line ends are LF: the pieces between the
    // separators "<end line>\n<begin line>", each made a complete block again. A single block is
    // returned as it is.
    static std::vector<std::string> SplitBundle(const std::string& bundle);
    // "" when every block of the bundle reads as a certificate; "CA Data invalid" when the text does
    // not begin with the begin line; "CA Data not parsed as x509 cert(s)" otherwise.
    static std::string Validate(const std::string& bundle);
    // The internal form of a bundle (its blocks joined with ":"); "" when it is no PEM data.
    static std::string Join(const std::string& bundle);

    // Every certificate block in the text, whatever the accepted form: from each begin line through
    // the next end line. One linear pass; text outside the blocks is ignored.
    static std::vector<std::string> Blocks(const std::string& text);

    // What happened while one block was read, for the caller's log.
    enum class ReadStep { BufferFailed, Written, Parsed, NotParsed, FreeFailed };
    using ReadReport = std::function<void(ReadStep step, int bytesWritten)>;
    // One certificate from one PEM block; null when it does not read. Clears OpenSSL's error queue.
    static X509Ptr ReadCertificate(const std::string& block, const ReadReport& report = {});

    // The certificates of a CA location: the PEM data itself, or the file it names (read whole,
    // at most MaxFileSize). `error` gets why none could be had.
    static std::vector<X509Ptr> Certificates(const std::string& caLocation, std::string* error = nullptr);

    // The trust rule. Adds the authorities of caLocation to the store and answers "" on success,
    // otherwise why not. Empty caLocation: the system's authorities when systemWhenEmpty, else
    // nothing is trusted (and "" is answered). A configured location that yields no certificate
    // is an error and adds nothing: trust never widens to the system's authorities because a
    // configured CA turned out unusable.
    static std::string AddToStore(X509_STORE* store, const std::string& caLocation, bool systemWhenEmpty);
};

} // namespace Korvel::Shared
