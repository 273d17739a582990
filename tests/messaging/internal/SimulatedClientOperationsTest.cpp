// The simulated client's operations as a host drives them: provisioning, connecting, typing,
// sending, deleting and marking read, queries, attachment content and thumbnails, with the events
// they raise followed on a timeline.

#include "tests/messaging/internal/SimulatedClient.h"

#include "messaging/api/Utils/Translate.h"
#include "messaging/qro/QroManager.h"
#include "tests/support/RunTool.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <thread>

namespace MessagingTest {
namespace {

using namespace KorvelMessaging;
using Data::KrAttachment;
using Data::KrConversation;
using Data::KrMessage;
using Enums::MessagingConnectionState;
using Enums::MessagingConnectionType;
using Enums::OrderByType;
using Enums::ProvisioningState;
using Enums::SendMessageState;
using Enums::TimestampType;
using Utils::Translate;
using Clock = std::chrono::steady_clock;

const std::string OwnMdn = "2125550100";
const std::string Alice = "2125550111";
const std::string Bob = "2125550122";
// As the upper end of a query window this value excludes no update time, so a window from 0 to
// Forever selects by conversation only.
constexpr uint64_t Forever = UINT64_MAX;

// Every event a host receives, as a text with the milliseconds since the recorder's start.
class Timeline : public Events::IProvisioning,
                 public Events::IMessagingConnection,
                 public Events::ISendMessage,
                 public Events::IMessageManagement,
                 public Events::IEndpoint {
public:
    // The start time and the list change under one lock. Otherwise an event delivered in between
    // could be stored with a time measured from the old start.
    void restart()
    {
        std::lock_guard<std::mutex> lock(mutex);
        start = Clock::now();
        events.clear();
    }
    // Each handler flattens its arguments to one line such as "provisioning Provisioned Ok". The
    // tests compare these texts in full, so changing the wording here breaks the waits in them.
    void handleProvisioningEvent(const void*, Events::ProvisioningEventArgs& args) override
    {
        add("provisioning " + Translate::ProvisioningStateToString(args.getProvisioningState()) + " " +
            Translate::ProvisioningCodeToString(args.getProvisioningCode()));
    }
    void handleMessagingConnectionEvent(const void*, Events::MessagingConnectionEventArgs& args) override
    {
        // Type, interface and state are all included, because both links pass through the same
        // states and a text without the link would be ambiguous.
        add("connection " + Translate::MessagingConnectionTypeToString(args.getMessagingConnectionType()) + " " +
            Translate::MessagingConnectionInterfaceToString(args.getMessagingConnectionInterface()) + " " +
            Translate::MessagingConnectionStateToString(args.getMessagingConnectionState()));
    }
    void handleSendMessageEvent(const void*, Events::SendMessageEventArgs& args) override
    {
        add("send " + Translate::SendMessageStateToString(args.getSendMessageState()) + " " + args.getMessageId());
    }
    void handleMessageEvent(const void*, Events::MessageManagementMessageEventArgs& args) override
    {
        add("message " + Translate::MessageManagementTypeToString(args.getType()) + " " + args.getMessage().getId());
    }
    void handleConversationEvent(const void*, Events::MessageManagementConversationEventArgs& args) override
    {
        add("conversation " + Translate::MessageManagementTypeToString(args.getType()) + " " +
            args.getConversation().getId());
    }
    void handleAttachmentEvent(const void*, Events::MessageManagementAttachmentEventArgs& args) override
    {
        std::string text =
            "attachment " + Translate::MessageManagementTypeToString(args.getType()) + " " + args.getAttachment().getId();
        // Only progress events carry a percentage, giving texts such as "attachment Progress <id>
        // 40"; an Add or Update text ends with the id.
        if (args.getType() == Enums::MessageManagementType::Progress)
            text += " " + std::to_string(args.getProgressPercent());
        add(text);
    }
    void handleEndpointEvent(const void*, Events::EndpointEventArgs& args) override
    {
        add(std::string("endpoint ") + (args.getEndpointEventType() == Enums::EndpointEventType::Started ? "Started"
                                                                                                       : "Stopped") +
            " " + args.getConversationId() + " " + args.getEndpointId());
    }

    // The time (ms after the start) at which the event arrived, waiting for it; -1 when it did not.
    long at(const std::string& text, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        long found = -1;
        // The result of wait_for is not needed: after a timeout found still holds -1, which is
        // what the callers test for.
        changed.wait_for(lock, timeout, [&] {
            for (const auto& [ms, event] : events)
                if (event == text) {
                    found = ms;
                    return true;
                }
            return false;
        });
        return found;
    }
    // Returns a copy made under the lock, so a caller can walk through the result while further
    // events arrive.
    std::vector<std::string> texts() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> result;
        for (const auto& entry : events)
            result.push_back(entry.second);
        return result;
    }
    // Works on the copy from texts() and must not take the mutex itself, which is not recursive.
    // The match is on the beginning of the text only: "message Update M_1" would also count an
    // event for M_10.
    size_t countStartingWith(const std::string& head) const
    {
        size_t n = 0;
        for (const std::string& text : texts())
            n += text.rfind(head, 0) == 0;
        return n;
    }

private:
    void add(const std::string& text)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.emplace_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), text);
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }
    // Mutable because the const readers lock it as well.
    mutable std::mutex mutex;
    std::condition_variable changed;
    // Set at construction too, so times make sense even in tests that never call restart().
    Clock::time_point start = Clock::now();
    std::vector<std::pair<long, std::string>> events;
};

// An event expected at `expected` ms: it arrives (within the timeline's wait) and never early. How
// late it comes depends on the machine's load, so that is not checked.
#define EXPECT_AT(timeline, text, expected)                                                                       \
    do {                                                                                                         \
        const long arrived = (timeline).at(text);                                                                \
        EXPECT_NE(arrived, -1) << (text) << " never arrived";                                                    \
        EXPECT_GE(arrived, (expected)-5) << (text);                                                              \
    } while (0)

// The simulated client with every host listener on a timeline.
class Host : public SimulatedClient {
public:
    explicit Host(bool withDirectory = true) : SimulatedClient({}, withDirectory)
    {
        // The base class has already registered its own recorder, and a kind of event takes one
        // listener at a time. Without this step the timeline's registration for message management
        // would have no effect.
        client->unregisterMessageManagementEvents(&management);
        client->registerProvisioningEvents(&timeline);
        client->registerMessagingConnectionEvents(&timeline);
        client->registerSendMessageEvents(&timeline);
        client->registerMessageManagementEvents(&timeline);
        client->registerEndpointEvents(&timeline);
    }
    // The timeline outlives every delivery to it.
    ~Host()
    {
        // The destructor body runs before the members are destroyed, and the base destructor only
        // after that. Leaving the client's destruction to the base would let it deliver to a
        // timeline that no longer exists.
        destroy();
        waitForDeliveries();
    }
    // Provisioned with the token and both links Connected, through the operations themselves.
    void provisionAndConnect(const std::string& token = "PR;S;0,MC;S;0")
    {
        // A database the test has written beforehand is kept; an empty one is supplied only where
        // none exists, because provision cannot run without it.
        if (!std::filesystem::exists(dir / "testdb.xml"))
            writeTestDb("");
        client->provision(token, OwnMdn);
        // An assertion in a helper returns from the helper alone. The test that called it carries
        // on, so later failures there may only be consequences of this one.
        ASSERT_NE(timeline.at("provisioning Provisioned Ok"), -1);
        // Connecting is refused until the state is Provisioned, so the event has to be awaited
        // before this call.
        client->messagingConnect();
        ASSERT_NE(timeline.at("connection MSA IMAP Connected"), -1);
        ASSERT_NE(timeline.at("connection NIM MQTT Connected"), -1);
        // Not waiting for idle: the receive traffic of the test database starts now.
        restart();
    }
    // Both links usable without the operations: the guard passes, nothing is loaded.
    void beReady()
    {
        client->setMdn(OwnMdn);
        client->scheduleProvisioning(ProvisioningState::Provisioned, Enums::ProvisioningCode::Ok, 0, "", "");
        client->scheduleMessagingConnection(MessagingConnectionType::MSA, Enums::MessagingConnectionInterface::IMAP,
                                            MessagingConnectionState::Connected, 0);
        client->scheduleMessagingConnection(MessagingConnectionType::NIM, Enums::MessagingConnectionInterface::MQTT,
                                            MessagingConnectionState::Connected, 0);
        // Idle means the scheduled events have fired and the guard would pass; the three waits
        // below make sure they have also reached the timeline.
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_NE(timeline.at("provisioning Provisioned Ok"), -1);
        ASSERT_NE(timeline.at("connection MSA IMAP Connected"), -1);
        ASSERT_NE(timeline.at("connection NIM MQTT Connected"), -1);
        // Clears the setup events, so tests may compare the complete list of texts with what they
        // caused themselves.
        restart();
    }
    // Replaces only the codes named in the token. Outcomes scripted earlier stay in force, which
    // tests use to change one code at a time.
    void script(const std::string& token) { client->parseToken(token); }
    // A new timeline, once every event raised so far has reached the host.
    void restart()
    {
        waitForDeliveries();
        timeline.restart();
    }

    Timeline timeline;
};

// Returns the exception's message, or an empty text when nothing was thrown. For asynchronous
// operations it matters what the callable does: without get() only errors thrown by the call
// itself are seen, with get() also those stored in the future. The tests use this to pin down when
// a check takes place.
template <class Call>
std::string errorOf(Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps the bytes and therefore the file sizes as given, and the temporary stream
    // closes here, so the content is complete on return.
    std::ofstream(path, std::ios::binary) << bytes;
}

KrConversation conversation(const std::string& id, std::vector<std::string> endpoints, uint64_t updateTime = 0)
{
    KrConversation c(id, std::move(endpoints));
    c.setUpdateTimeSecs(updateTime);
    return c;
}

// Builds an incoming message from Alice to the own number. The two times differ on purpose in the
// query test, where the window can apply to one and the order to the other.
KrMessage message(const std::string& id, const std::string& conversationId, bool unread, uint64_t updateTime = 0,
                  uint64_t initialTime = 0)
{
    KrMessage m(id, "", "text " + id, Alice, {OwnMdn}, conversationId);
    m.setUnreadFlag(unread);
    m.setUpdateTimeSecs(updateTime);
    m.setInitialTimeSecs(initialTime);
    return m;
}

// --- Provisioning ------------------------------------------------------------------------------

TEST(SimulatedClientOperations, ProvisionResetAndProvisionAgain)
{
    Host host;
    host.writeTestDb("");
    KrMessagingClientTest& client = *host.client;
    host.restart();
    // The number is accepted with a leading +1. RS is scripted here already, although only the
    // later reset uses it.
    client.provision("PR;S;0,RS;S;100", "+1" + OwnMdn);
    EXPECT_AT(host.timeline, "provisioning Provisioning Ok", 0);
    EXPECT_AT(host.timeline, "provisioning Provisioned Ok", 0);
    EXPECT_TRUE(host.log.waitFor("Test Fatal"));
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.getProvisioningInfo().getProvisioningState(), ProvisioningState::Provisioned);

    // The device list is available once provisioned and describes one made-up device.
    const auto devices = client.getDeviceListAsync().get();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].at(Enums::DeviceKey::DeviceName), "Test Device Name");
    EXPECT_EQ(devices[0].at(Enums::DeviceKey::ClientId), "ZPT");
    EXPECT_EQ(devices[0].at(Enums::DeviceKey::MessagingFlag), "Y");
    EXPECT_EQ(devices[0].at(Enums::DeviceKey::VoiceFlag), "N");
    // The expected id is generated a second time here, so the test depends on the generator giving
    // the same id on repeated calls.
    EXPECT_EQ(devices[0].at(Enums::DeviceKey::DeviceId), Qro::QroManager::GenerateDeviceId());
    const long long created = std::stoll(devices[0].at(Enums::DeviceKey::CreateTime));
    // The creation time is the moment of the call in whole seconds; 2 seconds of tolerance cover a
    // second boundary and a slow machine.
    EXPECT_LE(std::llabs(created - static_cast<long long>(std::time(nullptr))), 2);

    // An empty token would be rejected by the parser with only a log line, so this exception comes
    // from the state: a provisioned client must be reset first.
    EXPECT_EQ(errorOf([&] { client.provision("", OwnMdn); }), "Invalid Provisioning State");

    host.restart();
    auto reset = client.submitResetAsync();
    ASSERT_EQ(reset.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(reset.get());
    // The scripted 100 ms pass once before each of the two events, hence 100 and 200.
    EXPECT_AT(host.timeline, "provisioning Unprovisioning Ok", 100);
    EXPECT_AT(host.timeline, "provisioning Unprovisioned NotSet", 200);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.getMdn(), "");
    // The call itself throws and no future is involved: after the reset the client is back to
    // refusing operations that need provisioning.
    EXPECT_EQ(errorOf([&] { client.getDeviceListAsync(); }), "Invalid Provisioning State");

    // Again, now failing: the error state lets the next provision in.
    host.restart();
    client.provision("PR;F;300", OwnMdn);
    EXPECT_AT(host.timeline, "provisioning ProvisionError Error", 300);
    ASSERT_TRUE(host.waitUntilIdle());
    // No exception means that ProvisionError is a state from which a new attempt may start.
    EXPECT_EQ(errorOf([&] { client.provision("PR;S;0", OwnMdn); }), "");
    EXPECT_NE(host.timeline.at("provisioning Provisioned Ok"), -1);
}

TEST(SimulatedClientOperations, ProvisionRefusals)
{
    Host host;
    KrMessagingClientTest& client = *host.client;
    // Nine digits, eleven digits that do not begin with 1, and ten characters ending in a letter.
    // The expected message repeats the number as it was given.
    const struct {
        std::string mdn;
        std::string error;
    } cases[] = {
        {"212555010", "Mdn Invalid [212555010]"},
        {"22125550100", "Mdn Invalid [22125550100]"},
        {"212555010a", "Mdn Invalid [212555010a]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { client.provision("PR;S;0", c.mdn); }), c.error) << c.mdn;
        EXPECT_EQ(errorOf([&] { client.checkProvisioningAsync(c.mdn); }), c.error) << c.mdn;
    }
    // A refused number must leave no trace: after idling, neither the stored number nor the
    // timeline has changed.
    EXPECT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.getMdn(), "");
    EXPECT_EQ(host.timeline.countStartingWith("provisioning"), 0u);

    EXPECT_EQ(errorOf([&] { client.requestPin(OwnMdn, "pc"); }), "Not Implemented");
    EXPECT_EQ(errorOf([&] { client.getLoginToken(OwnMdn, "1234"); }), "Not Implemented");

    // The check answers the state when its task runs; "F" answers the defaults.
    EXPECT_EQ(client.checkProvisioningAsync(OwnMdn).get().getProvisioningState(), ProvisioningState::Unprovisioned);
    // The scripted exception travels through the future, so get() is what throws.
    host.script("IP;E;0");
    EXPECT_EQ(errorOf([&] { client.checkProvisioningAsync(OwnMdn).get(); }), "Exception during checkProvisioningAsync");

    // No test database: provision fails after its started event, and stays there until a reset.
    EXPECT_EQ(errorOf([&] { client.provision("PR;S;0,IP;S;0", OwnMdn); }), "Unable to load testdb.xml");
    EXPECT_NE(host.timeline.at("provisioning Provisioning Ok"), -1);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.checkProvisioningAsync(OwnMdn).get().getProvisioningState(), ProvisioningState::Provisioning);
    // The failed load has left the state at Provisioning, and from there a new attempt is refused.
    EXPECT_EQ(errorOf([&] { client.provision("PR;S;0", OwnMdn); }), "Invalid Provisioning State");

    host.script("RS;F;100");
    host.restart();
    // The reset is accepted in the stuck Provisioning state. Scripted as F, it answers false and
    // raises UnprovisionError after two delays of 100 ms.
    EXPECT_FALSE(client.submitResetAsync().get());
    EXPECT_AT(host.timeline, "provisioning UnprovisionError Error", 200);
    ASSERT_TRUE(host.waitUntilIdle());
    // The message is the scripted one, not "Invalid Provisioning State", so UnprovisionError also
    // admits a new attempt.
    EXPECT_EQ(errorOf([&] { client.provision("PR;E;0", OwnMdn); }), "Exception during provision");
}

// --- Connection and typing ---------------------------------------------------------------------

// Events due together apply in the order they were scheduled: the later state stays.
TEST(SimulatedClientOperations, EventsDueTogetherApplyInScheduledOrder)
{
    Host host;
    KrMessagingClientTest& client = *host.client;
    // Two events due at the same moment could come out in the right order by luck, so the round is
    // repeated. The round number is printed with a failure.
    for (int round = 0; round < 50; ++round) {
        client.scheduleMessagingConnection(MessagingConnectionType::NIM, Enums::MessagingConnectionInterface::MQTT,
                                           MessagingConnectionState::Connecting, 0);
        client.scheduleMessagingConnection(MessagingConnectionType::NIM, Enums::MessagingConnectionInterface::MQTT,
                                           MessagingConnectionState::Connected, 0);
        // The id was never added as a message; the send state is kept by id alone, which is enough
        // for this check.
        client.scheduleSendMessage("M_1", SendMessageState::Sending, nullptr, 0);
        client.scheduleSendMessage("M_1", SendMessageState::Failed, nullptr, 0);
        ASSERT_TRUE(host.waitUntilIdle());
        ASSERT_EQ(client.getMessagingConnectionState(MessagingConnectionType::NIM),
                  MessagingConnectionState::Connected)
            << round;
        ASSERT_EQ(client.getSendMessageState("M_1"), SendMessageState::Failed) << round;
    }
}

TEST(SimulatedClientOperations, ConnectAndDisconnectMoveBothLinks)
{
    Host host;
    host.writeTestDb("");
    KrMessagingClientTest& client = *host.client;
    // Both operations check the provisioning state first, so the unprovisioned client reports that
    // and not the state of its links.
    EXPECT_EQ(errorOf([&] { client.messagingConnect(); }), "Invalid Provisioning State");
    EXPECT_EQ(errorOf([&] { client.messagingDisconnect(); }), "Invalid Provisioning State");
    client.provision("PR;S;0", OwnMdn);
    ASSERT_NE(host.timeline.at("provisioning Provisioned Ok"), -1);
    ASSERT_TRUE(host.waitUntilIdle());

    host.restart();
    client.messagingConnect(); // nothing scripted: after 1000 ms
    EXPECT_AT(host.timeline, "connection MSA IMAP Connecting", 0);
    EXPECT_AT(host.timeline, "connection NIM MQTT Connecting", 0);
    EXPECT_AT(host.timeline, "connection MSA IMAP Connected", 1000);
    EXPECT_AT(host.timeline, "connection NIM MQTT Connected", 1000);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.getMessagingConnectionState(MessagingConnectionType::NIM), MessagingConnectionState::Connected);
    // A value outside the enumeration answers NotActive instead of reading some other link's
    // state.
    EXPECT_EQ(client.getMessagingConnectionState(static_cast<MessagingConnectionType>(7)),
              MessagingConnectionState::NotActive);

    EXPECT_EQ(errorOf([&] { client.messagingConnect(); }), "Invalid MessagingConnection State");
    // A reset is refused while the links are connected, so a host has to disconnect first.
    EXPECT_EQ(errorOf([&] { client.submitResetAsync(); }), "Invalid MessagingConnection State");

    host.script("MD;S;200");
    host.restart();
    client.messagingDisconnect();
    EXPECT_AT(host.timeline, "connection MSA IMAP Disconnecting", 0);
    EXPECT_AT(host.timeline, "connection NIM MQTT Disconnected", 200);
    EXPECT_AT(host.timeline, "connection MSA IMAP Disconnected", 200);
    ASSERT_TRUE(host.waitUntilIdle());
    // This message separates "Messaging Connection", unlike the refusal of messagingConnect above;
    // the two texts are compared literally.
    EXPECT_EQ(errorOf([&] { client.messagingDisconnect(); }), "Invalid Messaging Connection State");

    // A scripted exception stops at the first link, after its delay.
    host.script("MC;E;300");
    host.restart();
    const auto before = Clock::now();
    EXPECT_EQ(errorOf([&] { client.messagingConnect(); }), "Exception during messagingConnect");
    // The call waits on the calling thread before it throws, so 300 ms must have passed; 295
    // leaves a little room for timer rounding.
    EXPECT_GE(Clock::now() - before, 295ms);
    ASSERT_TRUE(host.waitUntilIdle());
    ASSERT_NE(host.timeline.at("connection MSA IMAP Connecting"), -1);
    // Nothing undoes the first step: the MSA link stays at Connecting after the exception, and NIM
    // was never reached. The next attempt starts from this mixed state.
    EXPECT_EQ(client.getMessagingConnectionState(MessagingConnectionType::MSA), MessagingConnectionState::Connecting);
    EXPECT_EQ(client.getMessagingConnectionState(MessagingConnectionType::NIM),
              MessagingConnectionState::Disconnected);
    EXPECT_EQ(host.timeline.texts(), std::vector<std::string>{"connection MSA IMAP Connecting"});

    // "F": the NIM link alone qualifies and ends in ConnectError; the MSA link is left alone.
    host.script("MC;F;100");
    client.messagingConnect();
    EXPECT_NE(host.timeline.at("connection NIM MQTT ConnectError"), -1);
    ASSERT_TRUE(host.waitUntilIdle());
    // The timeline has not been restarted since the exception, so the one entry counted is the
    // Connecting from that attempt. A second one would mean the MSA link was touched again.
    EXPECT_EQ(host.timeline.countStartingWith("connection MSA"), 1u);
    EXPECT_EQ(errorOf([&] { client.messagingConnect(); }), "Invalid MessagingConnection State");
}

TEST(SimulatedClientOperations, ConnectStartsTheReceiveTraffic)
{
    Host host;
    // One message due 300 ms after connecting, and no stored conversation for it to belong to.
    host.writeTestDb("<receivenewmessages><message><delay>300</delay><id>M_in</id><subject></subject>"
                     "<text>hi</text><attachmentId></attachmentId><fromEndpoint>" + Alice +
                     "</fromEndpoint><toEndpoints><toEndpoint>" + OwnMdn +
                     "</toEndpoint></toEndpoints></message></receivenewmessages>");
    // GC and GM are scripted with 0 because an unscripted query would wait the default 1000 ms.
    host.provisionAndConnect("PR;S;0,MC;S;0,GC;S;0,GM;S;0");
    // Counted from the first Connected, which fired just before the restart.
    EXPECT_NE(host.timeline.at("message Add M_in"), -1);
    const auto conversations = host.client->getConversationsAsync(0, Forever, OrderByType::Descending, 0).get();
    // The database held no conversations, so the one found here was created by the received
    // message.
    ASSERT_EQ(conversations.size(), 1u);
    const auto messages = host.client
                              ->getMessagesForConversationAsync(conversations[0].getId(), 0, Forever,
                                                                TimestampType::Update, OrderByType::Ascending, 0)
                              .get();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getText(), "hi");
}

TEST(SimulatedClientOperations, AReceivedMessageStaysTheConversationsNewestWhenAnOlderReadOneIsDeleted)
{
    Host host;
    // M_old1 is read and has time 900, M_old2 is unread and has time 1000. Only the unread one
    // gets a new update time when the chat is marked read, and deleting the other makes the client
    // work out the conversation's summary again.
    host.writeTestDb("<conversations><conversation><id>C_a</id><endpoints><endpoint>" + Alice +
                     "</endpoint><endpoint>" + OwnMdn +
                     "</endpoint></endpoints><lastUpdateTimeSecs>1000</lastUpdateTimeSecs><unreadCount>0"
                     "</unreadCount></conversation></conversations>"
                     "<messages><message><id>M_old1</id><subject></subject><text>first</text><fromEndpoint>" + Alice +
                     "</fromEndpoint><conversationId>C_a</conversationId><updateTimeSecs>900</updateTimeSecs>"
                     "<unreadFlag>false</unreadFlag><toEndpoints><toEndpoint>" + OwnMdn +
                     "</toEndpoint></toEndpoints></message>"
                     "<message><id>M_old2</id><subject></subject><text>second</text><fromEndpoint>" + Alice +
                     "</fromEndpoint><conversationId>C_a</conversationId><updateTimeSecs>1000</updateTimeSecs>"
                     "<unreadFlag>true</unreadFlag><toEndpoints><toEndpoint>" + OwnMdn +
                     "</toEndpoint></toEndpoints></message></messages>"
                     "<receivenewmessages><message><delay>300</delay><id>M_in</id><subject></subject>"
                     "<text>hi</text><attachmentId></attachmentId><fromEndpoint>" + Alice +
                     "</fromEndpoint><toEndpoints><toEndpoint>" + OwnMdn +
                     "</toEndpoint></toEndpoints></message></receivenewmessages>");
    host.provisionAndConnect("PR;S;0,MC;S;0,GC;S;0,GM;S;0,DM;S;0,AR;S;0");
    ASSERT_NE(host.timeline.at("message Add M_in"), -1);
    ASSERT_TRUE(host.waitUntilIdle());

    // The received message carries the time it arrived, so it sorts after the stored ones and
    // stays the conversation's summary when one of those goes.
    const auto messages = host.client
                              ->getMessagesForConversationAsync("C_a", 0, Forever, TimestampType::Update,
                                                                OrderByType::Ascending, 0)
                              .get();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.back().getText(), "hi");
    EXPECT_GT(messages.back().getUpdateTimeSecs(), 1000u);

    // The user reads the chat a second or more after the arrival: the older message's update time
    // is then the newest of all, but it is still the older message.
    const uint64_t arrived = messages.back().getUpdateTimeSecs();
    // Update times are whole seconds. Without leaving the second of the arrival, the marked
    // message could get the same time as the received one and the test would not exercise the
    // case.
    while (static_cast<uint64_t>(std::time(nullptr)) <= arrived)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(host.client->markAllMessagesReadForConversationAsync("C_a").get());
    ASSERT_NE(host.timeline.at("message Update M_old2"), -1);
    ASSERT_TRUE(host.waitUntilIdle());

    // Deleting any message forces the summary to be chosen anew. Going by update time alone would
    // now pick "second", because M_old2 was updated last.
    EXPECT_TRUE(host.client->deleteMessageAsync("M_old1").get());
    ASSERT_NE(host.timeline.at("message Delete M_old1"), -1);
    ASSERT_TRUE(host.waitUntilIdle());
    const auto conversations = host.client->getConversationsAsync(0, Forever, OrderByType::Descending, 0).get();
    ASSERT_EQ(conversations.size(), 1u);
    EXPECT_EQ(conversations[0].getLastMessage(), "hi");
}

TEST(SimulatedClientOperations, TypingStoppedMakesTheOtherParticipantType)
{
    Host host;
    KrMessagingClientTest& client = *host.client;
    // Typing is guarded like sending: before provisioning and both connections the call itself
    // throws.
    EXPECT_EQ(errorOf([&] { client.sendTypingStartedAsync("C_ab"); }),
              "Invalid Provisioning/MessagingConnection State");
    host.beReady();
    client.addTestConversation(conversation("C_ab", {OwnMdn, Bob}));
    client.addTestConversation(conversation("C_self", {OwnMdn}));
    host.script("TS;S;0,TP;S;0");

    // Empty and unknown ids are treated alike here, and without get() the exception must come from
    // the call rather than from the future.
    for (const std::string& id : {std::string(), std::string("C_unknown")}) {
        EXPECT_EQ(errorOf([&] { client.sendTypingStartedAsync(id); }), "ConversationId Invalid [" + id + "]");
        EXPECT_EQ(errorOf([&] { client.sendTypingStoppedAsync(id); }), "ConversationId Invalid [" + id + "]");
    }
    EXPECT_TRUE(client.sendTypingStartedAsync("C_ab").get());
    // The conversation contains nobody but the own number, so there is no one to answer by typing,
    // and the result is false.
    EXPECT_FALSE(client.sendTypingStoppedAsync("C_self").get());
    host.restart();
    EXPECT_TRUE(client.sendTypingStoppedAsync("C_ab").get());
    // The other participant starts after 1000 ms and types for 5000 ms, so the stop is expected at
    // 6000.
    EXPECT_AT(host.timeline, "endpoint Started C_ab " + Bob, 1000);
    EXPECT_AT(host.timeline, "endpoint Stopped C_ab " + Bob, 6000);
    // With exactly two texts, neither the earlier started call nor the C_self call has produced an
    // endpoint event.
    EXPECT_EQ(host.timeline.texts().size(), 2u);

    host.script("TP;E;0");
    EXPECT_EQ(errorOf([&] { client.sendTypingStoppedAsync("C_ab").get(); }), "Exception during sendTypingStoppedAsync");
}

// --- Sending -------------------------------------------------------------------------------------

TEST(SimulatedClientOperations, SentTextWithAttachmentIsFollowedToDelivered)
{
    Host host;
    // Every operation used below is scripted with 0, so the times that follow come from the fixed
    // schedule and not from added delays.
    host.provisionAndConnect("PR;S;0,MC;S;0,SM;S;0,GS;S;0,GM;S;0,GA;S;0,AC;S;0");
    KrMessagingClientTest& client = *host.client;
    TestSupport::TempDir source("tessel-source");
    writeFile(source / "photo.jpg", "JPEGDATA");
    writeFile(source / "small.png", "PNG");
    // One map describes one attachment together with its thumbnail; a list of two maps would mean
    // two attachments.
    const IKrMessagingClient::AttachmentDescriptions attachments = {
        {{KrAttachment::KeyContentType, "image/jpeg"},
         {KrAttachment::KeyDataFilePath, (source / "photo.jpg").string()},
         {KrAttachment::KeyThumbnailContentType, "image/png"},
         {KrAttachment::KeyThumbnailDataFilePath, (source / "small.png").string()}}};

    // "+1" and the bare number lead to the same recipient. The second is logged as a duplicate and
    // dropped, so the stored message later has one endpoint and one delivery status.
    const auto ids = client.sendMessage("hello", {"+1" + Alice, Alice}, "subj", attachments);
    // Text plus a single attachment fits in one message, so there is one id.
    ASSERT_EQ(ids.size(), 1u);
    const std::string id = ids[0];
    EXPECT_EQ(id.rfind("M_", 0), 0u);
    EXPECT_TRUE(host.log.waitForContaining("Duplicate Valid Recipient Specified [" + Alice + "]"));
    // Asked before the first send event is due at 200 ms, so there is no state recorded yet.
    EXPECT_EQ(client.getSendMessageStateAsync(id).get(), SendMessageState::Unknown);

    EXPECT_AT(host.timeline, "send Sending " + id, 200);
    EXPECT_AT(host.timeline, "send Sent " + id, 400);
    EXPECT_AT(host.timeline, "message Add " + id, 600);
    // The message can be looked up only once its Add event has fired, so this has to follow the
    // wait above.
    const std::vector<std::string> attachmentIds = client.requireTestMessage(id).getAttachmentIds();
    ASSERT_EQ(attachmentIds.size(), 1u);
    const std::string aid = attachmentIds[0];
    EXPECT_AT(host.timeline, "attachment Add " + aid, 700);
    // The row is copied now, after the attachment was added, and the file checks further down work
    // on this copy.
    const std::vector<KrAttachment> rows = {client.getTestAttachment(aid)};
    // Six steps, 10 ms apart: 0 percent at 710, 20 at 720, and so on up to 100 at 760.
    for (int p = 0; p <= 100; p += 20)
        EXPECT_AT(host.timeline, "attachment Progress " + aid + " " + std::to_string(p), 710 + p / 2);
    EXPECT_EQ(client.getSendMessageStateAsync(id).get(), SendMessageState::Sent);
    // The delivery update follows the formula used in the splitting test below: 1200 + 400·1 +
    // 200·0 = 1600 for a single message.
    EXPECT_AT(host.timeline, "message Update " + id, 1600);

    // Copies under the attachment id; the sources stay.
    EXPECT_EQ(rows[0].getPath(), host.dir.str());
    EXPECT_EQ(rows[0].getFilename(), aid + "_Image.jpg");
    EXPECT_EQ(rows[0].getMessageId(), id);
    EXPECT_TRUE(std::filesystem::exists(host.dir / (aid + "_Image.jpg")));
    EXPECT_EQ(rows[0].getThumbnailFilename().rfind(aid + "_Thumbnail", 0), 0u);
    // The thumbnail's file name is taken from the row, as the test fixes only its beginning and
    // not the extension.
    EXPECT_TRUE(std::filesystem::exists(host.dir / rows[0].getThumbnailFilename()));
    EXPECT_TRUE(std::filesystem::exists(source / "photo.jpg"));
    const auto bytes = client.getAttachmentContentAsync(aid).get();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "JPEGDATA");

    // The final state, read back as a host would.
    ASSERT_TRUE(host.waitUntilIdle());
    // The conversation was not named when sending, so its id has to be read from the stored
    // message.
    const KrMessage stored = client.requireTestMessage(id);
    const auto messages = client
                              .getMessagesForConversationAsync(stored.getConversationId(), 0, Forever,
                                                               TimestampType::Update, OrderByType::Descending, 0)
                              .get();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getText(), "hello");
    EXPECT_EQ(messages[0].getSubject(), "subj");
    EXPECT_EQ(messages[0].getToEndpoints(), std::vector<std::string>{Alice});
    EXPECT_EQ(messages[0].getSendMessageState(), SendMessageState::Sent);
    EXPECT_EQ(messages[0].getDeliveryStatus(), std::vector<Enums::MessageDeliveryStatus>{Enums::MessageDeliveryStatus::Delivered});
    EXPECT_EQ(messages[0].getAttachmentIds(), std::vector<std::string>{aid});
    EXPECT_FALSE(messages[0].isUnreadFlag());
}

TEST(SimulatedClientOperations, SendSplitsAttachmentsIntoMessages)
{
    Host host;
    host.provisionAndConnect("PR;S;0,MC;S;0,SM;S;0");
    KrMessagingClientTest& client = *host.client;
    TestSupport::TempDir source("tessel-source");
    IKrMessagingClient::AttachmentDescriptions three;
    // Each file has different content and its own name, so the three descriptions cannot be
    // mistaken for duplicates.
    for (int i = 0; i < 3; ++i) {
        writeFile(source / ("f" + std::to_string(i) + ".jpg"), "file " + std::to_string(i));
        three.push_back({{KrAttachment::KeyContentType, "image/jpeg"},
                         {KrAttachment::KeyDataFilePath, (source / ("f" + std::to_string(i) + ".jpg")).string()}});
    }
    // The first attachment rides on the text message, each further one gets a message of its own.
    const auto ids = client.sendMessage("text", {Alice}, three);
    ASSERT_EQ(ids.size(), 3u);
    const std::string last = ids[2];
    // t(2) = 1000: its Add at 1400; its first Update at 1200 + 400·3 + 200·2.
    EXPECT_AT(host.timeline, "message Add " + last, 1400);
    EXPECT_AT(host.timeline, "message Update " + last, 2800);
    ASSERT_TRUE(host.waitUntilIdle());
    const auto attachments = client.getTestAttachments();
    ASSERT_EQ(attachments.size(), 3u);
    // Three attachments yielding a set of exactly the three message ids means that each message
    // carries one; two on the same message would leave an id out.
    std::set<std::string> carriers;
    for (const auto& [aid, row] : attachments)
        carriers.insert(row.getMessageId());
    EXPECT_EQ(carriers, (std::set<std::string>{ids[0], ids[1], ids[2]}));
    EXPECT_EQ(client.requireTestMessage(ids[0]).getText(), "text");
    // The text must not be repeated on the messages that only exist to carry a further attachment.
    EXPECT_TRUE(client.requireTestMessage(ids[1]).getText().empty());
    EXPECT_EQ(client.requireTestMessage(ids[2]).getAttachmentIds().size(), 1u);

    // Slot 19 with an empty list: nothing at all.
    host.restart();
    EXPECT_TRUE(client.sendMessage(std::vector<std::string>{Alice}, {}).empty());
    // The first send event of a message would be due after 200 ms, so 300 ms of silence is long
    // enough to notice one.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(host.timeline.texts().empty());
}

TEST(SimulatedClientOperations, SendRefusals)
{
    Host host;
    KrMessagingClientTest& client = *host.client;
    EXPECT_EQ(errorOf([&] { client.sendMessage("x", {Alice}); }), "Invalid Provisioning/MessagingConnection State");
    host.beReady();
    host.script("SM;S;0");
    TestSupport::TempDir source("tessel-source");
    writeFile(source / "empty.jpg", "");
    writeFile(source / "ok.jpg", "jpg");
    // Sparse files just over the size limit, and one whose size wraps to 1 in 32 bits.
    writeFile(source / "big.jpg", "");
    // 5242881 is 5·1024·1024 + 1, the smallest size above 5 MiB. resize_file sets the length
    // without the test writing the data.
    std::filesystem::resize_file(source / "big.jpg", 5242881);
    writeFile(source / "huge.jpg", "");
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would read as 1 and pass the limit, so the
    // size has to be compared in 64 bits.
    std::filesystem::resize_file(source / "huge.jpg", 4294967297ULL);
    auto described = [&](const std::string& type, const std::string& file) {
        return IKrMessagingClient::AttachmentDescriptions{
            {{KrAttachment::KeyContentType, type}, {KrAttachment::KeyDataFilePath, (source / file).string()}}};
    };
    // A subject alone does not count as content, and a list with no usable recipient is reported
    // joined by commas. The attachment rows cover an unsupported type, an empty file, a missing
    // file and the two oversized ones.
    const struct {
        std::function<void()> call;
        std::string error;
    } cases[] = {
        {[&] { client.sendMessage("", {Alice}); }, "At least one of [MessageText or Attachments] must be specified"},
        {[&] { client.sendMessage("", {Alice}, "subject"); },
         "At least one of [MessageText or Attachments] must be specified"},
        {[&] { client.sendMessage("x", {}); }, "Recipients Empty"},
        {[&] { client.sendMessage("x", {"a", "b"}); }, "Recipients Invalid [a,b]"},
        {[&] { client.sendMessage("x", {Alice}, described("image/bogus", "ok.jpg")); }, "Invalid attachment: "},
        {[&] { client.sendMessage("x", {Alice}, described("image/jpeg", "empty.jpg")); }, "Invalid attachment: "},
        {[&] { client.sendMessage("x", {Alice}, described("image/jpeg", "missing.jpg")); }, "Invalid attachment: "},
        {[&] { client.sendMessage("x", {Alice}, described("image/jpeg", "big.jpg")); }, "Invalid attachment: "},
        {[&] { client.sendMessage("x", {Alice}, described("image/jpeg", "huge.jpg")); }, "Invalid attachment: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call).substr(0, c.error.size()), c.error);
    EXPECT_EQ(errorOf([&] { client.getSendMessageStateAsync(""); }), "MessageId Invalid []");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(host.timeline.texts().empty());
    // None of the refused calls may have copied a file: the client's own directory is still empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.dir.path()), {}), 0);

    host.script("SM;F;300");
    // With F scripted even the recipient "a" goes through, although the success path refuses such
    // recipients. Without attachments the method returns one id instead of a list.
    const std::string failed = client.sendMessage("x", {"a"});
    EXPECT_AT(host.timeline, "send Sending " + failed, 0);
    EXPECT_AT(host.timeline, "send Failed " + failed, 300);
    ASSERT_TRUE(host.waitUntilIdle());
    // Sending and Failed are the only events; a failed message is never added to the store.
    EXPECT_EQ(host.timeline.texts().size(), 2u);

    host.script("SM;E;200");
    const auto before = Clock::now();
    EXPECT_EQ(errorOf([&] { client.sendMessage("x", {Alice}); }), "Exception during sendMessage");
    EXPECT_GE(Clock::now() - before, 195ms);
}

TEST(SimulatedClientOperations, FilesAreRefusedWithoutAttachmentDirectory)
{
    // The argument leaves the client without an attachment directory, while messages without files
    // must keep working.
    Host host(false);
    host.beReady();
    host.script("SM;S;0,SA;S;0");
    TestSupport::TempDir source("tessel-source");
    writeFile(source / "ok.jpg", "jpg");
    const IKrMessagingClient::AttachmentDescriptions one = {
        {{KrAttachment::KeyContentType, "image/jpeg"}, {KrAttachment::KeyDataFilePath, (source / "ok.jpg").string()}}};
    EXPECT_EQ(errorOf([&] { host.client->sendMessage("x", {Alice}, one); }), "AttachmentDirectory Not Set");
    // The row points into the source directory, so the attachment is known and the missing
    // directory is the only obstacle left for the thumbnail call.
    host.client->addTestAttachment(KrAttachment("A_1", source.str(), "ok.jpg", "image/jpeg", 3, "M_1"));
    EXPECT_EQ(errorOf([&] {
                  host.client
                      ->storeAttachmentThumbnailAsync("A_1", {{KrAttachment::KeyThumbnailContentType, "image/jpeg"},
                                                              {KrAttachment::KeyThumbnailDataFilePath,
                                                               (source / "ok.jpg").string()}})
                      .get();
              }),
              "AttachmentDirectory Not Set");
    // A text still goes.
    EXPECT_FALSE(host.client->sendMessage("x", {Alice}).empty());
}

// --- Deleting and marking read -----------------------------------------------------------------

class Grid : public ::testing::Test {
protected:
    // Six messages in three conversations: C1 holds one read and one unread message, C2 one
    // unread, C3 one read and two unread. The tests derive their expected slots from this order,
    // so adding or moving a message shifts the times.
    void SetUp() override
    {
        host.beReady();
        client.addTestConversation(conversation("C1", {OwnMdn, Alice}));
        client.addTestConversation(conversation("C2", {OwnMdn, Alice, Bob}));
        client.addTestConversation(conversation("C3", {OwnMdn, Bob}));
        client.addTestMessage(message("M_1", "C1", false));
        client.addTestMessage(message("M_2", "C1", true));
        client.addTestMessage(message("M_3", "C2", true));
        client.addTestMessage(message("M_4", "C3", false));
        client.addTestMessage(message("M_5", "C3", true));
        client.addTestMessage(message("M_6", "C3", true));
        // The delays are set to 0 so that only the half-second grid determines when the events
        // come.
        host.script("DC;S;0,DM;S;0,MR;S;0,AR;S;0,UC;S;0");
        host.restart();
    }
    Host host;
    // The reference is initialised from host, so it has to stay declared after it.
    KrMessagingClientTest& client = *host.client;
};

TEST_F(Grid, DeletesFollowTheHalfSecondGrid)
{
    // The answer has one entry for each requested id, the repeated C2 included, but the repetition
    // does not delete anything twice.
    EXPECT_EQ(client.deleteConversationsAsync({"C2", "C1", "C2"}).get(), (std::vector<bool>{true, true, true}));
    // The slots follow the order of the stored messages, not of the request: C2 was named first,
    // yet C1's messages M_1 and M_2 take 500 and 1000, and M_3 comes at 1500.
    EXPECT_AT(host.timeline, "message Delete M_1", 500);
    EXPECT_AT(host.timeline, "message Delete M_2", 1000);
    EXPECT_AT(host.timeline, "message Delete M_3", 1500);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(client.getTestMessages().size(), 3u);
    EXPECT_EQ(client.getTestConversations().count("C1"), 0u);

    host.restart();
    EXPECT_TRUE(client.deleteMessageAsync("M_4").get());
    EXPECT_AT(host.timeline, "message Delete M_4", 500);
    // The id is looked up when the task runs, so an unknown one surfaces through get() and not
    // from the call.
    EXPECT_EQ(errorOf([&] { client.deleteMessageAsync("M_x").get(); }), "MessageId Not Found [M_x]");
    EXPECT_EQ(errorOf([&] { client.deleteConversationAsync("C_x").get(); }), "ConversationId Not Found [C_x]");
}

TEST_F(Grid, ConversationListFailsWholeOnAnUnknownId)
{
    // C1 exists, but one unknown id is enough to refuse the entire list; the message names just
    // the ones that were not found.
    EXPECT_EQ(errorOf([&] { client.deleteConversationsAsync({"C1", "X", "Y"}).get(); }),
              "ConversationIds Not Found [X,Y]");
    // These three are faults of the arguments and are thrown by the call itself. One empty id
    // gives the singular message, two give the plural one with the ids joined by a comma.
    EXPECT_EQ(errorOf([&] { client.deleteConversationsAsync({}); }), "ConversationIdList Empty");
    EXPECT_EQ(errorOf([&] { client.deleteConversationsAsync({"C1", ""}); }), "ConversationId Invalid []");
    EXPECT_EQ(errorOf([&] { client.deleteConversationsAsync({"", ""}); }), "ConversationIds Invalid [,]");
    host.script("DC;F;0");
    // With F the ids are not looked up: the unknown X gets false like C1, and nothing is thrown.
    EXPECT_EQ(client.deleteConversationsAsync({"X", "C1"}).get(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(client.deleteConversationAsync("C1").get());
    host.script("DM;E;200");
    const auto before = Clock::now();
    EXPECT_EQ(errorOf([&] { client.deleteMessageAsync("M_1").get(); }), "Exception during deleteMessageAsync");
    EXPECT_GE(Clock::now() - before, 195ms);
    // The first deletion would be due 500 ms after its request, so 700 ms of silence shows that
    // none of the failed calls above has scheduled one.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(host.timeline.texts().empty());
    EXPECT_EQ(client.getTestMessages().size(), 6u);
}

TEST_F(Grid, ReadMarkersUpdateOnlyUnreadMessages)
{
    EXPECT_TRUE(client.markAllMessagesReadForConversationAsync("C3").get());
    // M_4 is already read and raises no event, but it still uses up the slot at 500, so the unread
    // M_5 and M_6 come at 1000 and 1500.
    EXPECT_AT(host.timeline, "message Update M_5", 1000);
    EXPECT_AT(host.timeline, "message Update M_6", 1500);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(host.timeline.countStartingWith("message Update M_4"), 0u);
    // The count is taken from the message flags, so it drops to 0 only after both updates have
    // fired; that is why the test idles first.
    EXPECT_EQ(client.getUnreadMessageCountForConversationAsync("C3").get(), 0);

    host.restart();
    // Marking a read message again counts as success and raises no event, as the count further
    // down confirms.
    EXPECT_TRUE(client.markMessageReadAsync("M_1").get()); // already read
    EXPECT_TRUE(client.markMessageReadAsync("M_2").get());
    EXPECT_AT(host.timeline, "message Update M_2", 500);
    ASSERT_TRUE(host.waitUntilIdle());
    EXPECT_EQ(host.timeline.countStartingWith("message Update M_1"), 0u);
    EXPECT_FALSE(client.requireTestMessage("M_2").isUnreadFlag());

    // The guard comes before the id check.
    client.scheduleMessagingConnection(MessagingConnectionType::NIM, Enums::MessagingConnectionInterface::MQTT,
                                       MessagingConnectionState::Disconnected, 0);
    ASSERT_TRUE(host.waitUntilIdle());
    // The empty id would be refused on its own, so the state message proves which check runs
    // first.
    EXPECT_EQ(errorOf([&] { client.markMessageReadAsync(""); }), "Invalid Provisioning/MessagingConnection State");
}

// --- Queries ----------------------------------------------------------------------------------------

// The table of scripted outcomes is written by a provisioning (which the program runs on one
// thread) while operations on other threads read it (the program lists the conversations
// meanwhile): each query still takes the outcome scripted for it.
TEST(SimulatedClientOperations, ScriptedOutcomesAreReadWhileAProvisioningWritesThem)
{
    Host host;
    host.beReady();
    KrMessagingClientTest& client = *host.client;
    client.addTestConversation(conversation("C_a", {OwnMdn, Alice}, 30));
    host.script("GC;S;0");
    // Atomic because the writer thread reads it while this thread clears it.
    std::atomic<bool> reading{true};
    std::thread writer([&] {
        // GM changes its delay in every round so that the table is really modified, while GC is
        // rewritten with the same outcome. The queries can therefore expect one fixed result at
        // any moment.
        for (int i = 0; reading; ++i)
            host.script("GM;S;" + std::to_string(i % 5) + ",UC;S;0,GC;S;0,UM;F;0");
    });
    size_t listed = 0;
    for (int i = 0; i < 200; ++i)
        listed += client.getConversationsAsync(0, Forever, OrderByType::Descending, 0).get().size();
    // The flag has to be cleared before the join, since the writer loops until it sees it; the
    // other way round the join would never return.
    reading = false;
    writer.join();
    // One conversation listed in each of 200 queries. A query that picked up another code's F
    // would return nothing and lower the sum.
    EXPECT_EQ(listed, 200u);
}

TEST(SimulatedClientOperations, QueriesTakeWindowsLimitsAndTies)
{
    // Neither provisioning nor connections are set up: the queries work without the guard that
    // protects sending and deleting.
    Host host;
    KrMessagingClientTest& client = *host.client;
    host.script("GC;S;0,GM;S;0,UC;S;0,UM;S;0");
    client.addTestConversation(conversation("C_a", {OwnMdn, Alice}, 30));
    client.addTestConversation(conversation("C_b", {OwnMdn, Bob}, 20));
    client.addTestConversation(conversation("C_c", {OwnMdn, "2125550133"}, 20));
    client.addTestConversation(conversation("C_d", {OwnMdn, "2125550144"}, 10));
    // Both ends of the window are included, and a window with its start after its end is empty. A
    // limit of 0 means no limit and a negative one gives nothing. A tie at the limit is kept
    // whole: with limit 2 the second place has time 20, so both conversations at 20 are returned
    // and the result has three entries.
    const struct {
        uint64_t notBefore, notAfter;
        OrderByType order;
        int32_t limit;
        std::vector<uint64_t> times;
    } cases[] = {
        {0, Forever, OrderByType::Descending, 0, {30, 20, 20, 10}},
        {0, Forever, OrderByType::Descending, 2, {30, 20, 20}},
        {0, Forever, OrderByType::Ascending, 2, {10, 20, 20}},
        {0, Forever, OrderByType::Ascending, 1, {10}},
        {20, 30, OrderByType::Ascending, 0, {20, 20, 30}},
        {10, 10, OrderByType::Descending, 5, {10}},
        {31, 30, OrderByType::Descending, 0, {}},
        {0, Forever, OrderByType::Descending, -1, {}},
    };
    for (const auto& c : cases) {
        std::vector<uint64_t> times;
        for (const KrConversation& k : client.getConversationsAsync(c.notBefore, c.notAfter, c.order, c.limit).get())
            times.push_back(k.getUpdateTimeSecs());
        // Times are compared instead of ids, so the order of the two conversations that share time
        // 20 stays open.
        EXPECT_EQ(times, c.times) << c.notBefore << ".." << c.notAfter << " limit " << c.limit;
    }

    // Messages: the window on the initial time, the order on the update time.
    client.addTestMessage(message("M_1", "C_a", true, 300, 10));
    client.addTestMessage(message("M_2", "C_a", false, 100, 20));
    client.addTestMessage(message("M_3", "C_a", true, 200, 30));
    client.addTestMessage(message("M_4", "C_b", true, 150, 20));
    auto ids = [&](TimestampType type, uint64_t from, uint64_t to, int32_t limit) {
        std::vector<std::string> result;
        for (const KrMessage& m :
             client.getMessagesForConversationAsync("C_a", from, to, type, OrderByType::Ascending, limit).get())
            result.push_back(m.getId());
        return result;
    };
    // The initial times 20 and 30 lie in the window and 10 does not. What remains is sorted by
    // update time, 100 before 200.
    EXPECT_EQ(ids(TimestampType::Initial, 20, 30, 0), (std::vector<std::string>{"M_2", "M_3"}));
    // Ascending update times are 100, 200 and 300, so the limit of 2 cuts off M_1.
    EXPECT_EQ(ids(TimestampType::Update, 0, Forever, 2), (std::vector<std::string>{"M_2", "M_3"}));
    EXPECT_EQ(ids(TimestampType::Update, 150, 250, 0), (std::vector<std::string>{"M_3"}));
    // A conversation without messages, even an unknown one, answers an empty list; only the empty
    // id below is refused.
    EXPECT_TRUE(client
                    .getMessagesForConversationAsync("C_none", 0, Forever, TimestampType::Update,
                                                     OrderByType::Ascending, 0)
                    .get()
                    .empty());
    EXPECT_EQ(errorOf([&] {
                  client.getMessagesForConversationAsync("", 0, 1, TimestampType::Update, OrderByType::Ascending, 0);
              }),
              "ConversationId Invalid []");

    // Counts come from the messages' flags.
    EXPECT_EQ(client.getUnreadMessageCountForConversationAsync("C_a").get(), 2);
    EXPECT_EQ(client.getUnreadMessageCountAsync().get(), 3);
    EXPECT_EQ(errorOf([&] { client.getUnreadMessageCountForConversationAsync("C_x").get(); }),
              "ConversationId Not Found [C_x]");

    host.script("GC;F;0,UM;E;100");
    EXPECT_TRUE(client.getConversationsAsync(0, Forever, OrderByType::Descending, 0).get().empty());
    EXPECT_EQ(errorOf([&] { client.getUnreadMessageCountAsync().get(); }), "Exception during getUnreadMessageCountAsync");
}

// --- Attachment content and thumbnails ---------------------------------------------------------------

class Thumbnails : public ::testing::Test {
protected:
    // A_1 has an image and a thumbnail on disk, with sizes in the row that match the files: "data"
    // is 4 bytes and "old thumbnail" 13. A_2 is a row only: its image file does not exist and it
    // names no thumbnail.
    void SetUp() override
    {
        host.script("SA;S;0,AC;S;0,TC;S;0,GA;S;0");
        writeFile(host.dir / "A_1_Image.jpg", "data");
        writeFile(host.dir / "A_1_Thumbnail.jpg", "old thumbnail");
        writeFile(source / "new.jpg", "the new thumbnail");
        writeFile(source / "new.png", "png thumbnail");
        client.addTestAttachment(KrAttachment("A_1", host.dir.str(), "A_1_Image.jpg", "image/jpeg", 4, host.dir.str(),
                                              "A_1_Thumbnail.jpg", "image/jpeg", 13, "M_1"));
        client.addTestAttachment(KrAttachment("A_2", host.dir.str(), "A_2_Image.jpg", "image/jpeg", 4, "M_2"));
    }
    IKrMessagingClient::AttachmentDescription thumbnail(const std::string& type, const std::string& file)
    {
        return {{KrAttachment::KeyThumbnailContentType, type},
                {KrAttachment::KeyThumbnailDataFilePath, (source / file).string()}};
    }
    // Calls get() itself, so used inside errorOf it reports errors from the call as well as those
    // from the future.
    std::string content(const std::string& id, bool ofThumbnail)
    {
        const auto bytes = ofThumbnail ? client.getAttachmentThumbnailContentAsync(id).get()
                                       : client.getAttachmentContentAsync(id).get();
        return std::string(bytes.begin(), bytes.end());
    }
    Host host;
    KrMessagingClientTest& client = *host.client;
    TestSupport::TempDir source{"tessel-source"};
};

TEST_F(Thumbnails, ReplacingKeepsTheOldOneUntilTheCopyIsDone)
{
    EXPECT_EQ(content("A_1", true), "old thumbnail");
    host.restart();
    EXPECT_TRUE(client.storeAttachmentThumbnailAsync("A_1", thumbnail("image/jpeg", "new.jpg")).get());
    // Answered before the record changes.
    EXPECT_EQ(client.getTestAttachment("A_1").getThumbnailSize(), 13u);
    EXPECT_FALSE(std::filesystem::exists(host.dir / "A_1_Thumbnail.jpg.del"));
    EXPECT_AT(host.timeline, "attachment Update A_1", 500);
    ASSERT_TRUE(host.waitUntilIdle());
    const KrAttachment updated = client.getAttachmentAsync("A_1").get();
    EXPECT_EQ(updated.getThumbnailFilename(), "A_1_Thumbnail.jpg");
    // "the new thumbnail" has 17 characters, against 13 before.
    EXPECT_EQ(updated.getThumbnailSize(), 17u);
    EXPECT_EQ(content("A_1", true), "the new thumbnail");
    // Image and thumbnail are separate files; replacing one must leave the other's bytes alone.
    EXPECT_EQ(content("A_1", false), "data");
    EXPECT_TRUE(std::filesystem::exists(source / "new.jpg"));
}

TEST_F(Thumbnails, FirstThumbnailAndRefusals)
{
    // Two different failures: A_2 names no thumbnail at all, which is "Not Valid", while its image
    // is named but absent from the disk, which is "Not Found".
    EXPECT_EQ(errorOf([&] { content("A_2", true); }), "Attachment Thumbnail Not Valid [A_2]");
    EXPECT_EQ(errorOf([&] { content("A_2", false); }), "Attachment Not Found [A_2]");
    EXPECT_TRUE(client.storeAttachmentThumbnailAsync("A_2", thumbnail("image/png", "new.png")).get());
    // The read below goes through the row, so the new thumbnail is visible only after the
    // scheduled update has been applied.
    ASSERT_TRUE(host.waitUntilIdle());
    const KrAttachment updated = client.getTestAttachment("A_2");
    EXPECT_EQ(updated.getThumbnailContentType(), "image/png");
    EXPECT_EQ(content("A_2", true), "png thumbnail");

    // An unknown attachment is reported before its files matter; the other rows fail on an
    // unsupported type, a missing source file and a description without a path.
    const struct {
        std::string id;
        IKrMessagingClient::AttachmentDescription map;
        std::string error;
    } cases[] = {
        {"A_x", thumbnail("image/jpeg", "new.jpg"), "AttachmentId Not Found [A_x]"},
        {"A_1", thumbnail("audio/wav", "new.jpg"), "Invalid thumbnail: "},
        {"A_1", thumbnail("image/jpeg", "absent.jpg"), "Invalid thumbnail: "},
        {"A_1", {{KrAttachment::KeyThumbnailContentType, "image/jpeg"}}, "Invalid thumbnail: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { client.storeAttachmentThumbnailAsync(c.id, c.map).get(); }).substr(0, c.error.size()),
                  c.error)
            << c.id;
    // Empty ids are thrown by the call itself. An id that is merely unknown, as in the last of
    // these checks, surfaces through get().
    EXPECT_EQ(errorOf([&] { client.storeAttachmentThumbnailAsync("", {}); }), "AttachmentId Invalid []");
    EXPECT_EQ(errorOf([&] { client.getAttachmentAsync(""); }), "AttachmentId Invalid []");
    EXPECT_EQ(errorOf([&] { client.getAttachmentAsync("A_x").get(); }), "AttachmentId Not Found [A_x]");

    // The record names a thumbnail whose file is gone: nothing changes.
    std::filesystem::remove(host.dir / "A_1_Thumbnail.jpg");
    // The existing file has to be moved aside before the new one is copied. With that file gone
    // the move fails, and the exception text continues with details, so only its beginning is
    // compared.
    EXPECT_EQ(errorOf([&] { client.storeAttachmentThumbnailAsync("A_1", thumbnail("image/jpeg", "new.jpg")).get(); })
                  .rfind("Exception while moving existing thumbnail file: ", 0),
              0u);
    EXPECT_FALSE(std::filesystem::exists(host.dir / "A_1_Thumbnail.jpg"));
    // The row still names the old thumbnail, so the error is "Not Found" rather than the "Not
    // Valid" given for a row without one.
    EXPECT_EQ(errorOf([&] { content("A_1", true); }), "Attachment Thumbnail Not Found [A_1]");
}

TEST_F(Thumbnails, UnreadableFileFailsTheRead)
{
    // A folder where the file should be cannot be read, whoever runs the test.
    std::filesystem::remove(host.dir / "A_1_Image.jpg");
    // The path exists, so the check for a missing file passes and the error has to come from the
    // attempt to read.
    std::filesystem::create_directory(host.dir / "A_1_Image.jpg");
    const std::string error = errorOf([&] { content("A_1", false); });
    EXPECT_EQ(error.rfind("Exception while accessing attachment file: ", 0), 0u) << error;
}

TEST_F(Thumbnails, DeletingTheAttachmentFile)
{
    // A copy of the row, used twice below; the second use describes a file that is no longer
    // there.
    const KrAttachment a = client.getTestAttachment("A_1");
    EXPECT_TRUE(client.deleteAttachmentFile(a));
    EXPECT_FALSE(std::filesystem::exists(host.dir / "A_1_Image.jpg"));
    // Only the image is removed, even though the same row names the thumbnail as well.
    EXPECT_TRUE(std::filesystem::exists(host.dir / "A_1_Thumbnail.jpg"));
    // Deleting an absent file answers false and writes a log line instead of throwing.
    EXPECT_FALSE(client.deleteAttachmentFile(a));
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClientTest::deleteAttachmentFile: error deleting attachment file ["));
}

// --- The shipped sample, end to end ------------------------------------------------------------------

TEST(SimulatedClientOperations, ShippedSampleEndToEnd)
{
    Host host;
    // The script fills the host's directory with the database and files. Its error output is
    // merged in, so a failing run shows its reason in the assertion below.
    const std::string output = TestSupport::runTool(std::string(TESSEL_SOURCE_DIR) + "/scripts/lay-messaging-testdb " +
                                                    host.dir.str() + " 2>&1");
    ASSERT_NE(output.find("testdb.xml"), std::string::npos) << output;
    // The database laid down by the script already exists, so the helper leaves it in place
    // instead of writing an empty one.
    host.provisionAndConnect("PR;S;0,MC;S;0,GC;S;0,GM;S;0,AC;S;0,TC;S;0,SM;S;0");
    KrMessagingClientTest& client = *host.client;

    const auto conversations = client.getConversationsAsync(0, Forever, OrderByType::Descending, 0).get();
    ASSERT_EQ(conversations.size(), 3u);
    // With descending order the most recently updated conversation comes first.
    EXPECT_EQ(conversations[0].getId(), "C_1796893920_alice00000000001");
    // The messages are counted through the queries a host would use, so a stored message whose
    // conversation is missing would not be counted.
    size_t total = 0;
    for (const KrConversation& c : conversations)
        total += client
                     .getMessagesForConversationAsync(c.getId(), 0, Forever, TimestampType::Update,
                                                      OrderByType::Ascending, 0)
                     .get()
                     .size();
    EXPECT_EQ(total, 10u);
    const auto image = client.getAttachmentContentAsync("A_1797062700_beach0000000001").get();
    // Asserted before the bytes are read, since indexing a shorter vector would be undefined.
    ASSERT_GE(image.size(), 3u);
    EXPECT_EQ(image[0], 0xFF); // a JPEG
    EXPECT_EQ(image[1], 0xD8);
    EXPECT_FALSE(client.getAttachmentThumbnailContentAsync("A_1797062700_beach0000000001").get().empty());

    const std::string sent = client.sendMessage("On my way", {Alice});
    // The id is chosen by the client, so the wait is built from the returned value, whereas the
    // received message below has a fixed id from the database.
    EXPECT_NE(host.timeline.at("message Add " + sent), -1);
    // The first received message arrives 4 s after the first connection.
    EXPECT_NE(host.timeline.at("message Add M_RECEIVE_alice_0000000000001"), -1);
    const auto alice = client
                           .getMessagesForConversationAsync("C_1796893920_alice00000000001", 0, Forever,
                                                            TimestampType::Update, OrderByType::Descending, 0)
                           .get();
    // A set, because only membership matters: whether the sent or the received message is newer
    // depends on timing.
    std::set<std::string> ids;
    for (const KrMessage& m : alice)
        ids.insert(m.getId());
    // The message to Alice's number was filed under the conversation already in the sample, not
    // under a new one.
    EXPECT_EQ(ids.count(sent), 1u);
    EXPECT_EQ(ids.count("M_RECEIVE_alice_0000000000001"), 1u);
}

} // namespace
} // namespace MessagingTest
