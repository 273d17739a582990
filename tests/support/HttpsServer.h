#pragma once

#include "tests/support/Certificates.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Poco {
class ThreadPool;
}
namespace Poco::Net {
class HTTPServer;
}

namespace TestSupport {

namespace Detail {
class HttpsRoutes;
}

// One request as the HTTPS server received it.
struct HttpsRequest {
    std::string method;
    std::string uri;  // as sent: path and query
    std::string path; // without the query
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers; // in the order sent
    std::string body;

    // The first value of a header (name compared without case), or "" when there is none.
    std::string header(const std::string& name) const;
};

struct HttpsResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// An HTTPS server in the test process (POCO), on 127.0.0.1 with a port of the system's choosing,
// answering with the handlers the test registers. Every request is recorded, answered or not; a
// request no handler matches gets 404. The certificate is for localhost/127.0.0.1, signed by
// certificates().caFile(), or with ServedCertificate::WrongHost one for another host name.
// Note for POCO clients: only Context::VERIFY_STRICT checks the host name of a loopback server;
// VERIFY_RELAXED accepts the wrong-host certificate on localhost.
class HttpsServer {
public:
    enum class ServedCertificate { Localhost, WrongHost };
    using Handler = std::function<HttpsResponse(const HttpsRequest&)>;

    explicit HttpsServer(ServedCertificate served = ServedCertificate::Localhost);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    std::string host() const { return "localhost"; }
    unsigned short port() const { return m_Port; }
    // "https://localhost:<port>"
    std::string baseUrl() const;
    const Certificates& certificates() const { return *m_Certificates; }
    std::string caFile() const { return m_Certificates->caFile(); }

    // Answers `method` on `path` (the query is not compared); a path ending in "*" answers every
    // path that begins with the text before it, when no exact path matches. A later registration for the same
    // method and path replaces the earlier one. Handlers run on the server's threads.
    void on(const std::string& method, const std::string& path, HttpsResponse response);
    void on(const std::string& method, const std::string& path, Handler handler);

    // Every request received so far, in order of arrival.
    std::vector<HttpsRequest> requests() const;
    // Waits until at least `count` requests have come in; false on time-out.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    // Waits until no client holds a connection to the server any more; false on time-out.
    bool waitUntilNoConnection(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
    TempDir m_Dir{"tessel-https"};
    std::unique_ptr<Certificates> m_Certificates;
    std::shared_ptr<Detail::HttpsRoutes> m_Routes;
    // The server's own threads, ended with it (a thread of POCO's shared pool would outlive the
    // server, and its TLS state with it).
    std::unique_ptr<Poco::ThreadPool> m_Threads;
    std::unique_ptr<Poco::Net::HTTPServer> m_Server;
    unsigned short m_Port = 0;
};

} // namespace TestSupport
