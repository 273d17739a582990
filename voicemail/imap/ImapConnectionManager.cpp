/*
 * Runs each server task on a detached worker thread. A request takes a run id, a cancel flag and,
 * when it names a mailbox for its turn, a ticket in that mailbox's line, before the thread starts;
 * the worker waits for its turn, runs the task, then gives up its place and its registry entry.
 * submit reports failures as events, await passes result or exception to a future. deleteInstance
 * raises the generation counter, which silences older runs, then cancels them and waits a limited
 * time. mMutex guards the registries and the lines.
 */
#include "voicemail/imap/ImapConnectionManager.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/MessageDeviceTypeData.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapAppendTask.h"
#include "voicemail/imap/ImapGetServerMessageTask.h"
#include "voicemail/imap/ImapServerConfigTask.h"
#include "voicemail/imap/ImapSyncServerMessageTask.h"
#include "voicemail/imap/ImapUpdateFlagTask.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

#include <Poco/Net/SSLManager.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace KorvelVisualVoicemail::Imap {

namespace {

using Enums::MailboxType;
using Enums::ServerTask;

const std::string P = "ImapConnectionManager::";
const std::string Op = "ImapConnectionManager:";

std::string mailbox(MailboxType type) { return VisualVoicemailUtils::MailboxTypeToMailboxName(type); }

std::string uidList(const ImapConnectionManager::Uids& uids) { return VisualVoicemailUtils::ToString(uids, ","); }

// The run an engine thread works for: its id in the registry and the client generation it was
// started in (a run started by another run inherits that one's).
struct CurrentRun {
    std::uint32_t id;
    std::uint64_t generation;
};
// Points to a CurrentRun on the worker's stack while a run is under way and is null on other
// threads. submit and await read it to tell a request made inside a run from one made by the host.
thread_local const CurrentRun* currentRun = nullptr;

// Ties the thread to its run for one scope. The destructor sets null instead of restoring an
// earlier value, so scopes must not be nested on a thread; copying is off because a second
// destructor would clear the run too early.
class RunScope {
public:
    explicit RunScope(const CurrentRun& run) { currentRun = &run; }
    ~RunScope() { currentRun = nullptr; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// The common way out for connection events. An event of a run from an older generation is dropped,
// so a client created after a deletion hears nothing from its predecessor's runs; without a client
// there is nobody to tell.
void notifyConnection(Enums::VoicemailServerConnectionEventType type, ServerTask serverTask,
                      const std::string& errorText, const std::string& errorDescription)
{
    if (ImapConnectionManager::currentRunFenced())
        return;
    if (const KrVisualVoicemailClient::Use client = KrVisualVoicemailClient::useInstance())
        client->notifyVoicemailServerConnectionEvent(type, serverTask, errorText, errorDescription);
}

} // namespace

ImapConnectionManager::ImapConnectionManager()
{
    Log::info(P + "ctor:");
    Poco::Net::initializeSSL();
}

ImapConnectionManager::~ImapConnectionManager()
{
    Log::info(P + "dtor:");
    Poco::Net::uninitializeSSL();
}

// The static is initialised once even when several threads come first together. The object stays
// allocated, also across deleteInstance: a detached worker that outlasts the wait there still
// locks its mutex and removes its entries.
ImapConnectionManager* ImapConnectionManager::getInstance()
{
    static ImapConnectionManager* const instance = new ImapConnectionManager();
    return instance;
}

// Ends the runs, not the object, which goes on serving requests. The order matters: raising the
// generation first silences the old runs before they are cancelled, so the cancellations cause no
// events. If the counter goes from 4 to 5, runs of 4 are fenced and a later request of the host
// starts in 5.
void ImapConnectionManager::deleteInstance()
{
    Log::info(P + "deleteInstance:");
    ImapConnectionManager* engine = getInstance();
    engine->mGeneration.fetch_add(1); // from here the runs under way are fenced
    engine->cancelSubmittedTasks();
    engine->endRuns();
}

// Cancels the open connections and waits until both registries are empty or RunEndWaitMillis has
// passed. A run removes its own entry when it ends, so empty registries mean that no registered
// run is left.
void ImapConnectionManager::endRuns()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RunEndWaitMillis);
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        // Again on every round: a run may open its connection after the first.
        for (auto& [id, account] : mRunAccounts)
            account->cancel();
        if (mSubmittedTaskCancels.empty() && mAwaitedCancels.empty())
            return;
        // Tested after the registries, so runs that ended just before the deadline cause no
        // warning. Those still going keep their entries and remove them later; their generation
        // stays behind, so their events stay silent.
        if (std::chrono::steady_clock::now() >= deadline) {
            Log::warn(P + "deleteInstance: runs still going, fenced = " +
                      std::to_string(mSubmittedTaskCancels.size() + mAwaitedCancels.size()));
            return;
        }
        // Waiting releases the mutex, which the ending runs need to remove their entries. A
        // wake-up without cause does no harm, because the loop tests everything again.
        mRunsChanged.wait_for(lock, std::chrono::milliseconds(50));
    }
}

// False on a thread that works for no run, so a request from the host's own thread can still raise
// events.
bool ImapConnectionManager::currentRunFenced()
{
    return currentRun != nullptr && currentRun->generation != getInstance()->mGeneration.load();
}

// The handle is the address of a record on the worker's stack. It may be used only until that run
// ends; a helper thread that holds it has to finish first.
const void* ImapConnectionManager::currentRunHandle()
{
    return currentRun;
}

// Makes a helper thread count as part of the run: its events are fenced with the run's generation
// and its accounts are registered under the run's id. A null handle leaves the thread without a
// run.
ImapConnectionManager::HelperOfRun::HelperOfRun(const void* runHandle)
{
    currentRun = static_cast<const CurrentRun*>(runHandle);
}

ImapConnectionManager::HelperOfRun::~HelperOfRun()
{
    currentRun = nullptr;
}

// Makes a connection reachable for endRuns, which calls cancel on it. The registry keeps a bare
// pointer, so the account has to be taken out with removeRunAccount before it is destroyed.
// Outside a run there is no id to file it under, and nothing is registered.
void ImapConnectionManager::addRunAccount(KorvelCommon::Ct::CTCoreAccount* account)
{
    if (currentRun == nullptr || account == nullptr)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    mRunAccounts.emplace(currentRun->id, account);
}

// Searches by pointer, not by run id, so it also works on a thread with no run. endRuns cancels
// accounts under the same mutex: once this returns, it is no longer using the account through this
// entry. An unknown pointer changes nothing.
void ImapConnectionManager::removeRunAccount(KorvelCommon::Ct::CTCoreAccount* account)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mRunAccounts.begin(); it != mRunAccounts.end(); ++it)
        if (it->second == account) {
            mRunAccounts.erase(it);
            return;
        }
}

std::size_t ImapConnectionManager::awaitedTaskCount()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAwaitedCancels.size();
}

// ---- Registry ----

void ImapConnectionManager::addSubmittedTaskCancel(std::uint32_t id, std::atomic<bool>* cancel)
{
    // The registry becomes the owner of the flag, which removeSubmittedTaskCancel deletes. Ids are
    // drawn from a counter under the mutex.
    std::lock_guard<std::mutex> lock(mMutex);
    Log::debug(P + "addSubmittedTaskCancel: id = " + std::to_string(id));
    const bool added = mSubmittedTaskCancels.emplace(id, cancel).second;
    Log::debug(P + "addSubmittedTaskCancel: id = " + std::to_string(id) + ", added = " + (added ? "1" : "0") +
               ", mSubmittedTaskCancels return size = " + std::to_string(mSubmittedTaskCancels.size()));
}

// Only sets flags and leaves both maps as they are: each run notices its flag at its own checks
// and removes its entry when it ends. Flags of runs still waiting in a line are set in the same
// way.
void ImapConnectionManager::cancelSubmittedTasks()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Log::debug(P + "cancelSubmittedTasks: mSubmittedTaskCancels size = " +
                   std::to_string(mSubmittedTaskCancels.size()));
        for (auto& [id, cancel] : mSubmittedTaskCancels) {
            Log::debug(P + "cancelSubmittedTasks: id = " + std::to_string(id) + ", canceled");
            cancel->exchange(true);
        }
        // These flags are shared with the callers of the future-returning requests, so a deletion
        // and a caller that gives up use the same signal.
        for (auto& [id, cancel] : mAwaitedCancels)
            cancel->exchange(true);
    }
    // Runs waiting for their turn give up at once.
    mTurnChanged.notify_all();
}

// Has to be the run's last use of its flag, because the flag is freed here and both the body and
// awaitTurn work on a reference to it. An unknown id frees nothing.
void ImapConnectionManager::removeSubmittedTaskCancel(std::uint32_t id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Log::debug(P + "removeSubmittedTaskCancel: id = " + std::to_string(id) + ", mSubmittedTaskCancels before size = " +
               std::to_string(mSubmittedTaskCancels.size()));
    const auto found = mSubmittedTaskCancels.find(id);
    if (found != mSubmittedTaskCancels.end()) {
        // Deleted and taken out of the map under one lock, so cancelSubmittedTasks cannot reach a
        // flag that is already freed.
        delete found->second;
        mSubmittedTaskCancels.erase(found);
        Log::debug(P + "removeSubmittedTaskCancel: id = " + std::to_string(id) + ", removed");
    }
    Log::debug(P + "removeSubmittedTaskCancel: mSubmittedTaskCancels after size = " +
               std::to_string(mSubmittedTaskCancels.size()));
    // Wakes endRuns, which may be waiting for this entry to go.
    mRunsChanged.notify_all();
}

std::size_t ImapConnectionManager::submittedTaskCount()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSubmittedTaskCancels.size();
}

void ImapConnectionManager::notifySynchBegin(ServerTask serverTask)
{
    notifyConnection(Enums::VoicemailServerConnectionEventType::SynchBegin, serverTask, "", "");
}

void ImapConnectionManager::notifySyncEnd(ServerTask serverTask)
{
    notifyConnection(Enums::VoicemailServerConnectionEventType::SyncEnd, serverTask, "", "");
}

// ---- Workers ----

template <class Body>
void ImapConnectionManager::submit(const std::string& name, const std::string& taskName, MailboxType turn,
                                   ServerTask serverTask, Body body)
{
    // The flag and the place in the mailbox's line are taken here, on the requesting thread: a
    // deletion that follows the request reaches the run even before its worker starts, and the
    // runs of a mailbox keep the order of their requests.
    const std::uint64_t generation = currentRun != nullptr ? currentRun->generation : mGeneration.load();
    // A request from the host carries the current generation and passes. One made inside a run
    // inherits the run's: if that run began in generation 4 and a deletion has raised the counter
    // to 5, the request ends here, before it takes an id, a flag or a ticket.
    if (generation != mGeneration.load()) {
        // Asked for by a run of a client that was deleted (a chained or renumbering run).
        Log::debug(Op + name + ": not started, its client was deleted: " + taskName);
        return;
    }
    // On the heap because the worker uses it after this function has returned.
    auto* cancel = new std::atomic<bool>(false);
    std::uint32_t id = 0;
    std::uint64_t ticket = 0;
    {
        // Ticket and place are taken under one lock, so a line holds its tickets in rising order
        // even when several threads make requests at once. A run with turn None gets no place and
        // waits for nobody.
        std::lock_guard<std::mutex> lock(mMutex);
        id = ++mLastRunId;
        if (turn != MailboxType::None) {
            ticket = ++mLastTicket;
            mTurns[turn].push_back(ticket);
        }
    }
    // Registered before the thread exists, so that even a very short run finds its entry when it
    // wants to remove it. The call locks the mutex itself and therefore stands outside the block
    // above.
    addSubmittedTaskCancel(id, cancel);
    // Everything is captured by value, since the requesting function's variables are gone while
    // the worker still runs.
    const auto run = [this, name, taskName, serverTask, body, cancel, id, turn, ticket, generation]() mutable {
        const CurrentRun self{id, generation};
        const RunScope scope(self);
        Log::debug(Op + name + ": starting " + taskName);
        // With turn None the body starts at once. Otherwise a false from awaitTurn means that the
        // flag was set before or just as the turn came, and the body is not entered.
        if (turn == MailboxType::None || awaitTurn(turn, ticket, *cancel)) {
            // The task's frame reports its own failures; anything that gets past it (the store
            // failing before the run, memory) is reported here, under the request's task: a worker
            // never ends the process.
            try {
                body(*cancel);
            } catch (const std::exception& e) {
                Log::error(Op + name + ": " + taskName + " failed: " + e.what());
                notifyConnection(Enums::VoicemailServerConnectionEventType::Error, serverTask,
                                 "Error during processing", e.what());
            } catch (...) {
                Log::error(Op + name + ": " + taskName + " failed with an unknown exception");
                notifyConnection(Enums::VoicemailServerConnectionEventType::Error, serverTask,
                                 "Error during processing", "Unknown exception");
            }
        } else {
            Log::debug(Op + name + ": " + taskName + " cancelled while waiting for its turn");
        }
        // Done after success, failure and a cancelled wait alike. A ticket left in the line would
        // sooner or later stand at its front and hold up the runs behind it.
        if (turn != MailboxType::None)
            endTurn(turn, ticket);
        Log::debug(Op + name + ": done " + taskName);
        // Comes last because it frees the flag and tells endRuns that this run is over.
        removeSubmittedTaskCancel(id);
    };
    try {
        // Nobody joins the thread; endRuns learns of its end through the registry.
        std::thread(run).detach();
    } catch (const std::system_error& e) {
        // Without a worker nobody else would clean up, so the requesting thread gives back the
        // place, removes the flag's entry and raises the Error event itself.
        Log::error(Op + name + ": no thread for " + taskName + ": " + e.what());
        if (turn != MailboxType::None)
            endTurn(turn, ticket);
        removeSubmittedTaskCancel(id);
        notifyConnection(Enums::VoicemailServerConnectionEventType::Error, serverTask, "Error during processing",
                         e.what());
        return;
    }
    Log::debug(Op + name + ": done");
}

bool ImapConnectionManager::awaitTurn(MailboxType turn, std::uint64_t ticket, const std::atomic<bool>& cancel)
{
    // Each wait releases the mutex and returns the condition's value, so the empty loop below
    // simply starts another wait of up to 100 ms while the condition is false.
    std::unique_lock<std::mutex> lock(mMutex);
    std::deque<std::uint64_t>& line = mTurns[turn];
    // A caller whose wait ran out sets its flag without a word to this line: looked at now and then.
    while (!mTurnChanged.wait_for(lock, std::chrono::milliseconds(100),
                                  [&] { return cancel.load() || (!line.empty() && line.front() == ticket); })) {
    }
    return !cancel.load();
}

// Searches the whole line, because a cancelled run may leave from the middle: 7, 8, 9 without 8
// becomes 7, 9, and the run with 7 keeps its turn. A ticket that is no longer there changes
// nothing.
void ImapConnectionManager::endTurn(MailboxType turn, std::uint64_t ticket)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::deque<std::uint64_t>& line = mTurns[turn];
        const auto found = std::find(line.begin(), line.end(), ticket);
        if (found != line.end())
            line.erase(found);
    }
    // Wakes all waiters, since the lines share one condition variable and only the waiter whose
    // ticket is now in front can go on; waking a single one might pick the wrong thread.
    mTurnChanged.notify_all();
}

// Reads the store at the moment of the call. The synchronising runs call it inside their body,
// after their turn has come, and so see what earlier runs of the mailbox stored. Mailbox types
// other than these two give an empty list.
ImapConnectionManager::Uids ImapConnectionManager::storedUids(MailboxType mailboxType)
{
    if (mailboxType == MailboxType::Inbox)
        return VisualVoicemailUtils::GetVoicemailUids(Db::DbManager::getInstance()->getAllVoicemailMessages());
    if (mailboxType == MailboxType::Greetings)
        return VisualVoicemailUtils::GetGreetingUids(Db::DbManager::getInstance()->getAllVoicemailGreetings());
    return {};
}

void ImapConnectionManager::submitGetServerMessageAsync(std::uint32_t uid, MailboxType mailboxType)
{
    Log::debug(Op + "submitGetServerMessageAsync: uid = " + std::to_string(uid) + ", mailboxType = " +
               mailbox(mailboxType));
    const ServerTask serverTask = mailboxType == MailboxType::Greetings ? ServerTask::GetServerMessageGreetings
                                                                        : ServerTask::GetServerMessageVoicemails;
    submit("submitGetServerMessageAsync", "ImapGetServerMessageTask", mailboxType, serverTask,
           [=](const std::atomic<bool>& cancel) {
               // The task is built on the worker, so it exists only while the run has its turn.
               ImapGetServerMessageTask task(uid, serverTask, mailboxType);
               task.call(cancel);
           });
}

void ImapConnectionManager::submitGetServerMessagesSinceAsync(const Uids& uids, MailboxType mailboxType)
{
    Log::debug(Op + "submitGetServerMessagesSinceAsync: uids = " + uidList(uids) + ", mailboxType = " +
               mailbox(mailboxType));
    const ServerTask serverTask = mailboxType == MailboxType::Greetings ? ServerTask::GetServerMessageGreetingsSince
                                                                        : ServerTask::GetServerMessageVoicemailsSince;
    // The last uid is the one stored when the run's turn comes, not the one of the request: a run
    // of the mailbox before it may have stored more.
    submit("submitGetServerMessagesSinceAsync", "ImapGetServerMessagesSinceTask", mailboxType, serverTask,
           [=](const std::atomic<bool>& cancel) {
               ImapGetServerMessagesSinceTask task(storedUids(mailboxType), serverTask, mailboxType);
               task.call(cancel);
           });
}

// A task named by the caller wins. Next, any sign of a second mailbox selects the combined task,
// then the single mailbox decides. Inbox followed by Greetings gives SyncServerMessages; Inbox
// with no next uids and None as next mailbox gives SyncServerMessageVoicemails.
ServerTask ImapConnectionManager::chooseSyncServerTask(ServerTask serverTask, const Uids& nextUids,
                                                       MailboxType mailboxType, MailboxType nextMailboxType)
{
    if (serverTask != ServerTask::Unknown)
        return serverTask;
    if (!nextUids.empty() || nextMailboxType != MailboxType::None)
        return ServerTask::SyncServerMessages;
    if (mailboxType == MailboxType::Inbox)
        return ServerTask::SyncServerMessageVoicemails;
    if (mailboxType == MailboxType::Greetings)
        return ServerTask::SyncServerMessageGreetings;
    return ServerTask::Unknown;
}

void ImapConnectionManager::submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids,
                                                         MailboxType mailboxType, MailboxType nextMailboxType)
{
    // Unknown leaves the choice of task to chooseSyncServerTask.
    submitSyncServerMessageAsync(uids, nextUids, mailboxType, nextMailboxType, ServerTask::Unknown, true);
}

void ImapConnectionManager::submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids,
                                                         MailboxType mailboxType, MailboxType nextMailboxType,
                                                         ServerTask serverTask, bool notifySynchBegin)
{
    Log::debug(Op + "submitSyncServerMessageAsync: uids = " + uidList(uids) + ", nextUids = " + uidList(nextUids) +
               ", mailboxType = " + mailbox(mailboxType) + ", nextMailboxType = " + mailbox(nextMailboxType));
    // Chosen before submitting, so that an Error event raised by the worker names the same task as
    // the run itself.
    const ServerTask chosen = chooseSyncServerTask(serverTask, nextUids, mailboxType, nextMailboxType);
    // The lists of the request only name the run; the run compares the server with what the store
    // holds when its turn comes (the chained run of the next mailbox reads its own in its turn).
    submit("submitSyncServerMessageAsync", "ImapSyncServerMessageTask", mailboxType, chosen,
           [=](const std::atomic<bool>& cancel) {
               ImapSyncServerMessageTask task(storedUids(mailboxType), {}, mailboxType, nextMailboxType, chosen,
                                              notifySynchBegin);
               task.call(cancel);
           });
}

void ImapConnectionManager::submitSyncServerMessageAsync(MailboxType mailboxType)
{
    Log::debug(Op + "submitSyncServerMessageAsync: mailboxType = " + mailbox(mailboxType));
    const ServerTask serverTask = mailboxType == MailboxType::Inbox      ? ServerTask::SyncServerMessageVoicemails
                                  : mailboxType == MailboxType::Greetings ? ServerTask::SyncServerMessageGreetings
                                                                          : ServerTask::Unknown;
    submit("submitSyncServerMessageAsync", "ImapSyncServerMessageTask", mailboxType, serverTask,
           [=](const std::atomic<bool>& cancel) {
               // None as next mailbox means that no second mailbox follows this run.
               ImapSyncServerMessageTask task(storedUids(mailboxType), {}, mailboxType, MailboxType::None, serverTask,
                                              true);
               task.call(cancel);
           });
}

// ---- Deleting and flags ----

template <class T, class Body>
std::future<T> ImapConnectionManager::await(CancelFlag cancelFlag, MailboxType turn, Body body)
{
    // The promise travels with the worker: a caller that stopped waiting has parked the future and
    // set the flag; the worker still ends and fills it. The flag is in the registry from here to the
    // worker's end, so that a deletion reaches the run. Like every other run of a mailbox it takes
    // its place in the mailbox's line here, on the requesting thread, and waits for its turn.
    auto promise = std::make_shared<std::promise<T>>();
    // Taken before the thread starts, so the caller's side is ready even if the worker fills the
    // promise at once.
    std::future<T> future = promise->get_future();
    // Inherited inside a run as in submit, but an outdated generation does not end the request
    // here: the worker tests it, so the caller still receives a future that gets filled.
    const std::uint64_t generation = currentRun != nullptr ? currentRun->generation : mGeneration.load();
    std::uint32_t id = 0;
    std::uint64_t ticket = 0;
    {
        // The flag is registered and the place taken in one step. A deletion that comes between
        // reading the generation and this block misses the flag, but the worker's generation test
        // still stops the run.
        std::lock_guard<std::mutex> lock(mMutex);
        id = ++mLastRunId;
        mAwaitedCancels.emplace(id, cancelFlag);
        if (turn != MailboxType::None) {
            ticket = ++mLastTicket;
            mTurns[turn].push_back(ticket);
        }
    }
    // Shared by the worker and by the failed start below. endTurn locks the mutex itself, so it
    // has to be called before the lock is taken here.
    const auto ended = [this, id, turn, ticket] {
        if (turn != MailboxType::None)
            endTurn(turn, ticket);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mAwaitedCancels.erase(id);
        }
        mRunsChanged.notify_all();
    };
    try {
        std::thread([this, promise, cancelFlag, body, id, generation, ended, turn, ticket]() mutable {
            {
                // The inner block clears the thread's run before ended() reports the run as gone.
                // The promise is filled inside it, so a caller may already hold the result while
                // awaitedTaskCount still counts the run.
                const CurrentRun self{id, generation};
                const RunScope scope(self);
                try {
                    // A run whose client was deleted before its turn came (or before it started)
                    // does nothing; its caller is gone or told by the flag.
                    const bool mayRun = generation == mGeneration.load() &&
                        (turn == MailboxType::None || awaitTurn(turn, ticket, *cancelFlag)) &&
                        generation == mGeneration.load();
                    // The generation is tested before and after the wait, because the client may
                    // be deleted while the run stands in line. A run that may not start gives the
                    // default value, false for the bool tasks, and no exception.
                    if (mayRun)
                        promise->set_value(body(*cancelFlag));
                    else
                        promise->set_value(T{});
                } catch (...) {
                    // Whatever the task throws, such as the error text from ImapAppendTask::call,
                    // is thrown again in the caller when it reads the future.
                    promise->set_exception(std::current_exception());
                }
            }
            ended();
        }).detach();
    } catch (const std::system_error&) {
        // No worker will call this, so the place and the entry are given back here. The exception
        // goes straight to the requesting thread and no future is returned, whereas submit raises
        // an event in this case.
        ended();
        throw;
    }
    return future;
}

template <class Task, class... Args>
auto ImapConnectionManager::awaitTask(CancelFlag cancelFlag, MailboxType turn, Args... args)
{
    using Result = decltype(std::declval<Task&>().call(std::declval<const std::atomic<bool>&>()));
    // The arguments are stored as copies and the task is built from them on the worker, so strings
    // and maps of the caller need not outlive the request. The future's type follows from what the
    // task's call returns.
    return await<Result>(std::move(cancelFlag), turn, [args...](const std::atomic<bool>& cancel) {
        Task task(args...);
        return task.call(cancel);
    });
}

namespace {

std::string f01(bool value) { return value ? "1" : "0"; }

// The call of a task whose frame raises its own Error event and then throws its error text: the
// worker only logs it (a second Error would name no task and repeat the first).
template <class Task>
bool callRaisingTask(const std::string& name, Task& task, const std::atomic<bool>& cancel)
{
    // A failure and a plain false look the same to the caller, which only logs the value.
    // Something thrown that is not a std::exception still reaches the handlers in submit.
    try {
        return task.call(cancel);
    } catch (const std::exception& e) {
        Log::debug(name + ": reported by the task: " + e.what());
        return false;
    }
}

} // namespace

// The outcome ends in the log and is not returned; deleteVoicemailAsync is the variant whose
// future carries it.
void ImapConnectionManager::submitDeleteVoicemailAsync(std::uint32_t uid)
{
    Log::debug(Op + "submitDeleteVoicemailAsync: uid = " + std::to_string(uid));
    submit("submitDeleteVoicemailAsync", "ImapDeleteTask", MailboxType::None, ServerTask::DeleteVoicemail,
           [=](const std::atomic<bool>& cancel) {
        ImapDeleteTask task(uid, ServerTask::DeleteVoicemail, MailboxType::Inbox);
        const bool deleted = callRaisingTask(Op + "submitDeleteVoicemailAsync", task, cancel);
        Log::debug(Op + "submitDeleteVoicemailAsync: done ImapDeleteTask, deletedOnServer = " + f01(deleted));
    });
}

void ImapConnectionManager::submitDeleteGreetingAsync(std::uint32_t uid)
{
    Log::debug(Op + "submitDeleteGreetingAsync: uid = " + std::to_string(uid));
    submit("submitDeleteGreetingAsync", "ImapDeleteTask", MailboxType::None, ServerTask::DeleteGreeting,
           [=](const std::atomic<bool>& cancel) {
        ImapDeleteTask task(uid, ServerTask::DeleteGreeting, MailboxType::Greetings);
        const bool deleted = callRaisingTask(Op + "submitDeleteGreetingAsync", task, cancel);
        Log::debug(Op + "submitDeleteGreetingAsync: done ImapDeleteTask, deletedOnServer = " + f01(deleted));
    });
}

void ImapConnectionManager::submitUpdateVoicemailSeenAsync(std::uint32_t uid, bool setIndicator)
{
    Log::debug(Op + "submitUpdateVoicemailSeenAsync: uid = " + std::to_string(uid) +
               ", setIndicator = " + f01(setIndicator));
    submit("submitUpdateVoicemailSeenAsync", "ImapUpdateFlagTask", MailboxType::None, ServerTask::UpdateVoicemailSeen,
           [=](const std::atomic<bool>& cancel) {
        ImapUpdateFlagTask task(uid, Enums::ServerFlag::Seen, setIndicator, ServerTask::UpdateVoicemailSeen,
                                MailboxType::Inbox);
        const bool updated = callRaisingTask(Op + "submitUpdateVoicemailSeenAsync", task, cancel);
        Log::debug(Op + "submitUpdateVoicemailSeenAsync: done ImapUpdateFlagTask, updatedOnServer = " + f01(updated));
    });
}

void ImapConnectionManager::submitUpdateGreetingActiveAsync(std::uint32_t uid, const std::string& voicemailGreetingId,
                                                            bool setIndicator)
{
    Log::debug(Op + "submitUpdateGreetingActiveAsync: uid = " + std::to_string(uid) + ", voicemailGreetingId = " +
               voicemailGreetingId + ", setIndicator = " + f01(setIndicator));
    // Looked up on the requesting thread, so the run uses the flag that fitted the device type at
    // the time of the request.
    const Enums::ServerFlag flag = getGreetingActiveServerFlag();
    submit("submitUpdateGreetingActiveAsync", "ImapUpdateFlagsTask", MailboxType::None, ServerTask::UpdateGreetingActive,
           [=](const std::atomic<bool>& cancel) {
        ImapUpdateFlagsTask task(uid, voicemailGreetingId, flag, setIndicator, ServerTask::UpdateGreetingActive,
                                 MailboxType::Greetings);
        const bool updated = callRaisingTask(Op + "submitUpdateGreetingActiveAsync", task, cancel);
        Log::debug(Op + "submitUpdateGreetingActiveAsync: done ImapUpdateFlagsTask, updatedOnServer = " +
                   f01(updated));
    });
}

// The caller shares the cancel flag with the worker and can set it when it stops waiting. The
// future then still gets filled, and reading it gives the task's result or throws its exception.
std::future<bool> ImapConnectionManager::deleteVoicemailAsync(std::uint32_t uid, CancelFlag cancelFlag)
{
    Log::debug(Op + "deleteVoicemailAsync: uid = " + std::to_string(uid));
    return awaitTask<ImapDeleteTask>(std::move(cancelFlag), MailboxType::Inbox, uid, ServerTask::DeleteVoicemail,
                                     MailboxType::Inbox);
}

std::future<bool> ImapConnectionManager::deleteGreetingAsync(std::uint32_t uid, CancelFlag cancelFlag)
{
    Log::debug(Op + "deleteGreetingAsync: uid = " + std::to_string(uid));
    return awaitTask<ImapDeleteTask>(std::move(cancelFlag), MailboxType::Greetings, uid, ServerTask::DeleteGreeting,
                                     MailboxType::Greetings);
}

std::future<bool> ImapConnectionManager::updateVoicemailSeenAsync(std::uint32_t uid, bool setIndicator,
                                                                  CancelFlag cancelFlag)
{
    Log::debug(Op + "updateVoicemailSeenAsync: uid = " + std::to_string(uid) + ", setIndicator = " + f01(setIndicator));
    return awaitTask<ImapUpdateFlagTask>(std::move(cancelFlag), MailboxType::Inbox, uid, Enums::ServerFlag::Seen, setIndicator,
                                         ServerTask::UpdateVoicemailSeen, MailboxType::Inbox);
}

std::future<bool> ImapConnectionManager::updateGreetingActiveAsync(std::uint32_t uid,
                                                                   const std::string& voicemailGreetingId,
                                                                   bool setIndicator, CancelFlag cancelFlag)
{
    Log::debug(Op + "updateGreetingActiveAsync: uid = " + std::to_string(uid) + ", voicemailGreetingId = " +
               voicemailGreetingId + ", setIndicator = " + f01(setIndicator));
    const Enums::ServerFlag flag = getGreetingActiveServerFlag();
    // The mailbox appears twice with different roles: the first is the line in which the run
    // waits, the last goes to the task's constructor.
    return awaitTask<ImapUpdateFlagsTask>(std::move(cancelFlag), MailboxType::Greetings, uid, voicemailGreetingId, flag, setIndicator,
                                          ServerTask::UpdateGreetingActive, MailboxType::Greetings);
}

namespace {

// Shared by the two requests for a new greeting, so both log their arguments in the same form.
std::string newGreetingArguments(const std::string& attachmentId, const ImapConnectionManager::HeaderMap& headerMap,
                                 const std::string& greetingContentPath, const std::string& greetingContentFilename,
                                 const ImapConnectionManager::HeaderMap& greetingContentHeaderMap,
                                 bool deleteGreetingsOfSameTypeFlag)
{
    return "attachmentId = " + attachmentId + ", headerMap = " + VisualVoicemailUtils::MapToString(headerMap, ",") +
           ", greetingContentPath = " + greetingContentPath + ", greetingContentFilename = " +
           greetingContentFilename + ", greetingContentHeaderMap = " +
           VisualVoicemailUtils::MapToString(greetingContentHeaderMap, ",") +
           ", deleteGreetingsOfSameTypeFlag = " + (deleteGreetingsOfSameTypeFlag ? "1" : "0");
}

} // namespace

void ImapConnectionManager::submitNewGreetingActiveAsync(const std::string& attachmentId, const HeaderMap& headerMap,
                                                         const std::string& greetingContentPath,
                                                         const std::string& greetingContentFilename,
                                                         const HeaderMap& greetingContentHeaderMap,
                                                         bool deleteGreetingsOfSameTypeFlag)
{
    Log::debug(Op + "submitNewGreetingActiveAsync: " +
               newGreetingArguments(attachmentId, headerMap, greetingContentPath, greetingContentFilename,
                                    greetingContentHeaderMap, deleteGreetingsOfSameTypeFlag));
    // The new greeting is uploaded with the active flag already set, which spares a separate flag
    // change for it.
    const std::vector<Enums::ServerFlag> flags{getGreetingActiveServerFlag()};
    // Captures copies of the strings, maps and flags, because the parameters are references that
    // may be gone before the worker reads them.
    submit("submitNewGreetingActiveAsync", "ImapAppendTask", MailboxType::None, ServerTask::NewGreetingActive,
           [=](const std::atomic<bool>& cancel) {
        ImapAppendTask task(attachmentId, headerMap, greetingContentPath, greetingContentFilename,
                            greetingContentHeaderMap, deleteGreetingsOfSameTypeFlag, flags,
                            ServerTask::NewGreetingActive, MailboxType::Greetings);
        const bool appended = callRaisingTask(Op + "submitNewGreetingActiveAsync", task, cancel);
        Log::debug(Op + "submitNewGreetingActiveAsync: done ImapAppendTask, appendedToServer = " + f01(appended));
    });
}

std::future<bool> ImapConnectionManager::newGreetingActiveAsync(const std::string& attachmentId,
                                                                const HeaderMap& headerMap,
                                                                const std::string& greetingContentPath,
                                                                const std::string& greetingContentFilename,
                                                                const HeaderMap& greetingContentHeaderMap,
                                                                bool deleteGreetingsOfSameTypeFlag,
                                                                CancelFlag cancelFlag)
{
    Log::debug(Op + "newGreetingActiveAsync: " +
               newGreetingArguments(attachmentId, headerMap, greetingContentPath, greetingContentFilename,
                                    greetingContentHeaderMap, deleteGreetingsOfSameTypeFlag));
    const std::vector<Enums::ServerFlag> flags{getGreetingActiveServerFlag()};
    // The future gives true when the server named a uid for the upload, and throws when the run
    // left an error text.
    return awaitTask<ImapAppendTask>(std::move(cancelFlag), MailboxType::Greetings, attachmentId, headerMap, greetingContentPath,
                                     greetingContentFilename, greetingContentHeaderMap, deleteGreetingsOfSameTypeFlag,
                                     flags, ServerTask::NewGreetingActive, MailboxType::Greetings);
}

// ---- Server configuration and usage ----

std::future<ImapConnectionManager::ServerConfig> ImapConnectionManager::getVoicemailServerConfigAsync(
    CancelFlag cancelFlag)
{
    Log::debug(Op + "getVoicemailServerConfigAsync:");
    // None means that the run takes no ticket and can proceed beside the runs of both mailboxes;
    // Inbox is only an argument for the task.
    return awaitTask<ImapServerConfigTask>(std::move(cancelFlag), MailboxType::None, ServerTask::GetVoicemailServerConfig,
                                           MailboxType::Inbox);
}

std::future<ImapConnectionManager::ServerUsage> ImapConnectionManager::getVoicemailServerUsageAsync(
    CancelFlag cancelFlag)
{
    Log::debug(Op + "getVoicemailServerUsageAsync:");
    return awaitTask<ImapServerUsageTask>(std::move(cancelFlag), MailboxType::None, ServerTask::GetVoicemailServerUsage,
                                          MailboxType::Inbox);
}

// Reads the stored configuration on each call, so a changed device type takes effect with the next
// request. While no configuration is set there is no device type to ask, and GreetingActive is the
// fallback.
Enums::ServerFlag getGreetingActiveServerFlag()
{
    const Data::StatusConfig config = Db::DbManager::getInstance()->getStatusConfig();
    if (!config.isSet())
        return Enums::ServerFlag::GreetingActive;
    return VisualVoicemailUtils::GetMessageDeviceTypeData(config.getMessageDeviceType()).getActiveGreetingFlag();
}

} // namespace KorvelVisualVoicemail::Imap
