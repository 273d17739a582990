// The voicemail client's full synchronisation side by side with mbsync (isync): the same dovecot
// mailbox of voicemails, the same TLS mode (STARTTLS on the IMAP port, the same CA), the two tools
// taken in turn round by round (the first tool of a round alternates), so that both meet the same
// load. The client stores every voicemail in its encrypted store with its audio in an encrypted
// file; mbsync writes plain Maildir files (fsync on, its default). Per round: wall time, the tool's
// own CPU time and the CPU time dovecot's processes spent serving it; then the medians and the two
// ratios. After the rounds, the parts of the client's work measured one by one: the IMAP exchange
// alone (one fetch per message as the synchronisation asks, with dovecot's CPU for it), parsing the
// answers, and writing the encrypted audio files. Then a synchronisation that finds nothing new,
// the client on the store its first run filled beside mbsync on the Maildir its first run filled.
//
//     VoicemailSyncBench [voicemails (1000)] [audio bytes each (40000)] [rounds (3)]
#include "bench/MailboxSyncSupport.h"
#include "common/CryptoUtils.h"
#include "tests/support/Dovecot.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "voicemail/api/IVoicemailServerConnection.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/ServerMessage.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace KorvelVisualVoicemail;
using namespace MailboxSync;

namespace {

// The result is never shorter than the 6-byte header, whatever size asks for. The multiplier 131
// is odd, so the bytes run through all 256 values before they repeat, and n shifts the start: the
// first byte after the header is 17 for n = 1 and 34 for n = 2.
std::string audioOf(int n, std::size_t size)
{
    std::string audio = "#!AMR\n";
    for (std::size_t i = 0; audio.size() < size; ++i)
        audio += static_cast<char>((i * 131 + static_cast<std::size_t>(n) * 17) % 256);
    return audio;
}

// Only the subject and the audio depend on n. The audio holds every byte value, line ends
// included, so it travels as base64, and the closing boundary has to start on a line of its own
// after it.
std::string voicemail(int n, std::size_t size)
{
    return "From: +15551234567@vm.example\r\nTo: +12125550100@vm.example\r\nDate: Tue, 15 Dec 2026 10:20:30 +0000\r\n"
           "Subject: voice mail " + std::to_string(n) + "\r\nContent-Duration: 12\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: audio/amr\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(audioOf(n, size)) + "--b--\r\n";
}

// Turns the client's events into one blocking wait. It is registered by address, so it must be
// unregistered before it goes out of scope, and one object serves one synchronisation, since done
// is never set back.
class EndListener : public Events::IVoicemailServerConnection {
public:
    void handleVoicemailServerConnectionEvent(const void*, Events::VoicemailServerConnectionEventArgs& args) override
    {
        const auto type = args.getVoicemailServerConnectionEventType();
        // Other events, such as progress in between, must not wake the waiter; only these two end
        // the wait.
        if (type != Enums::VoicemailServerConnectionEventType::SyncEnd &&
            type != Enums::VoicemailServerConnectionEventType::Error)
            return;
        // The flags are written under the mutex that wait holds when it tests them, so an end
        // reported between the test and the sleep is not missed.
        std::lock_guard<std::mutex> lock(mutex);
        ok = type == Enums::VoicemailServerConnectionEventType::SyncEnd;
        if (!ok)
            std::cerr << "error: " << args.getErrorText() << ": " << args.getErrorDescription() << std::endl;
        done = true;
        ended.notify_all();
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping, so an end that came before the call returns at
        // once. After 30 minutes without one, done is still false and the run counts as failed
        // instead of hanging.
        ended.wait_for(lock, std::chrono::minutes(30), [&] { return done; });
        return done && ok;
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool ok = false;
};

// Runs one whole life of the client on dir: create, set up, synchronise, check, delete. What dir
// already holds decides the kind of run: an empty one gives a full synchronisation, a filled one a
// synchronisation with nothing new. The result of the check goes out through ok, the times through
// the return value.
Run runClient(const TestSupport::Dovecot& server, const std::filesystem::path& dir, int count, bool& ok)
{
    const std::string attachments = (dir / "attachments").string();
    // Gives no error when the directory is already there, which the runs on a kept store depend
    // on.
    std::filesystem::create_directories(attachments);
    KrVisualVoicemailClientFactory factory;
    auto* client = factory.createKrVisualVoicemailClient(Enums::ClientType::Real,
                                                         {{Enums::ConfigKey::DbDirectory, dir.string()},
                                                          {Enums::ConfigKey::AttachmentDirectory, attachments},
                                                          {Enums::ConfigKey::CertAuthLocation, server.caFile()},
                                                          {Enums::ConfigKey::CryptoKey, "bench-k3y"}});
    EndListener listener;
    client->registerVoicemailServerConnectionEvents(&listener);
    // The client learns the server, port, user and password from this status message and not from
    // its configuration above. The test server's values are put in, while the SMTP fields get a
    // dummy x.
    const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + server.host() +
        ";ipt=" + std::to_string(server.imapPort()) + ";u=" + server.user() + ";pw=" + server.password() +
        ";smtp_u=x;smtp_pw=x;g_len=90;vs_len=8";
    // Waits for the set-up to finish before any clock is read, so it is not part of the measured
    // time and the synchronisation does not start ahead of it.
    client->submitSetIncomingMessageAsync(status).get();
    Run run;
    std::size_t processes = 0;
    // The process count is kept with the CPU reading, so that the end of the run can wait for
    // dovecot to return to the same state.
    const double dovecot = dovecotCpu(&processes);
    const double cpu = ownCpu();
    const auto start = Clock::now();
    client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get();
    // The future above covers the submitted call; the end of the synchronisation itself arrives as
    // an event, so the wall time runs until the listener has it.
    const bool synced = listener.wait();
    run.wall = seconds(Clock::now() - start);
    run.cpu = ownCpu() - cpu;
    // Tasks may still be queued when the end is reported. The store and the files are counted, and
    // the client deleted, only after the count reaches zero; this wait lies outside the wall and
    // client CPU figures.
    while (Imap::ImapConnectionManager::getInstance()->submittedTaskCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Read while the client still exists, because the deletion below takes its objects down.
    const std::size_t stored = Db::DbManager::getInstance()->getAllVoicemailMessages().size();
    client->unregisterVoicemailServerConnectionEvents(&listener);
    KrVisualVoicemailClient::deleteInstance();
    // The order matters: the client goes first, then its server processes are waited for, and only
    // then is dovecot's CPU read, so that the work of the ending session is in the figure.
    waitForDovecotProcesses(processes);
    run.dovecot = dovecotCpu() - dovecot;
    const std::size_t files = filesIn(attachments);
    // The counts must match exactly. On a kept store this also catches a second run that stored
    // voicemails again: 1000 messages must still give 1000 rows and 1000 files.
    ok = synced && stored == static_cast<std::size_t>(count) && files == static_cast<std::size_t>(count);
    if (!ok)
        std::printf("client: %s, %zu voicemails stored, %zu audio files\n", synced ? "synchronised" : "FAILED",
                    stored, files);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::size_t size = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 40000;
    // At least one round is run, so the medians have a value to work on. Text that is not a number
    // gives 0 from atoi and so one round.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    TestSupport::Dovecot server;
    TestSupport::TempDir work{"tessel-vvm-bench"};
    std::cout << "filling INBOX with " << count << " voicemails of " << size << " audio bytes ..." << std::endl;
    fill(server, count, work.path(), [size](int i) { return voicemail(i, size); });
    const std::size_t onServer = server.uids("INBOX").size();
    // Both tools are checked against count later, so a mailbox filled wrongly would make each run
    // fail; the program stops here instead.
    if (onServer != static_cast<std::size_t>(count)) {
        std::printf("the server holds %zu messages, not %d\n", onServer, count);
        return 1;
    }

    bool allOk = true;
    std::vector<double> clientWall, clientCpu, clientDovecot, mbsyncWall, mbsyncCpu, mbsyncDovecot, wallRatio,
        dovecotRatio;
    std::printf("round  first   client wall / cpu / dovecot cpu   mbsync wall / cpu / dovecot cpu   ratios wall, "
                "dovecot   load\n");
    for (int round = 0; round < rounds; ++round) {
        Run client;
        Run mbsync;
        const bool clientFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // True when this turn belongs to the client. In the second round clientFirst is false,
            // so turn 0 gives true == false, which is mbsync, and turn 1 gives false == false,
            // which is the client.
            const bool doClient = (turn == 0) == clientFirst;
            // A new directory for each turn means both tools start with nothing and fetch the
            // whole mailbox.
            TestSupport::TempDir dir{"tessel-vvm-bench-run"};
            bool ok = false;
            if (doClient)
                client = runClient(server, dir.path(), count, ok);
            else
                mbsync = runMbsync(server, dir.path(), count, ok);
            // A failed run does not stop the rounds, but it stays recorded and decides the exit
            // status.
            allOk = allOk && ok;
        }
        clientWall.push_back(client.wall);
        clientCpu.push_back(client.cpu);
        clientDovecot.push_back(client.dovecot);
        mbsyncWall.push_back(mbsync.wall);
        mbsyncCpu.push_back(mbsync.cpu);
        mbsyncDovecot.push_back(mbsync.dovecot);
        // The ratio is taken within a round and the median over the rounds, so a round slowed by
        // load affects both of its times and not the comparison between rounds.
        wallRatio.push_back(client.wall / mbsync.wall);
        // Dovecot's CPU time can read as zero in a short run; the ratio is then written as 0
        // instead of dividing by it.
        dovecotRatio.push_back(mbsync.dovecot > 0 ? client.dovecot / mbsync.dovecot : 0);
        std::printf("%5d  %-6s  %6.2f s / %5.2f s / %5.2f s        %6.2f s / %5.2f s / %5.2f s        %4.2f, %4.2f   "
                    "%5.1f\n",
                    round + 1, clientFirst ? "client" : "mbsync", client.wall, client.cpu, client.dovecot, mbsync.wall,
                    mbsync.cpu, mbsync.dovecot, wallRatio.back(), dovecotRatio.back(), loadAverage());
    }
    // Turns seconds for the whole mailbox into milliseconds per message: with 500 messages the
    // factor is 2, so 1.5 s of CPU becomes 3 ms each.
    const double perMessage = 1000.0 / count;
    std::printf("medians: client %.2f s (%.2f ms CPU per voicemail, dovecot %.2f ms), mbsync %.2f s (%.2f ms CPU per "
                "message, dovecot %.2f ms)\n",
                median(clientWall), median(clientCpu) * perMessage, median(clientDovecot) * perMessage,
                median(mbsyncWall), median(mbsyncCpu) * perMessage, median(mbsyncDovecot) * perMessage);
    std::printf("ratio client / mbsync, median of the rounds: wall %.2f (goal: at most 1.0), dovecot's CPU %.2f (goal: "
                "at most 1.5)\n",
                median(wallRatio), median(dovecotRatio));

    // A synchronisation with nothing new: the client on the store its first run filled, mbsync on the
    // Maildir its first run filled, taken in turn as above.
    {
        // These two directories outlive all rounds of this block, unlike those above, so each run
        // finds what the one before it left.
        TestSupport::TempDir clientDir{"tessel-vvm-bench-kept"};
        TestSupport::TempDir mbsyncDir{"tessel-vvm-bench-kept-mbsync"};
        bool ok = false;
        // This run and the mbsync run below only fill the directories. Their times are dropped,
        // but their checks count.
        runClient(server, clientDir.path(), count, ok);
        allOk = allOk && ok;
        runMbsync(server, mbsyncDir.path(), count, ok);
        allOk = allOk && ok;
        std::vector<double> keptClient, keptMbsync, keptRatio;
        std::printf("nothing new: round  client wall / cpu / dovecot cpu   mbsync wall / cpu / dovecot cpu   ratio "
                    "wall   load\n");
        for (int round = 0; round < rounds; ++round) {
            Run client;
            Run mbsync;
            const bool clientFirst = round % 2 == 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == clientFirst)
                    client = runClient(server, clientDir.path(), count, ok);
                else
                    mbsync = runMbsync(server, mbsyncDir.path(), count, ok);
                allOk = allOk && ok;
            }
            keptClient.push_back(client.wall);
            keptMbsync.push_back(mbsync.wall);
            keptRatio.push_back(client.wall / mbsync.wall);
            std::printf("nothing new: %5d  %6.3f s / %5.3f s / %5.3f s        %6.3f s / %5.3f s / %5.3f s        %4.2f   "
                        "%5.1f\n",
                        round + 1, client.wall, client.cpu, client.dovecot, mbsync.wall, mbsync.cpu, mbsync.dovecot,
                        keptRatio.back(), loadAverage());
        }
        std::printf("nothing new, medians: client %.3f s, mbsync %.3f s, ratio %.2f (goal: at most 2.0)\n",
                    median(keptClient), median(keptMbsync), median(keptRatio));
    }

    // The parts, one by one. The IMAP exchange of the synchronisation: one fetch per message.
    {
        std::size_t processes = 0;
        // Taken before the connection is made, so dovecot's figure includes the login, while the
        // client's clocks start after it.
        const double dovecot = dovecotCpu(&processes);
        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(Enums::MailboxType::Inbox, server.caFile(), false);
        account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                server.password());
        const double cpu = ownCpu();
        const auto start = Clock::now();
        std::size_t bytes = 0;
        // The uid list is asked for once, inside the measured time, then each message is fetched
        // by itself over the one connection. The sum of the audio sizes is printed as a check:
        // 1000 voicemails of 40000 bytes come to 40000000.
        for (std::uint32_t uid : account.getUidsSince(1, Enums::MailboxType::Inbox))
            bytes += account.fetchUid(uid, Enums::MailboxType::Inbox, 0, 0, nullptr, "").getAttachmentData().size();
        const double wall = seconds(Clock::now() - start);
        const double clientCpu = ownCpu() - cpu;
        // The session has to end before dovecot's CPU is read again below, or the work of a
        // process still serving it could be missed.
        account.disconnect();
        waitForDovecotProcesses(processes);
        std::printf("parts per voicemail: IMAP exchange and parse alone %.2f ms (client CPU %.2f ms, dovecot %.2f "
                    "ms with the login; %zu audio bytes)\n",
                    wall * perMessage, clientCpu * perMessage, (dovecotCpu() - dovecot) * perMessage, bytes);
    }
    {
        // All answers are built before the clock starts, so only parsing is timed. They stay in
        // memory together: at the default sizes that is more than 53 MB, as base64 adds a third.
        std::vector<std::string> pieces;
        for (int i = 0; i < count; ++i) {
            const std::string message = voicemail(i, size);
            // The number in braces is an IMAP literal's length and must be the exact byte count of
            // the message, since the parenthesis that closes the answer follows directly after
            // those bytes.
            pieces.push_back("* " + std::to_string(i + 1) + " FETCH (UID " + std::to_string(i + 1) +
                             " FLAGS () BODY[] {" + std::to_string(message.size()) + "}\r\n" + message + ")\r\n");
        }
        const auto start = Clock::now();
        std::size_t bytes = 0;
        for (const std::string& piece : pieces) {
            Data::ServerMessage message(Enums::MailboxType::Inbox, Enums::MessageDeviceType::Unknown);
            message.parse(piece, true);
            bytes += message.getAttachmentData().size();
        }
        const double parse = seconds(Clock::now() - start);
        TestSupport::TempDir files{"tessel-vvm-bench-files"};
        // One audio text serves all the files and is made before the clock starts. The file names
        // differ, so each call writes its own file.
        const std::string audio = audioOf(1, size);
        const auto cryptoStart = Clock::now();
        for (int i = 0; i < count; ++i)
            Korvel::Shared::CryptoUtils::EncryptContentToFile(audio, files.str(), "vm" + std::to_string(i) + ".amr",
                                                               "bench-k3y");
        const double crypto = seconds(Clock::now() - cryptoStart);
        std::printf("parts per voicemail: parsing the answer %.3f ms (%zu audio bytes), the encrypted audio file "
                    "(key derivation, encryption, write) %.3f ms\n",
                    parse * perMessage, bytes, crypto * perMessage);
    }
    // Zero only if every checked run of both tools, the fills and the runs with nothing new
    // included, stored the full count. The ratios and goals printed above do not change the
    // status.
    return allOk ? 0 : 1;
}
