// A host that stops, deletes or re-provisions its client while the line runs, each case in a process
// of its own (tests/programs/MessagingStopHost.cpp) with SIGPIPE at its default, against the
// provisioning back end, the carrier's IMAP store on the scripted server and mosquitto: the process
// survives, no connection thread outlives the client, and the host sees only what really happened.
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <vector>

namespace {

struct HostRun {
    std::string output;
    int exitCode = -1; // as the shell gives it: 128 + n for signal n
    std::map<std::string, std::string> results;

    std::string operator[](const std::string& key) const
    {
        const auto found = results.find(key);
        return found == results.end() ? "<none>" : found->second;
    }
};

HostRun runCase(const std::string& name)
{
    TestSupport::TempDir folder("tessel-stop-host");
    HostRun run;
    run.output = TestSupport::runTool("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
                                      std::string(TESSEL_MESSAGING_STOP_HOST) + " " + name + " " + folder.str() +
                                      " 2>&1; echo \"exit code $?\"");
    const size_t at = run.output.rfind("exit code ");
    if (at != std::string::npos)
        run.exitCode = std::stoi(run.output.substr(at + 10));
    size_t pos = 0;
    while ((pos = run.output.find("RESULT ", pos)) != std::string::npos) {
        const size_t end = run.output.find('\n', pos);
        const std::string line = run.output.substr(pos + 7, end - pos - 7);
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos)
            run.results[line.substr(0, eq)] = line.substr(eq + 3);
        pos = end;
    }
    return run;
}

// Runs the case `times` times, a few processes at once.
std::vector<HostRun> runCases(const std::string& name, int times)
{
    std::vector<HostRun> runs;
    for (int done = 0; done < times;) {
        std::vector<std::future<HostRun>> batch;
        for (int i = 0; i < 4 && done < times; ++i, ++done)
            batch.push_back(std::async(std::launch::async, [name] { return runCase(name); }));
        for (auto& f : batch)
            runs.push_back(f.get());
    }
    return runs;
}

bool sanitizerSpoke(const HostRun& run) { return run.output.find("Sanitizer") != std::string::npos; }

// --- deletion right after a send on a cloud-store line ---------------------------------------------

TEST(ClientStop, DeletionRightAfterASendFreesItsPublishOnceAndTheMessageEndsFailed)
{
    for (const char* name : {"send-delete-frozen", "send-delete"}) {
        SCOPED_TRACE(name);
        for (const HostRun& run : runCases(name, 10)) {
            // Exit 3: making, connecting or destroying the MQTT client changed the host's SIGPIPE.
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
            // A message whose publish was never acknowledged did not go out; one the broker
            // took before the deletion waits for the cloud store's receipt.
            EXPECT_EQ(run["state"], run["acknowledged"] == "yes" ? "Sending" : "Failed") << run.output;
            if (std::string(name) == "send-delete-frozen")
                EXPECT_EQ(run["acknowledged"], "no") << run.output;
        }
    }
}

// --- SIGPIPE: the library's writes to a connection it shut down ----------------------------------

TEST(ClientStop, NoStopOfAnImapLineEndsTheHostWithSigpipe)
{
    // The host never touched SIGPIPE: it checks before each stop and after the deletion that the
    // library did not either (exit 3), and a write that raised it would end the process (141).
    for (const char* name : {"imap-disconnect", "imap-delete", "imap-closed", "imap-cut"}) {
        SCOPED_TRACE(name);
        for (const HostRun& run : runCases(name, 5)) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
        }
    }
}

TEST(ClientStop, AnUploadTheMediaServerCutsFailsTheSendAndNotTheHost)
{
    // A cloud-store line sends only while its push connection is up: the host checks that making
    // the MQTT client left SIGPIPE at its default (exit 3 otherwise), then the upload is cut.
    for (const HostRun& run : runCases("upload-cut", 5)) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
        EXPECT_EQ(run["send"], "Failed") << run.output;
        EXPECT_EQ(run["uploads cut"], "1") << run.output;
        // The exchange ended in the cut connection, not in an answer.
        EXPECT_EQ(run["upload error"], "an exception") << run.output;
        // The media URLs are signed: no log line shows their query.
        EXPECT_EQ(run["signature in the log"], "no") << run.output;
    }
}

// --- what the host sees of a stop ------------------------------------------------------------------

TEST(ClientStop, AStopOfTheImapLineRaisesOnlyDisconnectingThenDisconnected)
{
    // The store granted the IDLE and keeps the connection: the line was quiet before the stop.
    // (Where the store closes connections, the line's own reconnects raise events of their own,
    // each on a thread of its own, so they may reach the host after the stop's.)
    const HostRun run = runCase("imap-disconnect");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run["stop events"], "MSA:IMAP:Disconnecting,MSA:IMAP:Disconnected") << run.output;
    EXPECT_EQ(run["msa state"], "Disconnected") << run.output;
    const HostRun closed = runCase("imap-closed");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_EQ(closed["msa state"], "Disconnected") << closed.output;
}

// --- a line no longer provisioned while its connections run --------------------------------------

TEST(ClientStop, ALineThatLeftProvisionedStillStopsEveryRunningConnection)
{
    {
        SCOPED_TRACE("messagingDisconnect");
        const HostRun run = runCase("unprovisioned-disconnect");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run["check"], "Unprovisioned");
        EXPECT_EQ(run["disconnect"], "accepted");
        EXPECT_EQ(run["stores disconnected"], "both") << run.output;
    }
    {
        SCOPED_TRACE("deletion");
        const HostRun run = runCase("unprovisioned-delete");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
        EXPECT_EQ(run["check"], "Unprovisioned");
        // No thread of the library's connections runs. (The whole process's count is reported, not
        // checked: the test servers in the host's process keep threads of their own for a while.)
        EXPECT_EQ(run["connection threads"], "none") << run.output;
    }
    {
        SCOPED_TRACE("requestPin with a new MDN");
        const HostRun run = runCase("unprovisioned-requestpin");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run["check"], "Unprovisioned");
        EXPECT_EQ(run["stop before reset"], "yes") << run.output;
        EXPECT_EQ(run["connection thread after reset"], "none") << run.output;
    }
}

// --- typing timers at the deletion ------------------------------------------------------------------

TEST(ClientStop, TypingTimersEndWithTheClientAndMakeNoManagerAfterIt)
{
    const HostRun run = runCase("typing-delete");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
    EXPECT_EQ(run["manager made after deletion"], "no") << run.output;
    EXPECT_EQ(run["connection threads"], "none") << run.output;
}

// --- a stop inside the first walk of the IMAP history ---------------------------------------------

TEST(ClientStop, AWalkCutByAStopIsWalkedAgainFromItsBeginningAtTheNextConnect)
{
    const HostRun run = runCase("walk-again");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run["walk complete before the stop"], "no") << run.output;
    EXPECT_EQ(run["walked again"], "yes") << run.output;
    EXPECT_EQ(run["marks stored"], "yes") << run.output;
    EXPECT_EQ(run["conversations"], "25") << run.output;
}

// --- a cloud-store download that failed or was cut off ---------------------------------------------

TEST(ClientStop, ACloudStoreAttachmentWithoutItsFileIsDownloadedAgainAtTheNextStart)
{
    for (const char* name : {"download-reconnect", "download-newclient"}) {
        SCOPED_TRACE(name);
        const HostRun run = runCase(name);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run["downloaded again"], "yes") << run.output;
        EXPECT_EQ(run["content"], "the picture") << run.output;
        EXPECT_EQ(run["signature in the log"], "no") << run.output;
    }
}

// --- a client without an attachment directory ----------------------------------------------------

TEST(ClientStop, ADownloadWithoutAnAttachmentDirectoryWritesNoFileAnywhere)
{
    for (const char* name : {"no-attachment-directory", "no-attachment-directory-key"}) {
        SCOPED_TRACE(name);
        const HostRun run = runCase(name);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run["refused"], "yes") << run.output;
        EXPECT_EQ(run["content error"], "Attachment Not Valid [<aid>]") << run.output;
        EXPECT_EQ(run["files"], "none") << run.output;
    }
}

// --- a user who signs out and in again -----------------------------------------------------------

TEST(ClientStop, TenSignInsWithASendAndASignOutOnAnImapLineKeepTheHostAndTheHistoryWhole)
{
    // Each sign-out checks SIGPIPE (exit 3) and that no connection thread of the client runs
    // (exit 1, with the log); a last sign-in reads the store: a history of 30 conversations (more
    // than one page) and the ten sent messages, each once.
    const HostRun run = runCase("cycles-imap");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
    EXPECT_EQ(run["conversations"], "30") << run.output;
    EXPECT_EQ(run["duplicates"], "none") << run.output;
    EXPECT_EQ(run["missing"], "none") << run.output;
}

TEST(ClientStop, TenSendsEachFollowedAtOnceBySignOutOnACloudStoreLineLoseNoMessageAndNoAttachment)
{
    // In the third round the sign-out cuts off a pushed picture's download: a later sign-in
    // fetches it.
    const HostRun run = runCase("cycles-cloud");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
    EXPECT_EQ(run["attachment"], "the picture") << run.output;
    EXPECT_EQ(run["conversations"], "1") << run.output;
    EXPECT_EQ(run["duplicates"], "none") << run.output;
    EXPECT_EQ(run["missing"], "none") << run.output;
    EXPECT_EQ(run["signature in the log"], "no") << run.output;
}

// --- a reset after the move to the cloud store ---------------------------------------------------

TEST(ClientStop, AResetForgetsThatTheImapStoreWasNotActive)
{
    const HostRun run = runCase("reset-then-imap");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run["reset"], "1");
    EXPECT_EQ(run["imap connecting"], "yes") << run.output;
    EXPECT_EQ(run["imap connected"], "yes") << run.output;
}

// A message sent while the IMAP store is down is kept and sent when the store is back: nothing
// sent offline is lost, and the server takes it once.
TEST(ClientStop, AMessageSentWhileTheStoreIsDownIsKeptAndAppendedOnceWhenItIsBack)
{
    const HostRun run = runCase("send-while-down");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run["send"], "accepted") << run.output;
    EXPECT_EQ(run["state while down"], "Sending") << run.output;
    EXPECT_EQ(run["appended while down"], "0") << run.output;
    EXPECT_EQ(run["appended after"], "yes") << run.output;
    EXPECT_EQ(run["copies"], "1") << run.output;
    EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
}

// A message still in the sending state when its client is deleted (the program quits) is sent by
// the next client made on the same store once its line is up, and never twice: a message the store
// or the broker took before the end waits for its verdict or receipt instead.
TEST(ClientStop, AMessageStillSendingWhenTheClientEndsIsSentOnceByTheNextClient)
{
    struct Case {
        const char* row;
        const char* stateAtTheEnd;
        const char* copiesInTheFirstRun;
        const char* state; // in the next run
    };
    for (const Case& c : {Case{"imap-down", "Sending", "0", "Sent"}, Case{"imap-taken", "Sending", "1", "Sent"},
                          Case{"cloud-down", "Sending", "0", "Sending"},
                          Case{"cloud-published", "Sending", "1", "Sending"}}) {
        SCOPED_TRACE(c.row);
        const HostRun run = runCase(std::string("across-") + c.row);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
        EXPECT_EQ(run["state at the end of the run"], c.stateAtTheEnd) << run.output;
        EXPECT_EQ(run["copies in the first run"], c.copiesInTheFirstRun) << run.output;
        EXPECT_EQ(run["copies"], "1") << run.output;
        // The cloud line's message waits for the store's receipt, which this store never sends.
        EXPECT_EQ(run["state"], c.state) << run.output;
    }
}

// On a cloud-store line a sent message waits in the sending state for the cloud store's receipt
// (SentReceiptEvent), which moves it to Sent; the recipient's delivery event then marks it
// Delivered. The line the program is run against by hand (messaging-line-servers cloud) answers
// sends the same way.
TEST(ClientStop, ACloudStoreSendIsSentOnTheStoresReceiptAndDeliveredOnItsDelivery)
{
    const HostRun run = runCase("cloud-receipt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(sanitizerSpoke(run)) << run.output;
    EXPECT_EQ(run["sent"], "yes") << run.output;
    EXPECT_EQ(run["state"], "Sent") << run.output;
    EXPECT_EQ(run["receipts"], "1") << run.output;
    EXPECT_EQ(run["delivery"], "Delivered") << run.output;
}

} // namespace
