/*
 * Plays back simulated messaging events after chosen delays. A scheduled event becomes a timer id
 * in the due-time queue plus a record in the timers map; a worker takes the due id, waits for its
 * turn and runs the record's callback, which leads into a trigger method. The trigger writes any
 * new state to the client before raising the event through the base class, then drops the record.
 * Message triggers also keep the conversation's unread count and last text in step with the stored
 * messages. queueMutex guards the queue, timersMutex the records and turnMutex the ticket being
 * served.
 */
#include "messaging/test/KrMessagingClientTestHelper.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/test/KrMessagingClientTest.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace KorvelMessaging {

namespace {
const std::string Prefix = "KrMessagingClientTestHelper::";

using Enums::MessageManagementType;
using Utils::Logger;
using Utils::Translate;

// Wall-clock time in whole seconds, so two events handled within the same second get equal times.
// Delays use the steady clock instead and are not affected when the system time is set.
uint64_t nowSecs()
{
    return static_cast<uint64_t>(std::time(nullptr));
}

// Hands the timer's scheduled arguments to apply when they are of type Args, then drops the timer's
// record; nothing at all when the timer has none.
template <class Args, class Apply>
void fireScheduled(KrMessagingClientTestHelper& helper, KrMessagingClientTestHelper::TimerId timer, Apply apply)
{
    // The record is used without timersMutex from here on. That works because the trigger that
    // owns the timer is the one that removes it, and stop() joins the workers before it frees what
    // is left.
    KrMessagingClientTestHelper::TimerVars* vars = helper.getTimerVars(timer);
    if (!vars)
        return;
    // A null argument or one of another type fails the cast and skips apply, yet the record is
    // still removed below, so a mismatched event ends quietly.
    if (auto* args = dynamic_cast<Args*>(vars->eventArgs.get()))
        apply(*args, *vars);
    // An exception from apply skips this line and travels up to fire(), which logs it.
    helper.removeTimer(timer);
}
} // namespace

// Starts no thread; the workers come with the first call of schedule().
KrMessagingClientTestHelper::KrMessagingClientTestHelper(KrMessagingClientTest& client) : client(client) {}

KrMessagingClientTestHelper::~KrMessagingClientTestHelper()
{
    // The workers use the mutexes, queue and map of this object, so they must be joined before the
    // members are destroyed. After an explicit stop() this second call finds empty containers and
    // does nothing more.
    stop();
}

// Works in three steps that must keep their order: refuse new events, join the workers, free the
// records. It must not be called from a trigger, because a worker cannot join itself.
void KrMessagingClientTestHelper::stop()
{
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        stopping = true;
        queue.clear();
        // Swapping the threads out lets them be joined without queueMutex, which a worker needs to
        // leave its loop; joining under the lock would deadlock. It also leaves workers empty for
        // a repeated call.
        running.swap(workers);
    }
    // Wakes workers that sleep on an empty queue as well as those waiting for a due time. A worker
    // that already holds a ticket still gets its turn and fires.
    queueChanged.notify_all();
    // A trigger under way finishes first; what it schedules now is refused.
    for (std::thread& worker : running)
        if (worker.joinable())
            worker.join();
    // Declared outside the locked block so that the arguments are destroyed after timersMutex is
    // released. The swap comes after the joins because a running trigger holds a plain pointer
    // into its record.
    std::map<TimerId, std::unique_ptr<TimerVars>> dropped;
    {
        std::lock_guard<std::mutex> lock(timersMutex);
        dropped.swap(timers);
    }
}

bool KrMessagingClientTestHelper::schedule(long delayMs, TimerCallback callback,
                                           std::unique_ptr<Events::EventArgsBase> eventArgs)
{
    // Delays are 32-bit counts of milliseconds; a longer one would overflow the clock.
    const long delay = std::min(std::max(delayMs, 0L), static_cast<long>(INT32_MAX));
    // The due time is fixed before queueMutex is taken, so waiting for the lock does not lengthen
    // the delay. A delayMs of -20 is raised to 0 and is due at once.
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay);
    TimerId timer = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        // Tested under the lock that stop() sets it under, so an event is either queued before the
        // queue is cleared or refused here. On refusal eventArgs is still owned by the parameter
        // and is freed on return.
        if (stopping) {
            Logger::getInstance().debug(Prefix + "schedule: helper is being destroyed, event dropped");
            return false;
        }
        // Ids start at 1 and grow under queueMutex, so no two events of this helper share a
        // record.
        timer = nextTimerId++;
        // Registered before it can fire, so a trigger always finds the record of its own timer.
        addTimer(timer, std::move(callback), eventArgs.release());
        // A multimap places an entry behind those with an equal key, so events due at the same
        // instant keep the order in which they were scheduled.
        queue.emplace(due, timer);
        // The threads are started once, with the first event. A new worker blocks on queueMutex
        // until this method lets go of it, and then finds the entry in the queue.
        if (workers.empty())
            for (unsigned i = 0; i < WorkerCount; ++i)
                workers.emplace_back([this] { workerLoop(); });
    }
    // The new event may be due before the one the workers are sleeping for, so they must wake and
    // look at the front of the queue again.
    queueChanged.notify_all();
    return true;
}

// Holds queueMutex except while waiting or running a trigger. After a wake-up it starts over from
// the stop flag and the front of the queue, so spurious wake-ups and entries taken by another
// worker need no special handling.
void KrMessagingClientTestHelper::workerLoop()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    while (!stopping) {
        if (queue.empty()) {
            queueChanged.wait(lock);
            continue;
        }
        const auto first = queue.begin();
        // A copy: another worker may take this entry while the lock is released for the wait.
        const Clock::time_point due = first->first;
        if (Clock::now() < due) {
            // The lock is released during this wait, so the iterator first may be stale
            // afterwards; the loop fetches it afresh.
            queueChanged.wait_until(lock, due);
            continue;
        }
        const TimerId timer = first->second;
        queue.erase(first);
        // Taken under the same lock as the erase, so ticket numbers follow the order in which
        // entries leave the queue. With tickets 4 and 5 out on two workers, the second waits until
        // servingTicket reaches 5, even if its thread gets there first.
        const uint64_t ticket = nextTicket++;
        lock.unlock();
        {
            std::unique_lock<std::mutex> turn(turnMutex);
            turnChanged.wait(turn, [&] { return servingTicket == ticket; });
        }
        // No queue, timer or turn lock is held here, so a trigger may call schedule() or
        // removeTimer() without deadlock.
        fire(timer);
        {
            std::lock_guard<std::mutex> turn(turnMutex);
            // Must happen for each ticket handed out, or the later ones would wait forever. fire()
            // catches what the callback throws, so a failed trigger passes the turn on too.
            ++servingTicket;
        }
        // The waiters hold different tickets and just one of them matches; waking a single thread
        // could pick the wrong one and stall the rest.
        turnChanged.notify_all();
        lock.lock();
    }
}

void KrMessagingClientTestHelper::fire(TimerId timer)
{
    TimerCallback callback;
    {
        std::lock_guard<std::mutex> lock(timersMutex);
        const auto found = timers.find(timer);
        if (found == timers.end())
            return;
        // The callback is copied because the trigger removes the record while the callback is
        // still running. Calling the stored one would destroy the function object, with its
        // captures, in the middle of its own call.
        callback = found->second->callback;
    }
    // A failing trigger ends here: its event is not raised and its record stays until destruction.
    try {
        callback(timer);
    } catch (const std::exception& e) {
        Logger::getInstance().error(Prefix + "fire: exception caught: " + e.what());
    } catch (...) {
        Logger::getInstance().error(Prefix + "fire: exception caught");
    }
}

// Takes ownership of the raw eventArgs pointer. Adding an id that already has a record replaces it
// and frees the old one, which would invalidate a pointer got from getTimerVars().
void KrMessagingClientTestHelper::addTimer(TimerId timer, TimerCallback callback, Events::EventArgsBase* eventArgs)
{
    auto vars = std::make_unique<TimerVars>();
    vars->callback = std::move(callback);
    vars->eventArgs.reset(eventArgs);
    std::lock_guard<std::mutex> lock(timersMutex);
    timers[timer] = std::move(vars);
}

KrMessagingClientTestHelper::TimerVars* KrMessagingClientTestHelper::getTimerVars(TimerId timer)
{
    std::lock_guard<std::mutex> lock(timersMutex);
    const auto found = timers.find(timer);
    // The pointer outlives the lock because the map owns the record through a unique_ptr, so
    // adding or removing other timers does not move it. It stays valid until this timer is removed
    // or replaced, or stop() frees it.
    return found == timers.end() ? nullptr : found->second.get();
}

void KrMessagingClientTestHelper::removeTimer(TimerId timer)
{
    // Declared before the lock guard and therefore destroyed after it, so the destructor of the
    // arguments runs without timersMutex held.
    std::unique_ptr<TimerVars> dropped;
    std::lock_guard<std::mutex> lock(timersMutex);
    const auto found = timers.find(timer);
    if (found == timers.end())
        return;
    dropped = std::move(found->second);
    timers.erase(found);
}

size_t KrMessagingClientTestHelper::pendingTimerCount() const
{
    std::lock_guard<std::mutex> lock(timersMutex);
    // Counts records and not queue entries, so an event whose trigger is running is included, and
    // so is one whose trigger threw.
    return timers.size();
}

// --- Timer callbacks ------------------------------------------------------------------------------

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::endpointCallback(Enums::EndpointEventType type)
{
    return [this, type](TimerId timer) { triggerEndpoint(timer, type); };
}

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::attachmentCallback(MessageManagementType type)
{
    return [this, type](TimerId timer) { triggerMessageManagementAttachment(timer, type); };
}

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::messageCallback(MessageManagementType type)
{
    return [this, type](TimerId timer) { triggerMessageManagementMessage(timer, type); };
}

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::messagingConnectionCallback(
    Enums::MessagingConnectionType type, Enums::MessagingConnectionState state)
{
    return [this, type, state](TimerId timer) { triggerMessagingConnection(timer, type, state); };
}

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::provisioningCallback(
    Enums::ProvisioningState state)
{
    // Losing the provisioning also clears the mdn. This happens when the event fires, not when it
    // is scheduled, and before the state is stored and the event raised.
    if (state == Enums::ProvisioningState::Unprovisioned) {
        return [this](TimerId timer) {
            client.setMdn(std::string());
            triggerProvisioning(timer, Enums::ProvisioningState::Unprovisioned);
        };
    }
    return [this, state](TimerId timer) { triggerProvisioning(timer, state); };
}

KrMessagingClientTestHelper::TimerCallback KrMessagingClientTestHelper::sendMessageCallback(
    Enums::SendMessageState state)
{
    return [this, state](TimerId timer) { triggerSendMessage(timer, state); };
}

// --- Triggers -------------------------------------------------------------------------------------

void KrMessagingClientTestHelper::triggerEndpoint(TimerId timer, Enums::EndpointEventType type)
{
    Logger::getInstance().debug(Prefix + "triggerEndpoint: type = " + Translate::EndpointEventTypeToString(type));
    using Args = Events::EndpointEventArgs;
    // Endpoint events leave the client's state and store alone; the scheduled arguments are raised
    // as they are.
    fireScheduled<Args>(*this, timer, [this](Args& args, TimerVars&) { onEndpointEvent(args); });
}

void KrMessagingClientTestHelper::triggerMessagingConnection(TimerId timer, Enums::MessagingConnectionType type,
                                                             Enums::MessagingConnectionState state)
{
    Logger::getInstance().debug(Prefix + "triggerMessagingConnection: type = " +
                                Translate::MessagingConnectionTypeToString(type) +
                                ", state = " + Translate::MessagingConnectionStateToString(state));
    // Does not go through fireScheduled, because the connection state has to be stored even when
    // the arguments are of another type and no event is raised.
    TimerVars* vars = getTimerVars(timer);
    if (!vars)
        return;
    // The two connections keep separate states; a type other than MSA is written to the nim one.
    // Storing comes before the event, so a host that asks for the state in its handler sees the
    // new value.
    if (type == Enums::MessagingConnectionType::MSA)
        client.msaMessagingConnectionState.store(state);
    else
        client.nimMessagingConnectionState.store(state);
    if (auto* args = dynamic_cast<Events::MessagingConnectionEventArgs*>(vars->eventArgs.get()))
        onMessagingConnectionEvent(*args);
    removeTimer(timer);
    // Incoming traffic of the test database starts with the first connection.
    if (state == Enums::MessagingConnectionState::Connected)
        client.loadReceiveDb();
}

void KrMessagingClientTestHelper::triggerProvisioning(TimerId timer, Enums::ProvisioningState state)
{
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "triggerProvisioning: state = " + Translate::ProvisioningStateToString(state));
    TimerVars* vars = getTimerVars(timer);
    if (!vars)
        return;
    log.debug(Prefix + "triggerProvisioning: found vars");
    // As with connections, the state is stored first and does not depend on the type of the
    // arguments.
    client.provisioningState.store(state);
    if (auto* args = dynamic_cast<Events::ProvisioningEventArgs*>(vars->eventArgs.get()))
        onProvisioningEvent(*args);
    removeTimer(timer);
}

void KrMessagingClientTestHelper::triggerSendMessage(TimerId timer, Enums::SendMessageState state)
{
    Logger::getInstance().debug(Prefix + "triggerSendMessage: state = " + Translate::SendMessageStateToString(state));
    using Args = Events::SendMessageEventArgs;
    fireScheduled<Args>(*this, timer, [this, state](Args& args, TimerVars&) {
        {
            // The lock covers just the write and is released before the event is raised. A later
            // event for the same message id overwrites the earlier state.
            std::lock_guard<std::mutex> lock(client.sendMessageStatesMutex);
            client.sendMessageStates[args.getMessageId()] = state;
        }
        onSendMessageEvent(args);
    });
}

void KrMessagingClientTestHelper::triggerMessageManagementAttachment(TimerId timer, MessageManagementType type)
{
    // Shared with the message trigger and held to the end, so the steps of one store change cannot
    // mix with another's. The workers' tickets already order queued events; this also covers a
    // trigger called directly.
    std::lock_guard<std::mutex> trigger(triggerMutex);
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "triggerMessageManagementAttachment: type = " + Translate::MessageManagementTypeToString(type));
    using Args = Events::MessageManagementAttachmentEventArgs;
    fireScheduled<Args>(*this, timer, [this, &log, type](Args& args, TimerVars&) {
        const Data::KrAttachment attachment = args.getAttachment();
        log.debug(Prefix + "triggerMessageManagementAttachment: kra = " + attachment.toString());
        // An added attachment is stored when its message is known, and an update changes the
        // thumbnail data. Other types leave the store alone, and the event is raised in each of
        // these cases.
        if (type == MessageManagementType::Add) {
            Data::KrMessage message;
            if (client.getTestMessage(attachment.getMessageId(), message))
                client.addTestAttachment(attachment);
        } else if (type == MessageManagementType::Update) {
            client.updateTestAttachmentThumbnail(attachment);
        }
        onMessageManagementAttachmentEvent(args);
    });
}

void KrMessagingClientTestHelper::triggerMessageManagementMessage(TimerId timer, MessageManagementType type)
{
    std::lock_guard<std::mutex> trigger(triggerMutex);
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "triggerMessageManagementMessage: type = " + Translate::MessageManagementTypeToString(type));
    using Args = Events::MessageManagementMessageEventArgs;
    fireScheduled<Args>(*this, timer, [this, &log, type](Args& scheduled, TimerVars& vars) {
        // The changes below go to this copy. The scheduled arguments keep their original values
        // and are what gets raised when the store cannot be brought up to date.
        Data::KrMessage message = scheduled.getMessage();
        // Read once, so the message and its conversation carry the same time.
        const uint64_t now = nowSecs();
        message.setUpdateTimeSecs(now);
        // Traffic that arrives has no time of its own yet: it is the message's from now on.
        if (type == MessageManagementType::Add && message.getInitialTimeSecs() == 0)
            message.setInitialTimeSecs(now);
        log.debug(Prefix + "triggerMessageManagementMessage: krm = " + message.toString());
        if (type == MessageManagementType::Add)
            messageAdd(scheduled, vars, message, now);
        else if (type == MessageManagementType::Update)
            messageUpdate(scheduled, vars, message, now);
        else if (type == MessageManagementType::Delete)
            messageDelete(scheduled, vars, message, now);
        else
            onMessageManagementMessageEvent(scheduled);
    });
}

void KrMessagingClientTestHelper::raiseRefreshed(TimerVars& vars, MessageManagementType type,
                                                 const Data::KrMessage& message)
{
    auto refreshed = std::make_unique<Events::MessageManagementMessageEventArgs>(type, message);
    const Events::MessageManagementMessageEventArgs copy = *refreshed;
    // This frees the scheduled arguments, so a reference to them must not be used after this
    // method. The handlers of messages therefore raise either the scheduled event first or the
    // refreshed one last.
    vars.eventArgs = std::move(refreshed);
    onMessageManagementMessageEvent(copy);
}

void KrMessagingClientTestHelper::raiseConversation(MessageManagementType type,
                                                    const Data::KrConversation& conversation)
{
    onMessageManagementConversationEvent(Events::MessageManagementConversationEventArgs(type, conversation));
}

// Writes the changeable fields of an edited copy back under its id. False tells the caller that
// the stored conversation was not updated.
bool KrMessagingClientTestHelper::storeConversation(const Data::KrConversation& conversation)
{
    return client.updateTestConversation(conversation.getId(), conversation.getUnreadCount(),
                                         conversation.getUpdateTimeSecs(), conversation.getLastMessage(),
                                         conversation.getLastSubject(), conversation.isLastAttachment());
}

// Finds or creates the conversation first, because the message needs its id before it is stored.
// The conversation event is raised ahead of the message event, so the host hears of a new
// conversation before its first message.
void KrMessagingClientTestHelper::messageAdd(Events::MessageManagementMessageEventArgs&, TimerVars& vars,
                                             Data::KrMessage& message, uint64_t now)
{
    const std::vector<std::string> endpoints =
        getConversationEndpoints(message.getFromEndpoint(), message.getToEndpoints());
    const bool hasAttachment = !message.getAttachmentIds().empty();
    Data::KrConversation conversation;
    // A conversation is recognised by its set of participants, not by the conversation id the
    // message came with; that id is overwritten in both branches.
    if (!client.findTestConversationByEndpoints(endpoints, conversation)) {
        conversation = Data::KrConversation(MessagingUtils::GenerateConversationId(0), endpoints);
        message.setConversationId(conversation.getId());
        if (message.isUnreadFlag())
            conversation.incrUnreadCount();
        conversation.setUpdateTimeSecs(now);
        conversation.setLastMessage(message.getText());
        conversation.setLastSubject(message.getSubject());
        conversation.setLastAttachment(hasAttachment);
        client.addTestConversation(conversation);
        raiseConversation(MessageManagementType::Add, conversation);
    } else {
        message.setConversationId(conversation.getId());
        // An event is raised when something visible changed. A message that is already read and
        // repeats the last text, subject and attachment state leaves the conversation and its
        // update time as they were.
        bool changed = false;
        if (message.isUnreadFlag()) {
            conversation.incrUnreadCount();
            changed = true;
        }
        if (conversation.getLastMessage() != message.getText()) {
            conversation.setLastMessage(message.getText());
            changed = true;
        }
        if (conversation.getLastSubject() != message.getSubject()) {
            conversation.setLastSubject(message.getSubject());
            changed = true;
        }
        if (conversation.isLastAttachment() != hasAttachment) {
            conversation.setLastAttachment(hasAttachment);
            changed = true;
        }
        if (changed) {
            conversation.setUpdateTimeSecs(now);
            storeConversation(conversation);
            raiseConversation(MessageManagementType::Update, conversation);
        }
    }
    // An id already stored keeps its stored message; the events are raised all the same.
    client.addTestMessage(message);
    Logger::getInstance().debug(Prefix + "triggerMessageManagementMessage: krm2 = " + message.toString());
    raiseRefreshed(vars, MessageManagementType::Add, message);
}

// Applies a changed read flag, send state or delivery status to the stored message and then
// corrects the conversation's unread count. If the message or conversation is missing, or the
// store refuses, the scheduled event is raised unchanged.
void KrMessagingClientTestHelper::messageUpdate(Events::MessageManagementMessageEventArgs& scheduled, TimerVars& vars,
                                                Data::KrMessage& message, uint64_t now)
{
    Data::KrMessage stored;
    if (!client.getTestMessage(message.getId(), stored)) {
        onMessageManagementMessageEvent(scheduled);
        return;
    }
    // The update time was just set to the current second, so this is false when the stored message
    // was touched in that same second and the other three values are equal too.
    const bool changed = message.isUnreadFlag() != stored.isUnreadFlag() ||
                         message.getUpdateTimeSecs() != stored.getUpdateTimeSecs() ||
                         message.getSendMessageState() != stored.getSendMessageState() ||
                         message.getDeliveryStatus() != stored.getDeliveryStatus();
    if (!changed || !client.updateTestMessage(message.getId(), message.isUnreadFlag(), message.getSendMessageState(),
                                              message.getDeliveryStatus(), message.getUpdateTimeSecs())) {
        onMessageManagementMessageEvent(scheduled);
        return;
    }
    Data::KrConversation conversation;
    if (!client.findTestConversationByEndpoints(
            getConversationEndpoints(message.getFromEndpoint(), message.getToEndpoints()), conversation)) {
        onMessageManagementMessageEvent(scheduled);
        return;
    }
    message.setConversationId(conversation.getId());
    // Counted afresh after the message was stored, so the result already includes this change.
    // With 3 unread messages and one now marked read it gives 2, which differs from the
    // conversation's 3 and is written back.
    const int unread = client.countUnreadTestMessagesForConversation(conversation.getId());
    // Both sides are widened to a signed 64-bit type, so the comparison does not mix signed and
    // unsigned values.
    if (static_cast<int64_t>(unread) != static_cast<int64_t>(conversation.getUnreadCount())) {
        conversation.setUpdateTimeSecs(now);
        conversation.setUnreadCount(static_cast<uint32_t>(unread));
        if (storeConversation(conversation)) {
            onMessageManagementMessageEvent(scheduled);
            raiseConversation(MessageManagementType::Update, conversation);
        }
    }
    raiseRefreshed(vars, MessageManagementType::Update, message);
}

void KrMessagingClientTestHelper::messageDelete(Events::MessageManagementMessageEventArgs& scheduled, TimerVars& vars,
                                                Data::KrMessage& message, uint64_t now)
{
    // A message that is already gone raises no event at all, so a second Delete for the same id
    // passes silently.
    if (!client.removeTestMessage(message.getId()))
        return;
    // Taken out of the store now but kept in this copy, because its path and name are needed at
    // the end to delete the file.
    const Data::KrAttachment attachment = client.takeTestAttachmentForMessage(message.getId());
    Data::KrConversation conversation;
    if (!client.findTestConversationByEndpoints(
            getConversationEndpoints(message.getFromEndpoint(), message.getToEndpoints()), conversation)) {
        // The attachment record is gone from the store; its file stays.
        onMessageManagementMessageEvent(scheduled);
        return;
    }
    message.setConversationId(conversation.getId());
    conversation.setUpdateTimeSecs(now);
    if (message.isUnreadFlag())
        conversation.decrUnreadCount();

    bool messageRaised = false;
    // The message has been removed above, so 0 means it was the last one and the conversation goes
    // with it. Here the message event comes before the conversation event, the reverse of adding.
    if (client.countTestMessagesForConversation(conversation.getId()) == 0) {
        client.removeTestConversation(conversation.getId());
        raiseRefreshed(vars, MessageManagementType::Delete, message);
        raiseConversation(MessageManagementType::Delete, conversation);
        messageRaised = true;
    } else {
        // The conversation now shows its latest remaining message (the first of equal times), by
        // the messages' own times: a read mark changes a message's update time, not its place.
        const Data::KrMessage* latest = nullptr;
        // latest points into this vector, which must therefore stay unchanged until the last use
        // below.
        const std::vector<Data::KrMessage> remaining = client.getTestMessagesForConversation(conversation.getId());
        // For times 100, 200 and 200 the first 200 wins, since a later candidate must be strictly
        // greater. Messages with time 0 are passed over; if no other remains, the last text and
        // subject become empty.
        for (const Data::KrMessage& candidate : remaining)
            if (messageTimeSecs(candidate) > 0 &&
                (!latest || messageTimeSecs(candidate) > messageTimeSecs(*latest)))
                latest = &candidate;
        conversation.setLastMessage(latest ? latest->getText() : std::string());
        conversation.setLastSubject(latest ? latest->getSubject() : std::string());
        conversation.setLastAttachment(latest && !latest->getAttachmentIds().empty());
        if (storeConversation(conversation)) {
            raiseRefreshed(vars, MessageManagementType::Delete, message);
            raiseConversation(MessageManagementType::Update, conversation);
            messageRaised = true;
        }
    }

    // A message without an attachment yields a record that fails this test. The Delete event for
    // the attachment is raised when its file was really deleted; otherwise a warning is logged.
    if (!attachment.getId().empty() && !attachment.getPath().empty() && !attachment.getFilename().empty()) {
        if (client.deleteAttachmentFile(attachment))
            onMessageManagementAttachmentEvent(
                Events::MessageManagementAttachmentEventArgs(MessageManagementType::Delete, attachment));
        else
            Logger::getInstance().warn(Prefix + "triggerMessageManagementMessage: attachment file not deleted = " +
                                       attachment.toString());
    }
    // Storing the conversation failed: the arguments are still the scheduled ones.
    if (!messageRaised)
        onMessageManagementMessageEvent(scheduled);
}

// Gives the same key whichever participant sends: from "C" to "B" and "A", and from "A" to "C" and
// "B", both yield "A", "B", "C". Repeated recipients are kept, so they make a different key.
std::vector<std::string> KrMessagingClientTestHelper::getConversationEndpoints(std::string fromEndpoint,
                                                                               std::vector<std::string> toEndpoints)
{
    if (std::find(toEndpoints.begin(), toEndpoints.end(), fromEndpoint) == toEndpoints.end())
        toEndpoints.push_back(fromEndpoint);
    std::sort(toEndpoints.begin(), toEndpoints.end());
    return toEndpoints;
}

} // namespace KorvelMessaging
