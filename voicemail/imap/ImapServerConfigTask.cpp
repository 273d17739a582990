#include "voicemail/imap/ImapServerConfigTask.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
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

    // The phone-number greeting is always allowed.
    std::string types = KorvelVisualVoicemail::Utils::Translate::GreetingTypeToString(Enums::GreetingType::PhoneNumber);
    const std::string allowed = mAccount->getMetaData(Enums::MailboxType::None, GreetingTypesAllowedEntry);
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

    // A usage number is not part of the configuration.
    readInboxQuota(*mAccount, p, [&](Enums::ServerQuotaItem item, const std::string& text) {
        mServerConfig.emplace(Utils::ServerQuotaItemToServerConfigKey(item), text);
    });
    mServerConfig.emplace(ServerConfigKey::GreetingTypesAllowed, types);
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
    // A limit is not part of the usage.
    readInboxQuota(*mAccount, p, [&](Enums::ServerQuotaItem item, const std::string& text) {
        mServerUsage.emplace(Utils::ServerQuotaItemToServerUsageKey(item), Utils::StringToUInt(text));
    });
    sweepWhenCancelled(cancel);
    return true;
}

} // namespace KorvelVisualVoicemail::Imap
