// A fetch answer of the IMAP message store as the messaging library reads it: cut into its
// responses by literal sizes, then each message's FETCH items, headers, MIME parts and recipient
// statuses. Property: every message taken is exactly as long as its announced literal, so bytes
// inside a message never make another one.

#include "messaging/imap/FetchResponse.h"
#include "messaging/imap/ImapAgent.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Reader : public KorvelMessaging::Imap::ImapAgent {
public:
    Reader() : ImapAgent(nullptr) {}

protected:
    void processCommand(KorvelMessaging::Imap::ImapCommand*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelMessaging::Imap::FetchResponse;
    const std::string input(reinterpret_cast<const char*>(data), size);
    static Reader reader;
    const FetchResponse parsed = FetchResponse::parse(input);
    for (const FetchResponse::Message& message : parsed.messages) {
        const std::string& line = message.statusLine;
        const std::size_t open = line.find('{');
        const std::size_t close = line.find('}', open);
        if (open == std::string::npos || close == std::string::npos) {
            std::fprintf(stderr, "a message without its literal size: \"%s\"\n", line.c_str());
            std::abort();
        }
        std::string digits = line.substr(open + 1, close - open - 1);
        if (!digits.empty() && digits.back() == '+')
            digits.pop_back();
        if (std::to_string(message.literal.size()) != digits) {
            std::fprintf(stderr, "literal of %zu bytes announced as {%s}\n", message.literal.size(), digits.c_str());
            std::abort();
        }
        const auto items = reader.getMessageStatusHeaders(line);
        reader.getMessageHeaders(message.literal);
        reader.getAttachmentList(message.literal);
        const auto status = items.find("XRECIPSTATUS (");
        if (status != items.end())
            reader.getRecipientDeliveryStatus(status->second, "5552223333");
        reader.hasFlag(items, "Seen");
    }
    return 0;
}
