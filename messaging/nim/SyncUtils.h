#pragma once

#include "messaging/nim/SyncResponses.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Utils {

// The cloud store's two polling requests: the change list since a time and messages by id. No state.
class SyncUtils {
public:
    static SyncUtils* getInstance();

    // Negative timestamp: no request, an empty result.
    Response::ChangesSinceResponse getChangesSince(int64_t timestamp, int count);
    // Both lists empty: no request, an empty result.
    Response::GetMessagesResponse getMessages(const std::vector<std::string>& newMessageIds,
                                              const std::vector<std::string>& statusMessageIds);

    // The cloud store refused the credentials (401): the subscriber is created again, once, for
    // the next request; operation prefixes the log lines.
    static void recreateSubscriber(const std::string& operation);

    virtual ~SyncUtils();

private:
    SyncUtils();
};

} // namespace Utils
} // namespace KorvelMessaging
