#pragma once

#include <vector>
#include <map>
#include <string>

namespace KorvelMessaging {
namespace Transport {

// The outcome of one HTTP exchange: status, headers and the body, which lands in `response` for
// JSON and XML content and in `responseStream` for anything else.
class TransportResponse {
public:
    using Headers = std::map<std::string, std::vector<std::string>>;

    // Status of a response that no exchange has filled.
    static constexpr int NoStatus = 999;

    TransportResponse() = default;
    TransportResponse(const TransportResponse&) = default;
    TransportResponse& operator=(const TransportResponse&) = default;
    virtual ~TransportResponse() = default;

    int getStatusCode() const { return statusCode; }
    void setStatusCode(int code) { statusCode = code; }
    const Headers& getHeaders() const { return headers; }
    void setHeaders(const Headers& h) { headers = h; }
    const std::string& getResponse() const { return response; }
    void setResponse(const std::string& r) { response = r; }
    const std::string& getResponseStream() const { return responseStream; }
    void setResponseStream(const std::string& r) { responseStream = r; }
    const std::string& getResponseContentType() const { return responseContentType; }
    void setResponseContentType(const std::string& t) { responseContentType = t; }

    // Never writes the bodies: they can carry tokens and passwords.
    std::string toString() const;

private:
    int statusCode = NoStatus;
    Headers headers;
    std::string response;
    std::string responseStream;
    std::string responseContentType;
};

} // namespace Transport
} // namespace KorvelMessaging
