#include "messaging/nim/NimSyncAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/SyncUtils.h"

#include <algorithm>
#include <map>

namespace KorvelMessaging {
namespace Nim {

using Enums::NimMessageType;
using Utils::Logger;

namespace {
Logger& log() { return Logger::getInstance(); }

bool isMessage(NimMessageType type) { return type == NimMessageType::SmsMessage || type == NimMessageType::MmsMessage; }

bool sameId(const ChangesSinceData& a, const std::string& id) { return a.getMessageId() == id; }
} // namespace

NimSyncAgent::NimSyncAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue)
    : NimAgent(agentType, queue)
{
}

void NimSyncAgent::processCommand(NimCommand* command)
{
    if (auto* sync = dynamic_cast<NimSyncCommand*>(command))
        processSyncCommand(sync);
}

bool NimSyncAgent::sortBatch(std::vector<ChangesSinceData> events, const std::string& nimId,
                             const std::function<bool()>& stop, Sorted& sorted)
{
    // The user's own latest read time of each conversation in this batch.
    std::map<std::string, int64_t> readTimes;
    for (const ChangesSinceData& e : events)
        if (e.getMessageType() == NimMessageType::ReadConversationEvent && e.getSenderId() == nimId) {
            int64_t& latest = readTimes.emplace(e.getGroupId(), -1).first->second;
            latest = std::max(latest, e.getTimeOfLastMessage());
        }
    for (ChangesSinceData& e : events) {
        if (!isMessage(e.getMessageType()))
            continue;
        const std::string group = MessagingUtils::GetPartBeforeUnderscore(e.getMessageId());
        const auto found = group.empty() ? readTimes.end() : readTimes.find(group);
        if (found != readTimes.end() && found->second > 0)
            e.setTimeOfLastMessage(found->second);
    }

    for (const ChangesSinceData& e : events) {
        if (stop()) {
            sorted = Sorted();
            return false;
        }
        const std::string& id = e.getMessageId();
        switch (e.getMessageType()) {
        case NimMessageType::SmsMessage:
        case NimMessageType::MmsMessage:
        case NimMessageType::SystemMessage: {
            const auto status = std::find_if(sorted.statuses.begin(), sorted.statuses.end(),
                                             [&](const ChangesSinceData& s) { return sameId(s, id); });
            if (status != sorted.statuses.end())
                sorted.statuses.erase(status);
            sorted.messages.push_back(e);
            break;
        }
        case NimMessageType::ReadConversationEvent:
            sorted.reads.push_back(e);
            break;
        case NimMessageType::DeleteConversationEvent:
            sorted.deletes.push_back(e);
            break;
        case NimMessageType::MsgDeletedEvent:
        case NimMessageType::XmsMsgDeliveredEvent:
        case NimMessageType::XmsMsgDeliveryFailedEvent:
        case NimMessageType::MsgDeliveryFailedEvent:
            if (std::none_of(sorted.messages.begin(), sorted.messages.end(),
                             [&](const ChangesSinceData& m) { return sameId(m, id); }))
                sorted.statuses.push_back(e);
            break;
        default:
            sorted.others.push_back(e);
            break;
        }
    }
    return true;
}

void NimSyncAgent::processSyncCommand(NimSyncCommand* command)
{
    log().debug("NimSyncAgent::processSyncCommand: command = " + command->toString());
    if (command->getCommandType() != Enums::NimCommandType::Sync)
        return;
    mLastEventTime = std::max<int64_t>(0, Db::DbManager::getInstance()->getQroConfig().getMsgStorageNimLastEventTimeMillis());
    NimConnectionManager* manager = NimConnectionManager::getInstance();
    manager->startNormalSynching();
    const auto stop = [this] { return isStopProcessing(); };

    bool done = false;
    while (!done && !isStopProcessing()) {
        const int64_t since = mLastEventTime == 0 ? 0 : mLastEventTime + 1;
        const Response::ChangesSinceResponse answer = Utils::SyncUtils::getInstance()->getChangesSince(since, BatchSize);
        const std::vector<ChangesSinceData> events = answer.getEvents();
        log().debug("NimSyncAgent::processSyncCommand: changes size = " + std::to_string(events.size()));
        const int64_t lastEventTime = answer.getLastEventTime();
        // The pass ends with an empty answer, and with one whose time is missing or did not advance
        // (asking again would bring the same batch).
        done = events.empty() || lastEventTime < 0 || lastEventTime <= mLastEventTime;

        Sorted sorted;
        if (!events.empty() && !sortBatch(events, mNimId, stop, sorted))
            break;
        if (isStopProcessing())
            break;
        manager->submitGetMessageCommand(sorted.messages);
        manager->submitGetMessageStatusCommand(sorted.statuses);
        manager->submitGetMessageConvReadCommand(sorted.reads);
        manager->submitGetMessageConvDeleteCommand(sorted.deletes);
        // The lowest priority comes last on the get-messages agent's queue: once it is handled, the
        // whole batch is applied and the new time is stored then, never before.
        const int64_t storeTime = lastEventTime > mLastEventTime ? lastEventTime : -1;
        manager->submitGetMessageNoopCommand(sorted.others, mLastEventTime, storeTime);
        if (storeTime >= 0)
            mLastEventTime = storeTime;
    }
}

} // namespace Nim
} // namespace KorvelMessaging
