// The outside IMAP account's own commands (greeting, LOGIN, SELECT, LOGOUT) are answered through
// libetpan's response parser, not through the raw framing: a server's answer to SELECT read that way,
// on a stream set up as the account sets up its own.

#include "fuzz/InputSocket.h"
#include "outside/KorvelCommon/Etpan/StreamEnd.h"

#include <libetpan/libetpan.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int fds[2];
    if (size > Fuzz::MaxSocketInput || !Fuzz::writeToSocketPair(data, size, fds))
        return 0;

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
