#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Imap {

// The flag with which a waiting caller tells an engine task to give up. Shared: the caller and the
// task each hold it, so it lives as long as either still reads it.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The IMAP engine of the voicemail client: one per process, made on first use and never destroyed.
//
// The fetch and synchronisation work is not in this build yet: the submit forms log their request
// and do nothing, the awaited forms answer a future that fails with "Operation not available in
// this build: <name>".
class KORVEL_VVM_INTERNAL_API ImapConnectionManager {
public:
    using Uids = std::vector<std::uint32_t>;
    using ServerConfig = std::map<Enums::ServerConfigKey, std::string>;
    using ServerUsage = std::map<Enums::ServerUsageKey, std::uint32_t>;

    static ImapConnectionManager* getInstance();
    // Gives up the engine's submitted work (each task's cancel flag is set); the object stays.
    static void deleteInstance();

    ImapConnectionManager(const ImapConnectionManager&) = delete;
    ImapConnectionManager& operator=(const ImapConnectionManager&) = delete;

    // Fetches the one message with that uid of the mailbox into the store; returns at once.
    void submitGetServerMessageAsync(std::uint32_t uid, Enums::MailboxType mailboxType);
    // Fetches the mailbox's messages that follow the stored uids; returns at once.
    void submitGetServerMessagesSinceAsync(const Uids& uids, Enums::MailboxType mailboxType);
    // Synchronises the mailbox with the stored uids, then the next mailbox (unless None) with the
    // next uids; returns at once.
    void submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids, Enums::MailboxType mailboxType,
                                      Enums::MailboxType nextMailboxType);

    // The server's configuration and the mailbox usage; the task gives up when the flag is set.
    std::future<ServerConfig> getVoicemailServerConfigAsync(CancelFlag cancelFlag);
    std::future<ServerUsage> getVoicemailServerUsageAsync(CancelFlag cancelFlag);

private:
    ImapConnectionManager() = default;
    ~ImapConnectionManager() = default;
};

} // namespace KorvelVisualVoicemail::Imap
