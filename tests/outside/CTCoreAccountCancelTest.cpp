// The IMAP account's cancel from another thread: it shuts down only the account's own connection,
// never a socket that took the number after a disconnect, and after it nothing more is written to
// the server (no DONE, no LOGOUT).
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "tests/support/ImapMailbox.h"
#include "tests/support/ScriptedImapServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using TestSupport::ImapMailbox;
using TestSupport::ScriptedImapServer;

constexpr int kTls = 3;
const std::string User = "5551234567";
const std::string Password = "cancel-Pa55";

// A listening loopback socket whose connections are never accepted: a connect to it completes, and
// what is sent stays in the backlog.
class Listener {
public:
    Listener()
    {
        m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_Fd, 512);
        socklen_t length = sizeof address;
        ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_Fd); }

    // A new connected socket.
    int connectOne() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_Port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    int m_Fd = -1;
    unsigned short m_Port = 0;
};

class CTCoreAccountCancel : public ::testing::Test {
protected:
    void SetUp() override { server.setResponder(mailbox.responder()); }

    ScriptedImapServer server{ScriptedImapServer::Security::ImplicitTls};
    ImapMailbox mailbox{User, Password};
};

TEST_F(CTCoreAccountCancel, ACancelRacingADisconnectNeverShutsDownTheSocketThatTakesTheNumber)
{
    Listener listener;
    Ct::CTCoreAccount account(server.host(), server.port(), server.caFile(), kTls, 0, User, Password);
    int reused = 0;
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(account.reconnectServer()) << account.getLastError().text << server.received();
        std::atomic<bool> done{false};
        std::thread canceller([&] {
            while (!done.load())
                account.cancel();
        });
        account.disconnect();
        const int fresh = listener.connectOne();
        done = true;
        canceller.join();
        ASSERT_GE(fresh, 0);
        reused += 1;
        // A socket shut down for writing refuses the byte.
        const ssize_t sent = ::send(fresh, "x", 1, MSG_NOSIGNAL);
        EXPECT_EQ(sent, 1) << "round " << round << ": the new socket was shut down";
        ::close(fresh);
        if (sent != 1)
            break;
    }
    EXPECT_EQ(reused, 200);
}

TEST_F(CTCoreAccountCancel, AfterACancelNothingMoreIsWrittenToTheServer)
{
    Ct::CTCoreAccount account(server.host(), server.port(), server.caFile(), kTls, 0, User, Password);
    ASSERT_TRUE(account.reconnectServer()) << account.getLastError().text;
    ASSERT_TRUE(account.idleCommand("XIDLE XMCR (1 1) XTYPE"));
    account.cancel();
    EXPECT_FALSE(account.isConnected());
    EXPECT_FALSE(account.idleAbort());
    std::string response, error;
    EXPECT_FALSE(account.sendCustomCommand("NOOP", response, error, "", 0, 0, nullptr));
    account.disconnect();
    // What the server received ends with the IDLE: no DONE, no NOOP, no LOGOUT came after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto lines = server.receivedLines();
    ASSERT_FALSE(lines.empty());
    std::string last;
    for (const std::string& line : lines)
        if (!line.empty())
            last = line;
    EXPECT_NE(last.find("XIDLE"), std::string::npos) << server.received();
    EXPECT_EQ(server.received().find("LOGOUT"), std::string::npos) << server.received();
    EXPECT_EQ(server.received().find("DONE"), std::string::npos) << server.received();
}

} // namespace
