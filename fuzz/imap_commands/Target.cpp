// The outside IMAP account's own commands (greeting, LOGIN, SELECT, LOGOUT) are answered through
// libetpan's response parser, not through the raw framing: a server's answer to SELECT read that way,
// on a stream set up as the account sets up its own.

#include "outside/KorvelCommon/Etpan/StreamEnd.h"

#include <libetpan/libetpan.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace {

// What one end of a local socket pair holds without a reader (see imap_wire).
constexpr std::size_t MaxInput = 100000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxInput)
        return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    shutdown(fds[1], SHUT_WR);

    mailimap* imap = mailimap_new(0, nullptr);
    mailimap_set_timeout(imap, 5);
    imap->imap_stream = mailstream_socket_open(fds[0]);
    // As the account sets up every stream: the end of the connection reads as an error.
    KorvelCommon::Etpan::reportStreamEndAsError(imap->imap_stream);
    imap->imap_state = MAILIMAP_STATE_AUTHENTICATED;
    mailimap_select(imap, "INBOX");
    mailstream_close(imap->imap_stream);
    imap->imap_stream = nullptr;
    mailimap_free(imap);
    close(fds[1]);
    return 0;
}
