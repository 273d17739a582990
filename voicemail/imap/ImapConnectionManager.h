#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelCommon::Ct {
class CTCoreAccount;
}

namespace KorvelVisualVoicemail::Imap {

// The flag with which a waiting caller tells an engine task to give up. Shared: the caller and the
// task each hold it, so it lives as long as either still reads it.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The IMAP engine of the voicemail client: one per process, made on first use and never destroyed
// (workers may still be finishing while the process exits).
//
// Every request becomes one task on a thread of its own: the submit forms run it on a detached
// worker whose cancel flag is registered before the worker starts (deleteInstance sets them all);
// their outcome reaches the host only through the client's events. The awaited forms keep their
// promise on a detached worker of their own: a caller that stopped waiting leaves the future
// parked, and the worker still ends and fills it.
//
// The runs that add or change the rows of a mailbox (the synchronisations, the partial and single
// fetches) take that mailbox's turn: one works at a time, the others wait in the order they were
// requested, and each reads the mailbox's stored uids only when its turn has come. INBOX and
// GREETINGS have turns of their own.
class KORVEL_VVM_INTERNAL_API ImapConnectionManager {
public:
    using Uids = std::vector<std::uint32_t>;
    using ServerConfig = std::map<Enums::ServerConfigKey, std::string>;
    using ServerUsage = std::map<Enums::ServerUsageKey, std::uint32_t>;

    static ImapConnectionManager* getInstance();
    // Ends the work of the client being deleted (the object stays): every run, submitted, awaited or
    // waiting for its turn, gets its cancel flag set and the connection it has open shut, and this
    // returns once they have ended, or after RunEndWait at most. A run still going then (a name
    // lookup cannot be interrupted) is fenced: it belongs to a client that is gone, and writes,
    // removes and raises nothing from then on, whatever client exists by then.
    static void deleteInstance();
    static constexpr int RunEndWaitMillis = 2000;

    ImapConnectionManager(const ImapConnectionManager&) = delete;
    ImapConnectionManager& operator=(const ImapConnectionManager&) = delete;

    // Fetches the one message with that uid of the mailbox into the store; returns at once.
    void submitGetServerMessageAsync(std::uint32_t uid, Enums::MailboxType mailboxType);
    // Fetches the mailbox's messages that follow the stored uids; returns at once.
    void submitGetServerMessagesSinceAsync(const Uids& uids, Enums::MailboxType mailboxType);
    // Synchronises the mailbox with the stored uids, then the next mailbox (unless None) with the
    // next uids; returns at once.
    void submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids, Enums::MailboxType mailboxType,
                                      Enums::MailboxType nextMailboxType);
    // The same with the task's ServerTask (Unknown: chosen from the mailboxes) and whether the run
    // raises SynchBegin (a chained run does not).
    void submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids, Enums::MailboxType mailboxType,
                                      Enums::MailboxType nextMailboxType, Enums::ServerTask serverTask,
                                      bool notifySynchBegin);
    // Synchronises one mailbox with the uids stored for it now.
    void submitSyncServerMessageAsync(Enums::MailboxType mailboxType);
    // The ServerTask a synchronisation request runs under.
    static Enums::ServerTask chooseSyncServerTask(Enums::ServerTask serverTask, const Uids& nextUids,
                                                  Enums::MailboxType mailboxType, Enums::MailboxType nextMailboxType);

    // The connection events that the tasks raise through the client.
    static void notifySynchBegin(Enums::ServerTask serverTask);
    static void notifySyncEnd(Enums::ServerTask serverTask);

    // Registry of the fire-and-forget requests' cancel flags (running or waiting for their turn), by
    // run id; the registry owns the flags.
    void addSubmittedTaskCancel(std::uint32_t id, std::atomic<bool>* cancel);
    void cancelSubmittedTasks();
    void removeSubmittedTaskCancel(std::uint32_t id);
    // How many fire-and-forget requests are running or waiting now.
    std::size_t submittedTaskCount();

    // How many awaited requests are running now.
    std::size_t awaitedTaskCount();

    // True on an engine thread whose run was started for a client that has been deleted since;
    // false on every other thread.
    static bool currentRunFenced();
    // A helper thread that works for the calling engine thread's run (it ends before the run
    // does) counts as that run while a HelperOfRun made with the run's handle lives on it: the
    // fence and the run's events apply there as on the run's own thread.
    static const void* currentRunHandle();
    class HelperOfRun {
    public:
        explicit HelperOfRun(const void* runHandle);
        ~HelperOfRun();
        HelperOfRun(const HelperOfRun&) = delete;
        HelperOfRun& operator=(const HelperOfRun&) = delete;
    };
    // The connection of a task of the calling engine thread's run (nothing on other threads): a
    // deletion shuts it, which ends a wait for the server at once.
    void addRunAccount(KorvelCommon::Ct::CTCoreAccount* account);
    void removeRunAccount(KorvelCommon::Ct::CTCoreAccount* account);

    // The uids stored for the mailbox now, ascending.
    static Uids storedUids(Enums::MailboxType mailboxType);

    // Deleting a voicemail or greeting, the seen flag of a voicemail and the active greeting: the
    // submit forms return at once, the awaited forms yield whether the server made the change or
    // fail with the run's error. The task reads the flag and gives up when it is set.
    void submitDeleteVoicemailAsync(std::uint32_t uid);
    void submitDeleteGreetingAsync(std::uint32_t uid);
    void submitUpdateVoicemailSeenAsync(std::uint32_t uid, bool setIndicator);
    void submitUpdateGreetingActiveAsync(std::uint32_t uid, const std::string& voicemailGreetingId,
                                         bool setIndicator);
    std::future<bool> deleteVoicemailAsync(std::uint32_t uid, CancelFlag cancelFlag);
    std::future<bool> deleteGreetingAsync(std::uint32_t uid, CancelFlag cancelFlag);
    std::future<bool> updateVoicemailSeenAsync(std::uint32_t uid, bool setIndicator, CancelFlag cancelFlag);
    std::future<bool> updateGreetingActiveAsync(std::uint32_t uid, const std::string& voicemailGreetingId,
                                                bool setIndicator, CancelFlag cancelFlag);

    // Uploads a recorded greeting (already stored as the attachment file) and makes it the active one;
    // with deleteGreetingsOfSameTypeFlag the older greetings of its type are removed.
    using HeaderMap = std::map<std::string, std::string>;
    void submitNewGreetingActiveAsync(const std::string& attachmentId, const HeaderMap& headerMap,
                                      const std::string& greetingContentPath,
                                      const std::string& greetingContentFilename,
                                      const HeaderMap& greetingContentHeaderMap, bool deleteGreetingsOfSameTypeFlag);
    std::future<bool> newGreetingActiveAsync(const std::string& attachmentId, const HeaderMap& headerMap,
                                             const std::string& greetingContentPath,
                                             const std::string& greetingContentFilename,
                                             const HeaderMap& greetingContentHeaderMap,
                                             bool deleteGreetingsOfSameTypeFlag, CancelFlag cancelFlag);

    // The server's configuration and the mailbox usage; the task gives up when the flag is set.
    std::future<ServerConfig> getVoicemailServerConfigAsync(CancelFlag cancelFlag);
    std::future<ServerUsage> getVoicemailServerUsageAsync(CancelFlag cancelFlag);

private:
    ImapConnectionManager();
    virtual ~ImapConnectionManager();

    // Runs body (which builds and runs one task) on a detached worker with its own cancel flag; with
    // a mailbox other than None, in that mailbox's turn.
    // Its own Error event (for a failure outside the task's run) carries serverTask.
    template <class Body>
    void submit(const std::string& name, const std::string& taskName, Enums::MailboxType turn,
                Enums::ServerTask serverTask, Body body);
    // Waits until the ticket is first in the mailbox's line or the flag is set; true when its turn came.
    bool awaitTurn(Enums::MailboxType turn, std::uint64_t ticket, const std::atomic<bool>& cancel);
    // Takes the ticket out of the mailbox's line (its run ended or gave up waiting).
    void endTurn(Enums::MailboxType turn, std::uint64_t ticket);
    // Runs body on a detached worker of its own and hands its result or exception to the future;
    // with a mailbox other than None, in that mailbox's turn. A worker whose client was deleted
    // before it could run hands on the empty result without running.
    template <class T, class Body>
    std::future<T> await(CancelFlag cancelFlag, Enums::MailboxType turn, Body body);
    // await of one task: a Task built from args on the worker, its call's result in the future.
    template <class Task, class... Args>
    auto awaitTask(CancelFlag cancelFlag, Enums::MailboxType turn, Args... args);

    // Shuts the runs' connections until no run is left or the time is up.
    void endRuns();

    std::mutex mMutex;
    std::condition_variable mTurnChanged;
    std::condition_variable mRunsChanged;
    std::map<std::uint32_t, CancelFlag> mAwaitedCancels;
    std::multimap<std::uint32_t, KorvelCommon::Ct::CTCoreAccount*> mRunAccounts;
    // The client a run works for: a deletion starts the next generation.
    std::atomic<std::uint64_t> mGeneration{1};
    std::map<std::uint32_t, std::atomic<bool>*> mSubmittedTaskCancels;
    std::uint32_t mLastRunId = 0;
    std::uint64_t mLastTicket = 0;
    std::map<Enums::MailboxType, std::deque<std::uint64_t>> mTurns;
};

// The server flag that marks the active greeting for the stored account's device type.
KORVEL_VVM_INTERNAL_API Enums::ServerFlag getGreetingActiveServerFlag();

} // namespace KorvelVisualVoicemail::Imap
