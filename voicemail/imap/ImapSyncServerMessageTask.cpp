#include "voicemail/imap/ImapSyncServerMessageTask.h"

#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace KorvelVisualVoicemail::Imap {

namespace {

using namespace TaskSupport;
using Utils = VisualVoicemailUtils;
using Enums::MailboxType;

const std::string S = "ImapSyncServerMessageTask::executeTask: ";
const std::string G = "ImapGetServerMessagesSinceTask::executeTask: ";

std::string mailboxName(MailboxType type) { return Utils::MailboxTypeToMailboxName(type); }
std::string uidList(const std::vector<std::uint32_t>& uids) { return Utils::ToString(uids, ","); }

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t uid)
{
    return std::find(list.begin(), list.end(), uid) != list.end();
}

// The messages of a renumbered mailbox, fetched ahead of the swap that stores them: their headers
// and flags in memory, each one's audio and transcription in a file of its own (encrypted with the
// store key when there is one), in an owner-only folder that goes with this object. The folder sits
// in the attachment directory (the system's temporary one when there is none); what a run that was
// killed left there for the same mailbox goes when the next one starts.
class StagedMailbox {
public:
    StagedMailbox(const std::string& attachmentDirectory, const std::string& mailbox)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path parent = attachmentDirectory.empty() ? fs::temp_directory_path(error) : fs::path(attachmentDirectory);
        const std::string prefix = ".renumbered-" + mailbox + "-";
        for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error))
            if (it->path().filename().string().rfind(prefix, 0) == 0)
                fs::remove_all(it->path(), error);
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("No folder for the renumbered mailbox in " + parent.string() +
                                     "; the stored list is kept");
        mFolder = pattern;
    }
    ~StagedMailbox()
    {
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    StagedMailbox(const StagedMailbox&) = delete;
    StagedMailbox& operator=(const StagedMailbox&) = delete;

    std::size_t size() const { return mMessages.size(); }

    // Keeps the message, its audio and text written out; throws when they cannot be.
    void add(Data::ServerMessage message)
    {
        Data::ServerMessage::Bodies bodies = message.takeBodies();
        const std::string content = std::to_string(bodies.transcription.size()) + "\n" + bodies.transcription + bodies.audio;
        bodies = {};
        if (!Db::DbManager::getInstance()->writeAttachmentFile(content, mFolder, fileName(mMessages.size())))
            throw std::runtime_error("The renumbered mailbox could not be kept on disk; the stored list is kept");
        mMessages.push_back(std::move(message));
    }

    // The message at `at` whole again; throws when the file cannot be read back.
    Data::ServerMessage take(std::size_t at)
    {
        const std::string name = fileName(at);
        const std::string content = Db::DbManager::getInstance()->readAttachmentFile(mFolder, name);
        const std::size_t newline = content.find('\n');
        const std::string length = content.substr(0, newline);
        const bool digits = !length.empty() && length.size() <= 19 &&
            std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::size_t textSize = digits ? std::stoull(length) : 0;
        if (newline == std::string::npos || !digits || textSize > content.size() - newline - 1)
            throw std::runtime_error("The renumbered mailbox's message " + std::to_string(at) +
                                     " could not be read back; the stored list is kept");
        Data::ServerMessage message = std::move(mMessages[at]);
        message.restoreBodies({content.substr(newline + 1 + textSize), content.substr(newline + 1, textSize)});
        return message;
    }

private:
    static std::string fileName(std::size_t at) { return std::to_string(at); }

    std::string mFolder;
    std::vector<Data::ServerMessage> mMessages;
};

} // namespace

ImapSyncServerMessageTask::ImapSyncServerMessageTask(Uids uids, Uids nextUids, Enums::MailboxType mailboxType,
                                                     Enums::MailboxType nextMailboxType, Enums::ServerTask serverTask,
                                                     bool notifySynchBegin)
    : ImapGetServerMessageTask(serverTask, mailboxType), uids(std::move(uids)), nextUids(std::move(nextUids)),
      mailboxType(mailboxType), nextMailboxType(nextMailboxType), notifySynchBegin(notifySynchBegin)
{
}

void ImapSyncServerMessageTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapSyncServerMessageTask::call:");
    runTask(cancel);
}

void ImapSyncServerMessageTask::discardRenumberedMailbox()
{
    if (mailboxType == MailboxType::Inbox) {
        for (const Data::KrVoicemailInternal& voicemail : store().getAllVoicemailMessages()) {
            if (voicemail.getUid() == 0)
                continue;
            if (!voicemail.getAttachmentId().empty())
                deleteAttachment(voicemail.getAttachmentId());
            deleteVoicemailMessage(voicemail);
        }
    } else if (mailboxType == MailboxType::Greetings) {
        bool activeDeleted = false;
        for (const Data::KrGreetingInternal& greeting : store().getAllVoicemailGreetings()) {
            if (greeting.getUid() == 0)
                continue;
            if (!greeting.getAttachmentId().empty())
                deleteAttachment(greeting.getAttachmentId());
            if (deleteVoicemailGreeting(greeting) && greeting.getActiveFlag())
                activeDeleted = true;
        }
        if (activeDeleted)
            promotePhoneNumberGreeting();
    }
    Uids kept;
    for (std::uint32_t uid : uids)
        if (uid == 0)
            kept.push_back(uid);
    uids = kept;
    store().setUidValidity(mailboxType, currentUidValidity());
}

void ImapSyncServerMessageTask::restockRenumberedMailbox(const std::atomic<bool>& cancel)
{
    const Uids serverUids = mAccount->getUidsSince(1, mailboxType);
    Log::debug(S + "renumbered, server uids = " + uidList(serverUids));
    StagedMailbox staged(attachmentDirectory(), mailboxName(mailboxType));
    for (const Uids& batch : splitIntoBatches(serverUids, UpdateBatchSize)) {
        if (cancel.load())
            throw std::logic_error("Cancelled while fetching the renumbered mailbox; the stored list is kept");
        // A failed fetch throws here, before anything stored is touched.
        for (Data::ServerMessage& message : mAccount->fetchUidsFlagsHeadersBody(batch, mailboxType, 0, 0, nullptr, ""))
            staged.add(std::move(message));
    }
    // The old records go and the new ones come in one transaction: a failure (or a kill) on the
    // way leaves the stored list as it was. The host hears of the change, and the old audio files
    // go, once it is kept.
    const PinnedAttachmentDirectory directory;
    Db::DbManager::Batch swap(store());
    AfterCommit afterwards;
    discardRenumberedMailbox();
    for (std::size_t at = 0; at < staged.size(); ++at) {
        const Data::ServerMessage message = staged.take(at);
        if (mailboxType == MailboxType::Greetings &&
            (message.getXCnsGreetingTypeHeader().empty() ||
             Utils::ParseServerGreetingType(message.getXCnsGreetingTypeHeader()) == Enums::ServerGreetingType::Unknown))
            continue;
        if (message.getUid() != 0)
            parseServerMessage(message, neverCancelled());
    }
    if (!swap.commit())
        throw std::runtime_error("The renumbered mailbox could not be stored; the stored list is kept");
    afterwards.release();
}

const std::atomic<bool>& ImapSyncServerMessageTask::neverCancelled()
{
    // Once the stored list has gone, the new one is stored whole: a cancel would leave it half.
    static const std::atomic<bool> never{false};
    return never;
}

bool ImapSyncServerMessageTask::executeTask(const std::atomic<bool>& cancel)
{
    const bool ret = nextMailboxType == MailboxType::None;
    Log::debug(S + "mailboxType = " + mailboxName(mailboxType) + ", local uids = " + uidList(uids) +
               ", cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(S + "cancelled (2), exiting");
    } else if (!mStatusConfig.isSet()) {
        Log::error(S + "statusConfig not set:");
    } else {
        // A renumbered mailbox is fetched whole before anything stored goes: a fetch that fails
        // leaves the list (and the audio) as it was.
        const bool restocked = uidValidityChanged();
        if (restocked)
            restockRenumberedMailbox(cancel);
        if (!restocked && currentUidValidity() != 0 && store().getUidValidity(mailboxType) != currentUidValidity())
            discardRenumberedMailbox();

        const Uids serverUids = restocked ? Uids() : mAccount->getUidsSince(1, mailboxType);
        Log::debug(S + "server uids = " + uidList(serverUids));

        Uids updateUids;
        Uids addUids;
        Uids deleteUids;
        if (restocked) {
            // Nothing left to compare: the store holds what the server has.
        } else if (uids.empty()) {
            addUids = serverUids;
        } else {
            for (std::uint32_t uid : uids) {
                if (uid == 0)
                    continue;
                (contains(serverUids, uid) ? updateUids : deleteUids).push_back(uid);
            }
            for (std::uint32_t uid : serverUids)
                if (uid != 0 && !contains(uids, uid))
                    addUids.push_back(uid);
        }
        Log::debug(S + "updateUids = " + uidList(updateUids));
        Log::debug(S + "addUids = " + uidList(addUids));
        Log::debug(S + "deleteUids = " + uidList(deleteUids));

        if (!cancel.load() && !updateUids.empty()) {
            // Records whose audio a cut-off run never stored come back whole; the others only
            // need their flags and headers.
            Uids refetchUids;
            Uids refreshUids;
            for (std::uint32_t uid : updateUids)
                (attachmentIncomplete(uid, mailboxType) ? refetchUids : refreshUids).push_back(uid);
            for (const Uids& batch : splitIntoBatches(refreshUids, UpdateBatchSize)) {
                Log::debug(S + "batch updateUids = " + uidList(batch));
                getServerMessageHeaders(batch, mailboxType, cancel);
                if (cancel.load())
                    break;
            }
            getServerMessagesInTurn(splitIntoBatches(refetchUids, AddBatchSize), mailboxType, cancel,
                                    [](const Uids& batch) { Log::debug(S + "batch refetchUids = " + uidList(batch)); });
        }

        if (!cancel.load() && !addUids.empty()) {
            Uids useAddUids;
            if (mailboxType == MailboxType::Greetings) {
                for (const Uids& batch : splitIntoBatches(addUids, GreetingTypeBatchSize)) {
                    Log::debug(S + "batch addUids = " + uidList(batch));
                    const auto messages = getServerMessageHeaders(batch, {"X-CNS-Greeting-Type"}, mailboxType);
                    if (cancel.load())
                        break;
                    for (const Data::ServerMessage& message : messages) {
                        const std::string& type = message.getXCnsGreetingTypeHeader();
                        if (!type.empty() &&
                            Utils::ParseServerGreetingType(type) != Enums::ServerGreetingType::Unknown &&
                            message.getUid() != 0 && contains(batch, message.getUid()))
                            useAddUids.push_back(message.getUid());
                    }
                }
            } else {
                useAddUids = addUids;
            }
            Log::debug(S + "useAddUids = " + uidList(useAddUids));
            if (!cancel.load()) {
                getServerMessagesInTurn(splitIntoBatches(useAddUids, AddBatchSize), mailboxType, cancel,
                                        [](const Uids& batch) { Log::debug(S + "batch useAddUids = " + uidList(batch)); });
            }
        }

        if (!cancel.load()) {
            for (std::uint32_t uid : deleteUids) {
                if (cancel.load())
                    break;
                if (mailboxType == MailboxType::Inbox) {
                    deleteVoicemailMessageWithAttachment(uid);
                } else if (mailboxType == MailboxType::Greetings) {
                    const Data::KrGreetingInternal before = store().getVoicemailGreeting(uid);
                    if (deleteVoicemailGreetingWithAttachment(uid) && before.hasId() && before.getActiveFlag())
                        promotePhoneNumberGreeting();
                }
            }
        }

        if (cancel.load()) {
            Log::debug(S + "cancelled (1), exiting");
        } else if (nextMailboxType != MailboxType::None) {
            ImapConnectionManager::getInstance()->submitSyncServerMessageAsync(nextUids, {}, nextMailboxType,
                                                                              MailboxType::None, mServerTask, false);
        }
    }
    Log::debug(S + "ret = " + flag01(ret));
    return ret;
}

// ---- Partial synchronisation ----

ImapGetServerMessagesSinceTask::ImapGetServerMessagesSinceTask(Uids uids, Enums::ServerTask serverTask,
                                                               Enums::MailboxType mailboxType)
    : ImapGetServerMessageTask(serverTask, mailboxType), uids(std::move(uids)), mailboxType(mailboxType)
{
}

void ImapGetServerMessagesSinceTask::call(const std::atomic<bool>& cancel)
{
    Log::debug("ImapGetServerMessagesSinceTask::call:");
    runTask(cancel);
}

bool ImapGetServerMessagesSinceTask::executeTask(const std::atomic<bool>& cancel)
{
    Log::debug(G + "mailboxType = " + mailboxName(mailboxType) + ", local uids = " + uidList(uids) +
               ", cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(G + "cancelled (2), exiting");
    } else if (!mStatusConfig.isSet()) {
        Log::error(G + "statusConfig not set:");
    } else if (uidValidityChanged()) {
        resynchroniseRenumberedMailbox();
    } else {
        // An empty list (a new store) asks for every message; after the highest uid there can be no
        // newer one (the next number would wrap to 0, which names no message).
        const std::uint32_t last = uids.empty() ? 0 : uids.back();
        const Uids uidsSince = last == std::numeric_limits<std::uint32_t>::max()
            ? Uids()
            : mAccount->getUidsSince(last + 1, mailboxType);
        Log::debug(G + "uidsSince = " + uidList(uidsSince));
        if (!cancel.load() && !uidsSince.empty()) {
            for (const Uids& batch : splitIntoBatches(uidsSince, BatchSize)) {
                Log::debug(G + "batch uidsSince = " + uidList(batch));
                getServerMessages(batch, mailboxType, cancel);
                if (cancel.load())
                    break;
            }
            if (cancel.load())
                Log::debug(G + "cancelled (1), exiting");
        }
    }
    Log::debug(G + "ret = 1");
    return true;
}

} // namespace KorvelVisualVoicemail::Imap
