// CA data as a setting gives it (a PEM bundle, in any line-end form, or the internal form whose
// blocks are joined by ":"), read the way each library reads it: checked, joined and parsed back
// into certificates by the messaging library, checked and formatted by the voicemail library.

#include "messaging/api/Utils/MessagingUtils.h"
#include "outside/KorvelCommon/Ct/TlsPeerVerifier.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <openssl/x509.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void parseMessaging(const std::string& text)
{
    using KorvelMessaging::MessagingUtils;
    for (X509* cert : MessagingUtils::ParseCaData(text))
        X509_free(cert);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelMessaging::MessagingUtils;
    using KorvelVisualVoicemail::VisualVoicemailUtils;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)KorvelCommon::Ct::TlsPeerVerifier::isPemData(text);

    const std::string normalized = MessagingUtils::NormalizeLineEnds(text);
    (void)MessagingUtils::IsPemData(normalized);
    (void)MessagingUtils::ValidateCaData(normalized);
    parseMessaging(MessagingUtils::JoinCaBlocks(normalized));
    parseMessaging(text);

    (void)VisualVoicemailUtils::IsCaData(text);
    (void)VisualVoicemailUtils::ValidateCaData(text);
    (void)VisualVoicemailUtils::FormatCaData(text);
    return 0;
}
