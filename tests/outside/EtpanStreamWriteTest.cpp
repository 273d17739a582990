// A write to an IMAP connection whose socket is shut down (a cancel, a cut answer, a watchdog) fails
// like any other broken connection: it never ends the process with SIGPIPE, on the plain and on the
// TLS stream, on the test's own thread and on one of its own, and SIGPIPE stays as the host set it
// (here its default, unblocked, with nothing left pending).
#include "outside/KorvelCommon/Etpan/StreamEnd.h"
#include "tests/support/ImapMailbox.h"
#include "tests/support/ScriptedImapServer.h"

#include <gtest/gtest.h>
#include <libetpan/libetpan.h>

#include <signal.h>
#include <sys/socket.h>

#include <string>
#include <thread>

namespace {

using TestSupport::ImapMailbox;
using TestSupport::ScriptedImapServer;

std::string sigpipeState()
{
    struct sigaction current {};
    ::sigaction(SIGPIPE, nullptr, &current);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    std::string state = current.sa_handler == SIG_DFL ? "default" : "changed";
    if (sigismember(&mask, SIGPIPE) == 1)
        state += ",blocked";
    if (sigismember(&pending, SIGPIPE) == 1)
        state += ",pending";
    return state;
}

// Writes a command to the stream and flushes it: what the library's IMAP code does on a LOGOUT or
// DONE. Returns the flush's result.
int writeCommand(mailimap* imap)
{
    const char command[] = "a1 NOOP\r\n";
    // Enough to pass the socket's buffer, whatever the kernel keeps.
    for (int i = 0; i < 64; ++i)
        if (mailstream_write(imap->imap_stream, command, sizeof command - 1) < 0)
            return -1;
    return mailstream_flush(imap->imap_stream);
}

TEST(EtpanStreamWrite, AWriteToAShutDownSocketFailsAndNeverRaisesSigpipe)
{
    for (const auto security : {ScriptedImapServer::Security::Plain, ScriptedImapServer::Security::ImplicitTls}) {
        const bool tls = security == ScriptedImapServer::Security::ImplicitTls;
        SCOPED_TRACE(tls ? "TLS" : "plain");
        for (const bool ownThread : {false, true}) {
            SCOPED_TRACE(ownThread ? "a thread of its own" : "the test's thread");
            ScriptedImapServer server(security);
            ImapMailbox mailbox("5551234567", "pw");
            server.setResponder(mailbox.responder());
            mailimap* imap = mailimap_new(0, nullptr);
            const int r = KorvelCommon::Etpan::connectImap(imap, server.host().c_str(), server.port(), tls);
            ASSERT_TRUE(r == MAILIMAP_NO_ERROR_NON_AUTHENTICATED || r == MAILIMAP_NO_ERROR_AUTHENTICATED) << r;
            ::shutdown(mailstream_low_get_fd(mailstream_get_low(imap->imap_stream)), SHUT_RDWR);
            int flushed = 0;
            std::string during;
            auto write = [&] {
                flushed = writeCommand(imap);
                during = sigpipeState();
            };
            if (ownThread)
                std::thread(write).join();
            else
                write();
            EXPECT_EQ(flushed, -1);
            EXPECT_EQ(during, "default");
            mailimap_free(imap); // closes the stream: the TLS layer's goodbye is a write too
            EXPECT_EQ(sigpipeState(), "default");
        }
    }
}

} // namespace
