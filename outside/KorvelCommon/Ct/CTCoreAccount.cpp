#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

#include "common/SigpipeGuard.h"

#include <cstdio>

#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "outside/KorvelCommon/Ct/ImapWire.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "outside/KorvelCommon/Ct/ProgressThrottle.h"
#include "outside/KorvelCommon/Ct/TlsPeerVerifier.h"
#include "outside/KorvelCommon/Etpan/StreamEnd.h"
#include "outside/KorvelCommon/Etpan/SessionExtension.h"

#include <libetpan/libetpan.h>

#include <strings.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

namespace KorvelCommon::Ct {
namespace {

mailimap* imapOf(mailsession* session)
{
    if (session == nullptr || session->sess_data == nullptr)
        return nullptr;
    return static_cast<imap_session_state_data*>(session->sess_data)->imap_session;
}

std::string serverText(mailimap* imap)
{
    return imap != nullptr && imap->imap_response != nullptr ? std::string(imap->imap_response) : std::string();
}

// The number a server may put in brackets right after NO or BAD ("A2 NO [479] Login failed"): its
// own code for the refusal, which callers tell apart (a login that no retry will cure). The
// tagged line is the last line libetpan read.
std::optional<int> refusalCode(mailimap* imap)
{
    if (imap == nullptr || imap->imap_stream_buffer == nullptr)
        return std::nullopt;
    const std::string line(imap->imap_stream_buffer->str, imap->imap_stream_buffer->len);
    const std::size_t statusStart = line.find(' ');
    if (statusStart == std::string::npos)
        return std::nullopt;
    const std::size_t statusEnd = line.find(' ', statusStart + 1);
    if (statusEnd == std::string::npos)
        return std::nullopt;
    const std::string status = line.substr(statusStart + 1, statusEnd - statusStart - 1);
    if (strcasecmp(status.c_str(), "NO") != 0 && strcasecmp(status.c_str(), "BAD") != 0)
        return std::nullopt;
    const std::size_t close = line.find(']', statusEnd + 1);
    if (line.compare(statusEnd + 1, 1, "[") != 0 || close == std::string::npos)
        return std::nullopt;
    const std::string digits = line.substr(statusEnd + 2, close - statusEnd - 2);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(digits);
}

// The servers the host named as implicit TLS, by host and port; never destroyed, as connects may
// still run while the process exits.
struct ImplicitTlsServers {
    std::mutex mutex;
    std::set<std::pair<std::string, int>> servers;
};
ImplicitTlsServers& implicitTlsServers()
{
    static auto* table = new ImplicitTlsServers;
    return *table;
}

bool connected(int r)
{
    return r == MAILIMAP_NO_ERROR || r == MAILIMAP_NO_ERROR_AUTHENTICATED || r == MAILIMAP_NO_ERROR_NON_AUTHENTICATED;
}

} // namespace

void CTCoreAccount::setImplicitTls(const std::string& host, int port, bool implicit)
{
    ImplicitTlsServers& table = implicitTlsServers();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (implicit)
        table.servers.insert({host, port});
    else
        table.servers.erase({host, port});
}

bool CTCoreAccount::isImplicitTls(const std::string& host, int port)
{
    ImplicitTlsServers& table = implicitTlsServers();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.servers.count({host, port}) != 0;
}

CTCoreAccount::CTCoreAccount(const std::string& mailboxName, const std::string& caLocation)
    : m_Module(MailCoreUtilities::CurrentModule()), m_MailboxName(mailboxName)
{
    m_Settings.caLocation = caLocation;
}

CTCoreAccount::CTCoreAccount(const std::string& host, int port, const std::string& caLocation, int connectionKind,
                             int authKind, const std::string& user, const std::string& password)
    : m_Module(MailCoreUtilities::CurrentModule()), m_MailboxName("INBOX")
{
    remember(host, port, caLocation, connectionKind, authKind, user, password);
}

CTCoreAccount::~CTCoreAccount()
{
    disconnect();
}

void CTCoreAccount::remember(const std::string& server, int port, const std::string& caLocation,
                             int connectionKind, int authKind, const std::string& user, const std::string& password)
{
    m_Settings = Settings{server, port, caLocation, connectionKind, authKind, user, password};
}

void CTCoreAccount::begin(const char* operation, const std::string& server, int port, const std::string& caLocation,
                          int connectionKind, int authKind, const std::string& user, const std::string& password)
{
    disconnect();
    remember(server, port, caLocation, connectionKind, authKind, user, password);
    m_LastError = MailCoreError();
    m_LastSSLError.clear();
    m_LastRefusal = Refusal::None;
    // Never the password.
    log(std::string("CTCoreAccount::") + operation + ": server = " + server + ", port = " + std::to_string(port)
        + ", connectionKind = " + std::to_string(connectionKind) + ", authKind = " + std::to_string(authKind)
        + ", user = " + user + ", mailbox = " + m_MailboxName);
}

std::string CTCoreAccount::module() const
{
    const std::string current = MailCoreUtilities::CurrentModule();
    return current.empty() ? m_Module : current;
}

void CTCoreAccount::log(const std::string& text) const
{
    MailCoreUtilities::EmitLog(module(), text);
}

void CTCoreAccount::fail(int code, const std::string& detail)
{
    m_LastError = MailCoreUtilities::MailCoreCreateErrorFromIMAPCode(code);
    if (!detail.empty())
        m_LastError.text += ": " + detail;
    MailCoreUtilities::EmitError(module(),
                                 "CTCoreAccount: [" + std::to_string(m_LastError.code) + "] " + m_LastError.text);
}

bool CTCoreAccount::openSession(mailimap* imap)
{
    const Settings& s = m_Settings;
    mailimap_set_timeout(imap, m_ConnectTimeoutSeconds);
    if (s.port <= 0 || s.port > 65535) {
        fail(MAIL_ERROR_CONNECT, "invalid port " + std::to_string(s.port));
        return false;
    }
    const auto port = static_cast<uint16_t>(s.port);
    int r = MAILIMAP_ERROR_CONNECTION_REFUSED;
    bool noGreeting = false;
    if (s.connectionKind == Tls || (s.connectionKind == StartTls && isImplicitTls(s.host, s.port))) {
        r = Etpan::connectImap(imap, s.host.c_str(), port, true, &m_SocketFd, &noGreeting, &m_CancelMutex);
    } else if (s.connectionKind == StartTls) {
        r = Etpan::connectImap(imap, s.host.c_str(), port, false, &m_SocketFd, &noGreeting, &m_CancelMutex);
        if (connected(r)) {
            {
                // The TLS handshake writes to the socket before the new stream's writes are guarded.
                Korvel::Shared::SigpipeGuard noSigpipe;
                r = mailimap_socket_starttls(imap);
            }
            Etpan::reportStreamEndAsError(imap->imap_stream); // the TLS stream took the plain one's place
            if (r != MAILIMAP_NO_ERROR) {
                m_LastSSLError = "STARTTLS failed";
                fail(MAIL_ERROR_SSL, "STARTTLS failed " + serverText(imap));
                return false;
            }
        }
    } else {
        fail(MAIL_ERROR_CONNECT, "unsupported connection kind " + std::to_string(s.connectionKind)
                                     + " (only STARTTLS 1 and TLS 3 are offered)");
        return false;
    }
    if (!connected(r)) {
        if (r == MAILIMAP_ERROR_SSL)
            m_LastSSLError = "TLS handshake failed";
        if (noGreeting)
            fail(MAIL_ERROR_CONNECT, "no greeting from " + s.host + ":" + std::to_string(s.port) + " within " +
                                         std::to_string(m_ConnectTimeoutSeconds) + " s");
        else if (r == MAILIMAP_ERROR_PARSE)
            fail(MAIL_ERROR_PARSE, "the server's greeting cannot be read");
        else
            fail(r == MAILIMAP_ERROR_SSL ? MAIL_ERROR_SSL : MAIL_ERROR_CONNECT,
                 "cannot connect to " + s.host + ":" + std::to_string(s.port));
        return false;
    }
    // Connected and greeted: the answers from here on (an audio transfer on a slow line) get the
    // session's own time-out.
    mailimap_set_timeout(imap, m_TimeoutSeconds);
    if (imap->imap_stream != nullptr)
        mailstream_low_set_timeout(mailstream_get_low(imap->imap_stream), m_TimeoutSeconds);
    if (imap->imap_stream != nullptr) {
        std::lock_guard<std::mutex> lock(m_CancelMutex);
        m_SocketFd = mailstream_low_get_fd(mailstream_get_low(imap->imap_stream));
    }

    const std::string& certificateHost = m_CertificateHost.empty() ? s.host : m_CertificateHost;
    const std::string refusal = TlsPeerVerifier(s.caLocation).verify(imap->imap_stream, certificateHost);
    if (!refusal.empty()) {
        m_LastSSLError = refusal;
        fail(MAIL_ERROR_SSL, "the server " + certificateHost + " is not trusted");
        // Drop the connection without a word more: nothing goes to an untrusted peer.
        dropConnection(imap);
        return false;
    }
    log("CTCoreAccount: server certificate verified for " + certificateHost);

    r = mailimap_login(imap, s.user.c_str(), s.password.c_str());
    if (r != MAILIMAP_NO_ERROR) {
        if (r == MAILIMAP_ERROR_LOGIN)
            m_LastRefusal = Refusal::Login; // the server answered, and said no
        fail(r == MAILIMAP_ERROR_STREAM ? MAIL_ERROR_STREAM : refusalCode(imap).value_or(MAIL_ERROR_LOGIN),
             serverText(imap));
        return false;
    }
    log("CTCoreAccount: logged in as " + s.user);
    return true;
}

bool CTCoreAccount::connectToServer(const std::string& server, int port, const std::string& caLocation,
                                    int connectionKind, int authKind, const std::string& user,
                                    const std::string& password)
{
    begin("connectToServer", server, port, caLocation, connectionKind, authKind, user, password);

    m_Imap = mailimap_new(0, nullptr);
    if (m_Imap == nullptr) {
        fail(MAIL_ERROR_MEMORY, "");
        return false;
    }
    if (!openSession(m_Imap)) {
        disconnect();
        return false;
    }
    if (m_MailboxName.empty())
        return true;
    const int r = mailimap_select(m_Imap, m_MailboxName.c_str());
    if (r != MAILIMAP_NO_ERROR) {
        if (r == MAILIMAP_ERROR_SELECT)
            m_LastRefusal = Refusal::Mailbox;
        // An answer that cannot be read is no missing folder.
        fail(r == MAILIMAP_ERROR_STREAM  ? MAIL_ERROR_STREAM
                 : r == MAILIMAP_ERROR_PARSE ? MAIL_ERROR_PARSE
                                             : MAIL_ERROR_FOLDER_NOT_FOUND,
             m_MailboxName + " " + serverText(m_Imap));
        disconnect();
        return false;
    }
    readChangeMarks(serverText(m_Imap));
    return true;
}

void CTCoreAccount::readChangeMarks(const std::string& text)
{
    // The carrier store names its change marks in the SELECT's completion: "... XMCR <p> <s>".
    m_MaxPrimaryXmcr = 0;
    m_MaxSecondaryXmcr = 0;
    const size_t at = text.find("XMCR ");
    if (at == std::string::npos)
        return;
    unsigned long long primary = 0, secondary = 0;
    char tail = 0;
    if (std::sscanf(text.c_str() + at, "XMCR %llu %llu%c", &primary, &secondary, &tail) < 2 ||
        primary > 0xFFFFFFFFull || secondary > 0xFFFFFFFFull)
        return;
    m_MaxPrimaryXmcr = static_cast<std::uint32_t>(primary);
    m_MaxSecondaryXmcr = static_cast<std::uint32_t>(secondary);
}

int CTCoreAccount::connectStorage(mailstorage* storage)
{
    auto* self = static_cast<CTCoreAccount*>(storage->sto_data);
    mailsession* session = mailsession_new(imap_session_driver);
    if (session == nullptr)
        return MAIL_ERROR_MEMORY;
    if (!self->openSession(imapOf(session))) {
        mailsession_free(session); // an untrusted peer's stream is already closed, without a word
        self->forgetSocket();
        return self->m_LastError.code != 0 ? self->m_LastError.code : MAIL_ERROR_CONNECT;
    }
    storage->sto_session = session;
    return MAIL_NO_ERROR;
}

int CTCoreAccount::folderSession(mailstorage* storage, char* pathname, mailsession** result)
{
    // One connection for the storage and its folder: the folder selects its mailbox on it.
    const int r = mailsession_select_folder(storage->sto_session, pathname);
    if (r != MAIL_NO_ERROR) {
        mailimap* imap = imapOf(storage->sto_session);
        if (imap != nullptr && imap->imap_state != MAILIMAP_STATE_DISCONNECTED && r != MAIL_ERROR_STREAM &&
            r != MAIL_ERROR_PARSE)
            static_cast<CTCoreAccount*>(storage->sto_data)->m_LastRefusal = Refusal::Mailbox;
        return r;
    }
    *result = storage->sto_session;
    return MAIL_NO_ERROR;
}

bool CTCoreAccount::initToServer(const std::string& server, int port, const std::string& caLocation,
                                 int connectionKind, int authKind, const std::string& user,
                                 const std::string& password)
{
    begin("initToServer", server, port, caLocation, connectionKind, authKind, user, password);

    // libetpan's own IMAP storage would log in before we could look at the certificate, and would
    // open a second, unchecked connection for any folder but INBOX: ours does neither.
    static char driverName[] = "imap";
    static mailstorage_driver driver = {driverName, &CTCoreAccount::connectStorage, &CTCoreAccount::folderSession,
                                        nullptr};
    m_Storage = mailstorage_new(nullptr);
    if (m_Storage == nullptr) {
        fail(MAIL_ERROR_MEMORY, "");
        return false;
    }
    m_Storage->sto_data = this;
    m_Storage->sto_driver = &driver;
    folderStruct = mailfolder_new(m_Storage, m_MailboxName.c_str(), nullptr);
    if (folderStruct == nullptr) {
        fail(MAIL_ERROR_MEMORY, "");
        disconnect();
        return false;
    }
    const int r = mailfolder_connect(folderStruct);
    if (r != MAIL_NO_ERROR) {
        if (m_LastError.code == 0) // the folder could not be selected
            fail(r, m_MailboxName + " " + serverText(m_Storage->sto_session != nullptr
                                                       ? imapOf(m_Storage->sto_session) : nullptr));
        disconnect();
        return false;
    }
    return true;
}

void CTCoreAccount::forgetSocket()
{
    std::lock_guard<std::mutex> lock(m_CancelMutex);
    m_SocketFd = -1;
}

bool CTCoreAccount::isDead(const mailimap* imap) const
{
    // A connection cut after an answer that could not be read counts as disconnected.
    return m_Cancelled.load() || (imap != nullptr && imap->imap_stream != nullptr &&
                                  imap->imap_state == MAILIMAP_STATE_DISCONNECTED);
}

void CTCoreAccount::disconnect()
{
    bool cancelled = false;
    {
        // The number goes before the socket is closed: a cancel() from now on touches nothing.
        std::lock_guard<std::mutex> lock(m_CancelMutex);
        m_SocketFd = -1;
        cancelled = m_Cancelled.exchange(false);
    }
    std::lock_guard<std::mutex> lock(m_IdleMutex); // not under an idleAbort() of another thread
    // A connection that is shut down gets no LOGOUT: it is closed without a word.
    mailimap* current = activeSession();
    if (current != nullptr && current->imap_stream != nullptr &&
        (cancelled || current->imap_state == MAILIMAP_STATE_DISCONNECTED)) {
        mailstream_close(current->imap_stream);
        current->imap_stream = nullptr;
        current->imap_state = MAILIMAP_STATE_DISCONNECTED;
    }
    if (folderStruct != nullptr) {
        mailfolder_free(folderStruct);
        folderStruct = nullptr;
    }
    if (m_Storage != nullptr) {
        mailstorage_free(m_Storage); // logs out and frees the session
        m_Storage = nullptr;
    }
    if (m_Imap != nullptr) {
        if (m_Imap->imap_stream != nullptr)
            mailimap_logout(m_Imap);
        mailimap_free(m_Imap);
        m_Imap = nullptr;
    }
    m_IdleTag.clear();
}

bool CTCoreAccount::isConnected() const
{
    const mailimap* imap = activeSession();
    return imap != nullptr && imap->imap_stream != nullptr && !isDead(imap);
}

bool CTCoreAccount::reconnectServer()
{
    const Settings s = m_Settings;
    return connectToServer(s.host, s.port, s.caLocation, s.connectionKind, s.authKind, s.user, s.password);
}

void CTCoreAccount::cancel()
{
    std::lock_guard<std::mutex> lock(m_CancelMutex);
    const int fd = m_SocketFd.load();
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    m_Cancelled = true;
}

mailimap* CTCoreAccount::activeSession() const
{
    if (m_Imap != nullptr)
        return m_Imap;
    if (m_Storage != nullptr)
        return imapOf(m_Storage->sto_session);
    return nullptr;
}

std::uint64_t CTCoreAccount::getMaxLastUid() const
{
    const mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_selection_info == nullptr || imap->imap_selection_info->sel_uidnext == 0)
        return 0;
    return imap->imap_selection_info->sel_uidnext - 1;
}

void CTCoreAccount::freeFetchResult(char* buffer)
{
    std::free(buffer);
}

bool CTCoreAccount::sendCustomCommand(const std::string& command, std::string& response, std::string& errorText,
                                      const std::string& contextId, int minProgressDelta,
                                      int minProgressIntervalMillis, ImapProgressCallback progress)
{
    if (isDead(activeSession())) {
        errorText = "Not connected";
        return false;
    }
    char* buffer = nullptr;
    size_t length = 0;
    const int r = progress != nullptr
        ? mailimap_executeSimpleCmdProgress(activeSession(), command.c_str(), &buffer, &length, contextId.c_str(),
                                            minProgressDelta, minProgressIntervalMillis, progress)
        : mailimap_executeSimpleCmd(activeSession(), command.c_str(), &buffer, &length);
    if (buffer != nullptr) {
        (r == 0 ? response : errorText).assign(buffer, length);
        freeFetchResult(buffer);
    }
    return r == 0;
}

void CTCoreAccount::dropConnection(mailimap* imap)
{
    forgetSocket();
    if (imap != nullptr && imap->imap_stream != nullptr) {
        mailstream_close(imap->imap_stream);
        imap->imap_stream = nullptr;
        imap->imap_state = MAILIMAP_STATE_DISCONNECTED;
    }
}

bool CTCoreAccount::sendAppendCommand(const std::string& message, std::string& response, std::string& errorText,
                                      const std::string& contextId, int minProgressDelta,
                                      int minProgressIntervalMillis, ImapProgressCallback progress)
{
    mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_stream == nullptr || isDead(imap)) {
        errorText = "Not connected";
        return false;
    }
    ProgressThrottle throttle(progress, contextId, minProgressDelta, minProgressIntervalMillis);
    mailimap_set_progress_callback(imap, &ProgressThrottle::onBytes, nullptr, &throttle);
    const int r = mailimap_append(imap, m_MailboxName.c_str(), nullptr, nullptr, message.data(), message.size());
    mailimap_set_progress_callback(imap, nullptr, nullptr, nullptr);
    // libetpan leaves the last line it read, the tagged completion, in its stream buffer.
    const std::string last(ImapFraming::withoutLineEnd(
        std::string_view(imap->imap_stream_buffer->str, imap->imap_stream_buffer->len)));
    if (r != MAILIMAP_NO_ERROR && r != MAILIMAP_ERROR_APPEND && r != MAILIMAP_ERROR_PROTOCOL) {
        errorText = "APPEND failed: connection error";
        return false;
    }
    response = last;
    return true;
}

std::vector<std::string> CTCoreAccount::getCapabilities() const
{
    std::vector<std::string> names;
    const mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_connection_info == nullptr || imap->imap_connection_info->imap_capability == nullptr)
        return names;
    clist* list = imap->imap_connection_info->imap_capability->cap_list;
    for (clistiter* it = list != nullptr ? clist_begin(list) : nullptr; it != nullptr; it = clist_next(it)) {
        const auto* capability = static_cast<const struct mailimap_capability*>(clist_content(it));
        if (capability == nullptr)
            continue;
        if (capability->cap_type == MAILIMAP_CAPABILITY_NAME && capability->cap_data.cap_name != nullptr)
            names.emplace_back(capability->cap_data.cap_name);
        else if (capability->cap_type == MAILIMAP_CAPABILITY_AUTH_TYPE && capability->cap_data.cap_auth_type != nullptr)
            names.push_back(std::string("AUTH=") + capability->cap_data.cap_auth_type);
    }
    return names;
}

bool CTCoreAccount::idleCommand(const std::string& command)
{
    m_LastIdleRefusal.clear();
    mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_stream == nullptr || isDead(imap))
        return false;
    ImapWire wire(imap);
    std::string tag;
    {
        std::lock_guard<std::mutex> lock(m_IdleMutex);
        tag = wire.nextTag();
        if (!wire.writeLine(tag + " " + command))
            return false;
        m_IdleTag = tag;
    }
    for (;;) {
        std::string response;
        if (!wire.readResponse(response, nullptr))
            return false;
        if (response.rfind("+", 0) == 0)
            return true;
        if (response.rfind(tag + " ", 0) == 0) { // refused
            std::lock_guard<std::mutex> lock(m_IdleMutex);
            m_IdleTag.clear();
            m_LastIdleRefusal = std::string(ImapFraming::withoutLineEnd(response));
            return false;
        }
    }
}

std::string CTCoreAccount::read()
{
    mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_stream == nullptr)
        return {};
    ImapWire wire(imap);
    std::string response;
    if (!wire.readResponse(response, nullptr))
        return {};
    std::lock_guard<std::mutex> lock(m_IdleMutex);
    if (!m_IdleTag.empty() && response.rfind(m_IdleTag + " ", 0) == 0)
        m_IdleTag.clear(); // the IDLE is over
    return response;
}

bool CTCoreAccount::idleAbort()
{
    // Only the end is written here: whoever waits in read() gets the server's confirmation, so a
    // second reader never competes for the stream.
    std::lock_guard<std::mutex> lock(m_IdleMutex);
    mailimap* imap = activeSession();
    if (imap == nullptr || imap->imap_stream == nullptr || m_IdleTag.empty() || isDead(imap))
        return false;
    ImapWire wire(imap);
    if (!wire.writeLine("DONE"))
        return false;
    m_IdleTag.clear();
    return true;
}

} // namespace KorvelCommon::Ct
