// A fetch answer of the IMAP message store as the messaging library reads it: cut into its
// responses by literal sizes, then each message's FETCH items, headers, MIME parts and recipient
// statuses, and the verdict of its tagged line. Property: every message taken is exactly as long as its announced literal, so bytes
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
    // The verdict of the answer's last line: its text is the end of that line.
    if (const auto verdict = KorvelMessaging::Imap::ImapAgent::taggedStatus(input)) {
        if (verdict->text.size() > input.size() || (!verdict->text.empty() && input.find(verdict->text) == std::string::npos)) {
            std::fprintf(stderr, "verdict text not of the answer: \"%s\"\n", verdict->text.c_str());
            std::abort();
        }
    }
    for (const FetchResponse::Message& message : parsed.messages) {
        const std::string& line = message.statusLine;
        // Some "{n}" or "{n+}" of the line announces exactly the literal's size.
        bool announced = false;
        for (std::size_t open = line.find('{'); open != std::string::npos && !announced;
             open = line.find('{', open + 1)) {
            std::size_t end = open + 1;
            unsigned long long value = 0;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9' && value < (1ULL << 40))
                value = value * 10 + static_cast<unsigned>(line[end++] - '0');
            if (end < line.size() && line[end] == '+')
                ++end;
            announced = end > open + 1 && end < line.size() && line[end] == '}' && value == message.literal.size();
        }
        if (!announced) {
            std::fprintf(stderr, "literal of %zu bytes not announced in \"%s\"\n", message.literal.size(),
                         line.c_str());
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
