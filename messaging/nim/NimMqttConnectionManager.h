#pragma once

#include "common/DetachedRuns.h"
#include "messaging/api/Enums.h"
#include "messaging/api/NimEnums.h"
#include "messaging/nim/SyncTimer.h"

#include <Poco/PriorityNotificationQueue.h>
#include <Poco/Thread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Nim {

class NimMqttAgent;
class NimMqttCommand;

// The process-wide owner of the cloud store's push channel: it starts the MQTT agent on its
// queue and thread, queues the library's outgoing changes to it, owns the MQTT synching timer and
// stops the agent. A text or multimedia message that can not be queued to a running agent, or is
// still waiting when the agent stops, is marked Failed and reported so.
class NimMqttConnectionManager {
public:
    static constexpr long JoinTimeoutMillis = 60000;

    static NimMqttConnectionManager* getInstance();
    // The manager that exists, or null: for timers and callbacks that must not make a new one.
    static NimMqttConnectionManager* existingInstance();
    static void deleteInstance();
    // The existing instance's startNormalSynching; nothing when there is none.
    static void startNormalSynchingIfExists();

    void startAllConnections();
    void stopAllConnections(bool spawnThread);
    void startNormalSynching();
    bool isConnectionsStarted() const { return mConnectionsStarted.load(); }
    // Returns once every stop started on a thread of its own has ended.
    void waitForSpawnedStops() { mSpawnedStops.waitForAll(); }

    // The stored endpoints fail (the broker cannot be reached, the connection to it was lost, the
    // media API host cannot be reached): while they do, the configuration service is asked again
    // on a thread of its own, 5 s after the failure and then after waits doubled up to 5 min; when
    // it names other endpoints they are stored and a started push channel is made again on them.
    // A connection that comes up (endpointsWorking) ends the asking. Safe from any thread.
    void endpointsFailing();
    void endpointsWorking();
    static constexpr int64_t FirstRefetchWaitMillis = 5000;
    static constexpr int64_t MaxRefetchWaitMillis = 300000;

    // Conversation groupId read, or deleted, up to the time (ms) of its last message.
    void sendConvRead(const std::string& groupId, int64_t timeOfLastMessage);
    void sendConvDelete(const std::string& groupId, int64_t timeOfLastMessage);
    // The messages of these Message-IDs deleted.
    void sendMsgDelete(const std::vector<std::string>& messageIds);
    void sendMsgIdsCommand(Enums::NimCommandType type, const std::vector<std::string>& messageIds, int priority);
    // Sends the stored text or multimedia message of this Mid.
    void sendSms(const std::string& mid);
    void sendMms(const std::string& mid);

    virtual ~NimMqttConnectionManager();

private:
    NimMqttConnectionManager();
    NimMqttConnectionManager(const NimMqttConnectionManager&) = delete;
    NimMqttConnectionManager& operator=(const NimMqttConnectionManager&) = delete;

    void stopAllConnectionsInternal();
    void startAllConnectionsInternal();
    void refetchEndpoints();
    void enqueue(NimMqttCommand* command, int priority, const char* operation);
    void report(Enums::MessagingConnectionState state);
    // Fails the messages of the commands left in a stopped queue.
    static void failQueued(Poco::PriorityNotificationQueue* queue);
    void release();

    Poco::Thread* mMqttThread = nullptr;
    bool mMqttThreadJoined = false;
    Poco::PriorityNotificationQueue* mMqttQueue = nullptr;
    NimMqttAgent* mMqttAgent = nullptr;
    std::atomic<bool> mConnectionsStarted{false};
    std::unique_ptr<Sync::NimMqttSyncTimer> mSyncTimer;
    std::mutex mConnectionsMutex;
    std::mutex mQueueMutex; // guards mMqttQueue against a start or stop replacing it
    Korvel::Shared::DetachedRuns mSpawnedStops; // stops (and endpoint refetches) run on a thread of their own
    // The endpoint refetch: its waits, and whether the host stopped the channel (then a refetch
    // never starts it again). mRestartMutex orders a refetch's restart with the host's stop.
    std::mutex mRefetchMutex;
    std::condition_variable mRefetchWake;
    bool mRefetching = false;
    bool mEndpointsWorking = false;
    bool mEnding = false; // the manager goes: a refetch waiting ends at once
    std::mutex mRestartMutex;
    bool mStoppedByHost = false;
};

} // namespace Nim
} // namespace KorvelMessaging
