/*
 * Plays a list of IMAP steps against connecting clients on a background thread. The test's thread
 * appends to m_Steps, and run() takes them in order, accepts connections and hands each step to
 * play(). Received bytes go into m_Received, which is kept, and m_Pending, which expect steps
 * consume from the front. Once the steps have run out and a responder is set, a new connection
 * moves to a thread of its own in serve(), which has its own buffer. m_Mutex guards the state the
 * threads share; it is released during socket waits and writes, so the test can query the server
 * meanwhile.
 */
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/StablePlacement.h"

#include "tests/support/Environment.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr const char* TagPlaceholder = "<tag>";
// The longest single wait for a client in the polling loops. They look at m_Stop between slices,
// so this also bounds how long an idle thread delays the destructor.
constexpr int PollSliceMs = 20;

std::string replaceTag(std::string text, const std::string& tag)
{
    // The search resumes behind the inserted tag, so text that came from a client is not itself
    // searched for the placeholder.
    for (size_t at = text.find(TagPlaceholder); at != std::string::npos; at = text.find(TagPlaceholder, at + tag.size()))
        text.replace(at, std::strlen(TagPlaceholder), tag);
    return text;
}

// "<tag-1>" … "<tag-9>": the tags matched before the last one, newest first (commands the client
// sent ahead of their answers).
std::string replaceEarlierTags(std::string text, const std::vector<std::string>& tags)
{
    for (int back = 1; back <= 9; ++back) {
        const std::string placeholder = "<tag-" + std::to_string(back) + ">";
        // The newest tag is at size - 1 and is left to replaceTag(). With the tags A1, A2, A3,
        // "<tag-1>" becomes A2, "<tag-2>" becomes A1, and "<tag-3>" becomes empty because nothing
        // is that far back.
        const std::string tag = tags.size() > static_cast<size_t>(back) ? tags[tags.size() - 1 - back] : "";
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + tag.size()))
            text.replace(at, placeholder.size(), tag);
    }
    return text;
}

// Whether a client line matches an expected one; a leading "<tag> " matches any tag, which is
// then returned in `tag`.
bool lineMatches(const std::string& expected, const std::string& actual, std::string& tag)
{
    // The space belongs to the prefix. Expected "<tag> NOOP" against "a7 NOOP" compares "NOOP"
    // with "NOOP" and yields "a7". Without the prefix the whole line must be equal, and `tag`
    // keeps the value the caller gave it.
    const std::string prefix = std::string(TagPlaceholder) + " ";
    if (expected.compare(0, prefix.size(), prefix) != 0)
        return expected == actual;
    const size_t space = actual.find(' ');
    // An empty tag is refused, and the rest is compared byte for byte, so upper and lower case
    // differ.
    if (space == 0 || space == std::string::npos || actual.substr(space + 1) != expected.substr(prefix.size()))
        return false;
    tag = actual.substr(0, space);
    return true;
}

} // namespace

// For SendLine the text already ends in CRLF; for ExpectLine and ExpectLiteral it has none, since
// the received line is compared after its CRLF has been cut off.
struct ScriptedImapServer::Step {
    enum Kind { SendLine, SendRaw, ExpectLine, ExpectBytes, StartTls, Close, ExpectLiteral } kind;
    std::string text;
    bool onThisConnection = false; // for the connection the step before was played on only
};

// One accepted connection, plain or TLS.
class ScriptedImapServer::Connection {
public:
    // Takes over the descriptor, which close() or the destructor closes.
    explicit Connection(int fd)
        : m_Fd(fd)
    {
    }
    ~Connection() { close(); }

    // Turns false after close() or once read() has met the end. A client that has gone is not
    // noticed before a read, and a failed write leaves this true.
    bool open() const { return m_Fd >= 0 && !m_PeerClosed; }

    bool startTls(SSL_CTX* context, std::string& error)
    {
        // SSL_set_fd does not hand over the descriptor, so close() has to release the SSL object
        // and the socket separately.
        m_Ssl = SSL_new(context);
        SSL_set_fd(m_Ssl, m_Fd);
        // Keeps a client that connects and then stays silent from blocking SSL_accept for good: a
        // receive gives up after 5 seconds. The zero timeout set after the handshake makes the
        // socket wait without limit again.
        timeval timeout{5, 0};
        ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        const int result = SSL_accept(m_Ssl);
        timeout = {0, 0};
        ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (result == 1)
            return true;
        // Stays as the reason when OpenSSL has queued no error.
        char text[256] = "the client closed the connection";
        if (const unsigned long code = ERR_get_error())
            ERR_error_string_n(code, text, sizeof text);
        ERR_clear_error();
        error = text;
        return false;
    }

    bool write(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size() && m_Fd >= 0) {
            // Either call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // closed peer into an error return on a plain socket; SSL_write has no such flag and
            // relies on SIGPIPE being blocked by run().
            const ssize_t n = m_Ssl ? SSL_write(m_Ssl, bytes.data() + done, static_cast<int>(bytes.size() - done))
                                    : ::send(m_Fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return done == bytes.size();
    }

    // Reads what is there within `waitMs`: >0 bytes read, 0 nothing yet, -1 connection ended.
    ssize_t read(std::string& into, int waitMs)
    {
        if (!open())
            return -1;
        // Bytes that OpenSSL has already decrypted no longer show on the socket. Polling while
        // some are pending could report silence although data is there, so the poll is skipped.
        if (!m_Ssl || SSL_pending(m_Ssl) == 0) {
            pollfd fd{m_Fd, POLLIN, 0};
            const int ready = ::poll(&fd, 1, waitMs);
            if (ready == 0 || (ready < 0 && errno == EINTR))
                return 0;
        }
        char buffer[4096];
        ssize_t n;
        if (m_Ssl) {
            n = SSL_read(m_Ssl, buffer, sizeof buffer);
            if (n <= 0) {
                const int error = SSL_get_error(m_Ssl, static_cast<int>(n));
                ERR_clear_error();
                // The socket was readable but held no complete application data, which counts as
                // nothing yet and not as the end.
                if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                    return 0;
            }
        } else {
            n = ::recv(m_Fd, buffer, sizeof buffer, 0);
        }
        if (n <= 0) {
            // An error is treated like an orderly end: from here on open() is false and read()
            // returns -1 at once.
            m_PeerClosed = true;
            return -1;
        }
        into.append(buffer, static_cast<size_t>(n));
        return n;
    }

    // Cuts the connection without a TLS goodbye, as a dropped line would.
    void close()
    {
        if (m_Ssl) {
            SSL_free(m_Ssl);
            m_Ssl = nullptr;
        }
        if (m_Fd >= 0) {
            ::shutdown(m_Fd, SHUT_RDWR);
            ::close(m_Fd);
            // Makes a second close() do nothing, as when the destructor runs after answerLogout()
            // has closed the connection.
            m_Fd = -1;
        }
    }

private:
    int m_Fd;
    SSL* m_Ssl = nullptr;
    bool m_PeerClosed = false;
};

// The certificates are made inside m_Dir, so m_Dir has to stay declared before m_Certificates:
// members are initialised in the order of their declaration.
ScriptedImapServer::ScriptedImapServer(Security security, Identity identity)
    : m_Certificates(std::make_unique<Certificates>(m_Dir / "certs"))
    , m_Security(security)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    const bool wrongHost = identity == Identity::WrongHost;
    const std::string certFile = wrongHost ? m_Certificates->wrongHostCertFile() : m_Certificates->serverCertFile();
    const std::string keyFile = wrongHost ? m_Certificates->wrongHostKeyFile() : m_Certificates->serverKeyFile();
    if (!context || SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("scripted IMAP server: cannot load its certificate");
    // The type-erased pointer with its own deleter keeps OpenSSL's types out of the header.
    m_TlsContext.reset(context, [](void* c) { SSL_CTX_free(static_cast<SSL_CTX*>(c)); });

    // Servers of kept ports (scripts/messaging-line-servers) always reuse their address: the
    // connections a server accepted inherit the option, and only then does their TIME_WAIT leave
    // the port free for the next run of the servers.
    const auto listeningSocket = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        if (fd >= 0 && StablePlacement::active())
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        return fd;
    };
    m_ListenFd = listeningSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which lets the system choose unless a kept port is bound below.
    socklen_t length = sizeof address;
    bool bound = false;
    if (const unsigned short wanted = StablePlacement::nextPort(); wanted != 0 && m_ListenFd >= 0) {
        // The port of an earlier run, while nobody else holds it; else the system's pick.
        address.sin_port = htons(wanted);
        bound = ::bind(m_ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (!bound) {
            ::close(m_ListenFd);
            m_ListenFd = listeningSocket();
            address.sin_port = 0;
        }
    }
    // A kept port that was bound skips the second bind. getsockname then supplies the actual port,
    // which is known only now if the system chose it.
    if (m_ListenFd < 0 || (!bound && ::bind(m_ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        || ::listen(m_ListenFd, 8) != 0
        || ::getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Taken before close(), which may overwrite errno.
        const std::string error = std::strerror(errno);
        if (m_ListenFd >= 0)
            ::close(m_ListenFd);
        throw std::runtime_error("scripted IMAP server: cannot listen on 127.0.0.1: " + error);
    }
    m_Port = ntohs(address.sin_port);
    // Started last, when everything run() uses is in place. The socket is already listening, so a
    // client may connect as soon as the constructor returns, even before the thread first accepts.
    m_Thread = std::thread([this] { run(); });
}

ScriptedImapServer::~ScriptedImapServer()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Changed.notify_all();
    // Only this thread adds to m_Served, so the list no longer changes once it has been joined.
    // The serving threads see m_Stop on their next pass.
    m_Thread.join();
    for (std::thread& served : m_Served)
        served.join();
    ::close(m_ListenFd);
}

// `kind` is a plain int because the header only declares Step and cannot name its enum. The
// notification is for waitUntilPlayed(); run() does not wait on m_Changed but finds the new step
// by polling.
ScriptedImapServer& ScriptedImapServer::addStep(int kind, const std::string& text, bool onThisConnection)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Steps.push_back({static_cast<Step::Kind>(kind), text, onThisConnection});
    }
    m_Changed.notify_all();
    return *this;
}

ScriptedImapServer& ScriptedImapServer::expectLiteral(const std::string& line)
{
    return addStep(Step::ExpectLiteral, line);
}

std::vector<std::string> ScriptedImapServer::literals() const
{
    std::lock_guard lock(m_Mutex);
    return m_Literals;
}

ScriptedImapServer& ScriptedImapServer::sendLine(const std::string& line)
{
    return addStep(Step::SendLine, line + "\r\n");
}

ScriptedImapServer& ScriptedImapServer::send(const std::string& bytes)
{
    return addStep(Step::SendRaw, bytes);
}

ScriptedImapServer& ScriptedImapServer::sendLineOnThisConnection(const std::string& line)
{
    return addStep(Step::SendLine, line + "\r\n", true);
}

ScriptedImapServer& ScriptedImapServer::sendOnThisConnection(const std::string& bytes)
{
    return addStep(Step::SendRaw, bytes, true);
}

ScriptedImapServer& ScriptedImapServer::expectLine(const std::string& line)
{
    return addStep(Step::ExpectLine, line);
}

ScriptedImapServer& ScriptedImapServer::expectBytes(const std::string& bytes)
{
    return addStep(Step::ExpectBytes, bytes);
}

ScriptedImapServer& ScriptedImapServer::startTls()
{
    return addStep(Step::StartTls, "");
}

ScriptedImapServer& ScriptedImapServer::closeConnection()
{
    return addStep(Step::Close, "");
}

bool ScriptedImapServer::waitUntilPlayed(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    // The step count is read again at each wake-up, so steps added during the wait have to be
    // played too. A stopped script ends the wait early, with false.
    m_Changed.wait_for(lock, timeout, [this] { return m_Failed || m_Played == m_Steps.size(); });
    return !m_Failed && m_Played == m_Steps.size();
}

std::string ScriptedImapServer::received() const
{
    std::lock_guard lock(m_Mutex);
    return m_Received;
}

std::vector<std::string> ScriptedImapServer::receivedLines() const
{
    // received() locks m_Mutex itself, so the splitting works on a copy without the lock. "a1
    // NOOP\r\na2" gives "a1 NOOP" and "a2"; a CRLF at the very end adds no empty line.
    const std::string all = received();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(all.substr(start));
            break;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

int ScriptedImapServer::connections() const
{
    std::lock_guard lock(m_Mutex);
    return m_Connections;
}

int ScriptedImapServer::connectionsEndedByTheClient() const
{
    std::lock_guard lock(m_Mutex);
    return m_EndedByClient;
}

void ScriptedImapServer::letGo(std::unique_ptr<Connection>& connection)
{
    // Closed before it is counted, so whoever sees the new count can rely on the connection being
    // gone.
    connection.reset();
    {
        std::lock_guard lock(m_Mutex);
        ++m_EndedByClient;
    }
    m_Changed.notify_all();
}

int ScriptedImapServer::tlsHandshakeFailures() const
{
    std::lock_guard lock(m_Mutex);
    return m_TlsFailures;
}

// Must be called without m_Mutex held, because stopScript() locks it; play() therefore unlocks
// before reporting a mismatch.
void ScriptedImapServer::fail(const std::string& message)
{
    ADD_FAILURE() << "scripted IMAP server on port " << m_Port << ": " << message;
    stopScript(message);
}

void ScriptedImapServer::stopScript(const std::string& reason)
{
    {
        std::lock_guard lock(m_Mutex);
        // The first reason is kept, since later ones may only follow from it.
        if (!m_Failed)
            m_Problem = reason;
        // Never reset: run() plays no further step, though it goes on accepting connections and
        // recording what they send.
        m_Failed = true;
    }
    m_Changed.notify_all();
}

std::string ScriptedImapServer::problem() const
{
    std::lock_guard lock(m_Mutex);
    return m_Problem;
}

// Returns null when no client came within `waitMs`, and also when accepting or the implicit TLS
// handshake failed. Callers simply try again.
std::unique_ptr<ScriptedImapServer::Connection> ScriptedImapServer::accept(int waitMs)
{
    pollfd listening{m_ListenFd, POLLIN, 0};
    if (::poll(&listening, 1, waitMs) <= 0)
        return nullptr;
    const int fd = ::accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto connection = std::make_unique<Connection>(fd);
    {
        std::lock_guard lock(m_Mutex);
        // Counted before the handshake, so connections() includes clients that refuse the
        // certificate. Unread bytes of the connection before are dropped, or they could be taken
        // for the new client's first line.
        ++m_Connections;
        m_Pending.clear();
    }
    // A client that refuses the certificate ends the handshake: that is counted, not a fault
    // of the script, and the server waits for the next connection.
    std::string error;
    if (m_Security == Security::ImplicitTls
        && !connection->startTls(static_cast<SSL_CTX*>(m_TlsContext.get()), error)) {
        std::lock_guard lock(m_Mutex);
        ++m_TlsFailures;
        return nullptr;
    }
    return connection;
}

bool ScriptedImapServer::receive(Connection& connection, int waitMs)
{
    std::string bytes;
    // Read without the lock, so a test calling received() is not held up by the wait. False means
    // the connection has ended; a silent slice still returns true.
    const ssize_t n = connection.read(bytes, waitMs);
    if (n > 0) {
        std::lock_guard lock(m_Mutex);
        m_Received += bytes;
        m_Pending += bytes;
    }
    return n >= 0;
}

// `enough` is called with m_Mutex held and must not lock it. It is asked before anything is read,
// so bytes that arrived along with an earlier line can satisfy the step at once. The deadline
// covers the whole step and is not extended by partial input.
bool ScriptedImapServer::readUntil(Connection& connection, const std::function<bool(const std::string&)>& enough,
                                   const std::string& waitingFor)
{
    const auto deadline = std::chrono::steady_clock::now() + m_StepTimeout;
    for (;;) {
        {
            std::lock_guard lock(m_Mutex);
            if (enough(m_Pending))
                return true;
            if (m_Stop)
                return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            fail("timed out waiting for " + waitingFor + "; unread: \"" + pendingCopy() + "\"");
            return false;
        }
        if (!receive(connection, PollSliceMs)) {
            // Whether a client's goodbye comes before or after the test ends is a matter of timing,
            // so it stops the script without failing the test.
            stopScript("the client closed the connection while the script waited for " + waitingFor);
            return false;
        }
    }
}

std::string ScriptedImapServer::pendingCopy() const
{
    std::lock_guard lock(m_Mutex);
    return m_Pending;
}

// Returns false when the script has been stopped, the server is being destroyed, or a step bound
// to its connection could not be written. Only in the last case does run() go on with the next
// step.
bool ScriptedImapServer::play(Connection& connection, const Step& step)
{
    switch (step.kind) {
    case Step::SendLine:
    case Step::SendRaw: {
        std::string bytes = step.text;
        // Raw bytes go out unchanged, so a "<tag>" in them stays as it is.
        if (step.kind == Step::SendLine) {
            std::lock_guard lock(m_Mutex);
            bytes = replaceTag(replaceEarlierTags(bytes, m_Tags), m_Tag);
        }
        if (!connection.write(bytes)) {
            if (step.onThisConnection)
                return false; // the client has ended it: run() lets it go
            stopScript("the client closed the connection before \"" + bytes + "\" could be sent");
            return false;
        }
        return true;
    }
    case Step::ExpectLine: {
        if (!readUntil(connection, [](const std::string& pending) { return pending.find("\r\n") != std::string::npos; },
                       "the line \"" + step.text + "\""))
            return false;
        std::unique_lock lock(m_Mutex);
        const size_t end = m_Pending.find("\r\n");
        const std::string line = m_Pending.substr(0, end);
        // Only the line and its CRLF are taken; commands the client sent ahead stay in m_Pending
        // for the next steps.
        m_Pending.erase(0, end + 2);
        // Starts from the current tag, so an expected line without the placeholder does not lose
        // it.
        std::string tag = m_Tag;
        if (!lineMatches(step.text, line, tag)) {
            lock.unlock();
            fail("expected the line\n  \"" + step.text + "\"\nbut received\n  \"" + line + "\"");
            return false;
        }
        // True only for text that begins with the placeholder; other lines leave the history
        // behind "<tag-1>" alone.
        if (step.text.rfind(TagPlaceholder, 0) == 0)
            m_Tags.push_back(tag);
        m_Tag = tag;
        return true;
    }
    case Step::ExpectBytes: {
        const size_t size = step.text.size();
        if (!readUntil(connection, [size](const std::string& pending) { return pending.size() >= size; },
                       std::to_string(size) + " bytes \"" + step.text + "\""))
            return false;
        std::unique_lock lock(m_Mutex);
        // Bytes beyond the expected size stay for the next step.
        const std::string bytes = m_Pending.substr(0, size);
        m_Pending.erase(0, size);
        lock.unlock();
        if (bytes != step.text) {
            fail("expected the bytes\n  \"" + step.text + "\"\nbut received\n  \"" + bytes + "\"");
            return false;
        }
        return true;
    }
    case Step::ExpectLiteral: {
        if (!readUntil(connection, [](const std::string& pending) { return pending.find("\r\n") != std::string::npos; },
                       "the line \"" + step.text + "\""))
            return false;
        std::unique_lock lock(m_Mutex);
        const size_t end = m_Pending.find("\r\n");
        const std::string line = m_Pending.substr(0, end);
        m_Pending.erase(0, end + 2);
        // The size the client announced takes the place of "{*}".
        const size_t open = line.rfind('{');
        size_t size = 0;
        std::string expected = step.text;
        const size_t star = expected.find("{*}");
        // Accepts a line whose end is "{", at least one digit and "}": the first non-digit after
        // the brace must be the last character. "{12}" passes, while "{}" and "{12+}" do not.
        const bool sized = open != std::string::npos && line.size() > open + 2 && line.back() == '}' &&
                           line.find_first_not_of("0123456789", open + 1) == line.size() - 1;
        if (sized && star != std::string::npos) {
            size = std::stoul(line.substr(open + 1, line.size() - open - 2));
            // For "a5 APPEND INBOX {12}" the step "<tag> APPEND INBOX {*}" becomes "<tag> APPEND
            // INBOX {12}" and the size is 12, so the ordinary line comparison can be used.
            expected.replace(star, 3, line.substr(open));
        }
        std::string tag = m_Tag;
        if (!sized || !lineMatches(expected, line, tag)) {
            lock.unlock();
            fail("expected the line\n  \"" + step.text + "\"\nbut received\n  \"" + line + "\"");
            return false;
        }
        m_Tag = tag;
        // Released before writing and waiting, because readUntil() locks the same mutex.
        lock.unlock();
        if (!connection.write("+ Ready for literal data\r\n")) {
            stopScript("the client closed the connection before the literal's go-ahead");
            return false;
        }
        // The two extra bytes are the CRLF that ends the command after the literal: for "{12}" the
        // step waits for 14 bytes, stores 12 and removes 14.
        if (!readUntil(connection, [size](const std::string& pending) { return pending.size() >= size + 2; },
                       std::to_string(size) + " bytes of a literal"))
            return false;
        lock.lock();
        m_Literals.push_back(m_Pending.substr(0, size));
        m_Pending.erase(0, size + 2);
        return true;
    }
    case Step::StartTls: {
        std::string error;
        if (!connection.startTls(static_cast<SSL_CTX*>(m_TlsContext.get()), error)) {
            // Counted, not a test failure (the client may refuse the certificate); the script stops.
            {
                std::lock_guard lock(m_Mutex);
                ++m_TlsFailures;
            }
            stopScript("STARTTLS handshake failed: " + error);
            return false;
        }
        return true;
    }
    case Step::Close:
        break; // run() handles it
    }
    return true;
}

void ScriptedImapServer::answerLogout(Connection& connection)
{
    std::unique_lock lock(m_Mutex);
    // A script stopped early also has unplayed steps, so after a failure a LOGOUT gets no answer.
    if (m_Played < m_Steps.size())
        return;
    const size_t end = m_Pending.find("\r\n");
    if (end == std::string::npos)
        return;
    const std::string line = m_Pending.substr(0, end);
    const size_t space = line.find(' ');
    // The command is compared without regard to case: "a9 logout" is answered with "a9 OK LOGOUT
    // completed".
    if (space == std::string::npos || space == 0 || ::strcasecmp(line.c_str() + space + 1, "LOGOUT") != 0)
        return;
    m_Pending.erase(0, end + 2);
    lock.unlock();
    connection.write("* BYE scripted server logging out\r\n" + line.substr(0, space) + " OK LOGOUT completed\r\n");
    // run() finds the connection closed on its next pass and lets it go, so a LOGOUT answered here
    // also counts in connectionsEndedByTheClient().
    connection.close();
}

void ScriptedImapServer::setResponder(Responder responder)
{
    std::lock_guard lock(m_Mutex);
    // run() copies the responder when it hands a connection over, so a change affects connections
    // opened later. Copies may run on several threads at once, so state they share needs its own
    // locking.
    m_Responder = std::move(responder);
}

void ScriptedImapServer::setPusher(Pusher pusher)
{
    std::lock_guard lock(m_Mutex);
    // Read again on each pass of serve(), so unlike the responder it also reaches connections that
    // are already open.
    m_Pusher = std::move(pusher);
}

void ScriptedImapServer::serve(std::unique_ptr<Connection> connection, Responder responder)
{
    std::string pending;
    std::string last; // the client's last line
    bool goAhead = false; // the pending literal has had its "+"
    Answer answer = responder("");
    if (!connection->write(answer.bytes) || answer.close)
        return;
    while (connection->open()) {
        Pusher pusher;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stop)
                return;
            // Copied so that it is called without m_Mutex; the callback may then use the server's
            // own methods.
            pusher = m_Pusher;
        }
        std::string bytes;
        const ssize_t n = connection->read(bytes, PollSliceMs);
        if (n < 0)
            return;
        if (n == 0) {
            // Nothing is pushed while part of a command is waiting, so news does not come between
            // a literal's go-ahead and its data.
            if (pusher && pending.empty())
                if (const std::string news = pusher(last); !news.empty() && !connection->write(news))
                    return;
            continue;
        }
        {
            std::lock_guard lock(m_Mutex);
            m_Received += bytes;
        }
        pending += bytes;
        // One read may bring several commands; they are answered in order until only an unfinished
        // one is left.
        for (;;) {
            const size_t end = pending.find("\r\n");
            if (end == std::string::npos)
                break;
            std::string line = pending.substr(0, end);
            size_t consumed = end + 2;
            // A literal follows: "{n}" at the line's end.
            const size_t open = line.rfind('{');
            // At most 9 digits are accepted, which keeps stoul within range. A longer number is
            // not treated as a literal, and the line goes to the responder as it is.
            if (!line.empty() && line.back() == '}' && open != std::string::npos && open + 2 < line.size()
                && line.find_first_not_of("0123456789", open + 1) == line.size() - 1 && line.size() - open - 2 <= 9) {
                const size_t size = std::stoul(line.substr(open + 1, line.size() - open - 2));
                if (pending.size() < consumed + size + 2) {
                    // The line stays in `pending` until its literal is complete and is parsed
                    // again after each read; goAhead keeps the "+" from being sent more than once.
                    if (!goAhead && !connection->write("+ Ready for literal data\r\n"))
                        return;
                    goAhead = true;
                    break;
                }
                goAhead = false;
                // For "a3 APPEND INBOX {5}" followed by "hello" the responder gets "a3 APPEND
                // INBOX {5}\r\nhello"; the line end behind the literal is consumed but not passed
                // on.
                line += "\r\n" + pending.substr(consumed, size);
                consumed += size + 2;
            }
            pending.erase(0, consumed);
            last = line;
            answer = responder(line);
            if (!connection->write(answer.bytes) || answer.close)
                return;
        }
    }
}

void ScriptedImapServer::run()
{
    // A client under test may close a connection this server still writes to (the threads that
    // serve the connections are made here and inherit the mask).
    blockSigpipeInThisThread();
    // The connection the script plays on; none at first, and none after closeConnection() or
    // the end of a connection until the client opens the next one.
    std::unique_ptr<Connection> connection;
    // Which connection that is (1 for the first accepted), and the one the last step played on.
    int connectionNumber = 0;
    int playedOn = 0;
    const auto take = [&](std::unique_ptr<Connection> accepted) {
        connection = std::move(accepted);
        if (connection) {
            std::lock_guard lock(m_Mutex);
            // accept() is called on this thread alone, so the count is still the number of the
            // connection just taken.
            connectionNumber = m_Connections;
        }
    };
    for (;;) {
        // The next step; while there is none, take a connection that comes in and record what
        // the client sends.
        Step step;
        for (;;) {
            {
                std::lock_guard lock(m_Mutex);
                if (m_Stop)
                    return;
                if (!m_Failed && m_Played < m_Steps.size()) {
                    // Copied, because addStep() may reallocate the vector while the step is being
                    // played.
                    step = m_Steps[m_Played];
                    break;
                }
            }
            // A connection that ended while the script had nothing for it is let go: the next
            // steps are for the client's next connection.
            if (connection && !connection->open())
                letGo(connection);
            if (!connection) {
                take(accept(PollSliceMs));
                std::lock_guard lock(m_Mutex);
                // The move leaves `connection` empty, so the loop goes on to accept the next
                // client while this one is served. With steps still unplayed, the connection stays
                // here for the script.
                if (connection && m_Responder && m_Played == m_Steps.size())
                    m_Served.emplace_back(&ScriptedImapServer::serve, this, std::move(connection), m_Responder);
            } else if (receive(*connection, PollSliceMs)) {
                answerLogout(*connection);
            }
        }

        if (connection && !connection->open())
            letGo(connection); // ended while the script had run out
        // A close step without a connection does nothing but still counts as played. For steps
        // bound to a connection: if the last step played on connection 1 and the client has since
        // opened connection 2, the step is skipped and also counted, so the script moves on.
        if (step.kind == Step::Close) {
            connection.reset();
        } else if (step.onThisConnection && (!connection || connectionNumber != playedOn)) {
            // The connection it was for has ended: dropped.
        } else {
            // Waiting for a client has no time limit here; the step time-out starts only in
            // readUntil(), once there is a connection.
            while (!connection) {
                {
                    std::lock_guard lock(m_Mutex);
                    if (m_Stop)
                        return;
                }
                take(accept(PollSliceMs));
            }
            if (!play(*connection, step)) {
                if (step.onThisConnection) {
                    letGo(connection); // the client ended it while it was written
                } else {
                    // m_Played is left as it was, so waitUntilPlayed() does not take the failed
                    // step for a played one.
                    connection.reset();
                    continue; // the script stops here
                }
            } else {
                playedOn = connectionNumber;
            }
        }
        {
            std::lock_guard lock(m_Mutex);
            // Raised only after the step has taken effect, so when waitUntilPlayed() returns true
            // the last reply has been written or the last input consumed.
            ++m_Played;
        }
        m_Changed.notify_all();
    }
}

} // namespace TestSupport
