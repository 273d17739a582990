#include "messaging/imap/MmsAgents.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/FetchResponse.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/imap/PartialSyncAgent.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

#include <Poco/Timestamp.h>

#include <algorithm>
#include <functional>

#include <cstdlib>
#include <limits>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }

std::string substitute(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

bool readUid(const std::string& text, uint32_t& uid)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value == 0 || value > std::numeric_limits<uint32_t>::max())
        return false;
    uid = static_cast<uint32_t>(value);
    return true;
}

int64_t nowSecs() { return Poco::Timestamp().epochTime(); }

} // namespace

// --- incoming ----------------------------------------------------------------------------------

IncomingMmsAgent::IncomingMmsAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("IncomingMmsAgent::ctor:");
}

IncomingMmsAgent::~IncomingMmsAgent()
{
    log().info("IncomingMmsAgent::dtor:");
}

void IncomingMmsAgent::processCommand(ImapCommand* command)
{
    if (auto* incoming = dynamic_cast<IncomingMmsCommand*>(command))
        processIncomingMmsCommand(incoming);
    else
        log().warn("IncomingMmsAgent::processCommand: unhandled kind = " + std::to_string(command->getType()));
}

void IncomingMmsAgent::processIncomingMmsCommand(IncomingMmsCommand* command)
{
    const std::string p = "IncomingMmsAgent::processIncomingMmsCommand: ";
    log().debug("IncomingMmsAgent::processIncomingMmsCommand:");
    setCancelled(false);
    uint32_t uid = 0;
    if (!readUid(command->getMid(), uid)) {
        log().error(p + "not a UID = " + command->getMid());
        return;
    }
    // A store that refused what the line needs is not asked again before the next start.
    if (ImapConnectionManager::getInstance()->isLineRefused()) {
        log().debug(p + "dropped, the line stopped after a refusal");
        return;
    }
    bool connected = account() != nullptr && account()->isConnected();
    if (!connected)
        connected = retryUntilConnected();
    log().debug(p + "connected = " + flag(connected));
    if (!connected)
        return;
    for (int attempts = 0; attempts < MaxAttempts; ++attempts) {
        if (attempts > 0 && !retryUntilConnected())
            return;
        log().debug(p + "received = " + std::to_string(command->getType()));
        ImapConnectionManager::getInstance()->startLongSynching();
        std::string response, response2;
        const std::string text = substitute(FetchTemplate, "__UID__", command->getMid());
        const bool sent = execeuteSimpleCustomCommand(text, response, response2, command->getMid(), 10, 1000,
                                                      &onFetchProgress);
        // The answer is shown only where a debug line is written (it holds the whole picture).
        if (Logger::isLevelEnabledStatic(Enums::LogLevel::Debug))
            log().debug(p + "sent = " + flag(sent) + ", responseData = " + MessagingUtils::EscapeForLog(response, true) +
                        "_END_");
        if (sent) {
            if (refusedByStore(text, response))
                return;
            if (!response.empty())
                parseFetchMessageAttachmentResponseData(response);
            return;
        }
    }
}

void IncomingMmsAgent::onFetchProgress(const char* id, int percent)
{
    uint32_t uid = 0;
    if (id == nullptr || !readUid(id, uid))
        return;
    const std::vector<Data::KrAttach> rows = Db::DbManager::getInstance()->getAttachByUid(uid);
    if (!rows.empty() && rows.front().hasId())
        notifyAttachmentEvent(rows.front().toKrAttachment(), Enums::MessageManagementType::Progress, percent);
}

void IncomingMmsAgent::parseFetchMessageAttachmentResponseData(const std::string& response)
{
    const std::string p = "IncomingMmsAgent::parseFetchMessageAttachmentResponseData: ";
    // Each item is framed by its literal's announced size: bytes inside a part never start another.
    const FetchResponse fetched = FetchResponse::parse(response);
    const std::string status = MessagingUtils::GetTextBetween(fetched.completion, "[", "]", 1);
    log().debug(p + "responseStatus = " + status);
    if (!fetched.complete) {
        // A cut answer changes nothing: the next download of the message fetches it whole.
        log().error(p + "answer cut short, nothing stored");
        return;
    }
    if (status != "200" || fetched.messages.empty())
        return;
    log().debug(p + "number of attachments = " + std::to_string(fetched.messages.size()));
    Db::DbManager* db = Db::DbManager::getInstance();
    const std::string directory = getAttachmentDirectory();
    for (const FetchResponse::Message& piece : fetched.messages) {
        if (Logger::isLevelEnabledStatic(Enums::LogLevel::Debug))
            log().debug(p + "responsAttachment = " + MessagingUtils::EscapeForLog(piece.literal, true));
        const std::string& statusLine = piece.statusLine;
        log().debug(p + "statusLine = " + statusLine);
        const std::string uidStr = MessagingUtils::GetTextBetween(statusLine, "(UID ", " ", 1);
        log().debug(p + "uidStr = " + uidStr);
        uint32_t uid = 0;
        if (!readUid(uidStr, uid))
            continue;
        const std::vector<Data::KrMimePart> parts = getAttachmentList(piece.literal);
        if (parts.empty())
            continue;
        // The message's rows, the placeholder made when it arrived first; parts beyond them get
        // rows of their own.
        const std::vector<Data::KrAttach> rows = db->getAttachByUid(uid);
        std::string mid;
        for (const Data::KrAttach& row : rows)
            if (row.hasId()) {
                mid = row.getMessageId();
                break;
            }
        if (mid.empty())
            continue;
        struct Slot {
            Data::KrAttach row;
            const Data::KrMimePart* part;
            bool isNew;
            std::vector<std::function<void()>> events; // raised in the parts' order once all are stored
        };
        std::vector<Slot> slots;
        for (const Data::KrMimePart& part : parts) {
            if (!part.isImage() && !part.isAudio() && !part.isVcard() && !part.isVideo())
                continue;
            Data::KrAttach row;
            const bool isNew = slots.size() >= rows.size() || !rows[slots.size()].hasId();
            if (!isNew) {
                row = rows[slots.size()];
            } else {
                row.setUid(uid);
                row.setId(MessagingUtils::GenerateAttachmentId(nowSecs()));
                row.setMessageId(mid);
            }
            slots.push_back({std::move(row), &part, isNew, {}});
        }
        if (slots.empty())
            continue;
        // The first row is filled last: while any row has no file the download is asked for
        // again at the next start, so a process that ends half-way through the parts loses none
        // of them (a second run finds the rows stored so far and fills them again).
        std::vector<Slot*> storeOrder;
        for (Slot& slot : slots)
            storeOrder.push_back(&slot);
        std::rotate(storeOrder.begin(), storeOrder.begin() + 1, storeOrder.end());
        for (Slot* slot : storeOrder) {
            Data::KrAttach& row = slot->row;
            const Data::KrMimePart* part = slot->part;
            const bool isNew = slot->isNew;
            std::vector<std::function<void()>>& events = slot->events;
            // A new row is stored before its file is written, so that a file never lies on disk
            // under a name no row knows: a run cut here leaves the row without a file, and the
            // next download fills this row again.
            // (The bare row is not yet a valid attachment, so its store reports nothing.)
            if (isNew)
                db->addUpdateAttach(row);
            const std::string data = part->getDecodedData();
            row.setContentType(part->getMimeType());
            row.setContentId(part->getContentId());
            row.setContentLocation(part->getContentLocation());
            row.setSize(static_cast<uint32_t>(data.size()));
            row.setFilename(row.getId() + part->getFileName(false));
            row.setPath(directory);
            if (!db->writeAttachFile(std::vector<uint8_t>(data.begin(), data.end()), directory, row.getFilename())) {
                log().error(p + "file not written = " + row.getFilename());
                continue;
            }
            const Db::MailUpdateResult stored = db->addUpdateAttach(row);
            if (!stored.attachAdded && !stored.attachUpdated)
                continue;
            // A row joins its message's list only once its file and row are stored.
            Data::KrMail mail = db->getMailByMid(mid);
            const std::vector<std::string> listed = MessagingUtils::Split(mail.getAttachments(), ",");
            if (mail.hasMessageId() && std::find(listed.begin(), listed.end(), row.getId()) == listed.end()) {
                const std::string list = mail.getAttachments();
                mail.setAttachments(list.empty() ? row.getId() : list + "," + row.getId());
                mail.setUpdateTimeSecs(static_cast<uint64_t>(nowSecs()));
                const Db::MailUpdateResult r = db->addUpdateMail(mail, "");
                if (r.mailUpdated && r.convUpdated)
                    events.push_back([conversation = r.conv.toKrConversation()] {
                        notifyConversationEvent(conversation, Enums::MessageManagementType::Update);
                    });
                if (r.mailUpdated)
                    events.push_back([message = mail.toKrMessage(r.conv.getId())] {
                        notifyMessageEvent(message, Enums::MessageManagementType::Update);
                    });
            }
            const Data::KrAttach& first = stored.attachments.empty() ? row : stored.attachments.front();
            events.push_back([attachment = first.toKrAttachment()] {
                notifyAttachmentEvent(attachment, Enums::MessageManagementType::Add, 0);
            });
        }
        // The host hears the parts in the message's order, whatever the order they were stored in.
        for (const Slot& slot : slots)
            for (const auto& event : slot.events)
                event();
    }
}

// --- outgoing ----------------------------------------------------------------------------------

OutgoingMmsAgent::OutgoingMmsAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("OutgoingMmsAgent::ctor:");
}

OutgoingMmsAgent::~OutgoingMmsAgent()
{
    log().info("OutgoingMmsAgent::dtor:");
}

void OutgoingMmsAgent::processCommand(ImapCommand* command)
{
    if (auto* outgoing = dynamic_cast<OutgoingMmsCommand*>(command))
        processOutgoingMmsCommand(outgoing);
    else
        log().warn("OutgoingMmsAgent::processCommand: unhandled kind = " + std::to_string(command->getType()));
}

void OutgoingMmsAgent::onAppendProgress(const char* id, int percent)
{
    if (id == nullptr || *id == '\0')
        return;
    const Data::KrAttach row = Db::DbManager::getInstance()->getAttachById(id);
    if (row.hasId())
        notifyAttachmentEvent(row.toKrAttachment(), Enums::MessageManagementType::Progress, percent);
}

void OutgoingMmsAgent::processOutgoingMmsCommand(OutgoingMmsCommand* command)
{
    const std::string p = "OutgoingMmsAgent::processOutgoingMmsCommand: ";
    log().debug("OutgoingMmsAgent::processOutgoingMmsCommand:");
    setCancelled(false);
    const std::string mid = command->getMid();
    Db::DbManager* db = Db::DbManager::getInstance();
    auto fail = [&](const std::string& text) {
        if (text != PartialSyncAgent::NotFoundText && sendLeftAtStop(mid, p))
            return;
        PartialSyncAgent::reportSendFailure(mid, text, "OutgoingMmsAgent::processOutgoingMmsCommand");
    };
    bool connected = account() != nullptr && account()->isConnected();
    if (!connected)
        connected = retryUntilConnected();
    log().debug(p + "connected = " + flag(connected));
    if (!connected) {
        fail(db->getMailByMid(mid).hasMessageId() ? PartialSyncAgent::CannotConnectText : PartialSyncAgent::NotFoundText);
        return;
    }
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    for (int attempts = 0; attempts < MaxAttempts; ++attempts) {
        if (attempts > 0 && !retryUntilConnected()) {
            fail(PartialSyncAgent::CannotConnectText);
            return;
        }
        log().debug(p + "received = " + std::to_string(command->getType()));
        const Data::KrMail row = db->getMailByMid(mid);
        if (!row.hasMessageId()) {
            fail(PartialSyncAgent::NotFoundText);
            return;
        }
        const uint32_t size = row.getAttachmentsSize();
        if (size > 0)
            manager->startVariableSynching(size);
        else
            manager->startLongSynching();
        log().debug(p + "krm = " + row.toString());
        // The first attempt's verdict never came (or an earlier run's): the store may have the
        // message all the same.
        uint32_t takenUid = 0;
        if ((attempts > 0 || command->mayBeOnStore()) && isAppended(row.getMessageId(), takenUid)) {
            if (size > 0)
                manager->resetSynching();
            recordTaken(mid, takenUid);
            if (KrMessagingClient* client = KrMessagingClient::getInstance())
                client->notifySendMessageEvent(row.getMid(), Enums::SendMessageState::Sent, "");
            return;
        }
        std::string response, response2;
        const bool sent = excuteImapAppendCommand(row.toMimeMessage(), response, response2, row.getAttachments(), 10, 1000,
                                            &onAppendProgress);
        log().debug(p + "sent = " + flag(sent) + ", responseData = " + MessagingUtils::EscapeForLog(response, true));
        if (size > 0)
            manager->resetSynching();
        // A verdict of the store's ends the send: the message is never appended twice.
        bool answered = false;
        const std::string errorText = sent ? takeAppendResponse(response, mid, answered) : std::string();
        if (sent && !answered)
            response2 = errorText;
        if (answered) {
            if (errorText.empty()) {
                if (KrMessagingClient* client = KrMessagingClient::getInstance())
                    client->notifySendMessageEvent(row.getMid(), Enums::SendMessageState::Sent, "");
            } else {
                fail("Failed sending to Messaging Server [" + errorText + "]");
            }
            return;
        }
        if (attempts + 1 >= MaxAttempts)
            fail("Unable to send to Messaging Server [" + response2 + "]");
    }
}

} // namespace Imap
} // namespace KorvelMessaging
