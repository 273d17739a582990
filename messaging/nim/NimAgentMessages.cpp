// Applying the cloud store's messages, statuses and deletions to the store, and the host's events.
#include "messaging/nim/NimAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"

#include <Poco/Exception.h>

namespace KorvelMessaging {
namespace Nim {

using Enums::MessageManagementType;
using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }
bool debugEnabled() { return Logger::isLevelEnabledStatic(Enums::LogLevel::Debug); }
Db::DbManager* db() { return Db::DbManager::getInstance(); }

void notifyConversation(const Data::KrConv& conv, MessageManagementType type)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementConversationEvent(conv.toKrConversation(), type);
}

void notifyMessage(const Data::KrMail& mail, const std::string& cid, MessageManagementType type)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementMessageEvent(mail.toKrMessage(cid), type);
}

void notifyAttachment(const Data::KrAttach& attach, MessageManagementType type, int percent)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementAttachmentEvent(attach.toKrAttachment(), type, percent);
}

} // namespace

std::string NimAgent::prefix(const char* owner, const char* operation) const
{
    return std::string(owner) + "::" + operation + "[" + MessagingUtils::NimAgentTypeToString(mAgentType) + "]";
}

void NimAgent::processMessage(NimMessage message)
{
    const std::string p = prefix("NimAgent", "processMessage");
    if (debugEnabled())
        log().debug(p + ": nimMessage = " + message.toString());
    Data::KrMail mail = message.toKrMail();
    if (message.isDeleted()) {
        processDeleteMessage(mail);
        return;
    }
    if (message.getType() != Enums::NimMessageType::Unknown) {
        // The store's copy of a message this device sent names the row of the send by its
        // clientMsgId. The store has the message, as its receipt would have said: the row takes
        // the store's Message-ID and, merged with the copy, its send state Sent. So a receipt that
        // never came (pushed while the push channel was down) leaves the message neither sending
        // for ever nor shown twice.
        const std::string& clientMsgId = message.getClientMsgId();
        std::string sentMid;
        if (message.isSent() && !clientMsgId.empty() && clientMsgId != message.getId() &&
            !db()->getMailById(message.getId()).hasMessageId()) {
            const Data::KrMail sending = db()->getMailById(clientMsgId);
            if (sending.hasMessageId() && sending.getSendState() != Enums::SendMessageState::Sent &&
                db()->updateMailMessageId(clientMsgId, message.getId())) {
                log().info(p + ": the store's copy of a sent message stands for its receipt, clientMsgId = " +
                           clientMsgId + ", messageId = " + message.getId());
                sentMid = sending.getMid();
            }
        }
        processAddUpdateMessageInternal(mail, message.getGroupId(), message.getAttachments());
        if (!sentMid.empty() && db()->getMailById(message.getId()).getSendState() == Enums::SendMessageState::Sent)
            if (KrMessagingClient* client = KrMessagingClient::getInstance())
                client->notifySendMessageEvent(sentMid, Enums::SendMessageState::Sent);
        return;
    }
    // A status record: its statuses are merged into the stored row's, read and written as one
    // store operation so that a concurrent change of the row is not lost.
    const auto& statuses = message.getDeliveryStatus();
    if (statuses.empty()) {
        log().debug(p + ": existing mail = " + db()->getMailById(message.getId()).toString());
        return;
    }
    const std::string mdn = MessagingUtils::GetMdn();
    mergeAndReport(message.getId(), [&](Data::KrMail& stored) {
        log().debug(p + ": existing mail = " + stored.toString());
        const auto storedList = stored.getDeliveryStatusList();
        std::vector<std::string> chosen;
        size_t i = 0;
        for (const std::string& recipient : MessagingUtils::Split(stored.getMailTo(), ",")) {
            if (recipient.empty())
                continue;
            std::string status;
            for (const auto& entry : statuses)
                if (MessagingUtils::StripCountryCode(entry.first) == recipient) {
                    status = std::to_string(static_cast<int>(entry.second));
                    break;
                }
            if (status.empty())
                status = i < storedList.size() ? std::to_string(static_cast<int>(storedList[i]))
                                               : (recipient == mdn ? "3" : "1");
            chosen.push_back(status);
            ++i;
        }
        stored.setDeliveryStatus(MessagingUtils::Join(chosen, ","));
        return true;
    });
}

void NimAgent::mergeAndReport(const std::string& messageId, const std::function<bool(Data::KrMail&)>& change)
{
    const Db::MailUpdateResult result = db()->mergeMail(messageId, [&](Data::KrMail& row) {
        if (!change(row))
            return false;
        if (debugEnabled())
            log().debug(prefix("NimAgent", "processUpdateMessage") + ": message = " + row.toString());
        return true;
    });
    reportAddUpdate(result, "processAddUpdateMessageInternal");
}

void NimAgent::processUpdateMessage(Data::KrMail mail)
{
    if (debugEnabled())
        log().debug(prefix("NimAgent", "processUpdateMessage") + ": message = " + mail.toString());
    processAddUpdateMessageInternal(mail, "", {});
}

void NimAgent::processAddUpdateMessageInternal(Data::KrMail mail, const std::string& groupId,
                                               std::vector<Data::KrAttach> attachments)
{
    const Db::MailUpdateResult result = db()->addUpdateMail(mail, groupId);
    reportAddUpdate(result, "processAddUpdateMessageInternal");
    if (!result.mailAdded)
        return;
    for (Data::KrAttach& attach : attachments) {
        if (attach.getDownloadUrl().empty())
            continue;
        attach.setMessageId(result.mail.getMid());
        db()->addUpdateAttach(attach);
        // A push that lands while the client is deleted makes no manager of its own.
        if (NimConnectionManager* manager = NimConnectionManager::existingInstance())
            manager->submitDownloadUrlCommand(attach.getDownloadUrl());
    }
}

void NimAgent::reportAddUpdate(const Db::MailUpdateResult& r, const char* operation)
{
    log().debug(prefix("NimAgent", operation) + ": mail added = " + flag(r.mailAdded) + ", mail updated = " +
                flag(r.mailUpdated) + ", conv added = " + flag(r.convAdded) + ", conv updated = " +
                flag(r.convUpdated));
    if (r.mailAdded) {
        if (r.convAdded)
            notifyConversation(r.conv, MessageManagementType::Add);
        if (r.convUpdated)
            notifyConversation(r.conv, MessageManagementType::Update);
        notifyMessage(r.mail, r.conv.getId(), MessageManagementType::Add);
    } else if (r.mailUpdated) {
        if (r.convUpdated)
            notifyConversation(r.conv, MessageManagementType::Update);
        notifyMessage(r.mail, r.conv.getId(), MessageManagementType::Update);
    }
}

void NimAgent::processDeleteMessage(Data::KrMail mail)
{
    const std::string p = prefix("NimAgent", "processDeleteMessage");
    log().debug(p + ": flagged as deleted");
    std::string messageId = mail.getMessageId(), xMessageId, id;
    if (messageId.empty()) {
        xMessageId = mail.getXMessageId();
        if (xMessageId.empty())
            id = mail.getMid();
    }
    log().debug(p + ": messageId = " + messageId + ", xMessageId = " + xMessageId + ", id = " + id);
    if (messageId.empty() && xMessageId.empty() && id.empty())
        return;
    const Db::MailUpdateResult r = db()->deleteMail(messageId, xMessageId, id);
    std::string deletedFlags;
    for (size_t i = 0; i < r.attachDeleted.size(); ++i)
        deletedFlags += std::string(i ? "," : "") + flag(r.attachDeleted[i]);
    log().debug(p + ": mail deleted = " + flag(r.mailDeleted) + ", attach deleted = " + deletedFlags +
                ", conv updated = " + flag(r.convUpdated) + ", conv deleted = " + flag(r.convDeleted));
    if (!r.mailDeleted)
        return;
    notifyMessage(r.mail, r.conv.getId(), MessageManagementType::Delete);
    if (r.convUpdated || r.convDeleted)
        notifyConversation(r.conv, r.convUpdated ? MessageManagementType::Update : MessageManagementType::Delete);
    for (size_t i = 0; i < r.attachDeleted.size() && i < r.attachments.size(); ++i) {
        if (!r.attachDeleted[i])
            continue;
        if (MessagingUtils::DeleteAttachmentFile(r.attachments[i]))
            notifyAttachment(r.attachments[i], MessageManagementType::Delete, 0);
        else
            log().warn(p + ": attachment file not deleted = " + r.attachments[i].toString());
    }
}

void NimAgent::processAttachment(const std::string& content, const std::string& downloadUrl, const std::string& ext)
{
    const std::string p = prefix("NimAgent", "processAttachment");
    log().debug(p + ": content size = " + std::to_string(content.size()) + ", url = " + MessagingUtils::UrlForLog(downloadUrl) +
                ", ext = " + ext);
    Data::KrAttach row = db()->getAttachByDownloadUrl(downloadUrl);
    if (!row.hasId())
        return;
    const std::string directory = getAttachmentDirectory();
    row.setSize(static_cast<uint32_t>(content.size()));
    row.setFilename(row.getId() + ext);
    row.setPath(directory);
    if (!db()->writeAttachFile(std::vector<uint8_t>(content.begin(), content.end()), directory, row.getFilename()))
        return;
    const Db::MailUpdateResult r = db()->addUpdateAttach(row);
    log().debug(p + ": attach added = " + flag(r.attachAdded) + ", attach updated = " + flag(r.attachUpdated));
    if ((r.attachAdded || r.attachUpdated) && !r.attachments.empty())
        notifyAttachment(r.attachments.front(), MessageManagementType::Add, 0);
}

void NimAgent::onDownloadProgress(const char* downloadUrl, int percent)
{
    if (!downloadUrl)
        return;
    Data::KrAttach row = db()->getAttachByDownloadUrl(downloadUrl);
    if (!row.hasId())
        return;
    // The file is not complete yet: the host sees neither its name nor its size.
    row.setFilename("");
    row.setSize(0);
    notifyAttachment(row, MessageManagementType::Progress, percent);
}

void NimAgent::onUploadProgress(const char* attachmentId, int percent)
{
    if (!attachmentId)
        return;
    const Data::KrAttach row = db()->getAttachById(attachmentId);
    if (row.hasId())
        notifyAttachment(row, MessageManagementType::Progress, percent);
}

} // namespace Nim
} // namespace KorvelMessaging
