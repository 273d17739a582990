// The real client handed the carrier's notification texts: STATUS texts stored in the encrypted
// store and turned into the provisioning state and its event, SYNC texts turned into the engine
// requests they call for, the provisioned test, reset, synchronisation and the server queries.
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/api/Translate.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "tests/support/RunTool.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace KorvelVisualVoicemail;
using namespace std::chrono_literals;
using Enums::ClientType;
using Enums::ConfigKey;
using Enums::LogLevel;
using Enums::MessagePayloadType;
using Enums::ProvisioningState;
using Events::IncomingMessageAsyncResult;
using Events::ProvisioningEventArgs;

namespace {

// Begins the log lines that submitSetIncomingMessageAsync writes. The tests join it with the rest
// of a line and look for the result as a substring, so text in front of it in the log does no
// harm.
const std::string P = "KrVisualVoicemailClient::submitSetIncomingMessageAsync: ";
// Stops in the middle of a method name on purpose: joined with "SyncServerMessageAsync: " or
// "GetServerMessageAsync: uid = 17, ..." it gives the complete request line. Its colon has no
// blank after it, and engineLines relies on that when it looks for the end of the method name.
const std::string Engine = "ImapConnectionManager:submit";
// The two passwords and the store key are unusual strings, so finding one of them in a log line or
// in a tool's output cannot be a coincidence.
const std::string ImapPassword = "imap-Pw-7c1e5a";
const std::string SmtpPassword = "smtp-Pw-0d93bf";
const std::string StoreKey = "provisioning-k3y";

// Completes a STATUS text with a fixed account, so a case spells out just the fields that decide
// the state (st, rc, dev_t). The caller's fields must not end in a semicolon, because one is added
// here.
std::string statusText(const std::string& fields)
{
    return "//KRWVVM:STATUS:" + fields + ";srv=vvm.example.net;ipt=993;u=5551234567@vvm;pw=" + ImapPassword +
           ";smtp_u=5551234567;smtp_pw=" + SmtpPassword + ";g_len=90;vs_len=8";
}

// Built during static initialisation from ImapPassword and SmtpPassword. Those stand above it in
// the same file and are therefore constructed first; moving it above them would read strings that
// do not exist yet.
const std::string ReadyStatus = statusText("st=R;rc=0;dev_t=6");

// The provisioning events in order of arrival, as "<state>" or "<state>/<error text>".
class ProvisioningListener : public Events::IProvisioning {
public:
    // Called on a library thread while the test thread waits or reads, so the whole update happens
    // under the mutex. An error event becomes, for example, "Error/Status response return code =
    // SystemError".
    void handleProvisioningEvent(const void*, ProvisioningEventArgs& args) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string text = Utils::Translate::ProvisioningStateToString(args.getProvisioningState());
        if (!args.getErrorText().empty())
            text += "/" + args.getErrorText();
        events.push_back(text);
        changed.notify_all();
    }
    // The count is the total since the listener was made, not the number of new events: after one
    // event has been seen, the next is awaited with waitFor(2). It returns false when 60 seconds
    // pass first, which callers turn into a test failure.
    bool waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return events.size() >= count; });
    }
    // Returns a copy made under the lock, so the caller can compare it while further events
    // arrive.
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
};

// Gives the type and the consumed flag in one comparable string, such as
// "[type=Status][consumed={1}]".
std::string result(const IncomingMessageAsyncResult& result) { return result.toString(); }

// Matches a part anywhere in a line, not the whole line, so callers may leave out what comes
// before or after it.
bool hasLine(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The engine's request lines (its argument lines; the workers' lines and the chained requests of
// running tasks are left out).
std::vector<std::string> engineLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // rfind with position 0 tests for a prefix: it looks at the start of the line alone and
        // does not search the rest.
        if (line.rfind(Engine, 0) != 0)
            continue;
        // The first colon followed by a blank ends the method name. In
        // "ImapConnectionManager:submitGetServerMessageAsync: uid = 17, ..." the colon after the
        // class name is skipped, and the remainder becomes "uid = 17, ...".
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        const std::string rest = line.substr(colon + 2);
        // The prefix "uid" covers both "uid = 17" and "uids = 5,9". A line of the same method that
        // reports something else, for instance its return value, does not start this way and is
        // dropped.
        if (rest.rfind("uid", 0) == 0 || rest.rfind("mailboxType", 0) == 0)
            found.push_back(line);
    }
    return found;
}

// Gives each test a store of its own in a temporary folder, a real client on it and a registered
// listener. The client is a process-wide instance, so it has to be gone again before the next test
// creates one with its own folder.
class RealClientProvisioning : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::SecretSearch::remember(ImapPassword);
        TestSupport::SecretSearch::remember(SmtpPassword);
        TestSupport::SecretSearch::remember(StoreKey);
        // The folder must exist before the client is created: an attachment directory that does
        // not exist is refused during configuration and the client would be left without one.
        std::filesystem::create_directory(dir / "attachments");
        client = create();
        client->registerProvisioningEvents(&listener);
    }
    void TearDown() override
    {
        // The engine's requests run on threads of their own (against a server that is not there):
        // they end before the store goes.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // SYNC texts and synchronisation calls leave engine tasks running after the test body
        // ends. The loop polls until their count is zero, and the deadline keeps a stuck task from
        // hanging the whole run.
        while (Imap::ImapConnectionManager::getInstance()->submittedTaskCount() != 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        // Reports the timeout case: the loop above also ends at its deadline, and tasks that are
        // still running then fail the test.
        EXPECT_EQ(Imap::ImapConnectionManager::getInstance()->submittedTaskCount(), 0u);
        // deleteInstance throws std::logic_error when there is no client, which would happen here
        // after a creation that failed, so the instance is tested first.
        if (KrVisualVoicemailClient::getInstance())
            KrVisualVoicemailClient::deleteInstance();
    }

    // The factory hands back an existing client and ignores the new map. A test that wants a
    // second client on the same store must therefore call deleteInstance before it calls this
    // again.
    KrVisualVoicemailClient* create(const std::string& environment = "Test")
    {
        // The factory returns the interface type; the cast gives access to the real client's own
        // methods and yields null if the object were of another type, which the expectation below
        // reports.
        auto* made = dynamic_cast<KrVisualVoicemailClient*>(factory.createKrVisualVoicemailClient(
            ClientType::Real, {{ConfigKey::DbDirectory, dir.str()},
                               {ConfigKey::AttachmentDirectory, attachments()},
                               {ConfigKey::EnvironmentType, environment},
                               {ConfigKey::CryptoKey, StoreKey}}));
        EXPECT_NE(made, nullptr);
        return made;
    }
    std::string attachments() const { return (dir / "attachments").string(); }

    // Waits for the run to finish, so the state it set and the lines it logged can be checked
    // right after the call. The event travels on another thread and still needs listener.waitFor.
    IncomingMessageAsyncResult hand(const std::string& text) { return client->submitSetIncomingMessageAsync(text).get(); }

    // The settings row as the sqlcipher tool reads it with the store's key.
    std::string storedSettings(const std::string& columns)
    {
        return TestSupport::runTool("sqlcipher '" + (dir / "vvm.db").string() + "' \"PRAGMA key = '" + StoreKey +
                                    "';\" 'SELECT " + columns + " FROM StatusConfig;' 2>&1");
    }

    // A stored voicemail (or greeting) with its attachment row and file.
    void storeVoicemail(const std::string& id, std::uint32_t uid)
    {
        // File, attachment row and voicemail row are made in this order, so each thing exists
        // before something refers to it. The id "a" gives attachment VA_a, file VA_a_Audio.amr and
        // voicemail VM_a. The size of 6 is the length of the "#!AMR\n" content written below.
        Data::KrAttachmentInternal attachment("VA_" + id);
        attachment.setPath(attachments());
        attachment.setFilename("VA_" + id + "_Audio.amr");
        attachment.setContentType("audio/amr");
        attachment.setSize(6);
        attachment.setUid(uid);
        ASSERT_TRUE(Db::DbManager::getInstance()->writeAttachmentFile("#!AMR\n", attachments(), attachment.getFilename()));
        ASSERT_TRUE(Db::DbManager::getInstance()->addAttachment(attachment));
        Data::KrVoicemailInternal voicemail("VM_" + id);
        voicemail.setFromEndpoint("5551230000");
        voicemail.setInitialTimeSecs(1700000000);
        voicemail.setUpdateTimeSecs(1700000000);
        voicemail.setAttachmentId(attachment.getId());
        voicemail.setUid(uid);
        ASSERT_TRUE(Db::DbManager::getInstance()->addVoicemailMessage(voicemail));
    }
    void storeGreeting(const std::string& id, std::uint32_t uid)
    {
        // Writes a greeting row without an attachment; the synchronisation tests need nothing but
        // its uid in the engine's request.
        Data::KrGreetingInternal greeting("VG_" + id);
        greeting.setType(Enums::GreetingType::Custom);
        greeting.setUid(uid);
        greeting.setInitialTimeSecs(1700000000);
        greeting.setUpdateTimeSecs(1700000000);
        Db::DbManager::getInstance()->addVoicemailGreeting(greeting, false);
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on and
    // shows follow-up failures. The Provisioned event may still be on its way when this returns.
    void provision()
    {
        ASSERT_TRUE(hand(ReadyStatus).isConsumed());
        ASSERT_EQ(client->getProvisioningState(), ProvisioningState::Provisioned);
    }

    // Declared first and therefore destroyed last among the members, after TearDown has deleted
    // the client that keeps its store in this folder.
    TestSupport::TempDir dir{"tessel-vvm-provisioning"};
    KrVisualVoicemailClientFactory factory;
    // Not owned: it points to the process-wide instance and dangles after deleteInstance until
    // create assigns it again.
    KrVisualVoicemailClient* client = nullptr;
    ProvisioningListener listener;
};

} // namespace

TEST_F(RealClientProvisioning, StatusIsStoredEncryptedAndProvisionsOnce)
{
    // The capture is in place before the first text is handed over, so the lines of both runs are
    // recorded, and at Debug level, where a leaked password would be most likely to show.
    VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
    const IncomingMessageAsyncResult first = hand(ReadyStatus);
    EXPECT_EQ(result(first), "[type=Status][consumed={1}]");
    ASSERT_TRUE(listener.waitFor(1));
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Provisioned);

    // The same text again: stored again, no second event.
    EXPECT_TRUE(hand(ReadyStatus).isConsumed());
    EXPECT_TRUE(client->isProvisionedAsync().get());
    const std::vector<std::string> lines = log.texts();
    EXPECT_EQ(listener.all(), std::vector<std::string>{"Provisioned"});
    EXPECT_TRUE(hasLine(lines, P + "new state = Provisioned"));
    EXPECT_TRUE(hasLine(lines, P + "statusMessage = [isValid=1]"));
    EXPECT_TRUE(hasLine(lines, P + "ret = [type=Status][consumed={1}]"));
    // The password check covers the log lines of both runs. The parsed message is logged as
    // "[isValid=1]", which tells that it was accepted without showing its fields.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(ImapPassword), std::string::npos) << line;
        EXPECT_EQ(line.find(SmtpPassword), std::string::npos) << line;
    }

    // The row holds the text's settings with this client's types (Real 0, Test 1), readable only
    // with the store's key.
    EXPECT_EQ(storedSettings("ClientType, EnvironmentType, Server, ImapPort, ImapUser, ImapPassword, GreetingLength, "
                             "VoiceSignatureLength"),
              "0|1|vvm.example.net|993|5551234567@vvm|" + ImapPassword + "|90|8\n");
    EXPECT_NE(TestSupport::runTool("sqlcipher '" + (dir / "vvm.db").string() +
                                   "' 'SELECT Server FROM StatusConfig;' 2>&1")
                  .find("not a database"),
              std::string::npos);
}

// Texts handed at once run in parallel: of the runs that find the state changed, only one raises
// the event (the dispatch line is written on the run's thread, before its future is ready).
TEST_F(RealClientProvisioning, ParallelStatusTextsRaiseOneEvent)
{
    VoiceTest::VoicemailLogCapture log(LogLevel::Info);
    std::vector<std::future<IncomingMessageAsyncResult>> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back(client->submitSetIncomingMessageAsync(ReadyStatus));
    // After the last get() each run has finished, and with it the writing of its dispatch line, so
    // the count below needs no waiting for the event threads.
    for (auto& run : runs)
        EXPECT_TRUE(run.get().isConsumed());
    const auto lines = log.texts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("KrVisualVoicemailClient::onProvisioningEvent[", 0) == 0;
                            }),
              1);
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Provisioned);
}

TEST_F(RealClientProvisioning, StatusStatesAndTheirEvents)
{
    struct Case {
        const char* name;
        std::string text;
        std::string event; // the state, "/" and the error text when there is one
    };
    // No two neighbouring entries lead to the same state; Error occurs twice but with
    // SubscriberNew in between. Reordering or inserting a case that repeats its predecessor's
    // state would raise no event and let the wait in the loop time out. The two desk phone cases
    // differ only in ip_dev_t, which stands behind the slash of the user field.
    const std::vector<Case> cases = {
        {"ready", ReadyStatus, "Provisioned"},
        {"system error", statusText("st=R;rc=1;dev_t=6"), "Error/Status response return code = SystemError"},
        {"new subscriber", statusText("st=N;rc=0;dev_t=6"), "SubscriberNew"},
        {"special circumstance", statusText("st=R;rc=3;dev_t=6"),
         "Error/Status response return code = SpecialCircumstance"},
        {"blocked subscriber", statusText("st=B;rc=0;dev_t=6"), "SubscriberBlocked"},
        {"device type without the service", statusText("st=R;rc=0;dev_t=29"), "ServiceDisabled"},
        {"desk phone of IP device type 5",
         "//KRWVVM:STATUS:st=R;rc=0;dev_t=28;srv=h;ipt=993;u=5551234567/ip_dev_t=5;pw=" + ImapPassword,
         "Provisioned"},
        {"desk phone of IP device type 33",
         "//KRWVVM:STATUS:st=R;rc=0;dev_t=28;srv=h;ipt=993;u=5551234567/ip_dev_t=33;pw=" + ImapPassword,
         "ServiceDisabled"},
    };
    // Each case changes the state (an unchanged state raises nothing).
    std::size_t events = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(hand(c.text).isConsumed());
        // The expected total grows by one per case, so the wait ends with this case's own event
        // and back() is that event.
        ASSERT_TRUE(listener.waitFor(++events));
        EXPECT_EQ(listener.all().back(), c.event);
        // The event text is cut at the slash: "Error/Status response ..." leaves "Error". Without
        // a slash find gives npos and substr keeps the whole text, such as "SubscriberNew".
        EXPECT_EQ(Utils::Translate::ProvisioningStateToString(client->getProvisioningState()),
                  c.event.substr(0, c.event.find('/')));
    }

    // A blocked subscriber: the server queries are refused on the caller's thread.
    EXPECT_TRUE(hand(statusText("st=B;rc=0;dev_t=6")).isConsumed());
    VoiceTest::VoicemailLogCapture log(LogLevel::Error);
    try {
        // No get() is called here: the exception has to come from the call itself, not out of a
        // future.
        client->getVoicemailServerUsageAsync();
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State validation error, Provisioning state invalid: SubscriberBlocked");
    }
    EXPECT_TRUE(log.contains("KrVisualVoicemailClient::getVoicemailServerUsageAsync: State validation error, "
                             "Provisioning state invalid: SubscriberBlocked"));
}

TEST_F(RealClientProvisioning, TextsThatAreNotUsed)
{
    struct Case {
        const char* name;
        std::string text;
        std::string result;
        std::string errorLine;
    };
    // None of these texts changes the state, so the cases do not depend on their order. The
    // simulated client's form lacks the colon after STATUS and stays Unknown, whereas a text with
    // "STATUS:" has the type Status even when its fields are unusable. The binary case passes its
    // length explicitly because a plain literal would end at the NUL byte. The last SYNC case is
    // reported as an invalid message although the state is Unknown too, so the message is checked
    // before the state.
    const std::vector<Case> cases = {
        {"empty", "", "[type=Unknown][consumed={0}]",
         P + "Parameter validation error, incomingMessage invalid [], Cannot be null or empty"},
        {"garbage", "Your voicemail box is full", "[type=Unknown][consumed={0}]",
         P + "Data ignored: incomingMessage cannot be parsed, incomingMessage not needed"},
        {"the simulated client's STATUS form", "//KRWVVM:STATUSprovisioned", "[type=Unknown][consumed={0}]",
         P + "Data ignored: incomingMessage cannot be parsed, incomingMessage not needed"},
        {"binary", std::string("//KRWVVM:STATUS:\0st=R\xff", 21), "[type=Status][consumed={0}]",
         P + "Parameter validation error: statusMessage is not valid"},
        {"status missing its password", "//KRWVVM:STATUS:st=R;rc=0;srv=h;ipt=993;u=user;dev_t=6",
         "[type=Status][consumed={0}]", P + "Parameter validation error: statusMessage is not valid"},
        {"status with a port that is no number", "//KRWVVM:STATUS:st=R;rc=0;srv=h;ipt=x;u=user;pw=p;dev_t=6",
         "[type=Status][consumed={0}]", P + "Parameter validation error: statusMessage is not valid"},
        {"sync before provisioning", "//KRWVVM:SYNC:ev=MBU", "[type=Synch][consumed={0}]",
         P + "State validation error, Provisioning state invalid: Unknown"},
        {"sync missing fields", "//KRWVVM:SYNC:ev=NM;id=17", "[type=Synch][consumed={0}]",
         P + "Parameter validation error: syncMessage is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceTest::VoicemailLogCapture log(LogLevel::Info);
        EXPECT_EQ(result(hand(c.text)), c.result);
        const auto lines = log.texts();
        EXPECT_TRUE(hasLine(lines, c.errorLine));
        // An unused text must not reach the engine either; a request line here would mean that a
        // refused text still caused server traffic.
        EXPECT_TRUE(engineLines(lines).empty());
    }
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Unknown);
    EXPECT_TRUE(listener.all().empty());
}

TEST_F(RealClientProvisioning, SettingsOfAnotherClientTypeOrEnvironment)
{
    // A store last written by the simulated client: STATUS is logged and left, the provisioned test fails.
    Data::StatusConfig foreign = Db::DbManager::getInstance()->getStatusConfig();
    // Just the client type is changed. The environment in the store still matches this client's,
    // so the mode line is expected below and the environment line is not.
    foreign.setClientType(ClientType::Test);
    ASSERT_TRUE(Db::DbManager::getInstance()->updateStatusConfig(foreign));
    {
        VoiceTest::VoicemailLogCapture log(LogLevel::Error);
        EXPECT_EQ(result(hand(ReadyStatus)), "[type=Status][consumed={0}]");
        EXPECT_TRUE(log.contains(P + "Mode validation error, Client mode inconsistent with db's: Test"));
        EXPECT_FALSE(log.contains("Environment type inconsistent"));
        try {
            // Here the call returns normally and the exception is stored in the future, so it is
            // get() that throws. The message ends with the store's client type and environment, in
            // that order.
            client->isProvisionedAsync().get();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(),
                         "Mode validation error: Client mode and/or Environment type inconsistent with db's: Test,Test");
        }
    }
    // A lone newline is a row whose Server column is empty: the settings row exists, but the
    // refused STATUS text left no account in it.
    EXPECT_EQ(storedSettings("Server"), "\n") << "nothing was written";

    // A Production client on the store of a Test one: both lines when both differ.
    KrVisualVoicemailClient::deleteInstance();
    // The store still carries the simulated client's type and the Test environment, so a
    // Production client differs from it in both and each difference gets a line of its own.
    client = create("Production");
    VoiceTest::VoicemailLogCapture log(LogLevel::Error);
    EXPECT_FALSE(hand(ReadyStatus).isConsumed());
    EXPECT_TRUE(log.contains(P + "Mode validation error, Client mode inconsistent with db's: Test"));
    EXPECT_TRUE(log.contains(P + "Mode validation error, Environment type inconsistent with db's: Test"));
    EXPECT_THROW(client->isProvisionedAsync().get(), std::logic_error);
    EXPECT_TRUE(listener.all().empty());
}

TEST_F(RealClientProvisioning, ProvisionedTestOnAStoredAccountSetsTheStateSilently)
{
    EXPECT_FALSE(client->isProvisionedAsync().get()) << "a new store holds no account";
    provision();
    // The event of the first client is awaited before that client is deleted, so it is not still
    // in flight when the second one is created.
    ASSERT_TRUE(listener.waitFor(1));

    // A new client on the same store starts Unknown; the stored account makes it Provisioned, without an event.
    KrVisualVoicemailClient::deleteInstance();
    client = create();
    ProvisioningListener second;
    client->registerProvisioningEvents(&second);
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Unknown);
    EXPECT_TRUE(client->isProvisionedAsync().get());
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Provisioned);
    client->submitResetAsync().get(); // a later event proves none came before it
    ASSERT_TRUE(second.waitFor(1));
    // An event raised by the provisioned test would appear in this list beside the reset's
    // "Unknown".
    EXPECT_EQ(second.all(), std::vector<std::string>{"Unknown"});
}

TEST_F(RealClientProvisioning, ResetEmptiesTheStoreAndItsFiles)
{
    provision();
    // Each event travels on its own thread: the next is raised only once this one has arrived, so
    // the order below is the order of raising.
    ASSERT_TRUE(listener.waitFor(1));
    storeVoicemail("a", 5);
    // The store has a key, so the attachment lies on disk with ".enc" added to the name in its
    // row; the test has to look for that name.
    const std::filesystem::path file = dir / "attachments" / "VA_a_Audio.amr.enc";
    ASSERT_TRUE(std::filesystem::exists(file));

    EXPECT_TRUE(client->submitResetAsync().get());
    ASSERT_TRUE(listener.waitFor(2));
    EXPECT_EQ(listener.all(), (std::vector<std::string>{"Provisioned", "Unknown"}));
    EXPECT_EQ(client->getProvisioningState(), ProvisioningState::Unknown);
    EXPECT_TRUE(Db::DbManager::getInstance()->getAllVoicemailMessages().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // Two empty columns print as a single separator. The settings row itself survives the reset,
    // with its account fields emptied.
    EXPECT_EQ(storedSettings("Server, ImapPassword"), "|\n") << "the account is gone";

    // Again: nothing left to clear, still true, no event.
    EXPECT_TRUE(client->submitResetAsync().get());
    // Provisioning again produces an event that can be waited for. If the second reset had raised
    // one as well, the list below would hold a further "Unknown".
    EXPECT_TRUE(hand(ReadyStatus).isConsumed());
    ASSERT_TRUE(listener.waitFor(3));
    EXPECT_EQ(listener.all(), (std::vector<std::string>{"Provisioned", "Unknown", "Provisioned"}));
}

TEST_F(RealClientProvisioning, SyncTextsAskTheEngineForWhatTheyAnnounce)
{
    provision();
    // Stored with the higher uid first, so the "5,9" expected below shows that the request lists
    // the uids in ascending order and not in the order of insertion.
    storeVoicemail("a", 9);
    storeVoicemail("b", 5);
    storeGreeting("g", 3);

    struct Case {
        const char* name;
        std::string text;
        bool consumed;
        std::string request; // the engine's request line, "" for none
        std::string otherLine = "";
    };
    const std::string sync = Engine + "SyncServerMessageAsync: ";
    // For a new message the count c picks the request. With c=1 just the announced uid 17 is
    // fetched; with c=3 the other uids are not in the text, so the engine gets the known ones, 5
    // and 9, and asks for what came since. A uid that is already stored, here 5, causes no request
    // and the text counts as not consumed.
    const std::vector<Case> cases = {
        {"new message", "//KRWVVM:SYNC:ev=NM;id=17;c=1;t=v;s=5551230000;dt=x;l=12", true,
         Engine + "GetServerMessageAsync: uid = 17, mailboxType = INBOX"},
        {"new message already stored", "//KRWVVM:SYNC:ev=NM;id=5;c=1;t=v;s=5551230000;dt=x;l=12", false, "",
         P + "NewMessage uid already exists"},
        {"several new messages", "//KRWVVM:SYNC:ev=NM;id=17;c=3;t=v;s=5551230000;dt=x;l=12", true,
         Engine + "GetServerMessagesSinceAsync: uids = 5,9, mailboxType = INBOX"},
        {"mailbox update", "//KRWVVM:SYNC:ev=MBU", true,
         sync + "uids = 5,9, nextUids = , mailboxType = INBOX, nextMailboxType = \"\""},
        // Uid 0 is the store's own phone-number greeting, which is on no server.
        {"greetings update", "//KRWVVM:SYNC:ev=GU", true,
         sync + "uids = 0,3, nextUids = , mailboxType = GREETINGS, nextMailboxType = \"\""},
        {"mailing list update", "//KRWVVM:SYNC:ev=MLU", false, "",
         P + "Parameter validation error: syncMessage eventType is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
        const IncomingMessageAsyncResult got = hand(c.text);
        EXPECT_EQ(got.getMessagePayloadType(), MessagePayloadType::Synch);
        EXPECT_EQ(got.isConsumed(), c.consumed);
        const auto lines = log.texts();
        // A case without a request expects an empty list, not a list holding one empty string.
        // Comparing whole lists also catches a second, unwanted request.
        EXPECT_EQ(engineLines(lines), c.request.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.request});
        if (!c.otherLine.empty()) {
            EXPECT_TRUE(hasLine(lines, c.otherLine));
        }
    }

    // Several new messages on an empty store: a full synchronisation of the inbox.
    ASSERT_TRUE(client->submitResetAsync().get());
    provision();
    VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
    // The same text as in the table gives another request here: with no stored uid there is
    // nothing to ask "since", so the inbox is synchronised with an empty uid list.
    EXPECT_TRUE(hand("//KRWVVM:SYNC:ev=NM;id=17;c=3;t=v;s=5551230000;dt=x;l=12").isConsumed());
    EXPECT_EQ(engineLines(log.texts()),
              std::vector<std::string>{sync + "uids = , nextUids = , mailboxType = INBOX, nextMailboxType = \"\""});
}

TEST_F(RealClientProvisioning, SynchronisationAndServerQueries)
{
    try {
        // The refusal has to come from the call itself on the caller's thread, before a future
        // exists.
        client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State validation error, Provisioning state invalid: Unknown");
    }
    provision();

    const std::string sync = Engine + "SyncServerMessageAsync: ";
    // A new store: no voicemail, only its own phone-number greeting (uid 0).
    {
        VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
        // Both mailboxes travel in one request: the inbox goes first and the greetings follow as
        // the "next" pair, so a single engine line is expected and not two.
        EXPECT_TRUE(client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
        EXPECT_EQ(engineLines(log.texts()),
                  std::vector<std::string>{sync + "uids = , nextUids = 0, mailboxType = INBOX, nextMailboxType = GREETINGS"});
    }
    storeVoicemail("a", 4);
    storeGreeting("g", 2);
    // A single kind fills the first pair and leaves the next one empty. Both together put the
    // inbox first: voicemail uid 4 in uids, greeting uids 0 and 2 in nextUids.
    const std::vector<std::pair<Enums::SynchType, std::string>> kinds = {
        {Enums::SynchType::Voicemails, sync + "uids = 4, nextUids = , mailboxType = INBOX, nextMailboxType = \"\""},
        {Enums::SynchType::Greetings, sync + "uids = 0,2, nextUids = , mailboxType = GREETINGS, nextMailboxType = \"\""},
        {Enums::SynchType::All, sync + "uids = 4, nextUids = 0,2, mailboxType = INBOX, nextMailboxType = GREETINGS"},
    };
    for (const auto& [kind, request] : kinds) {
        SCOPED_TRACE(request);
        VoiceTest::VoicemailLogCapture log(LogLevel::Debug);
        EXPECT_TRUE(client->submitBeginVoicemailServerSynchronizationAsync(kind).get());
        const auto lines = log.texts();
        EXPECT_EQ(engineLines(lines), std::vector<std::string>{request});
        EXPECT_TRUE(hasLine(lines, "KrVisualVoicemailClient::submitBeginVoicemailServerSynchronizationAsync: ret = 1"));
    }

    const auto data = client->getVoicemailStatusQueryData();
    EXPECT_EQ(data.size(), 4u);
    EXPECT_EQ(data.at(Enums::StatusQueryKey::MessagePayload), "STATUS");
}
