#pragma once

#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimGetMessagesCommand.h"

namespace KorvelMessaging {
namespace Nim {

// Fetches the messages or statuses named by the change-polling agent's entries and applies them,
// and applies conversation reads and deletions. Runs on the thread "NimGetMessagesAgent".
class NimGetMessagesAgent : public NimAgent {
public:
    // A message created less than this after the user's read time counts as read elsewhere.
    static constexpr int64_t ReadElsewhereWindowMillis = 1000;

    NimGetMessagesAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue)
        : NimAgent(agentType, queue)
    {
    }
    ~NimGetMessagesAgent() override = default;

    void processGetMessagesCommand(NimGetMessagesCommand* command);

protected:
    void processCommand(NimCommand* command) override;

private:
    // False when the request failed: nothing was applied.
    bool getMessages(Enums::NimCommandType type, const std::vector<ChangesSinceData>& items);
    void storeLastEventTime(const NimGetMessagesCommand& command);

    // A request of the current batch failed: its time is not stored.
    bool mBatchFailed = false;
};

} // namespace Nim
} // namespace KorvelMessaging
