// The client's operations on single messages and attachments: listing a conversation's messages,
// deleting and marking one message, reading attachment and thumbnail content, and storing a new
// thumbnail.

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/KrMessagingClientOperations.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <optional>
#include <stdexcept>

namespace KorvelMessaging {

using Enums::MessageManagementType;
using Enums::MessageSource;
using Enums::ProvisioningState;
using Utils::Logger;
using Utils::Translate;

namespace {

Logger& log() { return Logger::getInstance(); }

[[noreturn]] void invalidConnection(const std::string& p, const std::string& states, MessageSource source)
{
    log().error(p + "Invalid MessagingConnection State: " + states + ", message source = " +
                Translate::MessageSourceToString(source));
    throw std::logic_error("Invalid MessagingConnection State");
}

Data::KrMail findMail(const std::string& p, const std::string& messageId)
{
    const Data::KrMail mail = Db::DbManager::getInstance()->getMailByMid(messageId);
    if (!mail.hasMessageId()) {
        log().error(p + "id = " + messageId + ", mail = Not Found");
        throw std::logic_error("MessageId Not Found [" + messageId + "]");
    }
    log().debug(p + "id = " + messageId + ", mail = " + mail.toString());
    return mail;
}

// A file of the attachment store on disk: its name, with ".enc" while the store holds a key.
std::string storedFile(const std::string& directory, const std::string& name)
{
    const std::string path = Korvel::Shared::joinPath(directory, name);
    return Db::DbManager::getInstance()->hasCryptoKey()
        ? path + Korvel::Shared::CryptoUtils::GetEncryptedFileExtension()
        : path;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Messages

std::future<std::vector<Data::KrMessage>>
KrMessagingClient::getMessagesForConversationAsync(const std::string& conversationId,
                                                   std::uint64_t notBeforeTimestampSec,
                                                   std::uint64_t notAfterTimestampSec,
                                                   Enums::TimestampType timestampType,
                                                   Enums::OrderByType orderByType, std::int32_t limit)
{
    const std::string p = "KrMessagingClient::getMessagesForConversationAsync: ";
    log().infoWithVersion(p + "conversationId = " + conversationId + ", notBeforeTimestampSec = " +
                          std::to_string(notBeforeTimestampSec) + ", notAfterTimestampSec = " +
                          std::to_string(notAfterTimestampSec) + ", timestampType = " +
                          Translate::TimestampTypeToString(timestampType) + ", orderByType = " +
                          Translate::OrderByTypeToString(orderByType) + ", limit = " + std::to_string(limit));
    checkClientState("getMessagesForConversationAsync");
    checkIdPrefix(p, conversationId, "C_", "ConversationId");
    return startTask("getMessagesForConversationAsync", [=] {
        const std::vector<Data::KrMail> rows = Db::DbManager::getInstance()->getMailForConvByTime(
            conversationId, notBeforeTimestampSec, notAfterTimestampSec, timestampType, orderByType, 0);
        // Ties are judged by the update time, whichever time orders the rows.
        const std::vector<Data::KrMessage> ret = takeWithTies<Data::KrMessage>(
            rows, limit, [](const Data::KrMail& row) { return row.getUpdateTimeSecs(); },
            [&](const Data::KrMail& row) { return row.toKrMessage(conversationId); });
        log().infoWithVersion(p + "ret = " + MessagingUtils::JoinMessages(ret, ","));
        return ret;
    });
}

std::future<bool> KrMessagingClient::deleteMessageAsync(const std::string& messageId)
{
    const std::string p = "KrMessagingClient::deleteMessageAsync: ";
    log().infoWithVersion(p + "messageId = " + messageId);
    const ConnectionFlags flags = checkStoreAndConnection("deleteMessageAsync");
    checkIdPrefix(p, messageId, "M_", "MessageId");
    return startTask("deleteMessageAsync", [this, messageId, flags] { return deleteMessageTask(messageId, flags); });
}

bool KrMessagingClient::deleteMessageTask(const std::string& messageId, const ConnectionFlags& flags)
{
    const std::string p = "KrMessagingClient::deleteMessageAsync: ";
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrMail mail = findMail(p, messageId);

    // What follows the mark is settled first: a row is marked only when its server command is queued
    // or its local delete follows.
    enum class Action { ImapDelete, CloudDelete, LocalDelete } action;
    const MessageSource source = MessagingUtils::GetMessageSourceStore(mail.getMessageSource());
    if (source == MessageSource::MSA) {
        if (flags.msaValidToUse)
            action = mail.getUid() != 0 ? Action::ImapDelete : Action::LocalDelete;
        else if (flags.msaValid)
            action = Action::LocalDelete;
        else
            invalidConnection(p, msaStateLine(flags), source);
    } else {
        if (!flags.nimValid)
            invalidConnection(p, nimStateLine(flags), source);
        action = mail.getMessageId().rfind("XEV", 0) == 0 ? Action::LocalDelete : Action::CloudDelete;
    }

    const bool marked = db->markMailDeletedByMid(messageId, true);
    if (marked) {
        switch (action) {
        case Action::ImapDelete:
            Imap::ImapConnectionManager::getInstance()->sendDeleteMessage(std::to_string(mail.getUid()));
            break;
        case Action::CloudDelete:
            Nim::NimMqttConnectionManager::getInstance()->sendMsgDelete({mail.getMessageId()});
            break;
        case Action::LocalDelete:
            deleteLocalMail(messageId);
            break;
        }
    }
    log().infoWithVersion(p + "ret = " + flag(marked));
    return marked;
}

std::future<bool> KrMessagingClient::markMessageReadAsync(const std::string& messageId)
{
    const std::string p = "KrMessagingClient::markMessageReadAsync: ";
    log().infoWithVersion(p + "messageId = " + messageId);
    checkClientState("markMessageReadAsync");
    // Only the provisioning is required here; the IMAP connection decides in the task.
    const ConnectionFlags flags = connectionFlags();
    log().debug(p + msaStateLine(flags));
    const ProvisioningState provisioning = currentProvisioningState();
    const bool provisioned = provisioning == ProvisioningState::Provisioned;
    log().debug(p + "provisioningState = " + Translate::ProvisioningStateToString(provisioning) +
                ", provisioningStateValid = " + flag(provisioned));
    if (!provisioned) {
        log().error(p + "Invalid Provisioning State: provisioningState = " +
                    Translate::ProvisioningStateToString(provisioning));
        throw std::logic_error("Invalid Provisioning State");
    }
    checkIdPrefix(p, messageId, "M_", "MessageId");
    return startTask("markMessageReadAsync", [this, messageId, flags] { return markMessageReadTask(messageId, flags); });
}

bool KrMessagingClient::markMessageReadTask(const std::string& messageId, const ConnectionFlags& flags)
{
    const std::string p = "KrMessagingClient::markMessageReadAsync: ";
    const Data::KrMail mail = findMail(p, messageId);
    log().debug(p + "krMail = " + mail.toString());
    const MessageSource source = MessagingUtils::GetMessageSourceStore(mail.getMessageSource());
    if (source == MessageSource::NIM)
        throw std::logic_error("Invalid Action: Read status for NIM source message is not supported");
    if (flags.msaValidToUse)
        Imap::ImapConnectionManager::getInstance()->sendMarkMessageRead(std::to_string(mail.getUid()), messageId);
    else if (flags.msaValid)
        markReadLocalMail(mail);
    else
        invalidConnection(p, msaStateLine(flags), source);
    log().infoWithVersion(p + "ret = 1");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Attachments

std::future<Data::KrAttachment> KrMessagingClient::getAttachmentAsync(const std::string& attachmentId)
{
    const std::string p = "KrMessagingClient::getAttachmentAsync: ";
    log().infoWithVersion(p + "attachmentId = " + attachmentId);
    checkClientState("getAttachmentAsync");
    checkIdPrefix(p, attachmentId, "A_", "AttachmentId");
    return startTask("getAttachmentAsync", [p, attachmentId] {
        const Data::KrAttach row = Db::DbManager::getInstance()->getAttachById(attachmentId);
        if (!row.isValid(true)) {
            log().error(p + "AttachmentId Not Found [" + attachmentId + "]");
            throw std::logic_error("AttachmentId Not Found [" + attachmentId + "]");
        }
        Data::KrAttachment ret = row.toKrAttachment();
        log().infoWithVersion(p + "ret = " + ret.toString());
        return ret;
    });
}

std::future<std::vector<std::uint8_t>> KrMessagingClient::getAttachmentContentAsync(const std::string& attachmentId)
{
    const std::string p = "KrMessagingClient::getAttachmentContentAsync: ";
    log().infoWithVersion(p + "attachmentId = " + attachmentId);
    checkClientState("getAttachmentContentAsync");
    checkIdPrefix(p, attachmentId, "A_", "AttachmentId");
    return startTask("getAttachmentContentAsync", [this, attachmentId] {
        return attachmentContentTask("getAttachmentContentAsync", attachmentId, false);
    });
}

std::future<std::vector<std::uint8_t>>
KrMessagingClient::getAttachmentThumbnailContentAsync(const std::string& attachmentId)
{
    const std::string p = "KrMessagingClient::getAttachmentThumbnailContentAsync: ";
    log().infoWithVersion(p + "attachmentId = " + attachmentId);
    checkClientState("getAttachmentThumbnailContentAsync");
    checkIdPrefix(p, attachmentId, "A_", "AttachmentId");
    return startTask("getAttachmentThumbnailContentAsync", [this, attachmentId] {
        return attachmentContentTask("getAttachmentThumbnailContentAsync", attachmentId, true);
    });
}

std::vector<std::uint8_t> KrMessagingClient::attachmentContentTask(const std::string& operation,
                                                                   const std::string& attachmentId, bool thumbnail)
{
    const std::string p = "KrMessagingClient::" + operation + ": ";
    const std::string what = thumbnail ? "Attachment Thumbnail" : "Attachment";
    const std::string failure =
        thumbnail ? "Exception while processing attachment thumbnail: " : "Exception while processing attachment: ";
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrAttach row = db->getAttachById(attachmentId);
    if (!row.hasId()) {
        log().error(p + "AttachmentId Not Found [" + attachmentId + "]");
        throw std::invalid_argument("AttachmentId Not Found [" + attachmentId + "]");
    }
    log().debug(p + "id = " + attachmentId + ", attachment = " + row.toString());
    const std::string& directory = thumbnail ? row.getThumbnailPath() : row.getPath();
    const std::string& name = thumbnail ? row.getThumbnailFilename() : row.getFilename();
    if (name.empty()) {
        log().error(p + what + " Not Valid [" + attachmentId + "]");
        throw std::invalid_argument(what + " Not Valid [" + attachmentId + "]");
    }
    std::vector<std::uint8_t> content;
    try {
        content = db->readAttachFile(directory, name);
    } catch (const std::exception& e) {
        // The crypto layer's failures (wrong key, damaged file) and the file system's.
        log().error(p + failure + e.what());
        throw std::logic_error(failure + e.what());
    }
    if (content.empty()) {
        const std::string path = Korvel::Shared::joinPath(directory, name);
        log().error(p + what + " Not Found [" + path + "]");
        throw std::logic_error(what + " Not Found [" + path + "]");
    }
    log().infoWithVersion(p + "ret size = " + std::to_string(content.size()));
    return content;
}

std::future<bool> KrMessagingClient::storeAttachmentThumbnailAsync(const std::string& attachmentId,
                                                                   const AttachmentDescription& thumbnail)
{
    const std::string p = "KrMessagingClient::storeAttachmentThumbnailAsync: ";
    log().infoWithVersion(p + "attachmentId = " + attachmentId + ", thumbnailMap = " +
                          MessagingUtils::MapToString(thumbnail, ","));
    checkClientState("storeAttachmentThumbnailAsync");
    checkIdPrefix(p, attachmentId, "A_", "AttachmentId");
    return startTask("storeAttachmentThumbnailAsync", [this, attachmentId, thumbnail] {
        return storeAttachmentThumbnailTask(attachmentId, thumbnail);
    });
}

bool KrMessagingClient::storeAttachmentThumbnailTask(const std::string& attachmentId,
                                                     const AttachmentDescription& thumbnail)
{
    const std::string p = "KrMessagingClient::storeAttachmentThumbnailAsync: ";
    Db::DbManager* db = Db::DbManager::getInstance();
    Data::KrAttach row = db->getAttachById(attachmentId);
    if (!row.hasId()) {
        log().error(p + "AttachmentId Not Found [" + attachmentId + "]");
        throw std::logic_error("AttachmentId Not Found [" + attachmentId + "]");
    }
    log().debug(p + "id = " + attachmentId + ", attachment = " + row.toString());
    Data::KrAttach fresh = helper->validateThumbnail(thumbnail);
    // Without a directory of its own the thumbnail would be written to the file system's root.
    if (attachmentDirectory.empty()) {
        log().error(p + "Attachment Directory Not Set");
        throw std::logic_error("Attachment Directory Not Set");
    }

    // The old thumbnail is kept aside under ".del" until the new one is in place. The names are
    // those on disk: with a key, the encrypted files.
    std::optional<std::string> oldFile;
    if (!row.getThumbnailContentType().empty() && !row.getThumbnailFilename().empty() &&
        !row.getThumbnailPath().empty()) {
        const std::string path = storedFile(row.getThumbnailPath(), row.getThumbnailFilename());
        try {
            if (Poco::File(path).exists()) {
                Poco::File(path).renameTo(path + ".del");
                oldFile = path;
            } else {
                log().warn(p + "existing thumbnail file not found: " + path);
            }
        } catch (const Poco::Exception& e) {
            log().error(p + "Exception while moving existing thumbnail file: " + e.displayText());
            throw std::logic_error("Exception while moving existing thumbnail file: " + e.displayText());
        }
    }
    auto restore = [&]() {
        if (!oldFile)
            return;
        try {
            Poco::File(*oldFile + ".del").renameTo(*oldFile);
        } catch (const Poco::Exception& e) {
            log().warn(p + "Exception while restoring existing thumbnail file: " + e.displayText());
        }
    };

    Data::KrMimePart part;
    part.setContentType(fresh.getThumbnailContentType());
    const std::string storedName = row.getId() + part.getFileName(true);
    const std::string target = storedFile(attachmentDirectory, storedName);
    // A copy that stopped half-way leaves no part of a file under the thumbnail's name.
    auto removePartial = [&]() {
        try {
            Poco::File file(target);
            if (file.exists() && file.isFile())
                file.remove();
        } catch (const Poco::Exception& e) {
            log().warn(p + "Exception while removing incomplete thumbnail file: " + e.displayText());
        }
    };
    if (beforeAttachmentCopy)
        beforeAttachmentCopy(fresh);
    bool copied = false;
    try {
        copied = db->copyAttachFile(fresh.getThumbnailPath(), fresh.getThumbnailFilename(), attachmentDirectory,
                                    storedName);
    } catch (const std::exception& e) {
        // The file system's errors and the crypto layer's.
        removePartial();
        restore();
        log().error(p + "Exception while reading thumbnail file: " + e.what());
        throw std::logic_error(std::string("Exception while reading thumbnail file: ") + e.what());
    }

    bool ret = false;
    if (copied) {
        if (oldFile) {
            try {
                Poco::File(*oldFile + ".del").remove();
            } catch (const Poco::Exception& e) {
                log().warn(p + "Exception while deleting existing thumbnail file: " + e.displayText());
            }
        }
        row.setThumbnailContentType(fresh.getThumbnailContentType());
        row.setThumbnailFilename(storedName);
        row.setThumbnailPath(attachmentDirectory);
        row.setThumbnailSize(fresh.getThumbnailSize());
        const Db::MailUpdateResult result = db->addUpdateAttach(row);
        if (result.attachUpdated) {
            notifyMessageManagementAttachmentEvent(row.toKrAttachment(), MessageManagementType::Update, 0);
            ret = true;
        }
    } else {
        removePartial();
        restore();
    }
    log().infoWithVersion(p + "ret = " + flag(ret));
    return ret;
}

} // namespace KorvelMessaging
