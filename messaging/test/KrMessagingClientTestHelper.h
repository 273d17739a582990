#pragma once

#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Enums.h"
#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/KrMessagingClientBase.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KorvelMessaging {

class KrMessagingClientTest;

// A message's own time (when it was sent or arrived), for its place among a conversation's
// messages; its update time where it has none.
inline uint64_t messageTimeSecs(const Data::KrMessage& message)
{
    return message.getInitialTimeSecs() != 0 ? message.getInitialTimeSecs() : message.getUpdateTimeSecs();
}

// The simulated client's event source. Every scheduled event waits in one time-ordered queue (no
// thread is held while an event waits, so any number may be pending); a few worker threads take
// each event when its own delay has passed and run its trigger, which applies the event to the
// client's state or store and then raises it through the base, which delivers it to the host on a
// thread of its own. Destruction drops every pending event unfired, waits for the triggers that are
// running, and refuses scheduling from then on.
class KrMessagingClientTestHelper : public KrMessagingClientBase {
public:
    // Identifies one scheduled event (its timer).
    using TimerId = uint64_t;
    // Bound to one trigger and its constants; called with the timer that fired.
    using TimerCallback = std::function<void(TimerId)>;

    // The record of one scheduled event, kept until its trigger has finished with it.
    struct TimerVars {
        TimerCallback callback;
        std::unique_ptr<Events::EventArgsBase> eventArgs;
    };

    // Threads that run due triggers; triggers are short and never call the host.
    static constexpr unsigned WorkerCount = 4;

    explicit KrMessagingClientTestHelper(KrMessagingClientTest& client);
    ~KrMessagingClientTestHelper() override;

    std::string getName() const override { return "Test"; }

    // Drops every pending event unfired, waits for the triggers that are running (the client they
    // work on must still be whole) and refuses scheduling from then on.
    void stop();

    // Registers the event and starts its timer: the callback runs once, delayMs after now (at once
    // for 0 or less), on a worker thread, never inside this call. False when the helper is being
    // destroyed: the event is dropped.
    bool schedule(long delayMs, TimerCallback callback, std::unique_ptr<Events::EventArgsBase> eventArgs);

    void addTimer(TimerId timer, TimerCallback callback, Events::EventArgsBase* eventArgs);
    // The timer's record, null when it has none.
    TimerVars* getTimerVars(TimerId timer);
    // Drops the timer's record and its arguments; nothing when it has none.
    void removeTimer(TimerId timer);
    // Events scheduled and not yet finished by their trigger.
    size_t pendingTimerCount() const;

    // Timer callbacks: one trigger bound to its constants.
    TimerCallback endpointCallback(Enums::EndpointEventType type);
    TimerCallback attachmentCallback(Enums::MessageManagementType type);
    TimerCallback messageCallback(Enums::MessageManagementType type);
    TimerCallback messagingConnectionCallback(Enums::MessagingConnectionType type,
                                              Enums::MessagingConnectionState state);
    TimerCallback provisioningCallback(Enums::ProvisioningState state);
    TimerCallback sendMessageCallback(Enums::SendMessageState state);

    void triggerEndpoint(TimerId timer, Enums::EndpointEventType type);
    void triggerMessageManagementAttachment(TimerId timer, Enums::MessageManagementType type);
    void triggerMessageManagementMessage(TimerId timer, Enums::MessageManagementType type);
    void triggerMessagingConnection(TimerId timer, Enums::MessagingConnectionType type,
                                    Enums::MessagingConnectionState state);
    void triggerProvisioning(TimerId timer, Enums::ProvisioningState state);
    void triggerSendMessage(TimerId timer, Enums::SendMessageState state);

    // The recipients plus the sender when it is not among them, sorted byte-wise.
    static std::vector<std::string> getConversationEndpoints(std::string fromEndpoint,
                                                             std::vector<std::string> toEndpoints);

private:
    using Clock = std::chrono::steady_clock;

    void workerLoop();
    void fire(TimerId timer);
    void messageAdd(Events::MessageManagementMessageEventArgs& scheduled, TimerVars& vars,
                    Data::KrMessage& message, uint64_t now);
    void messageUpdate(Events::MessageManagementMessageEventArgs& scheduled, TimerVars& vars,
                       Data::KrMessage& message, uint64_t now);
    void messageDelete(Events::MessageManagementMessageEventArgs& scheduled, TimerVars& vars,
                       Data::KrMessage& message, uint64_t now);
    // Replaces the record's arguments by a new message event of the type carrying the message, and
    // raises it.
    void raiseRefreshed(TimerVars& vars, Enums::MessageManagementType type, const Data::KrMessage& message);
    void raiseConversation(Enums::MessageManagementType type, const Data::KrConversation& conversation);
    bool storeConversation(const Data::KrConversation& conversation);

    KrMessagingClientTest& client;

    std::map<TimerId, std::unique_ptr<TimerVars>> timers;
    mutable std::mutex timersMutex;
    std::mutex triggerMutex;

    // The timers that have not fired, by due time.
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::multimap<Clock::time_point, TimerId> queue;
    TimerId nextTimerId = 1;
    bool stopping = false;
    // Triggers run one at a time in the order their events fell due (ties: scheduling order), so
    // two events due together (Connecting and Connected with no delay) leave the later state.
    uint64_t nextTicket = 0;
    uint64_t servingTicket = 0;
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    std::vector<std::thread> workers;
};

} // namespace KorvelMessaging
