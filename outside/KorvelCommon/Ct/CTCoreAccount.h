#pragma once

#include "outside/KorvelCommon/Ct/MailCoreError.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef struct mailimap mailimap;
struct mailfolder;
struct mailstorage;
struct mailsession;

extern "C" typedef void (*ImapProgressCallback)(const char* contextId, int percent);

namespace KorvelCommon::Ct {

// One IMAP account on one TLS connection (libetpan underneath). The server's certificate is checked
// against the configured certificate authority, chain and host name, before the login secret is
// sent; a server that fails the check is refused.
//
// Connection kinds (libetpan's numbering): 1 = plain connection upgraded by STARTTLS, 3 = TLS from
// the first byte. Any other kind is refused: we never log in over a clear connection. A server
// whose port the host named as implicit TLS (setImplicitTls) gets TLS from the first byte under
// kind 1 too: the libraries ask for kind 1 whatever the port, and the user's configuration says
// how that server speaks.
// Authentication kinds: every kind logs in with LOGIN (user name and password); the voicemail
// library passes 7, the messaging library 0.
//
// An account is used by one thread at a time; only cancel() may be called from another thread.
class CTCoreAccount {
public:
    enum ConnectionKind { StartTls = 1, Tls = 3 };

    // How the server at host and port speaks under kind 1, for every account of the process from
    // its next connect: TLS from the first byte (implicit) or STARTTLS (the default of a server
    // never named here). Safe from any thread.
    static void setImplicitTls(const std::string& host, int port, bool implicit);
    static bool isImplicitTls(const std::string& host, int port);

    // The voicemail form: the mailbox the session works in, and the certificate authority
    // (a CA certificate file or the PEM data; empty: the system's authorities).
    CTCoreAccount(const std::string& mailboxName, const std::string& caLocation);
    // The messaging form: everything up front, the mailbox is INBOX; reconnectServer connects.
    CTCoreAccount(const std::string& host, int port, const std::string& caLocation, int connectionKind,
                  int authKind, const std::string& user, const std::string& password);
    virtual ~CTCoreAccount();

    CTCoreAccount(const CTCoreAccount&) = delete;
    CTCoreAccount& operator=(const CTCoreAccount&) = delete;

    // Connects, checks the server's certificate, logs in and selects the mailbox; commands then
    // travel over getSession(). False with getLastError()/getLastSSLError() filled on any failure.
    bool connectToServer(const std::string& server, int port, const std::string& caLocation, int connectionKind,
                         int authKind, const std::string& user, const std::string& password);
    // The same through libetpan's storage and folder: afterwards folderStruct is the connected
    // folder of the mailbox (mailfolder_connect on it again does nothing more).
    bool initToServer(const std::string& server, int port, const std::string& caLocation, int connectionKind,
                      int authKind, const std::string& user, const std::string& password);
    // Logs out and releases the session, folder and storage.
    void disconnect();
    bool isConnected() const;
    // The messaging form's connect: drops any session and connects with the constructor's values.
    bool reconnectServer();
    // Abandons a running operation from another thread: the connection is shut down under it.
    // Nothing more is written to it afterwards; disconnect() frees it without a LOGOUT.
    void cancel();

    MailCoreError getLastError() const { return m_LastError; }
    // The tagged line with which the server refused the last IDLE command (NO or BAD), empty when
    // it did not refuse it.
    std::string getLastIdleRefusal() const { return m_LastIdleRefusal; }
    // The capabilities the server named of its own accord, in its greeting or in its answer to the
    // login, as it wrote them; empty when it named none (nothing is asked).
    std::vector<std::string> getCapabilities() const;
    std::string getLastSSLError() const { return m_LastSSLError; }
    // What the server itself refused in the last connect (a NO or BAD answer, not a fault of the
    // connection): the login, or the selection of the mailbox. Neither is cured by trying again.
    enum class Refusal { None, Login, Mailbox };
    Refusal getLastRefusal() const { return m_LastRefusal; }

    // The name the server's certificate must carry when it differs from the host connected to (a
    // name that a host table maps to an address); empty: the host itself.
    void setCertificateHost(const std::string& name) { m_CertificateHost = name; }
    const std::string& getCertificateHost() const { return m_CertificateHost; }

    // The mailbox the next connect selects, as the server names it. An empty name: connectToServer
    // logs in and selects nothing.
    void setMailboxName(const std::string& name) { m_MailboxName = name; }
    const std::string& getMailboxName() const { return m_MailboxName; }

    // The mailbox's highest UID as the last select saw it (UIDNEXT - 1), 0 when unknown.
    std::uint64_t getMaxLastUid() const;
    // The mailbox's change marks as the last select named them, 0 when it named none.
    std::uint32_t getMaxPrimaryXMCRvalue() const { return m_MaxPrimaryXmcr; }
    std::uint32_t getMaxSecondaryXMCRvalue() const { return m_MaxSecondaryXmcr; }

    // One raw command (no tag, no line end). True when the exchange completed: response then holds
    // the whole answer with the tagged line last. errorText gets why it did not.
    bool sendCustomCommand(const std::string& command, std::string& response, std::string& errorText,
                           const std::string& contextId, int minProgressDelta, int minProgressIntervalMillis,
                           ImapProgressCallback progress);
    // APPENDs a MIME message to the mailbox; response gets the tagged completion line.
    bool sendAppendCommand(const std::string& message, std::string& response, std::string& errorText,
                           const std::string& contextId, int minProgressDelta, int minProgressIntervalMillis,
                           ImapProgressCallback progress);
    // IDLE: sends the command and waits for the server's go-ahead.
    bool idleCommand(const std::string& command);
    // Blocks for the server's next response (whole, with its literals); empty when the connection ended.
    // The completion line of the IDLE, once it is ended, comes back here like any other response.
    std::string read();
    // Ends IDLE: writes its end and returns at once, true when that was written. May be called from
    // another thread while read() blocks; the server's confirmation is read by read().
    bool idleAbort();

    // Network time-out of the session in seconds (default 60).
    void setTimeout(int seconds) { m_TimeoutSeconds = seconds; }
    // Time-out of the connect, the TLS handshake and the server's greeting in seconds (default 20).
    void setConnectTimeout(int seconds) { m_ConnectTimeoutSeconds = seconds; }

    // The folder of the mailbox after initToServer, else null.
    mailfolder* folderStruct = nullptr;

protected:
    // The connected session of connectToServer, null when none.
    mailimap* getSession() const { return m_Imap; }
    // Releases a buffer that the session extension handed out.
    void freeFetchResult(char* buffer);

private:
    struct Settings {
        std::string host;
        int port = 0;
        std::string caLocation;
        int connectionKind = 0;
        int authKind = 0;
        std::string user;
        std::string password;
    };

    void remember(const std::string& server, int port, const std::string& caLocation, int connectionKind,
                  int authKind, const std::string& user, const std::string& password);
    // Drops any session and takes the values of a new connect.
    void begin(const char* operation, const std::string& server, int port, const std::string& caLocation,
               int connectionKind, int authKind, const std::string& user, const std::string& password);
    // Connects imap, checks the peer and logs in.
    bool openSession(mailimap* imap);
    // Closes the session's stream without a word to the server; the session counts as disconnected.
    void dropConnection(mailimap* imap);
    void fail(int code, const std::string& detail);
    void readChangeMarks(const std::string& text);
    // The module whose hooks get the account's lines: the calling thread's, else the builder's.
    std::string module() const;
    void log(const std::string& text) const;
    mailimap* activeSession() const;

    static int connectStorage(mailstorage* storage);
    static int folderSession(mailstorage* storage, char* pathname, struct mailsession** result);

    // The module of the thread that built the account: a task may be built on one thread and run
    // on another that never registered, and its lines still belong to the module.
    std::string m_Module;
    std::string m_MailboxName;
    Settings m_Settings;
    int m_TimeoutSeconds = 60;
    int m_ConnectTimeoutSeconds = 20;
    mailimap* m_Imap = nullptr;
    mailstorage* m_Storage = nullptr;
    std::mutex m_IdleMutex; // the IDLE's tag and the writes that end it, against a blocked read()
    std::string m_IdleTag;
    // The socket of the current connection and whether cancel() shut it down; taken together
    // under m_CancelMutex, so cancel() never shuts down a number that already belongs to another.
    std::mutex m_CancelMutex;
    std::atomic<int> m_SocketFd{-1};
    std::atomic<bool> m_Cancelled{false};
    // Forgets the current connection's socket number (before the socket is closed).
    void forgetSocket();
    // True when the session's connection may no longer be written to: cancelled or cut.
    bool isDead(const mailimap* imap) const;
    MailCoreError m_LastError;
    std::string m_LastSSLError;
    Refusal m_LastRefusal = Refusal::None;
    std::string m_LastIdleRefusal;
    std::string m_CertificateHost;
    std::uint32_t m_MaxPrimaryXmcr = 0;
    std::uint32_t m_MaxSecondaryXmcr = 0;
};

} // namespace KorvelCommon::Ct
