#pragma once

// The fuzz input as a server would send it, for targets that read it off a real connection.

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// What one end of a local socket pair holds without a reader: the whole input is written before
// the target reads, so larger inputs are left out.
constexpr std::size_t MaxSocketInput = 100000;

// Writes the input into one end of a new local socket pair and shuts that end for writing, so the
// reader sees the input and then the end of the connection. fds[0] is the end to read; the caller
// closes both. False when no pair could be made.
inline bool writeToSocketPair(const std::uint8_t* data, std::size_t size, int fds[2])
{
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    shutdown(fds[1], SHUT_WR);
    return true;
}

} // namespace Fuzz
