#include "voicemail/imap/ImapServerConfigTask.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <stdexcept>

namespace KorvelVisualVoicemail::Imap {

namespace {

using Utils = VisualVoicemailUtils;
using Enums::ServerConfigKey;

// Reads the INBOX quota and hands each item to keep, which throws std::invalid_argument for an
// item that is not its kind (a limit or a usage number).
template <class Keep>
void readInboxQuota(Ct::VVMCtCoreAccount& account, const std::string& logPrefix, Keep keep)
{
    const auto quota = account.getQuotaRoot(Enums::MailboxType::Inbox);
    Log::debug(logPrefix + "quotaRoot = " + Utils::ToString(quota, ","));
    for (const auto& [item, text] : quota) {
        try {
            keep(item, text);
        } catch (const std::invalid_argument&) {
            // The other kind of item.
        }
    }
}

// One event naming what the server lacks of what the request reads; none when it has everything.
void reportMissing(Enums::ServerTask serverTask, bool metadata, bool quota)
{
    std::vector<std::string> missing;
    if (!metadata)
        missing.push_back("METADATA");
    if (!quota)
        missing.push_back("QUOTA");
    if (missing.empty())
        return;
    const std::string names = Utils::ToString(missing, ", ");
    Log::warn("ImapServerConfigTask::reportMissing: the server does not offer " + names);
    TaskSupport::withClient([=](KrVisualVoicemailClient& client) {
        client.notifyVoicemailServerConnectionEvent(Enums::VoicemailServerConnectionEventType::Error, serverTask,
                                                    "Not offered by the server",
                                                    "The server does not offer " + names);
    });
}

} // namespace

const std::string ImapServerConfigTask::GreetingTypesAllowedEntry = "/private/VVM/GreetingTypesAllowed";

// ---- Configuration ----

ImapServerConfigTask::ImapServerConfigTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType)
    : ImapServerSynchingTask(serverTask, mailboxType)
{
}

ImapServerConfigTask::~ImapServerConfigTask() = default;

ImapServerConfigTask::ServerConfig ImapServerConfigTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapServerConfigTask::call:");
    runTask(cancel);
    return mServerConfig;
}

bool ImapServerConfigTask::executeTask(const std::atomic<bool>& cancel)
{
    const std::string p = "ImapServerConfigTask::executeTask: ";
    if (!startExecute(p, "timed out, so just exiting", cancel, OnCancel::Sweep))
        return true;
    if (mStatusConfig.getVoiceSignatureLength() > 0)
        mServerConfig.emplace(ServerConfigKey::MaxGreetingRecordNameSecs,
                              std::to_string(mStatusConfig.getVoiceSignatureLength()));
    if (mStatusConfig.getGreetingLength() > 0)
        mServerConfig.emplace(ServerConfigKey::MaxGreetingRecordCustomSecs,
                              std::to_string(mStatusConfig.getGreetingLength()));

    // The phone-number greeting is always allowed. What the server does not offer is not asked for:
    // its items keep their defaults, the rest is still read, and the host hears once what is missing.
    const bool metadata = mAccount->hasCapability("METADATA") || mAccount->hasCapability("METADATA-SERVER");
    const bool quota = mAccount->hasCapability("QUOTA");
    reportMissing(mServerTask, metadata, quota);
    std::string types = KorvelVisualVoicemail::Utils::Translate::GreetingTypeToString(Enums::GreetingType::PhoneNumber);
    const std::string allowed = metadata ? mAccount->getMetaData(Enums::MailboxType::None, GreetingTypesAllowedEntry)
                                         : std::string();
    Log::debug(p + "greetingTypesAllowed = " + allowed);
    if (!allowed.empty()) {
        for (const std::string& piece : Utils::Split(allowed, ",", 0)) {
            const Enums::ServerGreetingType serverType = Utils::ParseServerGreetingType(piece);
            if (serverType == Enums::ServerGreetingType::Unknown)
                continue;
            const Enums::GreetingType type = Utils::ServerGreetingTypeToGreetingType(serverType);
            if (type != Enums::GreetingType::Unknown)
                types += "," + Utils::GreetingTypeToText(type);
        }
    }
    if (sweepWhenCancelled(cancel))
        return true;

    // The greeting types are known now: a quota that cannot be read does not take them away.
    mServerConfig.emplace(ServerConfigKey::GreetingTypesAllowed, types);
    // A usage number is not part of the configuration.
    if (quota)
        readInboxQuota(*mAccount, p, [&](Enums::ServerQuotaItem item, const std::string& text) {
            mServerConfig.emplace(Utils::ServerQuotaItemToServerConfigKey(item), text);
        });
    sweepWhenCancelled(cancel);
    return true;
}

// ---- Usage ----

ImapServerUsageTask::ImapServerUsageTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType)
    : ImapServerSynchingTask(serverTask, mailboxType)
{
}

ImapServerUsageTask::~ImapServerUsageTask() = default;

ImapServerUsageTask::ServerUsage ImapServerUsageTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapServerUsageTask::call:");
    runTask(cancel);
    return mServerUsage;
}

bool ImapServerUsageTask::executeTask(const std::atomic<bool>& cancel)
{
    const std::string p = "ImapServerUsageTask::executeTask: ";
    if (!startExecute(p, "timed out, so just exiting", cancel, OnCancel::Sweep))
        return true;
    const bool quota = mAccount->hasCapability("QUOTA");
    reportMissing(mServerTask, true, quota);
    if (!quota) {
        sweepWhenCancelled(cancel);
        return true;
    }
    // A limit is not part of the usage.
    readInboxQuota(*mAccount, p, [&](Enums::ServerQuotaItem item, const std::string& text) {
        mServerUsage.emplace(Utils::ServerQuotaItemToServerUsageKey(item), Utils::StringToUInt(text));
    });
    sweepWhenCancelled(cancel);
    return true;
}

} // namespace KorvelVisualVoicemail::Imap
