#pragma once

#include "tests/support/Certificates.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A real dovecot IMAP server on loopback, in its own temp folder with its own configuration (no
// system config, own base and state folders, log in the folder), started by the constructor; the
// destructor kills it and its children by process group (dovecot's own shutdown takes a second).
//
// - IMAP on imapPort() (STARTTLS offered, LOGIN allowed before it as on any loopback connection)
//   and IMAPS on imapsPort(), both on 127.0.0.1 with a certificate for localhost/127.0.0.1 from
//   certificates().caFile();
// - one user, user()/password(), with the mailboxes INBOX, Trash (\Trash) and GREETINGS;
// - METADATA (server and mailbox entries) and a QUOTA root "User quota" with STORAGE (1 GiB) and
//   MESSAGE (100000) limits.
//
// A server that does not come up throws std::runtime_error carrying dovecot's log, which fails
// the test (never skips it). Runs as root, as CI does (mail is then owned by "nobody"), or as any
// other user (every dovecot process runs as that user).
class Dovecot {
public:
    // Settings in which other servers differ from the default one above.
    struct Options {
        bool metadata = true; // METADATA offered
        bool quota = true;    // QUOTA offered, with the quota root above
        // The personal namespace's prefix and separator: with "INBOX/" and "/", the greetings
        // mailbox is "INBOX/GREETINGS" (as on servers whose folders all live below INBOX).
        std::string namespacePrefix;
        std::string separator = "/";
        bool greetings = true; // the GREETINGS mailbox exists
    };

    Dovecot();
    explicit Dovecot(const Options& options);
    ~Dovecot();

    std::string host() const { return "127.0.0.1"; }
    unsigned short imapPort() const { return m_ImapPort; }
    unsigned short imapsPort() const { return m_ImapsPort; }
    std::string user() const { return "alice"; }
    std::string password() const { return "s3cret-Pa55"; }
    const Certificates& certificates() const { return *m_Certificates; }
    std::string caFile() const { return m_Certificates->caFile(); }

    // Delivers a raw RFC 822 message (CRLF or LF line ends) into `mailbox` of the user and returns
    // its UID there. Throws with doveadm's output when that fails.
    unsigned long addMessage(const std::string& mailbox, const std::string& message,
                             const std::string& flags = "");

    // Takes the server down (its ports close) and up again on the same ports and data.
    void stop();
    void start();
    // The flags of a message, as doveadm prints them ("\\Seen" among them once it is seen).
    std::string flags(const std::string& mailbox, unsigned long uid);

    // The UIDs of the messages in `mailbox`, ascending, as the server has them now.
    std::vector<unsigned long> uids(const std::string& mailbox);

    // Sets a server METADATA entry ("/private/..." or "/shared/...") of the user, as GETMETADATA on
    // the empty mailbox name reads it.
    void setServerMetadata(const std::string& entry, const std::string& value);

    // The server's name of the greetings mailbox (the namespace prefix before "GREETINGS").
    std::string greetingsMailbox() const { return m_Options.namespacePrefix + "GREETINGS"; }

    // dovecot's own log so far.
    std::string log() const;

private:
    std::string doveadm(const std::vector<std::string>& args, const std::string& input = "");
    void writeConfig(const std::string& mailUser, const std::string& mailGroup);

    Options m_Options;
    TempDir m_Dir{"tessel-dovecot"};
    std::unique_ptr<Certificates> m_Certificates;
    std::unique_ptr<ServerProcess> m_Process;
    unsigned short m_ImapPort = 0;
    unsigned short m_ImapsPort = 0;
};

} // namespace TestSupport
