#include "voicemail/imap/ImapGetServerMessageTask.h"

#include "common/CryptoUtils.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/TaskSupport.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <mutex>
#include <thread>

namespace KorvelVisualVoicemail::Imap {

namespace {

using namespace TaskSupport;
using Utils = VisualVoicemailUtils;
using Data::KrAttachmentInternal;
using Data::KrGreetingInternal;
using Data::KrVoicemailInternal;
using Data::ServerMessage;
using Enums::MailboxType;
using Enums::VoicemailMessageManagementType;

const std::string P = "ImapGetServerMessageTask::";
const std::string PP = "ImapGetServerMessageTask::parseServerMessage: ";

// The whole-message fetches of a full synchronisation in flight at once: the server answers the
// next ones while the client reads and stores the one before, so neither waits for the other.
// They go out in groups (a new group once half of them are answered), so that the server reads
// many requests at a time. Their answers wait in the connection (the sockets' buffers bound them).
constexpr std::size_t FetchesInFlight = 16;
constexpr std::size_t FetchGroup = FetchesInFlight / 2;

std::string mailboxName(MailboxType type) { return Utils::MailboxTypeToMailboxName(type); }
std::string uidList(const std::vector<std::uint32_t>& uids) { return Utils::ToString(uids, ","); }

// The store call just made is followed by a look at the flag: a set flag ends the reconciliation.
bool cancelled(const std::atomic<bool>& cancel, int k)
{
    if (!cancel.load())
        return false;
    Log::debug(PP + "cancelled (" + std::to_string(k) + "), returning");
    return true;
}

bool hasAudio(const ServerMessage& m) { return m.getContainsAttachment() && !m.getAttachmentData().empty(); }

} // namespace

ImapGetServerMessageTask::ImapGetServerMessageTask(std::uint32_t uid, Enums::ServerTask serverTask,
                                                   Enums::MailboxType mailboxType)
    : ImapServerSynchingTask(serverTask, mailboxType), uid(uid), mailboxType(mailboxType)
{
}

ImapGetServerMessageTask::ImapGetServerMessageTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType)
    : ImapGetServerMessageTask(0, serverTask, mailboxType)
{
}

void ImapGetServerMessageTask::call(const std::atomic<bool>& cancel)
{
    Log::debug(P + "call:");
    if (!cancel.load())
        runTask(cancel);
}

bool ImapGetServerMessageTask::executeTask(const std::atomic<bool>& cancel)
{
    Log::debug(P + "executeTask: cancelled = " + flag01(cancel.load()));
    if (cancel.load()) {
        Log::debug(P + "executeTask: cancelled (2), exiting");
    } else if (mStatusConfig.isSet()) {
        if (uidValidityChanged()) {
            resynchroniseRenumberedMailbox();
        } else {
            getServerMessage(uid, mailboxType, cancel);
            if (cancel.load())
                Log::debug(P + "executeTask: cancelled (1), exiting");
        }
    } else {
        Log::error(P + "executeTask: statusConfig not set:");
    }
    Log::debug(P + "executeTask: ret = 1");
    return true;
}

void ImapGetServerMessageTask::resynchroniseRenumberedMailbox()
{
    Log::warn(P + "resynchroniseRenumberedMailbox: mailboxType = " + mailboxName(mMailboxType));
    ImapConnectionManager::getInstance()->submitSyncServerMessageAsync(mMailboxType);
}

// ---- Fetching ----

void ImapGetServerMessageTask::getServerMessage(std::uint32_t uid, Enums::MailboxType mailboxType,
                                                const std::atomic<bool>& cancel)
{
    Log::debug(P + "getServerMessage: uid = " + std::to_string(uid) + ", mailboxType = " + mailboxName(mailboxType) +
               ", cancelled = " + flag01(cancel.load()));
    if (uid == 0 || mailboxType == MailboxType::None)
        return;
    const std::string context = createProgressAttachment(uid, mMailboxType);
    try {
        const ServerMessage message = mAccount->fetchUid(uid, mailboxType, MinProgressDelta, MinProgressIntervalMillis,
                                                         &ImapServerSynchingTask::Progress, context);
        if (!cancel.load() && message.getUid() != 0)
            parseServerMessage(message, cancel);
    } catch (...) {
        dropUnusedAttachmentRow(uid, mMailboxType);
        throw;
    }
    dropUnusedAttachmentRow(uid, mMailboxType);
}

std::vector<ServerMessage> ImapGetServerMessageTask::getServerMessageHeaders(Uids uids,
                                                                             std::vector<std::string> headers,
                                                                             Enums::MailboxType mailboxType)
{
    Log::debug(P + "getServerMessageHeaders: uids = " + uidList(uids) + ", headers = " + Utils::ToString(headers, ",") +
               ", mailboxType = " + mailboxName(mailboxType));
    if (uids.empty() || headers.empty() || mailboxType == MailboxType::None)
        return {};
    return mAccount->fetchUidsCertainHeaders(std::move(uids), std::move(headers), mailboxType);
}

void ImapGetServerMessageTask::getServerMessageHeaders(Uids uids, Enums::MailboxType mailboxType,
                                                       const std::atomic<bool>& cancel)
{
    Log::debug(P + "getServerMessageHeaders: uids = " + uidList(uids) + ", mailboxType = " + mailboxName(mailboxType) +
               ", cancelled = " + flag01(cancel.load()));
    if (uids.empty() || mailboxType == MailboxType::None)
        return;
    const std::vector<ServerMessage> messages = mAccount->fetchUidsFlagsHeaders(uids, mailboxType);
    Log::debug(P + "getServerMessageHeaders: serverMessage size = " + std::to_string(messages.size()));
    if (cancel.load())
        return;
    for (const ServerMessage& message : messages) {
        parseServerMessage(message, cancel);
        if (cancel.load())
            break;
    }
}

void ImapGetServerMessageTask::getServerMessages(Uids uids, Enums::MailboxType mailboxType,
                                                 const std::atomic<bool>& cancel)
{
    Log::debug(P + "getServerMessages: uids = " + uidList(uids) + ", mailboxType = " + mailboxName(mailboxType) +
               ", cancelled = " + flag01(cancel.load()));
    if (uids.empty() || mailboxType == MailboxType::None)
        return;
    storeMessages(fetchMessages(uids, mailboxType), uids, mailboxType, cancel);
}

std::vector<ServerMessage> ImapGetServerMessageTask::fetchMessages(const Uids& uids, Enums::MailboxType mailboxType)
{
    try {
        std::vector<ServerMessage> messages;
        if (uids.size() == 1) {
            const std::string context = createProgressAttachment(uids.front(), mMailboxType);
            messages = mAccount->fetchUidsFlagsHeadersBody(uids, mailboxType, MinProgressDelta,
                                                           MinProgressIntervalMillis, &ImapServerSynchingTask::Progress,
                                                           context);
        } else {
            messages = mAccount->fetchUidsFlagsHeadersBody(uids, mailboxType, 0, 0, nullptr, "");
        }
        Log::debug(P + "getServerMessages: serverMessage size = " + std::to_string(messages.size()));
        return messages;
    } catch (...) {
        for (std::uint32_t one : uids)
            dropUnusedAttachmentRow(one, mMailboxType);
        throw;
    }
}

void ImapGetServerMessageTask::storeMessages(const std::vector<ServerMessage>& messages, const Uids& uids,
                                             Enums::MailboxType mailboxType, const std::atomic<bool>& cancel)
{
    try {
        reconcile(messages, uids, mailboxType, cancel);
    } catch (...) {
        for (std::uint32_t one : uids)
            dropUnusedAttachmentRow(one, mMailboxType);
        throw;
    }
    for (std::uint32_t one : uids)
        dropUnusedAttachmentRow(one, mMailboxType);
}

void ImapGetServerMessageTask::getServerMessagesInTurn(const std::vector<Uids>& batches,
                                                       Enums::MailboxType mailboxType, const std::atomic<bool>& cancel,
                                                       const std::function<void(const Uids&)>& beforeBatch)
{
    if (batches.size() < 2 || mailboxType == MailboxType::None) {
        for (const Uids& batch : batches) {
            if (cancel.load())
                break;
            beforeBatch(batch);
            getServerMessages(batch, mailboxType, cancel);
        }
        return;
    }
    // One helper thread stores the batches in their order while the next batches' answers are read
    // (their fetches are in flight, see FetchesInFlight). Only one batch is ever stored at a time,
    // and each is stored whole (or, once the flag is set, only its unused attachment rows are
    // removed), as one after the other would.
    struct Handover {
        std::mutex mutex;
        std::condition_variable changed;
        bool has = false;      // a fetched batch waits for the helper
        bool storing = false;  // the helper stores one
        bool last = false;     // no batch follows
        Uids uids;
        std::vector<ServerMessage> messages;
        std::exception_ptr failure;
    } handover;
    // The audio files' keys are derived ahead, off the helper's way (each file keeps its own salt).
    const auto fileKeys = store().reserveFileKeys(std::min<std::size_t>(batches.size(), FetchGroup));
    const void* run = ImapConnectionManager::currentRunHandle();
    std::thread helper([this, &handover, run, mailboxType, &cancel] {
        const ImapConnectionManager::HelperOfRun asRun(run);
        for (;;) {
            Uids uids;
            std::vector<ServerMessage> messages;
            {
                std::unique_lock<std::mutex> lock(handover.mutex);
                handover.changed.wait(lock, [&] { return handover.has || handover.last; });
                if (!handover.has)
                    return;
                uids = std::move(handover.uids);
                messages = std::move(handover.messages);
                handover.has = false;
                handover.storing = true;
            }
            std::exception_ptr failure;
            try {
                storeMessages(messages, uids, mailboxType, cancel);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(handover.mutex);
                handover.storing = false;
                if (failure != nullptr && handover.failure == nullptr)
                    handover.failure = failure;
            }
            handover.changed.notify_all();
        }
    });
    // Waits until the helper has stored everything handed to it, then lets it end. Fetches still
    // in flight are given up first: the connection is cut at once, never read to its end, so a run
    // that stops (cancelled, or a failure) never waits for the server, and their messages are left
    // to the next synchronisation.
    const auto finish = [&] {
        mAccount->abandonFetchesAhead();
        {
            std::unique_lock<std::mutex> lock(handover.mutex);
            handover.changed.wait(lock, [&] { return !handover.has && !handover.storing; });
            handover.last = true;
        }
        handover.changed.notify_all();
        helper.join();
    };
    // Batches [0, asked) have been asked for. Before the answer of batch `at` is read, the ones up to
    // FetchesInFlight past it are asked for too, a group at a time; never once the run is cancelled.
    std::size_t asked = 0;
    const auto askAhead = [&](std::size_t at) {
        if (cancel.load() || asked >= batches.size() || (asked > at && asked - at > FetchGroup))
            return;
        std::vector<Uids> group;
        for (; asked < batches.size() && asked < at + FetchesInFlight; ++asked)
            group.push_back(batches[asked]);
        mAccount->sendFetchesAhead(group, mailboxType);
    };
    try {
        for (std::size_t at = 0; at < batches.size(); ++at) {
            const Uids& batch = batches[at];
            if (cancel.load())
                break;
            {
                std::lock_guard<std::mutex> lock(handover.mutex);
                if (handover.failure != nullptr)
                    break;
            }
            beforeBatch(batch);
            Log::debug(P + "getServerMessages: uids = " + uidList(batch) + ", mailboxType = " +
                       mailboxName(mailboxType) + ", cancelled = " + flag01(cancel.load()));
            if (batch.empty())
                continue;
            askAhead(at);
            std::vector<ServerMessage> messages = fetchMessages(batch, mailboxType);
            bool refused = false;
            {
                std::unique_lock<std::mutex> lock(handover.mutex);
                handover.changed.wait(lock, [&] { return !handover.has && !handover.storing; });
                refused = handover.failure != nullptr;
                if (!refused) {
                    handover.uids = batch;
                    handover.messages = std::move(messages);
                    handover.has = true;
                }
            }
            if (refused) {
                // The batch before failed: this one is not stored, and its progress row goes.
                for (std::uint32_t one : batch)
                    dropUnusedAttachmentRow(one, mMailboxType);
                break;
            }
            handover.changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (handover.failure != nullptr)
        std::rethrow_exception(handover.failure);
}

void ImapGetServerMessageTask::reconcile(const std::vector<ServerMessage>& messages, const Uids&,
                                         Enums::MailboxType, const std::atomic<bool>& cancel)
{
    if (cancel.load())
        return;
    for (const ServerMessage& message : messages) {
        parseServerMessage(message, cancel);
        if (cancel.load())
            break;
    }
}

std::vector<ImapGetServerMessageTask::Uids> ImapGetServerMessageTask::splitIntoBatches(Uids uids,
                                                                                      std::uint32_t batchSize)
{
    std::vector<Uids> batches;
    if (uids.empty())
        return batches;
    const std::size_t size = batchSize == 0 ? 1 : batchSize;
    for (std::size_t at = 0; at < uids.size(); at += size)
        batches.emplace_back(uids.begin() + static_cast<std::ptrdiff_t>(at),
                             uids.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, uids.size())));
    return batches;
}

bool ImapGetServerMessageTask::attachmentIncomplete(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    std::string attachmentId;
    if (mailboxType == MailboxType::Inbox) {
        const KrVoicemailInternal voicemail = store().getVoicemailMessage(uid);
        if (voicemail.hasId() && voicemail.getUid() == uid)
            attachmentId = voicemail.getAttachmentId();
    } else if (mailboxType == MailboxType::Greetings) {
        attachmentId = store().getVoicemailGreeting(uid).getAttachmentId();
    }
    if (attachmentId.empty())
        return false;
    const KrAttachmentInternal attachment = store().getAttachment(attachmentId);
    return !attachment.hasId() || attachment.getSize() == 0;
}

void ImapGetServerMessageTask::dropUnusedAttachmentRow(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    const KrAttachmentInternal row = mailboxType == MailboxType::Inbox ? store().getAttachmentForVoicemail(uid)
                                                                       : store().getAttachmentForGreeting(uid);
    if (!row.hasId() || row.getSize() != 0)
        return;
    const std::string linked = mailboxType == MailboxType::Inbox ? store().getVoicemailMessage(uid).getAttachmentId()
                                                                 : store().getVoicemailGreeting(uid).getAttachmentId();
    if (linked == row.getId())
        return; // its record waits for the audio: the next synchronisation completes it
    Log::debug(P + "dropUnusedAttachmentRow: " + row.toString());
    if (store().deleteAttachment(row.getId()) && !row.getPath().empty() && !row.getFilename().empty())
        Utils::DeleteFile(row.getPath(), row.getFilename());
}

void ImapGetServerMessageTask::dropRefusedAttachment(const KrAttachmentInternal& att, const std::string& storedId)
{
    if (!att.hasId() || att.getId() == storedId)
        return;
    const KrAttachmentInternal row = store().getAttachment(att.getId());
    if (row.hasId() && store().deleteAttachment(att.getId()))
        Log::debug(P + "dropRefusedAttachment: " + row.toString());
    if (!att.getPath().empty() && !att.getFilename().empty())
        Utils::DeleteFile(att.getPath(), att.getFilename());
}

// ---- Reconciliation ----

void ImapGetServerMessageTask::parseServerMessage(const ServerMessage& m, const std::atomic<bool>& cancel)
{
    Log::debug(PP + "serverMessage = " + m.toString() + ", cancelled = " + flag01(cancel.load()));
    const std::uint32_t smUid = m.getUid();
    const std::uint32_t smOriginalUid = m.getOriginalMsgUid();
    Log::debug(PP + "smUid = " + std::to_string(smUid) + ", smOriginalUid = " + std::to_string(smOriginalUid) +
               ", mailboxType = " + mailboxName(mailboxType));
    if (smUid == 0) {
        // Not one of the mailbox's messages: a uid-0 lookup would match unrelated rows.
        Log::warn(PP + "message without uid ignored");
        return;
    }
    if (mailboxType == MailboxType::Inbox)
        parseVoicemail(m, smUid, smOriginalUid, cancel);
    else if (mailboxType == MailboxType::Greetings)
        parseGreeting(m, smUid, cancel);
}

std::uint32_t ImapGetServerMessageTask::writeAttachmentFile(KrAttachmentInternal& att, bool& isNewAtt,
                                                            const ServerMessage& m)
{
    const std::string directory = attachmentDirectory();
    if (directory.empty()) {
        // Nowhere to put the audio: the record keeps its attachment id, and a client that has a
        // folder fetches the audio later (the record counts as one whose audio was never stored).
        Log::warn(PP + "no attachment directory, audio not stored");
        if (!isNewAtt) {
            const KrAttachmentInternal row = store().getAttachment(att.getId());
            if (row.hasId() && row.getSize() == 0)
                store().deleteAttachment(att.getId());
        }
        return 0;
    }
    att.setFilename(att.getId() + Utils::GetAttachmentFileName(att.getContentType()));
    att.setPath(directory);
    att.setSize(0);
    bool storedHere = false;
    if (isNewAtt) {
        // The row exists before the file: a run cut off after the write leaves a row that the
        // next fetch of the uid reuses (its id names the same file, which is overwritten). A
        // progress row made before the fetch serves the same way.
        if (!store().addAttachment(att)) {
            Log::warn(PP + "newAtt not added");
            return 0;
        }
        isNewAtt = false;
        storedHere = true;
    }
    throwWhenFenced();
    const std::uint32_t size = hasAudio(m) ? m.writeAttachment(directory, att.getFilename()) : 0;
    if (size == 0 && storedHere)
        store().deleteAttachment(att.getId());
    if (size > 0)
        AfterCommit::ifDropped([directory, filename = att.getFilename()] { Utils::DeleteFile(directory, filename); });
    att.setSize(size);
    return size;
}

bool ImapGetServerMessageTask::completeAttachment(const std::string& recordId, const std::string& attachmentId,
                                                  std::uint32_t uid, Enums::MailboxType mailboxType,
                                                  const ServerMessage& m, KrAttachmentInternal& att)
{
    if (!hasAudio(m) || !attachmentIncomplete(uid, mailboxType))
        return false;
    dropUnusedAttachmentRow(uid, mailboxType); // a progress row: the record names its own
    att = store().getAttachment(attachmentId);
    bool isNewAtt = !att.hasId();
    if (isNewAtt) {
        att = m.toKrAttachmentInternal();
        att.setId(attachmentId);
    }
    att.setContentType(m.getAttContentTypeHeader());
    att.setContentId(recordId);
    att.setUid(uid);
    return writeAttachmentFile(att, isNewAtt, m) > 0 && storeAttachmentRow(att);
}

bool ImapGetServerMessageTask::storeAttachmentRow(const KrAttachmentInternal& att)
{
    Log::debug(PP + "newAtt = " + att.toString());
    const bool ok = store().updateAttachment(att.getId(), att.getPath(), att.getFilename(), att.getContentType(),
                                             att.getSize(), att.getContentId(), att.getUid());
    if (!ok)
        Log::warn(PP + "newAtt not added");
    return ok;
}

void ImapGetServerMessageTask::parseVoicemail(const ServerMessage& m, std::uint32_t smUid,
                                              std::uint32_t smOriginalUid, const std::atomic<bool>& cancel)
{
    KrVoicemailInternal existingVm = store().getVoicemailMessage(smUid);
    if (cancelled(cancel, 1))
        return;
    Log::debug(PP + "existingVm = " + existingVm.toString());

    if (existingVm.hasId()) {
        const KrVoicemailInternal updatedVm = m.toKrVoicemailInternal();
        Log::debug(PP + "updatedVm = " + updatedVm.toString());
        if (!updatedVm.hasId()) {
            Log::warn(PP + "updatedVm is not valid");
            return;
        }
        const std::uint64_t now = nowSecs();
        bool changed = false;
        if (updatedVm.isUnseenFlag() != existingVm.isUnseenFlag()) {
            const bool ok = store().updateVoicemailMessage(existingVm.getId(), updatedVm.isUnseenFlag(), now);
            if (cancelled(cancel, 8))
                return;
            if (ok) {
                changed = true;
                existingVm.setUnseenFlag(updatedVm.isUnseenFlag());
                existingVm.setUpdateTimeSecs(now);
            } else {
                Log::error(PP + "updatedVm not updated for unseenFlag");
            }
        } else {
            Log::debug(PP + "updatedVm unseenFlag is not updated");
        }
        if (updatedVm.getTranscriptionState() != existingVm.getTranscriptionState() ||
            updatedVm.getTranscriptionResult() != existingVm.getTranscriptionResult() ||
            updatedVm.getTranscriptionText() != existingVm.getTranscriptionText()) {
            const bool ok = store().updateVoicemailMessage(
                existingVm.getId(), updatedVm.getTranscriptionState(), updatedVm.getTranscriptionResult(),
                updatedVm.getTranscriptionText(), updatedVm.getUid(), updatedVm.getOriginalUid(), now);
            if (cancelled(cancel, 9))
                return;
            if (ok) {
                changed = true;
                existingVm.setTranscriptionState(updatedVm.getTranscriptionState());
                existingVm.setTranscriptionResult(updatedVm.getTranscriptionResult());
                existingVm.setTranscriptionText(updatedVm.getTranscriptionText());
                existingVm.setUpdateTimeSecs(now);
            } else {
                Log::error(PP + "updatedVm not updated for transcription data");
            }
        } else {
            Log::debug(PP + "updatedVm transcription data is not updated");
        }
        if (updatedVm.getInitialTimeSecs() != existingVm.getInitialTimeSecs()) {
            const bool ok = store().updateVoicemailMessage(existingVm.getId(), updatedVm.getInitialTimeSecs());
            if (cancelled(cancel, 10))
                return;
            if (ok) {
                changed = true;
                existingVm.setInitialTimeSecs(updatedVm.getInitialTimeSecs());
            } else {
                Log::error(PP + "updatedVm not updated for initialTimeSecs");
            }
        } else {
            Log::debug(PP + "updatedVm initialTimeSecs is not updated");
        }

        // A record stored by a run that was cut off before its audio: complete it now that the
        // body is here.
        KrAttachmentInternal att;
        if (existingVm.getUid() == smUid &&
            completeAttachment(existingVm.getId(), existingVm.getAttachmentId(), smUid, MailboxType::Inbox, m, att)) {
            withClient([=](KrVisualVoicemailClient& client) {
                client.notifyVoicemailManagementMessageAttachmentEvent(
                    existingVm.toKrVoicemail(), VoicemailMessageManagementType::Update, att.toKrAttachment(),
                    VoicemailMessageManagementType::Add, 0);
            });
            return;
        }
        if (changed) {
            messageEvent(existingVm, VoicemailMessageManagementType::Update);
        }
        return;
    }

    if (smOriginalUid != 0) {
        KrVoicemailInternal origVm = store().getVoicemailMessage(smOriginalUid);
        if (cancelled(cancel, 2))
            return;
        if (origVm.hasId() && origVm.getUid() == smOriginalUid) {
            const std::uint64_t now = nowSecs();
            const KrVoicemailInternal newVm = m.toKrVoicemailInternal();
            origVm.setOriginalUid(smOriginalUid);
            origVm.setUid(smUid);
            origVm.setUpdateTimeSecs(now);
            const auto state = newVm.getTranscriptionState() != Enums::TranscriptionState::Unknown
                ? newVm.getTranscriptionState()
                : origVm.getTranscriptionState();
            const auto result = newVm.getTranscriptionResult() != Enums::TranscriptionResult::Unknown
                ? newVm.getTranscriptionResult()
                : origVm.getTranscriptionResult();
            const std::string text =
                !newVm.getTranscriptionText().empty() && newVm.getTranscriptionText() != origVm.getTranscriptionText()
                ? newVm.getTranscriptionText()
                : origVm.getTranscriptionText();
            bool changed = false;
            const bool ok = store().updateVoicemailMessage(origVm.getId(), state, result, text, smUid, smOriginalUid, now);
            if (cancelled(cancel, 3))
                return;
            if (ok) {
                changed = true;
                origVm.setTranscriptionState(state);
                origVm.setTranscriptionResult(result);
                origVm.setTranscriptionText(text);
            } else {
                Log::error(PP + "existingOrigVm not updated for transcription data");
            }
            if (newVm.isUnseenFlag() != origVm.isUnseenFlag()) {
                const bool seenOk = store().updateVoicemailMessage(origVm.getId(), newVm.isUnseenFlag(), now);
                if (cancelled(cancel, 4))
                    return;
                if (seenOk) {
                    changed = true;
                    origVm.setUnseenFlag(newVm.isUnseenFlag());
                } else {
                    Log::error(PP + "existingOrigVm not updated for unseenFlag");
                }
            }
            if (changed) {
                messageEvent(origVm, VoicemailMessageManagementType::Update);
            }
            return;
        }
    }

    // A new voicemail.
    KrVoicemailInternal newVm = m.toKrVoicemailInternal();
    KrAttachmentInternal att = store().getAttachmentForVoicemail(smUid);
    if (cancelled(cancel, 5))
        return;
    bool isNewAtt = !att.hasId();
    if (isNewAtt)
        att = hasAudio(m) ? m.toKrAttachmentInternal() : KrAttachmentInternal();
    else
        att.setContentType(m.getAttContentTypeHeader());
    if (!hasAudio(m))
        att = KrAttachmentInternal(); // nothing to store: a progress row is dropped after the fetch
    if (newVm.hasId() && att.hasId()) {
        newVm.setAttachmentId(att.getId());
        att.setContentId(newVm.getId());
        att.setUid(newVm.getUid());
    }
    Log::debug(PP + "newVm = " + newVm.toString());
    if (!newVm.hasId()) {
        Log::warn(PP + "newVm is not valid");
        return;
    }
    std::uint32_t size = 0;
    if (att.hasId())
        size = writeAttachmentFile(att, isNewAtt, m); // before the record: it must never point at nothing
    // With its audio written, the record and its attachment row are stored together.
    const bool withAttachment = size > 0;
    if (withAttachment)
        Log::debug(PP + "newAtt = " + att.toString());
    const bool added = withAttachment ? store().addVoicemailMessageWithAttachment(newVm, att)
                                      : store().addVoicemailMessage(newVm);
    if (cancelled(cancel, 6))
        return;
    if (!added) {
        // The store already holds the uid (its key refused a second record): the message is a
        // known one, and the audio written for this insert goes unless a stored row names it.
        Log::warn(PP + "newVm not added");
        const KrVoicemailInternal stored = store().getVoicemailMessage(smUid);
        if (withAttachment)
            dropRefusedAttachment(att, stored.getAttachmentId());
        if (stored.hasId() && stored.getUid() == smUid && !cancel.load())
            parseVoicemail(m, smUid, smOriginalUid, cancel); // finds it now: no Add
        return;
    }
    bool pending = true;
    if (withAttachment) {
        const bool stored = true;
        if (stored) {
            pending = false;
            withClient([=](KrVisualVoicemailClient& client) {
                client.notifyVoicemailManagementMessageAttachmentEvent(newVm.toKrVoicemail(),
                                                                       VoicemailMessageManagementType::Add,
                                                                       att.toKrAttachment(),
                                                                       VoicemailMessageManagementType::Add, 0);
            });
        }
        if (cancelled(cancel, 7))
            return;
    }
    if (pending) {
        messageEvent(newVm, VoicemailMessageManagementType::Add);
    }
}

void ImapGetServerMessageTask::parseGreeting(const ServerMessage& m, std::uint32_t smUid,
                                             const std::atomic<bool>& cancel)
{
    KrGreetingInternal existingG = store().getVoicemailGreeting(smUid);
    if (cancelled(cancel, 11))
        return;

    if (!existingG.hasId()) {
        KrGreetingInternal newG = m.toKrGreetingInternal();
        KrAttachmentInternal att = store().getAttachmentForGreeting(smUid);
        if (cancelled(cancel, 12))
            return;
        bool isNewAtt = !att.hasId();
        if (isNewAtt)
            att = hasAudio(m) ? m.toKrAttachmentInternal() : KrAttachmentInternal();
        else
            att.setContentType(m.getAttContentTypeHeader());
        if (!hasAudio(m))
            att = KrAttachmentInternal();
        if (newG.hasId() && att.hasId()) {
            newG.setAttachmentId(att.getId());
            att.setContentId(newG.getId());
            att.setUid(newG.getUid());
        }
        Log::debug(PP + "newG = " + newG.toString());
        if (!newG.isValid()) {
            Log::warn(PP + "newG is not valid");
            return;
        }
        std::uint32_t size = 0;
        if (att.hasId())
            size = writeAttachmentFile(att, isNewAtt, m);
        const std::vector<Db::DbChange> changes = store().addVoicemailGreeting(newG, false);
        if (cancelled(cancel, 13))
            return;
        if (changes.empty()) {
            Log::warn(PP + "newG not added");
            const KrGreetingInternal stored = store().getVoicemailGreeting(smUid);
            if (size > 0)
                dropRefusedAttachment(att, stored.getAttachmentId());
            if (stored.hasId() && !cancel.load())
                parseGreeting(m, smUid, cancel); // finds it now: no Add
            return;
        }
        for (const Db::DbChange& change : changes) {
            if (change.greetingAdded) {
                bool pending = true;
                if (size > 0) {
                    if (storeAttachmentRow(att)) {
                        pending = false;
                        withClient([=](KrVisualVoicemailClient& client) {
                            client.notifyVoicemailManagementGreetingAttachmentEvent(
                                change.greeting.toKrGreeting(), VoicemailMessageManagementType::Add,
                                att.toKrAttachment(), VoicemailMessageManagementType::Add, 0);
                        });
                    }
                    if (cancelled(cancel, 14))
                        return;
                }
                if (pending) {
                    greetingEvent(change.greeting, VoicemailMessageManagementType::Add);
                }
            } else if (change.greetingUpdated) {
                greetingEvent(change.greeting, VoicemailMessageManagementType::Update);
            }
        }
        return;
    }

    const KrGreetingInternal updatedG = m.toKrGreetingInternal();
    Log::debug(PP + "updatedG = " + updatedG.toString());
    if (!updatedG.isValid()) {
        Log::warn(PP + "updatedG is not valid");
        return;
    }

    KrAttachmentInternal att;
    if (existingG.getUid() == smUid &&
        completeAttachment(existingG.getId(), existingG.getAttachmentId(), smUid, MailboxType::Greetings, m, att)) {
        withClient([=](KrVisualVoicemailClient& client) {
            client.notifyVoicemailManagementGreetingAttachmentEvent(
                existingG.toKrGreeting(), VoicemailMessageManagementType::Update, att.toKrAttachment(),
                VoicemailMessageManagementType::Add, 0);
        });
    }

    if (updatedG.getActiveFlag() == existingG.getActiveFlag()) {
        Log::debug(PP + "updatedG active flag is not updated");
        if (updatedG.getInitialTimeSecs() == existingG.getInitialTimeSecs()) {
            Log::debug(PP + "updatedG initialTimeSecs is not updated");
            return;
        }
        const bool ok = store().updateGreeting(existingG.getId(), updatedG.getInitialTimeSecs());
        if (cancelled(cancel, 20))
            return;
        if (ok) {
            existingG.setInitialTimeSecs(updatedG.getInitialTimeSecs());
            greetingEvent(existingG, VoicemailMessageManagementType::Update);
        } else {
            Log::error(PP + "updatedG not updated for initialTimeSecs");
        }
        return;
    }

    std::vector<KrGreetingInternal> toDeactivate;
    std::vector<KrGreetingInternal> toActivate;
    const std::vector<KrGreetingInternal> all = store().getAllVoicemailGreetings();
    if (cancelled(cancel, updatedG.getActiveFlag() ? 15 : 16))
        return;
    if (updatedG.getActiveFlag()) {
        for (const KrGreetingInternal& g : all)
            if (g.getId() != existingG.getId() && g.getActiveFlag())
                toDeactivate.push_back(g);
    } else {
        bool otherActive = false;
        KrGreetingInternal phone;
        for (const KrGreetingInternal& g : all) {
            if (g.getId() != existingG.getId() && g.getActiveFlag())
                otherActive = true;
            if (g.getType() == Enums::GreetingType::PhoneNumber)
                phone = g;
        }
        if (!otherActive && phone.isValid())
            toActivate.push_back(phone);
    }

    const std::uint64_t now = nowSecs();
    bool ok = false;
    if (updatedG.getInitialTimeSecs() == existingG.getInitialTimeSecs()) {
        ok = store().updateGreeting(existingG.getId(), updatedG.getActiveFlag(), now);
    } else {
        ok = store().updateGreeting(existingG.getId(), updatedG.getActiveFlag(), updatedG.getInitialTimeSecs(), now);
        if (ok)
            existingG.setInitialTimeSecs(updatedG.getInitialTimeSecs());
    }
    if (cancelled(cancel, 17))
        return;
    if (!ok) {
        Log::error(PP + "updatedG not updated for active flag");
        return;
    }
    for (KrGreetingInternal g : toDeactivate) {
        g.setUpdateTimeSecs(now);
        g.setActiveFlag(false);
        const bool done = store().updateGreeting(g.getId(), false, now);
        if (cancelled(cancel, 18))
            return;
        if (done) {
            greetingEvent(g, VoicemailMessageManagementType::Update);
        } else {
            Log::warn(PP + "nag not updated");
        }
    }
    existingG.setActiveFlag(updatedG.getActiveFlag());
    existingG.setUpdateTimeSecs(now);
    greetingEvent(existingG, VoicemailMessageManagementType::Update);
    for (KrGreetingInternal g : toActivate) {
        g.setUpdateTimeSecs(now);
        g.setActiveFlag(true);
        const bool done = store().updateGreeting(g.getId(), true, now);
        if (cancelled(cancel, 19))
            return;
        if (done) {
            greetingEvent(g, VoicemailMessageManagementType::Update);
        } else {
            Log::warn(PP + "ag not updated");
        }
    }
}

} // namespace KorvelVisualVoicemail::Imap
