// The outside IMAP account's reading of a server's answer: the raw command exchange over a real
// stream (its literals taken by their announced sizes), the framing of a response text, and the
// answers of commands sent ahead sorted to their commands (by tag and by a FETCH response's UID).

#include "fuzz/InputSocket.h"
#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "outside/KorvelCommon/Ct/ImapPipeline.h"
#include "outside/KorvelCommon/Etpan/SessionExtension.h"

#include <libetpan/libetpan.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

using KorvelCommon::Ct::ImapPipeline;

void route(std::string_view raw)
{
    const std::vector<std::uint32_t> first{1, 7};
    const std::vector<std::uint32_t> second{2};
    const std::vector<ImapPipeline::Route> commands{{"1", &first, false}, {"2", &second, false}, {"3", nullptr, false}};
    (void)ImapPipeline::fetchUid(raw);
    for (std::string_view response : KorvelCommon::Ct::ImapFraming::splitResponses(raw)) {
        (void)ImapPipeline::fetchUid(response);
        if (ImapPipeline::owner(response, commands, 2) > 2)
            std::abort(); // always one of the commands
    }
}

// Two fetches sent ahead, their answers taken in the other order.
void pipelined(const std::uint8_t* data, std::size_t size)
{
    int fds[2];
    if (!Fuzz::writeToSocketPair(data, size, fds))
        return;
    mailimap* imap = mailimap_new(0, nullptr);
    imap->imap_stream = mailstream_socket_open(fds[0]);
    ImapPipeline pipeline;
    const std::string one = "UID FETCH 1 (FLAGS BODY.PEEK[])";
    const std::string two = "UID FETCH 2 (FLAGS BODY.PEEK[])";
    if (pipeline.send(imap, {{one, {1}}, {two, {2}}})) {
        std::string answer;
        if (pipeline.take(imap, two, answer, nullptr)) {
            frame(answer);
            if (pipeline.take(imap, one, answer, nullptr))
                frame(answer);
        }
        pipeline.abandon(imap);
        if (pipeline.outstanding() != 0)
            std::abort(); // given up, nothing is left
    }
    mailstream_close(imap->imap_stream);
    imap->imap_stream = nullptr;
    mailimap_free(imap);
    close(fds[1]);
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
    route(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size <= Fuzz::MaxSocketInput) {
        exchange(data, size);
        pipelined(data, size);
    }
    return 0;
}
