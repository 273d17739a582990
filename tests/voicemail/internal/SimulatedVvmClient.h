/*
 * Runs the simulated client for one test and turns what it reports into plain strings. A test
 * calls start() first, which creates the client and registers the recorder, and may then call
 * provision() to bring it to the Provisioned state. Event handlers format their arguments and
 * append them to one list under a mutex, since events can arrive on other threads; the test thread
 * waits on the list's size before it reads a copy. TearDown deletes the client before the
 * fixture's members go away, so the registered recorder outlives it.
 */
#pragma once

// The simulated voicemail client on a fresh attachment directory, with listeners that record what
// reaches the host and a capture of the library's log.

#include "tests/support/TempDir.h"
#include "tests/voicemail/VoicemailLogCapture.h"
#include "voicemail/api/Translate.h"
#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace SimulatedVvmTest {

using namespace KorvelVisualVoicemail;
using namespace std::chrono_literals;
using Enums::ConfigKey;
using Enums::GreetingType;
using Enums::ProvisioningState;
using Enums::VoicemailMessageManagementType;

// Every event that reaches the host, as "<kind> <type> <id or state>" texts in arrival order.
class EventRecorder : public Events::IVoicemailManagement,
                      public Events::IProvisioning,
                      public Events::IVoicemailServerConnection {
public:
    void handleVoicemailMessageEvent(const void*, Events::VoicemailManagementMessageEventArgs& args) override
    {
        add("voicemail " + type(args.getType()) + " " + args.getVoicemail().getId());
    }
    void handleVoicemailGreetingEvent(const void*, Events::VoicemailManagementGreetingEventArgs& args) override
    {
        add("greeting " + type(args.getType()) + " " + args.getGreeting().getId());
    }
    void handleVoicemailAttachmentEvent(const void*, Events::VoicemailManagementAttachmentEventArgs& args) override
    {
        add("attachment " + type(args.getType()) + " " + args.getAttachment().getId());
    }
    void handleProvisioningEvent(const void*, Events::ProvisioningEventArgs& args) override
    {
        add("provisioning " + Utils::Translate::ProvisioningStateToString(args.getProvisioningState()));
    }
    void handleVoicemailServerConnectionEvent(const void*, Events::VoicemailServerConnectionEventArgs& args) override
    {
        // The error part is added only when there is an error text, giving for example "connection
        // Error SyncServerMessageGreetings Error Text/Error Description"; a description without a
        // text is left out.
        add("connection " +
            Utils::Translate::VoicemailServerConnectionEventTypeToString(args.getVoicemailServerConnectionEventType()) +
            " " + Utils::Translate::ServerTaskToString(args.getVoicemailServerTask()) +
            (args.getErrorText().empty() ? "" : " " + args.getErrorText() + "/" + args.getErrorDescription()));
    }

    // Waits (generously: only a failure waits this long) until `count` events have arrived.
    bool waitForCount(std::size_t count, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The count is the total since the fixture was made, not the number of new events. The
        // condition is tested before sleeping, so events that came before the call count too, and
        // more than asked for also satisfies it.
        return changed.wait_for(lock, timeout, [&] { return events.size() >= count; });
    }
    std::vector<std::string> received() const
    {
        // Returns a copy made under the lock, so the caller can go through it while other threads
        // still append.
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }

private:
    static std::string type(VoicemailMessageManagementType value)
    {
        return Utils::Translate::VoicemailMessageManagementTypeToString(value);
    }
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(text);
        changed.notify_all();
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
};

inline void writeFile(const std::string& path, const std::string& content)
{
    // Binary mode keeps line ends as they are, so "#!AMR\n" is 6 bytes on every platform.
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Makes and deletes the process's simulated client; the attachment directory is fresh for each test.
class SimulatedVvm : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A test may have deleted the client itself, and deleting twice throws std::logic_error.
        if (KrVisualVoicemailClientTest::getInstance())
            KrVisualVoicemailClientTest::deleteInstance();
    }

    KrVisualVoicemailClientTest& start(const std::string& testConfiguration, bool withDirectory = true)
    {
        KrVisualVoicemailClientTest::ConfigMap map;
        // The simulated client reads its test configuration text from this key.
        map[ConfigKey::CertAuthLocation] = testConfiguration;
        if (withDirectory)
            map[ConfigKey::AttachmentDirectory] = dir.str();
        // With a client already present, getInstance returns that one, so a test must delete it
        // before calling start() again.
        client = KrVisualVoicemailClientTest::getInstance(map);
        client->registerProvisioningEvents(&events);
        client->registerVoicemailManagementEvents(&events);
        client->registerVoicemailServerConnectionEvents(&events);
        return *client;
    }

    // Hands the simulated STATUS text over and waits for its provisioning event.
    void provision(std::size_t eventsBefore = 0)
    {
        const auto result = client->submitSetIncomingMessageAsync("//KRWVVM:STATUSProvisioned").get();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(result.isConsumed());
        // The event can arrive after the future is ready, hence the wait. Pass the number of
        // events already recorded: with one recorded, provision(1) waits for the second.
        ASSERT_TRUE(events.waitForCount(eventsBefore + 1));
        ASSERT_EQ(client->getProvisioningState(), ProvisioningState::Provisioned);
    }

    VoiceTest::VoicemailLogCapture log{Enums::LogLevel::Verbose};
    TestSupport::TempDir dir{"tessel-simvvm"};
    EventRecorder events;
    // Not cleared by deleteInstance(), so a test that deletes the client must not use it
    // afterwards.
    KrVisualVoicemailClientTest* client = nullptr;
};

} // namespace SimulatedVvmTest
