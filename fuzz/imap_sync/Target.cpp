// The IMAP store's sync answers as the messaging library reads them: conversation list pages,
// conversation UID pages and changed-since answers. Property: every item read comes from a line
// of the answer, so no answer yields more items than it has lines.

#include "messaging/imap/FullSyncAgent.h"
#include "messaging/imap/IdleAgent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace KorvelMessaging::Imap;
    const std::string input(reinterpret_cast<const char*>(data), size);
    static FullSyncAgent fullSync(nullptr);
    static IdleAgent idle(nullptr);
    std::size_t lines = 1;
    for (char c : input)
        lines += c == '\n';
    const auto pairs = fullSync.parseFullSyncConvListResponseData(input);
    const auto page = fullSync.parseFullSyncConvFetchResponseData(input);
    const auto records = idle.parseChangedSinceResponseData(input);
    if (pairs.size() > lines || page.uids.size() > lines || records.size() > lines)
        std::abort();
    for (const ChangedSinceRecord& record : records)
        if (record.uid.find(' ') != std::string::npos)
            std::abort();
    return 0;
}
