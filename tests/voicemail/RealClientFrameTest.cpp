// The frame of the real client's asynchronous operations: the name and time-out tables, the bounded
// wait for the IMAP engine on futures the test holds, parking into the pending lists and their
// sweeps, the client's deletion under waiting runs and sleeping sweeps, and the argument checks.
#include "voicemail/api/ClientOperation.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

using namespace KorvelVisualVoicemail;
using namespace std::chrono_literals;
using Enums::ClientType;
using Enums::ConfigKey;
using Enums::GreetingKey;
using Enums::GreetingType;
using Enums::LogLevel;
using Enums::ServerTask;
using CancelFlag = KrVisualVoicemailClient::CancelFlag;
using ServerConfig = IKrVisualVoicemailClient::ServerConfig;
using ServerUsage = IKrVisualVoicemailClient::ServerUsage;

namespace {

// Prefix of the client's log lines. The tests compare most lines in full, so a changed wording in
// the client has to be changed here as well.
const std::string P = "KrVisualVoicemailClient::";

// Shared between a wait, its engine task and the parked lists. A set flag tells the engine task to
// give up, and use_count() lets the tests see who still holds it.
CancelFlag newFlag() { return std::make_shared<std::atomic<bool>>(false); }

// Runs a wait on a thread of its own, as an operation run does, and keeps what it threw.
template <class T>
std::future<std::string> waitOn(KrVisualVoicemailClient* client, ClientOperation operation, std::future<T> engine,
                                CancelFlag flag)
{
    // launch::async is needed: a deferred task would not start before get(), and the waits could
    // not run side by side. The future is moved in because it cannot be copied, and the lambda is
    // mutable so that it can be moved on. The captured copy of the flag counts in use_count()
    // while the task exists.
    return std::async(std::launch::async, [=, engine = std::move(engine)]() mutable {
        // Only std::logic_error is turned into text; any other exception comes out of get() and
        // fails the test.
        try {
            client->awaitImap(operation, std::move(engine), flag);
            return std::string("no exception");
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
    });
}

// Polls, since parking and scheduled sweeps happen on other threads. Every list of futures must be
// as long as its list of flags, because the two are kept in pairs. After 60 seconds it gives up
// and returns false.
bool sizesBecome(KrVisualVoicemailClient* client, std::size_t main, std::size_t config, std::size_t usage)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto sizes = client->getPendingSizes();
        if (sizes.futures == main && sizes.futureCancels == main && sizes.serverConfigFutures == config &&
            sizes.serverConfigFutureCancels == config && sizes.serverUsageFutures == usage &&
            sizes.serverUsageFutureCancels == usage)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Counts lines equal to the whole text, so a line with one extra word does not count.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

// The client is a single instance per process, so each test creates it afresh and has to remove
// it, or the next test would meet its parked futures.
class RealClientFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast gives null if the factory made a different kind of client, which the assertion
        // below turns into a clear failure.
        client = dynamic_cast<KrVisualVoicemailClient*>(factory.createKrVisualVoicemailClient(
            ClientType::Real, {{ConfigKey::DbDirectory, dir.str()}, {ConfigKey::CryptoKey, "frame-k3y"}}));
        ASSERT_NE(client, nullptr);
    }
    void TearDown() override
    {
        // A test may already have deleted the client itself, so the instance is looked up again
        // instead of trusting the stored pointer.
        if (KrVisualVoicemailClient::getInstance())
            KrVisualVoicemailClient::deleteInstance();
    }

    // Holds the client's database directory and must outlive the client, which TearDown deletes
    // before the members go.
    TestSupport::TempDir dir{"tessel-vvm-frame"};
    KrVisualVoicemailClientFactory factory;
    KrVisualVoicemailClient* client = nullptr;
};

} // namespace

TEST(ClientOperationTables, NamesAndTimeouts)
{
    // Slot n is value n + 1; the logging level's getter and setter are swapped.
    EXPECT_EQ(ClientOperationToString(ClientOperation::Unknown), "Unknown");
    // The numbers are pinned at several places, so an operation inserted or moved in the enum
    // fails here even if the names still match.
    EXPECT_EQ(static_cast<int>(ClientOperation::getClientType), 1);
    EXPECT_EQ(static_cast<int>(ClientOperation::getAttachmentContentAsync), 32);
    EXPECT_EQ(static_cast<int>(ClientOperation::getLoggingLevel), 35);
    EXPECT_EQ(ClientOperationToString(ClientOperation::setLoggingLevel), "setLoggingLevel");
    EXPECT_EQ(ClientOperationToString(static_cast<ClientOperation>(13)), "submitBeginVoicemailServerSynchronizationAsync");

    // Time-outs in milliseconds for the operations that wait for the engine. An operation not
    // listed must give 0, so a new waiting operation needs an entry here.
    const std::map<ClientOperation, std::int32_t> waiting = {
        {ClientOperation::getVoicemailServerConfigAsync, 20000},
        {ClientOperation::getVoicemailServerUsageAsync, 20000},
        {ClientOperation::deleteVoicemailMessageAsync, 40000},
        {ClientOperation::markVoicemailMessageSeenAsync, 20000},
        {ClientOperation::setVoicemailNewGreetingActiveAsync, 40000},
        {ClientOperation::setVoicemailGreetingActiveAsync, 40000},
        {ClientOperation::deleteVoicemailGreetingAsync, 40000},
    };
    // Starts at 0 to take in Unknown and walks the whole range, so an unexpected time-out cannot
    // hide in an operation that nobody listed.
    for (int value = 0; value < ClientOperationCount; ++value) {
        const auto operation = static_cast<ClientOperation>(value);
        const auto found = waiting.find(operation);
        EXPECT_EQ(getClientOperationTimeoutMs(operation), found == waiting.end() ? 0 : found->second)
            << ClientOperationToString(operation);
    }
}

// Covers the three result types a wait can have: bool, server configuration and server usage.
TEST_F(RealClientFrame, AWaitThatEndsInTimeGivesTheEnginesResultOrException)
{
    VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
    std::promise<bool> done;
    const CancelFlag flag = newFlag();
    auto waiting = std::async(std::launch::async, [&] {
        return client->awaitImap(ClientOperation::deleteVoicemailMessageAsync, done.get_future(), flag);
    });
    // The value may arrive before or after the wait begins; the promise keeps it, so the result is
    // the same.
    done.set_value(true);
    EXPECT_TRUE(waiting.get());
    // A wait that ended in time must leave the flag alone, since setting it would tell the engine
    // task to give up.
    EXPECT_FALSE(flag->load());

    std::promise<ServerConfig> failed;
    // The engine's exception must come through with its own text, not wrapped in the wording of a
    // time-out.
    failed.set_exception(std::make_exception_ptr(std::logic_error("engine said no")));
    try {
        client->awaitImap(ClientOperation::getVoicemailServerConfigAsync, failed.get_future(), newFlag());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "engine said no");
    }
    std::promise<ServerUsage> usage;
    usage.set_value({{Enums::ServerUsageKey::InboxMessageUsedNum, 3}});
    EXPECT_EQ(client->awaitImap(ClientOperation::getVoicemailServerUsageAsync, usage.get_future(), newFlag()),
              (ServerUsage{{Enums::ServerUsageKey::InboxMessageUsedNum, 3}}));

    // Parking is for waits that ran out of time, so the three lists must still be empty here.
    const auto sizes = client->getPendingSizes();
    EXPECT_EQ(sizes.futures + sizes.serverConfigFutures + sizes.serverUsageFutures, 0u);
    const auto lines = log.texts();
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("Timeout") != std::string::npos; }));
}

// Four runs wait at once: two on bool results (20 s and 40 s) and the two server queries (20 s).
// Each gives up, tells its engine task, parks the engine's future and fails; a sweep frees a parked
// future only once it has ended, and only in its own list.
TEST_F(RealClientFrame, TimedOutWaitsParkTheirFuturesUntilASweepFindsThemEndedSlow)
{
    VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
    // The test plays the engine: none of these promises is fulfilled until all four waits have
    // given up.
    std::promise<bool> seen, deleted;
    std::promise<ServerConfig> config;
    std::promise<ServerUsage> usage;
    const CancelFlag seenFlag = newFlag(), deletedFlag = newFlag(), configFlag = newFlag(), usageFlag = newFlag();

    // The runs start together, so the test takes about 40 seconds and not the 100 that the four
    // waits add up to.
    auto seenRun = waitOn(client, ClientOperation::markVoicemailMessageSeenAsync, seen.get_future(), seenFlag);
    auto deletedRun = waitOn(client, ClientOperation::deleteVoicemailMessageAsync, deleted.get_future(), deletedFlag);
    auto configRun = waitOn(client, ClientOperation::getVoicemailServerConfigAsync, config.get_future(), configFlag);
    auto usageRun = waitOn(client, ClientOperation::getVoicemailServerUsageAsync, usage.get_future(), usageFlag);

    // The exception speaks of an IMAP response, the log line of an IMAP request. Both wordings are
    // checked separately.
    const std::string after20 = "Timeout error: Timeout waiting for IMAP response, Timeout after 20 secs";
    EXPECT_EQ(seenRun.get(), after20);
    EXPECT_EQ(configRun.get(), after20);
    EXPECT_EQ(usageRun.get(), after20);
    EXPECT_TRUE(seenFlag->load());
    EXPECT_TRUE(configFlag->load());
    EXPECT_TRUE(usageFlag->load());
    EXPECT_FALSE(deletedFlag->load()) << "the 40 s wait still runs";
    // A wait of zero only asks for the state without blocking; timeout means that the run has not
    // finished yet.
    EXPECT_EQ(deletedRun.wait_for(0s), std::future_status::timeout);

    // The 40 s run parks while the first still runs: both stay.
    EXPECT_EQ(deletedRun.get(), "Timeout error: Timeout waiting for IMAP response, Timeout after 40 secs");
    EXPECT_TRUE(deletedFlag->load());
    // Both bool waits share the main list, hence 2, while the configuration and the usage query
    // each have a list of their own.
    ASSERT_TRUE(sizesBecome(client, 2, 1, 1));
    std::vector<std::string> lines = log.take();
    EXPECT_EQ(countOf(lines, P + "markVoicemailMessageSeenAsync: Timeout error, Timeout waiting for IMAP request, "
                                 "Timeout after 20 secs"),
              1u);
    EXPECT_EQ(countOf(lines, P + "deleteVoicemailMessageAsync: Timeout error, Timeout waiting for IMAP request, "
                                 "Timeout after 40 secs"),
              1u);
    EXPECT_EQ(countOf(lines, P + "getVoicemailServerConfigAsync: Timeout error, Timeout waiting for IMAP request, "
                                 "Timeout after 20 secs"),
              1u);
    // Exactly one such line: parking the 40-second delete first swept the main list and found the
    // seen future there, still running. The other three met an empty list.
    EXPECT_EQ(countOf(lines, P + "removeReadyFuturesImpl: future is not ready"), 1u);
    EXPECT_EQ(countOf(lines, P + "addPendingFuture: mPendingFutures, mPendingFutureCancels return size = 2, 2"), 1u);
    EXPECT_EQ(countOf(lines, P + "addPendingServerUsageFuture: mPendingServerUsageFutures, "
                                 "mPendingServerUsageFutureCancels return size = 1, 1"),
              1u);
    // The flags stay shared with the parked lists until their futures go.
    EXPECT_EQ(seenFlag.use_count(), 2);

    // The engine's seen task ends and, finding its flag set, schedules the sweep of its kind.
    seen.set_value(false);
    KrVisualVoicemailClient::scheduleRemoveReadyFutures(ServerTask::UpdateVoicemailSeen, 1000);
    ASSERT_TRUE(sizesBecome(client, 1, 1, 1));
    EXPECT_EQ(seenFlag.use_count(), 1) << "the flag left with its future";
    // The delete future has not ended, so the same sweep leaves it and its flag in the main list.
    EXPECT_EQ(deletedFlag.use_count(), 2);
    lines = log.take();
    EXPECT_EQ(countOf(lines, P + "removeReadyFutures:"), 1u);
    EXPECT_EQ(countOf(lines, P + "removeReadyFuturesMain:"), 1u);
    EXPECT_EQ(countOf(lines, P + "removeReadyFuturesImpl: future is ready"), 1u);
    EXPECT_EQ(countOf(lines, P + "removeReadyFuturesImpl: mPendingFutures, mPendingFutureCancels after size = 1, 1"),
              1u);

    // A server-configuration sweep touches only its own list, and an engine exception is dropped.
    config.set_exception(std::make_exception_ptr(std::logic_error("gone")));
    // All three remaining futures have now ended, but only the configuration sweep is scheduled.
    // The expected sizes 1, 0, 1 show that it does not free the ended futures of the other lists.
    usage.set_value({});
    deleted.set_value(true);
    KrVisualVoicemailClient::scheduleRemoveReadyFutures(ServerTask::GetVoicemailServerConfig, 1000);
    ASSERT_TRUE(sizesBecome(client, 1, 0, 1));
    // These sweeps are called directly and without delay. The usage sweep empties its own list,
    // and the DeleteVoicemail sweep the main one.
    KrVisualVoicemailClient::removeReadyFutures(ServerTask::GetVoicemailServerUsage, 0);
    KrVisualVoicemailClient::removeReadyFutures(ServerTask::DeleteVoicemail, 0);
    EXPECT_TRUE(sizesBecome(client, 0, 0, 0));
}

// The host deletes the client while a run waits for the engine and a sweep sleeps: the wait ends at
// once (the run fails, its engine task is told to give up), the sleeping sweep wakes and finds no
// client, and the deletion returns with the parked future and its flag released. Were the sweep
// left sleeping, the deletion would wait for its ten minutes and the test would run out of time.
TEST_F(RealClientFrame, DeletionEndsWaitsWakesSweepsAndReleasesParkedFutures)
{
    std::promise<bool> never;
    const CancelFlag flag = newFlag();
    std::promise<void> waiting;
    auto run = std::async(std::launch::async, [&, engine = never.get_future()]() mutable {
        // As an operation run does: the client stays until the run lets it go.
        const auto use = KrVisualVoicemailClient::useInstance();
        waiting.set_value();
        try {
            client->awaitImap(ClientOperation::deleteVoicemailMessageAsync, std::move(engine), flag);
            return std::string("no exception");
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
    });
    waiting.get_future().wait();
    // 600000 ms are the ten minutes that the deletion must not wait for.
    KrVisualVoicemailClient::scheduleRemoveReadyFutures(ServerTask::DeleteVoicemail, 600000);

    {
        VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
        // Called while the run still holds its use of the client, so the deletion itself has to
        // end the wait.
        KrVisualVoicemailClient::deleteInstance();
        // The text differs from the time-out's, so a run that merely waited out its 40 seconds
        // would fail here.
        EXPECT_EQ(run.get(), "Client deleted while waiting for IMAP response");
        EXPECT_TRUE(log.contains(P + "deleteVoicemailMessageAsync: Client deleted while waiting for IMAP request"));
    }
    EXPECT_TRUE(flag->load());
    // The run's lambda used the flag by reference and added no share, so a count above one would
    // point to a list or task that still keeps it.
    EXPECT_EQ(flag.use_count(), 1) << "the deleted client kept no share of the flag";
    never.set_value(true); // the engine's task ends after the client: nothing left to touch
    // A sweep scheduled with no client does nothing.
    KrVisualVoicemailClient::removeReadyFutures(ServerTask::DeleteVoicemail, 0);
}

// ---------------------------------------------------------------------------------------------
// Argument checks of the client base

namespace {

// A client base whose stored settings the test decides.
class SettingsBase : public KrVisualVoicemailClientBase {
public:
    std::string getClientTypeName() const override { return "Probe"; }
    Data::StatusConfig getStatusConfig() override { return config; }
    // Public so that a test can replace the settings between checks; getStatusConfig() hands out a
    // copy of the current value.
    Data::StatusConfig config;
};

} // namespace

TEST(ClientArgumentChecks, TimestampWindow)
{
    // An empty string means that the arguments are valid. The check is static and needs no client;
    // type and order are fixed because the window alone is tested.
    const auto check = [](std::uint64_t notBefore, std::uint64_t notAfter) {
        return KrVisualVoicemailClientBase::validateVoicemailMessagesParameters(
            notBefore, notAfter, Enums::TimestampType::Initial, Enums::OrderByType::Descending);
    };
    // Equal bounds are a valid window of one second.
    EXPECT_EQ(check(10, 10), "");
    EXPECT_EQ(check(0, UINT64_MAX), "");
    EXPECT_EQ(check(11, 10), "{notBeforeTimestampSecs/notAfterTimestampSecs Invalid [11/10]: notBeforeTimestampSecs "
                             "cannot be greater than notAfterTimestampSecs}");
    // Guards the unsigned comparison: read as signed, UINT64_MAX would be -1, lie below 1 and
    // pass.
    EXPECT_EQ(check(UINT64_MAX, 1), "{notBeforeTimestampSecs/notAfterTimestampSecs Invalid [18446744073709551615/1]: "
                                    "notBeforeTimestampSecs cannot be greater than notAfterTimestampSecs}");
}

// Each row is a greeting type and map with the full text expected back, so the order of the
// complaints is fixed as well as their wording.
TEST(ClientArgumentChecks, NewGreetingTable)
{
    TestSupport::TempDir dir("tessel-vvm-greeting");
    const std::string folder = dir.str();
    TestSupport::writeTextFile((dir / "hello.amr").string(), "#!AMR\n greeting audio");
    TestSupport::writeTextFile((dir / "empty.amr").string(), "");
    std::filesystem::create_directory(dir / "folder.amr");
    // Sparse files of 4 GiB less one byte, 4 GiB and 4 GiB and one byte: none is empty nor a one-byte file.
    for (const auto& [name, size] : {std::pair{"big.amr", 4294967296ull}, std::pair{"big1.amr", 4294967297ull},
                                     std::pair{"below.amr", 4294967295ull}}) {
        TestSupport::writeTextFile((dir / name).string(), "");
        // Growing an empty file sets its size without writing data, so sparse-file support keeps
        // the disk use small. Cut to 32 bits, 4294967296 would become 0 and 4294967297 would
        // become 1, which is how a narrowed size would show itself.
        std::filesystem::resize_file(dir / name, size);
    }

    using Map = std::map<GreetingKey, std::string>;
    // Gives a complete map that passes for an existing file; the rows then spoil one entry at a
    // time, so a complaint can be traced to that entry.
    const auto file = [&](const std::string& name, const std::string& duration = "10") {
        return Map{{GreetingKey::ContentType, "audio/amr"},
                   {GreetingKey::DataPath, folder},
                   {GreetingKey::DataFile, name},
                   {GreetingKey::ContentDuration, duration}};
    };
    // Takes the map by value and returns the changed copy. An existing entry is overwritten, a
    // missing one added.
    const auto with = [](Map map, GreetingKey key, const std::string& value) {
        map[key] = value;
        return map;
    };
    // Removing an entry differs from setting it to an empty string: a missing entry is reported as
    // empty, while an empty value counts as present.
    const auto without = [](Map map, GreetingKey key) {
        map.erase(key);
        return map;
    };
    // Complaints about the map share one pair of braces and are joined by commas; a complaint
    // about the type has its own group before them.
    const std::string group = "{greetingMap Invalid: ";

    struct Case {
        const char* name;
        GreetingType type;
        Map map;
        std::string expected;
        // Rows that leave this out run with default settings, where no length limit applies: a
        // duration of 5000 passes.
        bool settingsSet = false;
    };
    // Missing entries are reported before wrong ones, as the row with only a content type shows.
    // With settings, Custom is held to the greeting length and Name to the voice signature length:
    // 60 passes a limit of 60 and 61 does not. A missing folder also makes the file count as
    // missing, so that row expects two complaints.
    const std::vector<Case> cases = {
        {"valid custom greeting", GreetingType::Custom, file("hello.amr"), ""},
        {"phone number with an empty map: both groups", GreetingType::PhoneNumber, {},
         "{greetingType Invalid: Cannot be PhoneNumber}, {greetingMap Invalid: Cannot be empty}"},
        {"unknown type with a valid map", GreetingType::Unknown, file("hello.amr"),
         "{greetingType Invalid: Cannot be Unknown}"},
        {"only a content type that is not allowed", GreetingType::Custom, Map{{GreetingKey::ContentType, "audio/wav"}},
         group + "DataPath cannot be empty, DataFile cannot be empty, ContentDuration cannot be empty, ContentType not "
                 "valid}"},
        {"content type compared exactly", GreetingType::Name, with(file("hello.amr"), GreetingKey::ContentType, "AUDIO/AMR"),
         group + "ContentType not valid}"},
        {"duration not a number", GreetingType::Custom, file("hello.amr", "abc"),
         group + "ContentDuration must be numeric and > 0}"},
        {"duration 0", GreetingType::Custom, file("hello.amr", "0"), group + "ContentDuration must be numeric and > 0}"},
        {"duration out of range", GreetingType::Custom, file("hello.amr", "99999999999"),
         group + "ContentDuration must be numeric and > 0}"},
        // The duration becomes a header line of the upload: nothing but digits passes.
        {"duration with blanks and text after it", GreetingType::Custom, file("hello.amr", "  12s"),
         group + "ContentDuration must be numeric and > 0}"},
        {"duration carrying a header line", GreetingType::Custom, file("hello.amr", "12\r\nBcc: x@example.com"),
         group + "ContentDuration must be numeric and > 0}"},
        {"duration ending in a line feed", GreetingType::Custom, file("hello.amr", "12\n"),
         group + "ContentDuration must be numeric and > 0}"},
        {"duration with a sign", GreetingType::Custom, file("hello.amr", "+12"),
         group + "ContentDuration must be numeric and > 0}"},
        {"no settings: no length limit", GreetingType::Custom, file("hello.amr", "5000"), ""},
        {"greeting one second over its limit", GreetingType::Custom, file("hello.amr", "61"),
         group + "ContentDuration must be < 60}", true},
        {"greeting at its limit", GreetingType::Custom, file("hello.amr", "60"), "", true},
        {"voice signature over its own limit", GreetingType::Name, file("hello.amr", "11"),
         group + "ContentDuration must be < 10}", true},
        {"folder missing", GreetingType::Custom, with(file("hello.amr"), GreetingKey::DataPath, folder + "/nowhere"),
         group + "DataPath does not exist, DataFile does not exist}"},
        {"folder is a file", GreetingType::Custom,
         with(file("x.amr"), GreetingKey::DataPath, (dir / "hello.amr").string()),
         group + "DataPath not a directory, DataFile does not exist}"},
        {"file missing", GreetingType::Custom, file("gone.amr"), group + "DataFile does not exist}"},
        {"file is a folder", GreetingType::Custom, file("folder.amr"), group + "DataFile not a file}"},
        {"file empty", GreetingType::Custom, file("empty.amr"), group + "DataFile size cannot be 0}"},
        // A greeting's stored size is 32 bits: refused before anything is copied or sent.
        {"file one byte below 4 GiB", GreetingType::Custom, file("below.amr"), ""},
        {"file of 4 GiB", GreetingType::Custom, file("big.amr"), group + "DataFile size must be < 4 GiB}"},
        {"file of 4 GiB and one byte", GreetingType::Custom, file("big1.amr"), group + "DataFile size must be < 4 GiB}"},
        {"missing file entry", GreetingType::Custom, without(file("hello.amr"), GreetingKey::DataFile),
         group + "DataFile cannot be empty}"},
        {"empty values count as present and skip their checks", GreetingType::Custom,
         Map{{GreetingKey::ContentType, ""}, {GreetingKey::DataPath, ""}, {GreetingKey::DataFile, "gone.amr"},
             {GreetingKey::ContentDuration, "10"}},
         ""},
        {"empty file name skips the file checks", GreetingType::Custom, with(file("x"), GreetingKey::DataFile, ""), ""},
    };

    SettingsBase base;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One base serves all rows, so the settings are reset first; otherwise the limits of one
        // row would still apply to the next.
        base.config = Data::StatusConfig();
        if (c.settingsSet) {
            base.config.setClientType(ClientType::Real);
            base.config.setEnvironmentType(Enums::EnvironmentType::Test);
            // The two limits differ on purpose for the check: a Name greeting of 11 seconds fails
            // against 10 but would pass against 60, so mixing them up is noticed.
            base.config.setGreetingLength(60);
            base.config.setVoiceSignatureLength(10);
        }
        EXPECT_EQ(base.validateNewGreetingParameters(c.type, c.map), c.expected);
    }
}
