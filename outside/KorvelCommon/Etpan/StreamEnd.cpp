#include "outside/KorvelCommon/Etpan/StreamEnd.h"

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
