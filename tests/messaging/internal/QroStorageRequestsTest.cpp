// The back end's cloud-store requests against the scripted HTTPS server: what each sends, what it
// stores in the account row, and that bad answers leave the row as it was.
#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/qro/QroManager.h"
#include "tests/support/Gate.h"

#include <memory>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Enums::MessageStorageType;
using KorvelMessaging::Qro::QroManager;

// Drives the manager's cloud-store calls against a scripted HTTPS server and checks three things
// afterwards: the requests the server recorded, the account row, and the log. A test scripts an
// answer for a path, makes a call and compares the result with the row; scripting the same path
// again replaces the answer, and later steps build on the row that earlier ones left. A parameter
// table covers subscriber answers that must not store credentials. The last tests need no server:
// they check the masking of secrets and the choice of the back-end host.
TestSupport::HttpsResponse jsonAnswer(int status, const std::string& body)
{
    return TestSupport::HttpsResponse{status, {{"Content-Type", "application/json"}}, body};
}

const std::string SubscriberPath = NimPath + "/qro/subscriber/" + Mdn;
// The same text is written out in OwnDevice and in the renewal answer further down. All three must
// change together, or the stored password no longer matches and the log check looks for the wrong
// text.
const std::string Password = "pw-6b1d2e7f";

// The extra members go straight after the device list, so a non-empty text must bring its own
// leading comma, as Storage does.
std::string subscriberAnswer(const std::string& devices, const std::string& more = "")
{
    return R"({"id":"S1","devices":)" + devices + more + "}";
}
// The foreign device stands first on purpose: code that simply took the first entry would store
// the password x and the expiry 5.
const std::string OwnDevice = R"([{"deviceid":"other","password":"x","renewAfterTime":5},)"
                              R"({"deviceid":"dev7","password":"pw-6b1d2e7f","renewAfterTime":1900000000000}])";

class QroStorage : public CloudStoreFixture {
protected:
    QroManager& qro() { return *QroManager::getInstance(); }
    // No secret of the test ever reaches a log line.
    void expectNoSecretLogged()
    {
        // Looks at the lines recorded up to this moment, so the call belongs at the end of a test,
        // after its last request.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(Password), std::string::npos) << line;
            EXPECT_EQ(line.find(Token), std::string::npos) << line;
        }
    }
};

TEST_F(QroStorage, SubscriberCreationStoresThisDevicesCredentialsAndTheStorageData)
{
    server.on("POST", SubscriberPath,
              json(201, R"({"id":"S1","devices":)" + OwnDevice +
                            R"(,"xmsInNimStartTime":1700000000000,"primaryNimSyncBaseUri":"https://sync.example"})"));
    EXPECT_TRUE(qro().createQroNimSubscriber(Mdn, Token, 10, 2500));

    const auto sent = requestsTo(SubscriberPath);
    // Ten retries are allowed, but the first answer is a 201, so a single request must do.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The POST has no body: the number travels in the path and the token in a header.
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].header("x-QRO-token"), Token);
    EXPECT_EQ(sent[0].header("Device-AppName"), "xev");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("User-Agent"), QroManager::HttpUserAgent());

    const auto row = account();
    EXPECT_EQ(row.getMsgStorageNimId(), "S1");
    EXPECT_EQ(row.getMsgStorageNimDeviceId(), DeviceId);
    EXPECT_EQ(row.getMsgStorageNimDevicePassword(), Password);
    EXPECT_EQ(row.getMsgStorageNimDevicePasswordExpiresTimeMillis(), 1900000000000);
    EXPECT_EQ(row.getMsgStorageType(), "NIM");
    EXPECT_EQ(row.getMsgStorageNimTimeMillis(), 1700000000000);
    EXPECT_EQ(row.getMsgStorageNimSyncBaseUri(), "https://sync.example");
    // Pins the number of log lines that carry the retry settings; adding or dropping such a line
    // in the manager fails here.
    EXPECT_EQ(logged("retryNum = 0, maxRetry = 10, retryDelay = 2500").size(), 4u);
    expectNoSecretLogged();
}

// A subscriber answer that stores no credentials, and what it does to the row.
struct SubscriberCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but characters that GoogleTest accepts in names.
    const char* name;
    std::string token;
    TestSupport::HttpsResponse answer;
    // Independent of the credentials: an answer that lacks this device's entry can still have its
    // start time and sync URI stored.
    bool storageWritten; // start time and sync URI taken from the answer
    // Keeping just the size here spares the table a body of many megabytes, which is built when
    // the case runs.
    size_t padding = 0;  // bytes of filler added to the answer's object when the test runs
};

class SubscriberAnswers : public QroStorage, public ::testing::WithParamInterface<SubscriberCase> {};

TEST_P(SubscriberAnswers, StoreNoCredentialsAndKeepTheRowOtherwise)
{
    const SubscriberCase& c = GetParam();
    // These values occur in none of the answers, so a row left alone can be told from one that was
    // written again.
    db()->updateQroConfigStorage("MSA", 42, "https://kept.example");
    TestSupport::HttpsResponse answer = c.answer;
    // The filler goes in before the last character, the object's closing brace, so the body stays
    // valid JSON and size is the one thing that can be wrong with it. A padded case therefore
    // needs an object as its body; an empty one would make size() - 1 wrap around.
    if (c.padding > 0)
        answer.body.insert(answer.body.size() - 1, ",\"pad\":\"" + std::string(c.padding, 'p') + "\"");
    server.on("POST", SubscriberPath, answer);
    EXPECT_FALSE(qro().createQroNimSubscriber(Mdn, c.token, 0, 2500));
    // With zero retries even the 500 case makes one request, so the same count holds for the whole
    // table.
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    const auto row = account();
    EXPECT_EQ(row.getMsgStorageNimId(), "");
    EXPECT_EQ(row.getMsgStorageNimDevicePassword(), "");
    if (c.storageWritten) {
        EXPECT_EQ(row.getMsgStorageNimTimeMillis(), 1700000000000);
        EXPECT_EQ(row.getMsgStorageNimSyncBaseUri(), "https://sync.example");
    } else {
        // All three seeded values are compared, so a partial write of the storage data shows up
        // too.
        EXPECT_EQ(row.getMsgStorageType(), "MSA");
        EXPECT_EQ(row.getMsgStorageNimTimeMillis(), 42);
        EXPECT_EQ(row.getMsgStorageNimSyncBaseUri(), "https://kept.example");
    }
}

const std::string Storage = R"(,"xmsInNimStartTime":1700000000000,"primaryNimSyncBaseUri":"https://sync.example")";

// Some rows are close to good answers, so that one property alone explains the refusal.
// Unauthorized carries valid devices and storage data and differs by its status. HugeBody has
// valid credentials too, and its padding of 17u << 20 adds 17,825,792 bytes. The two rows with
// tokens of their own are given an answer that lists dev7, and still no credentials may be stored.
INSTANTIATE_TEST_SUITE_P(
    QroStorage, SubscriberAnswers,
    ::testing::Values(
        SubscriberCase{"NoEntryForThisDevice", Token,
                       jsonAnswer(201, subscriberAnswer(R"([{"deviceid":"other","password":"x","renewAfterTime":5}])", Storage)),
                       true},
        SubscriberCase{"TokenWithOneUnderscore", "tok_dev7", jsonAnswer(201, subscriberAnswer(OwnDevice, Storage)), true},
        SubscriberCase{"NoStorageDataLeavesTheStoredSyncUri", "tok_dev8_x", jsonAnswer(200, subscriberAnswer(OwnDevice)),
                       false},
        SubscriberCase{"DevicesNotAnArray", Token, jsonAnswer(201, subscriberAnswer(R"({"deviceid":"dev7"})")), false},
        SubscriberCase{"PasswordOfWrongType", Token,
                       jsonAnswer(201, subscriberAnswer(R"([{"deviceid":"dev7","password":{},"renewAfterTime":5}])")),
                       false},
        SubscriberCase{"EmptyId", Token, jsonAnswer(201, R"({"id":"","devices":)" + OwnDevice + "}"), false},
        SubscriberCase{"TruncatedJson", Token, jsonAnswer(201, R"({"id":"S1","devices":[{"deviceid":"dev7","pass)"), false},
        SubscriberCase{"NotAnObject", Token, jsonAnswer(201, "[" + OwnDevice + "]"), false},
        SubscriberCase{"Unauthorized", Token, jsonAnswer(401, subscriberAnswer(OwnDevice, Storage)), false},
        SubscriberCase{"ServerError", Token, jsonAnswer(500, ""), false},
        SubscriberCase{"HugeBody", Token, jsonAnswer(201, subscriberAnswer(OwnDevice)), false, 17u << 20}),
    [](const ::testing::TestParamInfo<SubscriberCase>& info) { return std::string(info.param.name); });

TEST_F(QroStorage, AnMdnThatIsNotANumberNeverReachesTheRequestPath)
{
    // Covers a path step, a query mark, an empty text, a lone plus, a blank and a plus in the
    // middle. No answer is scripted yet; the check after the loop proves that none of the six got
    // as far as the server.
    for (const std::string mdn : {"555/../x", "5551234567?a=1", "", "+", "55 51", "12+34"})
        EXPECT_FALSE(qro().createQroNimSubscriber(mdn, Token, 0, 0)) << mdn;
    EXPECT_TRUE(server.requests().empty());
    // A leading plus is accepted. The scripted 500 makes this call return false like the refused
    // ones, so the proof is the request count of one below.
    server.on("POST", NimPath + "/qro/subscriber/+15551234567", json(500, ""));
    EXPECT_FALSE(qro().createQroNimSubscriber("+15551234567", Token, 0, 0));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(QroStorage, ErrorStatusesAreRetriedUpToTheMaximumWithTheirPauses)
{
    server.on("POST", SubscriberPath, json(500, ""));
    EXPECT_FALSE(qro().createQroNimSubscriber(Mdn, Token, 0, 2500));
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);

    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(qro().createQroNimSubscriber(Mdn, Token, 2, 300));
    // The count includes the call before: 1 request without retries, then 1 + 2 with two retries,
    // which makes 4.
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 4u);
    // Two retries mean two pauses of 300 ms, hence at least 600 ms. The clock was started after
    // the first call so that its time is not counted.
    EXPECT_GE(millisBetween(start, Clock::now()), 600);
}

TEST_F(QroStorage, TheSetUpsTenRetriesMakeElevenRequestsWithTenPausesSlow)
{
    server.on("POST", SubscriberPath, json(500, ""));
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(qro().createQroNimSubscriber(Mdn, Token, 10, 2500));
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 11u);
    // The lower bound is exact: ten pauses of 2500 ms.
    EXPECT_GE(millisBetween(start, Clock::now()), 25000);
    // Pauses twice as long as asked would take 50 s; eleven requests on a loaded machine may take
    // seconds of their own.
    EXPECT_LT(millisBetween(start, Clock::now()), 45000);
}

TEST_F(QroStorage, ASilentServerEndsTheRequestWithoutTouchingTheRowSlow)
{
    // The answer is held until the request has ended (a fixed sleep could end first on a loaded machine).
    auto silence = std::make_shared<TestSupport::Gate>();
    // The handler holds its own share of the gate, so the gate outlives this test's local pointer
    // if the server still keeps the handler.
    server.on("POST", SubscriberPath, [silence](const TestSupport::HttpsRequest&) {
        silence->wait();
        return TestSupport::HttpsResponse{201, {}, ""};
    });
    // The server stays silent, so the call can end only through the client's own time limit. Ten
    // retries are offered to show that none is used.
    EXPECT_FALSE(qro().createQroNimSubscriber(Mdn, Token, 10, 2500));
    // Must follow the call; without it the handler would stay blocked in its wait.
    silence->open();
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u); // an exception is not retried
    EXPECT_EQ(account().getMsgStorageNimId(), "");
    EXPECT_EQ(logged("QroManager::createQroNimSubscriber: exception = ").size(), 1u);
}

TEST_F(QroStorage, StorageQueryStoresTheCanonicalTypeAndItsStartTime)
{
    struct Case {
        std::string body;
        int status;
        bool stored;
        std::string type;
        // -1 means that the seeded 7 must still be there. An NIM answer without a start time
        // stores 0, while the MSA answer leaves 7 in place although it sends a start time of 5.
        int64_t time;
    };
    const std::string path = "/services/getStorageTypeByClient";
    // The stored type is upper case however the answer spells it, while the status must be exactly
    // OK: the row with a lower-case ok is refused.
    for (const Case& c : {Case{R"({"status":"OK","storageType":"nim","nimStartTime":1700000000001})", 200, true, "NIM",
                               1700000000001},
                          Case{R"({"status":"OK","storageType":"NIM"})", 200, true, "NIM", 0},
                          Case{R"({"status":"OK","storageType":"Msa","nimStartTime":5})", 200, true, "MSA", -1},
                          Case{R"({"status":"OK","storageType":"imap"})", 200, false, "", -1},
                          Case{R"({"status":"ok","storageType":"NIM"})", 200, false, "", -1},
                          Case{R"({"status":"OK"})", 200, false, "", -1},
                          Case{R"({"status":"OK","storageType":"NIM"})", 500, false, "", -1},
                          Case{R"({"status":"OK","storageType":"NI)", 200, false, "", -1},
                          Case{R"(["NIM"])", 200, false, "", -1}}) {
        server.on("POST", path, json(c.status, c.body));
        // Each case starts from a type no answer gives.
        db()->updateQroConfigStorage("X", 7, "");
        EXPECT_EQ(qro().queryQroMsgStorage(Mdn, Token), c.stored) << c.body;
        const auto row = account();
        if (c.stored) {
            EXPECT_EQ(row.getMsgStorageType(), c.type) << c.body;
            EXPECT_EQ(row.getMsgStorageNimTimeMillis(), c.time == -1 ? 7 : c.time) << c.body;
        } else {
            EXPECT_EQ(row.getMsgStorageType(), "X") << c.body;
        }
    }
    const auto sent = requestsTo(path);
    ASSERT_FALSE(sent.empty());
    // This query signs in with the number and the login token, unlike the requests that use the
    // stored subscriber id, device id and password.
    EXPECT_EQ(sent[0].header("Authorization"), MessagingUtils::GetBasicAuthorization(Mdn, Token));
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    // Nine cases ran, but just one of them may produce this line; the other refusals must not be
    // reported as invalid storage data.
    EXPECT_EQ(logged("QroManager::queryQroMsgStorage: invalid data received, storageType = ").size(), 1u);
}

TEST_F(QroStorage, DefaultStorageIsStoredOnlyAfterA201AndThenRenewsThePassword)
{
    // An expiry of 1 ms after the epoch has long passed, which makes a renewal due as soon as the
    // storage has been set.
    db()->updateQroConfigId("S1", DeviceId, Password, 1);
    const std::string path = NimPath + "/setDefaultStorage/NIM";
    const std::string typeBefore = account().getMsgStorageType();
    // The body is the same good one as in the 201 answer below, so the status alone decides that
    // nothing is stored.
    server.on("POST", path, json(200, R"({"xmsInNimStartTime":1700000000002})"));
    EXPECT_FALSE(qro().setQroMsgStorage(MessageStorageType::NIM));
    EXPECT_EQ(account().getMsgStorageType(), typeBefore);

    // Scripted before the call that succeeds, because the renewal starts in the background and may
    // reach the server before the next line of the test runs.
    server.on("POST", NimPath + "/token/renew", json(500, ""));
    server.on("POST", path, json(201, R"({"xmsInNimStartTime":1700000000002})"));
    EXPECT_TRUE(qro().setQroMsgStorage(MessageStorageType::NIM));
    EXPECT_EQ(account().getMsgStorageType(), "NIM");
    EXPECT_EQ(account().getMsgStorageNimTimeMillis(), 1700000000002);
    const auto sent = requestsTo(path);
    // One request from the refused 200 and one from the accepted 201; the second is the one
    // checked next.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].header("Authorization"), MessagingUtils::GetNimBasicAuthorization("S1", DeviceId, Password));
    // The expiry stored is long past: the background renewal asks for a new password.
    EXPECT_TRUE(server.waitForRequests(3));
    // The wait for three requests adds up the two for the default storage and this renewal.
    EXPECT_EQ(requestsTo(NimPath + "/token/renew").size(), 1u);

    // Refused credentials: one single re-creation, and still false.
    server.on("POST", path, json(401, ""));
    // The re-creation is made to fail as well, and the count of one below then shows that it is
    // not repeated.
    server.on("POST", SubscriberPath, json(500, ""));
    EXPECT_FALSE(qro().setQroMsgStorage(MessageStorageType::NIM));
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    EXPECT_EQ(logged("QroManager::setQroMsgStorage: createQroNimSubscriber created = 0").size(), 1u);
    expectNoSecretLogged();
}

TEST_F(QroStorage, RenewalStoresOnlyTheNewPasswordAndItsExpiry)
{
    db()->updateQroConfigId("S1", DeviceId, "old-password", 1);
    const std::string path = NimPath + "/token/renew";
    server.on("POST", path,
              json(200, R"({"devices":[{"deviceid":"dev7","password":"pw-6b1d2e7f","renewAfterTime":1950000000000}]})"));
    EXPECT_TRUE(qro().renewQroNimSubscriberPassword());
    const auto row = account();
    EXPECT_EQ(row.getMsgStorageNimId(), "S1");
    EXPECT_EQ(row.getMsgStorageNimDeviceId(), DeviceId);
    EXPECT_EQ(row.getMsgStorageNimDevicePassword(), Password);
    EXPECT_EQ(row.getMsgStorageNimDevicePasswordExpiresTimeMillis(), 1950000000000);
    ASSERT_EQ(requestsTo(path).size(), 1u);
    // The request has to sign in with the password it is about to replace; the new one is known
    // only from the answer.
    EXPECT_EQ(requestsTo(path)[0].header("Authorization"),
              MessagingUtils::GetNimBasicAuthorization("S1", DeviceId, "old-password"));

    // The row already holds the new password, so each bad answer must leave that one in place: an
    // empty list, a list of the wrong type, broken JSON and an error status.
    for (const auto& bad : {json(200, R"({"devices":[]})"), json(200, R"({"devices":"dev7"})"), json(200, "{"),
                            json(500, "")}) {
        server.on("POST", path, bad);
        EXPECT_FALSE(qro().renewQroNimSubscriberPassword()) << bad.body;
        EXPECT_EQ(account().getMsgStorageNimDevicePassword(), Password) << bad.body;
    }
    // A 401 is handled differently from the 500 above: it leads to one attempt to create the
    // subscriber anew.
    server.on("POST", path, json(401, ""));
    server.on("POST", SubscriberPath, json(500, ""));
    EXPECT_FALSE(qro().renewQroNimSubscriberPassword());
    EXPECT_EQ(requestsTo(SubscriberPath).size(), 1u);
    expectNoSecretLogged();
}

TEST(QroSecrets, PasswordsAndTokensAreMaskedInAnyJsonText)
{
    struct Case {
        std::string in, out;
    };
    // A text is masked when it is the string value of a known key. The word password as a value or
    // standing alone stays, and so does the number 5. An unterminated value is masked to the end
    // of the text, and an escaped quote does not end a value.
    for (const Case& c : {Case{R"({"password":"abc","x":"password"})", R"({"password":"********","x":"password"})"},
                          Case{R"({"loginToken" : "a\"b","n":1})", R"({"loginToken" : "********","n":1})"},
                          Case{R"({"password":5})", R"({"password":5})"},
                          Case{R"({"password":"unterminated)", R"({"password":"********)"},
                          Case{R"("password")", R"("password")"}})
        EXPECT_EQ(QroManager::maskSecrets(c.in), c.out) << c.in;
    // Linear in the text: a long value is no trouble.
    const std::string huge = R"({"password":")" + std::string(1 << 20, 'x') + "\"}";
    // 1 << 20 is 1,048,576 characters, yet the mask is still eight stars, so it does not tell the
    // length of the secret.
    EXPECT_EQ(QroManager::maskSecrets(huge), R"({"password":"********"})");
}

} // namespace

namespace {

TEST(QroSettings, TheProductionSwitchChoosesTheBackEndHostUnlessOneIsConfigured)
{
    struct Case {
        const char* production; // nullptr: not set
        const char* configured;
        std::string url;
        bool isProduction;
    };
    // An unset switch counts as production, while 0, false and no do not. The last row shows that
    // a configured host replaces the chosen one, loses its trailing slashes and leaves the
    // production answer as the switch gave it.
    for (const Case& c : {Case{nullptr, nullptr, "https://qro.korvel.invalid", true},
                          Case{"1", nullptr, "https://qro.korvel.invalid", true},
                          Case{"0", nullptr, "https://qro-qa4.korvel.invalid", false},
                          Case{"false", nullptr, "https://qro-qa4.korvel.invalid", false},
                          Case{"no", "https://back.example//", "https://back.example", false}}) {
        // The environment belongs to the whole process, so each pass sets or clears both
        // variables; otherwise a value from the case before would decide this one.
        c.production ? ::setenv("KORVEL_PRODUCTION_BUILD", c.production, 1) : ::unsetenv("KORVEL_PRODUCTION_BUILD");
        c.configured ? ::setenv("KORVEL_QRO_BASE_URL", c.configured, 1) : ::unsetenv("KORVEL_QRO_BASE_URL");
        EXPECT_EQ(QroManager::buildBaseUrl(), c.url);
        EXPECT_EQ(QroManager::IsProductionBuild(), c.isProduction);
    }
    ::unsetenv("KORVEL_PRODUCTION_BUILD");
    EXPECT_EQ(QroManager::getDevNimMqttBaseUri(), "ssl://nim-mqtt-dev.korvel.invalid:443");
}

} // namespace
