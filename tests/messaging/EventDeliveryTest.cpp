// How events reach the host: one thread per event, one listener per kind, listeners that throw,
// and deleting the client while deliveries and back-end requests are still under way.

#include "tests/messaging/ClientHost.h"

#include "messaging/api/Utils/Translate.h"
#include "tests/support/Gate.h"
#include "tests/support/RunTool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace MessagingTest {
namespace {

using KorvelMessaging::IKrMessagingClient;

class EventDelivery : public ::testing::Test {
protected:
    void SetUp() override { backEnd.answerAllOk("tok-1"); }

    QroBackEnd backEnd;
    Host host{&backEnd};
};

TEST_F(EventDelivery, WithoutListenerTheEventIsLoggedAndTheStateStillKept)
{
    IKrMessagingClient* client = host.create();
    client->unregisterProvisioningEvents(&host.provisioning);
    client->requestPin(Mdn, "Desk phone");
    ASSERT_TRUE(host.log.waitForContaining("KrMessagingClient::onProvisioningEvent[0] args = [provisioningState=StateSentPin]"));
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::StateSentPin);
    EXPECT_TRUE(host.provisioning.all().empty());
}

TEST_F(EventDelivery, OneListenerPerKindAndOnlyItCanBeUnregistered)
{
    IKrMessagingClient* client = host.create();
    ProvisioningRecorder second;
    client->registerProvisioningEvents(&second);  // ignored: one is registered
    client->unregisterProvisioningEvents(&second); // not the registered one: changes nothing
    client->requestPin(Mdn, "Desk phone");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
    EXPECT_TRUE(second.all().empty());

    client->unregisterProvisioningEvents(&host.provisioning);
    client->getLoginToken(Mdn, "1234");
    ASSERT_TRUE(host.log.waitForContaining("KrMessagingClient::onProvisioningEvent[0] args = [provisioningState=Provisioned]"));
    EXPECT_FALSE(host.provisioning.has(ProvisioningState::Provisioned));
    EXPECT_TRUE(second.all().empty());
}

TEST_F(EventDelivery, AThrowingListenerStillGetsTheNextEvent)
{
    host.provisioning.onEvent = [](const ProvisioningEvent& e) {
        if (e.state == ProvisioningState::StateRequestingPin)
            throw std::runtime_error("listener failure");
    };
    IKrMessagingClient* client = host.create();
    client->requestPin(Mdn, "Desk phone");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClient::onProvisioningEvent: exception caught, ignoring"));
    EXPECT_TRUE(host.provisioning.has(ProvisioningState::StateRequestingPin));
}

TEST_F(EventDelivery, DeletingTheClientWithDeliveriesAndRequestsUnderWay)
{
    // The back end holds its answer until the client is gone and the listener is slow: the client
    // is deleted in the middle of both. (A back end that merely slept could answer before the
    // deletion on a loaded machine, and the host would hear of it.)
    struct Answer {
        TestSupport::Gate gate;
        std::atomic<bool> ranOut{false};
        TestSupport::Gate given; // opened once the handler has its answer ready
    };
    auto answer = std::make_shared<Answer>(); // the handler may run after the test's own locals are gone
    backEnd.answer(QroBackEnd::PinPath, [answer](const TestSupport::HttpsRequest&) {
        answer->ranOut = !answer->gate.wait();
        TestSupport::HttpsResponse response = QroBackEnd::json(200, R"({"status":"OK"})");
        answer->given.open();
        return response;
    });
    std::atomic<int> inCallback{0};
    std::atomic<int> callsAfterDeletion{0};
    std::atomic<bool> deleted{false};
    // The first delivery lasts until the test goes to delete the client, so the deletion meets a
    // delivery under way however the threads are scheduled.
    TestSupport::Gate deletionBegins;
    host.provisioning.onEvent = [&](const ProvisioningEvent&) {
        ++inCallback;
        if (deleted)
            ++callsAfterDeletion;
        deletionBegins.wait();
        --inCallback;
    };
    IKrMessagingClient* client = host.create();
    client->requestPin(Mdn, "Desk phone");
    ASSERT_TRUE(host.provisioning.waitFor([](const auto& events) { return !events.empty(); }));

    const auto start = std::chrono::steady_clock::now();
    deletionBegins.open();
    host.destroy();
    deleted = true;
    // Deletion cut the wait for the back end short (after the request's grace period, well before
    // the transport's own 10-second time-out that waiting for it would take) and let the running
    // delivery finish first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_FALSE(answer->ranOut.load());
    EXPECT_EQ(inCallback.load(), 0);

    // The back end answers now; the request the deletion gave up reads that answer (or meets its
    // closed connection) and ends, and nobody may hear of it.
    answer->gate.open();
    ASSERT_TRUE(answer->given.wait());
    ASSERT_TRUE(backEnd.server().waitUntilNoConnection()) << "the given-up request ends";
    EXPECT_EQ(callsAfterDeletion.load(), 0);
    EXPECT_FALSE(host.provisioning.has(ProvisioningState::StateSentPin));

    // A new client starts from scratch.
    client = host.create();
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::Unprovisioned);
}

// Clients made and deleted one after the other, each deleted with its PIN request's events under
// way (or, every other round, delivered): each deletion lets a running delivery end first, no
// event reaches the host once its client is gone, and each new client starts from scratch.
TEST_F(EventDelivery, RepeatedCreateAndDeleteWithEventsInFlight)
{
    std::atomic<int> inCallback{0};
    std::atomic<int> callsAfterDeletion{0};
    std::atomic<bool> deleted{false};
    host.provisioning.onEvent = [&](const ProvisioningEvent&) {
        ++inCallback;
        if (deleted)
            ++callsAfterDeletion;
        --inCallback;
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        IKrMessagingClient* client = host.create();
        deleted = false;
        EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::Unprovisioned);
        client->requestPin(Mdn, "Desk phone");
        if (round % 2)
            host.provisioning.waitForState(ProvisioningState::StateSentPin);
        host.destroy();
        deleted = true;
        EXPECT_EQ(inCallback.load(), 0);
        EXPECT_EQ(callsAfterDeletion.load(), 0);
    }
    // A late delivery of the last round would show in a client made now too.
    IKrMessagingClient* client = host.create();
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(callsAfterDeletion.load(), 0);
}

TEST(EventDeliveryAtExit, ListenerReleasedAfterTheHostsExitReadsIntactTexts)
{
    // The host ends its process with exit() while its listener is blocked in a delivery; the listener
    // goes on only once exit() has destroyed the libraries' static data, then reads the texts.
    TestSupport::TempDir folder("tessel-exit-host");
    const std::string output = TestSupport::runTool("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                                                    std::string(TESSEL_MESSAGING_EXIT_HOST) + " " + folder.str() +
                                                    " 2>&1; echo \"exit code $?\"");
    std::string states;
    for (int state = 0; state <= static_cast<int>(ProvisioningState::UnprovisionError); ++state)
        states += (state ? "," : "") + KorvelMessaging::Utils::Translate::ProvisioningStateToString(
                                           static_cast<ProvisioningState>(state));
    // The first delivery to reach the listener blocks; each event has a thread of its own, so on a
    // loaded machine the PIN's answer may overtake the request's start.
    const auto blockedOn = [&](const char* state) {
        return output.find(std::string("texts after exit: [provisioningState=") + state + "][provisioningCode=Ok] | " +
                           states + "\n") != std::string::npos;
    };
    EXPECT_TRUE(blockedOn("StateRequestingPin") || blockedOn("StateSentPin")) << output;
    EXPECT_NE(output.find("exit handler done\nexit code 0\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

} // namespace
} // namespace MessagingTest
