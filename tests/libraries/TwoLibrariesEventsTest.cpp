// Both libraries carry the same event-object code. Loaded together, each delivers its own events to
// its own listeners and writes its delivery lines to its own logger.
#include "messaging/api/Utils/Logger.h"
#include "tests/support/LogRecorder.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"
#include "voicemail/api/Logger.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace KorvelVisualVoicemail;

namespace {

// Supplies just the two overrides the client base needs here. The type name "Test" matches the
// tail of KrVisualVoicemailClientTest in the log line the test waits for.
class VoicemailBase : public KrVisualVoicemailClientBase {
public:
    std::string getClientTypeName() const override { return "Test"; }
    Data::StatusConfig getStatusConfig() override { return {}; }
};

// Hands one event from the delivery thread to the test thread. State and thread id are written in
// the same locked section, so once waitForOne has returned true, thread is set as well, and the
// test can read it without the lock because it sends a single event.
class ProvisioningListener : public Events::IProvisioning {
public:
    void handleProvisioningEvent(const void*, Events::ProvisioningEventArgs& args) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(args.getProvisioningState());
        thread = std::this_thread::get_id();
        changed.notify_all();
    }
    bool waitForOne()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers an event that came before the wait began. After 60 seconds
        // without one the result is false.
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return !states.empty(); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Enums::ProvisioningState> states;
    std::thread::id thread;
};

} // namespace

TEST(TwoLibrariesEvents, VoicemailDeliveryLogsOnlyToTheVoicemailLogger)
{
    auto& messaging = KorvelMessaging::Utils::Logger::getInstance();
    auto& voicemail = Utils::Logger::getInstance();
    TestSupport::LogRecorder<KorvelMessaging::Library> messagingLines;
    TestSupport::LogRecorder<Library> voicemailLines;
    messaging.setLogLevel(KorvelMessaging::Enums::LogLevel::Debug);
    voicemail.setLogLevel(Enums::LogLevel::Debug);
    messaging.start(&messagingLines);
    voicemail.start(&voicemailLines);

    {
        // The inner block ends the client's life before the log checks, so that its destructor's
        // line can be awaited below.
        VoicemailBase base;
        ProvisioningListener listener;
        base.registerProvisioningEvents(&listener);
        base.onProvisioningEvent(Events::ProvisioningEventArgs(Enums::ProvisioningState::SubscriberNew));
        ASSERT_TRUE(listener.waitForOne());
        EXPECT_NE(listener.thread, std::this_thread::get_id());
        EXPECT_TRUE(voicemailLines.waitFor("KrVisualVoicemailClientTest::onProvisioningEvent: done notify"));
    }
    // Serves as an end marker: once it has arrived, the lines logged before it are in the snapshot
    // too, and finding no voicemail line there means something.
    messaging.fatal("messaging end");
    ASSERT_TRUE(messagingLines.waitFor("messaging end"));
    for (const std::string& text : messagingLines.texts())
        EXPECT_EQ(text.find("KrVisualVoicemailClient"), std::string::npos) << text;
    // The text names KrMessagingClientBase, yet it comes from the voicemail client's destructor
    // and is expected at the voicemail logger.
    EXPECT_TRUE(voicemailLines.waitFor("KrMessagingClientBase::dtor:"));

    // The loggers are reached by reference and outlive this test, while the recorders are locals,
    // so they are detached before they go out of scope.
    messaging.stop(&messagingLines);
    voicemail.stop(&voicemailLines);
    messaging.setLogLevel(KorvelMessaging::Enums::LogLevel::Info);
    voicemail.setLogLevel(Enums::LogLevel::Info);
}
