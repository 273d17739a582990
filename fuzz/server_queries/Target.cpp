// The server's answers to the configuration and usage queries: a METADATA response (atom, NIL,
// quoted string or literal), a QUOTA line, read for every device type's quota-key redirection, a
// CAPABILITY answer and a LIST line (the mailbox picked from it).

#include "voicemail/imap/VVMCtCoreAccount.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelVisualVoicemail::Ct::VVMCtCoreAccount;
    using KorvelVisualVoicemail::Enums::MailboxType;
    using KorvelVisualVoicemail::Enums::MessageDeviceType;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)VVMCtCoreAccount::parseGetMetaDataResponse(text);
    (void)VVMCtCoreAccount::parseCapabilityResponse(text);
    VVMCtCoreAccount::ListedMailbox listed;
    if (VVMCtCoreAccount::parseListResponse(text, listed))
        (void)VVMCtCoreAccount::pickMailbox({listed}, "GREETINGS");

    static VVMCtCoreAccount account(MailboxType::Inbox, "", false);
    for (MessageDeviceType type : {MessageDeviceType::Unknown, MessageDeviceType::PrimaryIos,
                                   MessageDeviceType::PrimaryAndroidPremium}) {
        account.setMessageDeviceType(type);
        (void)account.parseGetQuotaResponse(text);
    }
    return 0;
}
