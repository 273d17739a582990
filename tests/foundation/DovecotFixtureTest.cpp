// The dovecot fixture, proved with libetpan (the IMAP library the product uses) and the test
// helper that checks the server's certificate before any password is sent.
#include "tests/support/Dovecot.h"
#include "tests/support/PeerCertificateCheck.h"

#include <gtest/gtest.h>
#include <libetpan/libetpan.h>

#include <algorithm>
#include <memory>
#include <vector>

using TestSupport::Dovecot;

namespace {

// Proves that a mail client can reach the fixture over implicit TLS and over STARTTLS, and that a
// bad certificate or a wrong password is refused. Connecting and checking the certificate are one
// step that yields an empty string or a reason, and the tests assert on it before they log in.
// Each test starts its own server, and each connection gets a new session, so no login state
// carries over from one attempt to the next.
enum class Transport { Imaps, StartTls };

// Owns the libetpan handle, so it is also freed when a failed ASSERT returns from the test early.
struct ImapSession {
    std::unique_ptr<mailimap, decltype(&mailimap_free)> imap{mailimap_new(0, nullptr), mailimap_free};
};

// libetpan reports the kind of greeting as the result of a connect: a normal "* OK" greeting gives
// the non-authenticated code, which is not an error. A PREAUTH greeting has a code of its own and
// would not pass here.
bool greeted(int code)
{
    return code == MAILIMAP_NO_ERROR || code == MAILIMAP_NO_ERROR_NON_AUTHENTICATED;
}

// Connects over TLS and checks the server's certificate against `caFile` for `host`; the empty
// string means connected and accepted, otherwise the reason.
std::string connectChecked(ImapSession& session, const Dovecot& server, Transport transport,
                           const std::string& caFile, const std::string& host)
{
    mailimap* imap = session.imap.get();
    if (transport == Transport::Imaps) {
        if (!greeted(mailimap_ssl_connect(imap, server.host().c_str(), server.imapsPort())))
            return "IMAPS connect failed";
    } else {
        if (!greeted(mailimap_socket_connect(imap, server.host().c_str(), server.imapPort())))
            return "IMAP connect failed";
        // The upgrade has to come before the check below, since a plain stream has no peer
        // certificate to look at.
        if (mailimap_socket_starttls(imap) != MAILIMAP_NO_ERROR)
            return "STARTTLS failed";
    }
    return TestSupport::checkPeerCertificate(imap->imap_stream, caFile, host);
}

// Gives the names sorted, so that a test does not depend on the order in which the server lists
// them. A failed LIST gives an empty vector.
std::vector<std::string> mailboxNames(mailimap* imap)
{
    clist* list = nullptr;
    std::vector<std::string> names;
    if (mailimap_list(imap, "", "*", &list) != MAILIMAP_NO_ERROR)
        return names;
    for (clistiter* it = clist_begin(list); it; it = clist_next(it))
        names.push_back(static_cast<mailimap_mailbox_list*>(clist_content(it))->mb_name);
    mailimap_list_result_free(list);
    std::sort(names.begin(), names.end());
    return names;
}

// Asks for UNSEEN alone, so the first entry of the answer is the count. UINT32_MAX stands for a
// failed command and cannot be mistaken for a small expected number.
uint32_t unseenCount(mailimap* imap, const char* mailbox)
{
    mailimap_status_att_list* attributes = mailimap_status_att_list_new_empty();
    mailimap_status_att_list_add(attributes, MAILIMAP_STATUS_ATT_UNSEEN);
    mailimap_mailbox_data_status* status = nullptr;
    uint32_t unseen = UINT32_MAX;
    if (mailimap_status(imap, mailbox, attributes, &status) == MAILIMAP_NO_ERROR) {
        auto* info = static_cast<mailimap_status_info*>(clist_content(clist_begin(status->st_info_list)));
        unseen = info->st_value;
        mailimap_mailbox_data_status_free(status);
    }
    // The request list stays with the caller, so it is freed whether or not the command succeeded.
    mailimap_status_att_list_free(attributes);
    return unseen;
}

} // namespace

TEST(DovecotFixture, LogsInOverImapsAndStartTlsWithTheThreeMailboxes)
{
    Dovecot server;
    for (Transport transport : {Transport::Imaps, Transport::StartTls}) {
        SCOPED_TRACE(transport == Transport::Imaps ? "IMAPS" : "STARTTLS");
        ImapSession session;
        // Has to be an ASSERT: it leaves the test before the password is sent if the certificate
        // was not accepted.
        ASSERT_EQ(connectChecked(session, server, transport, server.caFile(), server.host()), "");
        ASSERT_EQ(mailimap_login(session.imap.get(), server.user().c_str(), server.password().c_str()),
                  MAILIMAP_NO_ERROR)
            << server.log();
        // The expected names are in byte order, where capitals sort before small letters.
        EXPECT_EQ(mailboxNames(session.imap.get()), (std::vector<std::string>{"GREETINGS", "INBOX", "Trash"}));
        mailimap_logout(session.imap.get());
    }
}

// Runs five pairs of CA and host over both transports, ten connections in all. The server is the
// same throughout; only what the client trusts and expects changes.
TEST(DovecotFixture, CertificateCheckRefusesWrongCaAndWrongHost)
{
    Dovecot server;
    struct Case {
        const char* name;
        std::string caFile;
        std::string host;
        bool accepted;
    };
    const Case cases[] = {
        {"right CA, address", server.caFile(), "127.0.0.1", true},
        {"right CA, localhost", server.caFile(), "localhost", true},
        {"unrelated CA", server.certificates().otherCaFile(), "127.0.0.1", false},
        {"other host name", server.caFile(), "imap.example.com", false},
        {"other address", server.caFile(), "127.0.0.2", false},
    };
    for (const Case& c : cases) {
        for (Transport transport : {Transport::Imaps, Transport::StartTls}) {
            SCOPED_TRACE(std::string(c.name) + (transport == Transport::Imaps ? " over IMAPS" : " over STARTTLS"));
            ImapSession session;
            const std::string refusal = connectChecked(session, server, transport, c.caFile, c.host);
            EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
            if (!c.accepted) {
                // A failed connect or STARTTLS also gives a reason, so the text is checked to make
                // sure that the certificate was what got refused.
                EXPECT_NE(refusal.find("certificate refused"), std::string::npos) << refusal;
            }
        }
    }
}

// The right password comes last, which also shows that two failed logins do not lock the user out.
// For the first two passwords both sides of the comparison are false, for the third both are true.
TEST(DovecotFixture, RefusesWrongPasswordsThenAcceptsTheRightOne)
{
    Dovecot server;
    for (const std::string& password : {std::string("not-the-password"), std::string("again-wrong"), server.password()}) {
        ImapSession session;
        ASSERT_EQ(connectChecked(session, server, Transport::Imaps, server.caFile(), server.host()), "");
        const int result = mailimap_login(session.imap.get(), server.user().c_str(), password.c_str());
        EXPECT_EQ(result == MAILIMAP_NO_ERROR, password == server.password());
    }
}

TEST(DovecotFixture, AddedMessageIsSeenByTheClient)
{
    Dovecot server;
    const unsigned long first = server.addMessage("GREETINGS", "Subject: greeting 1\r\n\r\nHello\r\n");
    // Uses bare LF line ends where the first message has CR LF, and is stored as already read.
    const unsigned long second = server.addMessage("GREETINGS", "Subject: greeting 2\n\nHello again\n", "\\Seen");
    EXPECT_LT(first, second);
    EXPECT_EQ(server.uids("GREETINGS"), (std::vector<unsigned long>{first, second}));
    EXPECT_TRUE(server.uids("INBOX").empty());

    ImapSession session;
    ASSERT_EQ(connectChecked(session, server, Transport::Imaps, server.caFile(), server.host()), "");
    ASSERT_EQ(mailimap_login(session.imap.get(), server.user().c_str(), server.password().c_str()),
              MAILIMAP_NO_ERROR);
    // Only the first message lacks \Seen, hence 1, while EXISTS below counts both.
    EXPECT_EQ(unseenCount(session.imap.get(), "GREETINGS"), 1u);
    ASSERT_EQ(mailimap_select(session.imap.get(), "GREETINGS"), MAILIMAP_NO_ERROR);
    EXPECT_EQ(session.imap->imap_selection_info->sel_exists, 2u);
}
