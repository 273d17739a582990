#pragma once

#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <list>
#include <set>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace KorvelVisualVoicemail {

class KrVisualVoicemailClientTest;

// The simulated client's event helper. Every scheduled event waits in one time-ordered queue, so no
// thread is held while it waits and any number may be pending; when an event's delay has passed,
// the timer thread starts its trigger on a thread of its own (ties started in scheduling order), so
// a slow trigger holds back no other event. A trigger applies the change to the
// client's test database and raises the event through the base, which delivers it to the host on a
// thread of its own. Destruction drops every event that has not fired, waits for the triggers that
// are running and refuses scheduling from then on.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientTestHelper : public KrVisualVoicemailClientBase {
public:
    // Identifies one scheduled event (its timer).
    using TimerId = std::uint64_t;
    using TimerCallback = std::function<void(TimerId)>;

    // The record of one scheduled event, kept until its trigger retires it.
    struct PendingTestEvent {
        TimerCallback callback;
        std::unique_ptr<Events::EventArgsBase> eventArgs;
        // Greeting Add: replace greetings of the same type; attachment Add: the owner is a greeting.
        bool flag = false;
    };

    explicit KrVisualVoicemailClientTestHelper(KrVisualVoicemailClientTest& client);
    ~KrVisualVoicemailClientTestHelper() override;

    std::string getClientTypeName() const override;
    Data::StatusConfig getStatusConfig() override;

    // Drops every pending event unfired, waits for the running triggers and refuses scheduling.
    void stop();

    // Enters the event and starts its timer: the callback runs once, delayMs after now (at once for
    // 0 or less) on a trigger thread of its own, never inside this call. False (event dropped) once stopped.
    bool schedule(std::int32_t delayMs, TimerCallback callback, std::unique_ptr<Events::EventArgsBase> eventArgs,
                  bool flag);

    void addPendingEvent(TimerId timer, TimerCallback callback, std::unique_ptr<Events::EventArgsBase> eventArgs,
                         bool flag);
    // The timer's record, null when it has none.
    PendingTestEvent* getPendingEvent(TimerId timer);
    void retirePendingEvent(TimerId timer);
    std::size_t pendingEventCount() const;

    void triggerProvisioning(TimerId timer, Enums::ProvisioningState state);
    void triggerVoicemailMessageManagementGreeting(TimerId timer, Enums::VoicemailMessageManagementType type);
    void triggerVoicemailMessageManagementVoicemail(TimerId timer, Enums::VoicemailMessageManagementType type);
    void triggerVoicemailMessageManagementAttachment(TimerId timer, Enums::VoicemailMessageManagementType type);
    void triggerVoicemailServerConnectionEvent(TimerId timer, Enums::VoicemailServerConnectionEventType type);

private:
    using Clock = std::chrono::steady_clock;

    void timerLoop();
    // Runs the trigger on a thread of its own, joining the trigger threads that have ended.
    void startTrigger(TimerId timer, TimerCallback callback);
    // Removes the attachment's file and raises its Delete event, or warns with the trigger's text.
    void deleteAttachmentAndRaise(const std::string& trigger, const Data::KrAttachment& attachment);

    KrVisualVoicemailClientTest& client;

    std::map<TimerId, std::unique_ptr<PendingTestEvent>> pendingEvents;
    mutable std::mutex pendingMutex;
    std::mutex triggerMutex;

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::multimap<Clock::time_point, TimerId> queue;
    TimerId nextTimerId = 1;
    bool stopping = false;
    // The trigger threads started so far, each with the flag it sets when its trigger has ended;
    // the ended ones are joined as new ones start, the rest by stop().
    struct Trigger {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::mutex triggersMutex;
    std::list<Trigger> triggers;

    // The triggers that change records take the trigger mutex in the order they were started (a
    // greeting's Add before its attachment's): each trigger thread has a turn, and one that changes
    // no record gives it up at once, so it neither waits for nor holds back the others.
    class TriggerTurn {
    public:
        explicit TriggerTurn(KrVisualVoicemailClientTestHelper& helper);
        ~TriggerTurn();
        TriggerTurn(const TriggerTurn&) = delete;
        TriggerTurn& operator=(const TriggerTurn&) = delete;

    private:
        KrVisualVoicemailClientTestHelper& helper;
    };
    // Ends the calling trigger's turn (again is nothing).
    void giveUpTurn();
    static constexpr std::uint64_t NoTurn = ~std::uint64_t{0};
    static thread_local std::uint64_t currentTurn;
    std::uint64_t nextTurn = 0; // under triggersMutex
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    std::uint64_t servingTurn = 0;
    std::set<std::uint64_t> finishedTurns;
    std::thread timerThread;
};

} // namespace KorvelVisualVoicemail
