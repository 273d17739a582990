#include "messaging/imap/PartialSyncAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }
const std::string Prefix = "PartialSyncAgent::processPartialSyncCommand: ";

// Each placeholder is replaced once, at its first occurrence.
std::string substitute(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

PartialSyncAgent::PartialSyncAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("PartialSyncAgent::ctor:");
}

PartialSyncAgent::~PartialSyncAgent()
{
    log().info("PartialSyncAgent::dtor:");
}

void PartialSyncAgent::processCommand(ImapCommand* command)
{
    if (auto* partial = dynamic_cast<PartialSyncCommand*>(command))
        processPartialSyncCommand(partial);
}

void PartialSyncAgent::processPartialSyncCommand(PartialSyncCommand* command)
{
    log().debug(Prefix);
    setCancelled(false);
    const int kind = command->getType();
    bool connected = account() != nullptr && account()->isConnected();
    if (!connected)
        connected = retryUntilConnected();
    log().debug(Prefix + "connected = " + flag(connected));
    if (connected) {
        bool done = false;
        for (int attempts = 0; attempts < MaxAttempts && !done;) {
            if (attempts > 0 && !(connected = retryUntilConnected()))
                break;
            log().debug(Prefix + "received = " + std::to_string(kind));
            if (runStep(command, attempts) == Step::Done)
                done = true;
            else
                ++attempts;
        }
    }
    if (!connected) {
        log().debug(Prefix + "received = " + std::to_string(kind) + ", connected = 0");
        if (kind == CommandKind::SendMessage && !sendLeftAtStop(command->getMid(), Prefix)) {
            const Data::KrMail row = Db::DbManager::getInstance()->getMailByMid(command->getMid());
            reportSendFailure(command->getMid(), row.hasMessageId() ? CannotConnectText : NotFoundText);
        }
    }
}

PartialSyncAgent::Step PartialSyncAgent::sendCommand(const std::string& text, std::string& response)
{
    ImapConnectionManager::getInstance()->startNormalSynching();
    std::string response2;
    const bool sent = execeuteSimpleCustomCommand(text, response, response2, "", 0, 0, nullptr);
    if (Logger::isLevelEnabledStatic(Enums::LogLevel::Debug))
        log().debug(Prefix + "sent = " + flag(sent) + ", responseData = " + MessagingUtils::EscapeForLog(response, true) +
                    "_END_");
    return sent ? Step::Done : Step::Failed;
}

PartialSyncAgent::Step PartialSyncAgent::runStep(PartialSyncCommand* command, int attempts)
{
    const std::string& mid = command->getMid();
    std::string response;
    switch (command->getType()) {
    case CommandKind::FetchMessage:
    case CommandKind::FetchMessages:
    case CommandKind::FetchMessageHeader:
    case CommandKind::FetchMessagesHeader: {
        // A store that refused what the line needs is not asked again before the next start.
        if (ImapConnectionManager::getInstance()->isLineRefused()) {
            log().debug(Prefix + "dropped, the line stopped after a refusal");
            return Step::Done;
        }
        const bool whole = command->getType() == CommandKind::FetchMessage ||
                           command->getType() == CommandKind::FetchMessages;
        const std::string text = substitute(whole ? FetchTemplate : FetchHeaderTemplate, "__UID__", mid);
        if (sendCommand(text, response) == Step::Failed)
            return Step::Failed;
        if (refusedByStore(text, response))
            return Step::Done;
        if (!response.empty()) {
            if (whole)
                parseFetchMessageResponseData(response);
            else
                parseFetchMessageHeaderResponseData(response);
        }
        return Step::Done;
    }
    case CommandKind::MarkMessageRead: {
        const Data::KrMail row = Db::DbManager::getInstance()->getMailByMid(command->getParticipants());
        if (!row.hasMessageId()) {
            log().error(Prefix + "failed to update message read: " + NotFoundText);
            return Step::Done;
        }
        log().debug(Prefix + "krm = " + row.toString());
        if (sendCommand(substitute(MarkReadTemplate, "__UID__", mid), response) == Step::Failed)
            return Step::Failed;
        if (!response.empty())
            parseUpdateMessageReadResponseData(response);
        return Step::Done;
    }
    case CommandKind::DeleteMessage:
        if (sendCommand(substitute(DeleteTemplate, "__UID__", mid), response) == Step::Failed)
            return Step::Failed;
        if (!response.empty())
            parseDeleteMessageResponseData(response);
        return Step::Done;
    case CommandKind::DeleteConversation:
    case CommandKind::MarkConversationRead: {
        const bool isDelete = command->getType() == CommandKind::DeleteConversation;
        const std::string text = substitute(substitute(isDelete ? ConvDeleteTemplate : ConvReadTemplate, "__UID__", mid),
                                      "__PARTICIPANTID__", command->getParticipants());
        if (sendCommand(text, response) == Step::Failed)
            return Step::Failed;
        if (!response.empty()) {
            if (isDelete)
                parseConvDeleteResponseData(response);
            else
                parseConvUpdateMessageReadResponseData(response);
        }
        return Step::Done;
    }
    case CommandKind::SendMessage: {
        const Data::KrMail row = Db::DbManager::getInstance()->getMailByMid(mid);
        if (!row.hasMessageId()) {
            reportSendFailure(mid, NotFoundText);
            return Step::Done;
        }
        log().debug(Prefix + "krm = " + row.toString());
        ImapConnectionManager::getInstance()->startNormalSynching();
        // The first attempt's verdict never came (or an earlier run's): the store may have the
        // message all the same, and it is not appended a second time then.
        uint32_t takenUid = 0;
        if ((attempts > 0 || command->mayBeOnStore()) && isAppended(row.getMessageId(), takenUid)) {
            recordTaken(mid, takenUid);
            if (KrMessagingClient* client = KrMessagingClient::getInstance())
                client->notifySendMessageEvent(row.getMid(), Enums::SendMessageState::Sent, "");
            return Step::Done;
        }
        std::string response2;
        const bool sent = excuteImapAppendCommand(row.toMimeMessage(), response, response2, "", 0, 0, nullptr);
        log().debug(Prefix + "sent = " + flag(sent) + ", responseData = " +
                    MessagingUtils::EscapeForLog(response, true) + "_END_");
        // Once the store has given its verdict the message is never appended again: a tagged OK
        // means the store has it. Only an exchange without a verdict is a failed attempt.
        bool answered = false;
        const std::string errorText = sent ? takeAppendResponse(response, mid, answered) : std::string();
        if (sent && !answered)
            response2 = errorText;
        if (answered) {
            if (errorText.empty()) {
                if (KrMessagingClient* client = KrMessagingClient::getInstance())
                    client->notifySendMessageEvent(row.getMid(), Enums::SendMessageState::Sent, "");
            } else {
                reportSendFailure(mid, "Failed sending to Messaging Server [" + errorText + "]");
            }
            return Step::Done;
        }
        if (attempts + 1 >= MaxAttempts && !sendLeftAtStop(mid, Prefix))
            reportSendFailure(mid, "Unable to send to Messaging Server [" + response2 + "]");
        return Step::Failed;
    }
    default:
        log().warn(Prefix + "unhandled kind = " + std::to_string(command->getType()));
        return Step::Done;
    }
}

void PartialSyncAgent::reportSendFailure(const std::string& mid, const std::string& text, const std::string& operation)
{
    Db::DbManager* db = Db::DbManager::getInstance();
    Data::KrMail row = db->getMailByMid(mid);
    KrMessagingClient* client = KrMessagingClient::getInstance();
    if (client)
        client->notifySendMessageEvent(row.getMid(), Enums::SendMessageState::Failed, text);
    log().error(operation + ": failed to send message: " + text);
    if (!row.hasMessageId())
        return;
    row.setSendState("3");
    const Db::MailUpdateResult r = db->addUpdateMail(row, "");
    if (!r.mailUpdated)
        return;
    const Data::KrMessage message = row.toKrMessage(r.conv.getId());
    if (r.convUpdated)
        notifyConversationEvent(r.conv.toKrConversation(), Enums::MessageManagementType::Update);
    notifyMessageEvent(message, Enums::MessageManagementType::Update);
}

namespace {

// The status between the first "[" and the next "]" of a line; the conversation answers carry it
// on their first line, the message answers on their last.
void logStatus(const std::string& response, const std::string& name, bool lastLine, bool listMessages)
{
    const std::vector<std::string> lines = MessagingUtils::Split(response, "\r\n");
    if (lines.size() <= 1)
        return;
    const std::string p = "PartialSyncAgent::" + name + ": ";
    const std::string status =
        MessagingUtils::GetTextBetween(lastLine ? lines.back() : lines.front(), "[", "]", 1);
    log().debug(p + "responseStatus = " + status);
    if (!listMessages || status != "200")
        return;
    log().debug(p + "number of messages = " + std::to_string(lines.size() - 1));
    for (const std::string& line : lines) {
        log().debug(p + "responseMsg = " + line);
        if (!line.empty())
            log().debug(p + "statusLine = " + MessagingUtils::GetTextBetween(line + "\r\n", "*", "\r\n", 1));
    }
}

} // namespace

void PartialSyncAgent::parseConvDeleteResponseData(const std::string& response)
{
    logStatus(response, "parseConvDeleteResponseData", false, false);
}

void PartialSyncAgent::parseConvUpdateMessageReadResponseData(const std::string& response)
{
    logStatus(response, "parseConvUpdateMessageReadResponseData", false, false);
}

void PartialSyncAgent::parseDeleteMessageResponseData(const std::string& response)
{
    logStatus(response, "parseDeleteMessageResponseData", true, true);
}

void PartialSyncAgent::parseUpdateMessageReadResponseData(const std::string& response)
{
    logStatus(response, "parseUpdateMessageReadResponseData", true, true);
}

} // namespace Imap
} // namespace KorvelMessaging
