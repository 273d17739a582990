// A host provisions the line against the scripted back end, connects, tries to send and disconnects
// through the exported interface; the connection managers are still placeholders, so the IMAP store
// never reports Connected.

#include "tests/messaging/ClientHost.h"

#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Utils/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace MessagingTest {
namespace {

using KorvelMessaging::Enums::MessagingConnectionState;
using KorvelMessaging::Enums::MessagingConnectionType;
using KorvelMessaging::Utils::Translate;

class ConnectionRecorder : public KorvelMessaging::Events::IMessagingConnection, public Recorder<std::string> {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        add(Translate::MessagingConnectionTypeToString(a.getMessagingConnectionType()) + ":" +
            Translate::MessagingConnectionStateToString(a.getMessagingConnectionState()));
    }
    // The first count events, sorted, leaving out the push channel's failed attempts to reach its
    // broker (there is none here).
    std::vector<std::string> sorted(size_t count)
    {
        waitFor([count](const std::vector<std::string>& items) { return withoutPushErrors(items).size() >= count; });
        std::vector<std::string> items = withoutPushErrors(all());
        std::sort(items.begin(), items.end());
        return items;
    }
    static std::vector<std::string> withoutPushErrors(std::vector<std::string> items)
    {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const std::string& e) { return e == "NIM:ConnectError" || e == "NIM:DisconnectError"; }),
                    items.end());
        return items;
    }
};

TEST(MessagingConnection, AHostConnectsAndDisconnectsAProvisionedLine)
{
    QroBackEnd backEnd;
    backEnd.answerAllOk("tok-e2e");
    Host host(&backEnd);
    auto* client = host.create();
    ConnectionRecorder connection;
    client->registerMessagingConnectionEvents(&connection);
    EXPECT_EQ(messageOf([&] { client->messagingConnect(); }), "Invalid Provisioning State");

    host.provision(MdnPlusOne, "1234");
    client->messagingConnect();
    EXPECT_EQ(connection.sorted(2), (std::vector<std::string>{"MSA:Connecting", "NIM:Connecting"}));
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::MSA), MessagingConnectionState::Connecting);
    // A message sent before the IMAP store is connected is kept (stored, in the sending state)
    // for when it is.
    std::string kept;
    EXPECT_EQ(messageOf([&] { kept = client->sendMessage("hi", {"5552223333"}); }), "<no exception>");
    EXPECT_FALSE(kept.empty());

    client->messagingDisconnect();
    EXPECT_EQ(connection.sorted(6), (std::vector<std::string>{"MSA:Connecting", "MSA:Disconnected", "MSA:Disconnecting",
                                                              "NIM:Connecting", "NIM:Disconnected",
                                                              "NIM:Disconnecting"}));
    // The push channel's Disconnected is reported by its agent's end, on the stop's own thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (client->getMessagingConnectionState(MessagingConnectionType::NIM) != MessagingConnectionState::Disconnected &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client->getMessagingConnectionState(MessagingConnectionType::NIM), MessagingConnectionState::Disconnected);
    // The IMAP account is set up with the line's token, which never reaches the log.
    EXPECT_TRUE(host.log.waitForContaining("ImapConnectionManager::init: mdn = " + MdnPlusOne + ", password = <Set>"));
    for (const auto& line : host.log.lines())
        EXPECT_EQ(line.text.find("tok-e2e"), std::string::npos) << line.text;
    client->unregisterMessagingConnectionEvents(&connection);
}

} // namespace
} // namespace MessagingTest
