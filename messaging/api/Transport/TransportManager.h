#pragma once

#include "messaging/api/Transport/TransportProgressHandler.h"
#include "messaging/api/Transport/TransportResponse.h"

#include <cstddef>
#include <Poco/Net/Context.h>
#include <Poco/Net/NetException.h>

#include <istream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Poco {
class Timer;
}

namespace KorvelMessaging {
namespace Transport {

// A response body over TransportManager::MaxResponseBodyBytes (announced or read): fetching the
// same resource again cannot succeed. Its text is that of the message exception it derives from.
POCO_DECLARE_EXCEPTION(, ResponseTooLargeException, Poco::Net::MessageException)

// The one HTTPS client of the library. Each init makes the TLS client configuration from the
// configured authorities (trusting only them, host names always checked) and performs one request
// per call over a fresh session with it. Exceptions of the HTTP library (connection, TLS, time-out) reach
// the caller; any HTTP status is a normal result.
class TransportManager {
public:
    using RequestProperties = std::map<std::string, std::string>;

    // A response body larger than this is refused; the largest legitimate body is an attachment
    // of at most 5 MiB (or its base64 form inside a JSON document).
    static constexpr std::size_t MaxResponseBodyBytes = 16 * 1024 * 1024;
    static constexpr int TimeoutSecs = 10;

    static TransportManager* getInstance();

    void init(const std::string& certAuthLocation);

    TransportResponse makeRequest(const std::string& fullUrlStr, const std::string& userAgent,
                                  const std::string& requestType, const std::string& requestParameters,
                                  std::istream& requestData, RequestProperties requestProperties,
                                  int minProgressDelta, int minProgressIntervalMillis,
                                  const ProgressCallback& uploadProgress, const ProgressCallback& downloadProgress,
                                  const std::string& progressData);

    TransportResponse get(const std::string& baseUrl, const std::string& path, const std::string& userAgent,
                          const RequestProperties& requestProperties);
    TransportResponse getToStream(const std::string& fullUrlStr, const std::string& userAgent, int minProgressDelta,
                                  int minProgressIntervalMillis, const ProgressCallback& downloadProgress,
                                  const std::string& progressData);
    TransportResponse post(const std::string& baseUrl, const std::string& path, const std::string& userAgent,
                           const std::string& requestParameters, const RequestProperties& requestProperties);
    TransportResponse postData(const std::string& baseUrl, const std::string& path, const std::string& userAgent,
                               const RequestProperties& requestProperties);
    TransportResponse put(const std::string& baseUrl, const std::string& path, const std::string& userAgent,
                          const std::string& requestParameters, const RequestProperties& requestProperties);
    TransportResponse putStream(const std::string& fullUrlStr, const std::string& userAgent, std::istream& requestData,
                                const RequestProperties& requestProperties, int minProgressDelta,
                                int minProgressIntervalMillis, const ProgressCallback& uploadProgress,
                                const std::string& progressData);

    void addTimer(const std::shared_ptr<Poco::Timer>& timer);
    void deleteTimer(const std::shared_ptr<Poco::Timer>& timer);

    virtual ~TransportManager();

private:
    TransportManager();
    TransportManager(const TransportManager&) = delete;
    TransportManager& operator=(const TransportManager&) = delete;

    // The TLS configuration of the last init; requests before any init (or after one whose
    // context could not be made) fail.
    Poco::Net::Context::Ptr clientContext();

    std::string certAuthLocation;
    Poco::Net::Context::Ptr context;
    std::mutex contextMutex;
    std::list<std::shared_ptr<Poco::Timer>> timers;
    std::mutex timersMutex;
};

} // namespace Transport
} // namespace KorvelMessaging
