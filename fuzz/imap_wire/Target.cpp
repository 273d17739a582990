// The outside IMAP account's reading of a server's answer: the raw command exchange over a real
// stream (its literals taken by their announced sizes), and the framing of a response text.

#include "fuzz/InputSocket.h"
#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "outside/KorvelCommon/Etpan/SessionExtension.h"

#include <libetpan/libetpan.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void frame(std::string_view raw)
{
    using namespace KorvelCommon::Ct::ImapFraming;
    std::size_t total = 0;
    for (std::string_view response : splitResponses(raw)) {
        total += response.size();
        (void)literalSizeAtLineEnd(response);
        (void)withoutLineEnd(response);
    }
    if (total != raw.size())
        std::abort(); // the responses must cover the text exactly
}

void exchange(const std::uint8_t* data, std::size_t size)
{
    int fds[2];
    if (!Fuzz::writeToSocketPair(data, size, fds))
        return;

    mailimap* imap = mailimap_new(0, nullptr);
    imap->imap_stream = mailstream_socket_open(fds[0]);
    char* result = nullptr;
    std::size_t length = 0;
    mailimap_executeSimpleCmd(imap, "UID FETCH 1 (FLAGS BODY.PEEK[])", &result, &length);
    if (result != nullptr)
        frame(std::string_view(result, length));
    std::free(result);
    // Closed before the session is freed: freeing a session that still has a stream logs out first.
    mailstream_close(imap->imap_stream);
    imap->imap_stream = nullptr;
    mailimap_free(imap);
    close(fds[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    frame(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size <= Fuzz::MaxSocketInput)
        exchange(data, size);
    return 0;
}
