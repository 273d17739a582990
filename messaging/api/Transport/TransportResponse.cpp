#include "messaging/api/Transport/TransportResponse.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging {
namespace Transport {

std::string TransportResponse::toString() const
{
    std::string s;
    s += "[statusCode=" + std::to_string(statusCode) + "]";
    s += "[headers=" + MessagingUtils::MapOfListsToString(headers, ",") + "]";
    s += std::string("[response=") + (response.empty() ? "<NotSet>" : "<Set>") + "]";
    s += "[responseContentType=" + responseContentType + "]";
    s += std::string("[responseStream=") + (responseStream.empty() ? "<NotSet>" : "<Set>") + "]";
    return s;
}

} // namespace Transport
} // namespace KorvelMessaging
