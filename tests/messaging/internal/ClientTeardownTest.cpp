// What a thread that outlives its client meets: a store manager made afresh has no store to hand
// out, and a push that reaches a stopped MQTT agent after its connection manager went changes
// nothing and brings no manager back.
#include "tests/messaging/internal/CloudStoreSyncSupport.h"

#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttAgent.h"

#include <stdexcept>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::Db::DbManager;
using KorvelMessaging::Nim::NimConnectionManager;
using KorvelMessaging::Nim::NimMqttAgent;

TEST(ClientTeardown, AStoreManagerMadeWithoutItsStoreRefusesInsteadOfCrashing)
{
    StoreTest::LogCapture log;
    DbManager::deleteInstance();
    DbManager* fresh = DbManager::getInstance();
    try {
        fresh->getImapConfig();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "DbManager not initialised");
    }
    EXPECT_THROW(fresh->getQroConfig(), std::logic_error);
    DbManager::deleteInstance();
}

class LatePush : public CloudStoreFixture {};

TEST_F(LatePush, APushAfterTheAgentsStopIsDroppedAndMakesNoManager)
{
    db()->updateQroConfigId(NimId, DeviceId, "dev7-Secret-pw", 1900000000000LL);
    db()->updateQroConfigStorage("NIM", 1, server.baseUrl() + SyncPath);
    // The agent lives on (its client gone quiet), stopped; its connection manager is gone.
    auto* queue = new Poco::PriorityNotificationQueue();
    auto* agent = new NimMqttAgent(KorvelMessaging::Enums::NimAgentType::Mqtt, queue);
    agent->setStop(true);
    NimConnectionManager::deleteInstance();
    const size_t madeBefore = logged("NimConnectionManager::ctor:").size();

    const std::string payload =
        R"({"type":"MmsMessage","object":{"id":"late-mms","senderMdn":"5552223333","recipientMdns":[")" + Mdn +
        R"("],"createdTime":1700000001000,"source":"MQTT","payload":[{"type":"image","data":"{\"mimeType\":\"image/png\",\"url\":\")" +
        server.baseUrl() + R"(/media/late\",\"size\":10}"}]}})";
    NimMqttAgent::receive(agent, "nimOwn1_dev7", payload.data(), static_cast<int>(payload.size()));

    EXPECT_FALSE(db()->getMailById("late-mms").hasMessageId());
    EXPECT_EQ(logged("NimMqttAgent::messageArrived: agent stopped, event dropped").size(), 1u);
    EXPECT_EQ(logged("NimConnectionManager::ctor:").size(), madeBefore);
    delete agent;
    delete queue;
}

} // namespace
