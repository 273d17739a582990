#pragma once

#include "messaging/nim/ChangesSinceData.h"
#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimSyncCommand.h"

#include <cstdint>
#include <vector>

namespace KorvelMessaging {
namespace Nim {

// Polls the cloud store's change list in batches, hands each batch's entries by kind to the
// get-messages agent and keeps the last event time in the account configuration. Runs on the
// thread "NimSyncAgent".
class NimSyncAgent : public NimAgent {
public:
    static constexpr int BatchSize = 50;

    NimSyncAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue);
    ~NimSyncAgent() override = default;

    void processSyncCommand(NimSyncCommand* command);

    // The entries of one batch sorted by kind, in answer order; a full message overrides a status
    // event of the same message. Each message entry carries the user's own latest read time of its
    // conversation within the batch (-1 when none). Empty when stop turns true while sorting.
    struct Sorted {
        std::vector<ChangesSinceData> messages, statuses, reads, deletes, others;
    };
    static bool sortBatch(std::vector<ChangesSinceData> events, const std::string& nimId,
                          const std::function<bool()>& stop, Sorted& sorted);

protected:
    void processCommand(NimCommand* command) override;

private:
    int64_t mLastEventTime = -1;
};

} // namespace Nim
} // namespace KorvelMessaging
