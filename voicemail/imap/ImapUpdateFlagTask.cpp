#include "voicemail/imap/ImapUpdateFlagTask.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/MessageDeviceTypeData.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <ctime>
#include <stdexcept>

namespace KorvelVisualVoicemail::Imap {

namespace {

using namespace TaskSupport;
using Utils = VisualVoicemailUtils;
using Enums::GreetingType;
using Enums::MailboxType;
using Enums::ServerFlag;
using Enums::VoicemailMessageManagementType;

// The active-greeting flag of the account's device type.
ServerFlag accountGreetingFlag(const Data::StatusConfig& config)
{
    return Utils::GetMessageDeviceTypeData(config.getMessageDeviceType()).getActiveGreetingFlag();
}

} // namespace

// ---- ImapUpdateFlagTask ----

ImapUpdateFlagTask::ImapUpdateFlagTask(std::uint32_t uid, ServerFlag serverFlag, bool setIndicator,
                                       Enums::ServerTask serverTask, MailboxType mailboxType)
    : ImapServerSynchingTask(serverTask, mailboxType), uid(uid), serverFlag(serverFlag), setIndicator(setIndicator),
      mailboxType(mailboxType)
{
}

ImapUpdateFlagTask::ImapUpdateFlagTask(Enums::ServerTask serverTask, MailboxType mailboxType)
    : ImapServerSynchingTask(serverTask, mailboxType)
{
}

bool ImapUpdateFlagTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapUpdateFlagTask::call:");
    runTask(cancel);
    if (!mErrorText.empty())
        throw std::logic_error(mErrorText);
    return updatedOnServer;
}

void ImapUpdateFlagTask::requestResync()
{
    ImapConnectionManager::getInstance()->submitSyncServerMessageAsync(mMailboxType);
}

template <class Change>
bool ImapUpdateFlagTask::changeServer(const std::string& name, const std::string& what, std::uint32_t target,
                                      const std::atomic<bool>& cancel, Change change)
{
    // A uid stored under another UIDVALIDITY names another message now (or none).
    if (target != 0 && uidValidityChanged()) {
        Log::error(name + "::executeTask: mailbox renumbered, uid = " + std::to_string(target) + " no longer valid");
        requestResync();
        throw std::logic_error("IMAP Error: " + what + ": mailbox renumbered, uid " + std::to_string(target) +
                               " no longer valid");
    }
    try {
        return change();
    } catch (const std::logic_error& e) {
        Log::error(name + "::executeTask: exception on " + what + " = " + e.what());
        if (cancel.load()) {
            Log::debug(name + "::executeTask: cancelled (1), exiting");
            return false;
        }
        if (std::string(e.what()).find("not found") != std::string::npos)
            requestResync();
        throw;
    }
}

template <class Work>
bool ImapUpdateFlagTask::executeFrame(const std::string& name, const std::atomic<bool>& cancel, Work work)
{
    if (startExecute(name + "::executeTask: ", "cancelled (3), exiting", cancel)) {
        work();
        if (cancel.load())
            Log::debug(name + "::executeTask: cancelled (2), exiting");
    }
    Log::debug(name + "::executeTask: ret = 1");
    return true;
}

bool ImapUpdateFlagTask::executeTask(const std::atomic<bool>& cancel)
{
    const std::string name = "ImapUpdateFlagTask";
    return executeFrame(name, cancel, [&] {
        updatedOnServer = changeServer(name, "updateFlag", uid, cancel,
                                       [&] { return updateFlag(uid, serverFlag, setIndicator, mailboxType); });
        Log::debug(name + "::executeTask: updatedOnServer = " + flag01(updatedOnServer));
        if (!cancel.load() && updatedOnServer) {
            if (serverFlag == ServerFlag::Seen && mailboxType == MailboxType::Inbox)
                updateVoicemailMessageSeen();
            else if (serverFlag == accountGreetingFlag(mStatusConfig) && mailboxType == MailboxType::Greetings)
                updateVoicemailGreetingActive();
        }
    });
}

bool ImapUpdateFlagTask::updateFlag(std::uint32_t target, ServerFlag flag, bool indicator, MailboxType mailbox)
{
    return mAccount->updateFlag({target}, flag, indicator, mailbox);
}

void ImapUpdateFlagTask::updateVoicemailMessageSeen()
{
    const std::string p = "ImapUpdateFlagTask::updateVoicemailMessageSeen: ";
    Data::KrVoicemailInternal vm = store().getVoicemailMessage(uid);
    Log::debug(p + "updateVm = " + vm.toString());
    if (!vm.hasId()) {
        Log::warn(p + "updateVm not found for uid = " + std::to_string(uid));
        return;
    }
    if (!vm.isUnseenFlag() == setIndicator) {
        Log::warn(p + "updateVm current seen already = " + flag01(setIndicator));
        return;
    }
    const std::uint64_t now = nowSecs();
    if (!store().updateVoicemailMessage(vm.getId(), !setIndicator, now)) {
        Log::error(p + "updateVm not updated, uid = " + std::to_string(uid));
        return;
    }
    Log::debug(p + "updateVm updated, uid = " + std::to_string(uid));
    vm.setUnseenFlag(!setIndicator);
    vm.setUpdateTimeSecs(now);
    messageEvent(vm, VoicemailMessageManagementType::Update);
}

void ImapUpdateFlagTask::updateVoicemailGreetingActive()
{
    const std::string p = "ImapUpdateFlagTask::updateVoicemailGreetingActive: ";
    Data::KrGreetingInternal g = store().getVoicemailGreeting(uid);
    Log::debug(p + "updateG = " + g.toString());
    if (!g.hasId()) {
        Log::warn(p + "updateG not found for uid = " + std::to_string(uid));
        return;
    }
    if (g.getActiveFlag() == setIndicator) {
        Log::warn(p + "updateG current active already = " + flag01(g.getActiveFlag()));
        return;
    }
    const std::uint64_t now = nowSecs();
    if (!store().updateGreeting(g.getId(), setIndicator, now)) {
        Log::error(p + "updateG not updated, uid = " + std::to_string(uid));
        return;
    }
    Log::debug(p + "updateG updated, uid = " + std::to_string(uid));
    g.setActiveFlag(setIndicator);
    g.setUpdateTimeSecs(now);
    greetingEvent(g, VoicemailMessageManagementType::Update);
}

// ---- ImapUpdateFlagsTask ----

ImapUpdateFlagsTask::ImapUpdateFlagsTask(std::uint32_t uid, const std::string& voicemailGreetingId,
                                         ServerFlag serverFlag, bool setIndicator, Enums::ServerTask serverTask,
                                         MailboxType mailboxType)
    : ImapUpdateFlagTask(serverTask, mailboxType), uid(uid), voicemailGreetingId(voicemailGreetingId),
      serverFlag(serverFlag), setIndicator(setIndicator), mailboxType(mailboxType)
{
}

bool ImapUpdateFlagsTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapUpdateFlagsTask::call:");
    runTask(cancel);
    if (!mErrorText.empty())
        throw std::logic_error(mErrorText);
    return mUpdatedOnServer;
}

bool ImapUpdateFlagsTask::executeTask(const std::atomic<bool>& cancel)
{
    const std::string name = "ImapUpdateFlagsTask";
    return executeFrame(name, cancel, [&] {
        if (uid == 0) {
            // The PhoneNumber greeting lives only in the store.
            mUpdatedOnServer = true;
        } else {
            mUpdatedOnServer = changeServer(name, "updateFlag", uid, cancel,
                                            [&] { return updateFlag(uid, serverFlag, setIndicator, mailboxType); });
            Log::debug(name + "::executeTask: mUpdatedOnServer = " + flag01(mUpdatedOnServer));
        }
        if (!cancel.load() && mUpdatedOnServer)
            updateStore();
    });
}

void ImapUpdateFlagsTask::updateStore()
{
    const std::string p = "ImapUpdateFlagsTask::executeTask: ";
    if (serverFlag != accountGreetingFlag(mStatusConfig) || mailboxType != MailboxType::Greetings)
        return;
    const std::vector<Db::DbChange> changes = store().updateGreetingFull(voicemailGreetingId, setIndicator, nowSecs());
    if (changes.empty()) {
        Log::error(p + "Unable to update voicemail greeting");
        return;
    }
    // The chosen greeting first, then each one that lost its active state.
    for (const Db::DbChange& change : changes)
        if (change.greetingUpdated && change.greeting.hasId() && change.greeting.getId() == voicemailGreetingId)
            greetingEvent(change.greeting, VoicemailMessageManagementType::Update);
    for (const Db::DbChange& change : changes) {
        if (!change.greetingUpdated || !change.greeting.hasId() || change.greeting.getId() == voicemailGreetingId)
            continue;
        const Data::KrGreetingInternal& g = change.greeting;
        Log::debug(p + "need to update greeting = " + g.toString());
        if (g.getType() != GreetingType::Name && g.getType() != GreetingType::Custom) {
            greetingEvent(g, VoicemailMessageManagementType::Update);
            continue;
        }
        bool updated = false;
        try {
            updated = updateFlag(g.getUid(), serverFlag, g.getActiveFlag(), mailboxType);
        } catch (const std::logic_error& e) {
            Log::error(p + "exception on updateFlag = " + e.what());
            if (std::string(e.what()).find("not found") != std::string::npos)
                requestResync();
            throw;
        }
        Log::debug(p + "greeting active flag updated = " + flag01(updated));
        if (updated)
            greetingEvent(g, VoicemailMessageManagementType::Update);
        else
            Log::error(p + "Unable to update greeting = " + g.toString());
    }
}

// ---- ImapDeleteTask ----

ImapDeleteTask::ImapDeleteTask(std::uint32_t uid, Enums::ServerTask serverTask, MailboxType mailboxType)
    : ImapUpdateFlagTask(serverTask, mailboxType), uid(uid), mailboxType(mailboxType)
{
}

ImapDeleteTask::ImapDeleteTask(Enums::ServerTask serverTask, MailboxType mailboxType)
    : ImapUpdateFlagTask(serverTask, mailboxType), uid(0), mailboxType(MailboxType::Inbox)
{
}

bool ImapDeleteTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapDeleteTask::call:");
    runTask(cancel);
    if (!mErrorText.empty())
        throw std::logic_error(mErrorText);
    return mDeletedOnServer;
}

bool ImapDeleteTask::executeTask(const std::atomic<bool>& cancel)
{
    const std::string name = "ImapDeleteTask";
    return executeFrame(name, cancel, [&] {
        mDeletedOnServer =
            changeServer(name, "deleteUid", uid, cancel, [&] { return deleteUid(uid, mailboxType, cancel); });
        Log::debug(name + "::executeTask: mDeletedOnServer = " + flag01(mDeletedOnServer));
        if (!cancel.load() && mDeletedOnServer) {
            if (mailboxType == MailboxType::Inbox) {
                deleteVoicemailMessageWithAttachment(uid);
            } else if (mailboxType == MailboxType::Greetings) {
                const Data::KrGreetingInternal before = store().getVoicemailGreeting(uid);
                if (deleteVoicemailGreetingWithAttachment(uid) && before.hasId() && before.getActiveFlag())
                    promotePhoneNumberGreeting();
            }
        }
    });
}

bool ImapDeleteTask::deleteUid(std::uint32_t target, MailboxType mailbox, const std::atomic<bool>& cancel)
{
    Log::debug("ImapDeleteTask::deleteUid: updating delete flag for uid = " + std::to_string(target) +
               ", for mailboxType = " + Utils::MailboxTypeToMailboxName(mailbox) +
               ", cancelled = " + flag01(cancel.load()));
    const bool flagged = updateFlag(target, ServerFlag::Deleted, true, mailbox);
    Log::debug("ImapDeleteTask::deleteUid: delete flag updated = " + flag01(flagged));
    if (!flagged)
        return false;
    if (!cancel.load())
        return mAccount->expungeUid(target, mailbox);
    Log::debug("ImapDeleteTask::delete: cancelled, need to clear the delete flag");
    const bool cleared = updateFlag(target, ServerFlag::Deleted, false, mailbox);
    Log::debug("ImapDeleteTask::delete: delete flag cleared = " + flag01(cleared));
    return false;
}

} // namespace KorvelVisualVoicemail::Imap
