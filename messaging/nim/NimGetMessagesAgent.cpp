#include "messaging/nim/NimGetMessagesAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/SyncUtils.h"

#include <algorithm>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {
Logger& log() { return Logger::getInstance(); }

std::vector<std::string> uniqueIds(const std::vector<ChangesSinceData>& items)
{
    std::vector<std::string> ids;
    for (const ChangesSinceData& item : items)
        if (std::find(ids.begin(), ids.end(), item.getMessageId()) == ids.end())
            ids.push_back(item.getMessageId());
    return ids;
}

const NimMessage* findMessage(const std::vector<NimMessage>& messages, const std::string& id)
{
    for (const NimMessage& message : messages)
        if (message.getId() == id)
            return &message;
    return nullptr;
}
} // namespace

void NimGetMessagesAgent::processCommand(NimCommand* command)
{
    if (auto* getMessages = dynamic_cast<NimGetMessagesCommand*>(command))
        processGetMessagesCommand(getMessages);
}

void NimGetMessagesAgent::processGetMessagesCommand(NimGetMessagesCommand* command)
{
    const Enums::NimCommandType type = command->getCommandType();
    // A Noop only keeps its place in the queue's order: not even a log line.
    if (type != Enums::NimCommandType::GetMessageNoop && Logger::isLevelEnabledStatic(Enums::LogLevel::Debug))
        log().debug("NimGetMessagesAgent::processGetMessagesCommand: command = " + command->toString());
    switch (type) {
    case Enums::NimCommandType::GetMessage:
    case Enums::NimCommandType::GetMessageStatus:
    case Enums::NimCommandType::GetMessageConvRead:
    case Enums::NimCommandType::GetMessageConvDelete: {
        NimConnectionManager::getInstance()->startNormalSynching();
        const std::vector<ChangesSinceData> items = command->getItems();
        if (type == Enums::NimCommandType::GetMessage || type == Enums::NimCommandType::GetMessageStatus) {
            if (!getMessages(type, items))
                mBatchFailed = true;
        } else if (type == Enums::NimCommandType::GetMessageConvRead) {
            for (const ChangesSinceData& item : items) {
                if (item.getGroupId().empty() || item.getSenderId().empty() || item.getTimeOfLastMessage() < 0)
                    continue;
                if (item.getSenderId() == mNimId)
                    applyNimConversationReadStatus(item.getGroupId(), item.getTimeOfLastMessage());
                else
                    applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus::Read, item.getGroupId(),
                                                       item.getSenderId(), item.getTimeOfLastMessage());
            }
        } else {
            for (const ChangesSinceData& item : items)
                if (!item.getGroupId().empty() && item.getTimeOfLastMessage() >= 0)
                    applyNimConversationDeleteStatus(item.getGroupId(), item.getTimeOfLastMessage());
        }
        break;
    }
    default:
        break;
    }
    if (command->getLastEventTime() >= 0)
        storeLastEventTime(*command);
}

void NimGetMessagesAgent::storeLastEventTime(const NimGetMessagesCommand& command)
{
    // Every command of the batch queued before this one is handled. The time is stored when they
    // all succeeded and the stored time is the one the batch started from: after a failed batch the
    // stored time stays where it was until a new pass fetches that batch again.
    Db::DbManager* db = Db::DbManager::getInstance();
    const int64_t stored = std::max<int64_t>(0, db->getQroConfig().getMsgStorageNimLastEventTimeMillis());
    const bool failed = mBatchFailed;
    mBatchFailed = false;
    if (failed || stored != command.getPreviousEventTime()) {
        log().warn("NimGetMessagesAgent::processGetMessagesCommand: msgStorageNimLastEventTimeMillis kept = " +
                   std::to_string(stored) + ", batch failed = " + (failed ? "1" : "0") +
                   ", batch time = " + std::to_string(command.getLastEventTime()));
        return;
    }
    const bool updated = db->updateQroConfigEvent(command.getLastEventTime());
    log().debug("NimSyncAgent::processSyncCommand: msgStorageNimLastEventTimeMillis = " +
                std::to_string(command.getLastEventTime()) + ", updated = " + (updated ? "1" : "0"));
}

bool NimGetMessagesAgent::getMessages(Enums::NimCommandType type, const std::vector<ChangesSinceData>& items)
{
    if (items.empty())
        return true;
    const bool full = type == Enums::NimCommandType::GetMessage;
    const std::vector<std::string> ids = uniqueIds(items);
    const Response::GetMessagesResponse response =
        full ? Utils::SyncUtils::getInstance()->getMessages(ids, {})
             : Utils::SyncUtils::getInstance()->getMessages({}, ids);
    if (!response.isComplete())
        return false;
    const std::vector<NimMessage>& messages = response.getMessages();
    const std::string p = "NimGetMessagesAgent::processGetMessagesCommand[" +
        MessagingUtils::NimCommandTypeToString(type) + "]: ";
    for (const ChangesSinceData& item : items) {
        const NimMessage* found = findMessage(messages, item.getMessageId());
        if (!found)
            continue;
        log().debug(p + "nimMessageType = " + MessagingUtils::NimMessageTypeToString(found->getType()));
        if (!full) {
            processMessage(*found);
            continue;
        }
        switch (found->getType()) {
        case Enums::NimMessageType::SystemMessage:
            log().debug(p + "systemMessageType = " +
                        MessagingUtils::NimSystemMessageTypeToString(found->getSystemMessageType()));
            if (found->getSystemMessageType() == Enums::NimSystemMessageType::MigrateToNim)
                migrateToNim();
            break;
        case Enums::NimMessageType::SmsMessage:
        case Enums::NimMessageType::MmsMessage: {
            NimMessage message = *found;
            // Read on another device: created before, or within a second after, the user's read time.
            const int64_t t = item.getTimeOfLastMessage();
            const int64_t c = message.getCreatedTime();
            if (!message.isSent() && !message.isSeen() && t > 0 && c > 0 &&
                (c <= t || c - t < ReadElsewhereWindowMillis))
                message.setSeen(true);
            processMessage(message);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

} // namespace Nim
} // namespace KorvelMessaging
