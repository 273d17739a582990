#include "voicemail/imap/ImapServerSynchingTask.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>

namespace KorvelVisualVoicemail::Imap {

namespace {

using namespace TaskSupport;
using Utils = VisualVoicemailUtils;
using Enums::ServerTask;
using Enums::VoicemailMessageManagementType;
using Enums::VoicemailServerConnectionEventType;
using Refusal = KorvelCommon::Ct::CTCoreAccount::Refusal;

const std::string P = "ImapServerSynchingTask::";

void raiseError(ServerTask serverTask, const std::string& errorText, const std::string& description)
{
    withClient([=](KrVisualVoicemailClient& client) {
        client.notifyVoicemailServerConnectionEvent(VoicemailServerConnectionEventType::Error, serverTask, errorText,
                                                    description);
    });
}

std::string suffixOf(Enums::MailboxType mailboxType)
{
    return mailboxType == Enums::MailboxType::Inbox ? ":V" : ":G";
}

// The names under which each account's server keeps its greetings mailbox, as its LIST named them
// (INBOX is INBOX on every server): looked up once per account and process, forgotten when the
// server refuses the name.
class GreetingsNames {
public:
    static std::string find(const std::string& account)
    {
        std::lock_guard<std::mutex> lock(mutex());
        const auto found = names().find(account);
        return found == names().end() ? std::string() : found->second;
    }
    static void remember(const std::string& account, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex());
        names()[account] = name;
    }
    static void forget(const std::string& account)
    {
        std::lock_guard<std::mutex> lock(mutex());
        names().erase(account);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::map<std::string, std::string>& names()
    {
        static std::map<std::string, std::string> n;
        return n;
    }
};

std::string accountKey(const std::string& server, int port, const std::string& user)
{
    return user + "@" + server + ":" + std::to_string(port);
}

// The error text of an account's failed connect, with the TLS error after ", " when there is one.
std::string connectError(const Ct::VVMCtCoreAccount& account)
{
    std::string text = account.getLastError().text;
    const std::string ssl = account.getLastSSLError();
    if (!ssl.empty())
        text += ", " + ssl;
    return text;
}

} // namespace

ImapServerSynchingTask::ImapServerSynchingTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType)
    : ImapTask(serverTask, mailboxType)
{
}

void ImapServerSynchingTask::runImapTask(const std::string& server, const std::string& user,
                                         const std::string& password, int port, const std::atomic<bool>& cancel)
{
    Log::debug(P + "runImapTask: imapServer = " + server + ", imapUser = " + user +
               ", imapPort = " + std::to_string(port));
    if (cancel.load() || server.empty() || user.empty() || password.empty() || port <= 0)
        return;

    bool connected = false;
    bool result = false;
    // Every failure is handled here, whatever its kind: a task runs on a thread of its own and an
    // exception that left it would end the process, with the connection left open.
    auto handle = [&](const std::string& text) {
        mErrorText = text;
        Log::error(P + "runImapTask: caught exception: " + text);
        raiseError(mServerTask, "Error during processing", mErrorText);
        if (cancel.load()) {
            cleanupTaskOnCancel();
            KrVisualVoicemailClient::scheduleRemoveReadyFutures(mServerTask, 1000);
        }
        result = false;
    };
    try {
        try {
            mErrorText.clear();
            mConnectAttempt = 1;
            // What the server refused (a login, or a mailbox it does not have) is final: trying again
            // only counts more failed logins against the account, and servers lock accounts for that.
            Refusal refusal = Refusal::None;
            while (!connected && !cancel.load()) {
                Log::debug(P + "runImapTask: attempting to connect number = " + std::to_string(mConnectAttempt));
                connected = connectOnce(server, user, password, port, refusal);
                Log::debug(P + "runImapTask: connected = " + flag01(connected));
                if (!connected) {
                    if (refusal != Refusal::None) {
                        Log::error(P + "runImapTask: refused by the server, not tried again");
                        break;
                    }
                    if (mConnectAttempt < 3) {
                        ++mConnectAttempt;
                    } else {
                        Log::error(P + "runImapTask: unable to connect");
                        break;
                    }
                }
            }
            if (!connected && !cancel.load() && refusal == Refusal::Mailbox) {
                raiseError(mServerTask, "Mailbox not found", mErrorText);
            } else if (cancel.load()) {
                KrVisualVoicemailClient::scheduleRemoveReadyFutures(mServerTask, 1000);
            } else if (connected) {
                mErrorText.clear();
                if (shouldNotifySynchBegin())
                    ImapConnectionManager::notifySynchBegin(mServerTask);
                result = executeTask(cancel);
            } else {
                raiseError(mServerTask, "Unable to connect", mErrorText);
            }
        } catch (const std::exception& e) {
            handle(e.what());
        } catch (...) {
            handle("Unknown exception");
        }
        if (connected) {
            if (result && shouldNotifySyncEnd())
                ImapConnectionManager::notifySyncEnd(mServerTask);
            const bool loggedOut = logout();
            Log::debug(P + "runImapTask: loggedOut = " + flag01(loggedOut));
        }
    } catch (const std::exception& e) {
        // Only the events and the logout are left to fail here.
        Log::error(P + "runImapTask: caught exception at the end of the run: " + std::string(e.what()));
        if (mErrorText.empty())
            mErrorText = e.what();
    } catch (...) {
        Log::error(P + "runImapTask: caught unknown exception at the end of the run");
        if (mErrorText.empty())
            mErrorText = "Unknown exception";
    }
}

bool ImapServerSynchingTask::connectOnce(const std::string& server, const std::string& user,
                                         const std::string& password, int port, Refusal& refusal)
{
    refusal = Refusal::None;
    const std::string account = accountKey(server, port, user);
    if (mMailboxType == Enums::MailboxType::Greetings) {
        std::string name = GreetingsNames::find(account);
        if (name.empty()) {
            // Where the server keeps the greetings depends on its namespace ("GREETINGS",
            // "INBOX/GREETINGS", "INBOX.GREETINGS"): asked on a connection that selects nothing.
            Ct::VVMCtCoreAccount lookup(Enums::MailboxType::Inbox, getCertAuthLocation(), false);
            // Cut like the run's own connection when the client goes away.
            ImapConnectionManager::getInstance()->addRunAccount(&lookup);
            struct Unregister {
                Ct::VVMCtCoreAccount* account;
                ~Unregister() { ImapConnectionManager::getInstance()->removeRunAccount(account); }
            } unregister{&lookup};
            lookup.setMailboxName("");
            lookup.setCertificateHost(mAccount->getCertificateHost());
            lookup.setConnectTimeout(getConnectTimeoutSeconds());
            lookup.setTimeout(getAnswerTimeoutSeconds());
            if (!lookup.connectToServer(server, port, getCertAuthLocation(), 1, 7, user, password)) {
                mErrorText = connectError(lookup);
                if (lookup.getLastRefusal() == Refusal::Login)
                    refusal = Refusal::Login;
                return false;
            }
            const std::string leaf = Utils::MailboxTypeToMailboxName(mMailboxType);
            try {
                name = lookup.findMailbox(leaf);
            } catch (const std::logic_error& e) {
                lookup.disconnect();
                mErrorText = e.what();
                return false;
            }
            lookup.disconnect();
            if (name.empty()) {
                mErrorText = leaf + ": the server lists no such mailbox";
                refusal = Refusal::Mailbox;
                return false;
            }
            Log::info(P + "connectOnce: the server keeps " + leaf + " as " + name);
            GreetingsNames::remember(account, name);
        }
        mAccount->setMailboxName(name);
    }
    const bool connected = mUseFolderSession
        ? mAccount->initToServer(server, port, getCertAuthLocation(), 1, 7, user, password)
        : mAccount->connectToServer(server, port, getCertAuthLocation(), 1, 7, user, password);
    if (!connected) {
        mErrorText = connectError(*mAccount);
        refusal = mAccount->getLastRefusal();
        if (refusal == Refusal::Mailbox) {
            mErrorText = mAccount->getMailboxName() + ": " + mErrorText;
            // The server's layout may have changed: the next run looks again.
            if (mMailboxType == Enums::MailboxType::Greetings)
                GreetingsNames::forget(account);
        }
    }
    return connected;
}

bool ImapServerSynchingTask::startExecute(const std::string& logPrefix, const std::string& cancelledText,
                                          const std::atomic<bool>& cancel, OnCancel onCancel)
{
    Log::debug(logPrefix + "cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(logPrefix + cancelledText);
        if (onCancel == OnCancel::Sweep)
            sweepWhenCancelled(cancel);
        return false;
    }
    if (!mStatusConfig.isSet()) {
        Log::error(logPrefix + "statusConfig not set:");
        return false;
    }
    return true;
}

bool ImapServerSynchingTask::sweepWhenCancelled(const std::atomic<bool>& cancel) const
{
    if (!cancel.load())
        return false;
    KrVisualVoicemailClient::scheduleRemoveReadyFutures(mServerTask, 1000);
    return true;
}

// ---- Progress ----

void ImapServerSynchingTask::Progress(const char* contextStr, int progressPercent)
{
    const std::string context = contextStr != nullptr ? contextStr : "";
    Log::debug(P + "Progress: contextStr = " + context + ", progressPercent = " + std::to_string(progressPercent));
    const auto pieces = Utils::Split(context, ":", 0);
    if (pieces.size() != 2)
        return;
    const std::uint32_t number = Utils::StringToUInt(pieces[0]);
    Data::KrAttachmentInternal attachment;
    if (pieces[1] == "V")
        attachment = number != 0 ? store().getAttachmentForVoicemail(number) : store().getAttachment(pieces[0]);
    else if (pieces[1] == "G")
        attachment = number != 0 ? store().getAttachmentForGreeting(number) : store().getAttachment(pieces[0]);
    if (!attachment.hasId())
        return;
    attachmentEvent(attachment, VoicemailMessageManagementType::Progress, progressPercent);
}

Data::KrAttachmentInternal ImapServerSynchingTask::newAttachmentRow(const std::string& attachmentId, std::uint32_t uid,
                                                                    Enums::MailboxType mailboxType)
{
    Data::KrAttachmentInternal row;
    row.setUid(uid);
    row.setId(attachmentId.empty() ? Utils::GenerateAttachmentId(nowSecs()) : attachmentId);
    row.setContentId(mailboxType == Enums::MailboxType::Inbox ? "VM_" : "VG_");
    return row;
}

std::string ImapServerSynchingTask::createProgressAttachment(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    // A row left by a fetch of this uid that was cut off is reused: a second one would make every
    // lookup of the uid's attachment ambiguous.
    const Data::KrAttachmentInternal existing = mailboxType == Enums::MailboxType::Inbox
        ? store().getAttachmentForVoicemail(uid)
        : store().getAttachmentForGreeting(uid);
    if (!existing.hasId()) {
        const Data::KrAttachmentInternal row = newAttachmentRow("", uid, mailboxType);
        if (!store().addAttachment(row))
            return {};
    }
    const std::string context = std::to_string(uid) + suffixOf(mailboxType);
    Progress(context.c_str(), 0);
    return context;
}

std::string ImapServerSynchingTask::createProgressAttachment(const std::string& attachmentId, const std::string& path,
                                                             const std::string& filename,
                                                             Enums::MailboxType mailboxType)
{
    Data::KrAttachmentInternal row = newAttachmentRow(attachmentId, 0, mailboxType);
    row.setPath(path);
    row.setFilename(filename);
    if (!store().addAttachment(row))
        return {};
    const std::string context = row.getId() + suffixOf(mailboxType);
    Progress(context.c_str(), 0);
    return context;
}

// ---- Deletion ----

bool ImapServerSynchingTask::deleteAttachment(const std::string& attachmentId)
{
    bool ret = false;
    const Data::KrAttachmentInternal attachment = store().getAttachment(attachmentId);
    if (!attachment.hasId()) {
        Log::warn(P + "deleteAttachment: deleteAtt not found for attachmentId = " + attachmentId);
    } else if (!store().deleteAttachment(attachmentId)) {
        Log::error(P + "deleteAttachment: attachment not deleted, attachmentId = " + attachmentId);
    } else {
        Log::debug(P + "deleteAttachment: attachment deleted, attachmentId = " + attachmentId);
        attachmentEvent(attachment, VoicemailMessageManagementType::Delete);
        // The file goes with the row: once a Batch that removed the row is kept.
        AfterCommit::run([attachment] {
            const std::string fileText = ", filename = " + attachment.getFilename();
            if (!attachment.getPath().empty() && !attachment.getFilename().empty() &&
                Utils::DeleteFile(attachment.getPath(), attachment.getFilename()))
                Log::debug("VVMImapServerSynchingOperation:deleteAttachment: attachment file deleted, path = " +
                           attachment.getPath() + fileText);
            else
                Log::error("VVMImapServerSynchingOperation:deleteAttachment: attachment file not deleted, path = " +
                           attachment.getPath() + fileText);
        });
        ret = true;
    }
    Log::debug(P + "deleteAttachment: ret = " + flag01(ret));
    return ret;
}

bool ImapServerSynchingTask::deleteVoicemailGreeting(Data::KrGreetingInternal greeting)
{
    const bool ret = store().deleteGreeting(greeting.getUid());
    if (ret) {
        Log::debug(P + "deleteVoicemailGreeting: deleteG deleted, deleteUid = " + std::to_string(greeting.getUid()));
        greeting.setUpdateTimeSecs(nowSecs());
        greetingEvent(greeting, VoicemailMessageManagementType::Delete);
    } else {
        Log::error(P + "deleteVoicemailGreeting: deleteG not deleted, deleteUid = " + std::to_string(greeting.getUid()));
    }
    return ret;
}

bool ImapServerSynchingTask::deleteVoicemailMessage(Data::KrVoicemailInternal voicemail)
{
    const bool ret = store().deleteVoicemailMessage(voicemail.getUid());
    if (ret) {
        Log::debug(P + "deleteVoicemailMessage: deleteVm deleted, deleteUid = " + std::to_string(voicemail.getUid()));
        voicemail.setUpdateTimeSecs(nowSecs());
        messageEvent(voicemail, VoicemailMessageManagementType::Delete);
    } else {
        Log::error(P + "deleteVoicemailMessage: deleteVm not deleted, deleteUid = " +
                   std::to_string(voicemail.getUid()));
    }
    Log::debug(P + "deleteVoicemailMessage: ret = " + flag01(ret));
    return ret;
}

bool ImapServerSynchingTask::deleteVoicemailGreetingWithAttachment(std::uint32_t uid)
{
    bool ret = false;
    const Data::KrGreetingInternal greeting = store().getVoicemailGreeting(uid);
    Log::debug(P + "deleteVoicemailGreetingWithAttachment: deleteG = " + greeting.toString());
    if (!greeting.hasId()) {
        Log::warn(P + "deleteVoicemailGreetingWithAttachment: deleteG not found for uid = " + std::to_string(uid));
    } else {
        if (!greeting.getAttachmentId().empty())
            deleteAttachment(greeting.getAttachmentId());
        ret = deleteVoicemailGreeting(greeting);
    }
    Log::debug(P + "deleteVoicemailGreetingWithAttachment: ret = " + flag01(ret));
    return ret;
}

bool ImapServerSynchingTask::deleteVoicemailMessageWithAttachment(std::uint32_t uid)
{
    bool ret = false;
    const Data::KrVoicemailInternal voicemail = store().getVoicemailMessage(uid);
    Log::debug(P + "deleteVoicemailMessageWithAttachment: deleteVm = " + voicemail.toString());
    if (!voicemail.hasId()) {
        Log::warn(P + "deleteVoicemailMessageWithAttachment: deleteVm not found for uid = " + std::to_string(uid));
    } else if (voicemail.getUid() != uid) {
        Log::warn(P + "deleteVoicemailMessageWithAttachment: deleteVm found with originalUid, so not deleting = " +
                  std::to_string(uid));
    } else {
        if (!voicemail.getAttachmentId().empty())
            deleteAttachment(voicemail.getAttachmentId());
        ret = deleteVoicemailMessage(voicemail);
    }
    Log::debug(P + "deleteVoicemailMessageWithAttachment: ret = " + flag01(ret));
    return ret;
}

void ImapServerSynchingTask::promotePhoneNumberGreeting()
{
    std::vector<Data::KrGreetingInternal> phones = store().getVoicemailGreetings(Enums::GreetingType::PhoneNumber);
    if (phones.size() != 1 || !phones.front().hasId())
        return;
    Data::KrGreetingInternal phone = phones.front();
    const std::uint64_t now = nowSecs();
    if (!store().updateGreeting(phone.getId(), true, now))
        return;
    phone.setActiveFlag(true);
    phone.setUpdateTimeSecs(now);
    greetingEvent(phone, VoicemailMessageManagementType::Update);
}

std::uint32_t ImapServerSynchingTask::currentUidValidity() const
{
    return mAccount->getUidValidity();
}

bool ImapServerSynchingTask::uidValidityChanged()
{
    const std::uint32_t current = currentUidValidity();
    if (current == 0 || mMailboxType == Enums::MailboxType::None)
        return false;
    const std::uint32_t stored = store().getUidValidity(mMailboxType);
    Log::debug(P + "uidValidityChanged: mailboxType = " + Utils::MailboxTypeToMailboxName(mMailboxType) +
               ", stored = " + std::to_string(stored) + ", current = " + std::to_string(current));
    if (stored == current)
        return false;
    if (stored == 0) {
        store().setUidValidity(mMailboxType, current);
        return false;
    }
    Log::warn(P + "uidValidityChanged: the server renumbered " + Utils::MailboxTypeToMailboxName(mMailboxType) +
              ": stored uids are no longer valid");
    return true;
}

} // namespace KorvelVisualVoicemail::Imap
