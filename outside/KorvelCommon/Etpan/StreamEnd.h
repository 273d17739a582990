#pragma once

// libetpan's low-level streams report the end of a connection as a read of 0 bytes, and its
// response parser, in the middle of a literal, then reads again for ever. A stream set up here
// reports the end as a read error instead, so every parse ends with MAILIMAP_ERROR_STREAM (and our
// own reads, which take 0 or less as the end, see no difference).

#include <libetpan/libetpan.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ctime>

namespace KorvelCommon::Etpan {

// Sets up the stream's current low-level stream (again after STARTTLS replaces it). Idempotent.
void reportStreamEndAsError(mailstream* stream);

// mailimap_ssl_connect / mailimap_socket_connect, with the stream set up before the server's
// greeting is read. Same results. With socketFd, the socket number is stored there from the start of
// the TCP connect on (and -1 again when the connection is given up here), so that shutting it from
// another thread ends the connect, the TLS handshake or the wait for the greeting at once.
// noGreeting, when given, tells whether the connection failed because the server sent no greeting
// within the session's time-out. socketFdMutex, when given, is held for every store into socketFd
// (the lock under which the other thread reads the number and shuts the socket).
int connectImap(mailimap* session, const char* server, std::uint16_t port, bool tls,
                std::atomic<int>* socketFd = nullptr, bool* noGreeting = nullptr, std::mutex* socketFdMutex = nullptr);

} // namespace KorvelCommon::Etpan
