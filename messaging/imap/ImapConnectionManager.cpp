/*
 * Runs the IMAP line as a fixed set of agents, each with its own slot holding a queue, a thread
 * and a factory-made agent. A start fills the slots and launches the threads; the send methods
 * wrap a request in a command, which enqueue() puts in the right slot or drops; a stop flags,
 * wakes and joins the threads. Beside this it keeps the marks of the first history walk until that
 * walk has completed. mConnectionsMutex keeps starts and stops apart, mQueuesMutex guards the
 * slots, mWalkMutex the walk state and mAccountMutex the credentials.
 */
#include "messaging/imap/ImapConnectionManager.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/FullSyncAgent.h"
#include "messaging/imap/IdleAgent.h"
#include "messaging/imap/MmsAgents.h"
#include "messaging/imap/PartialSyncAgent.h"
#include "messaging/imap/XtypeAgent.h"

#include <Poco/Exception.h>

#include <map>
#include <thread>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

std::mutex instanceMutex;
ImapConnectionManager* instance = nullptr;

std::mutex factoriesMutex;
// Built anew on each call, so setAgentFactory() can put back an entry that was replaced earlier.
std::map<int, ImapConnectionManager::AgentFactory> builtInFactories()
{
    return {{ImapAgent::FullSync, [](Poco::PriorityNotificationQueue* queue) { return new FullSyncAgent(queue); }},
            {ImapAgent::PartialSync,
             [](Poco::PriorityNotificationQueue* queue) { return new PartialSyncAgent(queue); }},
            {ImapAgent::Idle, [](Poco::PriorityNotificationQueue* queue) { return new IdleAgent(queue); }},
            {ImapAgent::IncomingMms,
             [](Poco::PriorityNotificationQueue* queue) { return new IncomingMmsAgent(queue); }},
            {ImapAgent::OutgoingMms,
             [](Poco::PriorityNotificationQueue* queue) { return new OutgoingMmsAgent(queue); }},
            {ImapAgent::Xtype, [](Poco::PriorityNotificationQueue* queue) { return new XtypeAgent(queue); }}};
}

// The table of factories in force, filled on first use. Callers hold factoriesMutex for as long as
// they use the reference.
std::map<int, ImapConnectionManager::AgentFactory>& factories()
{
    static std::map<int, ImapConnectionManager::AgentFactory> table = builtInFactories();
    return table;
}

const char* flag(bool value) { return value ? "1" : "0"; }
Logger& log() { return Logger::getInstance(); }

// Texts spliced into IMAP command lines come from the host: UIDs are digits with "," and ":",
// participants digits, "+" and ";". Anything else could carry a second command.
bool isUidSet(const std::string& text)
{
    // "12,15:20" passes; an empty text, a space or "*" does not. The full sync's list request uses
    // "*" and therefore goes to enqueue() without this check.
    return !text.empty() && text.find_first_not_of("0123456789,:") == std::string::npos;
}

bool isParticipantList(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789+;") == std::string::npos;
}

// The kinds whose loss must be reported: enqueue() and failQueuedSends() use this to tell them
// from commands that may be dropped with no more than a log line.
bool isSend(int kind) { return kind == CommandKind::SendMessage || kind == CommandKind::OutgoingMms; }

} // namespace

ImapConnectionManager* ImapConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new ImapConnectionManager();
    return instance;
}

// Unlike getInstance() this creates nothing: it gives null before the first getInstance() and
// again once deleteInstance() has taken the pointer away.
ImapConnectionManager* ImapConnectionManager::existingInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void ImapConnectionManager::deleteInstance()
{
    ImapConnectionManager* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            return;
        log().info("ImapConnectionManager::deleteInstance:");
        doomed = instance;
        instance = nullptr;
    }
    // Deleted after instanceMutex is released, because the destructor waits for spawned stops: a
    // thread they wait for would block for good if it asked for the instance while the lock was
    // held.
    delete doomed;
}

// An empty factory brings the built-in one back, or removes the entry if the type has none. The
// table is read at the start of a run, so a change leaves agents already running as they are.
void ImapConnectionManager::setAgentFactory(int connectionType, AgentFactory factory)
{
    std::lock_guard<std::mutex> lock(factoriesMutex);
    if (!factory) {
        const auto builtIn = builtInFactories();
        const auto found = builtIn.find(connectionType);
        if (found != builtIn.end())
            factory = found->second;
    }
    if (factory)
        factories()[connectionType] = std::move(factory);
    else
        factories().erase(connectionType);
}

// mSlots is indexed by Slot, so the position of each entry here must match its Slot value; a
// swapped pair would send commands to the wrong agent.
ImapConnectionManager::ImapConnectionManager()
    : mSlots{{ImapAgent::FullSync, "FullSyncAgent", "mFullSyncThread"},
             {ImapAgent::PartialSync, "PartialSyncAgent", "mPartialSyncThread"},
             {ImapAgent::Idle, "IdleAgent", "mIdleThread"},
             {ImapAgent::IncomingMms, "IncomingMmsAgent", "mIncomingMmsThread"},
             {ImapAgent::OutgoingMms, "OutgoingMmsAgent", "mOutgoingMmsThread"},
             {ImapAgent::Xtype, "XtypeAgent", "mXtypeThread"}}
{
    log().info("ImapConnectionManager::ctor:");
    mSyncTimer = std::make_unique<Sync::ImapSyncTimer>();
}

ImapConnectionManager::~ImapConnectionManager()
{
    // A spawned stop works on this object through its captured pointer, so each must have ended
    // before a member goes. No agent is stopped here: that takes a stopAllConnections()
    // beforehand, since releaseSlot() deletes only what was joined.
    mSpawnedStops.waitForAll();
    log().info("ImapConnectionManager::dtor:");
    mSyncTimer.reset();
    for (Slot slot : {IdleSlot, PartialSyncSlot, FullSyncSlot, XtypeSlot, IncomingMmsSlot, OutgoingMmsSlot})
        releaseSlot(mSlots[slot]);
}

// Empties a slot for reuse. After a join the objects are deleted; without one the pointers are
// merely forgotten, as the thread may still be using the agent and the queue behind them.
void ImapConnectionManager::releaseSlot(AgentSlot& slot)
{
    // An agent whose thread was never joined still runs and owns itself.
    if (slot.joined) {
        // The agent goes before the queue it was constructed with, so it never outlives the queue
        // it points to.
        delete slot.agent;
        delete slot.queue;
        delete slot.thread;
    }
    slot.agent = nullptr;
    slot.queue = nullptr;
    slot.thread = nullptr;
    slot.joined = false;
}

// Running agents keep the credentials they were given at their start; new ones reach them at the
// next start. The number sent with a typing indication is read at each call and changes at once.
void ImapConnectionManager::init(std::string mdn, std::string password)
{
    // The password is a credential: only whether there is one is logged.
    log().info("ImapConnectionManager::init: mdn = " + mdn + ", password = " + (password.empty() ? "<NotSet>" : "<Set>"));
    std::lock_guard<std::mutex> lock(mAccountMutex);
    mUserMdn = std::move(mdn);
    mUserPassword = std::move(password);
}

void ImapConnectionManager::startAllConnections()
{
    // Held for the whole start, so a stop running on another thread finishes first and its slots
    // are seen either as joined or as timed out, never halfway.
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().info(std::string("ImapConnectionManager::startAllConnections: mConnectionsStarted = ") +
               flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load())
        return;
    // A refusal of the last run is asked again: the store may have changed.
    mLineRefused.store(false);
    // Both refusal flags are cleared together: one lets the sync timer be started again, the other
    // allows one new ConnectError event in this run.
    mRefusalReported.store(false);
    std::string mdn, password;
    {
        std::lock_guard<std::mutex> accountLock(mAccountMutex);
        mdn = mUserMdn;
        password = mUserPassword;
    }
    // A run that ended between storing a message and its attachment's placeholder row left a list
    // naming a row that does not exist: make the row, so that its download is asked for below. This
    // comes before any agent runs: a sync that met the message without its row would give it another.
    for (const Db::DbManager::MissingAttachRow& missing : Db::DbManager::getInstance()->getAttachIdsWithoutRow()) {
        log().info("ImapConnectionManager::startAllConnections: attachment row made again, uid = " +
                   std::to_string(missing.uid) + ", aid = " + missing.aid);
        Data::KrAttach row;
        row.setId(missing.aid);
        row.setUid(missing.uid);
        row.setMessageId(missing.mid);
        Db::DbManager::getInstance()->addUpdateAttach(row);
    }
    for (AgentSlot& slot : mSlots) {
        // The factory is copied out and called without factoriesMutex, so a factory may itself
        // call setAgentFactory() without blocking on that lock.
        AgentFactory factory;
        {
            std::lock_guard<std::mutex> factoryLock(factoriesMutex);
            const auto found = factories().find(slot.connectionType);
            if (found != factories().end())
                factory = found->second;
        }
        Poco::PriorityNotificationQueue* queue = nullptr;
        {
            std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
            // What a joined run left behind goes now; a new run gets new objects.
            if (slot.joined || !slot.thread)
                releaseSlot(slot);
            // With no factory the type takes no part in this run: once its slot is empty,
            // enqueue() drops its commands and reports its sends as failed.
            if (!factory)
                continue;
            queue = new Poco::PriorityNotificationQueue();
        }
        ImapAgent* agent = factory(queue);
        if (!agent) { // a factory may leave its type out of this run
            std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
            delete queue;
            continue;
        }
        agent->init(mdn, password, slot.connectionType);
        auto* thread = new Poco::Thread(slot.threadName);
        {
            // The slot is filled before the thread starts, so the agent can already be found in it
            // when its first code runs. Credentials were set before that for the same reason.
            std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
            slot.queue = queue;
            slot.agent = agent;
            slot.thread = thread;
            slot.joined = false;
        }
        thread->start(*agent);
    }
    log().debug("ImapConnectionManager::startAllConnections: queueing idle command");
    // enqueue() looks at the slot and not at mConnectionsStarted, so commands are accepted here
    // although the flag is still false.
    enqueue(IdleSlot, new IdleCommand(), 1, "startAllConnections");
    // Downloads asked for before the last run ended lived in its queue only: ask again for
    // every message whose attachments have no file yet.
    for (uint32_t uid : Db::DbManager::getInstance()->getUidsOfUnfetchedAttach()) {
        log().info("ImapConnectionManager::startAllConnections: download again, uid = " + std::to_string(uid));
        // Calls the internal method, as sendIncomingMms() would first report 0 % for each of these
        // messages.
        sendIncomingMmsInternal(CommandKind::IncomingMms, std::to_string(uid));
    }
    // Set last. Until then the methods that start the sync timer do nothing.
    mConnectionsStarted.store(true);
}

void ImapConnectionManager::reportConnection(Enums::MessagingConnectionState state)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(Enums::MessagingConnectionType::MSA,
                                               Enums::MessagingConnectionInterface::IMAP, state, "", "", 0,
                                               Enums::MessagingConnectionCode::Ok);
}

// Reports Disconnecting and then stops, either before returning or, with spawnThread, on a thread
// of its own, in which case the caller goes on while agents are still winding down. On a line that
// is not started it just reports Disconnected, so a second stop still gets an answer.
void ImapConnectionManager::stopAllConnections(bool spawnThread)
{
    const bool started = mConnectionsStarted.load();
    log().info(std::string("ImapConnectionManager::stopAllConnections: mConnectionsStarted = ") + flag(started) +
               ", spawnThread = " + flag(spawnThread));
    mSyncTimer->clearSynching();
    if (!started) {
        reportConnection(Enums::MessagingConnectionState::Disconnected);
        return;
    }
    reportConnection(Enums::MessagingConnectionState::Disconnecting);
    if (!spawnThread) {
        stopAllConnectionsInternal();
        return;
    }
    // Kept in mSpawnedStops so that the destructor can wait for it.
    mSpawnedStops.start([this] { stopAllConnectionsInternal(); });
}

// Stops in three passes: flag every agent, wake every queue, then join one thread after another.
// As all are flagged first, they wind down side by side; still, each join has its own time limit,
// so the worst case is the sum of them.
void ImapConnectionManager::stopAllConnectionsInternal()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().debug("ImapConnectionManager:stopAllConnections: stopping");
    const Slot stopOrder[] = {IdleSlot, PartialSyncSlot, FullSyncSlot, XtypeSlot, IncomingMmsSlot, OutgoingMmsSlot};
    for (Slot s : stopOrder) {
        AgentSlot& slot = mSlots[s];
        if (slot.agent && !slot.joined) {
            // The stop flag also closes the queue, since enqueue() refuses an agent that has it.
            // Both flags come before the wake-up: a thread woken earlier could find nothing to do
            // and wait again.
            slot.agent->setStop(true);
            slot.agent->setCancelled(true);
        }
    }
    for (Slot s : stopOrder)
        if (mSlots[s].queue && !mSlots[s].joined)
            mSlots[s].queue->wakeUpAll();
    for (Slot s : {FullSyncSlot, PartialSyncSlot, OutgoingMmsSlot, IncomingMmsSlot, XtypeSlot, IdleSlot}) {
        AgentSlot& slot = mSlots[s];
        if (!slot.thread || slot.joined)
            continue;
        log().debug(std::string("ImapConnectionManager:stopAllConnections: ") + slot.memberName + " join");
        try {
            // Joined without mQueuesMutex: a thread that still has to pass through enqueue() or
            // reportLineRefusal() needs that lock before it can end. Poco throws TimeoutException
            // when the time runs out.
            slot.thread->join(JoinTimeoutMillis);
            log().debug(std::string("ImapConnectionManager:stopAllConnections: ") + slot.memberName + " joined");
            {
                std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
                // Set under the lock enqueue() takes, so nothing enters the queue from here on and
                // failQueuedSends() below sees every command that is left.
                slot.joined = true;
                delete slot.thread;
                slot.thread = nullptr;
            }
            failQueuedSends(slot);
        } catch (const Poco::TimeoutException&) {
            // The slot stays unjoined, which keeps releaseSlot() from deleting objects the thread
            // may still use. The other slots are joined all the same.
            log().error(std::string("ImapConnectionManager::stopAllConnections: timeout waiting for ") +
                        slot.memberName + " to join");
        }
    }
    mConnectionsStarted.store(false);
    // The stop dropped what the walk had still queued: it ends as failed, and the next start
    // walks the history again from its beginning.
    {
        std::lock_guard<std::mutex> walkLock(mWalkMutex);
        if (mWalkPending) {
            log().warn("ImapConnectionManager::stopAllConnections: the walk was cut by the stop; it is walked again "
                       "at the next start");
            mWalkPending = false;
            mWalkFailed = false;
            // Without walk marks, currentMarks() and raiseMarks() go back to the stored row, so
            // nothing of the cut walk carries over into the next run.
            mHaveWalkMarks = false;
            mWalkMarks = ImapConfig();
        }
    }
    log().debug("ImapConnectionManager:stopAllConnections: stopped");
    // The IDLE agent reports the end of the connection when it runs; without it the stop does.
    if (!mSlots[IdleSlot].agent)
        reportConnection(Enums::MessagingConnectionState::Disconnected);
}

// Empties the queue of a joined agent and reports each send in it as stopped; other kinds are
// discarded. Runs only after the join, when no agent takes from the queue any more.
void ImapConnectionManager::failQueuedSends(AgentSlot& slot)
{
    if (!slot.queue)
        return;
    // This Poco call does not wait: it gives null on an empty queue, which ends the loop. The
    // pointer owns the command, so each is freed as the next one replaces it.
    while (Poco::Notification::Ptr left = slot.queue->dequeueNotification()) {
        auto* command = dynamic_cast<ImapCommand*>(left.get());
        if (command && isSend(command->getType()))
            PartialSyncAgent::reportSendFailure(command->getMid(), PartialSyncAgent::StoppedText);
    }
}

// Takes over the command whether or not it is queued, so callers must not touch it afterwards.
// Poco serves lower numbers first: in one slot, a command queued with 3 waits behind those queued
// with 1 or 2. The result is false when the command was dropped.
bool ImapConnectionManager::enqueue(Slot slot, ImapCommand* command, int priority, const char* operation)
{
    // Takes over the reference the command was created with. The queue adds its own; on the drop
    // path this one keeps the command readable until the return and then frees it.
    Poco::AutoPtr<ImapCommand> held(command);
    {
        std::lock_guard<std::mutex> lock(mQueuesMutex);
        AgentSlot& target = mSlots[slot];
        // A queue whose agent was stopped and joined takes nothing more until the next start.
        if (target.queue && !target.joined && mSlots[slot].agent && !target.agent->isStop()) {
            target.queue->enqueueNotification(held, priority);
            return true;
        }
    }
    // Reached with mQueuesMutex released, so a failure report that leads to another send can enter
    // enqueue() again; the mutex is not recursive.
    log().debug(std::string("ImapConnectionManager::") + operation + ": " + mSlots[slot].threadName +
                " not running, dropped " + std::to_string(command->getType()));
    // The host waits for the result of a send: one that cannot go is reported failed at once.
    if (isSend(command->getType()))
        PartialSyncAgent::reportSendFailure(command->getMid(), PartialSyncAgent::NotStartedText);
    return false;
}

// A refusal that is not final is logged and nothing else. A final one shuts the sync timer off,
// cancels the IDLE agent and raises ConnectError, each once per start, however many agents run
// into it.
void ImapConnectionManager::reportLineRefusal(const std::string& command, const std::string& serverText, bool final)
{
    log().error("ImapConnectionManager::reportLineRefusal: the IMAP store refused " + command + ": " + serverText +
                (final ? " (the line stops until the next start)" : ""));
    // exchange() gives the earlier value, so of several threads arriving together just one gets
    // past this test. The flag also keeps the sync timer from being started until the next start
    // clears it.
    if (final && !mLineRefused.exchange(true)) {
        mSyncTimer->clearSynching(); // no Synched follows the error
        // The IDLE agent leaves its IDLE and reconnects no more until the next start.
        std::lock_guard<std::mutex> lock(mQueuesMutex);
        // The lock ends with this block, before the client is notified below, so a listener that
        // queues a command in answer does not block.
        AgentSlot& idle = mSlots[IdleSlot];
        if (idle.agent && !idle.joined)
            idle.agent->setCancelled(true);
    }
    // A refusal the line works on past (a NO) is the Error line above, which reaches the host's
    // logging listener; only one that stops the line changes its connection state.
    if (!final || mRefusalReported.exchange(true))
        return;
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(Enums::MessagingConnectionType::MSA,
                                               Enums::MessagingConnectionInterface::IMAP,
                                               Enums::MessagingConnectionState::ConnectError,
                                               "IMAP command refused [" + command + "]", serverText, 0,
                                               Enums::MessagingConnectionCode::ConnectError);
}

// Ignored while the line is down or refused: a timer started then could announce a sync that is
// not taking place. The long and variable forms follow the same rule.
void ImapConnectionManager::startNormalSynching()
{
    log().debug(std::string("ImapConnectionManager::startNormalSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load() && !mLineRefused.load())
        mSyncTimer->startNormalSynching();
}

void ImapConnectionManager::startLongSynching()
{
    log().debug(std::string("ImapConnectionManager::startLongSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load() && !mLineRefused.load())
        mSyncTimer->startLongSynching();
}

void ImapConnectionManager::startVariableSynching(unsigned int size)
{
    log().debug(std::string("ImapConnectionManager::startVariableSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load() && !mLineRefused.load())
        mSyncTimer->startVariableSynching(size);
}

// Passed on whatever the state of the line, unlike the calls that start the timer.
void ImapConnectionManager::resetSynching()
{
    log().debug(std::string("ImapConnectionManager::resetSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    mSyncTimer->resetSynching();
}

// The text is not checked with isUidSet(), because "*" is a valid value here.
void ImapConnectionManager::sendFullSyncList(const std::string& uid, int priority)
{
    auto* command = new FullSyncCommand(CommandKind::FullSyncList);
    command->setMid(uid);
    enqueue(FullSyncSlot, command, priority, "sendFullSyncList");
}

void ImapConnectionManager::sendFullSyncConvFetch(const std::string& participants, const std::string& uid,
                                                  int priority)
{
    auto* command = new FullSyncCommand(CommandKind::FullSyncConvFetch);
    command->setMid(uid);
    if (!participants.empty())
        command->setParticipants(participants);
    enqueue(FullSyncSlot, command, priority, "sendFullSyncConvFetch");
}

void ImapConnectionManager::sendFullSyncMessageFetch(const std::string& uids, int priority)
{
    auto* command = new FullSyncCommand(CommandKind::FullSyncMessageFetch);
    command->setMid(uids);
    enqueue(FullSyncSlot, command, priority, "sendFullSyncMessageFetch");
}

// The common path of the single-message kinds. What is not a send must carry a UID set, and the
// conversation kinds a participant list too: "40:42" with "100;200" is queued, "40:42" with an
// empty list is dropped.
void ImapConnectionManager::sendPartialSyncInternal(int kind, const std::string& mid, const std::string& participants,
                                                    bool mayBeOnStore)
{
    log().debug("ImapConnectionManager::sendPartialSyncInternal: kind = " + std::to_string(kind) + ", mid = " + mid +
                ", participants = " + participants);
    // Every kind but the send carries a UID set; the conversation kinds a participant list.
    const bool conversation = kind == CommandKind::DeleteConversation || kind == CommandKind::MarkConversationRead;
    // A send carries a Mid, which need not look like a UID, so it skips the check and always
    // reaches enqueue(), where a send that cannot go is reported.
    if (kind != CommandKind::SendMessage &&
        (!isUidSet(mid) || (conversation && !isParticipantList(participants)))) {
        log().error("ImapConnectionManager::sendPartialSyncInternal: kind " + std::to_string(kind) +
                    " dropped, not a UID set or participant list");
        return;
    }
    auto* command = new PartialSyncCommand(kind);
    command->setMid(mid);
    command->setMayBeOnStore(mayBeOnStore);
    if (!participants.empty())
        command->setParticipants(participants);
    // All kinds share one priority, so they leave the queue in the order they were asked for.
    enqueue(PartialSyncSlot, command, 1, "sendPartialSyncInternal");
}

void ImapConnectionManager::sendIncomingMmsInternal(int kind, const std::string& mid)
{
    log().debug("ImapConnectionManager::sendIncomingMmsInternal: mid = " + mid);
    auto* command = new IncomingMmsCommand(kind);
    command->setMid(mid);
    enqueue(IncomingMmsSlot, command, 1, "sendIncomingMmsInternal");
}

void ImapConnectionManager::sendXtypeInternal(int kind, const std::string& participants, const std::string& status)
{
    log().debug("ImapConnectionManager::sendXtypeInternal: participants = " + participants + ", status = " + status);
    // The status must match exactly: "ON" and "OFF" pass, "on" is dropped.
    if (!isParticipantList(participants) || (status != "ON" && status != "OFF")) {
        log().error("ImapConnectionManager::sendXtypeInternal: dropped, not a participant list or status");
        return;
    }
    auto* command = new XtypeCommand(kind);
    {
        // The account lock is released before enqueue() takes mQueuesMutex, so the two are not
        // nested.
        std::lock_guard<std::mutex> lock(mAccountMutex);
        command->setMid(mUserMdn);
    }
    command->setParticipants(participants);
    command->setStatus(status);
    enqueue(XtypeSlot, command, 1, "sendXtypeInternal");
}

void ImapConnectionManager::sendFetchMessage(const std::string& uid)
{
    sendPartialSyncInternal(CommandKind::FetchMessage, uid, "");
}

void ImapConnectionManager::sendFetchMessages(const std::string& uids)
{
    sendPartialSyncInternal(CommandKind::FetchMessages, uids, "");
}

void ImapConnectionManager::sendIncomingMms(const std::string& uid)
{
    // 0 % for the first attachment row of the message, before its download is asked for.
    IncomingMmsAgent::onFetchProgress(uid.c_str(), 0);
    sendIncomingMmsInternal(CommandKind::IncomingMms, uid);
}

void ImapConnectionManager::sendFetchMessageHeader(const std::string& uid)
{
    sendPartialSyncInternal(CommandKind::FetchMessageHeader, uid, "");
}

void ImapConnectionManager::sendFetchMessagesHeader(const std::string& uids)
{
    sendPartialSyncInternal(CommandKind::FetchMessagesHeader, uids, "");
}

void ImapConnectionManager::sendMarkMessageRead(const std::string& uid, const std::string& mid)
{
    log().info("ImapConnectionManager::sendMarkMessageRead: uid = " + uid + ", mid = " + mid);
    // The message's Mid travels as the command's second text, the one other kinds use for
    // participants; for this kind it is not checked.
    sendPartialSyncInternal(CommandKind::MarkMessageRead, uid, mid);
}

void ImapConnectionManager::sendDeleteConversation(const std::string& uid, const std::string& participants)
{
    log().info("ImapConnectionManager::sendDeleteConversation: uid = " + uid + ", participants = " + participants);
    sendPartialSyncInternal(CommandKind::DeleteConversation, uid, participants);
}

void ImapConnectionManager::sendMarkConversationRead(const std::string& uid, const std::string& participants)
{
    log().info("ImapConnectionManager::sendMarkConversationRead: uid = " + uid + ", participants = " + participants);
    sendPartialSyncInternal(CommandKind::MarkConversationRead, uid, participants);
}

void ImapConnectionManager::sendDeleteMessage(const std::string& uid)
{
    log().info("ImapConnectionManager::sendDeleteMessage: uid = " + uid);
    sendPartialSyncInternal(CommandKind::DeleteMessage, uid, "");
}

void ImapConnectionManager::sendOutgoingMms(const std::string& mid, const std::string& aid, bool mayBeOnStore)
{
    log().info("ImapConnectionManager::sendOutgoingMms: mid = " + mid + ", aid = " + aid);
    // The attachment id serves this first progress report only; the command itself carries just
    // the Mid.
    OutgoingMmsAgent::onAppendProgress(aid.c_str(), 0);
    auto* command = new OutgoingMmsCommand(CommandKind::OutgoingMms);
    command->setMid(mid);
    command->setMayBeOnStore(mayBeOnStore);
    enqueue(OutgoingMmsSlot, command, 1, "sendOutgoingMms");
}

void ImapConnectionManager::sendMessage(const std::string& mid, bool mayBeOnStore)
{
    log().info("ImapConnectionManager::sendMessage: mid = " + mid);
    sendPartialSyncInternal(CommandKind::SendMessage, mid, "", mayBeOnStore);
}

void ImapConnectionManager::sendXtype(const std::string& participants, const std::string& status)
{
    sendXtypeInternal(CommandKind::Xtype, participants, status);
}

std::string ImapConnectionManager::userMdn()
{
    std::lock_guard<std::mutex> lock(mAccountMutex);
    return mUserMdn;
}

// Keeps the marks in memory and queues the first list request. They are not written to the
// database yet: if the run ends during the walk, the row there must not claim a history that was
// never fetched.
void ImapConnectionManager::beginFirstWalk(const ImapConfig& marks)
{
    {
        std::lock_guard<std::mutex> lock(mWalkMutex);
        log().info("ImapConnectionManager::beginFirstWalk: marks = " + marks.toString());
        // Set before the command is queued. An agent finishing its step sooner would otherwise
        // find no walk pending, and fullSyncStepEnded() would ignore that step.
        mWalkPending = true;
        mWalkFailed = false;
        mHaveWalkMarks = true;
        mWalkMarks = marks;
    }
    sendFullSyncList("*", 3);
}

bool ImapConnectionManager::isFirstWalkPending()
{
    std::lock_guard<std::mutex> lock(mWalkMutex);
    return mWalkPending;
}

// Takes the outcome of each full sync step and closes the walk when the queue is empty. One failed
// step spoils the whole walk: after (true, false), (false, false), (true, true) it ends as failed
// and no marks are stored.
void ImapConnectionManager::fullSyncStepEnded(bool completed, bool queueEmpty)
{
    std::lock_guard<std::mutex> lock(mWalkMutex);
    if (!mWalkPending)
        return;
    if (!completed)
        mWalkFailed = true;
    if (!queueEmpty)
        return;
    mWalkPending = false;
    // The database row is left as it was, while the marks in memory stay in use by currentMarks()
    // and raiseMarks() for the rest of the run.
    if (mWalkFailed) {
        log().warn("ImapConnectionManager::fullSyncStepEnded: the walk did not complete; it is walked again at the "
                   "next start");
        return;
    }
    Db::DbManager* db = Db::DbManager::getInstance();
    // Marks raised by changes seen during the walk are kept.
    ImapConfig stored = db->getImapConfig();
    // While the stored primary mark is 0, raiseMarks() lifts mWalkMarks instead. A walk begun at
    // 50 during which a change brings 53 therefore stores 53; a stored mark other than 0 is kept.
    if (stored.getMaxPrimaryXmcr() == 0)
        stored = mWalkMarks;
    log().info("ImapConnectionManager::fullSyncStepEnded: walk complete, marks = " + stored.toString());
    db->updateImapConfig(stored);
}

// The marks to sync from: the stored row, or the walk's marks while that row still has a primary
// mark of 0.
ImapConfig ImapConnectionManager::currentMarks()
{
    const ImapConfig stored = Db::DbManager::getInstance()->getImapConfig();
    std::lock_guard<std::mutex> lock(mWalkMutex);
    if (stored.getMaxPrimaryXmcr() == 0 && mHaveWalkMarks)
        return mWalkMarks;
    return stored;
}

// Moves each mark upwards only, and each on its own: with marks 53 and 10, the values 51 and 12
// give 53 and 12. Reading and writing under one lock keeps two callers from undoing each other's
// raise.
void ImapConnectionManager::raiseMarks(uint32_t primary, uint32_t secondary)
{
    Db::DbManager* db = Db::DbManager::getInstance();
    std::lock_guard<std::mutex> lock(mWalkMutex);
    ImapConfig stored = db->getImapConfig();
    // Binds to one of the two objects themselves, not to a copy, so the setters change the chosen
    // one and the address test at the end can tell which it was.
    ImapConfig& target = stored.getMaxPrimaryXmcr() == 0 && mHaveWalkMarks ? mWalkMarks : stored;
    if (primary > target.getMaxPrimaryXmcr())
        target.setMaxPrimaryXmcr(primary);
    if (secondary > target.getMaxSecondaryXmcr())
        target.setMaxSecondaryXmcr(secondary);
    // Walk marks stay in memory until fullSyncStepEnded() stores them; writing them here would
    // make an unfinished walk look complete.
    if (&target == &stored)
        db->updateImapConfig(stored);
}

} // namespace Imap
} // namespace KorvelMessaging
