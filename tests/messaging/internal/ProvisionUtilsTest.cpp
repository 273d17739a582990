// The cloud-store account set-up against the scripted server: the configuration query and when it
// is due, the subscriber and storage steps, the subscribers query, the migration, and the
// background password renewal with its time windows, its cancel flag and the manager's deletion.
#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimSubscriberTask.h"
#include "messaging/nim/ProvisionUtils.h"
#include "tests/support/Gate.h"

#include <atomic>
#include <memory>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Nim::NimConnectionManager;
using KorvelMessaging::Nim::NimSubscriberProfile;
using KorvelMessaging::Nim::NimSubscriberTask;
using KorvelMessaging::Utils::ProvisionUtils;

const std::string AppKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
const std::string ConfigPath = "/cfg/config";
const std::string SubscriberPath = NimPath + "/qro/subscriber/" + Mdn;
const std::string RenewPath = NimPath + "/token/renew";
const int64_t HourMillis = 3600000;

class AccountSetUp : public CloudStoreFixture {
protected:
    void SetUp() override
    {
        ::setenv("KORVEL_NIM_APP_KEY", AppKey.c_str(), 1);
        CloudStoreFixture::SetUp();
    }
    ProvisionUtils& utils() { return *ProvisionUtils::getInstance(); }
};

TEST_F(AccountSetUp, ConfigurationKeepsTheFirstValueOfANameAndIsAskedAtMostHourly)
{
    server.on("GET", ConfigPath,
              json(200, R"({"config":[{"name":"apiHost","value":"https://a.example"},{"name":"other","value":1},)"
                        R"({"name":"mqttHost","value":"ssl://m.example:443"},{"name":"apiHost","value":"B"},)"
                        R"({"name":"noValue"},7]})"));
    db()->updateQroConfigConfig("", "", 0);
    const int64_t before = MessagingUtils::GetCurrentTimeMillis();
    utils().checkForNimConfig();
    auto row = account();
    EXPECT_EQ(row.getMsgStorageNimApiBaseUri(), "https://a.example");
    EXPECT_EQ(row.getMsgStorageNimMqttBaseUri(), "ssl://m.example:443");
    EXPECT_GE(row.getMsgStorageNimLastConfigTimeMillis(), before);

    const auto sent = requestsTo(ConfigPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].header("APP"), AppKey);

    // Within the hour: no request.
    utils().checkForNimConfig();
    EXPECT_EQ(requestsTo(ConfigPath).size(), 1u);

    // Due again; an answer with only the MQTT host leaves the API URI.
    db()->updateQroConfigConfig("", "", before - HourMillis - 1000);
    server.on("GET", ConfigPath, json(200, R"({"config":[{"name":"mqttHost","value":"ssl://n.example:443"}]})"));
    utils().checkForNimConfig();
    row = account();
    EXPECT_EQ(row.getMsgStorageNimApiBaseUri(), "https://a.example");
    EXPECT_EQ(row.getMsgStorageNimMqttBaseUri(), "ssl://n.example:443");

    // Answers with neither name, or none at all, store nothing, not even the time.
    for (const auto& answer : {json(200, R"({"config":[]})"), json(200, R"({"config":{"name":"apiHost"}})"),
                               json(200, "{\"config\":[{"), json(500, ""), json(401, R"({"config":[]})")}) {
        db()->updateQroConfigConfig("", "", 5);
        server.on("GET", ConfigPath, answer);
        utils().checkForNimConfig();
        EXPECT_EQ(account().getMsgStorageNimLastConfigTimeMillis(), 5) << answer.body;
        EXPECT_EQ(account().getMsgStorageNimApiBaseUri(), "https://a.example") << answer.body;
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(AppKey), std::string::npos) << line;
}

TEST_F(AccountSetUp, WithoutTheProductionSwitchTheDevelopmentEndpointsAreStoredWithoutAsking)
{
    ::setenv("KORVEL_PRODUCTION_BUILD", "0", 1);
    ::setenv("KORVEL_NIM_DEV_API_URI", "https://dev-api.example/", 1);
    db()->updateQroConfigConfig("", "", MessagingUtils::GetCurrentTimeMillis());
    utils().checkForNimConfig();
    EXPECT_TRUE(server.requests().empty());
    const auto row = account();
    EXPECT_EQ(row.getMsgStorageNimApiBaseUri(), "https://dev-api.example");
    EXPECT_EQ(row.getMsgStorageNimMqttBaseUri(), "ssl://nim-mqtt-dev.korvel.invalid:443");
    ::unsetenv("KORVEL_PRODUCTION_BUILD");
}

TEST_F(AccountSetUp, SubscriberStepCreatesThenQueriesTheStorageAndSkipsWhatIsDone)
{
    const std::string storagePath = "/services/getStorageTypeByClient";
    server.on("POST", SubscriberPath, json(201, R"({"id":"S1","devices":[{"deviceid":"dev7","password":"pw1",)"
                                                R"("renewAfterTime":1900000000000}]})"));
    server.on("POST", storagePath, json(200, R"({"status":"OK","storageType":"MSA"})"));
    utils().checkForNimSubscriber();
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    EXPECT_EQ(requestsTo(storagePath).size(), 1u);
    EXPECT_EQ(account().getMsgStorageNimId(), "S1");
    EXPECT_EQ(account().getMsgStorageType(), "MSA");

    // With a subscriber: the storage query only.
    utils().checkForNimSubscriber();
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    EXPECT_EQ(requestsTo(storagePath).size(), 2u);

    // On cloud-store storage: nothing at all.
    db()->updateQroConfigStorage("NIM", 1, "");
    utils().checkForNimSubscriber();
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(logged("ProvisionUtils::checkForNimSubscriber: isNimStorage = 1").size(), 1u);
}

TEST_F(AccountSetUp, AFailedCreationSkipsTheStorageQuery)
{
    // A refusal that is not retried: the creation fails at once on a broken answer.
    server.on("POST", SubscriberPath, json(201, "{\"id\":"));
    utils().checkForNimSubscriber();
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    EXPECT_TRUE(requestsTo("/services/getStorageTypeByClient").empty());
    EXPECT_EQ(logged("ProvisionUtils::checkForNimSubscriber: createQroNimSubscriber created = 0").size(), 1u);

    db()->updateQroConfigMdnLoginToken(Mdn, "");
    utils().checkForNimSubscriber();
    EXPECT_EQ(logged("ProvisionUtils::checkForNimSubscriber: createQroNimSubscriber mdn/loginToken not available")
                  .size(),
              1u);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AccountSetUp, SubscribersQuerySendsTheIdsInOrderAndKeepsOnlyCompleteProfiles)
{
    db()->updateQroConfigId("S1", DeviceId, "pw1", 1);
    const std::string path = NimPath + "/subscriber/all";
    server.on("POST", path,
              json(200, R"([{"id":"a","profile":{"id":"a","mdn":"+15550001111","name":"Ann","createdTime":"x",)"
                        R"("provisioned":"true"}},{"id":"b","profile":{"id":"b","name":"no number"}},)"
                        R"({"id":"","profile":{"id":"c","mdn":"1"}},{"id":"d","profile":[]},3,)"
                        R"({"id":"a","profile":{"id":"a","mdn":"second"}},{"id":42,"profile":{"id":42,"mdn":"5"}}])"));
    const auto response = utils().getNimSubscribers({"a", "b\"c"});
    const auto sent = requestsTo(path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"(["a","b\"c"])");
    EXPECT_EQ(sent[0].header("Authorization"), MessagingUtils::GetNimBasicAuthorization("S1", DeviceId, "pw1"));
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");

    const auto& subscribers = response.getSubscribers();
    ASSERT_EQ(subscribers.size(), 2u);
    const NimSubscriberProfile& a = subscribers.at("a");
    EXPECT_EQ(a.toString(), "[id=a][mdn=+15550001111][name=Ann][createdTime=-1][provisioned=0][updatedTime=-1]");
    EXPECT_EQ(subscribers.at("42").mdn, "5");

    utils().getNimSubscribers({});
    EXPECT_EQ(requestsTo(path).back().body, "[]");
    for (const auto& answer : {json(200, R"({"status":"error"})"), json(200, "[{\"id\":\"a\""), json(200, "[]"),
                               json(500, "")})
    {
        server.on("POST", path, answer);
        EXPECT_TRUE(utils().getNimSubscribers({"a"}).getSubscribers().empty()) << answer.body;
    }

    // Refused credentials: one re-creation, no repeat of the query.
    server.on("POST", path, json(401, ""));
    server.on("POST", SubscriberPath, json(500, ""));
    const size_t queries = requestsTo(path).size();
    EXPECT_TRUE(utils().getNimSubscribers({"a"}).getSubscribers().empty());
    EXPECT_EQ(requestsTo(path).size(), queries + 1);
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
}

TEST_F(AccountSetUp, MigrationNeedsTheNumberAndReportsTheBackEndsAnswer)
{
    server.on("POST", NimPath + "/setDefaultStorage/NIM", json(201, R"({"xmsInNimStartTime":0})"));
    server.on("POST", RenewPath, json(500, ""));
    const int64_t before = MessagingUtils::GetCurrentTimeMillis();
    EXPECT_TRUE(utils().migrateToNim());
    EXPECT_EQ(account().getMsgStorageType(), "NIM");
    EXPECT_GE(account().getMsgStorageNimTimeMillis(), before); // a start time of 0 means now

    db()->updateQroConfigMdnLoginToken("", Token);
    EXPECT_FALSE(utils().migrateToNim());
    EXPECT_EQ(logged("ProvisionUtils::migrateToNim: mdn not available").size(), 1u);
}

TEST_F(AccountSetUp, RenewalAsksOnlyWithinADayOfTheExpiryAndNeverWhenCancelledOrUnset)
{
    server.on("POST", RenewPath, json(200, R"({"devices":[{"deviceid":"dev7","password":"pw2","renewAfterTime":9}]})"));
    const int64_t now = MessagingUtils::GetCurrentTimeMillis();
    struct Case {
        const char* name;
        int64_t expires;
        bool cancelled;
        bool asks;
    };
    for (const Case& c : {Case{"25 hours ahead", now + 25 * HourMillis, false, false},
                          Case{"23 hours ahead", now + 23 * HourMillis, false, true},
                          Case{"past", now - HourMillis, false, true},
                          Case{"zero", 0, false, false},
                          Case{"negative", -5, false, false},
                          Case{"cancelled before the start", now - HourMillis, true, false}}) {
        db()->updateQroConfigId("S1", DeviceId, "pw1", c.expires);
        const size_t before = requestsTo(RenewPath).size();
        std::atomic<bool> cancelled{c.cancelled};
        NimSubscriberTask task(KorvelMessaging::Enums::NimTaskType::SubscriberRenewPassword);
        task.call(cancelled);
        EXPECT_EQ(requestsTo(RenewPath).size(), before + (c.asks ? 1 : 0)) << c.name;
        EXPECT_EQ(account().getMsgStorageNimDevicePassword(), c.asks ? "pw2" : "pw1") << c.name;
        if (c.asks) {
            EXPECT_EQ(account().getMsgStorageNimDevicePasswordExpiresTimeMillis(), 9) << c.name;
        }
    }
    // A task of no known kind does nothing.
    db()->updateQroConfigId("S1", DeviceId, "pw1", now);
    std::atomic<bool> cancelled{false};
    NimSubscriberTask unknown(KorvelMessaging::Enums::NimTaskType::Unknown);
    unknown.call(cancelled);
    EXPECT_EQ(requestsTo(RenewPath).size(), 2u);
}

TEST_F(AccountSetUp, RenewalsRunOnTheirOwnThreadsAndTheManagersDeletionWaitsForThem)
{
    db()->updateQroConfigId("S1", DeviceId, "pw1", 1);
    // The back end holds both answers until the test has looked (a fixed delay could run out first
    // on a loaded machine), then takes 1.5 s more to answer.
    auto hold = std::make_shared<TestSupport::Gate>();
    auto answered = std::make_shared<std::atomic<int>>(0);
    server.on("POST", RenewPath, [hold, answered](const TestSupport::HttpsRequest&) {
        hold->wait();
        std::this_thread::sleep_for(1500ms);
        ++*answered;
        return TestSupport::HttpsResponse{
            200, {{"Content-Type", "application/json"}},
            R"({"devices":[{"deviceid":"dev7","password":"pw2","renewAfterTime":1900000000000}]})"};
    });
    utils().renewNimSubscriberPasswordAsync();
    utils().renewNimSubscriberPasswordAsync();
    // Both calls returned while the back end still held its answers: neither waited for its renewal.
    EXPECT_EQ(answered->load(), 0);
    ASSERT_TRUE(server.waitForRequests(2));

    // Both are past their cancel test: the flags are set, the entries stay until each renewal ends.
    NimConnectionManager::getInstance()->cancelSubmittedTasks();
    EXPECT_EQ(logged(", canceled").size(), 2u);
    EXPECT_TRUE(logged("NimConnectionManager::removeSubmittedTaskCancel").empty());

    const Clock::time_point start = Clock::now();
    hold->open();
    NimConnectionManager::deleteInstance();
    EXPECT_EQ(answered->load(), 2);
    EXPECT_GE(millisBetween(start, Clock::now()), 1400);
    EXPECT_EQ(logged("NimConnectionManager::removeSubmittedTaskCancel: id = ").size() , 4u);
    EXPECT_EQ(account().getMsgStorageNimDevicePassword(), "pw2");
    // The manager went with its renewals; none of them made a new one.
    const auto lines = log.lines();
    size_t created = 0;
    for (const std::string& line : lines)
        created += line == "NimConnectionManager::ctor:";
    EXPECT_EQ(created, 1u);
    const auto dtor = std::find(lines.begin(), lines.end(), "NimConnectionManager::dtor:");
    ASSERT_NE(dtor, lines.end());
    EXPECT_EQ(std::count(dtor, lines.end(), "NimConnectionManager:submitNimSubscriberPasswordRenewAsync: done "
                                            "NimSubscriberTask"),
              0);
}

TEST_F(AccountSetUp, ARenewalCancelledBeforeItStartsReadsNothingAndAsksNothing)
{
    db()->updateQroConfigId("S1", DeviceId, "pw1", 1);
    std::atomic<bool> cancelled{true};
    NimSubscriberTask task(KorvelMessaging::Enums::NimTaskType::SubscriberRenewPassword);
    log.take();
    task.call(cancelled);
    const auto lines = log.take();
    EXPECT_EQ(lines, (std::vector<std::string>{"NimSubscriberTask::call:"}));
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
