// Provisioning through the real client against a scripted back end on loopback HTTPS: the normal
// course, the checks of each operation, error answers and the events the host receives.

#include "tests/messaging/ClientHost.h"
#include "tests/support/Gate.h"
#include "tests/support/RunTool.h"

#include <Poco/Base64Encoder.h>

#include <sstream>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace MessagingTest {
namespace {

using KorvelMessaging::IKrMessagingClient;
using KorvelMessaging::Enums::DeviceKey;

const std::string Pin = "8342";
const std::string Token = "tok-5fd2a9c1e7";

class Provisioning : public ::testing::Test {
protected:
    QroBackEnd backEnd;
    Host host{&backEnd};
};

TEST_F(Provisioning, PinThenTokenProvisionsTheLineWithEveryStepAnnouncedOnItsOwnThread)
{
    backEnd.answerAllOk(Token);
    IKrMessagingClient* client = host.create({{KorvelMessaging::Enums::ConfigKey::LogLevel, "Verbose"}});

    client->requestPin(MdnPlusOne, "Desk phone & co");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
    client->getLoginToken(MdnPlusOne, Pin);
    const ProvisioningEvent done = host.provisioning.waitForState(ProvisioningState::Provisioned);
    EXPECT_EQ(done.code, ProvisioningCode::Ok);

    // Each event comes on a thread of its own, so an earlier step's may reach the host after a later one.
    for (ProvisioningState s : {ProvisioningState::StateRequestingPin, ProvisioningState::StateGettingLoginToken,
                                ProvisioningState::Provisioning})
        EXPECT_EQ(host.provisioning.waitForState(s).state, s);
    for (const auto& e : host.provisioning.all())
        EXPECT_NE(e.thread, std::this_thread::get_id());
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::Provisioned);

    // The requests: form bodies with every value encoded, always with their length.
    const auto pin = backEnd.requestsTo(QroBackEnd::PinPath);
    ASSERT_EQ(pin.size(), 1u);
    EXPECT_EQ(pin[0].body, "mdn=%2B15551234567&isPrimary=false&deviceName=Desk%20phone%20%26%20co&deviceType=MAC");
    EXPECT_EQ(pin[0].header("Content-Length"), std::to_string(pin[0].body.size()));
    EXPECT_EQ(pin[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(pin[0].header("User-Agent").rfind("XEV/2.0.7/47/Windows10/(", 0), 0u);
    const auto login = backEnd.requestsTo(QroBackEnd::LoginPath);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_NE(login[0].body.find("pin=8342&deviceId="), std::string::npos);
    EXPECT_NE(login[0].body.find("&clientId=zpt"), std::string::npos);
    const auto provision = backEnd.requestsTo(QroBackEnd::ProvisionPath);
    ASSERT_EQ(provision.size(), 1u);
    EXPECT_EQ(provision[0].body, "mdn=%2B15551234567&loginToken=" + Token);

    // The account set-up runs after the back end accepted the device, in this order.
    ASSERT_TRUE(host.log.waitForContaining("ProvisionUtils::renewNimSubscriberPasswordAsync:"));
    const auto all = host.log.lines();
    std::vector<std::string> setUp;
    for (const auto& line : all)
        for (const char* step : {"ProvisionUtils::checkForNimConfig:", "ProvisionUtils::checkForNimSubscriber:",
                                 "ProvisionUtils::renewNimSubscriberPasswordAsync:"})
            if (line.text == step)
                setUp.push_back(line.text);
    EXPECT_EQ(setUp, (std::vector<std::string>{"ProvisionUtils::checkForNimConfig:",
                                               "ProvisionUtils::checkForNimSubscriber:",
                                               "ProvisionUtils::renewNimSubscriberPasswordAsync:"}));

    // Neither the PIN nor the login token ever reaches the log, even at the most verbose level.
    for (const auto& line : all) {
        EXPECT_EQ(line.text.find(Pin), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("host-key"), std::string::npos) << line.text;
    }

    // Next start: the stored line is checked with the back end, without events.
    host.destroy();
    const size_t eventsBefore = host.provisioning.all().size();
    client = host.create();
    auto info = client->checkProvisioningAsync(MdnPlusOne).get();
    EXPECT_EQ(info.getProvisioningState(), ProvisioningState::Provisioned);
    EXPECT_EQ(info.getProvisioningCode(), ProvisioningCode::Ok);
    const auto query = backEnd.requestsTo(QroBackEnd::UserQueryPath);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].body, "mdn=%2B15551234567&loginToken=" + Token);
    EXPECT_EQ(host.provisioning.all().size(), eventsBefore);
}

TEST_F(Provisioning, DeviceListComesInTheBackEndsOrder)
{
    backEnd.answerAllOk(Token);
    backEnd.answer(QroBackEnd::DevicesPath,
                   QroBackEnd::json(200, R"({"status":"OK","devices":[)"
                                         R"({"deviceName":"Laptop","deviceId":"d1","voiceFlag":"Y"},)"
                                         R"({"deviceName":"Phone","createTime":1700000000,"deviceId":"d2"}]})"));
    IKrMessagingClient* client = host.create();
    EXPECT_EQ(messageOf([&] { client->getDeviceListAsync(); }), "Invalid Provisioning State");
    host.provision(Mdn, Pin);

    const auto devices = client->getDeviceListAsync().get();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].at(DeviceKey::DeviceName), "Laptop");
    EXPECT_EQ(devices[0].at(DeviceKey::VoiceFlag), "Y");
    EXPECT_EQ(devices[0].at(DeviceKey::ClientId), "");
    EXPECT_EQ(devices[1].at(DeviceKey::CreateTime), "1700000000");

    backEnd.answer(QroBackEnd::DevicesPath, QroBackEnd::json(400, R"({"status":"BAD","statusInfo":"no such line"})"));
    EXPECT_EQ(messageOf([&] { client->getDeviceListAsync().get(); }),
              "Exception with QRO service: Error from QRO service: BAD[400] no such line");
}

TEST_F(Provisioning, ArgumentsAndStatesAreCheckedInOrderOnTheCallersThread)
{
    // The PIN request stays unanswered until the test has tried the calls that StateRequestingPin
    // refuses (a fixed delay could run out first on a loaded machine).
    auto pinAnswer = std::make_shared<TestSupport::Gate>();
    backEnd.answer(QroBackEnd::PinPath, [pinAnswer](const TestSupport::HttpsRequest&) {
        pinAnswer->wait();
        return QroBackEnd::json(200, R"({"status":"OK"})");
    });
    IKrMessagingClient* client = host.create();

    EXPECT_EQ(messageOf([&] { client->requestPin("", ""); }), "DeviceName Invalid []");
    EXPECT_EQ(messageOf([&] { client->requestPin("bad", "Desk phone"); }), "Mdn Invalid [bad]");
    EXPECT_EQ(messageOf([&] { client->requestPin("555123456", "Desk phone"); }), "Mdn Invalid [555123456]");
    EXPECT_EQ(messageOf([&] { client->provision("", Mdn); }), "SpcToken Invalid []");
    EXPECT_EQ(messageOf([&] { client->checkProvisioningAsync("12"); }), "Mdn Invalid [12]");
    EXPECT_EQ(messageOf([&] { client->getLoginToken(Mdn, Pin); }), "Invalid Provisioning State");
    EXPECT_TRUE(host.provisioning.all().empty());

    client->requestPin(MdnPlusOne, "Desk phone");
    EXPECT_EQ(messageOf([&] { client->getLoginToken(MdnPlusOne, Pin); }), "Invalid Provisioning State");
    EXPECT_EQ(messageOf([&] { client->requestPin(MdnPlusOne, "Desk phone"); }), "Invalid Provisioning State");
    pinAnswer->open();
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
    EXPECT_EQ(messageOf([&] { client->getLoginToken(MdnPlusOne, ""); }), "Pin Invalid []");
    EXPECT_EQ(messageOf([&] { client->getLoginToken(Mdn, Pin); }),
              "Invalid MDN: does not match mdn when pin was requested");
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClient::getLoginToken: Invalid MDN: does not match mdn when pin was "
                                     "requested"));
}

// What the host sees for each kind of bad answer to the PIN request.
struct BadAnswer {
    const char* name;
    TestSupport::HttpsResponse response;
    std::string errorText;        // exact, or a prefix when errorTextPrefix is set
    std::string errorDescription; // exact, or a part when descriptionPart is set
    bool errorTextPrefix = false;
    bool descriptionPart = false;
};

class PinAnswers : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(PinAnswers, EndInProvisionErrorWithTheDocumentedTexts)
{
    const BadAnswer& c = GetParam();
    QroBackEnd backEnd;
    backEnd.answer(QroBackEnd::PinPath, c.response);
    Host host(&backEnd);
    IKrMessagingClient* client = host.create();

    client->requestPin(Mdn, "Desk phone");
    const ProvisioningEvent e = host.provisioning.waitForState(ProvisioningState::ProvisionError);
    EXPECT_EQ(e.code, ProvisioningCode::Error);
    if (c.errorTextPrefix)
        EXPECT_EQ(e.errorText.rfind(c.errorText, 0), 0u) << e.errorText;
    else
        EXPECT_EQ(e.errorText, c.errorText);
    if (c.descriptionPart)
        EXPECT_NE(e.errorDescription.find(c.errorDescription), std::string::npos) << e.errorDescription;
    else
        EXPECT_EQ(e.errorDescription, c.errorDescription);
    EXPECT_FALSE(host.provisioning.has(ProvisioningState::StateSentPin));
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningError(), e.errorText);

    // The line can be asked for again after the failure.
    backEnd.answer(QroBackEnd::PinPath, QroBackEnd::json(200, R"({"status":"OK"})"));
    client->requestPin(Mdn, "Desk phone");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
}

const std::string Huge(17 * 1024 * 1024, ' ');

INSTANTIATE_TEST_SUITE_P(
    Provisioning, PinAnswers,
    ::testing::Values(
        BadAnswer{"ErrorStatusWithInformation", QroBackEnd::json(400, R"({"status":"INVALID","statusInfo":"bad mdn"})"),
                  "INVALID", "[400] bad mdn"},
        BadAnswer{"ErrorStatusWithoutInformation", QroBackEnd::json(500, R"({"status":"FAILED"})"), "FAILED",
                  "[500]"},
        BadAnswer{"OkTextWithAnotherStatus", QroBackEnd::json(201, R"({"status":"OK"})"), "OK", "[201]"},
        BadAnswer{"StatusInLowerCase", QroBackEnd::json(200, R"({"status":"ok"})"), "ok", "[200]"},
        BadAnswer{"NoHandler404", {404, {{"Content-Type", "text/plain"}}, "not here"}, "", "[404]"},
        BadAnswer{"EmptyBody500", {500, {}, ""}, "", "[500]"},
        BadAnswer{"TruncatedJson", QroBackEnd::json(200, R"({"status":"OK","statusInfo":"PIN se)"), "", "[200]"},
        BadAnswer{"TruncatedArray", QroBackEnd::json(200, R"([{"status":"OK")"), "", "[200] [{", true, true},
        BadAnswer{"StatusOfWrongType", QroBackEnd::json(200, R"({"status":["OK"],"statusInfo":7})"), "[", "[200] 7",
                  true},
        BadAnswer{"JsonSentAsPlainText", {200, {{"Content-Type", "text/plain"}}, R"({"status":"OK"})"}, "", "[200]"},
        BadAnswer{"HugeBody", QroBackEnd::json(200, "{\"status\":\"OK\",\"pad\":\"" + Huge + "\"}"),
                  "Exception with QRO service", "response body exceeds", false, true}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST_F(Provisioning, LoginTokensOfAnyLengthAreMaskedInTheLogAndNeverEndTheProcess)
{
    IKrMessagingClient* client = host.create({{KorvelMessaging::Enums::ConfigKey::LogLevel, "Verbose"}});
    const std::string longToken(16000, 'x');
    // A value the answer never closes (a broken answer), then a closed one: both are read on a
    // client thread.
    for (const std::string& body : {R"({"status":"OK","loginToken" : ")" + longToken,
                                    R"({"status":"OK","loginToken":")" + longToken + R"("})"}) {
        backEnd.answer(QroBackEnd::PinPath, QroBackEnd::json(200, body));
        const size_t before = host.provisioning.all().size();
        client->requestPin(Mdn, "Desk phone");
        ASSERT_TRUE(host.provisioning.waitFor([&](const std::vector<ProvisioningEvent>& events) {
            for (size_t i = before; i < events.size(); ++i)
                if (events[i].state == ProvisioningState::StateSentPin
                    || events[i].state == ProvisioningState::ProvisionError)
                    return true;
            return false;
        }));
    }
    ASSERT_TRUE(host.log.waitForContaining("QroResponse::parse: rStr = "));
    EXPECT_TRUE(host.log.textsContaining("xxxxxxxx").empty());
}

// The MDN and login token as the store holds them, read by the sqlcipher tool.
std::pair<std::string, std::string> storedLine(const Host& host)
{
    std::string row = TestSupport::runTool("sqlcipher '" + (host.dbDir / "krm.db").string()
                                           + "' \"PRAGMA key = 'host-key';\" 'SELECT Mdn, LoginToken FROM QroConfig;' 2>&1");
    while (!row.empty() && (row.back() == '\n' || row.back() == '\r'))
        row.pop_back();
    const std::size_t bar = row.find('|');
    if (bar == std::string::npos)
        return {"<unreadable: " + row + ">", ""};
    return {row.substr(0, bar), row.substr(bar + 1)};
}

// Where the back end holds a login answer that must come too late: opened by the test once the
// client has given up, so that no slow machine lets the answer in before the client's time-out.
TestSupport::Gate& heldLogin()
{
    static TestSupport::Gate gate;
    return gate;
}

// Sets an environment value for the life of the object.
class ScopedSetting {
public:
    ScopedSetting(const char* name, const std::string& value) : name(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedSetting() { ::unsetenv(name); }

private:
    const char* name;
};

struct LoginFailure {
    const char* name;
    TestSupport::HttpsServer::Handler login;
    std::optional<TestSupport::HttpsResponse> provision; // the back end's answer to the device, when asked
    std::string errorText;
    std::string storedToken; // after the failure ("" or the token of the earlier provisioning)
    // The back end's wait: short only where the case is the time-out itself, so that a slow machine
    // (sanitizers, a loaded CI host) never turns another failure into a time-out.
    std::string waitMillis = "30000";
};

class LoginTokenFailures : public ::testing::TestWithParam<LoginFailure> {};

TEST_P(LoginTokenFailures, EndInProvisionErrorAndForgetTheMdn)
{
    const LoginFailure& c = GetParam();
    ScopedSetting wait("KORVEL_QRO_WAIT_MILLIS", c.waitMillis);
    heldLogin().close();
    QroBackEnd backEnd;
    backEnd.answerAllOk(Token);
    Host host(&backEnd);
    struct Release {
        ~Release() { heldLogin().open(); } // before the client and the server go
    } release;
    host.create();
    host.provision(Mdn, Pin);
    host.destroy();

    // A new start asks for a PIN again for the same line: the stored token stays until a step fails.
    IKrMessagingClient* client = host.create();
    client->requestPin(Mdn, "Desk phone");
    ASSERT_TRUE(host.provisioning.waitForCount(ProvisioningState::StateSentPin, 2));
    EXPECT_EQ(storedLine(host), std::make_pair(Mdn, Token));

    backEnd.answer(QroBackEnd::LoginPath, c.login);
    if (c.provision)
        backEnd.answer(QroBackEnd::ProvisionPath, *c.provision);
    client->getLoginToken(Mdn, Pin);
    const ProvisioningEvent e = host.provisioning.waitForState(ProvisioningState::ProvisionError);
    EXPECT_EQ(e.errorText, c.errorText);
    EXPECT_EQ(client->getProvisioningInfo().getProvisioningState(), ProvisioningState::ProvisionError);
    EXPECT_EQ(storedLine(host), std::make_pair(std::string(), c.storedToken));
    EXPECT_EQ(backEnd.requestsTo(QroBackEnd::ProvisionPath).size(), c.provision ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Provisioning, LoginTokenFailures,
    ::testing::Values(
        LoginFailure{"ErrorAnswer",
                     [](const TestSupport::HttpsRequest&) {
                         return QroBackEnd::json(400, R"({"status":"INVALID","statusInfo":"wrong pin"})");
                     },
                     std::nullopt, "INVALID", Token},
        LoginFailure{"BackEndException",
                     [](const TestSupport::HttpsRequest&) {
                         return QroBackEnd::json(200, "{\"status\":\"OK\",\"pad\":\"" + Huge + "\"}");
                     },
                     std::nullopt, "Exception with QRO service", Token},
        LoginFailure{"NoAnswerInTime",
                     [](const TestSupport::HttpsRequest&) {
                         heldLogin().wait();
                         return QroBackEnd::json(200, R"({"status":"OK","loginToken":"late"})");
                     },
                     std::nullopt, "Timeout waiting for QRO response", Token, "400"},
        // The device's own step forgets the new token with the MDN.
        LoginFailure{"ProvisionRefused",
                     [](const TestSupport::HttpsRequest&) {
                         return QroBackEnd::json(200, R"({"status":"OK","loginToken":"tok-new"})");
                     },
                     QroBackEnd::json(403, R"({"status":"DENIED","statusInfo":"not allowed"})"), "DENIED", ""}),
    [](const ::testing::TestParamInfo<LoginFailure>& info) { return std::string(info.param.name); });

TEST_F(Provisioning, JsonContentTypeIsRecognisedInAnyCaseWithParameters)
{
    backEnd.answerAllOk(Token);
    backEnd.answer(QroBackEnd::PinPath,
                   TestSupport::HttpsResponse{200, {{"Content-Type", "Application/JSON; charset=utf-8"}},
                                              R"({"status":"OK"})"});
    IKrMessagingClient* client = host.create();
    client->requestPin(Mdn, "Desk phone");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
}

TEST_F(Provisioning, ProvisioningRefusalsCarryTheStatusRule)
{
    IKrMessagingClient* client = host.create();
    struct Case {
        std::string body;
        ProvisioningCode code;
        std::string description;
    };
    for (const Case& c : {Case{R"({"status":"DENIED","statusInfo":"UPGRADE CLIENT"})", ProvisioningCode::UpgradeRequired,
                               "[403] UPGRADE CLIENT"},
                          Case{R"({"status":"DENIED","statusInfo":"not allowed"})", ProvisioningCode::Error,
                               "[403] not allowed"},
                          Case{R"({"status":"DENIED"})", ProvisioningCode::Error, "[403]"}}) {
        backEnd.answer(QroBackEnd::ProvisionPath, QroBackEnd::json(403, c.body));
        const size_t before = host.provisioning.all().size();
        client->provision(Token, Mdn);
        host.provisioning.waitFor([&](const std::vector<ProvisioningEvent>& events) {
            return events.size() > before && events.back().state == ProvisioningState::ProvisionError;
        });
        const ProvisioningEvent e = host.provisioning.all().back();
        EXPECT_EQ(e.state, ProvisioningState::ProvisionError);
        EXPECT_EQ(e.code, c.code) << c.body;
        EXPECT_EQ(e.errorText, "DENIED");
        EXPECT_EQ(e.errorDescription, c.description);
    }
    // A refused device leaves no credential behind.
    auto info = client->checkProvisioningAsync(Mdn).get();
    EXPECT_EQ(info.getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(info.getProvisioningCode(), ProvisioningCode::NotSet);
    EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::UserQueryPath).empty());
}

TEST_F(Provisioning, CheckingALineTheBackEndNoLongerKnowsForgetsTheToken)
{
    backEnd.answerAllOk(Token);
    IKrMessagingClient* client = host.create();
    host.provision(Mdn, Pin);

    // Another MDN than the stored one: not provisioned, nothing asked, the stored line kept.
    auto other = client->checkProvisioningAsync("5550000000").get();
    EXPECT_EQ(other.getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(other.getProvisioningCode(), ProvisioningCode::NotSet);
    EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::UserQueryPath).empty());

    backEnd.answer(QroBackEnd::UserQueryPath,
                   QroBackEnd::json(200, R"({"status":"OK","QROUserFlag":"NO","QROUserStatus":"Upgrade Client"})"));
    auto info = client->checkProvisioningAsync(Mdn).get();
    EXPECT_EQ(info.getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(info.getProvisioningCode(), ProvisioningCode::UpgradeRequired);
    EXPECT_EQ(info.getProvisioningError(), "Upgrade Client");

    // The token is gone: the next check does not ask the back end.
    auto again = client->checkProvisioningAsync(Mdn).get();
    EXPECT_EQ(again.getProvisioningCode(), ProvisioningCode::NotSet);
    EXPECT_EQ(backEnd.requestsTo(QroBackEnd::UserQueryPath).size(), 1u);

}

TEST_F(Provisioning, ResetForgetsTheLineInStoreAndMemory)
{
    backEnd.answerAllOk(Token);
    IKrMessagingClient* client = host.create();
    EXPECT_TRUE(client->submitResetAsync().get());
    EXPECT_TRUE(host.provisioning.all().empty());

    host.provision(Mdn, Pin);
    EXPECT_TRUE(client->submitResetAsync().get());
    EXPECT_EQ(host.provisioning.waitForState(ProvisioningState::Unprovisioned).code, ProvisioningCode::NotSet);
    // Delivered on a thread of its own: it may reach the host after Unprovisioned.
    EXPECT_EQ(host.provisioning.waitForState(ProvisioningState::Unprovisioning).state,
              ProvisioningState::Unprovisioning);

    // The credential went with the reset: checking the same line asks nobody and finds nothing.
    auto info = client->checkProvisioningAsync(Mdn).get();
    EXPECT_EQ(info.getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::UserQueryPath).empty());
}

TEST_F(Provisioning, NewMdnResetsTheStoreAndStartsWithoutTheOldToken)
{
    backEnd.answerAllOk(Token);
    host.create();
    host.provision(Mdn, Pin);
    host.destroy();

    // A new start knows the stored line but is not provisioned until it checks it.
    IKrMessagingClient* client = host.create();
    const std::string other = "5559876543";
    client->requestPin(other, "Desk phone");
    ASSERT_TRUE(host.provisioning.waitForCount(ProvisioningState::StateSentPin, 2));
    // Lines reach the host on the logging thread: wait for the line itself.
    const std::string reset = "KrMessagingClient::requestPin: New Mdn specified, internal DB being reset";
    EXPECT_TRUE(host.log.waitForContaining(reset));
    EXPECT_EQ(host.log.textsContaining(reset).size(), 1u);

    // The old token does not follow the new MDN: the line counts as not provisioned, unasked.
    host.destroy();
    client = host.create();
    auto info = client->checkProvisioningAsync(other).get();
    EXPECT_EQ(info.getProvisioningState(), ProvisioningState::Unprovisioned);
    EXPECT_EQ(info.getProvisioningCode(), ProvisioningCode::NotSet);
    EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::UserQueryPath).empty());

    // The same MDN again resets nothing.
    client->requestPin(other, "Desk phone");
    ASSERT_TRUE(host.provisioning.waitForCount(ProvisioningState::StateSentPin, 3));
    EXPECT_EQ(host.log.textsContaining("New Mdn specified").size(), 1u);
}

} // namespace
} // namespace MessagingTest

namespace MessagingTest {
namespace {

// The store read by the sqlcipher tool: the account row's cloud-store columns, "|"-separated.
std::string accountRow(const Host& host)
{
    return TestSupport::runTool(
        "sqlcipher '" + (host.dbDir.path() / "krm.db").string() +
        "' \"PRAGMA key = 'host-key';\" 'SELECT MsgStorageType, MsgStorageNimTimeMillis, MsgStorageNimId, "
        "MsgStorageNimDeviceId, MsgStorageNimDevicePassword, MsgStorageNimDevicePasswordExpiresTimeMillis, "
        "MsgStorageNimApiBaseUri, MsgStorageNimMqttBaseUri, MsgStorageNimSyncBaseUri FROM QroConfig;' | grep -v '^ok$'");
}

TEST(CloudStoreSetUp, AProvisionedClientSetsUpItsCloudStoreAccountAndRenewsTheDevicePassword)
{
    const std::string token = "tok_dev7_5fd2a9";
    const std::string appKey = "00112233445566778899aabbccddeeff";
    QroBackEnd backEnd;
    TestSupport::HttpsServer& server = backEnd.server();
    const std::string api = server.baseUrl() + "/nim";
    ::setenv("KORVEL_NIM_CONFIG_URL", (server.baseUrl() + "/cfg").c_str(), 1);
    ::setenv("KORVEL_NIM_APP_KEY", appKey.c_str(), 1);
    backEnd.answerAllOk(token);
    server.on("GET", "/cfg/config",
              QroBackEnd::json(200, R"({"config":[{"name":"apiHost","value":")" + api +
                                        R"("},{"name":"mqttHost","value":"ssl://localhost:8883"}]})"));
    // The first password is due for renewal within the day.
    const auto soon = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(2))
                          .count();
    server.on("POST", "/nim/qro/subscriber/" + Mdn,
              QroBackEnd::json(201, R"({"id":"S1","devices":[{"deviceid":"dev7","password":"pw-first",)"
                                    R"("renewAfterTime":)" + std::to_string(soon) +
                                        R"(}],"primaryNimSyncBaseUri":"https://sync.example"})"));
    server.on("POST", "/services/getStorageTypeByClient",
              QroBackEnd::json(200, R"({"status":"OK","storageType":"nim","nimStartTime":1700000000000})"));
    server.on("POST", "/nim/token/renew",
              QroBackEnd::json(200, R"({"devices":[{"deviceid":"dev7","password":"pw-renewed",)"
                                    R"("renewAfterTime":1900000000000}]})"));

    Host host(&backEnd);
    host.create();
    host.provision(Mdn, "8342");
    ASSERT_TRUE(host.log.waitForContaining("NimSubscriberTask::runNimTask: taskType = SubscriberRenewPassword, renewed = 1"));

    // The set-up's requests, in order, each once.
    std::vector<std::string> order;
    for (const auto& r : server.requests())
        if (r.path.rfind("/services/v", 0) != 0 && r.path != QroBackEnd::PinPath)
            order.push_back(r.method + " " + r.path);
    EXPECT_EQ(order, (std::vector<std::string>{"GET /cfg/config", "POST /nim/qro/subscriber/" + Mdn,
                                               "POST /services/getStorageTypeByClient", "POST /nim/token/renew"}));
    const auto renew = backEnd.requestsTo("/nim/token/renew");
    ASSERT_EQ(renew.size(), 1u);
    std::ostringstream credentials;
    Poco::Base64Encoder encoder(credentials);
    encoder << "S1_dev7:pw-first";
    encoder.close();
    EXPECT_EQ(renew[0].header("Authorization"), "Basic " + credentials.str());

    EXPECT_EQ(accountRow(host), "NIM|1700000000000|S1|dev7|pw-renewed|1900000000000|" + api +
                                    "|ssl://localhost:8883|https://sync.example\n");
    for (const auto& line : host.log.lines()) {
        EXPECT_EQ(line.text.find("pw-first"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("pw-renewed"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(appKey), std::string::npos) << line.text;
    }
}

} // namespace
} // namespace MessagingTest
