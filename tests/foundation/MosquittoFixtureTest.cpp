// The mosquitto fixture, proved with Paho (the MQTT library the product uses) over TLS.
#include "tests/support/Mosquitto.h"
#include "tests/support/PahoClient.h"

#include <gtest/gtest.h>

using TestSupport::Mosquitto;
using TestSupport::PahoClient;

// Checks that the broker lets a client in only if both the password and the CA are right, and that
// a published message comes back to a subscriber. The client's calls answer with an empty string
// on success and a reason otherwise, so each case compares emptiness with the expected outcome.
TEST(MosquittoFixture, ConnectsOverTlsOnlyWithTheRightPasswordAndCa)
{
    Mosquitto broker;
    struct Case {
        const char* name;
        std::string password;
        std::string caFile;
        bool connected;
    };
    const Case cases[] = {
        {"right password, known CA", broker.password(), broker.caFile(), true},
        {"wrong password", "not-the-password", broker.caFile(), false},
        {"no password", "", broker.caFile(), false},
        {"unknown CA", broker.password(), broker.certificates().otherCaFile(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PahoClient client(broker.url());
        const std::string result = client.connect(broker.user(), c.password, c.caFile);
        EXPECT_EQ(result.empty(), c.connected) << result << "\n" << broker.log();
    }
}

TEST(MosquittoFixture, DeliversWhatIsPublished)
{
    Mosquitto broker;
    PahoClient client(broker.url());
    ASSERT_EQ(client.connect(broker.user(), broker.password(), broker.caFile()), "") << broker.log();
    // Subscribes before publishing, as MQTT passes a message that is not retained only to those
    // already subscribed. The # matches "one" below the prefix.
    ASSERT_EQ(client.subscribe("tessel/test/#"), "");
    ASSERT_EQ(client.publish("tessel/test/one", "{\"hello\":1}"), "");
    const auto message = client.nextMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->first, "tessel/test/one");
    EXPECT_EQ(message->second, "{\"hello\":1}");
}
