// The voicemail library's reading of a server's whole answer to one command: its pieces, the
// untagged responses of each kind the library asks for, and the checks made on a status line.

#include "voicemail/imap/ImapResponse.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelVisualVoicemail::Imap::ImapResponse;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const ImapResponse answer(raw);
    if (answer.empty())
        return 0;
    (void)answer.statusLine();
    (void)answer.first();
    for (const char* kind : {"FETCH", "SEARCH", "METADATA", "QUOTA", "QUOTAROOT"}) {
        for (const std::string& piece : answer.untagged(kind))
            (void)ImapResponse::kindOf(piece);
    }
    KorvelVisualVoicemail::Ct::VVMCtCoreAccount::checkUpdateFlagResponse(answer.statusLine(), true, "\\Seen");
    return 0;
}
