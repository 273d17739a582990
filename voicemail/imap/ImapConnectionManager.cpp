#include "voicemail/imap/ImapConnectionManager.h"

#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <stdexcept>

namespace KorvelVisualVoicemail::Imap {

namespace {

const std::string P = "ImapConnectionManager::";

std::string unavailable(const std::string& name) { return "Operation not available in this build: " + name; }

std::string mailbox(Enums::MailboxType type) { return VisualVoicemailUtils::MailboxTypeToMailboxName(type); }

std::string uidList(const ImapConnectionManager::Uids& uids) { return "[" + VisualVoicemailUtils::ToString(uids, ",") + "]"; }

// The request as the engine was asked for it, then why nothing happens.
void logRequest(const std::string& name, const std::string& arguments)
{
    Log::info(P + name + ": " + arguments);
    Log::warn(P + name + ": " + unavailable(name));
}

template <class T>
std::future<T> refused(const std::string& name)
{
    Log::warn(P + name + ": " + unavailable(name));
    std::promise<T> promise;
    promise.set_exception(std::make_exception_ptr(std::logic_error(unavailable(name))));
    return promise.get_future();
}

} // namespace

ImapConnectionManager* ImapConnectionManager::getInstance()
{
    static ImapConnectionManager* const instance = new ImapConnectionManager();
    return instance;
}

void ImapConnectionManager::deleteInstance()
{
    Log::info(P + "deleteInstance:");
    // The engine tracks no task yet: nothing to cancel.
}

void ImapConnectionManager::submitGetServerMessageAsync(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    logRequest("submitGetServerMessageAsync", "uid = " + std::to_string(uid) + ", mailbox = " + mailbox(mailboxType));
}

void ImapConnectionManager::submitGetServerMessagesSinceAsync(const Uids& uids, Enums::MailboxType mailboxType)
{
    logRequest("submitGetServerMessagesSinceAsync", "uids = " + uidList(uids) + ", mailbox = " + mailbox(mailboxType));
}

void ImapConnectionManager::submitSyncServerMessageAsync(const Uids& uids, const Uids& nextUids,
                                                         Enums::MailboxType mailboxType,
                                                         Enums::MailboxType nextMailboxType)
{
    logRequest("submitSyncServerMessageAsync", "uids = " + uidList(uids) + ", nextUids = " + uidList(nextUids) +
                                                   ", mailbox = " + mailbox(mailboxType) +
                                                   ", nextMailbox = " + mailbox(nextMailboxType));
}

std::future<ImapConnectionManager::ServerConfig> ImapConnectionManager::getVoicemailServerConfigAsync(CancelFlag)
{
    return refused<ServerConfig>("getVoicemailServerConfigAsync");
}

std::future<ImapConnectionManager::ServerUsage> ImapConnectionManager::getVoicemailServerUsageAsync(CancelFlag)
{
    return refused<ServerUsage>("getVoicemailServerUsageAsync");
}

} // namespace KorvelVisualVoicemail::Imap
