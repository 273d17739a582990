// Certificate-authority data given inline: recognising PEM text, checking it, joining a bundle into
// the internal form (blocks separated by ":") and reading it back into OpenSSL certificates.

#include "messaging/api/Utils/MessagingUtils.h"

#include "common/CaTrust.h"
#include "common/TextUtils.h"
#include "messaging/api/Utils/Logger.h"

#include <openssl/x509.h>

namespace KorvelMessaging {

using Korvel::Shared::CaTrust;
using Enums::LogLevel;
using Utils::Logger;

bool MessagingUtils::IsPemData(const std::string& text)
{
    return CaTrust::IsPemData(text);
}

std::string MessagingUtils::NormalizeLineEnds(const std::string& text)
{
    return Korvel::Shared::TextUtils::NormalizeLineEndings(text);
}

std::string MessagingUtils::ValidateCaData(const std::string& bundle)
{
    return CaTrust::Validate(bundle);
}

std::string MessagingUtils::JoinCaBlocks(const std::string& bundle)
{
    return CaTrust::Join(bundle);
}

std::vector<X509*> MessagingUtils::ParseCaData(const std::string& caData)
{
    std::vector<X509*> certs;
    if (!IsPemData(caData))
        return certs;
    const auto report = [](CaTrust::ReadStep step, int written) {
        switch (step) {
        case CaTrust::ReadStep::BufferFailed:
            Logger::logOrDefer(LogLevel::Warn, "MessagingUtils::ParseCaData: error on BIO_new", false);
            break;
        case CaTrust::ReadStep::Written:
            Logger::logOrDefer(LogLevel::Debug, "MessagingUtils::ParseCaData: CA size read = " + std::to_string(written), false);
            break;
        case CaTrust::ReadStep::Parsed:
            Logger::logOrDefer(LogLevel::Debug, "MessagingUtils::ParseCaData: CA x509 parsed", false);
            break;
        case CaTrust::ReadStep::NotParsed:
            Logger::logOrDefer(LogLevel::Warn, "MessagingUtils::ParseCaData: error on PEM_read_bio_X509", false);
            break;
        case CaTrust::ReadStep::FreeFailed:
            Logger::logOrDefer(LogLevel::Warn, "MessagingUtils::ParseCaData: error on BIO_free", false);
            break;
        }
    };
    // Every block of the text, in the internal form or as a plain bundle.
    for (const std::string& block : CaTrust::Blocks(caData))
        if (CaTrust::X509Ptr cert = CaTrust::ReadCertificate(block, report))
            certs.push_back(cert.release());
    return certs;
}

} // namespace KorvelMessaging
