#pragma once

#include "tests/support/Certificates.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// An IMAP server that plays a script the test writes, for exact replies no real server gives
// (a carrier's extensions, broken answers, a connection cut mid-answer) and for checking the
// exact command text a client puts on the wire. It listens on 127.0.0.1 (a port of the system's
// choosing) in plain TCP or implicit TLS, and plays the script on its own thread:
//
//     ScriptedImapServer server;
//     server.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready")
//         .expectLine("<tag> STARTTLS").sendLine("<tag> OK begin TLS").startTls()
//         .expectLine("<tag> LOGIN alice secret").sendLine("<tag> OK done")
//         .expectLine("<tag> SELECT INBOX").send("* 3 EXISTS\r\n* FLAGS (\\Se").closeConnection();
//
// "<tag>" at the start of an expected line matches any tag the client sends and is remembered;
// "<tag>" in a line sent afterwards is replaced by it, "<tag-1>" by the tag matched before it,
// "<tag-2>" by the one before that, and so on up to 9 (answers to commands sent ahead). A client line that differs from the script
// fails the test (expected and received side by side) and ends the connection; steps left unplayed
// when the server is destroyed are not a failure (waitUntilPlayed() checks them). When the script has
// run out the server keeps the connection, recording whatever else arrives, except that it answers
// a LOGOUT (BYE, OK) and closes, so a client ends cleanly without scripting it; steps added after a
// connection has ended are played on the next one. Steps may be added at any time and are played
// in order. Every byte received is kept for received().
class ScriptedImapServer {
public:
    enum class Security { Plain, ImplicitTls };
    // The certificate the server presents: the one for localhost and 127.0.0.1, or the one made
    // only for Certificates::WrongHostName.
    enum class Identity { Localhost, WrongHost };

    explicit ScriptedImapServer(Security security = Security::Plain, Identity identity = Identity::Localhost);
    ~ScriptedImapServer();
    ScriptedImapServer(const ScriptedImapServer&) = delete;
    ScriptedImapServer& operator=(const ScriptedImapServer&) = delete;

    std::string host() const { return "127.0.0.1"; }
    unsigned short port() const { return m_Port; }
    const Certificates& certificates() const { return *m_Certificates; }
    std::string caFile() const { return m_Certificates->caFile(); }

    // Script steps; each returns the server for chaining.
    ScriptedImapServer& sendLine(const std::string& line);      // line + CRLF, "<tag>" replaced
    ScriptedImapServer& send(const std::string& bytes);         // exactly these bytes
    // The same, for the connection the step before was played on only: dropped, and no fault of
    // the script, when the client has ended that connection (whether a client cuts a connection
    // before or after an answer comes is often a matter of timing; left for the next connection,
    // the bytes would come in the place of its greeting).
    ScriptedImapServer& sendLineOnThisConnection(const std::string& line);
    ScriptedImapServer& sendOnThisConnection(const std::string& bytes);
    ScriptedImapServer& expectLine(const std::string& line);    // one client line, without its CRLF
    ScriptedImapServer& expectBytes(const std::string& bytes);  // exactly these bytes (a literal's data)
    // A client line ending in a literal's size, "{*}" standing for any size ("<tag> APPEND INBOX
    // {*}"): the server gives the go-ahead ("+ …") and takes the literal and its line end.
    ScriptedImapServer& expectLiteral(const std::string& line);
    ScriptedImapServer& startTls();                             // TLS handshake on this connection
    // Cuts the connection now (no TLS goodbye, as a dropped line would); the steps after it are
    // played on the next connection the client opens.
    ScriptedImapServer& closeConnection();

    // A whole mailbox in place of a script (see ImapMailbox.h): once the script has run out, each
    // connection that opens is answered by the responder on a thread of its own, so that several
    // clients are served at once. It is called with "" when the connection opens (for its
    // greeting) and with every complete client line after it. A line ending in a literal's size
    // ("{12}") gets the go-ahead and is passed on with CRLF and the literal's bytes. The answer's
    // bytes are sent as they stand; close cuts the connection after them. Set it before a client
    // connects; it runs on the server's thread.
    struct Answer {
        std::string bytes;
        bool close = false;
    };
    using Responder = std::function<Answer(const std::string& line)>;
    void setResponder(Responder responder);
    // News a responder's connection gets unasked while the client is quiet (an IDLE's untagged
    // lines): looked at between the client's lines, with the connection's last line; what it
    // returns is sent as it stands.
    using Pusher = std::function<std::string(const std::string& lastLine)>;
    void setPusher(Pusher pusher);

    // Time a step waits for the client before the test fails; 10 s unless set.
    void setStepTimeout(std::chrono::milliseconds timeout) { m_StepTimeout = timeout; }

    // Waits until every step so far has been played; false on time-out or once the script has
    // stopped early (see problem()).
    bool waitUntilPlayed(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Why the script stopped early, "" while it runs. A client line or literal that differs from
    // the script, or a step that waits longer than the step time-out, also fails the test; a
    // client that closes the connection while the script waits for it, or a failed STARTTLS
    // handshake, only stops the script (the client's own result tells the test what happened).
    std::string problem() const;
    // Everything received from clients so far, over all connections, as sent.
    std::string received() const;
    // received() split at CRLF (an unfinished last line included).
    std::vector<std::string> receivedLines() const;
    // The literals taken by expectLiteral steps so far, in order.
    std::vector<std::string> literals() const;
    // How many connections were accepted so far.
    int connections() const;
    // How many connections the client ended while the script had run out (the server waited for
    // nothing, so it only noticed the end). Steps added once it has are played on the next one.
    int connectionsEndedByTheClient() const;
    // How many TLS handshakes failed (a client refusing the certificate ends it). Such a failure
    // is not a fault of the script: with implicit TLS the server waits for the next connection;
    // at a startTls() step the script stops.
    int tlsHandshakeFailures() const;

private:
    struct Step;
    class Connection;

    ScriptedImapServer& addStep(int kind, const std::string& text, bool onThisConnection = false);
    void run();
    std::unique_ptr<Connection> accept(int waitMs);
    bool play(Connection& connection, const Step& step);
    bool receive(Connection& connection, int waitMs);
    void answerLogout(Connection& connection);
    void letGo(std::unique_ptr<Connection>& connection);
    void serve(std::unique_ptr<Connection> connection, Responder responder);
    bool readUntil(Connection& connection, const std::function<bool(const std::string&)>& enough,
                   const std::string& waitingFor);
    std::string pendingCopy() const;
    void fail(const std::string& message);
    void stopScript(const std::string& reason);

    TempDir m_Dir{"tessel-scripted-imap"};
    std::unique_ptr<Certificates> m_Certificates;
    Security m_Security;
    std::shared_ptr<void> m_TlsContext;
    int m_ListenFd = -1;
    unsigned short m_Port = 0;
    std::chrono::milliseconds m_StepTimeout{60000};

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Step> m_Steps;
    size_t m_Played = 0;
    bool m_Failed = false; // the script stopped early
    std::string m_Problem;
    bool m_Stop = false;
    int m_Connections = 0;
    int m_EndedByClient = 0;
    int m_TlsFailures = 0;
    std::string m_Received; // every byte
    std::string m_Pending;  // received but not yet consumed by a step
    std::vector<std::string> m_Literals;
    std::string m_Tag;
    std::vector<std::string> m_Tags; // every tag matched by an expected line, oldest first
    Responder m_Responder;
    Pusher m_Pusher;
    std::vector<std::thread> m_Served; // connections answered by the responder
    std::thread m_Thread;
};

} // namespace TestSupport
