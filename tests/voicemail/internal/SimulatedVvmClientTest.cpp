// The simulated voicemail client: its test configuration, state checks, events and life cycle.

#include "tests/voicemail/internal/SimulatedVvmClient.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace SimulatedVvmTest {
namespace {

// Every governed operation answers at once.
const std::string Immediate = "SI;S;0,IP;S;0,RS;S;0,BS;S;0,VC;S;0,VU;S;0,DM;S;0,MS;S;0,GA;S;0,GT;S;0,DG;S;0,VM;S;0,"
                              "AT;S;0,UC;S;0,VG;S;0,AC;S;0";

// Returns the message of the exception that the future carries, or an empty string if it delivers
// a value. Exceptions thrown by the call that makes the future are not caught here, because that
// call runs before this function is entered. get() uses the future up, so pass a fresh one.
template <class Future>
std::string failureOf(Future&& future)
{
    try {
        future.get();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(SimulatedVvm, TestConfigurationTokens)
{
    struct Case {
        std::string text;
        std::map<std::string, TestActionConfig> expected; // codes not named keep "S" with 1000 ms
        std::string line;
    };
    const std::string p = "KrVisualVoicemailClientTest::parseTestConfiguration: ";
    // Commas separate parts and semicolons separate code, status and delay. Codes and statuses are
    // case-sensitive, and a part refused for either changes nothing. An unreadable or too large
    // delay becomes 0 but the status still counts, while " 250ms" reads as 250 and -5 is kept. The
    // last entry for a repeated code wins. Empty text, or a trailing comma, yields an empty part
    // that is logged without undoing earlier parts.
    const Case cases[] = {
        {"IP;S;0,VM;F;250,DG;E;1000", {{"IP", {"S", 0}}, {"VM", {"F", 250}}, {"DG", {"E", 1000}}}, ""},
        {"IP;S;0;x", {}, p + "part does not contain 3 sub parts: IP;S;0;x"},
        {"ip;S;0", {}, p + "action not valid [ip] for part [ip;S;0]"},
        {"IP;s;0", {}, p + "status not valid [s] for part [IP;s;0]"},
        {"IP;S;abc", {{"IP", {"S", 0}}}, p + "delay not valid [abc] for part [IP;S;abc], 0 is being used"},
        {"IP;N;99999999999", {{"IP", {"N", 0}}}, p + "delay not valid [99999999999] for part [IP;N;99999999999]"},
        {"IP;S;-5,UC;N; 250ms", {{"IP", {"S", -5}}, {"UC", {"N", 250}}}, ""},
        {"IP;S;10,IP;E;20", {{"IP", {"E", 20}}}, ""},
        {"", {}, p + "part does not contain 3 sub parts: "},
        {"AC;F;5,", {{"AC", {"F", 5}}}, p + "part does not contain 3 sub parts: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        KrVisualVoicemailClientTest& c = start(test.text);
        // Goes over every code the client knows, not just those in the expected map, so a part
        // that changed the wrong action also fails the case.
        for (const std::string& code : KrVisualVoicemailClientTest::actionCodes()) {
            const auto it = test.expected.find(code);
            const TestActionConfig expected = it == test.expected.end() ? TestActionConfig() : it->second;
            EXPECT_EQ(c.getTestActionConfig(code).status, expected.status) << code;
            EXPECT_EQ(c.getTestActionConfig(code).delayMs, expected.delayMs) << code;
        }
        if (!test.line.empty()) {
            EXPECT_TRUE(log.contains(test.line));
        }
        // Without this, the next start() would get the existing client back instead of one built
        // from the next text.
        KrVisualVoicemailClientTest::deleteInstance();
    }

    // "E" waits its delay, then fails through the future.
    start("IP;S;10,IP;E;20");
    EXPECT_EQ(failureOf(client->isProvisionedAsync()), "Exception during isProvisionedAsync");
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::isProvisionedAsync: Exception during isProvisionedAsync"));
}

TEST_F(SimulatedVvm, InstanceAndConfigurationKeys)
{
    // The client is made without start(), so no listener is registered. The directory under dir is
    // never created and the log level is no known name; both are logged, and neither stops the
    // client from being made.
    KrVisualVoicemailClientTest::ConfigMap map{{ConfigKey::EnvironmentType, "Prod"},
                                               {ConfigKey::AttachmentDirectory, (dir / "missing").string()},
                                               {ConfigKey::LogLevel, "loud"},
                                               {ConfigKey::DbDirectory, "/nonexistent"},
                                               {ConfigKey::CryptoKey, "k"}};
    KrVisualVoicemailClientTest* first = KrVisualVoicemailClientTest::getInstance(map);
    // A directory that does not exist is dropped, which leaves the setting empty rather than
    // holding the bad path.
    EXPECT_EQ(first->getAttachmentDirectory(), "");
    EXPECT_EQ(first->getClientState(), Enums::ClientState::Ok);
    // A second call with a different map still returns the first client.
    EXPECT_EQ(KrVisualVoicemailClientTest::getInstance({{ConfigKey::AttachmentDirectory, dir.str()}}), first);
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::initConfigMap: attachmentDirectory does not exist"));
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::initConfigMap: logLevel specified cannot be parsed"));
    // No file: only the default greeting.
    const auto greetings = first->getVoicemailGreetingsAsync().get();
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0].getId(), "VG_0");
    EXPECT_TRUE(greetings[0].getActiveFlag());
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestDb: Unable to load testvvmdb.xml"));

    KrVisualVoicemailClientTest::deleteInstance();
    // Uses a try block because the message is checked as well as the type. TearDown then finds no
    // instance and deletes nothing.
    try {
        KrVisualVoicemailClientTest::deleteInstance();
        ADD_FAILURE() << "a second delete must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Test VisualVoicemail Test Client not already created");
    }
}

TEST_F(SimulatedVvm, StateGuardBeforeAndAfterStatusText)
{
    start(Immediate);
    const std::string unknown = "State validation error, Provisioning state invalid: Unknown";
    const std::map<Enums::GreetingKey, std::string> noMap;
    // Both the submit and the blocking form of each operation are listed. The lambdas drop the
    // returned futures because the state check throws from the call itself, before there is a
    // future to wait on.
    const std::vector<std::function<void()>> guarded = {
        [&] { client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All); },
        [&] { client->getVoicemailServerConfigAsync(); },
        [&] { client->getVoicemailServerUsageAsync(); },
        [&] { client->submitDeleteVoicemailMessageAsync("x"); },
        [&] { client->deleteVoicemailMessageAsync("x"); },
        [&] { client->submitMarkVoicemailMessageSeenAsync("x"); },
        [&] { client->markVoicemailMessageSeenAsync("x"); },
        [&] { client->submitSetVoicemailNewGreetingActiveAsync(GreetingType::Custom, noMap, true); },
        [&] { client->setVoicemailNewGreetingActiveAsync(GreetingType::Custom, noMap, true); },
        [&] { client->submitSetVoicemailGreetingActiveAsync("x"); },
        [&] { client->setVoicemailGreetingActiveAsync("x"); },
        [&] { client->submitDeleteVoicemailGreetingAsync("x"); },
        [&] { client->deleteVoicemailGreetingAsync("x"); },
    };
    for (std::size_t i = 0; i < guarded.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            guarded[i]();
            // Reached only when the call returned normally, which means that the operation ran
            // without a state check.
            ADD_FAILURE() << "no state check";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), unknown);
        }
    }
    // Queries answer from the test database whatever the state.
    EXPECT_EQ(client->getUnseenVoicemailMessageCountAsync().get(), 0);
    // The one greeting is the default that exists before anything is added.
    EXPECT_EQ(client->getVoicemailGreetingsAsync().get().size(), 1u);
    EXPECT_TRUE(client->getVoicemailMessagesAsync(0, UINT64_MAX, Enums::TimestampType::Initial,
                                                  Enums::OrderByType::Descending).get().empty());
    // The range is reversed, from 2 to 1, and is refused by the call itself, not through the
    // future.
    EXPECT_THROW(client->getVoicemailMessagesAsync(2, 1, Enums::TimestampType::Initial, Enums::OrderByType::Descending),
                 std::invalid_argument);
    // An unknown id fails later, through the future, while the empty id on the next line is
    // refused at once.
    EXPECT_EQ(failureOf(client->getAttachmentAsync("nope")), "AttachmentId Not Found [nope]");
    EXPECT_THROW(client->getAttachmentContentAsync(""), std::invalid_argument);

    // A text that is no notification, then a STATUS carrying passwords that must not reach the log.
    EXPECT_FALSE(client->submitSetIncomingMessageAsync("hello").get().isConsumed());
    client->submitSetIncomingMessageAsync("//KRWVVM:STATUS:st=R;rc=0;srv=vvm.example;u=2125550100;pw=Hunter2Secret;"
                                          "smtp_pw=Smtp9Secret")
        .get();
    // The simulated client reads the word after STATUS as the state to act out: not Provisioned here.
    ASSERT_TRUE(events.waitForCount(1));
    // Checks only that the state is not Provisioned, without fixing which state the text leads to.
    EXPECT_NE(events.received()[0], "provisioning Provisioned");
    // One event is already recorded, so this waits for the second.
    provision(1);
    EXPECT_TRUE(client->isProvisionedAsync().get());
    EXPECT_TRUE(client->getVoicemailServerConfigAsync().get().empty());
    // The same call that threw in the loop above now passes the state check and fails through its
    // future, because no voicemail has that id.
    EXPECT_EQ(failureOf(client->deleteVoicemailMessageAsync("x")),
              "Parameter verification error, voicemailMessageId invalid [x], Voicemail message not found");
    EXPECT_EQ(failureOf(client->deleteVoicemailGreetingAsync("VG_0")),
              "Parameter verification error, voicemailGreetingId invalid [VG_0], GreetingType PhoneNumber cannot be "
              "deleted");
    // An empty id is still refused by the call itself once provisioned.
    EXPECT_THROW(client->submitMarkVoicemailMessageSeenAsync(""), std::invalid_argument);
    // Runs after both STATUS texts have been handled, so the lines logged while handling them are
    // included. The fixture captures at Verbose level.
    for (const std::string& line : log.texts()) {
        EXPECT_EQ(line.find("Hunter2Secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("Smtp9Secret"), std::string::npos) << line;
    }

    // Reset empties the database and takes the state back to Unknown.
    EXPECT_TRUE(client->submitResetAsync().get());
    // The third event: the first STATUS text raised one, provision() the second and the reset this
    // one.
    ASSERT_TRUE(events.waitForCount(3));
    EXPECT_EQ(events.received().back(), "provisioning Unknown");
    // Even the default greeting is gone after a reset, unlike on a new client.
    EXPECT_TRUE(client->getVoicemailGreetingsAsync().get().empty());
}

TEST_F(SimulatedVvm, StatusLettersOfARecordOperation)
{
    // The blocking twin answers false under F, its submit twin true; nothing changes.
    start("SI;S;0,GT;F;0,VG;S;0,BS;F;0");
    provision();
    // Made without setting the active flag, so the check below can tell whether either call
    // changed it.
    Data::KrGreeting name("VG_name", GreetingType::Name, 100, 2, "");
    client->addTestGreeting(name, false);
    // True from the submit form does not mean that the change was made: the flag is still false
    // below.
    EXPECT_TRUE(client->submitSetVoicemailGreetingActiveAsync("VG_name").get());
    EXPECT_FALSE(client->setVoicemailGreetingActiveAsync("VG_name").get());
    EXPECT_FALSE(client->getTestGreeting("VG_name").getActiveFlag());
    // Synchronisation under F answers true and reports an error.
    EXPECT_TRUE(client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Greetings).get());
    // The first event came from provision(), so the connection error is at index 1.
    ASSERT_TRUE(events.waitForCount(2));
    EXPECT_EQ(events.received()[1], "connection Error SyncServerMessageGreetings Error Text/Error Description");
}

TEST_F(SimulatedVvm, GreetingAddedOverACustomGreetingWithAttachment)
{
    start(Immediate);
    // A real file in the attachment directory, so that its removal along with the greeting can be
    // checked on disk.
    const std::string oldFile = (dir / "old.amr").string();
    writeFile(oldFile, "#!AMR\n");
    Data::KrGreeting old("VG_old", GreetingType::Custom, 100, 4, "VA_old");
    // Adding a greeting that is not active reports one change, the addition itself.
    ASSERT_EQ(client->addTestGreeting(old, false).size(), 1u);
    ASSERT_TRUE(client->addTestAttachment(Data::KrAttachment("VA_old", dir.str(), "old.amr", "audio/amr", 6, "VG_old")));

    Data::KrGreeting fresh("VG_new", GreetingType::Custom, 200, 5, "VA_new");
    // The new greeting arrives active, which is why VG_0 must lose its flag and raise an Update
    // event.
    fresh.setActiveFlag(true);
    client->scheduleGreetingAddedEvent(fresh, true, 0);
    // Four events: VG_old deleted, its attachment VA_old deleted, VG_0 updated and VG_new added.
    ASSERT_TRUE(events.waitForCount(4));

    // The order in which the trigger raised them (each arrives on a thread of its own).
    std::vector<std::string> raised;
    // The recorder's order can differ from the order of raising, so the order is read from the
    // log. rfind with position 0 matches only at the start of a line, which makes it a prefix
    // test.
    for (const std::string& line : log.texts())
        if (line.rfind("KrVisualVoicemailClientTest::onVoicemailManagementGreetingEvent[1] args = ", 0) == 0 ||
            line.rfind("KrVisualVoicemailClientTest::onMessageManagementAttachmentEvent[1] args = ", 0) == 0)
            raised.push_back(line);
    // Must be an ASSERT, since the checks below index up to raised[3].
    ASSERT_EQ(raised.size(), 4u);
    EXPECT_NE(raised[0].find("Delete"), std::string::npos);
    EXPECT_NE(raised[0].find("VG_old"), std::string::npos);
    EXPECT_NE(raised[1].find("onMessageManagementAttachmentEvent"), std::string::npos);
    EXPECT_NE(raised[1].find("VA_old"), std::string::npos);
    EXPECT_NE(raised[2].find("Update"), std::string::npos);
    EXPECT_NE(raised[2].find("VG_0"), std::string::npos);
    EXPECT_NE(raised[3].find("Add"), std::string::npos);
    EXPECT_NE(raised[3].find("VG_new"), std::string::npos);

    EXPECT_FALSE(std::filesystem::exists(oldFile));
    // Looking up an id that is gone returns a greeting with an empty id instead of throwing.
    EXPECT_EQ(client->getTestGreeting("VG_old").getId(), "");
    EXPECT_FALSE(client->getTestGreeting("VG_0").getActiveFlag());
    EXPECT_EQ(failureOf(client->getAttachmentAsync("VA_old")), "AttachmentId Not Found [VA_old]");

    // The same id again: a warning, no event (each trigger runs on a thread of its own, so the
    // provisioning event scheduled with it may come first).
    client->scheduleGreetingAddedEvent(fresh, true, 0);
    // The absence of an event cannot be waited for, so this one gives the test something that is
    // sure to arrive as the fifth.
    client->scheduleProvisioningEvent(ProvisioningState::Provisioned, 0);
    ASSERT_TRUE(events.waitForCount(5));
    EXPECT_EQ(events.received().back(), "provisioning Provisioned");
    const std::string warning = "triggerVoicemailMessageManagementGreeting: Unable to add greeting, Id = VG_new";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The warning comes from the other trigger's thread and may still be on its way when the
    // provisioning event is in. Polling ends as soon as it is logged, or after 60 seconds.
    while (!log.contains(warning) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(log.contains(warning));
    // Counted once the warning is awaited, so the refused greeting has had its turn: 4 events from
    // the first add plus 1 provisioning.
    EXPECT_EQ(events.received().size(), 5u);
}

TEST_F(SimulatedVvm, RecordOperationsKeepOneActiveGreeting)
{
    start(Immediate);
    // An inactive custom greeting with an attachment, there to be replaced by the active one added
    // next.
    Data::KrGreeting custom("VG_c", GreetingType::Custom, 100, 4, "VA_c");
    client->addTestGreeting(custom, false);
    client->addTestAttachment(Data::KrAttachment("VA_c", dir.str(), "c.amr", "audio/amr", 6, "VG_c"));
    Data::KrGreeting activeCustom("VG_d", GreetingType::Custom, 300, 4, "");
    activeCustom.setActiveFlag(true);
    const std::vector<TestDbChange> changes = client->addTestGreeting(activeCustom, true);
    // One call returns its effects in order: VG_d added, VG_c deleted, VG_c's attachment deleted,
    // VG_0 updated. The ASSERT guards the indexing below.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_TRUE(changes[0].greetingAdded);
    EXPECT_TRUE(changes[1].greetingDeleted && changes[1].greeting.getId() == "VG_c");
    EXPECT_TRUE(changes[2].attachmentDeleted && changes[2].attachment.getId() == "VA_c");
    EXPECT_TRUE(changes[3].greetingUpdated && changes[3].greeting.getId() == "VG_0");

    // An id that is not in the database gives an empty list, not an exception.
    EXPECT_TRUE(client->setTestGreetingActive("missing", true, 5).empty());
    EXPECT_EQ(client->setTestGreetingActive("VG_0", false, 5).size(), 1u);
    // Deleting the active greeting makes the first phone-number greeting active.
    const std::vector<TestDbChange> deleted = client->deleteTestGreeting("VG_d");
    // The deletion comes first, then the update that hands the active flag to VG_0, so a greeting
    // is still active afterwards.
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_TRUE(deleted[1].greetingUpdated && deleted[1].greeting.getId() == "VG_0");
    EXPECT_TRUE(client->getTestGreeting("VG_0").getActiveFlag());
    // A file outside the attachment directory is never removed.
    const TestSupport::TempDir elsewhere("tessel-simvvm-other");
    writeFile((elsewhere / "keep.amr").string(), "x");
    // Reports false as well as leaving the file in place.
    EXPECT_FALSE(client->deleteAttachmentFile(Data::KrAttachment("VA_x", elsewhere.str(), "keep.amr", "audio/amr", 1, "")));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "keep.amr"));
}

TEST_F(SimulatedVvm, ManyPendingEventsAllFire)
{
    start(Immediate);
    constexpr int Count = 200;
    // The delays run from 20 to 26 ms and repeat every seven events (i = 0 gives 20, 6 gives 26, 7
    // gives 20 again), so about 28 or 29 events share each delay.
    for (int i = 0; i < Count; ++i)
        client->scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::SynchBegin,
                                              Enums::ServerTask::SyncServerMessages, 20 + i % 7, "", "");
    EXPECT_TRUE(events.waitForCount(Count));
    // A trigger lets its record go just after it hands the event on: wait for the last one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Has a deadline so that a record that is never released fails the check below instead of
    // hanging the test.
    while (client->helper().pendingEventCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(client->helper().pendingEventCount(), 0u);
    // An event of no kind is never scheduled.
    client->scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::Unknown,
                                          Enums::ServerTask::SyncServerMessages, 0, "", "");
    EXPECT_EQ(client->helper().pendingEventCount(), 0u);
}

TEST_F(SimulatedVvm, DeletedWithTimersPendingAndTriggersAndTasksRunning)
{
    // MS gets a delay of 60000 ms, so the task that marks a message seen is still waiting when the
    // client is deleted.
    start("MS;S;60000,SI;S;0");
    provision();
    for (int i = 0; i < 50; ++i)
        client->addTestVoicemail(Data::KrVoicemail("VM_" + std::to_string(i), "1", "2", 10, 1,
                                                   Enums::VoicemailPriority::Normal,
                                                   Enums::VoicemailSensitivity::Unknown, ""));
    // Triggers due now (the timer thread is busy with them) and events far in the future.
    for (int i = 0; i < 50; ++i) {
        Data::KrVoicemail v = client->getTestVoicemail("VM_" + std::to_string(i));
        // Each voicemail gets two events, one due at once and one due in a minute, so deletion
        // meets both running triggers and waiting timers.
        client->scheduleVoicemailDeletedEvent(v, 0);
        client->scheduleVoicemailDeletedEvent(v, 60000);
    }
    // A task in its 60 s delay: the deletion cuts it short and waits for it.
    std::future<bool> waiting = client->submitMarkVoicemailMessageSeenAsync("VM_1");
    KrVisualVoicemailClientTest::deleteInstance();
    // The instance is gone and the pointer would dangle.
    client = nullptr;
    // Checks only that the future is completed, not whether it holds a value or an exception.
    EXPECT_EQ(waiting.wait_for(60s), std::future_status::ready);
    const std::size_t after = events.received().size();
    // An upper bound, not an exact count: 1 provisioning event plus at most the 50 that were due
    // at once, since deletion may come before some of them run. None of the 50 set for a minute
    // later may be among them.
    EXPECT_LE(after, 1u + 50u);
    // Nothing arrives once the client is gone.
    std::this_thread::sleep_for(300ms);
    // The count was taken right after deletion; a trigger still running by then would raise it
    // during the pause.
    EXPECT_EQ(events.received().size(), after);
}


// A trigger that takes its time (here one the test holds) holds back no other simulated event: each
// runs on a thread of its own, and deleting the client still waits for the held one to end.
TEST_F(SimulatedVvm, ASlowTriggerHoldsBackNoOtherEvent)
{
    start(Immediate);
    std::promise<void> release;
    // A shared future can be copied into the lambda, so the trigger holds its own copy. The two
    // flags are captured by reference and have to outlive the trigger, which joining the deleter
    // below ensures.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> slowStarted{false};
    std::atomic<bool> slowEnded{false};
    ASSERT_TRUE(client->helper().schedule(
        0,
        [&, released](KrVisualVoicemailClientTestHelper::TimerId) {
            slowStarted = true;
            released.wait();
            slowEnded = true;
        },
        nullptr, false));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The slow trigger must really be holding its thread before the next event is scheduled;
    // otherwise that event could arrive first and prove nothing.
    while (!slowStarted.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(slowStarted.load());
    client->scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::SynchBegin,
                                          Enums::ServerTask::SyncServerMessages, 10, "", "");
    EXPECT_TRUE(events.waitForCount(1)) << "the connection event waited for the slow trigger";
    // Still held, so the connection event overtook it rather than following it.
    EXPECT_FALSE(slowEnded.load());
    // Deletion waits for the held trigger, so calling it on this thread before the release would
    // block forever. A second thread lets it begin while this one goes on to release the trigger.
    std::thread deleter([] { KrVisualVoicemailClientTest::deleteInstance(); });
    release.set_value();
    deleter.join();
    // Read after the join: deleteInstance() has returned, so the trigger must have run to its last
    // line.
    EXPECT_TRUE(slowEnded.load());
    client = nullptr;
}

} // namespace
} // namespace SimulatedVvmTest
