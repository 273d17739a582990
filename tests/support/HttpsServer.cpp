#include "tests/support/HttpsServer.h"
#include "tests/support/StablePlacement.h"

#include <thread>

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/StreamCopier.h>
#include <Poco/ThreadPool.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <strings.h>

namespace TestSupport {

std::string HttpsRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (::strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

namespace Detail {

// The handlers and the record of requests, shared by the server's threads.
class HttpsRoutes {
    using Handler = HttpsServer::Handler;

public:
    void on(const std::string& method, const std::string& path, Handler handler)
    {
        std::lock_guard lock(m_Mutex);
        m_Handlers[{method, path}] = std::move(handler);
    }

    HttpsResponse answer(const HttpsRequest& request)
    {
        Handler handler;
        {
            std::lock_guard lock(m_Mutex);
            m_Requests.push_back(request);
            const auto found = m_Handlers.find({request.method, request.path});
            if (found != m_Handlers.end())
                handler = found->second;
            // A path registered with a trailing "*" answers every path that starts with the rest.
            for (auto entry = m_Handlers.begin(); !handler && entry != m_Handlers.end(); ++entry) {
                const std::string& pattern = entry->first.second;
                if (entry->first.first == request.method && !pattern.empty() && pattern.back() == '*' &&
                    request.path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0)
                    handler = entry->second;
            }
        }
        m_Arrived.notify_all();
        if (!handler)
            return {404, {{"Content-Type", "text/plain"}}, "no handler for " + request.method + " " + request.path};
        return handler(request);
    }

    std::vector<HttpsRequest> requests() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }

    bool waitFor(size_t count, std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(m_Mutex);
        return m_Arrived.wait_for(lock, timeout, [&] { return m_Requests.size() >= count; });
    }

private:
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Arrived;
    std::map<std::pair<std::string, std::string>, Handler> m_Handlers;
    std::vector<HttpsRequest> m_Requests;
};

} // namespace Detail

namespace {

class RequestHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit RequestHandler(std::shared_ptr<Detail::HttpsRoutes> impl)
        : m_Routes(std::move(impl))
    {
    }

    void handleRequest(Poco::Net::HTTPServerRequest& in, Poco::Net::HTTPServerResponse& out) override
    {
        HttpsRequest request;
        request.method = in.getMethod();
        request.uri = in.getURI();
        const size_t question = request.uri.find('?');
        request.path = request.uri.substr(0, question);
        if (question != std::string::npos)
            request.query = request.uri.substr(question + 1);
        for (const auto& [name, value] : in)
            request.headers.emplace_back(name, value);
        Poco::StreamCopier::copyToString(in.stream(), request.body);

        const HttpsResponse response = m_Routes->answer(request);
        out.setStatusAndReason(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(response.status));
        for (const auto& [name, value] : response.headers)
            out.add(name, value);
        out.setContentLength(static_cast<std::streamsize>(response.body.size()));
        out.send() << response.body;
    }

private:
    std::shared_ptr<Detail::HttpsRoutes> m_Routes;
};

class RequestHandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit RequestHandlerFactory(std::shared_ptr<Detail::HttpsRoutes> impl)
        : m_Routes(std::move(impl))
    {
    }

    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        return new RequestHandler(m_Routes);
    }

private:
    std::shared_ptr<Detail::HttpsRoutes> m_Routes;
};

} // namespace

HttpsServer::HttpsServer(ServedCertificate served)
    : m_Certificates(std::make_unique<Certificates>(m_Dir / "certs"))
    , m_Routes(std::make_shared<Detail::HttpsRoutes>())
{
    Poco::Net::initializeSSL();
    Poco::Net::Context::Params params;
    const bool localhost = served == ServedCertificate::Localhost;
    params.certificateFile = localhost ? m_Certificates->serverCertFile() : m_Certificates->wrongHostCertFile();
    params.privateKeyFile = localhost ? m_Certificates->serverKeyFile() : m_Certificates->wrongHostKeyFile();
    params.verificationMode = Poco::Net::Context::VERIFY_NONE;
    params.loadDefaultCAs = false;
    Poco::Net::Context::Ptr context = new Poco::Net::Context(Poco::Net::Context::TLS_SERVER_USE, params);

    const unsigned short wanted = StablePlacement::nextPort();
    Poco::Net::SecureServerSocket socket = [&] {
        if (wanted != 0) {
            try {
                return Poco::Net::SecureServerSocket(Poco::Net::SocketAddress("127.0.0.1", wanted), 64, context);
            } catch (const Poco::Exception&) {
                // Taken by another process: the system picks one.
            }
        }
        return Poco::Net::SecureServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0), 64, context);
    }();
    m_Port = socket.address().port();
    auto* serverParams = new Poco::Net::HTTPServerParams;
    serverParams->setMaxThreads(8);
    serverParams->setKeepAlive(true);
    m_Threads = std::make_unique<Poco::ThreadPool>(2, 8);
    m_Server = std::make_unique<Poco::Net::HTTPServer>(new RequestHandlerFactory(m_Routes), *m_Threads, socket,
                                                       serverParams);
    m_Server->start();
}

HttpsServer::~HttpsServer()
{
    // Open keep-alive connections are cut, so a client that still holds one can't stall the test.
    m_Server->stopAll(true);
    m_Server.reset();
    m_Threads->joinAll();
    m_Threads.reset();
}

std::string HttpsServer::baseUrl() const
{
    return "https://" + host() + ":" + std::to_string(m_Port);
}

void HttpsServer::on(const std::string& method, const std::string& path, HttpsResponse response)
{
    on(method, path, [response](const HttpsRequest&) { return response; });
}

void HttpsServer::on(const std::string& method, const std::string& path, Handler handler)
{
    m_Routes->on(method, path, std::move(handler));
}

std::vector<HttpsRequest> HttpsServer::requests() const
{
    return m_Routes->requests();
}

bool HttpsServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    return m_Routes->waitFor(count, timeout);
}

bool HttpsServer::waitUntilNoConnection(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_Server->currentConnections() > 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace TestSupport
