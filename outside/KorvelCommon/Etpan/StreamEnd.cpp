#include "outside/KorvelCommon/Etpan/StreamEnd.h"

#include "common/SigpipeGuard.h"

#include <unistd.h>

#include <list>
#include <mutex>

// Exported by libetpan, declared in a header it does not install.
extern "C" int mail_tcp_connect_timeout(const char* server, uint16_t port, time_t timeout);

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

int connectImap(mailimap* session, const char* server, std::uint16_t port, bool tls)
{
    const int fd = mail_tcp_connect_timeout(server, port, session->imap_timeout);
    if (fd < 0)
        return MAILIMAP_ERROR_CONNECTION_REFUSED;
    mailstream* stream = tls ? mailstream_ssl_open_timeout(fd, session->imap_timeout)
                             : mailstream_socket_open_timeout(fd, session->imap_timeout);
    if (stream == nullptr) {
        ::close(fd);
        return tls ? MAILIMAP_ERROR_SSL : MAILIMAP_ERROR_CONNECTION_REFUSED;
    }
    reportStreamEndAsError(stream);
    const int r = mailimap_connect(session, stream);
    if (r != MAILIMAP_NO_ERROR_AUTHENTICATED && r != MAILIMAP_NO_ERROR_NON_AUTHENTICATED && session->imap_stream == stream) {
        mailstream_close(stream);
        session->imap_stream = nullptr;
    }
    return r;
}

} // namespace KorvelCommon::Etpan
