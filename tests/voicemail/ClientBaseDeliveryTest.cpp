// How the client base delivers events: one new thread per event, one listener per kind, listeners
// that throw, and the base deleted while deliveries are still under way.
#include "voicemail/api/KrVisualVoicemailClientBase.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Events;
using namespace std::chrono_literals;
using Enums::LogLevel;
using Enums::ProvisioningState;
using Enums::VoicemailMessageManagementType;
using Enums::VoicemailServerConnectionEventType;

namespace {

// The least a concrete client needs. The name returned here becomes part of the log prefix, which
// is why the expected lines below start with "KrVisualVoicemailClientTest::".
class TestBase : public KrVisualVoicemailClientBase {
public:
    std::string getClientTypeName() const override { return "Test"; }
    Data::StatusConfig getStatusConfig() override { return {}; }
};

// Every call a listener received: which handler, the payload's text and the thread it ran on.
struct Call {
    std::string handler;
    // Kept as text because the handlers get the arguments by reference and the test reads them
    // from another thread after the handler may have returned.
    std::string args;
    std::thread::id thread;
};

// A host listener of all three kinds, keeping every call.
class Listener : public IProvisioning, public IVoicemailServerConnection, public IVoicemailManagement {
public:
    void handleProvisioningEvent(const void*, ProvisioningEventArgs& args) override
    {
        record("provisioning", args.toString());
    }
    void handleVoicemailServerConnectionEvent(const void*, VoicemailServerConnectionEventArgs& args) override
    {
        record("server", args.toString());
    }
    void handleVoicemailMessageEvent(const void*, VoicemailManagementMessageEventArgs& args) override
    {
        record("message", args.toString());
    }
    void handleVoicemailGreetingEvent(const void*, VoicemailManagementGreetingEventArgs& args) override
    {
        record("greeting", args.toString());
    }
    void handleVoicemailAttachmentEvent(const void*, VoicemailManagementAttachmentEventArgs& args) override
    {
        record("attachment", args.toString());
    }

    // The count covers all calls since the listener was made, whatever their kind, so tests that
    // raise several events wait for a running total. More calls than asked for also satisfy the
    // wait; a test that needs an exact number checks it separately.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return calls.size() >= count; });
    }
    // Returns a copy, so the caller can go through it without the lock while further deliveries
    // append.
    std::vector<Call> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    std::size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls.size();
    }

    // Runs inside each handler from the next call on, after the call is kept; may throw or block.
    void setOnCall(std::function<void(const std::string& handler)> hook)
    {
        std::lock_guard<std::mutex> lock(mutex);
        onCall = std::move(hook);
    }

private:
    void record(const std::string& handler, const std::string& args)
    {
        // The hook is copied under the lock but called after it is released. It may block for
        // long, as in EventsAreDeliveredConcurrently, and a call made with the lock held would
        // keep other handlers from recording and the test from reading. The copy also stays valid
        // when setOnCall replaces the hook meanwhile.
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded before the hook runs, so a call whose hook throws or blocks is counted as
            // well.
            calls.push_back({handler, args, std::this_thread::get_id()});
            hook = onCall;
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
        if (hook)
            hook(handler);
    }

    std::function<void(const std::string& handler)> onCall;

    // Guards onCall and calls, which delivery threads and the test thread use at the same time.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
};

const Data::KrAttachment Attachment("VA_1_a", "/att", "VA_1_a_Audio.amr", "audio/amr", 10, "VM_1_v");
const Data::KrVoicemail Voicemail("VM_1_v");
const Data::KrGreeting Greeting("VG_1_g");

VoicemailManagementAttachmentEventArgs attachmentArgs()
{
    return VoicemailManagementAttachmentEventArgs(VoicemailMessageManagementType::Add, Attachment);
}

// The order of the members matters. The log capture exists before the base, so it sees the
// constructor's line, and the base is destroyed first, while the listener and the log it delivers
// to are still there.
class ClientBaseDelivery : public ::testing::Test {
protected:
    VoiceTest::VoicemailLogCapture log;
    Listener listener;
    std::unique_ptr<TestBase> base = std::make_unique<TestBase>();

    void registerAll(Listener& l)
    {
        base->registerProvisioningEvents(&l);
        base->registerVoicemailServerConnectionEvents(&l);
        base->registerVoicemailManagementEvents(&l);
    }
    // Waits for the line and tells whether it arrived at the level.
    bool logged(LogLevel level, const std::string& text)
    {
        // Waiting is needed because delivery lines are written by another thread. The first line
        // with exactly this text decides: if it has a different level the result is false, even if
        // a later one would match.
        if (!log.recorder.waitFor(text))
            return false;
        for (const auto& line : log.recorder.lines())
            if (line.text == text)
                return line.level == level;
        return false;
    }
};

} // namespace

TEST_F(ClientBaseDelivery, EachDispatchReachesItsHandlersOnAThreadOfItsOwn)
{
    registerAll(listener);
    // All expected lines share this prefix. The number in brackets after the method name is 1 with
    // a listener registered and 0 without one, as WithoutAListenerTheEventIsOnlyLogged shows.
    const std::string p = "KrVisualVoicemailClientTest::";
    const std::string attText = attachmentArgs().toString();
    const std::string vmText = VoicemailManagementMessageEventArgs(VoicemailMessageManagementType::Add, Voicemail).toString();
    const std::string gText = VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Update, Greeting).toString();

    struct Case {
        std::function<void()> dispatch;
        // Expected handlers in the order of their calls. A combined event has two, which must run
        // one after the other on the same thread.
        std::vector<std::string> handlers;
        std::vector<std::string> lines; // Info first, then the Debug lines of the delivery
    };
    const Case cases[] = {
        {[&] { base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Provisioned)); },
         {"provisioning"},
         {p + "onProvisioningEvent[1] args = [provisioningState=Provisioned]",
          p + "onProvisioningEvent: about to notify, args = [provisioningState=Provisioned]",
          p + "onProvisioningEvent: done notify"}},
        {[&] {
             base->onVoicemailServerConnectionEvent(
                 VoicemailServerConnectionEventArgs(VoicemailServerConnectionEventType::SyncEnd));
         },
         {"server"},
         {p + "onVoicemailServerConnectionEvent[1] args = [voicemailServerConnectionEvent=SyncEnd]"
              "[voicemailServerTask=Unknown]",
          p + "onVoicemailServerConnectionEvent: about to notify, args = [voicemailServerConnectionEvent=SyncEnd]"
              "[voicemailServerTask=Unknown]",
          p + "onVoicemailServerConnectionEvent: done notify"}},
        {[&] {
             base->onVoicemailManagementMessageEvent(
                 VoicemailManagementMessageEventArgs(VoicemailMessageManagementType::Add, Voicemail));
         },
         {"message"},
         {p + "onVoicemailManagementMessageEvent[1] args = " + vmText,
          p + "onVoicemailManagementMessageEvent: about to notify, args = " + vmText,
          p + "onVoicemailManagementMessageEvent: done notify"}},
        {[&] {
             base->onVoicemailManagementGreetingEvent(
                 VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Update, Greeting));
         },
         {"greeting"},
         {p + "onVoicemailManagementGreetingEvent[1] args = " + gText,
          p + "onVoicemailManagementGreetingEvent: about to notify, args = " + gText,
          p + "onVoicemailManagementGreetingEvent: done notify"}},
        {[&] { base->onMessageManagementAttachmentEvent(attachmentArgs()); },
         {"attachment"},
         {p + "onMessageManagementAttachmentEvent[1] args = " + attText,
          p + "onMessageManagementAttachmentEvent: about to notify, args = " + attText,
          p + "onMessageManagementAttachmentEvent: done notify"}},
        {[&] {
             // A combined event writes one Info line with both payloads, then an "about to notify"
             // and a "done notify" line for each half.
             base->onVoicemailManagementMessageAttachmentEvent(
                 VoicemailManagementMessageEventArgs(VoicemailMessageManagementType::Add, Voicemail), attachmentArgs());
         },
         {"message", "attachment"},
         {p + "onVoicemailManagementMessageAttachmentEvent[1] vmArgs = " + vmText + ", attArgs = " + attText,
          p + "onVoicemailManagementMessageAttachmentEvent: about to notify message, vmArgs = " + vmText,
          p + "onVoicemailManagementMessageAttachmentEvent: done notify message",
          p + "onVoicemailManagementMessageAttachmentEvent: about to notify attachment, attArgs = " + attText,
          p + "onVoicemailManagementMessageAttachmentEvent: done notify attachment"}},
        {[&] {
             base->onVoicemailManagementGreetingAttachmentEvent(
                 VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Update, Greeting),
                 attachmentArgs());
         },
         {"greeting", "attachment"},
         {p + "onVoicemailManagementGreetingAttachmentEvent[1] gArgs = " + gText + ", attArgs = " + attText,
          p + "onVoicemailManagementGreetingAttachmentEvent: about to notify greeting, gArgs = " + gText,
          p + "onVoicemailManagementGreetingAttachmentEvent: done notify greeting",
          p + "onVoicemailManagementGreetingAttachmentEvent: about to notify attachment, attArgs = " + attText,
          p + "onVoicemailManagementGreetingAttachmentEvent: done notify attachment"}},
    };

    // A running total, since the listener keeps its calls from case to case. The five single
    // events bring it to 5 and the first combined event to 7, so that event's calls start at index
    // 7 - 2 = 5.
    std::size_t expectedCalls = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lines.front());
        test.dispatch();
        expectedCalls += test.handlers.size();
        ASSERT_TRUE(listener.waitForCalls(expectedCalls));
        const std::vector<Call> calls = listener.all();
        // waitForCalls accepts surplus calls, so the exact size is checked as well before the
        // indexes below are used.
        ASSERT_EQ(calls.size(), expectedCalls);
        for (std::size_t i = 0; i < test.handlers.size(); ++i) {
            const Call& call = calls[expectedCalls - test.handlers.size() + i];
            EXPECT_EQ(call.handler, test.handlers[i]);
            EXPECT_NE(call.thread, std::this_thread::get_id());
            // Both halves of a combined event run on one thread, in order.
            EXPECT_EQ(call.thread, calls[expectedCalls - test.handlers.size()].thread);
        }
        // The handler's call is recorded before the "done notify" line is written, so that line
        // may still be on its way here; logged() waits for it.
        EXPECT_TRUE(logged(LogLevel::Info, test.lines[0]));
        for (std::size_t i = 1; i < test.lines.size(); ++i)
            EXPECT_TRUE(logged(LogLevel::Debug, test.lines[i])) << test.lines[i];
    }
}

TEST_F(ClientBaseDelivery, EventsAreDeliveredConcurrently)
{
    // The provisioning handler waits for a server-connection event raised after it: with one
    // delivery queue or thread the wait could never end.
    registerAll(listener);
    std::promise<void> serverCalled;
    std::atomic<bool> sawServer{false};
    // The server call fulfils the promise and the provisioning call waits for it. Each event is
    // raised once, as the promise can be set, and its future taken, only once.
    listener.setOnCall([&](const std::string& handler) {
        if (handler == "server")
            serverCalled.set_value();
        else if (handler == "provisioning")
            sawServer = serverCalled.get_future().wait_for(60s) == std::future_status::ready;
    });
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Provisioned));
    // Makes sure the provisioning handler has been entered before the second event is raised. This
    // fixes the order of the recorded calls: index 0 is provisioning, index 1 the server
    // connection.
    ASSERT_TRUE(listener.waitForCalls(1));
    base->onVoicemailServerConnectionEvent(
        VoicemailServerConnectionEventArgs(VoicemailServerConnectionEventType::SynchBegin));
    // This line follows the return of the provisioning handler, so sawServer has its final value
    // when it is read below. The server call was recorded before it fulfilled the promise, so both
    // calls are in the list by then.
    ASSERT_TRUE(log.recorder.waitFor("KrVisualVoicemailClientTest::onProvisioningEvent: done notify"));
    EXPECT_TRUE(sawServer);
    const std::vector<Call> calls = listener.all();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].thread, calls[1].thread);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST_F(ClientBaseDelivery, WithoutAListenerTheEventIsOnlyLogged)
{
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Unknown));
    base->onVoicemailManagementGreetingAttachmentEvent(
        VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Add, Greeting), attachmentArgs());
    EXPECT_TRUE(logged(LogLevel::Info,
                       "KrVisualVoicemailClientTest::onProvisioningEvent[0] args = [provisioningState=Unknown]"));
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::onVoicemailManagementGreetingAttachmentEvent[0] gArgs = "));
    // An absent line cannot be waited for, so a stray delivery gets a short time to show itself
    // before the log is searched.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(log.contains("about to notify"));
    EXPECT_EQ(listener.count(), 0u);
}

TEST_F(ClientBaseDelivery, OneListenerPerKindAndOnlyTheRegisteredOneCanBeUnregistered)
{
    Listener second;
    base->registerProvisioningEvents(&listener);
    base->registerProvisioningEvents(&second);   // ignored: one is registered
    base->unregisterProvisioningEvents(&second); // not the registered one: changes nothing
    EXPECT_TRUE(base->isProvisioningEventsRegistered());
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::SubscriberNew));
    // The first listener gets the event, which shows that neither the second registration nor the
    // unregistration of a listener that was not registered took its place.
    ASSERT_TRUE(listener.waitForCalls(1));

    // A later registration must not make the first listener a second receiver.
    base->registerProvisioningEvents(&second);
    // The second listener is turned away again because the first still holds the place. Delivery
    // to both would leave the second with more than the single call checked at the end.
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Provisioned));
    ASSERT_TRUE(listener.waitForCalls(2));

    // Frees the place. The next event finds no listener and logs [0], and only then does
    // registering the second listener take effect.
    base->unregisterProvisioningEvents(&listener);
    EXPECT_FALSE(base->isProvisioningEventsRegistered());
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::ServiceDisabled));
    EXPECT_TRUE(log.contains("onProvisioningEvent[0] args = [provisioningState=ServiceDisabled]"));

    base->registerProvisioningEvents(&second);
    base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::SubscriberBlocked));
    ASSERT_TRUE(second.waitForCalls(1));
    // Leaves time for a wrong third call to the first listener. It must stay at two calls, from
    // SubscriberNew and Provisioned, while the second has just the one from SubscriberBlocked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(listener.count(), 2u);
    ASSERT_EQ(second.count(), 1u);
    EXPECT_EQ(second.all()[0].args, "[provisioningState=SubscriberBlocked]");

    // The kinds are independent, and a null listener registers nothing.
    base->registerVoicemailManagementEvents(nullptr);
    EXPECT_FALSE(base->isVoicemailManagementEventsRegistered());
    // Provisioning has a listener at this point, yet the other two kinds still report none.
    EXPECT_FALSE(base->isVoicemailServerConnectionEventsRegistered());
}

TEST_F(ClientBaseDelivery, ThrowingListenersAreLoggedAndTheNextEventStillArrives)
{
    registerAll(listener);
    const std::string p = "KrVisualVoicemailClientTest::";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> onCall;
        std::function<void()> dispatch;
        // Number of handler calls the event causes, whether they throw or not. It is 2 for the
        // combined events because a failing first half does not stop the second.
        std::size_t calls;
        std::string errorLine;
    };
    // Shared by the two greeting cases, which differ only in what is thrown: a standard exception
    // adds its text to the log line, and anything else is logged as "unknown exception".
    const auto greetingEvent = [&] {
        base->onVoicemailManagementGreetingEvent(
            VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Add, Greeting));
    };
    // Each delivery runs on its own thread, where an exception that escaped the thread's function
    // would call std::terminate and end the whole test program. Several cases throw an int or a
    // string literal, which a handler for std::exception alone would miss.
    const Case cases[] = {
        {"provisioning, standard exception",
         [](const std::string&) { throw std::runtime_error("listener failure"); },
         [&] { base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Error)); }, 1,
         p + "onProvisioningEvent: exception caught, ignoring"},
        {"server connection, anything", [](const std::string&) { throw 42; },
         [&] {
             base->onVoicemailServerConnectionEvent(
                 VoicemailServerConnectionEventArgs(VoicemailServerConnectionEventType::Error));
         },
         1, p + "onVoicemailServerConnectionEvent: exception caught, ignoring"},
        {"greeting, standard exception names its text",
         [](const std::string&) { throw std::logic_error("no greeting"); }, greetingEvent, 1,
         p + "onVoicemailManagementGreetingEvent: exception caught, ignoring: no greeting"},
        {"greeting, anything else must not end the process", [](const std::string&) { throw 7; }, greetingEvent, 1,
         p + "onVoicemailManagementGreetingEvent: exception caught, ignoring: unknown exception"},
        {"message half of a combined event",
         [](const std::string& handler) {
             // Only the message half throws. The attachment half must still arrive and finish,
             // which the checks after the loop confirm.
             if (handler == "message")
                 throw std::runtime_error("message failure");
         },
         [&] {
             base->onVoicemailManagementMessageAttachmentEvent(
                 VoicemailManagementMessageEventArgs(VoicemailMessageManagementType::Add, Voicemail),
                 attachmentArgs());
         },
         2, p + "onVoicemailManagementMessageAttachmentEvent: notify message exception caught, ignoring"},
        {"both halves of a combined event", [](const std::string&) { throw "text"; },
         [&] {
             base->onVoicemailManagementGreetingAttachmentEvent(
                 VoicemailManagementGreetingEventArgs(VoicemailMessageManagementType::Add, Greeting),
                 attachmentArgs());
         },
         2, p + "onVoicemailManagementGreetingAttachmentEvent: notify attachment exception caught, ignoring"},
    };
    // Runs over all cases, with one more call for the ordinary event after each. The first case
    // takes it to 1 and then 2; in total the cases make 8 calls and the 6 follow-up events bring
    // it to 14.
    std::size_t expected = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        listener.setOnCall(test.onCall);
        test.dispatch();
        expected += test.calls;
        ASSERT_TRUE(listener.waitForCalls(expected));
        EXPECT_TRUE(logged(LogLevel::Error, test.errorLine));
        // No "done" line for a failed step; the next event is delivered again.
        listener.setOnCall(nullptr);
        // Raised without a hook, so it shows that the failure before it left the listener
        // registered and delivery working.
        base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Provisioned));
        ASSERT_TRUE(listener.waitForCalls(++expected));
    }
    // The last case names only the attachment line as its error, so the failure of its greeting
    // half is checked here.
    EXPECT_TRUE(logged(LogLevel::Error, p + "onVoicemailManagementGreetingAttachmentEvent: notify greeting exception "
                                            "caught, ignoring"));
    // These two lines belong to the case in which only the message half threw: the attachment step
    // finished, and the message step never reported that it was done.
    EXPECT_TRUE(log.contains(p + "onVoicemailManagementMessageAttachmentEvent: done notify attachment"));
    EXPECT_FALSE(log.contains(p + "onVoicemailManagementMessageAttachmentEvent: done notify message"));
}

TEST_F(ClientBaseDelivery, DeletedWhileDeliveriesRun)
{
    // Many events in flight, some of whose threads start only after the deletion: deleting the base
    // waits for the handler that runs, no handler runs once the deletion has returned (so the host
    // may then drop its listener), and late threads still find their event object.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Made anew for each round so that it can be destroyed right after the checks, as a host
        // would do with its own listener once the base is gone.
        auto local = std::make_unique<Listener>();
        std::atomic<bool> deleted{false};
        std::atomic<int> callsAfterDeletion{0};
        std::atomic<int> running{0};
        // running shows whether a handler is still inside when the deletion returns, and
        // callsAfterDeletion counts handlers that start later. The 1 ms pause makes handlers last
        // long enough for the deletion to meet one of them.
        local->setOnCall([&](const std::string&) {
            ++running;
            if (deleted)
                ++callsAfterDeletion;
            std::this_thread::sleep_for(1ms);
            --running;
        });
        // In round 0 this also replaces the base made by the fixture; in later rounds the pointer
        // is already empty.
        base = std::make_unique<TestBase>();
        registerAll(*local);
        // Gives 300 events per round, each with its own thread, and up to 450 handler calls, as
        // the combined event makes two.
        for (int i = 0; i < 150; ++i) {
            base->onProvisioningEvent(ProvisioningEventArgs(ProvisioningState::Provisioned));
            base->onVoicemailManagementMessageAttachmentEvent(
                VoicemailManagementMessageEventArgs(VoicemailMessageManagementType::Add, Voicemail), attachmentArgs());
        }
        // Rounds 1, 5 and 9 wait until a handler has been entered, so the deletion starts with
        // deliveries under way. The other rounds delete at once, when many threads may not have
        // begun.
        if (round % 4 == 1) {
            ASSERT_TRUE(local->waitForCalls(1));
        }
        base.reset();
        // Set only after the deletion has returned. Handlers that run while reset() waits are
        // allowed and must not count as late.
        deleted = true;
        EXPECT_EQ(running.load(), 0);
        // The number of calls is compared across a pause of 50 ms, so a thread that still reached
        // the listener would show up here as well as in callsAfterDeletion.
        const std::size_t delivered = local->count();
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(callsAfterDeletion.load(), 0);
        EXPECT_EQ(local->count(), delivered);
        local.reset();
    }
    // The deliveries that found no listener end on their own; give them time before the next test.
    std::this_thread::sleep_for(100ms);
}

// Uses the event objects directly, without a client base. They allow several listeners, and the
// same one more than once, unlike the base with its single place for each kind.
TEST(VoicemailEventObjects, ListenersAreCalledOncePerRegistrationInOrderWithTheEventAsSender)
{
    Listener first;
    Listener second;
    ProvisioningEvent provisioning;
    provisioning.addListener(&first);
    provisioning.addListener(&second);
    provisioning.addListener(&first);
    provisioning.removeListener(nullptr); // not registered: nothing changes
    ProvisioningEventArgs args(ProvisioningState::Provisioned);
    // notify calls the listeners on the calling thread, so the counts can be read at once without
    // waiting. The listener registered twice gets two calls.
    provisioning.notify(args);
    EXPECT_EQ(first.count(), 2u);
    EXPECT_EQ(second.count(), 1u);
    EXPECT_EQ(first.all()[0].thread, std::this_thread::get_id()); // the event object itself is synchronous

    // Removes one of the two registrations only. The next notify therefore adds one call to each
    // listener, taking them from 2 and 1 to 3 and 2.
    provisioning.removeListener(&first);
    provisioning.notify(args);
    EXPECT_EQ(first.count(), 3u);
    EXPECT_EQ(second.count(), 2u);

    // One listener of the management kind answers all three events through its three handlers.
    VoicemailManagementEvent management;
    management.addListener(&second);
    VoicemailManagementMessageEventArgs message(VoicemailMessageManagementType::Delete, Voicemail);
    VoicemailManagementGreetingEventArgs greeting(VoicemailMessageManagementType::Add, Greeting);
    VoicemailManagementAttachmentEventArgs attachment = attachmentArgs();
    // Raised in an order of their own, so that the handler names below show which method led to
    // which handler.
    management.notifyGreeting(greeting);
    management.notifyAttachment(attachment);
    management.notifyMessage(message);
    management.removeListener(&second);
    management.notifyMessage(message);
    const std::vector<Call> calls = second.all();
    // Two provisioning calls from above and three management calls. The notifyMessage after the
    // removal adds none, so the management calls sit at indexes 2 to 4.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].handler, "greeting");
    EXPECT_EQ(calls[3].handler, "attachment");
    EXPECT_EQ(calls[4].handler, "message");
}

TEST_F(ClientBaseDelivery, ConstructionDestructionAndTheTestDatabase)
{
    // Can be found because the fixture starts capturing the log before it creates the base.
    EXPECT_TRUE(logged(LogLevel::Info, "KrMessagingClientBase::ctor:"));
    EXPECT_TRUE(base->getTestDbConfig().isNull());
    // The AutoPtr takes over the reference the new object starts with, so the count is 1 here and
    // any further reference is the base's.
    Poco::AutoPtr<Poco::Util::XMLConfiguration> config(new Poco::Util::XMLConfiguration());
    base->setTestDbConfig(config);
    EXPECT_EQ(base->getTestDbConfig().get(), config.get());
    // The pointer returned by getTestDbConfig() in the line above was a temporary, already
    // released, and does not add to this count.
    EXPECT_EQ(config->referenceCount(), 2); // here and in the base
    // Deleting the base must give up its reference but leave the configuration alive for its other
    // owner, hence a count of 1 and not a destroyed object.
    base.reset();
    EXPECT_EQ(config->referenceCount(), 1);
    EXPECT_TRUE(logged(LogLevel::Info, "KrMessagingClientBase::dtor:"));
}
