// The voicemail client's full synchronisation side by side with mbsync (isync): the same dovecot
// mailbox of voicemails, the same TLS mode (STARTTLS on the IMAP port, the same CA), one run each,
// wall times and their ratio. The client stores every voicemail in its encrypted store with its
// audio in an encrypted file; mbsync writes plain Maildir files.
//
//     VoicemailSyncBench [voicemails (1000)] [audio bytes each (40000)]
#include "tests/support/Dovecot.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "voicemail/api/IVoicemailServerConnection.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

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

std::string voicemail(int n, std::size_t size)
{
    std::string audio = "#!AMR\n";
    for (std::size_t i = 0; audio.size() < size; ++i)
        audio += static_cast<char>((i * 131 + static_cast<std::size_t>(n) * 17) % 256);
    return "From: +15551234567@vm.example\r\nTo: +12125550100@vm.example\r\nDate: Tue, 15 Dec 2026 10:20:30 +0000\r\n"
           "Subject: voice mail " + std::to_string(n) + "\r\nContent-Duration: 12\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: audio/amr\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(audio) + "--b--\r\n";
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

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::size_t size = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 40000;
    TestSupport::Dovecot server;
    std::cout << "filling INBOX with " << count << " voicemails of " << size << " audio bytes ..." << std::endl;
    for (int i = 0; i < count; ++i)
        server.addMessage("INBOX", voicemail(i, size));

    // The raw fetches alone, one message per command as the synchronisation asks for them.
    {
        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(Enums::MailboxType::Inbox, server.caFile(), false);
        account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                server.password());
        const auto start = Clock::now();
        std::size_t bytes = 0;
        for (int uid = 1; uid <= count; ++uid)
            bytes += account.fetchUid(static_cast<std::uint32_t>(uid), Enums::MailboxType::Inbox, 0, 0, nullptr, "")
                         .getAttachmentData()
                         .size();
        std::printf("account fetches alone: %zu audio bytes in %.2f s\n", bytes, seconds(Clock::now() - start));
        const auto progressStart = Clock::now();
        for (int uid = 1; uid <= count; ++uid)
            account.fetchUid(static_cast<std::uint32_t>(uid), Enums::MailboxType::Inbox, 10, 1000,
                             [](const char*, int) {}, "1:V");
        std::printf("account fetches with progress: %.2f s\n", seconds(Clock::now() - progressStart));
        account.disconnect();
    }

    // The client: provisioned for the server, one full synchronisation of the inbox.
    TestSupport::TempDir dir{"tessel-vvm-bench"};
    const std::string attachments = (dir / "attachments").string();
    std::filesystem::create_directories(attachments);
    KrVisualVoicemailClientFactory factory;
    auto* client = factory.createKrVisualVoicemailClient(Enums::ClientType::Real,
                                                         {{Enums::ConfigKey::DbDirectory, dir.str()},
                                                          {Enums::ConfigKey::AttachmentDirectory, attachments},
                                                          {Enums::ConfigKey::CertAuthLocation, server.caFile()},
                                                          {Enums::ConfigKey::CryptoKey, "bench-k3y"}});
    EndListener listener;
    client->registerVoicemailServerConnectionEvents(&listener);
    const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + server.host() +
        ";ipt=" + std::to_string(server.imapPort()) + ";u=" + server.user() + ";pw=" + server.password() +
        ";smtp_u=x;smtp_pw=x;g_len=90;vs_len=8";
    client->submitSetIncomingMessageAsync(status).get();
    const auto clientStart = Clock::now();
    client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get();
    const bool synced = listener.wait();
    const auto clientTime = Clock::now() - clientStart;
    while (Imap::ImapConnectionManager::getInstance()->submittedTaskCount() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::size_t stored = Db::DbManager::getInstance()->getAllVoicemailMessages().size();
    KrVisualVoicemailClient::deleteInstance();

    // mbsync: the same mailbox into a Maildir, STARTTLS with the same CA.
    const std::filesystem::path maildir = dir / "maildir";
    std::filesystem::create_directories(maildir);
    const std::filesystem::path config = dir / "mbsyncrc";
    TestSupport::writeTextFile(config,
                               "IMAPAccount a\nHost localhost\nPort " + std::to_string(server.imapPort()) +
                                   "\nUser " + server.user() + "\nPass " + server.password() +
                                   "\nSSLType STARTTLS\nCertificateFile " + server.caFile() +
                                   "\n\nIMAPStore remote\nAccount a\n\nMaildirStore local\nPath " + maildir.string() +
                                   "/\nInbox " + (maildir / "INBOX").string() +
                                   "\n\nChannel c\nFar :remote:\nNear :local:\nPatterns INBOX\nCreate Near\n"
                                   "Sync Pull\nSyncState *\n");
    const auto mbsyncStart = Clock::now();
    const std::string mbsyncOutput = TestSupport::runTool("mbsync -q -c '" + config.string() + "' c 2>&1");
    const auto mbsyncTime = Clock::now() - mbsyncStart;
    std::size_t pulled = 0;
    if (std::filesystem::exists(maildir / "INBOX" / "cur"))
        for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(maildir / "INBOX" / "cur"))
            ++pulled;
    if (std::filesystem::exists(maildir / "INBOX" / "new"))
        for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(maildir / "INBOX" / "new"))
            ++pulled;

    std::printf("client: %s, %zu voicemails stored in %.2f s\n", synced ? "synchronised" : "FAILED", stored,
                seconds(clientTime));
    std::printf("mbsync: %zu messages pulled in %.2f s%s%s\n", pulled, seconds(mbsyncTime),
                mbsyncOutput.empty() ? "" : ", said: ", mbsyncOutput.c_str());
    std::printf("ratio client / mbsync: %.2f (goal: at most 1.5)\n", seconds(clientTime) / seconds(mbsyncTime));
    return synced && stored == static_cast<std::size_t>(count) && pulled == static_cast<std::size_t>(count) ? 0 : 1;
}
