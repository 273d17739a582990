// The client's connection operations, sending of messages and typing indications.

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/imap/XtypeManager.h"
#include "messaging/nim/MediaUtils.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttAgent.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Timestamp.h>

#include <optional>
#include <stdexcept>

namespace KorvelMessaging {

using Enums::MessagingConnectionInterface;
using Enums::MessagingConnectionState;
using Enums::MessagingConnectionType;
using Enums::ProvisioningState;
using Utils::Logger;
using Utils::Translate;

namespace {

Logger& log() { return Logger::getInstance(); }

const char* flag(bool value) { return value ? "1" : "0"; }

std::string stateText(MessagingConnectionState state) { return Translate::MessagingConnectionStateToString(state); }

// Storage types as GetMessageStorageType gives them.
constexpr int MsaStorage = 1;
constexpr int NimStorage = 2;

// One message of a send: its row and, when it carries one, its attachment row.
struct Outgoing {
    Data::KrMail mail;
    std::optional<Data::KrAttach> attach;
    // The files copied into the attachment directory for it, full paths as written.
    std::vector<std::string> copies;
};

void removeCopies(std::vector<Outgoing>::iterator from, std::vector<Outgoing>::iterator to)
{
    for (auto it = from; it != to; ++it) {
        for (const std::string& path : it->copies) {
            try {
                Poco::File(path).remove();
            } catch (const Poco::Exception& e) {
                log().warn("KrMessagingClient::sendMessageInternal: copied file not removed: " + path + ": " +
                           e.displayText());
            }
        }
        it->copies.clear();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Connection

std::pair<MessagingConnectionState, MessagingConnectionState> KrMessagingClient::connectionStates()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return {msaMessagingConnectionState, nimMessagingConnectionState};
}

void KrMessagingClient::messagingConnect()
{
    const std::string p = "KrMessagingClient::messagingConnect: ";
    log().infoWithVersion("KrMessagingClient::messagingConnect:");
    checkClientState("messagingConnect");
    if (currentProvisioningState() != ProvisioningState::Provisioned) {
        log().error(p + "Invalid Provisioning State");
        throw std::logic_error("Invalid Provisioning State");
    }

    const auto [msa, nim] = connectionStates();
    const bool msaIdle = msa == MessagingConnectionState::Disconnected ||
                         msa == MessagingConnectionState::DisconnectError;
    const bool msaValid = msaIdle || msa == MessagingConnectionState::NotActive;
    const bool nimValid = nim == MessagingConnectionState::Disconnected ||
                          nim == MessagingConnectionState::DisconnectError;
    log().debug(p + "msaMessagingConnectionState = " + stateText(msa) + ", nimMessagingConnectionState = " +
                stateText(nim) + ", msaMessagingConnectStateValid = " + flag(msaValid) +
                ", nimMessagingConnectStateValid = " + flag(nimValid));

    // After a move to the cloud store the IMAP store is still synchronised for a while.
    const bool startImap = msa != MessagingConnectionState::NotActive &&
                           (!MessagingUtils::IsNimStorage() || MessagingUtils::StillSyncMsaStorage());
    log().debug(p + "startImap = " + flag(startImap));

    auto raise = [this](MessagingConnectionType type, MessagingConnectionInterface connectionInterface,
                        MessagingConnectionState state) {
        notifyMessagingConnectionEvent(type, connectionInterface, state, "", "", 0,
                                       Enums::MessagingConnectionCode::Ok);
    };

    Imap::ImapConnectionManager* imap = Imap::ImapConnectionManager::getInstance();
    if (msaValid && msaIdle) {
        if (startImap) {
            raise(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                  MessagingConnectionState::Connecting);
            const Qro::QroConfig config = account();
            imap->init(config.getMdn(), config.getLoginToken());
            imap->startAllConnections();
        } else {
            raise(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP,
                  MessagingConnectionState::NotActive);
        }
    } else if (msa == MessagingConnectionState::Connected && startImap) {
        imap->startAllConnections();
    }

    if (nimValid)
        raise(MessagingConnectionType::NIM, MessagingConnectionInterface::MQTT, MessagingConnectionState::Connecting);
    if (nimValid || nim == MessagingConnectionState::Connected) {
        Nim::NimConnectionManager::getInstance()->startAllConnections();
        Nim::NimMqttConnectionManager::getInstance()->startAllConnections();
    }
    log().infoWithVersion("KrMessagingClient::messagingConnect: ret");
}

void KrMessagingClient::messagingDisconnect()
{
    log().infoWithVersion("KrMessagingClient::messagingDisconnect:");
    checkClientState("messagingDisconnect");
    messagingDisconnectInternal(false);
    log().infoWithVersion("KrMessagingClient::messagingDisconnect: ret");
}

void KrMessagingClient::messagingDisconnectInternal(bool quiet)
{
    Imap::ImapConnectionManager* imap = Imap::ImapConnectionManager::existingInstance();
    Nim::NimConnectionManager* nim = Nim::NimConnectionManager::existingInstance();
    Nim::NimMqttConnectionManager* mqtt = Nim::NimMqttConnectionManager::existingInstance();
    const bool imapRuns = imap && imap->isConnectionsStarted();
    const bool nimRuns = nim && nim->isConnectionsStarted();
    const bool mqttRuns = mqtt && mqtt->isConnectionsStarted();
    const bool spawnThread = !quiet;
    if (currentProvisioningState() != ProvisioningState::Provisioned) {
        if (!imapRuns && !nimRuns && !mqttRuns) {
            if (quiet)
                return;
            log().error("KrMessagingClient::messagingDisconnect: Invalid Provisioning State");
            throw std::logic_error("Invalid Provisioning State");
        }
        // The line is no longer provisioned, but what was started still runs: it stops all the same.
        log().info("KrMessagingClient::messagingDisconnect: line not provisioned, stopping the started connections");
        if (imapRuns)
            imap->stopAllConnections(spawnThread);
        if (nimRuns)
            nim->stopAllConnections(spawnThread);
        if (mqttRuns)
            mqtt->stopAllConnections(spawnThread);
        return;
    }
    if (imapRuns || connectionStates().first != MessagingConnectionState::NotActive)
        Imap::ImapConnectionManager::getInstance()->stopAllConnections(spawnThread);
    Nim::NimConnectionManager::getInstance()->stopAllConnections(spawnThread);
    Nim::NimMqttConnectionManager::getInstance()->stopAllConnections(spawnThread);
}

void KrMessagingClient::stopConnectionsBeforeReset(const std::string& operation)
{
    Imap::ImapConnectionManager* imap = Imap::ImapConnectionManager::existingInstance();
    Nim::NimConnectionManager* nim = Nim::NimConnectionManager::existingInstance();
    Nim::NimMqttConnectionManager* mqtt = Nim::NimMqttConnectionManager::existingInstance();
    // A stop under way on a thread of its own ends first; what still runs then stops here.
    if (imap)
        imap->waitForSpawnedStops();
    if (nim)
        nim->waitForSpawnedStops();
    if (mqtt)
        mqtt->waitForSpawnedStops();
    const bool imapRuns = imap && imap->isConnectionsStarted();
    const bool nimRuns = nim && nim->isConnectionsStarted();
    const bool mqttRuns = mqtt && mqtt->isConnectionsStarted();
    if (!imapRuns && !nimRuns && !mqttRuns)
        return;
    log().info("KrMessagingClient::" + operation + ": stopping the connections before the store is reset");
    if (imapRuns)
        imap->stopAllConnections(false);
    if (nimRuns)
        nim->stopAllConnections(false);
    if (mqttRuns)
        mqtt->stopAllConnections(false);
}

MessagingConnectionState KrMessagingClient::getMessagingConnectionState(MessagingConnectionType type)
{
    const bool known = type == MessagingConnectionType::MSA || type == MessagingConnectionType::NIM;
    log().infoWithVersion("KrMessagingClient::getMessagingConnectionState: type = " +
                          (known ? Translate::MessagingConnectionTypeToString(type)
                                 : std::to_string(static_cast<int>(type))));
    const auto [msa, nim] = connectionStates();
    const MessagingConnectionState ret = type == MessagingConnectionType::MSA   ? msa
                                         : type == MessagingConnectionType::NIM ? nim
                                                                                : MessagingConnectionState::NotActive;
    log().infoWithVersion("KrMessagingClient::getMessagingConnectionState: ret = " + stateText(ret));
    return ret;
}

// ---------------------------------------------------------------------------------------------
// Sending

std::vector<std::string> KrMessagingClient::sendMessage(const std::string& messageText,
                                                        const std::vector<std::string>& recipients,
                                                        const std::string& subject,
                                                        const AttachmentDescriptions& attachments)
{
    log().infoWithVersion("KrMessagingClient::sendMessage: messageText = " + messageText + ", recipients = " +
                          MessagingUtils::Join(recipients, ",") + ", subject = " + subject + ", attachments = " +
                          MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal(messageText, recipients, &subject, &attachments);
}

std::vector<std::string> KrMessagingClient::sendMessage(const std::string& messageText,
                                                        const std::vector<std::string>& recipients,
                                                        const AttachmentDescriptions& attachments)
{
    log().infoWithVersion("KrMessagingClient::sendMessage: messageText = " + messageText + ", recipients = " +
                          MessagingUtils::Join(recipients, ",") + ", attachments = " +
                          MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal(messageText, recipients, nullptr, &attachments);
}

std::vector<std::string> KrMessagingClient::sendMessage(const std::vector<std::string>& recipients,
                                                        const AttachmentDescriptions& attachments)
{
    log().infoWithVersion("KrMessagingClient::sendMessage: recipients = " + MessagingUtils::Join(recipients, ",") +
                          ", attachments = " + MessagingUtils::MapListToString(attachments, ","));
    return sendMessageInternal("", recipients, nullptr, &attachments);
}

std::string KrMessagingClient::sendMessage(const std::string& messageText, const std::vector<std::string>& recipients,
                                           const std::string& subject)
{
    log().infoWithVersion("KrMessagingClient::sendMessage: messageText = " + messageText + ", recipients = " +
                          MessagingUtils::Join(recipients, ",") + ", subject = " + subject);
    const std::vector<std::string> mids = sendMessageInternal(messageText, recipients, &subject, nullptr);
    return mids.empty() ? std::string() : mids.front();
}

std::string KrMessagingClient::sendMessage(const std::string& messageText, const std::vector<std::string>& recipients)
{
    log().infoWithVersion("KrMessagingClient::sendMessage: messageText = " + messageText + ", recipients = " +
                          MessagingUtils::Join(recipients, ","));
    const std::vector<std::string> mids = sendMessageInternal(messageText, recipients, nullptr, nullptr);
    return mids.empty() ? std::string() : mids.front();
}

std::vector<std::string> KrMessagingClient::sendMessageInternal(const std::string& messageText,
                                                                const std::vector<std::string>& recipients,
                                                                const std::string* subject,
                                                                const AttachmentDescriptions* attachments)
{
    const std::string p = "KrMessagingClient::sendMessageInternal: ";
    checkClientState("sendMessage");

    // Checks; nothing is stored when one fails.
    int storageType = MessagingUtils::GetMessageStorageType();
    if (storageType == 0)
        storageType = MsaStorage;
    const bool nimStorage = storageType == NimStorage;
    const auto [msa, nim] = connectionStates();
    const bool msaValid = nimStorage || msa == MessagingConnectionState::Connected ||
                          msa == MessagingConnectionState::NotActive;
    const bool nimValid = !nimStorage || nim == MessagingConnectionState::Connected;
    const std::string states = ", msaMessagingConnectionState = " + stateText(msa) +
                               ", nimMessagingConnectionState = " + stateText(nim) +
                               ", msaMessagingConnectStateValid = " + flag(msaValid) +
                               ", nimMessagingConnectStateValid = " + flag(nimValid);
    log().debug(p + "qroMsgStorageType = " + MessagingUtils::MessageStorageTypeToString(storageType) + states);
    // A line that is down (or still connecting) keeps the message: it is stored and goes when the
    // line is up. Only a line that was never provisioned refuses it.
    const ProvisioningState provisioning = currentProvisioningState();
    if (provisioning != ProvisioningState::Provisioned) {
        log().error(p + "Invalid Provisioning/MessagingConnection State: provisioningState = " +
                    Translate::ProvisioningStateToString(provisioning) + states);
        throw std::logic_error("Invalid Provisioning/MessagingConnection State");
    }
    if (messageText.empty() && !attachments) {
        log().error(p + "At least one of [MessageText or Attachments] must be specified");
        throw std::invalid_argument("At least one of [MessageText or Attachments] must be specified");
    }
    const Qro::QroConfig config = account();
    const KrMessagingClientBase::ValidatedRecipients valid = helper->validateRecipients(config.getMdn(), recipients);
    std::vector<Data::KrAttach> rows = helper->validateAttachment(attachments);
    // Without a directory of its own an attachment would be written to the file system's root.
    if (!rows.empty() && attachmentDirectory.empty()) {
        log().error(p + "Attachment Directory Not Set");
        throw std::logic_error("Attachment Directory Not Set");
    }

    // The messages, in memory: the text carries the first attachment, every further attachment
    // goes as a message of its own.
    const int64_t now = Poco::Timestamp().epochTime();
    auto newMail = [&]() {
        Data::KrMail mail;
        mail.setMid(MessagingUtils::GenerateMessageId(now));
        mail.setMessageId(nimStorage ? MessagingUtils::GenerateXevId(now) : MessagingUtils::GenerateKrmId());
        mail.setMailFrom(config.getMdn());
        mail.setMailTo(MessagingUtils::Join(valid.recipients, ","));
        mail.setParticipants(MessagingUtils::NormalizeRecipientList(MessagingUtils::Join(valid.participants, ";")));
        mail.setInitialTimeSecs(static_cast<uint64_t>(now));
        mail.setUpdateTimeSecs(static_cast<uint64_t>(now));
        mail.setSendState(std::to_string(static_cast<int>(Enums::SendMessageState::Sending)));
        mail.setDeliveryStatus(MessagingUtils::JoinIntValues(valid.statuses, ","));
        mail.setRead(true);
        mail.setMessageSource(std::to_string(static_cast<int>(nimStorage ? Enums::NimMessageSource::MQTT
                                                                          : Enums::NimMessageSource::IMAP)));
        return mail;
    };
    std::vector<Outgoing> messages;
    if (!messageText.empty()) {
        Outgoing text{newMail(), std::nullopt, {}};
        text.mail.setBody(messageText);
        if (!nimStorage && subject)
            text.mail.setSubject(*subject);
        messages.push_back(std::move(text));
    }
    for (Data::KrAttach& row : rows) {
        log().debug(p + "processing attachment = " + row.toString());
        const bool withText = !messageText.empty() && !messages.front().attach;
        if (!withText)
            messages.push_back(Outgoing{newMail(), std::nullopt, {}});
        Outgoing& carrier = withText ? messages.front() : messages.back();
        carrier.mail.setAttachments(row.getId());
        row.setMessageId(carrier.mail.getMid());
        carrier.attach = row;
    }

    // Every file is copied before any row is stored: a copy that fails leaves nothing behind.
    Db::DbManager* db = Db::DbManager::getInstance();
    const std::string encryptedSuffix = db->hasCryptoKey() ? Korvel::Shared::CryptoUtils::GetEncryptedFileExtension()
                                                           : std::string();
    auto copyFile = [&](Outgoing& message, const std::string& directory, const std::string& name,
                        const std::string& localName, const char* kind) {
        const std::string failure = std::string("Exception while reading ") + kind + " file: ";
        bool copied = false;
        try {
            copied = db->copyAttachFile(directory, name, attachmentDirectory, localName);
        } catch (const Poco::Exception& e) {
            log().error(p + failure + e.displayText());
            throw std::logic_error(failure + e.displayText());
        }
        if (!copied) {
            log().error(p + failure + "file does not exist");
            throw std::logic_error(failure + "file does not exist");
        }
        message.copies.push_back(Korvel::Shared::joinPath(attachmentDirectory, localName) + encryptedSuffix);
    };
    try {
        for (Outgoing& message : messages) {
            if (!message.attach)
                continue;
            Data::KrAttach& row = *message.attach;
            if (beforeAttachmentCopy)
                beforeAttachmentCopy(row);
            const std::string& contentType = row.getContentType();
            Data::KrMimePart part;
            part.setContentType(contentType);
            const std::string localName =
                row.getId() + (nimStorage ? Utils::MediaUtils::getFileName(contentType, false) : part.getFileName(false));
            copyFile(message, row.getPath(), row.getFilename(), localName, "attachment");
            row.setPath(attachmentDirectory);
            row.setFilename(localName);
            if (!row.getThumbnailContentType().empty() && !row.getThumbnailFilename().empty() &&
                !row.getThumbnailPath().empty()) {
                // Named after its own type, so it never takes the name of the content file.
                Data::KrMimePart thumbnailPart;
                thumbnailPart.setContentType(row.getThumbnailContentType());
                const std::string thumbName =
                    row.getId() + (nimStorage ? Utils::MediaUtils::getFileName(row.getThumbnailContentType(), true)
                                              : thumbnailPart.getFileName(true));
                copyFile(message, row.getThumbnailPath(), row.getThumbnailFilename(), thumbName, "thumbnail");
                row.setThumbnailPath(attachmentDirectory);
                row.setThumbnailFilename(thumbName);
            }
        }
    } catch (...) {
        removeCopies(messages.begin(), messages.end());
        throw;
    }

    // Stored, announced and queued, one message after the other.
    std::vector<std::string> mids;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        const Data::KrMail& mail = it->mail;
        log().debug(p + "processing mail = " + mail.toString());
        {
            // Known as this client's before its row exists: the first connection's look for the
            // sends an earlier run left never takes it for one of them.
            std::lock_guard<std::mutex> lock(heldMutex);
            ownSends.insert(mail.getMid());
        }
        const Db::MailUpdateResult result = db->addUpdateMail(mail, "");
        log().debug(p + "mail added = " + flag(result.mailAdded) + ", conv added = " + flag(result.convAdded) +
                    ", conv updated = " + flag(result.convUpdated));
        if (!result.mailAdded) {
            // Messages before this one stay stored and queued; the files of the others go.
            removeCopies(it, messages.end());
            log().error(p + "Unable to send message");
            throw std::logic_error("Unable to send message");
        }
        const std::string& mid = mail.getMid();
        mids.push_back(mid);
        notifySendMessageEvent(mid, Enums::SendMessageState::Sending);
        const Data::KrConversation conversation = result.conv.toKrConversation();
        const Data::KrMessage message = result.mail.toKrMessage(conversation.getId());

        bool attachNotStored = false;
        std::optional<Data::KrAttach> heldAttach;
        if (it->attach) {
            const Data::KrAttach& row = *it->attach;
            log().debug(p + "processing mail attachment = " + row.toString());
            const Db::MailUpdateResult attach = db->addUpdateAttach(row);
            if (attach.attachAdded) {
                notifyMessageManagementAttachmentEvent(row.toKrAttachment(), Enums::MessageManagementType::Add, 0);
                heldAttach = row;
            } else {
                // Without its row the attachment goes nowhere: the message fails, and its copies
                // (which no row names) are removed.
                log().error(p + "attachment row not stored, mid = " + mid);
                attachNotStored = true;
                removeCopies(it, std::next(it));
            }
        }
        if (result.convAdded)
            notifyMessageManagementConversationEvent(conversation, Enums::MessageManagementType::Add);
        if (result.convUpdated)
            notifyMessageManagementConversationEvent(conversation, Enums::MessageManagementType::Update);
        notifyMessageManagementMessageEvent(message, Enums::MessageManagementType::Add);
        // No upload URL, no upload: the message is not sent, and the host is told so.
        if (attachNotStored)
            Nim::NimMqttAgent::failSend("", mid, "Unable to store attachment");
        if (heldAttach || !it->attach)
            sendOrHold(HeldSend{mid, heldAttach, nimStorage});
    }
    log().info("KrMessagingClient::sendMessage: ret = " + MessagingUtils::Join(mids, ","));
    return mids;
}

void KrMessagingClient::sendOrHold(HeldSend send)
{
    {
        // The state is read and the message kept under one lock, so a line that comes up meanwhile
        // either is seen here or finds the message kept. The send itself goes out of the lock: the
        // transports take locks of their own, and their callbacks come to sendHeld holding them.
        std::lock_guard<std::mutex> lock(heldMutex);
        const auto [msa, nim] = connectionStates();
        const bool lineUp = send.nimStorage ? nim == MessagingConnectionState::Connected
                                            : msa == MessagingConnectionState::Connected
                                                  || msa == MessagingConnectionState::NotActive;
        if (!lineUp) {
            log().info("KrMessagingClient::sendMessage: the line is down, the message is kept until it is up, mid = " +
                       send.mid);
            heldSends.push_back(std::move(send));
            return;
        }
    }
    dispatchSend(send);
}

void KrMessagingClient::dispatchSend(const HeldSend& send)
{
    if (send.attach) {
        if (send.nimStorage) {
            if (!Nim::NimConnectionManager::getInstance()->submitUploadUrlCommand(send.mid, *send.attach))
                // No upload URL, no upload: the message is not sent, and the host is told so.
                Nim::NimMqttAgent::failSend("", send.mid, "Unable to upload attachment");
        } else {
            Imap::ImapConnectionManager::getInstance()->sendOutgoingMms(send.mid, send.attach->getId(),
                                                                        send.mayBeOnStore);
        }
    } else if (send.nimStorage) {
        Nim::NimMqttConnectionManager::getInstance()->sendSms(send.mid);
    } else {
        Imap::ImapConnectionManager::getInstance()->sendMessage(send.mid, send.mayBeOnStore);
    }
}

void KrMessagingClient::sendHeld(Enums::MessagingConnectionType type)
{
    // Taken from the kept list under its lock, sent out of it (see sendOrHold): each kept message
    // is taken once, so it goes once.
    const bool nim = type == Enums::MessagingConnectionType::NIM;
    std::vector<HeldSend> due = takeUnfinishedSends(nim);
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (heldSends.empty() && due.empty())
            return;
        std::vector<HeldSend> kept;
        for (HeldSend& send : heldSends)
            (send.nimStorage == nim ? due : kept).push_back(std::move(send));
        heldSends = std::move(kept);
    }
    for (const HeldSend& send : due) {
        log().info("KrMessagingClient::sendMessage: the line is up, sending the kept message, mid = " + send.mid);
        dispatchSend(send);
    }
}

std::vector<KrMessagingClient::HeldSend> KrMessagingClient::takeUnfinishedSends(bool nimStorage)
{
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (unfinishedTaken[nimStorage])
            return {};
        unfinishedTaken[nimStorage] = true;
    }
    const int source = static_cast<int>(nimStorage ? Enums::NimMessageSource::MQTT : Enums::NimMessageSource::IMAP);
    Db::DbManager* db = Db::DbManager::getInstance();
    std::vector<HeldSend> sends;
    for (const Data::KrMail& row : db->getMailInSendingState()) {
        if (row.getMessageSource() != source)
            continue;
        {
            std::lock_guard<std::mutex> lock(heldMutex);
            if (ownSends.count(row.getMid()))
                continue;
        }
        // The broker took it before the end of that run: it waits for the store's receipt.
        if (nimStorage && db->isMailPublished(row.getMessageId()))
            continue;
        HeldSend send{row.getMid(), std::nullopt, nimStorage, true};
        const std::string aid = row.getAttachments();
        if (!aid.empty()) {
            const Data::KrAttach attach = db->getAttachById(aid);
            if (!attach.hasId()) {
                Nim::NimMqttAgent::failSend("", row.getMid(), "Unable to store attachment");
                continue;
            }
            send.attach = attach;
        }
        log().info("KrMessagingClient::sendMessage: a message an earlier run did not finish sending is sent, mid = " +
                   row.getMid());
        sends.push_back(std::move(send));
    }
    return sends;
}

std::future<Enums::SendMessageState> KrMessagingClient::getSendMessageStateAsync(const std::string& messageId)
{
    const std::string p = "KrMessagingClient::getSendMessageStateAsync: ";
    log().infoWithVersion(p + "messageId = " + messageId);
    checkClientState("getSendMessageStateAsync");
    if (messageId.rfind("M_", 0) != 0) {
        log().error(p + "MessageId Invalid [" + messageId + "]");
        throw std::invalid_argument("MessageId Invalid [" + messageId + "]");
    }
    TaskToken token = beginTask("getSendMessageStateAsync");
    return std::async(std::launch::async, [p, messageId, token = std::move(token)]() mutable {
        // Given back when the work ends, not when the host drops its future.
        TaskToken held(std::move(token));
        const Data::KrMail row = Db::DbManager::getInstance()->getMailByMid(messageId);
        const Enums::SendMessageState state =
            row.hasMessageId() ? row.getSendState() : Enums::SendMessageState::Unknown;
        log().info(p + "ret = " + Translate::SendMessageStateToString(state));
        return state;
    });
}

// ---------------------------------------------------------------------------------------------
// Typing

std::future<bool> KrMessagingClient::sendTypingStartedAsync(const std::string& conversationId)
{
    log().infoWithVersion("KrMessagingClient::sendTypingStartedAsync: conversationId = " + conversationId);
    checkClientState("sendTypingStartedAsync");
    return sendTypingInternal(conversationId, Enums::EndpointEventType::Started);
}

std::future<bool> KrMessagingClient::sendTypingStoppedAsync(const std::string& conversationId)
{
    log().infoWithVersion("KrMessagingClient::sendTypingStoppedAsync: sendTypingStopped = " + conversationId);
    checkClientState("sendTypingStoppedAsync");
    return sendTypingInternal(conversationId, Enums::EndpointEventType::Stopped);
}

std::future<bool> KrMessagingClient::sendTypingInternal(const std::string& conversationId,
                                                        Enums::EndpointEventType type)
{
    const std::string p = "KrMessagingClient::sendTypingInternal: ";
    const MessagingConnectionState msa = connectionStates().first;
    const bool msaOk = msa == MessagingConnectionState::Connected;
    log().debug(p + "msaMessagingConnectionState = " + stateText(msa) + ", msaMessagingConnectStateValidToUse = " +
                flag(msaOk));
    const ProvisioningState provisioning = currentProvisioningState();
    const bool provOk = provisioning == ProvisioningState::Provisioned;
    log().debug(p + "provisioningState = " + Translate::ProvisioningStateToString(provisioning) +
                ", provisioningStateValid = " + flag(provOk));
    if (!provOk || !msaOk) {
        const std::string what = provOk ? "MessagingConnection" : msaOk ? "Provisioning" : "Provisioning/MessagingConnection";
        log().error(p + "Invalid " + what + " State: provisioningState = " +
                    Translate::ProvisioningStateToString(provisioning) + ", msaMessagingConnectionState = " +
                    stateText(msa) + ", msaMessagingConnectStateValidToUse = " + flag(msaOk));
        throw std::logic_error("Invalid " + what + " State");
    }
    if (conversationId.rfind("C_", 0) != 0) {
        log().error(p + "ConversationId Invalid [" + conversationId + "]");
        throw std::invalid_argument("ConversationId Invalid [" + conversationId + "]");
    }
    const std::string ownNumber = MessagingUtils::StripCountryCode(account().getMdn());
    TaskToken token = beginTask("sendTypingInternal");
    return std::async(std::launch::async, [p, conversationId, type, ownNumber, token = std::move(token)]() mutable {
        // Given back when the work ends, not when the host drops its future.
        TaskToken held(std::move(token));
        const Data::KrConv conv = Db::DbManager::getInstance()->getConvByCid(conversationId);
        if (!conv.isValid()) {
            log().error(p + "conv = Not Found");
            throw std::logic_error("ConversationId Not Found [" + conversationId + "]");
        }
        log().debug(p + "conv = " + conv.toString());
        const std::string others = MessagingUtils::RemoveFromList(ownNumber, conv.getParticipants());
        const bool ret = Imap::XtypeManager::getInstance()->sendXtypeCommand(others, type);
        log().info("KrMessagingClient::sendTyping" + Translate::EndpointEventTypeToString(type) +
                   "Async: ret = " + flag(ret));
        return ret;
    });
}

} // namespace KorvelMessaging
