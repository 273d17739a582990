#include "messaging/api/Transport/TransportResponse.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging {
namespace Transport {

std::string TransportResponse::toString() const
{
    std::string s;
    s += "[statusCode=" + std::to_string(statusCode) + "]";
    // Header values may carry a session cookie or a signed address: only the names are shown.
    std::vector<std::string> names;
    for (const auto& entry : headers)
        names.push_back(entry.first);
    s += "[headers=[" + MessagingUtils::Join(names, ",") + "]]";
    s += std::string("[response=") + (response.empty() ? "<NotSet>" : "<Set>") + "]";
    s += "[responseContentType=" + responseContentType + "]";
    s += std::string("[responseStream=") + (responseStream.empty() ? "<NotSet>" : "<Set>") + "]";
    return s;
}

} // namespace Transport
} // namespace KorvelMessaging
