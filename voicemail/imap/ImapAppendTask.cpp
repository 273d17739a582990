/*
 * Uploads one greeting file and then brings the store, the server and the listeners into agreement
 * about it. executeTask builds the message and appends it, leaving the result in uidFromServer,
 * where 0 means that the server named no uid; call turns that, or the run's error text, into its
 * answer. With a uid in hand there are two ways on: a cancel undoes the upload on the server and
 * then locally, otherwise a message of the greeting mailbox goes to recordGreeting, which stores
 * it, repeats the store's changes on the server and raises the events.
 */
#include "voicemail/imap/ImapAppendTask.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/MessageDeviceTypeData.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/ServerMessage.h"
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
using Enums::VoicemailMessageManagementType;

const std::string P = "ImapAppendTask::";

// Greetings of these types exist as messages on the server; the others only in the store.
bool isServerGreeting(const Data::KrGreetingInternal& greeting)
{
    return greeting.getType() == GreetingType::Name || greeting.getType() == GreetingType::Custom;
}

} // namespace

// The base is built without a uid, since the message has none until the server has taken it. The
// deletes made later pass their uid explicitly to deleteUid.
ImapAppendTask::ImapAppendTask(const std::string& attachmentId, HeaderMap headerMap,
                               const std::string& greetingContentPath, const std::string& greetingContentFilename,
                               HeaderMap greetingContentHeaderMap, bool deleteGreetingsOfSameTypeFlag,
                               std::vector<Enums::ServerFlag> flags, Enums::ServerTask serverTask,
                               MailboxType mailboxType)
    : ImapDeleteTask(serverTask, mailboxType), attachmentId(attachmentId), headerMap(std::move(headerMap)),
      greetingContentPath(greetingContentPath), greetingContentFilename(greetingContentFilename),
      greetingContentHeaderMap(std::move(greetingContentHeaderMap)),
      deleteGreetingsOfSameTypeFlag(deleteGreetingsOfSameTypeFlag), flags(std::move(flags)), mailboxType(mailboxType)
{
}

// Success rests on the uid alone. executeTask returns true even when the file could not be parsed
// or the server named no uid, so those cases show up here as false, while an error text left by
// the run becomes an exception.
bool ImapAppendTask::call(const std::atomic<bool>& cancel)
{
    Log::debug(P + "call:");
    runTask(cancel);
    if (!mErrorText.empty())
        throw std::logic_error(mErrorText);
    return uidFromServer > 0;
}

bool ImapAppendTask::executeTask(const std::atomic<bool>& cancel)
{
    // When startExecute refuses the run, the upload is skipped and uidFromServer stays 0, but the
    // sweep at the end is still reached.
    if (startExecute(P + "executeTask: ", "cancelled (2), exiting", cancel)) {
        Data::ServerMessage message(mailboxType, mStatusConfig.getMessageDeviceType());
        if (!headerMap.empty())
            message.setHeaders(headerMap);
        if (!greetingContentHeaderMap.empty())
            message.setPartHeaders(greetingContentHeaderMap);
        // The flags go onto the message as well as into the append call: recordGreeting later asks
        // the message for the active flag to decide whether the stored greeting is active.
        for (Enums::ServerFlag flag : flags)
            message.addFlag(flag);
        if (!message.parseAttFile(greetingContentPath, greetingContentFilename)) {
            Log::error(P + "executeTask: unable to parse contentPath = " + greetingContentPath +
                       ", contentFilename = " + greetingContentFilename);
        } else {
            // Read only after the file was parsed. The value is carried to recordGreeting, which
            // stores it as the attachment's size.
            const std::uint32_t size = message.getAttachmentSize();
            const std::string contextId = ImapServerSynchingTask::createProgressAttachment(
                attachmentId, greetingContentPath, greetingContentFilename, mailboxType);
            uidFromServer = mAccount->appendServerMessage(message, flags, mailboxType, MinProgressDelta,
                                                          MinProgressIntervalMillis, &ImapServerSynchingTask::Progress,
                                                          contextId);
            // A valid IMAP uid is never 0, so 0 can stand for "no uid". Without one the message
            // can be neither recorded nor deleted, and the branch ends with the log line.
            if (uidFromServer == 0) {
                Log::error(P + "executeTask: appendServerMessage uidFromServer returned as null");
            } else {
                Log::debug(P + "executeTask: appendServerMessage uid = " + std::to_string(uidFromServer));
                // Looked at after the append and before anything is recorded: a cancel that came
                // during the upload finds the message already on the server, but no greeting in
                // the store yet, so only the message and the local attachment have to go.
                if (cancel.load()) {
                    Log::debug(P + "executeTask: need to delete greeting just uploaded, uid = " +
                               std::to_string(uidFromServer));
                    // A flag of its own: the delete that undoes the upload must not be cancelled too.
                    const std::atomic<bool> notCancelled(false);
                    // The exception stops here so that the local cleanup below runs even when the
                    // server refuses the delete.
                    try {
                        const bool deleted = deleteUid(uidFromServer, mailboxType, notCancelled);
                        Log::debug(P + "executeTask: uploaded greeting deleted = " + flag01(deleted));
                    } catch (const std::logic_error& e) {
                        Log::error(P + "executeTask: caught exception: " + e.what());
                    }
                    cleanupTaskOnCancel();
                } else if (mailboxType == MailboxType::Greetings) {
                    recordGreeting(message, size, cancel);
                }
            }
        }
        if (cancel.load())
            Log::debug(P + "executeTask: cancelled (1), exiting");
    }
    // Reached on both paths, whether or not the upload block was entered.
    sweepWhenCancelled(cancel);
    Log::debug(P + "executeTask: ret = 1");
    return true;
}

// Builds and checks both records first, so that an invalid one ends the method before the store is
// touched. Then the store adds the greeting and reports what else it changed, each change is
// followed up, the attachment is stored, and the Add event comes last because its form depends on
// which of the two was stored.
void ImapAppendTask::recordGreeting(const Data::ServerMessage& message, std::uint32_t size,
                                    const std::atomic<bool>& cancel)
{
    // One clock reading serves the greeting id and both times below, so the three agree.
    const std::uint64_t t = static_cast<std::uint64_t>(std::time(nullptr));
    const std::string greetingId = Utils::GenerateGreetingId(t);

    Data::KrAttachmentInternal newAttachment(attachmentId);
    newAttachment.setPath(greetingContentPath);
    newAttachment.setFilename(greetingContentFilename);
    newAttachment.setContentType(message.getAttContentTypeHeader());
    newAttachment.setSize(size);
    // The two records point at each other: the attachment carries the greeting id as its content
    // id, the greeting carries the attachment id. Both hold the same uid, because they are one
    // message on the server.
    newAttachment.setContentId(greetingId);
    newAttachment.setUid(uidFromServer);
    Log::debug(P + "executeTask: newAttachment " + newAttachment.toString());

    // Which flag means "active" depends on the message device type. The same flag is read from the
    // new message and later changed on the other greetings.
    const Enums::ServerFlag activeFlag =
        Utils::GetMessageDeviceTypeData(mStatusConfig.getMessageDeviceType()).getActiveGreetingFlag();
    Data::KrGreetingInternal newGreeting(greetingId);
    newGreeting.setType(
        Utils::ServerGreetingTypeToGreetingType(Utils::ParseServerGreetingType(message.getXCnsGreetingTypeHeader())));
    newGreeting.setInitialTimeSecs(t);
    newGreeting.setUpdateTimeSecs(t);
    newGreeting.setDurationSecs(Utils::StringToInt(message.getContentDurationHeader(), 1));
    newGreeting.setActiveFlag(message.hasFlag(activeFlag));
    newGreeting.setAttachmentId(attachmentId);
    newGreeting.setUid(uidFromServer);
    Log::debug(P + "executeTask: newGreeting " + newGreeting.toString());

    if (!newGreeting.isValid() || !newAttachment.isValid()) {
        Log::error(P + "executeTask: appendServerMessage newGreeting and/or newAttachment is not valid");
        return;
    }

    // The stored uids of the other greetings name other messages once the mailbox was renumbered:
    // then the store is brought in line by a resynchronisation, and the server is left alone here.
    const bool renumbered = uidValidityChanged();
    // Recording goes on after the request: the new greeting's uid comes from the append just made,
    // so only the uids stored earlier are in doubt.
    if (renumbered) {
        Log::error(P + "executeTask: mailbox renumbered, stored greetings are left to the resynchronisation");
        requestResync();
    }

    // Another greeting the store changed: a server greeting is changed on the server first, and
    // its event raised once that worked; the others only exist here.
    auto followOnServer = [&](const Data::KrGreetingInternal& g, const std::string& verb, const std::string& doneText,
                              VoicemailMessageManagementType type, auto serverChange) {
        Log::debug(P + "executeTask: need to " + verb + " greeting = " + g.toString());
        // A greeting that lives only in the store is already changed, so its event is raised at
        // once. After a renumbering the same holds for server greetings, since their stored uid
        // may now belong to another message.
        if (!isServerGreeting(g) || renumbered) {
            greetingEvent(g, type);
            return;
        }
        // The change is passed in as a function and called only here, so building the arguments
        // contacts no server. If it fails, the error is logged and no event is raised.
        const bool ok = serverChange();
        Log::debug(P + "executeTask: " + doneText + " = " + flag01(ok));
        if (ok)
            greetingEvent(g, type);
        else
            Log::error(P + "executeTask: Unable to " + verb + " greeting = " + g.toString());
    };

    // The list names the new greeting as well as the older ones switched off or removed because of
    // it. An empty list means that the greeting was not added; the loop then does nothing and
    // greetingAdded stays false.
    const std::vector<Db::DbChange> changes = store().addVoicemailGreeting(newGreeting, deleteGreetingsOfSameTypeFlag);
    bool greetingAdded = false;
    if (changes.empty())
        Log::error(P + "executeTask: Unable to add voicemail greeting");
    for (const Db::DbChange& change : changes) {
        const Data::KrGreetingInternal& g = change.greeting;
        const Data::KrAttachmentInternal& a = change.attachment;
        if (change.greetingAdded && g.hasId()) {
            greetingAdded = true;
        } else if (change.greetingUpdated && g.hasId()) {
            // The server gets the active state that the store now holds for this greeting, not a
            // fixed value, so the same branch can switch a greeting on or off.
            followOnServer(g, "update", "greeting active flag updated", VoicemailMessageManagementType::Update,
                           [&] { return updateFlag(g.getUid(), activeFlag, g.getActiveFlag(), mailboxType); });
        } else if (change.greetingDeleted && g.hasId()) {
            followOnServer(g, "delete", "greeting deleted", VoicemailMessageManagementType::Delete,
                           [&] { return deleteUid(g.getUid(), mailboxType, cancel); });
        } else if (change.attachmentDeleted && a.hasId()) {
            // The store has already dropped this attachment, so the file follows. A file that
            // cannot be deleted is logged, and the Delete event is raised all the same because it
            // reports the stored record.
            Log::debug(P + "executeTask: need to delete attachment = " + a.toString());
            const std::string where = "path = " + a.getPath() + ", filename = " + a.getFilename();
            if (Utils::DeleteFile(a.getPath(), a.getFilename()))
                Log::debug(P + "executeTask: attachment file deleted, " + where);
            else
                Log::error(P + "executeTask: attachment file not deleted, " + where);
            attachmentEvent(a, VoicemailMessageManagementType::Delete);
        }
    }

    // A record with this id is updated in place, otherwise one is added. Either way it ends up
    // with the new uid and the greeting id as its content id.
    const Data::KrAttachmentInternal existing = store().getAttachment(attachmentId);
    const bool ok = existing.hasId()
        ? store().updateAttachment(newAttachment.getId(), newAttachment.getPath(), newAttachment.getFilename(),
                                   newAttachment.getContentType(), newAttachment.getSize(),
                                   newAttachment.getContentId(), newAttachment.getUid())
        : store().addAttachment(newAttachment);
    if (!ok)
        Log::error(P + "executeTask: Unable to add voicemail greeting attachment");

    // Listeners hear only of what was stored: greeting and attachment together give one joint
    // event, either of them alone gives its own, and neither gives none. The copies captured here
    // keep the records independent of this method's locals.
    if (greetingAdded && ok) {
        withClient([=](KrVisualVoicemailClient& client) {
            client.notifyVoicemailManagementGreetingAttachmentEvent(
                newGreeting.toKrGreeting(), VoicemailMessageManagementType::Add, newAttachment.toKrAttachment(),
                VoicemailMessageManagementType::Add, 0);
        });
    } else if (greetingAdded) {
        greetingEvent(newGreeting, VoicemailMessageManagementType::Add);
    } else if (ok) {
        attachmentEvent(newAttachment, VoicemailMessageManagementType::Add);
    }
}

// Removes the local half of a cancelled upload. It needs the attachment id, path and filename, and
// a stored record with that id; if one of these is missing, the file is left alone too.
void ImapAppendTask::cleanupTaskOnCancel()
{
    Log::debug(P + "cleanupTaskOnCancel:");
    if (attachmentId.empty() || greetingContentPath.empty() || greetingContentFilename.empty())
        return;
    if (!store().getAttachment(attachmentId).hasId())
        return;
    const bool deleted = store().deleteAttachment(attachmentId);
    Log::debug(P + "cleanupTaskOnCancel: local db attachment deleted = " + flag01(deleted));
    // Tried whatever the result of the record's deletion, which is only logged.
    const bool fileDeleted = Utils::DeleteFile(greetingContentPath, greetingContentFilename);
    Log::debug(P + "cleanupTaskOnCancel: local attachment file deleted = " + flag01(fileDeleted));
}

} // namespace KorvelVisualVoicemail::Imap
