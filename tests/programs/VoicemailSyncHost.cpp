// A host of the voicemail client that provisions it for one IMAP server and runs a full
// synchronisation of both mailboxes, then exits: 0 when the synchronisation ended, 1 on an error
// event, 2 on wrong arguments, 3 when nothing ended in time.
//
//     voicemail_sync_host <store dir> <CA file> <host> <port> <user> <password> <store key>
#include "voicemail/api/IVoicemailServerConnection.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/imap/ImapConnectionManager.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

using namespace KorvelVisualVoicemail;

namespace {

// Turns the client's event callback into a blocking wait with an exit status. `result` stays -1
// while nothing has ended, then holds 0 for SyncEnd or 1 for Error. The mutex guards it, since an
// event may be handled on another thread than the one blocked in wait().
class EndListener : public Events::IVoicemailServerConnection {
public:
    void handleVoicemailServerConnectionEvent(const void*, Events::VoicemailServerConnectionEventArgs& args) override
    {
        const auto type = args.getVoicemailServerConnectionEventType();
        if (type != Enums::VoicemailServerConnectionEventType::SyncEnd &&
            type != Enums::VoicemailServerConnectionEventType::Error)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        result = type == Enums::VoicemailServerConnectionEventType::SyncEnd ? 0 : 1;
        if (result != 0)
            std::cerr << "error: " << args.getErrorText() << ": " << args.getErrorDescription() << std::endl;
        ended.notify_all();
    }
    int wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested before the first sleep, so an event handled before wait() is
        // called still counts, and a spurious wake-up goes back to waiting. If `result` is still
        // -1 after five minutes, the next line gives 3.
        ended.wait_for(lock, std::chrono::minutes(5), [&] { return result >= 0; });
        return result >= 0 ? result : 3;
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    int result = -1;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::cerr << "usage: voicemail_sync_host <store dir> <CA file> <host> <port> <user> <password> <store key>\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::string attachments = dir + "/attachments";
    std::filesystem::create_directories(attachments);
    KrVisualVoicemailClientFactory factory;
    auto* client = factory.createKrVisualVoicemailClient(Enums::ClientType::Real,
                                                         {{Enums::ConfigKey::DbDirectory, dir},
                                                          {Enums::ConfigKey::AttachmentDirectory, attachments},
                                                          {Enums::ConfigKey::CertAuthLocation, argv[2]},
                                                          {Enums::ConfigKey::CryptoKey, argv[7]}});
    if (client == nullptr)
        return 2;
    EndListener listener;
    // Registered before anything is submitted, so an early error event isn't missed. The listener
    // is a local of main and outlives the deleteInstance() call at the end.
    client->registerVoicemailServerConnectionEvents(&listener);
    const std::string user = argv[5];
    const std::string password = argv[6];
    const std::string status = std::string("//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=") + argv[3] + ";ipt=" + argv[4] +
        ";u=" + user + ";pw=" + password + ";smtp_u=" + user + ";smtp_pw=" + password + ";g_len=90;vs_len=8";
    // Blocks until the status message has been handled; one that isn't consumed ends the run
    // before a synchronisation is requested.
    if (!client->submitSetIncomingMessageAsync(status).get().isConsumed())
        return 2;
    // The future's value is dropped: the exit status comes from the events the listener receives.
    client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get();
    const int result = listener.wait();
    std::cout << "synchronisation ended: " << result << std::endl;
    // The last worker logs out after the end event.
    for (int i = 0; i < 3000 && Imap::ImapConnectionManager::getInstance()->submittedTaskCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached once no submitted task is left, or after 3000 rounds of 10 ms, about 30 seconds.
    KrVisualVoicemailClient::deleteInstance();
    return result;
}
