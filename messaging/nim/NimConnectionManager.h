#pragma once

#include "common/DetachedRuns.h"
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/NimEnums.h"
#include "messaging/nim/ChangesSinceData.h"
#include "messaging/nim/NimAgent.h"
#include "messaging/nim/SyncTimer.h"

#include <Poco/PriorityNotificationQueue.h>
#include <Poco/Thread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// The process-wide owner of the cloud store's HTTP agents (change polling, get-messages, upload,
// download): it starts them with their queues and named threads, queues the first change poll,
// hands commands to them by priority, stops and joins them one after another, owns the HTTP
// synching timer and keeps the cancel flags of the background password renewals.
class NimConnectionManager {
public:
    // Builds the agent of one kind on its queue; an agent kind without a factory is not started.
    using AgentFactory = std::function<NimAgent*(Poco::PriorityNotificationQueue*)>;

    static constexpr long JoinTimeoutMillis = 60000;
    // How long deleteInstance waits for running renewals: two requests and their time-outs.
    static constexpr long RenewalWaitMillis = 25000;

    static NimConnectionManager* getInstance();
    // The manager that exists, or null: for timers and callbacks that must not make a new one.
    static NimConnectionManager* existingInstance();
    static void deleteInstance();

    // The agent of this kind (Sync, GetMessages, UploadUrl or DownloadUrl) is built by factory from
    // the next start on; an empty factory brings back the library's own agent of the kind, or
    // leaves the kind out when the library has none.
    static void setAgentFactory(Enums::NimAgentType type, AgentFactory factory);

    void startAllConnections();
    void stopAllConnections(bool spawnThread);
    void startNormalSynching();
    bool isConnectionsStarted() const { return mConnectionsStarted.load(); }
    // Returns once every stop started on a thread of its own has ended.
    void waitForSpawnedStops() { mSpawnedStops.waitForAll(); }

    // Queuing; a command for an agent that is not running is dropped.
    void submitSyncCommand();
    // The change-polling agent's entries for the get-messages agent; an empty list queues nothing.
    void submitGetMessageCommand(const std::vector<ChangesSinceData>& changes);
    void submitGetMessageStatusCommand(const std::vector<ChangesSinceData>& changes);
    void submitGetMessageConvReadCommand(const std::vector<ChangesSinceData>& changes);
    void submitGetMessageConvDeleteCommand(const std::vector<ChangesSinceData>& changes);
    // lastEventTime >= 0 replaces the stored previousEventTime once the command was handled; then
    // the command is queued even without entries.
    void submitGetMessageNoopCommand(const std::vector<ChangesSinceData>& changes, int64_t previousEventTime = -1,
                                     int64_t lastEventTime = -1);
    void submitDownloadUrlCommand(const std::string& downloadUrl);
    // Asks for the upload URL of the stored attachment of message mid; upload and send follow.
    // True only when an upload was queued.
    bool submitUploadUrlCommand(const std::string& mid, Data::KrAttach attach);

    // Starts the device-password renewal on a detached thread and returns at once.
    void submitNimSubscriberPasswordRenewAsync();
    // The list takes the flag; an id already listed keeps its own.
    void addSubmittedTaskCancel(long threadId, std::atomic<bool>* cancelFlag);
    void removeSubmittedTaskCancel(long threadId);
    void cancelSubmittedTasks();

    virtual ~NimConnectionManager();

private:
    struct RenewalTasks;
    struct AgentSlot {
        Enums::NimAgentType type;
        const char* threadName;
        const char* memberName;
        Poco::Thread* thread = nullptr;
        bool joined = false;
        Poco::PriorityNotificationQueue* queue = nullptr;
        NimAgent* agent = nullptr;
    };
    enum Slot { SyncSlot, GetMessagesSlot, UploadUrlSlot, DownloadUrlSlot, SlotCount };

    NimConnectionManager();
    NimConnectionManager(const NimConnectionManager&) = delete;
    NimConnectionManager& operator=(const NimConnectionManager&) = delete;

    void stopBody();
    // Enqueues on the slot's queue, or drops the command when there is none.
    bool enqueue(Slot slot, NimCommand* command, int priority, const char* operation);
    void submitGetMessages(Enums::NimCommandType type, const std::vector<ChangesSinceData>& changes,
                           int64_t previousEventTime, int64_t lastEventTime, int priority, const char* operation);
    // Frees what a joined agent left behind; an agent that was not joined owns itself.
    void releaseSlot(AgentSlot& slot);

    std::shared_ptr<RenewalTasks> mTasks;
    AgentSlot mSlots[SlotCount];
    std::mutex mQueuesMutex; // guards the slots' queue pointers against a start replacing them
    std::atomic<bool> mConnectionsStarted{false};
    std::unique_ptr<Sync::NimSyncTimer> mSyncTimer;
    std::mutex mConnectionsMutex;
    // Stops running on threads of their own, waited for by the destructor.
    Korvel::Shared::DetachedRuns mSpawnedStops; // stops run on a thread of their own
};

} // namespace Nim
} // namespace KorvelMessaging
