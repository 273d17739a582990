/*
 * Talks IMAP to a voicemail server through libetpan: it fills command templates, sends the text,
 * checks the status line and turns the untagged answers into ServerMessage objects, UID lists,
 * quota and metadata values. Commands run through sendChecked, which returns an error text, or
 * through sendOrRaise and queryOrRaise, which throw it; all of them end in
 * execeuteSimpleCustomCommand. The upload goes through libetpan's mailfolder calls instead. Body
 * fetches can be put in flight early with sendFetchesAhead, and a later fetchUids collects their
 * answers from the shared pipeline by identical command text. The capability list is read once per
 * object and then reused.
 */
#include "voicemail/imap/VVMCtCoreAccount.h"

#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "outside/KorvelCommon/Ct/ProgressThrottle.h"
#include "outside/KorvelCommon/Etpan/SessionExtension.h"
#include "voicemail/api/MessageDeviceTypeData.h"
#include "voicemail/api/MimeUtils.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/imap/ImapArguments.h"
#include "voicemail/imap/ImapResponse.h"

#include <libetpan/libetpan.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace KorvelVisualVoicemail::Ct {
namespace {

using Utils = VisualVoicemailUtils;
using Imap::ImapArguments::astring;
using Imap::ImapArguments::fill;

// The two prefixes tell a caller where a failure lies: this one marks a command that could not be
// sent or that the server did not answer as needed, the next one an argument rejected before the
// command was sent. They appear in the exception text only, since raise logs the error without
// them.
const std::string ImapErrorPrefix = "IMAP Error: ";
const std::string InternalErrorPrefix = "Internal Error: ";

std::string flag01(bool value)
{
    return value ? "1" : "0";
}

// The comma form is also IMAP's syntax for a set of UIDs, so the same text, such as 4,7,9, serves
// both the logs and the commands. An empty list would leave a command without its set, which is
// why the callers that build commands refuse one first.
std::string uidList(const std::vector<std::uint32_t>& uids)
{
    return Utils::ToString(uids, ",");
}

// The UID a FETCH response names ("* 3 FETCH (UID 12 FLAGS ..." or "... FLAGS (...) UID 12)"), 0
// when it names none.
std::uint32_t uidOfFetch(const std::string& piece)
{
    // Only the first line is searched. A literal below it carries message text, and words such as
    // "UID 7" in there must not be taken for the message's own UID. A piece without a line end is
    // searched whole, because find then gives npos.
    const std::string uid = MimeUtils::GetFetchUid(piece.substr(0, piece.find("\r\n")));
    // 0 can stand for "no UID" because IMAP numbers messages from 1.
    return uid.empty() ? 0 : Utils::StringToUInt(uid);
}

// Digs the plain IMAP connection out of libetpan's generic session. The pointer is borrowed: the
// session keeps owning it, and it must not be freed or kept beyond the session. The result is null
// as long as no connection has been set up.
mailimap* imapOfSession(mailsession* session)
{
    if (session == nullptr || session->sess_driver == nullptr)
        return nullptr;
    // The cached driver wraps the plain one and keeps a different structure in sess_data. Without
    // the step down to imap_ancestor, the cast at the end would read the cache's structure as if
    // it were a connection.
    if (strcasecmp(session->sess_driver->sess_name, "imap-cached") == 0) {
        auto* cached = static_cast<imap_cached_session_state_data*>(session->sess_data);
        session = cached != nullptr ? cached->imap_ancestor : nullptr;
    }
    // Checked again after the step above, since a cached session may have no ancestor or one
    // without data.
    if (session == nullptr || session->sess_data == nullptr)
        return nullptr;
    return static_cast<imap_session_state_data*>(session->sess_data)->imap_session;
}

} // namespace

// Words between double underscores are placeholders that fill replaces. With UIDs 4 and 7 and the
// item FLAGS the result is "UID FETCH 4,7 (FLAGS)".
const std::string VVMCtCoreAccount::FetchTemplate = "UID FETCH __UIDS__ (__FETCH__)";
// The range includes its start: for 10 the server names 10 itself, if it exists, and everything
// above it.
const std::string VVMCtCoreAccount::SearchTemplate = "UID SEARCH UID __UID__:*";
// The indicator is + or -, so one template both adds and removes a flag and leaves a message's
// other flags alone.
const std::string VVMCtCoreAccount::StoreTemplate = "UID STORE __ID__ __INDICATOR__FLAGS (__FLAGS__)";
// Takes no UID: it removes every message of the selected mailbox that is flagged deleted.
// expungeUid therefore uses it only under a condition.
const std::string VVMCtCoreAccount::ExpungeCommand = "EXPUNGE";
// Needs the server's UIDPLUS extension, which expungeUid checks before it fills this template.
const std::string VVMCtCoreAccount::UidExpungeTemplate = "UID EXPUNGE __ID__";
const std::string VVMCtCoreAccount::MetadataTemplate = "GETMETADATA __MAILBOX__ __ENTRY__";
const std::string VVMCtCoreAccount::QuotaTemplate = "GETQUOTAROOT __MAILBOX__";

// The parameter has the member's name; in the initialiser list the member is set from the
// parameter. The flag decides which of two connections commandSession and getUidValidity use, the
// folder's or the account's, whereas the upload runs through the folder in either case.
VVMCtCoreAccount::VVMCtCoreAccount(Enums::MailboxType mailboxType, const std::string& caLocation,
                                   bool useFolderSession)
    : KorvelCommon::Ct::CTCoreAccount(Utils::MailboxTypeToMailboxName(mailboxType), caLocation),
      useFolderSession(useFolderSession)
{
}

VVMCtCoreAccount::~VVMCtCoreAccount() = default;

// Set this before fetching: the type is stamped on the messages as they are built from the
// answers, and it also selects the key mapping that parseGetQuotaResponse applies.
void VVMCtCoreAccount::setMessageDeviceType(Enums::MessageDeviceType type)
{
    messageDeviceType = type;
}

// Null until the folder exists and its session is connected, so callers have to test the result.
mailimap* VVMCtCoreAccount::getFolderImapSession()
{
    if (folderStruct == nullptr)
        return nullptr;
    return imapOfSession(folderStruct->fld_session);
}

// Reads the value libetpan kept from selecting the mailbox and sends no command. 0 means that
// there is no connection or no selected mailbox; a server's own value is never 0. UIDs stored
// under one validity value mean nothing under another.
std::uint32_t VVMCtCoreAccount::getUidValidity()
{
    mailimap* imap = useFolderSession ? getFolderImapSession() : getSession();
    if (imap == nullptr || imap->imap_selection_info == nullptr)
        return 0;
    return imap->imap_selection_info->sel_uidvalidity;
}

// Sends one command and hands back its raw answer. At most one of the two strings is filled:
// response on success, errorResponse on failure. Without a connection the result is false and both
// strings stay as they were passed in. Success here says only that an answer was read, so callers
// still check the status line.
bool VVMCtCoreAccount::execeuteSimpleCustomCommand(const std::string& command, std::string& response,
                                                   std::string& errorResponse, int minProgressDelta,
                                                   int minProgressIntervalMillis, ImapProgressCallback progress,
                                                   const std::string& contextId)
{
    Log::debug("VVMCtCoreAccount::execeuteSimpleCustomCommand: command = " + command + ", minProgressDelta = "
                  + std::to_string(minProgressDelta) + ", minProgressIntervalMillis = "
                  + std::to_string(minProgressIntervalMillis) + ", contextId = " + contextId);
    bool result = false;
    mailimap* imap = commandSession();
    // Progress is reported only when all four parts are there: a positive step, a positive
    // interval, a callback and a non-empty context id. If one is lacking, the command still runs,
    // just silently.
    const bool withProgress = minProgressDelta > 0 && minProgressIntervalMillis > 0 && progress != nullptr
        && !contextId.empty();
    // While fetches sent ahead are unanswered, a direct libetpan call would read the first of
    // their answers as its own. Every command therefore goes through the pipeline until nothing is
    // outstanding.
    if (imap != nullptr && pipeline.outstanding() > 0) {
        // Commands are in flight on the connection: this one's answer is read among theirs, by
        // its tag (a fetch sent ahead is not asked for again).
        if (!pipeline.has(command))
            pipeline.send(imap, {{command, {}}});
        // The throttle is built even without progress, with a null callback, and is then not
        // handed to take.
        KorvelCommon::Ct::ProgressThrottle throttle(withProgress ? progress : nullptr, contextId, minProgressDelta,
                                                    minProgressIntervalMillis);
        std::string answer;
        // The pipeline's counter keeps running across commands, so the difference is what belongs
        // to this one: 3 before and 5 after means two responses were dropped here.
        const std::size_t droppedBefore = pipeline.dropped();
        // If send failed, the pipeline does not have the command. The test then skips take, and
        // the reason comes from pipeline.error() below.
        result = pipeline.has(command) && pipeline.take(imap, command, answer, withProgress ? &throttle : nullptr);
        if (pipeline.dropped() != droppedBefore)
            Log::warn("VVMCtCoreAccount::fetchUids: FETCH responses no command asked for, dropped: " +
                      std::to_string(pipeline.dropped() - droppedBefore));
        (result ? response : errorResponse) = result ? answer : pipeline.error();
    } else if (imap != nullptr) {
        // libetpan allocates the answer and this method has to release it. It is copied with its
        // length rather than as a C string, so zero bytes in a message do not cut it short.
        char* buffer = nullptr;
        size_t length = 0;
        const int r = withProgress
            ? mailimap_executeSimpleCmdProgress(imap, command.c_str(), &buffer, &length, contextId.c_str(),
                                                minProgressDelta, minProgressIntervalMillis, progress)
            : mailimap_executeSimpleCmd(imap, command.c_str(), &buffer, &length);
        result = r == 0;
        // A buffer may come back on failure too; its text then goes to errorResponse. It is freed
        // in both cases, also when its length is 0 and nothing is copied.
        if (buffer != nullptr) {
            if (length != 0)
                (result ? response : errorResponse).assign(buffer, length);
            freeFetchResult(buffer);
        }
    }
    Log::debug("VVMCtCoreAccount::execeuteSimpleCustomCommand: ret = " + flag01(result));
    return result;
}

// Runs a command and checks the answer step by step, returning an empty string on success and
// otherwise an error text that starts with name. It does not throw for a refusal, so a caller can
// go on or add checks of its own. The returned text decides, not answer: answer is already set
// when the status turns out to be bad.
std::string VVMCtCoreAccount::sendChecked(const std::string& name, const std::string& command, bool printableStatus,
                                          std::unique_ptr<Imap::ImapResponse>& answer, int minProgressDelta,
                                          int minProgressIntervalMillis, ImapProgressCallback progress,
                                          const std::string& contextId)
{
    std::string response;
    std::string errorResponse;
    const bool sent = execeuteSimpleCustomCommand(command, response, errorResponse, minProgressDelta,
                                                  minProgressIntervalMillis, progress, contextId);
    // The guard is there for cost: making a response printable walks through the whole text, which
    // may hold complete audio bodies.
    if (Log::debugEnabled())
        Log::debug("VVMCtCoreAccount::" + name + ": sent = " + flag01(sent)
                   + ", responseData = " + Utils::ToPrintable(response, true));
    if (!sent)
        return name + ": Could not execute IMAP command: "
            + (name == "updateFlag" ? Utils::ToPrintable(errorResponse, true) : errorResponse);
    if (response.empty())
        return name + ": Got no response data";
    answer = std::make_unique<Imap::ImapResponse>(response);
    Log::debug("VVMCtCoreAccount::" + name + ": responseArr size = " + std::to_string(answer->pieces().size()));
    if (answer->empty())
        return name + ": Got invalid response data";
    const std::string& status = answer->statusLine();
    Log::debug("VVMCtCoreAccount::" + name + ": statusResponse = "
                  + (printableStatus ? Utils::ToPrintable(status, true) : status));
    // The status line reads "<tag> <result> <text>", so the result is the second word: "5 OK done"
    // passes, "5 NO denied" ends in the error below. The tag itself is not compared here.
    const auto tokens = Utils::Split(status, " ", 0);
    if (tokens.size() < 2)
        return name + ": Got invalid status response: " + status;
    if (!Utils::EqualsIgnoreCase(tokens[1], "OK"))
        return name + ": Did not get ok result: " + status;
    return {};
}

// Never returns null: sendChecked reports success only after it has set the answer, and every
// other outcome leaves through raise. Callers use the pointer without a test.
std::unique_ptr<Imap::ImapResponse> VVMCtCoreAccount::sendOrRaise(const std::string& name, const std::string& command,
                                                                bool printableStatus, int minProgressDelta,
                                                                int minProgressIntervalMillis,
                                                                ImapProgressCallback progress,
                                                                const std::string& contextId)
{
    std::unique_ptr<Imap::ImapResponse> answer;
    const std::string error = sendChecked(name, command, printableStatus, answer, minProgressDelta,
                                          minProgressIntervalMillis, progress, contextId);
    if (!error.empty())
        raise(ImapErrorPrefix, error);
    return answer;
}

// Does not return. The argument checks in this code rely on that: they have no else branch, and
// the lines after them use the checked value. Every error text begins with the method's name, so
// the log line reads like the others.
void VVMCtCoreAccount::raise(const std::string& prefix, const std::string& error)
{
    Log::error("VVMCtCoreAccount::" + error);
    throw std::logic_error(prefix + error);
}

// The common path of the fetch methods. The result can be shorter than uids, since the server
// leaves out messages that no longer exist and unreadable ones are skipped; match by UID, not by
// position. mailboxType is validated and stamped on the messages but is not part of the command,
// so the mailbox selected on the connection has to be the right one already.
std::vector<Data::ServerMessage> VVMCtCoreAccount::fetchUids(std::vector<std::uint32_t> uids,
                                                             Enums::FetchType fetchType,
                                                             std::vector<std::string> headers,
                                                             Enums::MailboxType mailboxType, int minProgressDelta,
                                                             int minProgressIntervalMillis,
                                                             ImapProgressCallback progress,
                                                             const std::string& contextId)
{
    Log::debug("VVMCtCoreAccount::fetchUids: uids = " + uidList(uids) + ", headers = "
                  + Utils::ToString(headers, ",") + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    std::vector<Data::ServerMessage> result;
    if (uids.empty() || mailboxType == Enums::MailboxType::None
        || (fetchType == Enums::FetchType::CertainHeaders && headers.empty()))
        raise(InternalErrorPrefix, "fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");

    std::string item = Utils::FetchTypeToFetchItem(fetchType);
    // Only this type has a placeholder for header names. astring gives each name the form of a
    // command argument; a name it rejects is reported like any other bad argument, before anything
    // is sent.
    if (fetchType == Enums::FetchType::CertainHeaders) {
        std::vector<std::string> names;
        try {
            for (const std::string& header : headers)
                names.push_back(astring(header));
        } catch (const std::invalid_argument&) {
            raise(InternalErrorPrefix, "fetchUids: no uids specified, or fetch command invalid, or mailbox invalid");
        }
        // The names are joined by blanks, as IMAP's header field list wants them.
        item = fill(item, {{Utils::FetchTypeToPlaceholder(fetchType), Utils::ToString(names, " ")}});
    }
    // Has to be built by fetchCommand: a fetch sent ahead is recognised by its exact text, and any
    // difference would send the command a second time.
    const std::string command = fetchCommand(uids, item);

    const bool withBody = fetchType == Enums::FetchType::Body || fetchType == Enums::FetchType::FlagsHeadersBody;
    // Only a single message gets progress, because the one context id covers the whole command and
    // could not tell several messages apart.
    const bool withProgress = withBody && uids.size() == 1 && minProgressDelta > 0 && minProgressIntervalMillis > 0
        && progress != nullptr;
    const std::unique_ptr<Imap::ImapResponse> answer = withProgress
        ? sendOrRaise("fetchUids", command, true, minProgressDelta, minProgressIntervalMillis, progress, contextId)
        : sendOrRaise("fetchUids", command, true);

    // The messages are the FETCH responses that carry what was asked for (a body section, or the
    // flags when only they were asked for); unsolicited FETCH news (flag changes made elsewhere) and
    // mailbox news (EXISTS, EXPUNGE, ...) are no messages.
    const std::string asked = fetchType == Enums::FetchType::Flags ? "FLAGS (" : "BODY[";
    for (const std::string& piece : answer->untagged("FETCH")) {
        // Filters by what the answer carries. After a body fetch, "* 3 FETCH (FLAGS (\Seen))"
        // contains no "BODY[" and is passed over; taken as a message, it would be one without
        // headers or content.
        if (piece.find(asked) == std::string::npos)
            continue;
        // Declared outside the try so that the handler can log its UID, which is 0 if parsing
        // failed before one was read.
        Data::ServerMessage message(mailboxType, messageDeviceType);
        try {
            message.parse(piece, withBody);
        } catch (const MimeUtils::ParseError& e) {
            // One unreadable message is left on the server; the rest of the batch goes on.
            Log::error("VVMCtCoreAccount::fetchUids: message skipped: uid = " + std::to_string(message.getUid())
                       + ": " + e.what());
            continue;
        }
        if (Log::debugEnabled())
            Log::debug("VVMCtCoreAccount::fetchUids: serverMessage = " + message.toString());
        result.push_back(message);
    }

    // A headers-only fetch says nothing about the body parts, so for INBOX the part headers and
    // the transcription text are fetched separately and merged in. An empty result skips this, as
    // there would be nothing to merge into.
    if (fetchType == Enums::FetchType::FlagsHeaders && mailboxType == Enums::MailboxType::Inbox && !result.empty()) {
        const auto parts = fetchUidPartHeaders(uids, Enums::MailboxType::Inbox);
        // The inner loop does not stop at the first match, because a UID can occur twice among the
        // parts. For message 12 with audio in part 1 and text in part 2, both entries are merged
        // into the same object.
        for (Data::ServerMessage& message : result) {
            for (const Data::ServerMessage& part : parts) {
                if (part.getUid() != message.getUid())
                    continue;
                Log::debug("VVMCtCoreAccount::fetchUids: partMessage = " + part.toString());
                message.merge(part);
                Log::debug("VVMCtCoreAccount::fetchUids: serverMessage after merge = " + message.toString());
            }
        }
    }
    Log::debug("VVMCtCoreAccount:fetchUids: ret size = " + std::to_string(result.size()));
    return result;
}

// The text doubles as the key under which the pipeline finds an answer, so the order of the UIDs
// counts: a fetch sent ahead for 4,7 is not found by a request for 7,4.
std::string VVMCtCoreAccount::fetchCommand(const std::vector<std::uint32_t>& uids, const std::string& item)
{
    return fill(FetchTemplate, {{"__UIDS__", uidList(uids)}, {"__FETCH__", item}});
}

// The single place that picks the connection for custom commands. Sending ahead, reading and
// abandoning have to use the same one, since the outstanding answers arrive on the connection that
// carried the commands.
mailimap* VVMCtCoreAccount::commandSession()
{
    return useFolderSession ? getFolderImapSession() : getSession();
}

// Sends the fetch commands without waiting for their answers, which saves a round trip per batch.
// To collect them, call fetchUidsFlagsHeadersBody with the same UIDs in the same order. Unlike
// fetchUids, this returns quietly when there is no connection or mailbox, as it only prepares
// later calls.
void VVMCtCoreAccount::sendFetchesAhead(const std::vector<std::vector<std::uint32_t>>& batches,
                                        Enums::MailboxType mailboxType)
{
    mailimap* imap = commandSession();
    if (imap == nullptr || mailboxType == Enums::MailboxType::None)
        return;
    // Only complete messages are sent ahead. A later fetch of another type has a different text
    // and goes out as a new command.
    const std::string item = Utils::FetchTypeToFetchItem(Enums::FetchType::FlagsHeadersBody);
    std::vector<KorvelCommon::Ct::ImapPipeline::Command> commands;
    // A batch without UIDs would give a command without its set, so it is left out.
    for (const auto& uids : batches)
        if (!uids.empty())
            commands.push_back({fetchCommand(uids, item), uids});
    if (commands.empty())
        return;
    if (Log::debugEnabled())
        Log::debug("VVMCtCoreAccount::sendFetchesAhead: commands = " + std::to_string(commands.size()) + ", first = "
                   + commands.front().text);
    // A failure is only logged: fetchUids does not find the command in the pipeline later and
    // sends it itself, and an error that persists is raised there.
    if (!pipeline.send(imap, commands))
        Log::debug("VVMCtCoreAccount::sendFetchesAhead: not sent: " + pipeline.error());
}

// For a caller that stops before it has collected all the batches it sent ahead. With nothing
// outstanding it does nothing, so it can be called at the end in any case.
void VVMCtCoreAccount::abandonFetchesAhead()
{
    if (pipeline.outstanding() == 0)
        return;
    Log::debug("VVMCtCoreAccount::abandonFetchesAhead: answers not read = " + std::to_string(pipeline.outstanding()));
    pipeline.abandon(commandSession());
}

// Gives back a default message, with UID 0, unless exactly one message was read; check hasUid()
// before using it. A failed command still throws.
Data::ServerMessage VVMCtCoreAccount::fetchUid(std::uint32_t uid, Enums::MailboxType mailboxType,
                                               int minProgressDelta, int minProgressIntervalMillis,
                                               ImapProgressCallback progress, const std::string& contextId)
{
    auto messages = fetchUids({uid}, Enums::FetchType::FlagsHeadersBody, {}, mailboxType, minProgressDelta,
                              minProgressIntervalMillis, progress, contextId);
    return messages.size() == 1 ? messages.front() : Data::ServerMessage();
}

// The two zeros and the null callback switch progress off.
std::vector<Data::ServerMessage> VVMCtCoreAccount::fetchUidsCertainHeaders(std::vector<std::uint32_t> uids,
                                                                           std::vector<std::string> headers,
                                                                           Enums::MailboxType mailboxType)
{
    return fetchUids(std::move(uids), Enums::FetchType::CertainHeaders, std::move(headers), mailboxType, 0, 0,
                     nullptr, "");
}

// For INBOX this costs more than one round trip: when messages are found, two more commands ask
// for the part headers, and one more follows for each transcription part.
std::vector<Data::ServerMessage> VVMCtCoreAccount::fetchUidsFlagsHeaders(std::vector<std::uint32_t> uids,
                                                                         Enums::MailboxType mailboxType)
{
    return fetchUids(std::move(uids), Enums::FetchType::FlagsHeaders, {}, mailboxType, 0, 0, nullptr, "");
}

// The progress arguments take effect only when uids holds a single entry.
std::vector<Data::ServerMessage> VVMCtCoreAccount::fetchUidsFlagsHeadersBody(
    std::vector<std::uint32_t> uids, Enums::MailboxType mailboxType, int minProgressDelta,
    int minProgressIntervalMillis, ImapProgressCallback progress, const std::string& contextId)
{
    return fetchUids(std::move(uids), Enums::FetchType::FlagsHeadersBody, {}, mailboxType, minProgressDelta,
                     minProgressIntervalMillis, progress, contextId);
}

// Yields one ServerMessage per UID and part, not per UID, so the same UID can appear twice.
// fetchUids merges the entries into its messages. A transcription part comes with its text already
// fetched.
std::vector<Data::ServerMessage> VVMCtCoreAccount::fetchUidPartHeaders(std::vector<std::uint32_t> uids,
                                                                       Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::fetchUidPartHeaders: uids = " + uidList(uids)
                  + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    if (uids.empty() || mailboxType == Enums::MailboxType::None)
        raise(InternalErrorPrefix, "fetchUidPartHeaders: no uids specified, or mailbox invalid");

    std::vector<Data::ServerMessage> result;
    std::string error;
    // MIME parts are counted from 1. Both numbers are tried because the headers, not the position,
    // tell which part is the audio and which the transcription.
    for (int part : {1, 2}) {
        // Filled in two steps: first the part number goes into the item, then the item goes into
        // the command.
        const std::string item = fill(Utils::FetchTypeToFetchItem(Enums::FetchType::PartHeaders),
                                      {{"__PART__", std::to_string(part)}});
        const std::string command = fill(FetchTemplate, {{"__UIDS__", uidList(uids)}, {"__FETCH__", item}});
        std::unique_ptr<Imap::ImapResponse> answer;
        // Uses sendChecked because an exception would end the loop before the second part was
        // asked for.
        const std::string partError = sendChecked("fetchUidPartHeaders", command, true, answer);
        if (!partError.empty()) {
            error = partError; // the other part number is still tried
            continue;
        }
        int i = 0;
        for (const std::string& piece : answer->untagged("FETCH")) {
            if (piece.find("BODY[") == std::string::npos)
                continue;
            Data::ServerMessage message(mailboxType, messageDeviceType);
            message.parse(piece);
            Log::debug("VVMCtCoreAccount::fetchUidPartHeaders: partMessage[" + std::to_string(i++)
                          + "] = " + message.toString());
            // The answer of the outer command has been read completely by now, so another command
            // can run on the same connection in the middle of this loop. It uses the same part
            // number, since that is where these headers came from.
            if (message.getHasTranscriptionHeaders()) {
                const Data::ServerMessage body =
                    fetchUidPartBody(message.getUid(), part, message.getContentTypeHeader(),
                                     message.getTranscriptionContentTransferEncodingHeader(), mailboxType);
                // UID 0 means that the text could not be read. The entry is then kept with its
                // headers alone.
                if (body.hasUid()) {
                    message.merge(body);
                    Log::debug("VVMCtCoreAccount::fetchUidPartHeaders: bodyPartMsg after merge = "
                                  + message.toString());
                }
            }
            result.push_back(message);
        }
    }
    // Raised only now, after both parts were asked for. A failure of either one makes the whole
    // call throw, and if both failed the later error is reported.
    if (!error.empty())
        raise(ImapErrorPrefix, error);
    Log::debug("VVMCtCoreAccount:fetchUidPartHeaders: ret size = " + std::to_string(result.size()));
    return result;
}

// Fetches the body of one part and reads it as transcription text, using the type and encoding its
// headers gave. There are two kinds of failure: a refused command throws, while a body that cannot
// be parsed gives a default message with UID 0.
Data::ServerMessage VVMCtCoreAccount::fetchUidPartBody(std::uint32_t uid, int part, const std::string& contentType,
                                                       const std::string& transferEncoding,
                                                       Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::fetchUidPartBody: uid = " + std::to_string(uid) + ", part = "
                  + std::to_string(part) + ", contentType = " + contentType + ", transferEncoding = "
                  + transferEncoding + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    Data::ServerMessage result;
    if (uid == 0 || mailboxType == Enums::MailboxType::None)
        raise(InternalErrorPrefix, "fetchUidPartBody: no uid specified, or mailbox invalid");

    const std::string item = fill(Utils::FetchTypeToFetchItem(Enums::FetchType::PartBody),
                                  {{"__PART__", std::to_string(part)}});
    const std::string command = fill(FetchTemplate, {{"__UIDS__", std::to_string(uid)}, {"__FETCH__", item}});
    const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("fetchUidPartBody", command, true);

    std::string body;
    // The first answer with a body section is taken, since one UID and one part were asked for;
    // flag news in between has no such section.
    for (const std::string& piece : answer->untagged("FETCH")) {
        if (piece.find("BODY[") != std::string::npos) {
            body = piece;
            break;
        }
    }
    if (Log::debugEnabled())
        Log::debug("VVMCtCoreAccount::fetchUidPartBody: partBody = " + Utils::ToPrintable(body, true));
    result = Data::ServerMessage(mailboxType, messageDeviceType);
    try {
        result.parsePartBody(body, true, contentType, transferEncoding);
    } catch (const MimeUtils::ParseError& e) {
        Log::error("VVMCtCoreAccount::fetchUidPartBody: part skipped: uid = " + std::to_string(uid) + ": " + e.what());
        // An unreadable transcription must not end the batch in fetchUidPartHeaders, which tests
        // hasUid() and carries on.
        return Data::ServerMessage();
    }
    Log::debug("VVMCtCoreAccount:fetchUidPartBody: ret = " + result.toString());
    return result;
}

// Lists the UIDs from uid upwards, uid included. With 8, 10 and 12 in the mailbox and uid 10, the
// server answers "* SEARCH 10 12". A caller that wants only newer messages has to pass the next
// number or drop the first.
std::vector<std::uint32_t> VVMCtCoreAccount::getUidsSince(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::getUidsSince: uid = " + std::to_string(uid)
                  + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    if (uid == 0 || mailboxType == Enums::MailboxType::None)
        raise(InternalErrorPrefix, "getUidsSince: no uid specified, or mailbox invalid");

    const std::string command = fill(SearchTemplate, {{"__UID__", std::to_string(uid)}});
    const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("getUidsSince", command, false);

    // When no SEARCH response came, the first piece of the answer is used instead. It fails the
    // test below and shows in the error text what the server sent.
    const auto searches = answer->untagged("SEARCH");
    const std::string& response = searches.empty() ? answer->first() : searches.front();
    Log::debug("VVMCtCoreAccount::getUidsSince: response = " + response);
    if (response.rfind("* SEARCH", 0) != 0)
        raise(ImapErrorPrefix, "getUidsSince: Did not get search response: " + response);

    // 8 is the length of "* SEARCH"; what follows are the numbers, or nothing when no message
    // matches.
    const std::string rest = response.substr(8);
    Log::debug("VVMCtCoreAccount::getUidsSince: uidStr = " + rest);
    const auto tokens = Utils::Split(rest, " ", 0);
    std::vector<std::uint32_t> result;
    // Asked from 10 while 8 is the highest UID, the server answers "* SEARCH 8". That single
    // number lies below 10, so the result stays empty instead of naming an old message as new.
    if (tokens.size() == 1 && Utils::StringToUInt(tokens.front()) < uid) {
        // UID n:* always names the highest UID, also when that lies below n.
        Log::warn("VVMCtCoreAccount::getUidsSince: server uid is less than local = " + tokens.front());
    } else {
        for (const std::string& token : tokens)
            result.push_back(Utils::StringToUInt(token));
    }
    Log::debug("VVMCtCoreAccount:getUidsSince: ret = " + uidList(result));
    return result;
}

// Looks for the flag's text in the response, with case counting: it has to be there after setting
// and must not be there after clearing. If updateFlag found no FETCH answer for its messages, this
// is the status line; one that names no flag makes setting fail and clearing pass.
std::string VVMCtCoreAccount::checkUpdateFlagResponse(const std::string& response, bool setIndicator,
                                                      const std::string& imapFlag)
{
    const bool found = response.find(imapFlag) != std::string::npos;
    if (setIndicator && !found)
        return "updateFlag: IMAP response doesn't show flag was set: " + response;
    if (!setIndicator && found)
        return "updateFlag: IMAP response doesn't show flag was cleared: " + response;
    return {};
}

// Failures leave as exceptions, so the returned value is true whenever the method returns at all.
bool VVMCtCoreAccount::updateFlag(std::vector<std::uint32_t> uids, Enums::ServerFlag flag, bool setIndicator,
                                  Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::updateFlag: uids = " + uidList(uids) + ", flag = "
                  + Utils::ServerFlagToString(flag) + ", setIndicator = " + flag01(setIndicator)
                  + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    if (uids.empty())
        raise(InternalErrorPrefix, "updateFlag: Invalid uids specified");
    const std::string imapFlag = Utils::ServerFlagToImapFlag(flag);
    // Checked before the flag is put into the command text, where a malformed one would change the
    // command itself.
    if (!Imap::ImapArguments::isFlag(imapFlag))
        raise(InternalErrorPrefix, "updateFlag: Invalid flag specified");

    // For UID 12 and the flag \Seen, setting gives "UID STORE 12 +FLAGS (\Seen)" and clearing
    // gives the same with a minus.
    const std::string command = fill(StoreTemplate, {{"__ID__", uidList(uids)},
                                                     {"__INDICATOR__", setIndicator ? "+" : "-"},
                                                     {"__FLAGS__", imapFlag}});
    // sendChecked is used so that a refused command and a flag the server did not confirm end in
    // the same raise below.
    std::unique_ptr<Imap::ImapResponse> answer;
    std::string error = sendChecked("updateFlag", command, false, answer);
    if (error.empty()) {
        // The server's FETCH answer for one of our messages decides; mailbox news around it, and
        // flag changes of other messages made meanwhile by other sessions, do not.
        std::string response = answer->statusLine();
        for (const std::string& fetch : answer->untagged("FETCH")) {
            if (std::find(uids.begin(), uids.end(), uidOfFetch(fetch)) != uids.end()) {
                response = fetch;
                break;
            }
        }
        Log::debug("VVMCtCoreAccount:updateFlag: response = " + response);
        error = checkUpdateFlagResponse(response, setIndicator, imapFlag);
    }
    if (!error.empty())
        raise(ImapErrorPrefix, error);
    Log::debug("VVMCtCoreAccount:updateFlag: ret = 1");
    return true;
}

// Removes every message flagged deleted in the mailbox selected on the connection, including those
// flagged by someone else. mailboxType is only logged and does not select anything.
bool VVMCtCoreAccount::expunge(Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::expunge: mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("expunge", ExpungeCommand, false);
    Log::debug("VVMCtCoreAccount::expunge: response = " + answer->first());
    Log::debug("VVMCtCoreAccount:expunge: ret = 1");
    return true;
}

// Removes one message, which must already carry the deleted flag: neither form of EXPUNGE touches
// a message without it. true means that the server accepted the command, not that a message was
// removed.
bool VVMCtCoreAccount::expungeUid(std::uint32_t uid, Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::expungeUid: uid = " + std::to_string(uid) +
               ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    if (uid == 0)
        raise(InternalErrorPrefix, "expungeUid: Invalid uid specified");
    if (!hasCapability("UIDPLUS")) {
        // Without UIDPLUS only a plain EXPUNGE removes anything, and it removes every message flagged
        // deleted: it is sent only when no other message carries the flag (another task may be just
        // taking its deletion back).
        const std::vector<std::uint32_t> flagged = searchUids("UID SEARCH DELETED", "expungeUid");
        // With uid 12, a search result of 12 alone, or an empty one, lets the plain EXPUNGE go
        // out. A result of 12 and 15 raises an error, because message 15 would be removed as well.
        for (std::uint32_t other : flagged)
            if (other != uid)
                raise(ImapErrorPrefix, "expungeUid: the server offers no UIDPLUS and other messages are marked "
                                       "deleted, so " + std::to_string(uid) + " is not expunged alone: " +
                                           uidList(flagged));
        const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("expungeUid", ExpungeCommand, false);
        Log::debug("VVMCtCoreAccount::expungeUid: response = " + answer->first());
        return true;
    }
    const std::string command = fill(UidExpungeTemplate, {{"__ID__", std::to_string(uid)}});
    const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("expungeUid", command, false);
    Log::debug("VVMCtCoreAccount::expungeUid: response = " + answer->first());
    return true;
}

// More lenient than getUidsSince: an answer without a SEARCH response gives an empty list instead
// of an error, several SEARCH lines are joined, and words that do not give a UID are dropped. name
// appears in the logs and errors, so it should be that of the calling method.
std::vector<std::uint32_t> VVMCtCoreAccount::searchUids(const std::string& command, const std::string& name)
{
    const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise(name, command, false);
    std::vector<std::uint32_t> result;
    for (const std::string& response : answer->untagged("SEARCH")) {
        // "* SEARCH" has 8 characters; the check keeps substr from starting beyond the end of a
        // shorter line, which would throw.
        if (response.size() < 8)
            continue;
        for (const std::string& token : Utils::Split(response.substr(8), " ", 0)) {
            const std::uint32_t uid = Utils::StringToUInt(token);
            if (uid != 0)
                result.push_back(uid);
        }
    }
    Log::debug("VVMCtCoreAccount::" + name + ": search = " + uidList(result));
    return result;
}

// ---- Capabilities and the server's mailboxes ----

std::vector<std::string> VVMCtCoreAccount::parseCapabilityResponse(const std::string& response)
{
    // Understands both forms in which a server lists its capabilities: the untagged line and the
    // code in brackets inside a status line. Text without the keyword gives an empty list.
    std::vector<std::string> names;
    const std::size_t at = response.find("CAPABILITY");
    if (at == std::string::npos)
        return names;
    // 10 is the length of the keyword.
    std::string rest = response.substr(at + 10);
    // The list ends at a closing bracket or at the line end, whichever comes first: from "* OK
    // [CAPABILITY IMAP4rev1 UIDPLUS] ready" the two names remain and "ready" is cut off.
    const std::size_t end = rest.find_first_of("]\r\n");
    if (end != std::string::npos)
        rest.resize(end);
    for (std::string name : Utils::Split(rest, " ", 0)) {
        // Bounds what a server can make the client store. Reading stops at the first name longer
        // than 256 characters or once 1024 names are held; the names read so far stay valid.
        if (name.size() > 256 || names.size() >= 1024)
            break;
        // Capability names ignore case, so they are stored in capitals and hasCapability raises
        // the wanted name in the same way. The cast is needed because toupper is undefined for a
        // negative char.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

// The first call sends a command and can therefore throw; later calls answer from the stored list
// without asking the server. capabilitiesRead is set only after a successful answer, so a failed
// attempt is repeated by the next call.
bool VVMCtCoreAccount::hasCapability(const std::string& name)
{
    if (!capabilitiesRead) {
        // Asked once on this connection: what the greeting listed before STARTTLS does not count.
        const std::unique_ptr<Imap::ImapResponse> answer = sendOrRaise("capability", "CAPABILITY", false);
        const auto lines = answer->untagged("CAPABILITY");
        capabilities = parseCapabilityResponse(lines.empty() ? std::string() : lines.front());
        capabilitiesRead = true;
        Log::debug("VVMCtCoreAccount::hasCapability: capabilities = " + Utils::ToString(capabilities, " "));
    }
    std::string wanted = name;
    for (char& c : wanted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::find(capabilities.begin(), capabilities.end(), wanted) != capabilities.end();
}

namespace {

// One string of a LIST answer at pos (a quoted string, a literal or an atom); pos moves past it.
// False when none can be read there.
bool readListString(const std::string& text, std::size_t& pos, std::string& value, bool& nil)
{
    // Both outputs are reset first, so nothing from an earlier string is left in them when reading
    // fails.
    value.clear();
    nil = false;
    if (pos >= text.size())
        return false;
    // A quoted string ends at the first quote without a backslash before it, and a backslash makes
    // the next character ordinary. If the text ends before the closing quote, the string is
    // refused. nil stays false, so a mailbox really called "NIL" can be told from the bare word.
    if (text[pos] == '"') {
        for (++pos; pos < text.size(); ++pos) {
            char c = text[pos];
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c == '\\' && pos + 1 < text.size())
                c = text[++pos];
            value += c;
        }
        return false;
    }
    if (text[pos] == '{') {
        // A literal such as "{9}\r\nGREETINGS" announces its length. With pos 0 the brace closes
        // at 2, the nine bytes start at 5 and pos moves to 14. The length may have one to six
        // digits, which keeps stoul from overflowing or failing on empty text.
        const std::size_t close = text.find("}\r\n", pos);
        if (close == std::string::npos || close - pos - 1 == 0 || close - pos - 1 > 6)
            return false;
        const std::string size = text.substr(pos + 1, close - pos - 1);
        if (size.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const std::size_t length = std::stoul(size);
        // An announced length that reaches beyond the text means the answer was cut off, and a
        // shortened name must not be used.
        if (close + 3 + length > text.size())
            return false;
        value = text.substr(close + 3, length);
        pos = close + 3 + length;
        return true;
    }
    // An atom runs to the next blank, line end or parenthesis. min turns npos into the text's size
    // for an atom that ends the text.
    const std::size_t end = std::min(text.find_first_of(" \r\n()", pos), text.size());
    if (end == pos)
        return false;
    value = text.substr(pos, end - pos);
    pos = end;
    nil = Utils::EqualsIgnoreCase(value, "NIL");
    return true;
}

} // namespace

// Reads a line such as * LIST (\HasNoChildren) "/" "INBOX/GREETINGS" into separator / and name
// INBOX/GREETINGS. On false the mailbox may be partly filled and should not be used; its name is
// set only as the last step.
bool VVMCtCoreAccount::parseListResponse(const std::string& piece, ListedMailbox& mailbox)
{
    // "* LIST (<flags>) <separator> <name>", the separator a quoted character or NIL.
    mailbox = ListedMailbox();
    const std::size_t open = piece.find('(');
    // If there is no opening parenthesis, close takes over its npos, so the one test below covers
    // both.
    const std::size_t close = open == std::string::npos ? open : piece.find(')', open);
    if (close == std::string::npos || piece.compare(0, 7, "* LIST ") != 0)
        return false;
    std::string flags = piece.substr(open + 1, close - open - 1);
    // Mailbox attributes ignore case. The two names looked for mark an entry that only exists as a
    // level in the hierarchy and cannot be opened.
    for (char& c : flags)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mailbox.selectable = flags.find("\\NOSELECT") == std::string::npos &&
        flags.find("\\NONEXISTENT") == std::string::npos;
    std::size_t pos = close + 1;
    if (pos >= piece.size() || piece[pos] != ' ')
        return false;
    ++pos;
    std::string separator;
    bool nil = false;
    // Short-circuiting matters here: nil and separator have meaning only after a successful read.
    // A separator that is not NIL must be exactly one character.
    if (!readListString(piece, pos, separator, nil) || (!nil && separator.size() != 1))
        return false;
    // The zero character marks a mailbox without hierarchy; pickMailbox then compares its whole
    // name only.
    mailbox.separator = nil ? '\0' : separator[0];
    if (pos >= piece.size() || piece[pos] != ' ')
        return false;
    ++pos;
    std::string name;
    // Here NIL is an error, unlike for the separator: a name is required, and it is limited to
    // 1024 bytes.
    if (!readListString(piece, pos, name, nil) || nil || name.empty() || name.size() > 1024)
        return false;
    mailbox.name = name;
    return true;
}

std::string VVMCtCoreAccount::pickMailbox(const std::vector<ListedMailbox>& mailboxes, const std::string& leaf)
{
    // The mailbox of that name itself, else the shortest one whose last level bears the name (a
    // personal namespace's prefix before it, "INBOX/GREETINGS" or "INBOX.GREETINGS").
    std::string best;
    for (const ListedMailbox& mailbox : mailboxes) {
        if (!mailbox.selectable)
            continue;
        // An exact match ends the search at once. The server's own spelling is returned, not leaf,
        // because that is the name later commands have to use.
        if (Utils::EqualsIgnoreCase(mailbox.name, leaf))
            return mailbox.name;
        if (mailbox.separator == '\0')
            continue;
        // For "INBOX.GREETINGS" with separator "." the last level is what follows position 5,
        // GREETINGS. The comparison covers the whole level, so "INBOX.OLDGREETINGS" does not
        // match.
        const std::size_t last = mailbox.name.rfind(mailbox.separator);
        if (last == std::string::npos || !Utils::EqualsIgnoreCase(mailbox.name.substr(last + 1), leaf))
            continue;
        // "INBOX.GREETINGS" with 15 characters wins over "INBOX.OLD.GREETINGS" with 19. Between
        // equal lengths the one listed first stays.
        if (best.empty() || mailbox.name.size() < best.size())
            best = mailbox.name;
    }
    return best;
}

// Returns the server's full name for the mailbox, or an empty string when none fits. The pattern
// "*" plus leaf also brings in names that merely end that way, such as OLDGREETINGS; pickMailbox
// sorts those out.
std::string VVMCtCoreAccount::findMailbox(const std::string& leaf)
{
    Log::debug("VVMCtCoreAccount::findMailbox: leaf = " + leaf);
    // Every level, so that the name is found under whatever prefix the server gives it.
    const std::unique_ptr<Imap::ImapResponse> answer =
        sendOrRaise("findMailbox", "LIST \"\" " + astring("*" + leaf), false);
    std::vector<ListedMailbox> listed;
    for (const std::string& piece : answer->untagged("LIST")) {
        ListedMailbox mailbox;
        // A line that cannot be read is left out and the others still count.
        if (parseListResponse(piece, mailbox))
            listed.push_back(mailbox);
    }
    const std::string found = pickMailbox(listed, leaf);
    Log::debug("VVMCtCoreAccount::findMailbox: ret = " + found);
    return found;
}

// ---- Upload ----

namespace {

// The flags object of an APPEND and the buffers it points to, released when the upload is done.
class AppendFlags {
public:
    // Without flags the pointer stays null and nothing is allocated. When the constructor throws,
    // the destructor does not run, so each failure path here has to release what was allocated up
    // to that point.
    explicit AppendFlags(const std::vector<Enums::ServerFlag>& flags)
    {
        if (flags.empty())
            return;
        clist* list = clist_new();
        if (list == nullptr)
            throw std::bad_alloc();
        for (Enums::ServerFlag flag : flags) {
            const std::string text = Utils::ServerFlagToImapFlag(flag);
            Log::debug("VVMCtCoreAccount:appendServerMessage: serverFlagValue = " + text);
            // The text is copied with strdup because libetpan releases the entries with free.
            char* buffer = strdup(text.c_str());
            // A buffer that could not be appended is not in the list yet and has to be freed on
            // its own before the list goes. free accepts null, which covers a failed strdup.
            if (buffer == nullptr || clist_append(list, buffer) != 0) {
                free(buffer);
                release(list);
                throw std::bad_alloc();
            }
            Log::debug("VVMCtCoreAccount:appendServerMessage: cFlag = " + std::string(buffer));
        }
        // 0 sets none of libetpan's predefined flag bits: all flags travel as text in the
        // extension list. From here on the flags object owns the list.
        m_Flags = mail_flags_new(0, list);
        if (m_Flags == nullptr) {
            release(list);
            throw std::bad_alloc();
        }
    }
    ~AppendFlags()
    {
        if (m_Flags == nullptr)
            return;
        // The flags object owns its list and the buffers in it: one call releases them all.
        for (clistiter* it = clist_begin(m_Flags->fl_extension); it != nullptr; it = clist_next(it))
            Log::debug("VVMCtCoreAccount:appendServerMessage: deleting = " +
                       std::string(static_cast<char*>(clist_content(it))));
        mail_flags_free(m_Flags);
    }
    // A copy would hold the same pointer, and the second destructor would free it again.
    AppendFlags(const AppendFlags&) = delete;
    AppendFlags& operator=(const AppendFlags&) = delete;

    mail_flags* get() const { return m_Flags; }

private:
    // For a list that no flags object owns yet: clist_free releases only the list, so the texts
    // have to go first.
    static void release(clist* list)
    {
        for (clistiter* it = clist_begin(list); it != nullptr; it = clist_next(it)) {
            char* buffer = static_cast<char*>(clist_content(it));
            Log::debug("VVMCtCoreAccount:appendServerMessage: deleting = " + std::string(buffer));
            free(buffer);
        }
        clist_free(list);
    }

    mail_flags* m_Flags = nullptr;
};

// Copies what libetpan last read from the server. The copy is needed because the next command on
// the connection reuses that buffer. The text is empty when there is no connection or buffer.
std::string streamText(mailimap* imap)
{
    if (imap == nullptr || imap->imap_stream_buffer == nullptr || imap->imap_stream_buffer->str == nullptr)
        return {};
    return std::string(imap->imap_stream_buffer->str, imap->imap_stream_buffer->len);
}

} // namespace

// Uploads a message and returns its new UID. 0 does not mean failure, as failures throw: it means
// that the upload succeeded but its UID could not be learned. The message is taken by value, since
// toData sets its content type header and the caller's object should not change.
std::uint32_t VVMCtCoreAccount::appendServerMessage(Data::ServerMessage serverMessage,
                                                    std::vector<Enums::ServerFlag> flags,
                                                    Enums::MailboxType mailboxType, int minProgressDelta,
                                                    int minProgressIntervalMillis, ImapProgressCallback progress,
                                                    const std::string& contextId)
{
    Log::debug("VVMCtCoreAccount::appendServerMessage: serverMessage = " + serverMessage.toString() + ", flags = "
               + Utils::ToString(flags, ",") + ", mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType)
               + ", minProgressDelta = " + std::to_string(minProgressDelta) + ", minProgressIntervalMillis = "
               + std::to_string(minProgressIntervalMillis) + ", contextId = " + contextId);
    if (!serverMessage.getContainsAttachment() || mailboxType == Enums::MailboxType::None)
        raise(InternalErrorPrefix, "appendServerMessage: no serverMessage specified, or mailbox invalid");

    std::string error;
    std::uint32_t uid = 0;
    // Connecting has to come before getFolderImapSession, which would otherwise find no session. A
    // folder that does not exist takes the same error path, with a code of its own.
    const int connected = folderStruct != nullptr ? mailfolder_connect(folderStruct) : MAIL_ERROR_BAD_STATE;
    if (connected != 0) {
        const KorvelCommon::Ct::MailCoreError failure = KorvelCommon::Ct::MailCoreUtilities::MailCoreCreateErrorFromIMAPCode(connected);
        raise(ImapErrorPrefix, "appendServerMessage: mailfolder_connect error = [" + std::to_string(failure.code)
                                   + "] " + failure.text);
    }
    const std::string data = serverMessage.toData();
    mailimap* imap = getFolderImapSession();
    {
        // The block ends the life of the flags right after the upload. Errors inside it are
        // collected in error and raised once it is closed.
        const AppendFlags appendFlags(flags);
        Log::debug("VVMCtCoreAccount:appendServerMessage: about to mailfolder_append_message_flags");
        const int r = minProgressDelta > 0 && minProgressIntervalMillis > 0 && progress != nullptr
            ? mailfolder_append_message_flags_progress(folderStruct, data.data(), data.size(), appendFlags.get(),
                                                       contextId.c_str(), minProgressDelta,
                                                       minProgressIntervalMillis, progress)
            : mailfolder_append_message_flags(folderStruct, const_cast<char*>(data.data()), data.size(),
                                              appendFlags.get());
        if (r != 0) {
            error = "appendServerMessage: mailfolder_append_message_flags error = " + streamText(imap);
        } else {
            const std::string response = streamText(imap);
            if (Log::debugEnabled())
                Log::debug("VVMCtCoreAccount::appendServerMessage: responseData = "
                           + Utils::ToPrintable(response, true));
            const auto pieces = Utils::Split(response, "\r\n", 0);
            Log::debug("VVMCtCoreAccount::appendServerMessage: responseArr size = " + std::to_string(pieces.size()));
            if (response.empty()) {
                error = "appendServerMessage: Got no response data";
            } else if (pieces.empty()) {
                error = "appendServerMessage: Got invalid response data";
            } else {
                // The last line is the status of the APPEND. Mailbox news such as "* 4 EXISTS" may
                // stand before it.
                const std::string& status = pieces.back();
                Log::debug("VVMCtCoreAccount::appendServerMessage: statusResponse = " + status);
                const auto tokens = Utils::Split(status, " ", 0);
                if (tokens.size() < 2) {
                    error = "appendServerMessage: Got invalid status response: " + status;
                } else if (!Utils::EqualsIgnoreCase(tokens[1], "OK")) {
                    error = "appendServerMessage: Did not get ok result: " + status;
                } else if (tokens.size() <= 4 || !Utils::EqualsIgnoreCase(tokens[2], "[APPENDUID")) {
                    // No APPENDUID: a server without UIDPLUS; the uid is searched for below.
                    Log::debug("VVMCtCoreAccount::appendServerMessage: no APPENDUID in the answer");
                } else {
                    // In "7 OK [APPENDUID 1200 57] done" the third word is the code, the fourth
                    // the mailbox's validity value and the fifth "57]", which becomes 57 once the
                    // bracket is removed.
                    std::string uidText = tokens[4];
                    if (!uidText.empty() && uidText.find(']') == uidText.size() - 1)
                        uidText.pop_back();
                    uid = Utils::StringToUInt(uidText);
                }
            }
        }
    }
    if (!error.empty())
        raise(ImapErrorPrefix, error);
    // hasCapability stands last because it may send a command of its own, which is not needed when
    // the UID is known or there is no Message-ID to search for. A server with UIDPLUS that named
    // no UID leaves the result at 0.
    if (uid == 0 && !serverMessage.getMessageIdHeader().empty() && !hasCapability("UIDPLUS")) {
        // No APPENDUID without UIDPLUS: the new message is found by the Message-ID it was given.
        std::string messageId;
        try {
            messageId = astring(serverMessage.getMessageIdHeader());
        } catch (const std::invalid_argument&) {
            raise(InternalErrorPrefix, "appendServerMessage: Message-ID cannot be searched for");
        }
        const std::vector<std::uint32_t> found =
            searchUids("UID SEARCH HEADER Message-ID " + messageId, "appendServerMessage");
        // UIDs grow with each added message, so when an earlier copy bears the same Message-ID,
        // the highest number is the one just uploaded.
        if (!found.empty())
            uid = *std::max_element(found.begin(), found.end());
    }
    Log::debug("VVMCtCoreAccount:appendServerMessage: ret = " + std::to_string(uid));
    return uid;
}

// ---- Server configuration and usage ----

namespace {

// The mailbox as a command argument; None is the server itself (the empty name).
std::string mailboxArgument(Enums::MailboxType mailboxType)
{
    return astring(mailboxType == Enums::MailboxType::None ? std::string()
                                                           : Utils::MailboxTypeToMailboxName(mailboxType));
}

// The response check of the two queries: a status line and at least one response before it.
std::string checkQuery(const std::string& name, bool sent, const std::string& response,
                       const std::string& errorResponse, const Imap::ImapResponse* answer)
{
    // The order counts: answer may only be judged once the command was sent and the response is
    // known not to be empty. Compared with sendChecked there is one more demand, at least two
    // pieces, because these queries are worthless without data before the status line.
    if (!sent)
        return name + ": Could not execute IMAP command: " + errorResponse;
    if (response.empty())
        return name + ": Got no response data";
    Log::debug("VVMCtCoreAccount::" + name + ": responseArr size = " + std::to_string(answer->pieces().size()));
    if (answer->empty())
        return name + ": Got invalid response data";
    const std::string& status = answer->statusLine();
    Log::debug("VVMCtCoreAccount::" + name + ": statusResponse = " + status);
    const auto tokens = Utils::Split(status, " ", 0);
    if (tokens.size() < 2)
        return name + ": Got invalid status response: " + status;
    if (!Utils::EqualsIgnoreCase(tokens[1], "OK"))
        return name + ": Did not get ok result: " + status;
    // A refusal comes as the status line alone; an answer needs the response before it.
    if (answer->pieces().size() < 2)
        return name + ": Got invalid response data";
    return {};
}

// The longest quoted value taken from a METADATA answer; a server's entry is a short list.
constexpr std::size_t MaxMetadataValue = 64 * 1024;

} // namespace

// The sending half of the quota and metadata queries, without progress. The answer object is built
// even from an empty response; checkQuery looks at the text first and reports that case before it
// uses the object.
std::unique_ptr<Imap::ImapResponse> VVMCtCoreAccount::queryOrRaise(const std::string& name, const std::string& logName,
                                                                   const std::string& command)
{
    std::string response;
    std::string errorResponse;
    const bool sent = execeuteSimpleCustomCommand(command, response, errorResponse, 0, 0, nullptr, "");
    if (Log::debugEnabled())
        Log::debug(logName + ": sent = " + flag01(sent) + ", responseData = " + Utils::ToPrintable(response, true));
    auto answer = std::make_unique<Imap::ImapResponse>(response);
    const std::string error = checkQuery(name, sent, response, errorResponse, answer.get());
    if (!error.empty())
        raise(ImapErrorPrefix, error);
    return answer;
}

// Unlike the message methods this accepts the mailbox type None, which asks for an entry of the
// server itself. An answer without a readable value gives an empty string, so an empty result does
// not show whether the entry exists.
std::string VVMCtCoreAccount::getMetaData(Enums::MailboxType mailboxType, const std::string& entry)
{
    Log::debug("VVMCtCoreAccount::getMetaData: mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType)
               + ", entry = " + entry);
    if (entry.empty())
        raise(InternalErrorPrefix, "getMetaData: No entry specified");
    std::string entryArgument;
    try {
        // An entry name that cannot be sent as an argument is reported in the same way as an empty
        // one.
        entryArgument = astring(entry);
    } catch (const std::invalid_argument&) {
        raise(InternalErrorPrefix, "getMetaData: No entry specified");
    }
    const std::string command = fill(MetadataTemplate, {{"__MAILBOX__", mailboxArgument(mailboxType)},
                                                        {"__ENTRY__", entryArgument}});
    const auto answer = queryOrRaise("getMetaData", "VVMCtCoreAccount:getMetaData", command);
    // The METADATA responses alone: mailbox news the server adds around them holds no value.
    const std::string result = parseGetMetaDataResponse(Utils::ToString(answer->untagged("METADATA"), "\r\n"));
    Log::debug("VVMCtCoreAccount::getMetaData: ret = " + result);
    return result;
}

std::string VVMCtCoreAccount::parseGetMetaDataResponse(const std::string& response)
{
    Log::debug("VVMCtCoreAccount::parseGetMetaDataResponse: responseStr = " + response);
    std::string result;
    const std::size_t open = response.find('(');
    if (open != std::string::npos) {
        // "(<entry> <value>)": the value follows the first blank after the entry name.
        const std::size_t blank = response.find(' ', open);
        // npos is passed on as it is: adding 1 would wrap it to 0, and the value would be read
        // from the start of the response.
        const std::size_t start = blank == std::string::npos ? blank : blank + 1;
        if (start != std::string::npos && start < response.size()) {
            const char first = response[start];
            if (first == '{') {
                // A literal: exactly the announced number of bytes after its line end.
                const std::size_t close = response.find("}\r\n", start);
                const std::string size = close == std::string::npos ? "" : response.substr(start + 1, close - start - 1);
                // At most nine digits, so stoul cannot overflow; any other size leaves the result
                // empty.
                if (!size.empty() && size.size() <= 9 && size.find_first_not_of("0123456789") == std::string::npos) {
                    // For "{5}\r\nhello)" the data starts three characters after the brace, and
                    // five bytes give "hello" without the closing parenthesis of the list.
                    const std::size_t dataStart = close + 3;
                    const std::size_t length = std::stoul(size);
                    // A literal that was cut off gives the bytes that did arrive, and the test
                    // before it keeps substr within the text.
                    if (dataStart <= response.size())
                        result = response.substr(dataStart, std::min(length, response.size() - dataStart));
                }
            } else if (first == '"') {
                // A quoted string: its content, escapes taken away.
                for (std::size_t i = start + 1; i < response.size() && result.size() < MaxMetadataValue; ++i) {
                    // The loop around this stops at the closing quote or at MaxMetadataValue
                    // characters; a longer value is cut there without an error.
                    char c = response[i];
                    if (c == '"')
                        break;
                    if (c == '\\' && i + 1 < response.size())
                        c = response[++i];
                    result += c;
                }
            } else {
                // An atom or NIL, up to the list's end.
                const std::size_t close = response.find(')', start);
                // The closing parenthesis is required here because nothing else marks the end. NIL
                // is not treated specially and comes back as that word.
                if (close != std::string::npos)
                    result = response.substr(start, close - start);
            }
        }
    }
    Log::debug("VVMCtCoreAccount::parseGetMetaDataResponse: ret = " + result);
    return result;
}

// Amounts are returned as the server's text, not as numbers. An item the server did not report is
// absent from the map, so callers have to look it up rather than expect an entry.
std::map<Enums::ServerQuotaItem, std::string> VVMCtCoreAccount::getQuotaRoot(Enums::MailboxType mailboxType)
{
    Log::debug("VVMCtCoreAccount::getQuotaRoot: mailboxType = " + Utils::MailboxTypeToMailboxName(mailboxType));
    const std::string command = fill(QuotaTemplate, {{"__MAILBOX__", mailboxArgument(mailboxType)}});
    const auto answer = queryOrRaise("getQuotaRoot", "VVMCtCoreAccount::getQuotaRoot", command);
    // The QUOTA line of the root (the first one); the QUOTAROOT line before it names the root only.
    const auto quotas = answer->untagged("QUOTA");
    const std::map<Enums::ServerQuotaItem, std::string> result =
        parseGetQuotaResponse(quotas.empty() ? std::string() : quotas.front());
    Log::debug("VVMCtCoreAccount::getQuotaRoot: ret = " + Utils::ToString(result, ","));
    return result;
}

std::map<Enums::ServerQuotaItem, std::string> VVMCtCoreAccount::parseGetQuotaResponse(
    const std::string& response) const
{
    using Enums::ServerQuotaItem;
    using Enums::ServerQuotaKey;
    Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: responseStr = " + response);
    std::map<ServerQuotaItem, std::string> result;
    // Between the parentheses stand groups of three words: resource, amount used, limit. "(STORAGE
    // 10 512 MESSAGE 3 40)" holds two such groups.
    const std::string quotas = response.empty() ? std::string() : Utils::GetTextBetween(response, "(", ")", 1);
    Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: quotas = " + quotas);
    const auto pieces = quotas.empty() ? std::vector<std::string>() : Utils::Split(quotas, " ", 0);
    if (!quotas.empty())
        Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: quotas size = " + std::to_string(pieces.size()));
    // Some device types report a counter under another resource's name; this map says which key to
    // use in its place.
    const auto redirect = Utils::GetMessageDeviceTypeData(messageDeviceType).getServerQuotaKeyMap();
    // RFC 9208's MESSAGE resource (the number of messages) is the standard server's form of the
    // carrier's voice count: it fills the message counters when the answer has no voice resource.
    std::string messagesOccupied;
    std::string messagesTotal;
    // Six words give two rounds, i = 0 reading 0 to 2 and i = 1 reading 3 to 5. A seventh word on
    // its own fails the condition, so an incomplete group at the end is not read.
    for (std::size_t i = 0; 3 * i + 2 < pieces.size(); ++i) {
        const std::string& name = pieces[3 * i];
        const std::string& occupied = pieces[3 * i + 1];
        const std::string& total = pieces[3 * i + 2];
        // Only remembered for now, because a voice resource, which takes precedence, may still
        // follow later in the list.
        if (Utils::EqualsIgnoreCase(name, "MESSAGE") && messagesTotal.empty()) {
            messagesOccupied = occupied;
            messagesTotal = total;
            continue;
        }
        Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: name = " + name + ", occupied = " + occupied
                   + ", total = " + total);
        ServerQuotaKey key = Utils::ParseServerQuotaKey(name);
        if (key == ServerQuotaKey::Unknown)
            continue;
        // The replacement is looked up once, so a key that results from the map is not mapped
        // again.
        const auto mapped = redirect.find(key);
        if (mapped != redirect.end()) {
            Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: serverQuotaKey = " + Utils::ServerQuotaKeyToString(key)
                       + " mapped to " + Utils::ServerQuotaKeyToString(mapped->second));
            key = mapped->second;
        }
        switch (key) {
        case ServerQuotaKey::Storage:
            // emplace keeps an existing entry, so when a resource appears twice, or two keys map
            // to the same one, the first values stay.
            result.emplace(ServerQuotaItem::storageOccupied, occupied);
            result.emplace(ServerQuotaItem::storageTotal, total);
            break;
        case ServerQuotaKey::Voice:
            result.emplace(ServerQuotaItem::voiceOccupied, occupied);
            result.emplace(ServerQuotaItem::voiceTotal, total);
            break;
        case ServerQuotaKey::Greeting:
            result.emplace(ServerQuotaItem::greetingOccupied, occupied);
            result.emplace(ServerQuotaItem::greetingTotal, total);
            break;
        default:
            break;
        }
    }
    // Decided after the loop, once it is certain that no voice total was given. With "MESSAGE 3
    // 40" and no voice resource, 3 becomes the occupied count and 40 the total.
    if (!messagesTotal.empty() && result.count(ServerQuotaItem::voiceTotal) == 0) {
        Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: MESSAGE taken as the message count, occupied = "
                   + messagesOccupied + ", total = " + messagesTotal);
        result.emplace(ServerQuotaItem::voiceOccupied, messagesOccupied);
        result.emplace(ServerQuotaItem::voiceTotal, messagesTotal);
    }
    Log::debug("VVMCtCoreAccount::parseGetQuotaResponse: ret = " + Utils::ToString(result, ","));
    return result;
}

} // namespace KorvelVisualVoicemail::Ct
