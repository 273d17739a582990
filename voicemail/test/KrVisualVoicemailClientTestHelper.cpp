/*
 * Plays out test events on a timetable. schedule() stores a record under a new timer id and queues
 * its due time; the timer thread takes due entries one after another and starts a thread for each,
 * which runs the callback with that id. The trigger methods look the record up by the id, change
 * the client's test data where needed, raise the event and retire the record. Greeting, voicemail
 * and attachment triggers take turns in the order their timers were picked up, so their changes
 * never overlap. schedule() takes pendingMutex while it holds queueMutex, so nothing may take the
 * two the other way round. After stop(), schedule() refuses new work.
 */
#include "voicemail/test/KrVisualVoicemailClientTestHelper.h"

#include "voicemail/api/ProvisioningEventArgs.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/api/VoicemailManagementAttachmentEventArgs.h"
#include "voicemail/api/VoicemailManagementGreetingEventArgs.h"
#include "voicemail/api/VoicemailManagementMessageEventArgs.h"
#include "voicemail/api/VoicemailServerConnectionEventArgs.h"
#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include <ctime>
#include <exception>
#include <vector>

namespace KorvelVisualVoicemail {

using Enums::VoicemailMessageManagementType;
using Events::ProvisioningEventArgs;
using Events::VoicemailManagementAttachmentEventArgs;
using Events::VoicemailManagementGreetingEventArgs;
using Events::VoicemailManagementMessageEventArgs;
using Events::VoicemailServerConnectionEventArgs;

using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClientTestHelper::";

std::uint64_t nowSecs() { return static_cast<std::uint64_t>(std::time(nullptr)); }

} // namespace

// The timer thread runs as soon as timerThread is initialised, before the constructor ends.
// Members are initialised in the order of their declaration, so whatever timerLoop() touches has
// to be declared ahead of timerThread.
KrVisualVoicemailClientTestHelper::KrVisualVoicemailClientTestHelper(KrVisualVoicemailClientTest& client)
    : client(client), timerThread([this] { timerLoop(); })
{
}

// Destroying a std::thread that is still joinable ends the process, so the timer thread has to be
// joined before the members go.
KrVisualVoicemailClientTestHelper::~KrVisualVoicemailClientTestHelper() { stop(); }

std::string KrVisualVoicemailClientTestHelper::getClientTypeName() const { return "Test"; }

Data::StatusConfig KrVisualVoicemailClientTestHelper::getStatusConfig() { return client.getTestStatusConfig(); }

// May be called more than once: a joined timer thread is no longer joinable, and the second call
// finds the trigger list and the records empty.
void KrVisualVoicemailClientTestHelper::stop()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        stopping = true;
        // Timers not yet due never fire. Their records stay until the clear at the end of this
        // method.
        queue.clear();
        queueChanged.notify_all();
    }
    // The timer thread starts no trigger more and ends; then the triggers under way are waited for
    // (one that stops the helper itself is let go: it ends on its own, touching nothing more).
    if (timerThread.joinable() && timerThread.get_id() != std::this_thread::get_id())
        timerThread.join();
    // Collected only after the timer thread was joined, since that thread could still have been
    // adding a trigger. The swap lets the joins below run without triggersMutex held.
    std::list<Trigger> running;
    {
        std::lock_guard<std::mutex> lock(triggersMutex);
        running.swap(triggers);
    }
    for (Trigger& trigger : running) {
        // A thread that joins itself gets an exception from join(), hence the detach.
        if (trigger.thread.get_id() == std::this_thread::get_id())
            trigger.thread.detach();
        else if (trigger.thread.joinable())
            trigger.thread.join();
    }
    // The records go last, because the triggers joined above still read theirs through raw
    // pointers.
    std::lock_guard<std::mutex> lock(pendingMutex);
    pendingEvents.clear();
}

// Returns false once stop() has begun; the callback and the arguments are then dropped. What flag
// means is up to the trigger: for an attachment it picks greeting or voicemail, for a greeting it
// is passed on to addTestGreeting().
bool KrVisualVoicemailClientTestHelper::schedule(std::int32_t delayMs, TimerCallback callback,
                                                 std::unique_ptr<Events::EventArgsBase> eventArgs, bool flag)
{
    // Held to the end, so that the check of stopping, the new record and the queue entry form one
    // step for the timer thread and for stop().
    std::lock_guard<std::mutex> lock(queueMutex);
    if (stopping)
        return false;
    const TimerId timer = nextTimerId++;
    // The record exists before the timer can fire.
    addPendingEvent(timer, std::move(callback), std::move(eventArgs), flag);
    // A negative delay counts as zero: -50 is due at once, just like 0.
    queue.emplace(Clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0), timer);
    // Wakes the timer thread even if it already sleeps towards a later entry, as the new one may
    // be due first.
    queueChanged.notify_all();
    return true;
}

// Each wake-up goes back to the top and looks at everything afresh, so stop(), an earlier timer
// and a spurious wake-up need no handling of their own. Example: asleep for an entry 5000 ms away,
// the loop is woken by a new one of 100 ms and then sleeps for that one.
void KrVisualVoicemailClientTestHelper::timerLoop()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    while (!stopping) {
        if (queue.empty()) {
            queueChanged.wait(lock);
            continue;
        }
        // A copy, not a reference: the wait below releases the lock, and stop() may clear the
        // queue meanwhile.
        const auto due = queue.begin()->first;
        if (Clock::now() < due) {
            queueChanged.wait_until(lock, due);
            continue;
        }
        const TimerId timer = queue.begin()->second;
        queue.erase(queue.begin());
        // Released so that schedule() can go on while the trigger starts, and so that pendingMutex
        // is not taken under this lock here.
        lock.unlock();
        TimerCallback callback;
        {
            std::lock_guard<std::mutex> pending(pendingMutex);
            const auto it = pendingEvents.find(timer);
            if (it != pendingEvents.end())
                callback = it->second->callback;
        }
        startTrigger(timer, std::move(callback));
        lock.lock();
    }
}

// Runs on the timer thread only, so turn numbers are handed out in the order the timers are taken
// from the queue.
void KrVisualVoicemailClientTestHelper::startTrigger(TimerId timer, TimerCallback callback)
{
    std::lock_guard<std::mutex> lock(triggersMutex);
    // Threads that have ended are joined here, so the list doesn't grow with each timer fired. The
    // flag is set as a trigger's last step, so this join hardly waits.
    for (auto it = triggers.begin(); it != triggers.end();) {
        if (it->ended->load()) {
            it->thread.join();
            it = triggers.erase(it);
        } else {
            ++it;
        }
    }
    // Shared between the list entry and the thread: a trigger that stop() detached still sets the
    // flag after its entry is gone.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t turn = nextTurn++;
    std::thread thread([this, timer, callback = std::move(callback), ended, turn] {
        currentTurn = turn;
        // An exception that left the thread function would end the whole process.
        try {
            if (callback)
                callback(timer);
        } catch (const std::exception& e) {
            Log::error(P + "timer: trigger failed: " + e.what());
        } catch (...) {
            Log::error(P + "timer: trigger failed");
        }
        // A trigger that ended early still gives up its record, and its turn.
        retirePendingEvent(timer);
        // Does nothing if the trigger gave up its turn itself. If a turn were never given up,
        // servingTurn would stay on it and the triggers with later turns would wait for good.
        giveUpTurn();
        ended->store(true);
    });
    triggers.push_back(Trigger{std::move(thread), std::move(ended)});
}

// Each trigger thread sets its own copy at its start; other threads keep NoTurn.
thread_local std::uint64_t KrVisualVoicemailClientTestHelper::currentTurn = NoTurn;

// Waits until the calling trigger's turn is served, then holds triggerMutex for the object's
// lifetime. The mutex also keeps out threads without a turn, which skip the wait.
KrVisualVoicemailClientTestHelper::TriggerTurn::TriggerTurn(KrVisualVoicemailClientTestHelper& helper)
    : helper(helper)
{
    {
        std::unique_lock<std::mutex> lock(helper.turnMutex);
        // A thread that is no trigger's (none calls a trigger so) has no turn to wait for.
        helper.turnChanged.wait(lock, [&] { return currentTurn == NoTurn || helper.servingTurn == currentTurn; });
    }
    helper.triggerMutex.lock();
}

// The mutex is released before the turn is passed on, so the next trigger doesn't wake just to
// block on it.
KrVisualVoicemailClientTestHelper::TriggerTurn::~TriggerTurn()
{
    helper.triggerMutex.unlock();
    helper.giveUpTurn();
}

// Turns may be given up in any order, yet servingTurn moves only over an unbroken run. Example:
// with 5 being served, 6 gives up first and is merely noted; when 5 gives up too, both are erased
// and servingTurn becomes 7. Calling it again for the same turn has no effect.
void KrVisualVoicemailClientTestHelper::giveUpTurn()
{
    {
        std::lock_guard<std::mutex> lock(turnMutex);
        // A turn below servingTurn was given up and passed over; one already in the set was given
        // up but still waits for an earlier one.
        if (currentTurn == NoTurn || currentTurn < servingTurn || !finishedTurns.insert(currentTurn).second)
            return; // given up already
        while (finishedTurns.erase(servingTurn) == 1)
            ++servingTurn;
    }
    turnChanged.notify_all();
}

void KrVisualVoicemailClientTestHelper::addPendingEvent(TimerId timer, TimerCallback callback,
                                                        std::unique_ptr<Events::EventArgsBase> eventArgs, bool flag)
{
    auto record = std::make_unique<PendingTestEvent>();
    record->callback = std::move(callback);
    record->eventArgs = std::move(eventArgs);
    record->flag = flag;
    std::lock_guard<std::mutex> lock(pendingMutex);
    pendingEvents[timer] = std::move(record);
}

// The pointer is used after the lock is released. Adding or removing other timers' records doesn't
// move this one, since the map holds it through a unique_ptr, but retiring the same timer destroys
// it. Triggers therefore retire as their last use of the record. Returns null if there is no
// record.
KrVisualVoicemailClientTestHelper::PendingTestEvent* KrVisualVoicemailClientTestHelper::getPendingEvent(TimerId timer)
{
    // Records are removed only on the timer thread (retire) or after it has ended (stop), so the
    // pointer stays good for the trigger that asks.
    std::lock_guard<std::mutex> lock(pendingMutex);
    const auto it = pendingEvents.find(timer);
    return it == pendingEvents.end() ? nullptr : it->second.get();
}

// Harmless when repeated: the trigger methods call it, and the thread function calls it again for
// those that returned early or threw.
void KrVisualVoicemailClientTestHelper::retirePendingEvent(TimerId timer)
{
    // Declared outside the locked block, so the callback and the arguments are destroyed after
    // pendingMutex is released.
    std::unique_ptr<PendingTestEvent> record;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        const auto it = pendingEvents.find(timer);
        if (it == pendingEvents.end())
            return;
        record = std::move(it->second);
        pendingEvents.erase(it);
    }
}

// Counts a record until it is retired, so triggers still running are included, not just timers yet
// to fire.
std::size_t KrVisualVoicemailClientTestHelper::pendingEventCount() const
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    return pendingEvents.size();
}

void KrVisualVoicemailClientTestHelper::triggerProvisioning(TimerId timer, Enums::ProvisioningState state)
{
    giveUpTurn(); // changes no record: never waits for, nor holds back, the triggers that do
    Log::debug(P + "triggerProvisioning: state = " + Translate::ProvisioningStateToString(state));
    PendingTestEvent* record = getPendingEvent(timer);
    if (!record)
        return;
    client.setProvisioningState(state);
    // The cast gives null both for missing arguments and for another kind. The event is then left
    // out, but the client's state has been set and the record is still retired.
    if (const auto* args = dynamic_cast<const ProvisioningEventArgs*>(record->eventArgs.get()))
        onProvisioningEvent(*args);
    retirePendingEvent(timer);
}

// The type serves the log only; what is raised is the event stored with the timer.
void KrVisualVoicemailClientTestHelper::triggerVoicemailServerConnectionEvent(
    TimerId timer, Enums::VoicemailServerConnectionEventType type)
{
    giveUpTurn();
    Log::debug(P + "triggerVoicemailServerConnectionEvent: eventType = " +
               Translate::VoicemailServerConnectionEventTypeToString(type));
    PendingTestEvent* record = getPendingEvent(timer);
    if (!record)
        return;
    if (const auto* args = dynamic_cast<const VoicemailServerConnectionEventArgs*>(record->eventArgs.get()))
        onVoicemailServerConnectionEvent(*args);
    retirePendingEvent(timer);
}

// The attachment's content Id is looked up as the Id of its owner, a greeting if the record's flag
// is set, else a voicemail. The event is raised only if the owner exists and the client took the
// attachment. The type is only logged.
void KrVisualVoicemailClientTestHelper::triggerVoicemailMessageManagementAttachment(
    TimerId timer, VoicemailMessageManagementType type)
{
    const std::string p = P + "triggerVoicemailMessageManagementAttachment: ";
    const TriggerTurn trigger(*this);
    Log::debug(p + "type = " + Translate::VoicemailMessageManagementTypeToString(type));
    PendingTestEvent* record = getPendingEvent(timer);
    if (!record)
        return;
    const auto* args = dynamic_cast<const VoicemailManagementAttachmentEventArgs*>(record->eventArgs.get());
    if (args) {
        const Data::KrAttachment a = args->getAttachment();
        Log::debug(p + "vza = " + a.toString());
        const std::string owner = record->flag ? "greeting" : "voicemail";
        bool ownerFound = false;
        if (record->flag) {
            std::unique_ptr<Data::KrGreeting> greeting;
            ownerFound = client.findTestGreeting(a.getContentId(), greeting);
        } else {
            std::unique_ptr<Data::KrVoicemail> voicemail;
            ownerFound = client.findTestVoicemail(a.getContentId(), voicemail);
        }
        if (!ownerFound)
            Log::warn(p + "Unable to add attachment for " + owner + ", content Id not found = " + a.getContentId());
        else if (client.addTestAttachment(a))
            onMessageManagementAttachmentEvent(*args);
        else
            Log::warn(p + "Unable to add attachment for " + owner);
    }
    retirePendingEvent(timer);
}

// Called by the greeting and voicemail triggers for attachments that went along with a deletion.
// An attachment lacking an Id, path or filename is passed over without a log entry, and a file
// that couldn't be deleted raises no event.
void KrVisualVoicemailClientTestHelper::deleteAttachmentAndRaise(const std::string& trigger,
                                                                 const Data::KrAttachment& attachment)
{
    if (attachment.getId().empty() || attachment.getPath().empty() || attachment.getFilename().empty())
        return;
    if (client.deleteAttachmentFile(attachment))
        onMessageManagementAttachmentEvent(
            VoicemailManagementAttachmentEventArgs(VoicemailMessageManagementType::Delete, attachment));
    else
        Log::warn(P + trigger + ": attachment file not deleted = " + attachment.toString());
}

// One change to a greeting can touch others and their attachments, so the client returns a list of
// changes, and each relevant one becomes an event.
void KrVisualVoicemailClientTestHelper::triggerVoicemailMessageManagementGreeting(
    TimerId timer, VoicemailMessageManagementType type)
{
    const std::string name = "triggerVoicemailMessageManagementGreeting";
    const std::string p = P + name + ": ";
    const TriggerTurn trigger(*this);
    Log::debug(p + "type = " + Translate::VoicemailMessageManagementTypeToString(type));
    PendingTestEvent* record = getPendingEvent(timer);
    if (!record)
        return;
    const auto* scheduled = dynamic_cast<const VoicemailManagementGreetingEventArgs*>(record->eventArgs.get());
    if (!scheduled) {
        retirePendingEvent(timer);
        return;
    }
    // A copy, so the new time doesn't reach the stored arguments. Add and Delete raise those as
    // they were scheduled; Update raises this copy.
    Data::KrGreeting g = scheduled->getGreeting();
    const std::uint64_t now = nowSecs();
    g.setUpdateTimeSecs(now);
    Log::debug(p + "g = " + g.toString());
    const auto raise = [this](VoicemailMessageManagementType kind, const Data::KrGreeting& greeting) {
        onVoicemailManagementGreetingEvent(VoicemailManagementGreetingEventArgs(kind, greeting));
    };

    if (type == VoicemailMessageManagementType::Add) {
        const std::vector<TestDbChange> changes = client.addTestGreeting(g, record->flag);
        if (changes.empty()) {
            Log::warn(p + "Unable to add greeting, Id = " + g.getId());
        } else {
            // The Add event waits until the loop is over, so it follows the events for the side
            // effects. Example: changes of added, updated, attachment deleted raise Update,
            // attachment Delete, then Add. Several added entries still give one Add.
            bool added = false;
            for (const TestDbChange& change : changes) {
                if (change.greetingAdded)
                    added = true;
                else if (change.greetingUpdated)
                    raise(VoicemailMessageManagementType::Update, change.greeting);
                else if (change.greetingDeleted)
                    raise(VoicemailMessageManagementType::Delete, change.greeting);
                else if (change.attachmentDeleted)
                    deleteAttachmentAndRaise(name, change.attachment);
            }
            if (added)
                onVoicemailManagementGreetingEvent(*scheduled);
        }
    } else if (type == VoicemailMessageManagementType::Update) {
        std::unique_ptr<Data::KrGreeting> stored;
        if (!client.findTestGreeting(g.getId(), stored)) {
            Log::warn(p + "Unable to update greeting, Id not found =  = " + g.getId());
        } else {
            Log::debug(p + "existsG = " + stored->toString());
            // Only a step from inactive to active counts as an update. A stored active greeting
            // with an inactive one scheduled, or two with equal flags, ends in the warning below.
            if (!stored->getActiveFlag() && g.getActiveFlag()) {
                const std::vector<TestDbChange> changes = client.setTestGreetingActive(g.getId(), true, now);
                if (changes.empty())
                    Log::warn(p + "Unable to update greeting, Id = " + g.getId());
                for (const TestDbChange& change : changes) {
                    if (!change.greetingUpdated)
                        continue;
                    // Example: if "b" is made active and the changes name "a" and "b", "a" is
                    // raised as the client returned it, and "b" as the scheduled greeting with the
                    // new time.
                    if (change.greeting.getId() != g.getId()) {
                        raise(VoicemailMessageManagementType::Update, change.greeting);
                    } else {
                        Log::debug(p + "g2 = " + g.toString());
                        auto refreshed =
                            std::make_unique<VoicemailManagementGreetingEventArgs>(VoicemailMessageManagementType::Update, g);
                        // The handlers get a copy of their own, so the event doesn't depend on how
                        // long the record lives.
                        const VoicemailManagementGreetingEventArgs copy = *refreshed;
                        // This destroys the arguments that scheduled points to, hence the null on
                        // the next line. g is a separate object and stays valid.
                        record->eventArgs = std::move(refreshed);
                        scheduled = nullptr;
                        onVoicemailManagementGreetingEvent(copy);
                    }
                }
            } else {
                Log::warn(p + "Unable to update greeting, nothing updated =  = " + g.getId());
            }
        }
    } else if (type == VoicemailMessageManagementType::Delete) {
        const std::vector<TestDbChange> changes = client.deleteTestGreeting(g.getId());
        if (changes.empty()) {
            Log::warn(p + "Unable to delete greeting, Id = " + g.getId());
        } else {
            // As with Add, the greeting's own Delete event comes after those for other greetings
            // and attachments.
            bool deleted = false;
            for (const TestDbChange& change : changes) {
                if (change.greetingUpdated)
                    raise(VoicemailMessageManagementType::Update, change.greeting);
                else if (change.greetingDeleted)
                    deleted = true;
                else if (change.attachmentDeleted)
                    deleteAttachmentAndRaise(name, change.attachment);
            }
            if (deleted)
                onVoicemailManagementGreetingEvent(*scheduled);
        }
    }
    retirePendingEvent(timer);
}

// Update and Delete are acted on here; another type just retires the record. Unlike a greeting's
// Delete, a voicemail's carries the new update time, because both kinds raise v.
void KrVisualVoicemailClientTestHelper::triggerVoicemailMessageManagementVoicemail(
    TimerId timer, VoicemailMessageManagementType type)
{
    const std::string name = "triggerVoicemailMessageManagementVoicemail";
    const std::string p = P + name + ": ";
    const TriggerTurn trigger(*this);
    Log::debug(p + "type = " + Translate::VoicemailMessageManagementTypeToString(type));
    PendingTestEvent* record = getPendingEvent(timer);
    if (!record)
        return;
    const auto* scheduled = dynamic_cast<const VoicemailManagementMessageEventArgs*>(record->eventArgs.get());
    if (!scheduled) {
        retirePendingEvent(timer);
        return;
    }
    Data::KrVoicemail v = scheduled->getVoicemail();
    const std::uint64_t now = nowSecs();
    v.setUpdateTimeSecs(now);
    Log::debug(p + "vm = " + v.toString());
    // Replaces the record's arguments by an event of the kind carrying v, and raises it.
    const auto raiseRefreshed = [&](VoicemailMessageManagementType kind) {
        Log::debug(p + "vm2 = " + v.toString());
        auto refreshed = std::make_unique<VoicemailManagementMessageEventArgs>(kind, v);
        const VoicemailManagementMessageEventArgs copy = *refreshed;
        record->eventArgs = std::move(refreshed);
        onVoicemailManagementMessageEvent(copy);
    };

    if (type == VoicemailMessageManagementType::Update) {
        std::unique_ptr<Data::KrVoicemail> stored;
        if (!client.findTestVoicemail(v.getId(), stored)) {
            Log::warn(p + "Unable to update voicemail message, Id not found =  = " + v.getId());
        } else {
            Log::debug(p + "existingVm = " + stored->toString());
            bool updated = false;
            // Tells "nothing to change" from "the client didn't update", so that just one of the
            // two warnings is logged.
            bool attempted = true;
            // Going from unseen to seen comes first, and the transcription is then not stored by
            // this trigger. Going from seen to unseen isn't a change; such an event is judged by
            // its transcription alone.
            if (stored->isUnseenFlag() && !v.isUnseenFlag()) {
                updated = client.setTestVoicemailUnseenFlag(v.getId(), false, now);
            } else if (stored->getTranscriptionState() == v.getTranscriptionState() &&
                       stored->getTranscriptionResult() == v.getTranscriptionResult() &&
                       (stored->getTranscriptionText() == v.getTranscriptionText() ||
                        stored->getTranscriptionText().empty() || v.getTranscriptionText().empty())) {
                Log::warn(p + "Unable to update voicemail message, nothing updated =  = " + v.getId());
                attempted = false;
            } else {
                updated = client.setTestVoicemailTranscription(v.getId(), v.getTranscriptionState(),
                                                               v.getTranscriptionResult(), v.getTranscriptionText(),
                                                               now);
            }
            if (attempted && updated)
                raiseRefreshed(VoicemailMessageManagementType::Update);
            else if (attempted)
                Log::warn(p + "Unable to update voicemail message, Id not found on update = " + v.getId());
        }
    } else if (type == VoicemailMessageManagementType::Delete) {
        const std::vector<TestDbChange> changes = client.deleteTestVoicemail(v.getId());
        if (changes.empty())
            Log::warn(p + "Unable to delete voicemail message, Id = " + v.getId());
        // Events are raised in the order of the changes; the voicemail's own Delete isn't held
        // back to the end as a greeting's is.
        for (const TestDbChange& change : changes) {
            if (change.voicemailDeleted)
                raiseRefreshed(VoicemailMessageManagementType::Delete);
            else if (change.attachmentDeleted)
                deleteAttachmentAndRaise(name, change.attachment);
        }
    }
    retirePendingEvent(timer);
}

} // namespace KorvelVisualVoicemail
