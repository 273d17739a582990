// The voicemail client's full synchronisation side by side with mbsync (isync): the same dovecot
// mailbox of voicemails, the same TLS mode (STARTTLS on the IMAP port, the same CA), the two tools
// taken in turn round by round (the first tool of a round alternates), so that both meet the same
// load. The client stores every voicemail in its encrypted store with its audio in an encrypted
// file; mbsync writes plain Maildir files (fsync on, its default). Per round: wall time, the tool's
// own CPU time and the CPU time dovecot's processes spent serving it; then the medians and the two
// ratios. After the rounds, the parts of the client's work measured one by one: the IMAP exchange
// alone (one fetch per message as the synchronisation asks, with dovecot's CPU for it), parsing the
// answers, and writing the encrypted audio files.
//
//     VoicemailSyncBench [voicemails (1000)] [audio bytes each (40000)] [rounds (3)]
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
using Clock = std::chrono::steady_clock;

namespace {

std::string base64Lines(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    std::string lines;
    for (std::size_t at = 0; at < out.size(); at += 76)
        lines += out.substr(at, 76) + "\r\n";
    return lines;
}

std::string audioOf(int n, std::size_t size)
{
    std::string audio = "#!AMR\n";
    for (std::size_t i = 0; audio.size() < size; ++i)
        audio += static_cast<char>((i * 131 + static_cast<std::size_t>(n) * 17) % 256);
    return audio;
}

std::string voicemail(int n, std::size_t size)
{
    return "From: +15551234567@vm.example\r\nTo: +12125550100@vm.example\r\nDate: Tue, 15 Dec 2026 10:20:30 +0000\r\n"
           "Subject: voice mail " + std::to_string(n) + "\r\nContent-Duration: 12\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: audio/amr\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(audioOf(n, size)) + "--b--\r\n";
}

class EndListener : public Events::IVoicemailServerConnection {
public:
    void handleVoicemailServerConnectionEvent(const void*, Events::VoicemailServerConnectionEventArgs& args) override
    {
        const auto type = args.getVoicemailServerConnectionEventType();
        if (type != Enums::VoicemailServerConnectionEventType::SyncEnd &&
            type != Enums::VoicemailServerConnectionEventType::Error)
            return;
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
        ended.wait_for(lock, std::chrono::minutes(30), [&] { return done; });
        return done && ok;
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool ok = false;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double cpuOf(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ownCpu()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return cpuOf(usage);
}

double childrenCpu()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return cpuOf(usage);
}

struct ProcStat {
    int parent = 0;
    std::string name;
    double cpu = 0; // its own and that of the children it has reaped
};

std::map<int, ProcStat> processes()
{
    std::map<int, ProcStat> all;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string text;
        if (!std::getline(file, text))
            continue;
        const auto open = text.find('(');
        const auto close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        std::vector<std::string> fields;
        for (std::string field; rest >> field;)
            fields.push_back(field);
        if (fields.size() < 15)
            continue;
        // After the name: state, ppid, ..., utime (14th field of stat) is fields[11].
        ProcStat stat;
        stat.parent = std::stoi(fields[1]);
        stat.name = text.substr(open + 1, close - open - 1);
        stat.cpu = (std::stod(fields[11]) + std::stod(fields[12]) + std::stod(fields[13]) + std::stod(fields[14])) / tick;
        all[std::stoi(name)] = stat;
    }
    return all;
}

// CPU time of dovecot's master and every process under it, the ended ones included (each is
// counted by the parent that reaped it). Read once the processes of the last connection have
// ended: a process caught while it exits shows no times.
double dovecotCpu(std::size_t* processCount = nullptr);

void waitForDovecotProcesses(std::size_t count)
{
    std::size_t now = 0;
    for (int i = 0; i < 500; ++i) {
        dovecotCpu(&now);
        if (now <= count)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

double dovecotCpu(std::size_t* processCount)
{
    const auto all = processes();
    std::vector<int> roots;
    for (const auto& [pid, stat] : all)
        if (stat.parent == ::getpid() && stat.name == "dovecot")
            roots.push_back(pid);
    double total = 0;
    std::size_t count = 0;
    for (const auto& [pid, stat] : all) {
        for (int at = pid, depth = 0; at > 1 && depth < 64; ++depth) {
            if (std::find(roots.begin(), roots.end(), at) != roots.end()) {
                total += stat.cpu;
                ++count;
                break;
            }
            const auto up = all.find(at);
            if (up == all.end())
                break;
            at = up->second.parent;
        }
    }
    if (processCount != nullptr)
        *processCount = count;
    return total;
}

struct Run {
    double wall = 0;
    double cpu = 0;
    double dovecot = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    if (std::filesystem::exists(folder))
        for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(folder))
            ++n;
    return n;
}

std::string mbsyncAccount(const TestSupport::Dovecot& server)
{
    return "IMAPAccount a\nHost localhost\nPort " + std::to_string(server.imapPort()) + "\nUser " + server.user() +
        "\nPass " + server.password() + "\nSSLType STARTTLS\nCertificateFile " + server.caFile() +
        "\n\nIMAPStore remote\nAccount a\n\n";
}

// The mailbox is filled by mbsync pushing a Maildir of the voicemails (one connection, pipelined
// APPENDs): a doveadm process per message would take minutes for thousands.
void fill(const TestSupport::Dovecot& server, int count, std::size_t size, const std::filesystem::path& dir)
{
    const std::filesystem::path seed = dir / "seed";
    std::filesystem::create_directories(seed / "INBOX" / "cur");
    std::filesystem::create_directories(seed / "INBOX" / "new");
    std::filesystem::create_directories(seed / "INBOX" / "tmp");
    for (int i = 0; i < count; ++i) {
        std::string text = voicemail(i, size);
        std::string lf;
        lf.reserve(text.size());
        for (char c : text)
            if (c != '\r')
                lf += c;
        std::ofstream(seed / "INBOX" / "cur" / ("1700000000." + std::to_string(i) + ".bench:2,"),
                      std::ios::binary) << lf;
    }
    const std::filesystem::path config = dir / "seedrc";
    TestSupport::writeTextFile(config, mbsyncAccount(server) + "MaildirStore seed\nPath " + seed.string() +
                                           "/\nInbox " + (seed / "INBOX").string() +
                                           "\n\nChannel s\nFar :remote:\nNear :seed:\nPatterns INBOX\n"
                                           "Sync Push\nSyncState *\n");
    const std::string said = TestSupport::runTool("mbsync -q -c '" + config.string() + "' s 2>&1");
    if (!said.empty())
        std::cout << "mbsync (filling) said: " << said << std::endl;
}

Run runClient(const TestSupport::Dovecot& server, const std::filesystem::path& dir, int count, bool& ok)
{
    const std::string attachments = (dir / "attachments").string();
    std::filesystem::create_directories(attachments);
    KrVisualVoicemailClientFactory factory;
    auto* client = factory.createKrVisualVoicemailClient(Enums::ClientType::Real,
                                                         {{Enums::ConfigKey::DbDirectory, dir.string()},
                                                          {Enums::ConfigKey::AttachmentDirectory, attachments},
                                                          {Enums::ConfigKey::CertAuthLocation, server.caFile()},
                                                          {Enums::ConfigKey::CryptoKey, "bench-k3y"}});
    EndListener listener;
    client->registerVoicemailServerConnectionEvents(&listener);
    const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + server.host() +
        ";ipt=" + std::to_string(server.imapPort()) + ";u=" + server.user() + ";pw=" + server.password() +
        ";smtp_u=x;smtp_pw=x;g_len=90;vs_len=8";
    client->submitSetIncomingMessageAsync(status).get();
    Run run;
    std::size_t processes = 0;
    const double dovecot = dovecotCpu(&processes);
    const double cpu = ownCpu();
    const auto start = Clock::now();
    client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get();
    const bool synced = listener.wait();
    run.wall = seconds(Clock::now() - start);
    run.cpu = ownCpu() - cpu;
    while (Imap::ImapConnectionManager::getInstance()->submittedTaskCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::size_t stored = Db::DbManager::getInstance()->getAllVoicemailMessages().size();
    client->unregisterVoicemailServerConnectionEvents(&listener);
    KrVisualVoicemailClient::deleteInstance();
    waitForDovecotProcesses(processes);
    run.dovecot = dovecotCpu() - dovecot;
    const std::size_t files = filesIn(attachments);
    ok = synced && stored == static_cast<std::size_t>(count) && files == static_cast<std::size_t>(count);
    if (!ok)
        std::printf("client: %s, %zu voicemails stored, %zu audio files\n", synced ? "synchronised" : "FAILED",
                    stored, files);
    return run;
}

Run runMbsync(const TestSupport::Dovecot& server, const std::filesystem::path& dir, int count, bool& ok)
{
    const std::filesystem::path maildir = dir / "maildir";
    std::filesystem::create_directories(maildir);
    const std::filesystem::path config = dir / "mbsyncrc";
    TestSupport::writeTextFile(config, mbsyncAccount(server) + "MaildirStore local\nPath " + maildir.string() +
                                           "/\nInbox " + (maildir / "INBOX").string() +
                                           "\n\nChannel c\nFar :remote:\nNear :local:\nPatterns INBOX\n"
                                           "Create Near\nSync Pull\nSyncState *\n");
    Run run;
    std::size_t processes = 0;
    const double dovecot = dovecotCpu(&processes);
    const double cpu = childrenCpu();
    const auto start = Clock::now();
    const std::string said = TestSupport::runTool("mbsync -q -c '" + config.string() + "' c 2>&1");
    run.wall = seconds(Clock::now() - start);
    run.cpu = childrenCpu() - cpu;
    waitForDovecotProcesses(processes);
    run.dovecot = dovecotCpu() - dovecot;
    const std::size_t pulled = filesIn(maildir / "INBOX" / "cur") + filesIn(maildir / "INBOX" / "new");
    ok = pulled == static_cast<std::size_t>(count);
    if (!ok || !said.empty())
        std::printf("mbsync: %zu messages pulled%s%s\n", pulled, said.empty() ? "" : ", said: ", said.c_str());
    return run;
}

double loadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::size_t size = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 40000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    TestSupport::Dovecot server;
    TestSupport::TempDir work{"tessel-vvm-bench"};
    std::cout << "filling INBOX with " << count << " voicemails of " << size << " audio bytes ..." << std::endl;
    fill(server, count, size, work.path());
    const std::size_t onServer = server.uids("INBOX").size();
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
            const bool doClient = (turn == 0) == clientFirst;
            TestSupport::TempDir dir{"tessel-vvm-bench-run"};
            bool ok = false;
            if (doClient)
                client = runClient(server, dir.path(), count, ok);
            else
                mbsync = runMbsync(server, dir.path(), count, ok);
            allOk = allOk && ok;
        }
        clientWall.push_back(client.wall);
        clientCpu.push_back(client.cpu);
        clientDovecot.push_back(client.dovecot);
        mbsyncWall.push_back(mbsync.wall);
        mbsyncCpu.push_back(mbsync.cpu);
        mbsyncDovecot.push_back(mbsync.dovecot);
        wallRatio.push_back(client.wall / mbsync.wall);
        dovecotRatio.push_back(mbsync.dovecot > 0 ? client.dovecot / mbsync.dovecot : 0);
        std::printf("%5d  %-6s  %6.2f s / %5.2f s / %5.2f s        %6.2f s / %5.2f s / %5.2f s        %4.2f, %4.2f   "
                    "%5.1f\n",
                    round + 1, clientFirst ? "client" : "mbsync", client.wall, client.cpu, client.dovecot, mbsync.wall,
                    mbsync.cpu, mbsync.dovecot, wallRatio.back(), dovecotRatio.back(), loadAverage());
    }
    const double perMessage = 1000.0 / count;
    std::printf("medians: client %.2f s (%.2f ms CPU per voicemail, dovecot %.2f ms), mbsync %.2f s (%.2f ms CPU per "
                "message, dovecot %.2f ms)\n",
                median(clientWall), median(clientCpu) * perMessage, median(clientDovecot) * perMessage,
                median(mbsyncWall), median(mbsyncCpu) * perMessage, median(mbsyncDovecot) * perMessage);
    std::printf("ratio client / mbsync, median of the rounds: wall %.2f (goal: at most 1.0), dovecot's CPU %.2f (goal: "
                "at most 1.5)\n",
                median(wallRatio), median(dovecotRatio));

    // The parts, one by one. The IMAP exchange of the synchronisation: one fetch per message.
    {
        std::size_t processes = 0;
        const double dovecot = dovecotCpu(&processes);
        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(Enums::MailboxType::Inbox, server.caFile(), false);
        account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                server.password());
        const double cpu = ownCpu();
        const auto start = Clock::now();
        std::size_t bytes = 0;
        for (std::uint32_t uid : account.getUidsSince(1, Enums::MailboxType::Inbox))
            bytes += account.fetchUid(uid, Enums::MailboxType::Inbox, 0, 0, nullptr, "").getAttachmentData().size();
        const double wall = seconds(Clock::now() - start);
        const double clientCpu = ownCpu() - cpu;
        account.disconnect();
        waitForDovecotProcesses(processes);
        std::printf("parts per voicemail: IMAP exchange and parse alone %.2f ms (client CPU %.2f ms, dovecot %.2f "
                    "ms with the login; %zu audio bytes)\n",
                    wall * perMessage, clientCpu * perMessage, (dovecotCpu() - dovecot) * perMessage, bytes);
    }
    {
        std::vector<std::string> pieces;
        for (int i = 0; i < count; ++i) {
            const std::string message = voicemail(i, size);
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
    return allOk ? 0 : 1;
}
