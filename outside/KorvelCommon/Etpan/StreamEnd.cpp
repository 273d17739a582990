#include "outside/KorvelCommon/Etpan/StreamEnd.h"

#include "common/SigpipeGuard.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <list>
#include <mutex>

namespace KorvelCommon::Etpan {
namespace {

// A copy of a low-level driver whose read turns the end of the connection into an error. The copy
// comes first, so a low stream's driver pointer leads back to the original.
struct EndAsErrorDriver {
    mailstream_low_driver driver;
    mailstream_low_driver* original;
};

ssize_t readEndAsError(mailstream_low* low, void* buffer, size_t count)
{
    auto* wrapped = reinterpret_cast<EndAsErrorDriver*>(low->driver);
    const ssize_t n = wrapped->original->mailstream_read(low, buffer, count);
    return n == 0 && count > 0 ? -1 : n;
}

// libetpan's writes (its socket stream's and its TLS layer's) pass no MSG_NOSIGNAL: a write to a
// connection that is shut down must not end the process with SIGPIPE, whatever its disposition.
ssize_t writeWithoutSigpipe(mailstream_low* low, const void* buffer, size_t count)
{
    auto* wrapped = reinterpret_cast<EndAsErrorDriver*>(low->driver);
    Korvel::Shared::SigpipeGuard noSigpipe;
    return wrapped->original->mailstream_write(low, buffer, count);
}

// Closing a TLS stream writes the TLS closure alert: the same guard.
int closeWithoutSigpipe(mailstream_low* low)
{
    auto* wrapped = reinterpret_cast<EndAsErrorDriver*>(low->driver);
    Korvel::Shared::SigpipeGuard noSigpipe;
    return wrapped->original->mailstream_close(low);
}

void freeWithoutSigpipe(mailstream_low* low)
{
    auto* wrapped = reinterpret_cast<EndAsErrorDriver*>(low->driver);
    Korvel::Shared::SigpipeGuard noSigpipe;
    wrapped->original->mailstream_free(low);
}

// One copy per original driver (socket, TLS), kept for the life of the process.
mailstream_low_driver* endAsErrorDriver(mailstream_low_driver* original)
{
    static std::mutex mutex;
    static std::list<EndAsErrorDriver> drivers;
    std::lock_guard<std::mutex> lock(mutex);
    for (EndAsErrorDriver& known : drivers)
        if (known.original == original)
            return &known.driver;
    EndAsErrorDriver& added = drivers.emplace_back(EndAsErrorDriver{*original, original});
    added.driver.mailstream_read = &readEndAsError;
    added.driver.mailstream_write = &writeWithoutSigpipe;
    added.driver.mailstream_close = &closeWithoutSigpipe;
    added.driver.mailstream_free = &freeWithoutSigpipe;
    return &added.driver;
}

} // namespace

void reportStreamEndAsError(mailstream* stream)
{
    mailstream_low* low = stream != nullptr ? mailstream_get_low(stream) : nullptr;
    if (low == nullptr || low->driver == nullptr || low->driver->mailstream_read == &readEndAsError)
        return;
    low->driver = endAsErrorDriver(low->driver);
}

namespace {

// A TCP connection to the server within the time-out. The socket number is published before the
// connect starts, so that a shutdown() from another thread (a cancel) ends the connect, and later
// the TLS handshake and the wait for the greeting, at once. -1 when no address answers.
int tcpConnect(const char* server, std::uint16_t port, time_t timeout, std::atomic<int>* published,
               std::mutex* publishedMutex)
{
    // Under the publisher's lock: a shutdown() from another thread never meets a number that was
    // closed here (and perhaps reused by then).
    const auto publish = [&](int value) {
        if (published == nullptr)
            return;
        if (publishedMutex != nullptr) {
            const std::lock_guard<std::mutex> lock(*publishedMutex);
            published->store(value);
        } else {
            published->store(value);
        }
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(server, service.c_str(), &hints, &found) != 0 || found == nullptr)
        return -1;
    int fd = -1;
    for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        publish(fd);
        bool connected = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int ready = -1;
            do {
                ready = ::poll(&wait, 1, static_cast<int>(timeout > 0 ? timeout : 60) * 1000);
            } while (ready < 0 && errno == EINTR);
            int error = 0;
            socklen_t length = sizeof(error);
            connected = ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (connected) {
            ::fcntl(fd, F_SETFL, flags);
        } else {
            publish(-1);
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

} // namespace

int connectImap(mailimap* session, const char* server, std::uint16_t port, bool tls, std::atomic<int>* socketFd,
                bool* noGreeting, std::mutex* socketFdMutex)
{
    if (noGreeting != nullptr)
        *noGreeting = false;
    const auto forget = [&] {
        if (socketFd == nullptr)
            return;
        if (socketFdMutex != nullptr) {
            const std::lock_guard<std::mutex> lock(*socketFdMutex);
            socketFd->store(-1);
        } else {
            socketFd->store(-1);
        }
    };
    const int fd = tcpConnect(server, port, session->imap_timeout, socketFd, socketFdMutex);
    if (fd < 0)
        return MAILIMAP_ERROR_CONNECTION_REFUSED;
    mailstream* stream = nullptr;
    {
        // The TLS handshake writes to the socket too, before the stream's writes are guarded.
        Korvel::Shared::SigpipeGuard noSigpipe;
        stream = tls ? mailstream_ssl_open_timeout(fd, session->imap_timeout)
                     : mailstream_socket_open_timeout(fd, session->imap_timeout);
    }
    if (stream == nullptr) {
        forget();
        ::close(fd);
        return tls ? MAILIMAP_ERROR_SSL : MAILIMAP_ERROR_CONNECTION_REFUSED;
    }
    reportStreamEndAsError(stream);
    const int r = mailimap_connect(session, stream);
    if (r != MAILIMAP_NO_ERROR_AUTHENTICATED && r != MAILIMAP_NO_ERROR_NON_AUTHENTICATED && session->imap_stream == stream) {
        // Nothing to read and no end of the connection: the server never greeted within the time-out.
        pollfd wait{fd, POLLIN, 0};
        if (noGreeting != nullptr && r == MAILIMAP_ERROR_STREAM && ::poll(&wait, 1, 0) == 0)
            *noGreeting = true;
        forget();
        mailstream_close(stream);
        session->imap_stream = nullptr;
    }
    return r;
}

} // namespace KorvelCommon::Etpan
