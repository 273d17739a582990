/*
 * Sends HTTPS requests over one TLS configuration held by a singleton and turns each exchange into
 * a response object. init() builds the context that clientContext() hands out, so it has to
 * succeed before the first request. The verb methods are thin wrappers that choose body, headers
 * and progress arguments for makeRequest(), which buffers the body, sends it, reads the answer and
 * runs on the caller's thread. Two helpers work beside it on other threads: a watchdog that bounds
 * silence, and a timer that reports progress from a shared byte counter.
 */
#include "messaging/api/Transport/TransportManager.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "common/CaTrust.h"
#include "common/SigpipeGuard.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/HTTPSStreamFactory.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/SocketImpl.h>
#include <Poco/StreamCopier.h>
#include <Poco/Timer.h>
#include <Poco/URI.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <sstream>
#include <thread>

namespace KorvelMessaging {
namespace Transport {

using Enums::LogLevel;
using Utils::Logger;
using KorvelMessaging::MessagingUtils;

// displayText() puts this name in front of the message, so the text alone reads like a plain
// message exception. Code that must tell an oversized body apart has to catch the type.
POCO_IMPLEMENT_EXCEPTION(ResponseTooLargeException, Poco::Net::MessageException, "Message Exception")

namespace {

// Whether a TLS client configuration has been made in this process (logged by each init).
bool sslContextInitialized = false;

// OpenSSL cipher string: it starts from all suites, removes for good those marked with "!", such
// as the anonymous Diffie-Hellman ones that do not authenticate the server, and sorts the rest by
// strength.
const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
// Unit of body transfer in both directions, and also the step in which progress is counted and the
// watchdog's deadline is renewed.
constexpr std::size_t BlockSize = 8192;
constexpr int VerificationDepth = 9;

const char* setOrNot(bool set) { return set ? "<Set>" : "<NotSet>"; }

// Gives an empty string for a null name. X509_NAME_oneline cuts a longer name to the buffer and
// terminates it, so the result holds at most 1023 characters.
std::string x509NameText(X509_NAME* name)
{
    char buf[1024] = {0};
    if (name)
        X509_NAME_oneline(name, buf, sizeof buf);
    return buf;
}

// Runs a transfer with a progress timer around it: 0 before, ticks in between, 100 after.
class ProgressScope {
public:
    // The callback and the progress data are kept as references, so both must outlive the scope;
    // in makeRequest() they are the caller's arguments. A periodic interval of 0, which is also
    // what a negative argument becomes, makes the timer tick only once.
    ProgressScope(TransportManager& manager, std::shared_ptr<ByteCounter> counter, std::int64_t total, int minProgressDelta,
                  int minProgressIntervalMillis, const ProgressCallback& callback, const std::string& progressData,
                  bool upload)
        : m_Manager(manager)
        , m_Callback(callback)
        , m_ProgressData(progressData)
        , m_Total(total)
        , m_Upload(upload)
        , m_Handler(counter, total, minProgressDelta, callback, progressData)
        , m_Timer(std::make_shared<Poco::Timer>(0, std::max(0, minProgressIntervalMillis)))
    {
        // Reported before the timer starts, so no tick can come ahead of the 0. If the callback
        // throws here, the timer is neither registered nor running and nothing has to be undone.
        m_Callback(m_ProgressData.c_str(), 0);
        Logger::getInstance().debug(upload ? "TransportManager::makeRequest: uploadProgress starting timer"
                                            : "TransportManager::makeRequest: downloadProgress starting timer");
        m_Manager.addTimer(m_Timer);
        m_Timer->start(Poco::TimerCallback<TransportProgressHandler>(m_Handler, &TransportProgressHandler::onTimer));
    }

    // Stops the timer (waiting for a running tick), reports the end of the transfer and only then
    // takes the timer out of the list.
    void finish()
    {
        // Once stop() has returned no tick is running, so the processed length read next is final
        // and no percentage can follow the closing 100.
        m_Timer->stop();
        if (m_Upload || m_Handler.getProcessedLength() < m_Total)
            m_Callback(m_ProgressData.c_str(), 100);
        stop();
    }

    // Covers the way out by exception: when the transfer throws, the timer is stopped and
    // unlisted, but no 100 is reported.
    ~ProgressScope() { stop(); }

private:
    // Runs its work once, so finish() followed by the destructor does not remove the timer twice.
    // The timer must stand still before the members are destroyed, because its ticks call into
    // m_Handler.
    void stop()
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        m_Timer->stop();
        m_Manager.deleteTimer(m_Timer);
    }

    TransportManager& m_Manager;
    const ProgressCallback& m_Callback;
    const std::string& m_ProgressData;
    std::int64_t m_Total;
    bool m_Upload;
    TransportProgressHandler m_Handler;
    std::shared_ptr<Poco::Timer> m_Timer;
    bool m_Stopped = false;
};

// Ends an exchange whose peer stays silent for longer than the time-out. POCO's TLS socket retries a
// blocking read for ever once its receive time-out passes, so the session's own time-out never
// fires: the watchdog shuts the socket down instead, which ends the read, and the transport then
// reports the time-out. Every block that moves gives the peer another full time-out.
class SilenceWatchdog {
public:
    // Keeps a plain pointer to the session's socket, so the session must outlive the watchdog. The
    // first deadline starts now, before the session has connected.
    explicit SilenceWatchdog(Poco::Net::HTTPClientSession& session)
        : m_Socket(session.socket().impl())
        , m_Deadline(std::chrono::steady_clock::now() + std::chrono::seconds(TransportManager::TimeoutSecs))
        , m_Thread([this] { run(); })
    {
    }

    // The flag is set under the mutex so that the thread cannot miss the wake-up between testing
    // m_Stop and starting to wait. The join makes sure that the socket pointer is no longer used
    // when the session goes away.
    ~SilenceWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }

    // Moves the deadline without waking the thread, which finds the new value when the old one
    // passes. For example, a touch at second 4 moves the deadline from 10 to 14; the thread wakes
    // at 10, sees that it is early and waits until 14.
    void touch()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TransportManager::TimeoutSecs);
    }

    // Once set the flag stays set: a later touch() does not take a time-out back.
    bool fired() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Fired;
    }

    // Raises the time-out when the watchdog ended the exchange.
    void check() const
    {
        if (fired())
            throw Poco::TimeoutException();
    }

private:
    // Holds the mutex except while waiting. The loop tests the clock again after each wake-up, so
    // a spurious one does no harm.
    void run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Stop) {
            if (!m_Fired && std::chrono::steady_clock::now() >= m_Deadline) {
                m_Fired = true;
                // The descriptor is fetched at this moment because the socket may not have been
                // open when the watchdog was made. With no open socket there is nothing to shut
                // down, but m_Fired still makes the next check() throw.
                const poco_socket_t fd = m_Socket->sockfd();
                if (fd != POCO_INVALID_SOCKET)
                    ::shutdown(fd, SHUT_RDWR);
            }
            // After firing there is no deadline left to watch; the thread sleeps until the
            // destructor wakes it. Waiting on the expired deadline would make the loop spin.
            if (m_Fired)
                m_Changed.wait(lock);
            else
                m_Changed.wait_until(lock, m_Deadline);
        }
    }

    Poco::Net::SocketImpl* m_Socket;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::chrono::steady_clock::time_point m_Deadline;
    bool m_Fired = false;
    bool m_Stop = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the deadline and both flags.
    std::thread m_Thread;
};

// Copies the body into `out` in blocks, counting bytes, and refuses a body above the bound.
void readBody(std::istream& in, std::string& out, ByteCounter* counter, SilenceWatchdog& watchdog)
{
    char buf[BlockSize];
    while (in) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and sets the fail state, yet gcount() still tells
        // how many bytes arrived, so the tail is kept before the loop ends.
        const std::streamsize n = in.gcount();
        if (n <= 0)
            break;
        // Tested before appending, so `out` never grows past the bound. A body of exactly 16777216
        // bytes, 2048 full blocks, is accepted; one more byte throws.
        if (out.size() + static_cast<std::size_t>(n) > TransportManager::MaxResponseBodyBytes)
            throw ResponseTooLargeException("response body exceeds " +
                                              std::to_string(TransportManager::MaxResponseBodyBytes) + " bytes");
        out.append(buf, static_cast<std::size_t>(n));
        if (counter)
            counter->add(n);
        // read() returns only with a full block or at the end of the stream, so the peer has 10
        // seconds for each 8192 bytes, not for each single byte.
        watchdog.touch();
    }
    // A socket shut by the watchdog can look like a normal end of the stream, since input streams
    // turn errors into state bits. Without this check a truncated body would pass as complete.
    watchdog.check();
}

// Sends the body in blocks so that the counter and the deadline advance during the upload: 20000
// bytes go out as 8192, 8192 and 3616. An empty body writes nothing and is only flushed.
void writeBody(std::ostream& os, const std::string& body, ByteCounter* counter, SilenceWatchdog& watchdog)
{
    for (std::size_t pos = 0; pos < body.size(); pos += BlockSize) {
        const std::size_t n = std::min(BlockSize, body.size() - pos);
        os.write(body.data() + pos, static_cast<std::streamsize>(n));
        if (counter)
            counter->add(static_cast<std::int64_t>(n));
        watchdog.touch();
    }
    os.flush();
    watchdog.check();
}

} // namespace

TransportManager* TransportManager::getInstance()
{
    // Created on first use and never destroyed: agents may still run while the process ends.
    static TransportManager* instance = new TransportManager();
    return instance;
}

// The SSL library is initialised before anything here creates a context; the destructor undoes
// both steps in reverse order.
TransportManager::TransportManager()
{
    Poco::Net::initializeSSL();
    Poco::Net::HTTPSStreamFactory::registerFactory();
}

TransportManager::~TransportManager()
{
    Logger::getInstance().info("TransportManager::dtor:");
    {
        std::lock_guard<std::mutex> lock(timersMutex);
        // An interval of 0 keeps a timer from repeating, without waiting for a tick that is
        // already running.
        for (auto& timer : timers)
            timer->setPeriodicInterval(0);
    }
    Poco::Net::HTTPSStreamFactory::unregisterFactory();
    Poco::Net::uninitializeSSL();
}

namespace {

// Adds the certificates to the context's store, with the log lines of each.
void addTrusted(X509_STORE* store, const std::vector<X509*>& certs)
{
    if (certs.empty())
        Logger::logOrDefer(LogLevel::Warn, "TransportManager::init: no valid x509 certs parsed", false);
    for (X509* cert : certs) {
        Logger::logOrDefer(LogLevel::Debug, "TransportManager::init: ca subject = " + x509NameText(X509_get_subject_name(cert)),
                           false);
        Logger::logOrDefer(LogLevel::Debug, "TransportManager::init: ca issuer = " + x509NameText(X509_get_issuer_name(cert)),
                           false);
        if (X509_STORE_add_cert(store, cert) == 1) {
            Logger::logOrDefer(LogLevel::Debug, "TransportManager::init: ca added as trusted", false);
        } else {
            // A certificate that is reported as already present changes nothing in the trust and
            // is logged as such; other failures are logged with their reason, and the loop goes on
            // with the next certificate.
            const unsigned long err = ERR_get_error();
            if (ERR_GET_LIB(err) == ERR_LIB_X509 && ERR_GET_REASON(err) == X509_R_CERT_ALREADY_IN_HASH_TABLE)
                Logger::logOrDefer(LogLevel::Warn, "TransportManager::init: ca already trusted", false);
            else
                Logger::logOrDefer(LogLevel::Warn,
                                   "TransportManager::init: error on X509_STORE_add_cert: reason = " +
                                       std::to_string(ERR_GET_REASON(err)),
                                   false);
            // OpenSSL keeps errors in a queue per thread. Leftovers would be mistaken for the
            // error of a later TLS call on this thread.
            ERR_clear_error();
        }
        // The store holds its own reference to an added certificate, so this gives up only the
        // caller's.
        X509_free(cert);
    }
}

} // namespace

// Accepts either PEM text or a location to read certificates from, and may be called again to
// replace the configuration. Failures are logged and not thrown for a Poco error in creating the
// context; they show up when a request asks for it.
void TransportManager::init(const std::string& certAuthLocation)
{
    this->certAuthLocation = certAuthLocation;
    Logger::logOrDefer(LogLevel::Info,
                       std::string("TransportManager::init: sslContextInitialized = ") + (sslContextInitialized ? "1" : "0"),
                       false);
    sslContextInitialized = true;

    // Every client's trust comes from its own configuration: the context is made anew on each
    // init, trusting exactly what the location names. The authorities are never handed to the
    // TLS library as a location (an unreadable one would throw out of the constructor); they are
    // read here and added to the store, so a location without a certificate trusts nothing.
    const bool pemData = MessagingUtils::IsPemData(certAuthLocation);
    Poco::Net::Context::Ptr context;
    try {
        if (pemData)
            Logger::logOrDefer(LogLevel::Info, "TransportManager::init: about to create Context", false);
        // The `false` keeps the system's default authorities out, so that only certificates added
        // below can be trusted. VERIFY_STRICT makes the handshake fail when the server's chain
        // does not verify.
        context = new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, "", "", "", Poco::Net::Context::VERIFY_STRICT,
                                         VerificationDepth, false, CipherList);
    } catch (const Poco::Exception& e) {
        Logger::logOrDefer(LogLevel::Error, "TransportManager::init: SSL context not created: " + e.displayText(), false);
    }
    if (pemData) {
        Logger::logOrDefer(LogLevel::Info, "TransportManager::init: using PEM CA certificate data", false);
    } else {
        Logger::logOrDefer(LogLevel::Info,
                           certAuthLocation.empty() ? "TransportManager::init: using no PEM CA certificate"
                                                    : "TransportManager::init: using PEM CA certificate file",
                           false);
    }
    if (context && !certAuthLocation.empty()) {
        if (SSL_CTX* ssl = context->sslContext()) {
            Logger::logOrDefer(LogLevel::Info, "TransportManager::init: about to SSL_CTX_get_cert_store", false);
            // The store belongs to the context and must not be freed here.
            if (X509_STORE* store = SSL_CTX_get_cert_store(ssl)) {
                std::vector<X509*> certs;
                if (pemData) {
                    Logger::logOrDefer(LogLevel::Info, "TransportManager::init: about to ParseCaData", false);
                    certs = MessagingUtils::ParseCaData(certAuthLocation);
                } else {
                    std::string error;
                    // release() passes ownership to the vector, because addTrusted() frees each
                    // pointer; a smart pointer that kept it would free the certificate a second
                    // time.
                    for (auto& cert : Korvel::Shared::CaTrust::Certificates(certAuthLocation, &error))
                        certs.push_back(cert.release());
                    if (certs.empty())
                        Logger::logOrDefer(LogLevel::Warn, "TransportManager::init: " + error, false);
                }
                addTrusted(store, certs);
            }
        }
    }
    {
        // Stored even when it is null: after a failed init, requests are refused and do not go on
        // with the previous configuration.
        std::lock_guard<std::mutex> lock(contextMutex);
        this->context = context;
    }
    // No handler that accepts invalid certificates: a server that does not verify is refused.
    if (context)
        Poco::Net::SSLManager::instance().initializeClient(nullptr, nullptr, context);
}

// Returns a counted reference taken under the lock, so a request in progress keeps its context
// alive when another thread calls init().
Poco::Net::Context::Ptr TransportManager::clientContext()
{
    std::lock_guard<std::mutex> lock(contextMutex);
    if (!context)
        throw Poco::Net::SSLException("No TLS client configuration");
    return context;
}

// Performs one exchange from start to end. Non-empty request parameters take precedence as the
// body; otherwise a stream that is not in a failed state supplies it. JSON and XML answers land in
// the response text, other types in the response stream.
TransportResponse TransportManager::makeRequest(const std::string& fullUrlStr, const std::string& userAgent,
                                                const std::string& requestType, const std::string& requestParameters,
                                                std::istream& requestData, RequestProperties requestProperties,
                                                int minProgressDelta, int minProgressIntervalMillis,
                                                const ProgressCallback& uploadProgress,
                                                const ProgressCallback& downloadProgress, const std::string& progressData)
{
    const bool hasStream = !requestData.fail();
    {
        // Only the names of the properties are logged, not their values, and the parameters appear
        // merely as set or not set.
        std::string names;
        for (const auto& p : requestProperties) {
            if (!names.empty())
                names += ",";
            names += "[" + p.first + "]";
        }
        Logger::getInstance().info("TransportManager::makeRequest: fullUrlStr = " + MessagingUtils::UrlForLog(fullUrlStr) +
                                    ", userAgent = " + userAgent + ", requestType = " + requestType +
                                    ", requestParameters = " + setOrNot(!requestParameters.empty()) +
                                    ", requestData = " + setOrNot(hasStream) + ", requestProperties = " + names +
                                    ", minProgressDelta = " + std::to_string(minProgressDelta) +
                                    ", minProgressIntervalMillis = " + std::to_string(minProgressIntervalMillis) +
                                    ", uploadProgress = " + setOrNot(static_cast<bool>(uploadProgress)) +
                                    ", downloadProgress = " + setOrNot(static_cast<bool>(downloadProgress)) +
                                    ", progressData = " + MessagingUtils::UrlForLog(progressData));
    }

    TransportResponse result;

    // A malformed URL throws here, before a socket or the watchdog thread exists.
    const Poco::URI uri(fullUrlStr);
    // The TLS layer writes without MSG_NOSIGNAL, also when the session closes: a socket the
    // watchdog or the peer shut down must not end the process. The guard outlives the session.
    Korvel::Shared::SigpipeGuard noSigpipe;
    Poco::Net::HTTPSClientSession session(uri.getHost(), uri.getPort(), clientContext());
    session.setTimeout(Poco::Timespan(TimeoutSecs, 0));
    // Declared after the session so that it is destroyed first. Its first 10 seconds also cover
    // buffering the body, connecting and sending the headers, since nothing renews the deadline
    // until a body block is written or the response headers arrive.
    SilenceWatchdog watchdog(session);

    std::string pathAndQuery = uri.getPathAndQuery();
    if (pathAndQuery.empty())
        pathAndQuery = "/";
    Poco::Net::HTTPRequest request(requestType, pathAndQuery);
    // Set before the properties, so a User-Agent among them replaces this one.
    if (!userAgent.empty())
        request.set("User-Agent", userAgent);
    bool hasLengthProperty = false;
    for (const auto& p : requestProperties) {
        if (p.first == "Content-Length") {
            // The given value is dropped, but its presence still matters: upload progress is
            // reported only when the caller supplied this property.
            hasLengthProperty = true;
            continue; // the length always comes from the body itself
        }
        request.set(p.first, p.second);
    }

    // The body is in memory before anything is sent, so its length is always known and always
    // sent: an HTTP/1.0 server has no other way to find the end of the body.
    std::string body;
    bool hasBody = false;
    if (!requestParameters.empty()) {
        body = requestParameters;
        hasBody = true;
    } else if (hasStream) {
        std::ostringstream buffer;
        Poco::StreamCopier::copyStream(requestData, buffer, BlockSize);
        body = buffer.str();
        hasBody = true;
    }
    // A request other than GET without a body announces length 0, so the server does not wait for
    // one. A GET without a body sends no length at all.
    if (hasBody)
        request.setContentLength(static_cast<std::streamsize>(body.size()));
    else if (requestType != Poco::Net::HTTPRequest::HTTP_GET)
        request.setContentLength(0);

    Poco::Net::HTTPResponse response;
    try {
        std::ostream& os = session.sendRequest(request);
        watchdog.check();
        // Progress is for stream bodies only; parameters are sent without it. An empty body is
        // left out as well, since it has no percentage to report.
        if (hasBody && requestParameters.empty() && hasLengthProperty && uploadProgress && !body.empty()) {
            auto counter = std::make_shared<ByteCounter>();
            ProgressScope progress(*this, counter, static_cast<std::int64_t>(body.size()), minProgressDelta,
                                   minProgressIntervalMillis, uploadProgress, progressData, true);
            Logger::getInstance().debug("TransportManager::makeRequest: starting upload = " +
                                         std::to_string(MessagingUtils::GetCurrentTimeMillis()));
            writeBody(os, body, counter.get(), watchdog);
            Logger::getInstance().debug("TransportManager::makeRequest: done upload = " +
                                         std::to_string(MessagingUtils::GetCurrentTimeMillis()));
            progress.finish();
        } else if (hasBody) {
            writeBody(os, body, nullptr, watchdog);
        }

        session.setTimeout(Poco::Timespan(TimeoutSecs, 0));
        std::istream& rs = session.receiveResponse(response);
        watchdog.check();
        watchdog.touch();

        // Without a Content-Type the body is not read, and the result carries just the status and
        // the headers.
        if (response.has(Poco::Net::HTTPMessage::CONTENT_TYPE)) {
            const std::string contentType = response.getContentType();
            result.setResponseContentType(contentType);
            const std::streamsize contentLength = response.getContentLength();
            // The unknown length is -1 and has to be excluded first: cast to unsigned it would be
            // 18446744073709551615 and exceed the bound. Bodies of unknown length are limited
            // while readBody() reads them.
            if (contentLength != Poco::Net::HTTPMessage::UNKNOWN_CONTENT_LENGTH &&
                static_cast<std::uint64_t>(contentLength) > MaxResponseBodyBytes)
                throw ResponseTooLargeException("response body exceeds " + std::to_string(MaxResponseBodyBytes) +
                                                  " bytes");
            std::string content;
            // A prefix test, because parameters may follow the type, as in "application/json;
            // charset=utf-8".
            if (MessagingUtils::StartsWithIgnoreCase(contentType, "application/json") ||
                MessagingUtils::StartsWithIgnoreCase(contentType, "application/xml")) {
                readBody(rs, content, nullptr, watchdog);
                result.setResponse(content);
            } else {
                Logger::getInstance().debug("TransportManager::makeRequest: contentLength = " +
                                             std::to_string(static_cast<long long>(contentLength)));
                // A percentage needs a known total, so a download of unknown length runs without
                // progress calls.
                if (contentLength > 0 && downloadProgress) {
                    auto counter = std::make_shared<ByteCounter>();
                    ProgressScope progress(*this, counter, contentLength, minProgressDelta, minProgressIntervalMillis,
                                           downloadProgress, progressData, false);
                    Logger::getInstance().debug("TransportManager::makeRequest: starting copyStream = " +
                                                 std::to_string(MessagingUtils::GetCurrentTimeMillis()));
                    readBody(rs, content, counter.get(), watchdog);
                    Logger::getInstance().debug("TransportManager::makeRequest: done copyStream = " +
                                                 std::to_string(MessagingUtils::GetCurrentTimeMillis()));
                    progress.finish();
                } else {
                    readBody(rs, content, nullptr, watchdog);
                }
                result.setResponseStream(content);
            }
        }
    } catch (const Poco::Exception&) {
        watchdog.check(); // a silent peer ends in the time-out, not in the error of the shut socket
        throw;
    }

    result.setStatusCode(static_cast<int>(response.getStatus()));
    Logger::getInstance().info("TransportManager::makeRequest: response code = " +
                                std::to_string(result.getStatusCode()));

    // Each name maps to a list, so a field that occurs more than once, such as Set-Cookie, keeps
    // all its values in the order received.
    TransportResponse::Headers headers;
    for (const auto& field : response)
        headers[field.first].push_back(field.second);
    result.setHeaders(headers);

    Logger::getInstance().info("TransportManager::makeRequest: ret = " + result.toString());
    return result;
}

namespace {
std::istream& noStream()
{
    // A stream in a failed state stands for "no stream body".
    thread_local std::istringstream none;
    none.setstate(std::ios::failbit);
    return none;
}
} // namespace

TransportResponse TransportManager::get(const std::string& baseUrl, const std::string& path,
                                        const std::string& userAgent, const RequestProperties& requestProperties)
{
    return makeRequest(baseUrl + path, userAgent, Poco::Net::HTTPRequest::HTTP_GET, "", noStream(), requestProperties,
                       0, 0, nullptr, nullptr, "");
}

// Takes a complete URL and sends no extra headers. The callback is used only if the answer is
// neither JSON nor XML and announces a length above 0.
TransportResponse TransportManager::getToStream(const std::string& fullUrlStr, const std::string& userAgent,
                                                int minProgressDelta, int minProgressIntervalMillis,
                                                const ProgressCallback& downloadProgress,
                                                const std::string& progressData)
{
    return makeRequest(fullUrlStr, userAgent, Poco::Net::HTTPRequest::HTTP_GET, "", noStream(), {}, minProgressDelta,
                       minProgressIntervalMillis, nullptr, downloadProgress, progressData);
}

// The parameters are sent byte for byte as the body; a Content-Type has to come from the
// properties, as none is added here.
TransportResponse TransportManager::post(const std::string& baseUrl, const std::string& path,
                                         const std::string& userAgent, const std::string& requestParameters,
                                         const RequestProperties& requestProperties)
{
    return makeRequest(baseUrl + path, userAgent, Poco::Net::HTTPRequest::HTTP_POST, requestParameters, noStream(),
                       requestProperties, 0, 0, nullptr, nullptr, "");
}

// Sends no body: with empty parameters and a failed stream, makeRequest() announces a length of 0.
TransportResponse TransportManager::postData(const std::string& baseUrl, const std::string& path,
                                             const std::string& userAgent, const RequestProperties& requestProperties)
{
    return makeRequest(baseUrl + path, userAgent, Poco::Net::HTTPRequest::HTTP_POST, "", noStream(),
                       requestProperties, 0, 0, nullptr, nullptr, "");
}

// Handles its body like post(); empty parameters give a request with length 0.
TransportResponse TransportManager::put(const std::string& baseUrl, const std::string& path,
                                        const std::string& userAgent, const std::string& requestParameters,
                                        const RequestProperties& requestProperties)
{
    return makeRequest(baseUrl + path, userAgent, Poco::Net::HTTPRequest::HTTP_PUT, requestParameters, noStream(),
                       requestProperties, 0, 0, nullptr, nullptr, "");
}

// The stream is read to its end into memory before sending. For upload progress the properties
// must include Content-Length, whose value is ignored.
TransportResponse TransportManager::putStream(const std::string& fullUrlStr, const std::string& userAgent,
                                              std::istream& requestData, const RequestProperties& requestProperties,
                                              int minProgressDelta, int minProgressIntervalMillis,
                                              const ProgressCallback& uploadProgress, const std::string& progressData)
{
    return makeRequest(fullUrlStr, userAgent, Poco::Net::HTTPRequest::HTTP_PUT, "", requestData, requestProperties,
                       minProgressDelta, minProgressIntervalMillis, uploadProgress, nullptr, progressData);
}

// The list shares ownership and is guarded by timersMutex, since requests on several threads
// register their timers here.
void TransportManager::addTimer(const std::shared_ptr<Poco::Timer>& timer)
{
    std::lock_guard<std::mutex> lock(timersMutex);
    Logger::getInstance().debug("TransportManager::addTimer: pre size = " + std::to_string(timers.size()));
    timers.push_back(timer);
    Logger::getInstance().debug("TransportManager::addTimer: post size = " + std::to_string(timers.size()));
}

// Finds the timer by pointer; one that is not listed is ignored. ProgressScope still holds its own
// reference, so erasing does not destroy the timer while the lock is held.
void TransportManager::deleteTimer(const std::shared_ptr<Poco::Timer>& timer)
{
    std::lock_guard<std::mutex> lock(timersMutex);
    Logger::getInstance().debug("TransportManager::deleteTimer: pre size = " + std::to_string(timers.size()));
    auto it = std::find(timers.begin(), timers.end(), timer);
    if (it != timers.end())
        timers.erase(it);
    Logger::getInstance().debug("TransportManager::deleteTimer: post size = " + std::to_string(timers.size()));
}

} // namespace Transport
} // namespace KorvelMessaging
