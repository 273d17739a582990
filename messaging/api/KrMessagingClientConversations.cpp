// The client's operations on whole conversations: listing, unread counts, deleting and marking read,
// with the store-and-connection check and the local deletes and marks they share with the message
// operations.

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/KrMessagingClientOperations.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/imap/XtypeManager.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include <algorithm>
#include <stdexcept>

namespace KorvelMessaging {

using Enums::MessageManagementType;
using Enums::MessageSource;
using Enums::MessagingConnectionState;
using Enums::ProvisioningState;
using Utils::Logger;
using Utils::Translate;

namespace {

Logger& log() { return Logger::getInstance(); }

MessageSource storeOf(const Data::KrMail& mail) { return MessagingUtils::GetMessageSourceStore(mail.getMessageSource()); }

// A message the client sent through the cloud store before the store gave it an id of its own.
bool isProvisional(const Data::KrMail& mail) { return mail.getMessageId().rfind("XEV", 0) == 0; }

// The participants of a conversation as the IMAP conversation commands take them: ";" for a
// conversation with oneself.
std::string imapParticipants(const Data::KrConv& conv, const std::string& mdn)
{
    return conv.getParticipants() == mdn ? std::string(";") : conv.getParticipants();
}

// Whether every message's store has a usable connection; logs the outcome, and with logError the
// Error line naming the failing stores.
bool connectionPass(const std::string& p, const std::vector<Data::KrMail>& mails,
                    const KrMessagingClient::ConnectionFlags& flags, bool logError)
{
    bool msaOk = true;
    bool nimOk = true;
    for (const Data::KrMail& mail : mails) {
        if (storeOf(mail) == MessageSource::MSA)
            msaOk = msaOk && flags.msaValid;
        else
            nimOk = nimOk && flags.nimValid;
    }
    log().debug(p + "msaMessagingConnectionStateOk = " + flag(msaOk) + ", nimMessagingConnectionStateOk = " +
                flag(nimOk));
    if (msaOk && nimOk)
        return true;
    if (logError) {
        if (!msaOk)
            log().error(p + "Invalid MessagingConnection State: " + msaStateLine(flags) +
                        (nimOk ? std::string() : ", " + nimStateLine(flags)));
        else
            log().error(p + "Invalid MessagingConnection State: " + nimStateLine(flags));
    }
    return false;
}

void checkConversationId(const std::string& p, const std::string& id) { checkIdPrefix(p, id, "C_", "ConversationId"); }

// The stored conversation, logged as "id = <id>, conv = <row>"; a missing one is logged as
// "conv = Not Found" and refused with std::logic_error "ConversationId Not Found [id]".
Data::KrConv findConv(const std::string& p, const std::string& conversationId)
{
    const Data::KrConv conv = Db::DbManager::getInstance()->getConvByCid(conversationId);
    if (!conv.isValid()) {
        log().error(p + "id = " + conversationId + ", conv = Not Found");
        throw std::logic_error("ConversationId Not Found [" + conversationId + "]");
    }
    log().debug(p + "id = " + conversationId + ", conv = " + conv.toString());
    return conv;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Store-and-connection check

KrMessagingClient::ConnectionFlags KrMessagingClient::connectionFlags()
{
    ConnectionFlags flags;
    std::tie(flags.msa, flags.nim) = connectionStates();
    flags.msaValidToUse = flags.msa == MessagingConnectionState::Connected;
    flags.msaValid = flags.msaValidToUse || flags.msa == MessagingConnectionState::NotActive;
    flags.nimValid = flags.nim == MessagingConnectionState::Connected;
    return flags;
}

KrMessagingClient::ConnectionFlags KrMessagingClient::checkStoreAndConnection(const std::string& operation)
{
    checkClientState(operation);
    const std::string p = "KrMessagingClient::" + operation + ": ";
    const ConnectionFlags flags = connectionFlags();
    log().debug(p + "msaMessagingConnectionState = " + stateText(flags.msa) + ", nimMessagingConnectionState = " +
                stateText(flags.nim) + ", msaMessagingConnectStateValid = " + flag(flags.msaValid) +
                ", msaMessagingConnectStateValidToUse = " + flag(flags.msaValidToUse) +
                ", nimMessagingConnectStateValid = " + flag(flags.nimValid));
    const ProvisioningState provisioning = currentProvisioningState();
    const bool provisioned = provisioning == ProvisioningState::Provisioned;
    log().debug(p + "provisioningState = " + Translate::ProvisioningStateToString(provisioning) +
                ", provisioningStateValid = " + flag(provisioned));
    const bool connected = flags.msaValid || flags.nimValid;
    if (provisioned && connected)
        return flags;
    const std::string kind = provisioned ? "MessagingConnection"
                             : connected ? "Provisioning"
                                         : "Provisioning/MessagingConnection";
    log().error(p + "Invalid " + kind + " State: provisioningState = " +
                Translate::ProvisioningStateToString(provisioning) + ", msaMessagingConnectionState = " +
                stateText(flags.msa) + ", nimMessagingConnectionState = " + stateText(flags.nim) +
                ", msaMessagingConnectStateValid = " + flag(flags.msaValid) +
                ", nimMessagingConnectStateValid = " + flag(flags.nimValid));
    throw std::logic_error("Invalid " + kind + " State");
}

// ---------------------------------------------------------------------------------------------
// Listing and counting

std::future<std::vector<Data::KrConversation>>
KrMessagingClient::getConversationsAsync(std::uint64_t notBeforeTimestampSec, std::uint64_t notAfterTimestampSec,
                                         Enums::OrderByType orderByType, std::int32_t limit)
{
    const std::string p = "KrMessagingClient::getConversationsAsync: ";
    log().infoWithVersion(p + "notBeforeTimestampSec = " + std::to_string(notBeforeTimestampSec) +
                          ", notAfterTimestampSec = " + std::to_string(notAfterTimestampSec) +
                          ", orderByType = " + Translate::OrderByTypeToString(orderByType) +
                          ", limit = " + std::to_string(limit));
    checkClientState("getConversationsAsync");
    return startTask("getConversationsAsync", [=] {
        const std::vector<Data::KrConv> rows = Db::DbManager::getInstance()->getConv(
            notBeforeTimestampSec, notAfterTimestampSec, orderByType == Enums::OrderByType::Ascending, 0);
        const std::vector<Data::KrConversation> ret = takeWithTies<Data::KrConversation>(
            rows, limit, [](const Data::KrConv& row) { return row.getUpdateTimeSecs(); },
            [](const Data::KrConv& row) { return row.toKrConversation(); });
        log().infoWithVersion(p + "ret = {" + MessagingUtils::JoinConversations(ret, ",") + "}");
        return ret;
    });
}

std::future<std::int32_t> KrMessagingClient::getUnreadMessageCountAsync()
{
    log().infoWithVersion("KrMessagingClient::getUnreadMessageCountAsync:");
    checkClientState("getUnreadMessageCountAsync");
    return startTask("getUnreadMessageCountAsync", [] {
        // Every unread row, those waiting for a server delete included.
        const std::int32_t ret = Db::DbManager::getInstance()->getCountMail(true);
        log().infoWithVersion("KrMessagingClient::getUnreadMessageCountAsync: ret = " + std::to_string(ret));
        return ret;
    });
}

std::future<std::int32_t> KrMessagingClient::getUnreadMessageCountForConversationAsync(const std::string& conversationId)
{
    const std::string p = "KrMessagingClient::getUnreadMessageCountForConversationAsync: ";
    log().infoWithVersion(p + "conversationId = " + conversationId);
    checkClientState("getUnreadMessageCountForConversationAsync");
    checkConversationId(p, conversationId);
    return startTask("getUnreadMessageCountForConversationAsync", [p, conversationId] {
        findConv(p, conversationId);
        const auto ret =
            static_cast<std::int32_t>(Db::DbManager::getInstance()->getCountConv(conversationId, true));
        log().infoWithVersion(p + "ret = " + std::to_string(ret));
        return ret;
    });
}

// ---------------------------------------------------------------------------------------------
// Deleting

std::future<bool> KrMessagingClient::deleteConversationAsync(const std::string& conversationId)
{
    const std::string p = "KrMessagingClient::deleteConversationAsync: ";
    log().infoWithVersion(p + "conversationId = " + conversationId);
    const ConnectionFlags flags = checkStoreAndConnection("deleteConversationAsync");
    checkConversationId(p, conversationId);
    return startTask("deleteConversationAsync", [this, p, conversationId, flags] {
        bool ret = false;
        try {
            ret = deleteConversationTask("deleteConversationAsync", conversationId, flags, true);
        } catch (const std::logic_error& e) {
            log().error(p + e.what());
        }
        log().infoWithVersion(p + "ret = " + flag(ret));
        return ret;
    });
}

std::future<std::vector<bool>> KrMessagingClient::deleteConversationsAsync(const std::vector<std::string>& conversationIds)
{
    const std::string p = "KrMessagingClient::deleteConversationsAsync: ";
    log().infoWithVersion(p + "conversationIdList = " + MessagingUtils::Join(conversationIds, ","));
    const ConnectionFlags flags = checkStoreAndConnection("deleteConversationsAsync");
    if (conversationIds.empty()) {
        log().error(p + "ConversationIdList Empty");
        throw std::invalid_argument("ConversationIdList Empty");
    }
    std::vector<std::string> invalid;
    for (const std::string& id : conversationIds)
        if (id.rfind("C_", 0) != 0)
            invalid.push_back(id);
    if (!invalid.empty()) {
        const std::string what = std::string(invalid.size() > 1 ? "ConversationIds" : "ConversationId") +
                                 " Invalid [" + MessagingUtils::Join(invalid, ",") + "]";
        log().error(p + what);
        throw std::invalid_argument(what);
    }
    return startTask("deleteConversationsAsync", [this, p, conversationIds, flags] {
        Db::DbManager* db = Db::DbManager::getInstance();
        const std::vector<std::string> unique = MessagingUtils::SortUnique(conversationIds);
        // Every id must be known before anything changes.
        std::vector<std::string> missing;
        for (const std::string& id : unique) {
            const Data::KrConv conv = db->getConvByCid(id);
            if (!conv.isValid()) {
                log().error(p + "id = " + id + ", conv = Not Found");
                missing.push_back(id);
            } else {
                log().debug(p + "id = " + id + ", conv = " + conv.toString());
            }
        }
        if (!missing.empty()) {
            const std::string what = std::string(missing.size() > 1 ? "ConversationIds" : "ConversationId") +
                                     " Not Found [" + MessagingUtils::Join(missing, ",") + "]";
            log().error(p + what);
            throw std::logic_error(what);
        }
        std::vector<bool> ret(conversationIds.size(), false);
        for (const std::string& id : unique) {
            bool outcome = false;
            try {
                log().debug(p + "processing = " + id);
                outcome = deleteConversationTask("deleteConversationsAsync", id, flags, false);
            } catch (const std::logic_error& e) {
                log().error(p + "id = " + id + ": " + e.what());
            }
            for (size_t i = 0; i < conversationIds.size(); ++i)
                if (conversationIds[i] == id)
                    ret[i] = outcome;
        }
        log().infoWithVersion(p + "ret = " + MessagingUtils::JoinValues(ret, ","));
        return ret;
    });
}

bool KrMessagingClient::deleteConversationTask(const std::string& operation, const std::string& conversationId,
                                               const ConnectionFlags& flags, bool single)
{
    const std::string p = "KrMessagingClient::" + operation + ": ";
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrConv conv = db->getConvByCid(conversationId);
    if (!conv.isValid()) {
        log().error(p + "id = " + conversationId + ", conv = Not Found");
        return false;
    }
    if (single)
        log().debug(p + "id = " + conversationId + ", conv = " + conv.toString());
    const std::vector<Data::KrMail> mails =
        db->getMailForParticipants(conv.getParticipants(), Enums::TimestampType::Initial,
                                   single ? Enums::OrderByType::Descending : Enums::OrderByType::Ascending, 0);
    // A conversation without messages: nothing to do; its row goes with its last message.
    if (mails.empty()) {
        log().debug(p + "groupId = , timeOfLastMessage = 0");
        return true;
    }
    // No row changes unless every message's store can take its delete.
    if (!connectionPass(p, mails, flags, single))
        return false;

    bool outcome = true;
    uint32_t highestUid = 0;
    bool imapMarked = false;
    std::vector<const Data::KrMail*> nimMails;
    uint64_t lastNimSecs = 0;
    const std::string mailLine = single ? p + "krMail = " : "KrMessagingClient::deleteConversationsAsyncs: krMail = ";
    for (const Data::KrMail& mail : mails) {
        log().debug(mailLine + mail.toString());
        if (storeOf(mail) == MessageSource::MSA) {
            if (!flags.msaValidToUse) {
                // The IMAP store is not active: nothing will ever carry out a server delete.
                deleteLocalMail(mail.getMid());
                continue;
            }
            highestUid = std::max(highestUid, mail.getUid());
            const bool marked = db->markMailDeletedByMid(mail.getMid(), true);
            log().debug(p + "marked = " + flag(marked));
            if (!marked) {
                outcome = false;
                continue;
            }
            imapMarked = true;
            if (mail.getUid() != 0)
                Imap::ImapConnectionManager::getInstance()->sendDeleteMessage(std::to_string(mail.getUid()));
            else
                deleteLocalMail(mail.getMid());
        } else if (isProvisional(mail)) {
            deleteLocalMail(mail.getMid());
        } else {
            nimMails.push_back(&mail);
            lastNimSecs = std::max(lastNimSecs, mail.getInitialTimeSecs());
        }
    }

    const std::string mdn = account().getMdn();
    if (imapMarked) {
        const std::string others =
            MessagingUtils::RemoveFromList(MessagingUtils::StripCountryCode(mdn), conv.getParticipants());
        Imap::XtypeManager::getInstance()->sendXtypeCommand(others, Enums::EndpointEventType::Stopped);
    }
    if (outcome && highestUid != 0 && flags.msaValidToUse)
        Imap::ImapConnectionManager::getInstance()->sendDeleteConversation(std::to_string(highestUid),
                                                                           imapParticipants(conv, mdn));

    // Cloud-store messages: the whole conversation up to its last message when the conversation
    // has a group id, else message by message; a row is marked only with its command queued.
    const std::string groupId = nimMails.empty() ? std::string() : conv.getGroupId();
    log().debug(p + "groupId = " + groupId + ", timeOfLastMessage = " + std::to_string(lastNimSecs));
    std::vector<std::string> messageIds;
    for (const Data::KrMail* mail : nimMails) {
        const bool marked = db->markMailDeletedByMid(mail->getMid(), true);
        log().debug(p + "markedNim = " + flag(marked));
        if (marked)
            messageIds.push_back(mail->getMessageId());
    }
    if (!groupId.empty() && lastNimSecs != 0)
        Nim::NimMqttConnectionManager::getInstance()->sendConvDelete(groupId, lastNimSecs * 1000);
    else if (!messageIds.empty())
        Nim::NimMqttConnectionManager::getInstance()->sendMsgDelete(messageIds);
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// Marking read

std::future<bool> KrMessagingClient::markAllMessagesReadForConversationAsync(const std::string& conversationId)
{
    const std::string p = "KrMessagingClient::markAllMessagesReadForConversationAsync: ";
    log().infoWithVersion(p + "messageconversationIdId = " + conversationId);
    const ConnectionFlags flags = checkStoreAndConnection("markAllMessagesReadForConversationAsync");
    checkConversationId(p, conversationId);
    return startTask("markAllMessagesReadForConversationAsync",
                     [this, conversationId, flags] { return markAllMessagesReadTask(conversationId, flags); });
}

bool KrMessagingClient::markAllMessagesReadTask(const std::string& conversationId, const ConnectionFlags& flags)
{
    const std::string p = "KrMessagingClient::markAllMessagesReadForConversationAsync: ";
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrConv conv = findConv(p, conversationId);
    const std::vector<Data::KrMail> mails = db->getMailForParticipants(
        conv.getParticipants(), Enums::TimestampType::Initial, Enums::OrderByType::Ascending, 0);
    if (!mails.empty() && !connectionPass(p, mails, flags, true))
        throw std::logic_error("Invalid MessagingConnection State");

    std::string oldestUid;
    std::string groupId;
    uint64_t lastNimSecs = 0;
    for (const Data::KrMail& mail : mails) {
        if (mail.getRead())
            continue;
        log().debug(p + "krMail = " + mail.toString());
        if (storeOf(mail) == MessageSource::MSA) {
            if (flags.msaValidToUse) {
                if (oldestUid.empty())
                    oldestUid = std::to_string(mail.getUid());
                Imap::ImapConnectionManager::getInstance()->sendMarkMessageRead(std::to_string(mail.getUid()),
                                                                                mail.getMid());
            } else {
                markReadLocalMail(mail);
            }
        } else {
            if (groupId.empty())
                groupId = conv.getGroupId();
            lastNimSecs = std::max(lastNimSecs, mail.getInitialTimeSecs());
        }
    }
    log().debug(p + "uidStr = " + oldestUid);
    if (!oldestUid.empty())
        Imap::ImapConnectionManager::getInstance()->sendMarkConversationRead(oldestUid,
                                                                             imapParticipants(conv, account().getMdn()));
    log().debug(p + "groupId = " + groupId + ", timeOfLastMessage = " + std::to_string(lastNimSecs));
    if (!groupId.empty() && lastNimSecs != 0)
        Nim::NimMqttConnectionManager::getInstance()->sendConvRead(groupId, lastNimSecs * 1000);
    log().infoWithVersion(p + "ret = 1");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Local changes

void KrMessagingClient::deleteLocalMail(const std::string& mid)
{
    const Db::MailUpdateResult r = Db::DbManager::getInstance()->deleteMail("", "", mid);
    log().debug("KrMessagingClient::deleteLocalMail: mail deleted = " + std::string(flag(r.mailDeleted)) +
                ", attach deleted = " + MessagingUtils::JoinValues(r.attachDeleted, ",") +
                ", conv updated = " + flag(r.convUpdated) + ", conv deleted = " + flag(r.convDeleted));
    if (!r.mailDeleted)
        return;
    const Data::KrConversation conversation = r.conv.toKrConversation();
    notifyMessageManagementMessageEvent(r.mail.toKrMessage(conversation.getId()), MessageManagementType::Delete);
    if (r.convUpdated || r.convDeleted)
        notifyMessageManagementConversationEvent(conversation, r.convUpdated ? MessageManagementType::Update
                                                                             : MessageManagementType::Delete);
    for (size_t i = 0; i < r.attachments.size() && i < r.attachDeleted.size(); ++i) {
        if (!r.attachDeleted[i])
            continue;
        const Data::KrAttach& attach = r.attachments[i];
        if (MessagingUtils::DeleteAttachmentFile(attach))
            notifyMessageManagementAttachmentEvent(attach.toKrAttachment(), MessageManagementType::Delete, 0);
        else
            log().warn("ImapAgent::deleteLocalMail: attachment file not deleted = " + attach.toString());
    }
}

void KrMessagingClient::markReadLocalMail(Data::KrMail mail)
{
    if (mail.getRead())
        return;
    mail.setRead(true);
    const Db::MailUpdateResult r = Db::DbManager::getInstance()->addUpdateMail(mail, "");
    log().debug("KrMessagingClient::markReadLocalMail: mail updated = " + std::string(flag(r.mailUpdated)) +
                ", conv updated = " + flag(r.convUpdated));
    if (!r.mailUpdated)
        return;
    const Data::KrConversation conversation = r.conv.toKrConversation();
    if (r.convUpdated)
        notifyMessageManagementConversationEvent(conversation, MessageManagementType::Update);
    notifyMessageManagementMessageEvent(mail.toKrMessage(conversation.getId()), MessageManagementType::Update);
}

} // namespace KorvelMessaging
