#pragma once

#include "common/DetachedRuns.h"
#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"
#include "messaging/imap/ImapConfig.h"
#include "messaging/nim/SyncTimer.h"

#include <Poco/PriorityNotificationQueue.h>
#include <Poco/Thread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Imap {

// The process-wide owner of the IMAP store's agents: one queue, agent and named thread for each,
// started and stopped together; it queues every IMAP command on its agent's queue by priority and
// owns the IMAP synching timer.
class ImapConnectionManager {
public:
    // Builds the agent of one connection type on its queue; a type without one (or whose factory
    // gives none) is not started.
    using AgentFactory = std::function<ImapAgent*(Poco::PriorityNotificationQueue*)>;

    static constexpr long JoinTimeoutMillis = 60000;

    static ImapConnectionManager* getInstance();
    // The manager that exists, or null: for timers and callbacks that must not make a new one.
    static ImapConnectionManager* existingInstance();
    static void deleteInstance();

    // The agent of this connection type is built by factory from the next start on; an empty
    // factory brings back the library's own agent of the type, or none.
    static void setAgentFactory(int connectionType, AgentFactory factory);

    // The account of the IMAP agents: the line's MDN and its password (the login token).
    void init(std::string mdn, std::string password);

    void startAllConnections();
    void stopAllConnections(bool spawnThread);
    bool isConnectionsStarted() const { return mConnectionsStarted.load(); }
    // Returns once every stop started on a thread of its own has ended.
    void waitForSpawnedStops() { mSpawnedStops.waitForAll(); }

    void startNormalSynching();
    void startLongSynching();
    void startVariableSynching(unsigned int size);
    void resetSynching();

    // Queuing, one operation per command kind.
    void sendFullSyncList(const std::string& uid, int priority);
    void sendFullSyncConvFetch(const std::string& participants, const std::string& uid, int priority);
    void sendFullSyncMessageFetch(const std::string& uids, int priority);
    void sendFetchMessage(const std::string& uid);
    void sendFetchMessages(const std::string& uids);
    void sendIncomingMms(const std::string& uid);
    void sendFetchMessageHeader(const std::string& uid);
    void sendFetchMessagesHeader(const std::string& uids);
    void sendMarkMessageRead(const std::string& uid, const std::string& mid);
    void sendDeleteConversation(const std::string& uid, const std::string& participants);
    void sendMarkConversationRead(const std::string& uid, const std::string& participants);
    void sendDeleteMessage(const std::string& uid);
    // Sends the stored message with its attachment row.
    // mayBeOnStore: a send an earlier run left unfinished, looked for on the store before it is
    // appended.
    void sendOutgoingMms(const std::string& mid, const std::string& aid, bool mayBeOnStore = false);
    // Composes the stored message and appends it to the IMAP store.
    void sendMessage(const std::string& mid, bool mayBeOnStore = false);
    void sendXtype(const std::string& participants, const std::string& status);

    std::string userMdn();

    // The first walk of the account's history. The marks the account had when it began are
    // stored only once every page and message of the walk has been taken, so a walk cut short
    // (a stop, a crash, a command that failed) is walked again at the next start.
    void beginFirstWalk(const ImapConfig& marks);
    bool isFirstWalkPending();
    // One full-sync command ended: completed or not, and whether the walk's queue is now empty.
    void fullSyncStepEnded(bool completed, bool queueEmpty);
    // The marks changes are asked from: the stored ones, or while no walk has stored any, those
    // the walk of this run began with.
    ImapConfig currentMarks();
    // Raises the marks (each only upwards) where currentMarks() reads them.
    void raiseMarks(uint32_t primary, uint32_t secondary);

    // The store refused a command the line depends on (its tagged NO or BAD in serverText), or
    // its capabilities lack one: an Error line naming the refusal. A final refusal is one no
    // retry cures (BAD, or a missing extension): the host also hears it as one connection error
    // (the first of a start), the line stops until the next start, the IDLE agent reconnects no
    // more and the rest of the walk is dropped.
    void reportLineRefusal(const std::string& command, const std::string& serverText, bool final);
    bool isLineRefused() const { return mLineRefused.load(); }

    virtual ~ImapConnectionManager();

private:
    struct AgentSlot {
        int connectionType;
        const char* threadName;
        const char* memberName;
        Poco::Thread* thread = nullptr;
        bool joined = false;
        Poco::PriorityNotificationQueue* queue = nullptr;
        ImapAgent* agent = nullptr;
    };
    // Slots in the order of the start.
    enum Slot { FullSyncSlot, PartialSyncSlot, IdleSlot, IncomingMmsSlot, OutgoingMmsSlot, XtypeSlot, SlotCount };

    ImapConnectionManager();
    ImapConnectionManager(const ImapConnectionManager&) = delete;
    ImapConnectionManager& operator=(const ImapConnectionManager&) = delete;

    void stopAllConnectionsInternal();
    void sendPartialSyncInternal(int kind, const std::string& mid, const std::string& participants,
                                 bool mayBeOnStore = false);
    void sendIncomingMmsInternal(int kind, const std::string& mid);
    void sendXtypeInternal(int kind, const std::string& participants, const std::string& status);
    // Queues on the slot's running agent; a command no agent will take is dropped, and a send is
    // reported failed.
    bool enqueue(Slot slot, ImapCommand* command, int priority, const char* operation);
    // Sends still queued when their agent stopped are reported failed.
    void failQueuedSends(AgentSlot& slot);
    void releaseSlot(AgentSlot& slot);
    void reportConnection(Enums::MessagingConnectionState state);

    AgentSlot mSlots[SlotCount];
    std::mutex mQueuesMutex; // the slots' queue pointers against a start replacing them
    std::atomic<bool> mConnectionsStarted{false};
    std::unique_ptr<Sync::ImapSyncTimer> mSyncTimer;
    std::mutex mAccountMutex;
    std::string mUserMdn;
    std::string mUserPassword;
    std::mutex mConnectionsMutex;
    Korvel::Shared::DetachedRuns mSpawnedStops; // stops run on a thread of their own

    std::atomic<bool> mLineRefused{false};
    std::atomic<bool> mRefusalReported{false};

    std::mutex mWalkMutex;
    bool mWalkPending = false;
    bool mWalkFailed = false;
    bool mHaveWalkMarks = false;
    ImapConfig mWalkMarks;
};

} // namespace Imap
} // namespace KorvelMessaging
