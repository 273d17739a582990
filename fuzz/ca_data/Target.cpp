// CA data as a setting gives it (a PEM bundle, in any line-end form, or the internal form whose
// blocks are joined by ":"), read by the one parser both libraries use: checked, split, joined and
// read into certificates, then handed to the trust rule. Property: the trust rule adds authorities
// exactly when the data yields certificates, and data that yields none never makes a store trust the
// system's authorities instead. The libraries' own helpers around the parser are read as well.
// Text that is no PEM data names a file; it is not given to the readers that would open it.

#include "common/CaTrust.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "outside/KorvelCommon/Ct/TlsPeerVerifier.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Korvel::Shared::CaTrust;

void fail(const char* what)
{
    std::fprintf(stderr, "trust rule: %s\n", what);
    std::abort();
}

void checkTrustRule(const std::string& text)
{
    std::string error;
    const std::size_t certificates = CaTrust::Certificates(text, &error).size();
    if ((certificates == 0) == error.empty())
        fail("the reason is given exactly when no certificate reads");

    X509_STORE* store = X509_STORE_new();
    if (store == nullptr)
        return;
    const std::string answer = CaTrust::AddToStore(store, text, true);
    const int objects = sk_X509_OBJECT_num(X509_STORE_get0_objects(store));
    if (answer.empty() != (certificates > 0))
        fail("answered success exactly when certificates read");
    if (certificates == 0 && objects != 0)
        fail("data without certificates added authorities");
    if (objects > static_cast<int>(certificates))
        fail("more authorities than certificates");
    X509_STORE_free(store);
}

void readCommon(const std::string& text)
{
    for (const std::string& block : CaTrust::SplitBundle(text))
        (void)CaTrust::ReadCertificate(block);
    (void)CaTrust::Validate(text);
    const std::string joined = CaTrust::Join(text);
    for (const std::string& block : CaTrust::Blocks(joined))
        (void)CaTrust::ReadCertificate(block);
    for (const std::string& block : CaTrust::Blocks(text))
        (void)CaTrust::ReadCertificate(block);
    if (CaTrust::IsPemData(text))
        checkTrustRule(text);
    if (CaTrust::IsPemData(joined))
        checkTrustRule(joined);
}

void readLibraries(const std::string& text)
{
    using KorvelMessaging::MessagingUtils;
    using KorvelVisualVoicemail::VisualVoicemailUtils;

    (void)KorvelCommon::Ct::TlsPeerVerifier::isPemData(text);
    const std::string normalized = MessagingUtils::NormalizeLineEnds(text);
    (void)MessagingUtils::ValidateCaData(normalized);
    for (X509* cert : MessagingUtils::ParseCaData(MessagingUtils::JoinCaBlocks(normalized)))
        X509_free(cert);
    (void)VisualVoicemailUtils::IsCaData(text);
    (void)VisualVoicemailUtils::ValidateCaData(text);
    (void)VisualVoicemailUtils::FormatCaData(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    readCommon(text);
    readCommon(KorvelMessaging::MessagingUtils::NormalizeLineEnds(text));
    readLibraries(text);
    return 0;
}
