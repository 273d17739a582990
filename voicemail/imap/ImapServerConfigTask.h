#pragma once

#include "voicemail/imap/ImapServerSynchingTask.h"

#include <cstdint>
#include <map>
#include <string>

namespace KorvelVisualVoicemail::Imap {

// Reads the limits of the voicemail service: the greeting lengths of the account settings, the
// greeting types the server allows (a METADATA entry) and the totals of the INBOX quota. The map
// keeps what was read before a failure; a run raises no SynchBegin or SyncEnd.
class KORVEL_VVM_INTERNAL_API ImapServerConfigTask : public ImapServerSynchingTask {
public:
    using ServerConfig = std::map<Enums::ServerConfigKey, std::string>;

    // The METADATA entry that lists the allowed greeting types.
    static const std::string GreetingTypesAllowedEntry;

    ImapServerConfigTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);
    ~ImapServerConfigTask() override;

    // Runs the task and returns the map as the run left it; raises nothing.
    ServerConfig call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;

private:
    ServerConfig mServerConfig;
};

// Reads how much of the INBOX quota is in use. The map stays empty when the query fails.
class KORVEL_VVM_INTERNAL_API ImapServerUsageTask : public ImapServerSynchingTask {
public:
    using ServerUsage = std::map<Enums::ServerUsageKey, std::uint32_t>;

    ImapServerUsageTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);
    ~ImapServerUsageTask() override;

    ServerUsage call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;

private:
    ServerUsage mServerUsage;
};

} // namespace KorvelVisualVoicemail::Imap
