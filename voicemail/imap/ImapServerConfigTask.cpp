#include "voicemail/imap/ImapServerConfigTask.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <stdexcept>

namespace KorvelVisualVoicemail::Imap {

namespace {

using Utils = VisualVoicemailUtils;
using Enums::ServerConfigKey;

std::string flag01(bool value) { return value ? "1" : "0"; }

// A caller that stopped waiting has parked the future of this run: it is swept once the run ended.
bool sweepWhenCancelled(Enums::ServerTask serverTask, const std::atomic<bool>& cancel)
{
    if (!cancel.load())
        return false;
    KrVisualVoicemailClient::scheduleRemoveReadyFutures(serverTask, 1000);
    return true;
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
    Log::debug(p + "cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(p + "timed out, so just exiting");
        sweepWhenCancelled(mServerTask, cancel);
        return true;
    }
    if (!mStatusConfig.isSet()) {
        Log::error(p + "statusConfig not set:");
        return true;
    }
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
    if (sweepWhenCancelled(mServerTask, cancel))
        return true;

    const auto quota = mAccount->getQuotaRoot(Enums::MailboxType::Inbox);
    Log::debug(p + "quotaRoot = " + Utils::ToString(quota, ","));
    for (const auto& [item, text] : quota) {
        try {
            mServerConfig.emplace(Utils::ServerQuotaItemToServerConfigKey(item), text);
        } catch (const std::invalid_argument&) {
            // A usage number: not part of the configuration.
        }
    }
    mServerConfig.emplace(ServerConfigKey::GreetingTypesAllowed, types);
    sweepWhenCancelled(mServerTask, cancel);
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
    Log::debug(p + "cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(p + "timed out, so just exiting");
        sweepWhenCancelled(mServerTask, cancel);
        return true;
    }
    if (!mStatusConfig.isSet()) {
        Log::error(p + "statusConfig not set:");
        return true;
    }
    const auto quota = mAccount->getQuotaRoot(Enums::MailboxType::Inbox);
    Log::debug(p + "quotaRoot = " + Utils::ToString(quota, ","));
    for (const auto& [item, text] : quota) {
        try {
            mServerUsage.emplace(Utils::ServerQuotaItemToServerUsageKey(item), Utils::StringToUInt(text));
        } catch (const std::invalid_argument&) {
            // A limit: not part of the usage.
        }
    }
    sweepWhenCancelled(mServerTask, cancel);
    return true;
}

} // namespace KorvelVisualVoicemail::Imap
