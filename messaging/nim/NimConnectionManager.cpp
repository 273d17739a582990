#include "messaging/nim/NimConnectionManager.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/nim/NimGetMessagesAgent.h"
#include "messaging/nim/NimGetMessagesCommand.h"
#include "messaging/nim/NimMediaAgents.h"
#include "messaging/nim/MediaUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimSubscriberTask.h"
#include "messaging/nim/NimSyncAgent.h"
#include "messaging/nim/NimSyncCommand.h"

#include <Poco/Exception.h>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {

std::mutex instanceMutex;
NimConnectionManager* instance = nullptr;

std::mutex factoriesMutex;
// The library's own agents; a kind without one is not started.
std::map<Enums::NimAgentType, NimConnectionManager::AgentFactory> builtInFactories()
{
    return {{Enums::NimAgentType::Sync,
             [](Poco::PriorityNotificationQueue* queue) { return new NimSyncAgent(Enums::NimAgentType::Sync, queue); }},
            {Enums::NimAgentType::GetMessages,
             [](Poco::PriorityNotificationQueue* queue) {
                 return new NimGetMessagesAgent(Enums::NimAgentType::GetMessages, queue);
             }},
            {Enums::NimAgentType::UploadUrl,
             [](Poco::PriorityNotificationQueue* queue) {
                 return new NimUploadUrlAgent(Enums::NimAgentType::UploadUrl, queue);
             }},
            {Enums::NimAgentType::DownloadUrl, [](Poco::PriorityNotificationQueue* queue) {
                 return new NimDownloadUrlAgent(Enums::NimAgentType::DownloadUrl, queue);
             }}};
}

std::map<Enums::NimAgentType, NimConnectionManager::AgentFactory>& factories()
{
    static std::map<Enums::NimAgentType, NimConnectionManager::AgentFactory> table = builtInFactories();
    return table;
}

const char* flag(bool value) { return value ? "1" : "0"; }

Logger& log() { return Logger::getInstance(); }

} // namespace

// The cancel flags of the running renewals. Shared with the renewal threads, so that a renewal that
// ends after the manager is gone touches only this, never a manager of its own making.
struct NimConnectionManager::RenewalTasks {
    std::mutex mTaskCancelsMutex;
    std::map<long, std::unique_ptr<std::atomic<bool>>> mSubmittedTaskCancels;
    std::condition_variable ended;
    int running = 0;

    // Takes the flag; an id already listed keeps its own flag, which is returned.
    std::atomic<bool>* add(long id, std::atomic<bool>* cancelFlag)
    {
        std::lock_guard<std::mutex> lock(mTaskCancelsMutex);
        log().debug("NimConnectionManager::addSubmittedTaskCancel: id = " + std::to_string(id));
        std::unique_ptr<std::atomic<bool>> owned(cancelFlag);
        auto inserted = mSubmittedTaskCancels.emplace(id, std::move(owned));
        log().debug("NimConnectionManager::addSubmittedTaskCancel: id = " + std::to_string(id) + ", added = " +
                    flag(inserted.second) + ", mSubmittedTaskCancels return size = " +
                    std::to_string(mSubmittedTaskCancels.size()));
        return inserted.first->second.get();
    }

    void remove(long id)
    {
        std::lock_guard<std::mutex> lock(mTaskCancelsMutex);
        log().debug("NimConnectionManager::removeSubmittedTaskCancel: id = " + std::to_string(id) +
                    ", mSubmittedTaskCancels before size = " + std::to_string(mSubmittedTaskCancels.size()));
        if (mSubmittedTaskCancels.erase(id) > 0)
            log().debug("NimConnectionManager::removeSubmittedTaskCancel: id = " + std::to_string(id) + ", removed");
        log().debug("NimConnectionManager::removeSubmittedTaskCancel: mSubmittedTaskCancels after size = " +
                    std::to_string(mSubmittedTaskCancels.size()));
    }

    void cancel()
    {
        std::lock_guard<std::mutex> lock(mTaskCancelsMutex);
        log().debug("NimConnectionManager::cancelSubmittedTasks: mSubmittedTaskCancels size = " +
                    std::to_string(mSubmittedTaskCancels.size()));
        for (auto& entry : mSubmittedTaskCancels) {
            log().debug("NimConnectionManager::cancelSubmittedTasks: id = " + std::to_string(entry.first) +
                        ", canceled");
            entry.second->store(true);
        }
    }

    bool waitForAll(long millis)
    {
        std::unique_lock<std::mutex> lock(mTaskCancelsMutex);
        return ended.wait_for(lock, std::chrono::milliseconds(millis), [this] { return running == 0; });
    }
};

NimConnectionManager* NimConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new NimConnectionManager();
    return instance;
}

NimConnectionManager* NimConnectionManager::existingInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void NimConnectionManager::deleteInstance()
{
    NimConnectionManager* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            return;
        log().info("NimConnectionManager::deleteInstance:");
        doomed = instance;
        instance = nullptr;
    }
    doomed->cancelSubmittedTasks();
    // A renewal already past its cancel test still uses the store and the back-end client: the
    // client that deletes the manager waits for it, within a bound.
    if (!doomed->mTasks->waitForAll(RenewalWaitMillis))
        log().error("NimConnectionManager::deleteInstance: timeout waiting for renewal tasks to end");
    delete doomed;
}

void NimConnectionManager::setAgentFactory(Enums::NimAgentType type, AgentFactory factory)
{
    std::lock_guard<std::mutex> lock(factoriesMutex);
    if (!factory) {
        const auto builtIn = builtInFactories();
        const auto found = builtIn.find(type);
        if (found != builtIn.end())
            factory = found->second;
    }
    if (factory)
        factories()[type] = std::move(factory);
    else
        factories().erase(type);
}

NimConnectionManager::NimConnectionManager()
    : mTasks(std::make_shared<RenewalTasks>()),
      mSlots{{Enums::NimAgentType::Sync, "NimSyncAgent", "mSyncThread"},
             {Enums::NimAgentType::GetMessages, "NimGetMessagesAgent", "mGetMessagesThread"},
             {Enums::NimAgentType::UploadUrl, "NimUploadUrlAgent", "mUploadUrlThread"},
             {Enums::NimAgentType::DownloadUrl, "NimDownloadUrlAgent", "mDownloadUrlThread"}}
{
    log().info("NimConnectionManager::ctor:");
    mSyncTimer = std::make_unique<Sync::NimSyncTimer>();
}

NimConnectionManager::~NimConnectionManager()
{
    mSpawnedStops.waitForAll();
    log().info("NimConnectionManager::dtor:");
    mSyncTimer.reset();
    for (AgentSlot& slot : mSlots)
        releaseSlot(slot);
}

void NimConnectionManager::releaseSlot(AgentSlot& slot)
{
    if (slot.joined) {
        delete slot.agent;
        delete slot.queue;
        delete slot.thread;
    }
    slot.agent = nullptr;
    slot.queue = nullptr;
    slot.thread = nullptr;
    slot.joined = false;
}

void NimConnectionManager::startAllConnections()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().info(std::string("NimConnectionManager::startAllConnections: mConnectionsStarted = ") +
               flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load())
        return;
    for (AgentSlot& slot : mSlots) {
        AgentFactory factory;
        {
            std::lock_guard<std::mutex> factoryLock(factoriesMutex);
            auto found = factories().find(slot.type);
            if (found != factories().end())
                factory = found->second;
        }
        {
            std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
            releaseSlot(slot);
            if (!factory)
                continue;
            slot.queue = new Poco::PriorityNotificationQueue();
        }
        slot.agent = factory(slot.queue);
        slot.thread = new Poco::Thread(slot.threadName);
        slot.thread->start(*slot.agent);
    }
    log().debug("NimConnectionManager::startAllConnections: queueing sync command");
    enqueue(SyncSlot, new NimSyncCommand(), 1, "startAllConnections");
    // Downloads asked for before the last run ended (or that failed in it) lived in its queue
    // only: ask again for every attachment that has a download URL and no file yet.
    for (const std::string& url : Db::DbManager::getInstance()->getDownloadUrlsOfUnfetchedAttach()) {
        log().debug("NimConnectionManager::startAllConnections: download again, url = " +
                    MessagingUtils::UrlForLog(url));
        auto* command = new NimDownloadUrlCommand();
        command->setUrl(url);
        enqueue(DownloadUrlSlot, command, 1, "startAllConnections");
    }
    mConnectionsStarted.store(true);
}

void NimConnectionManager::stopAllConnections(bool spawnThread)
{
    const bool started = mConnectionsStarted.load();
    log().info(std::string("NimConnectionManager::stopAllConnections: mConnectionsStarted = ") + flag(started) +
               ", spawnThread = " + flag(spawnThread));
    mSyncTimer->clearSynching();
    if (!started)
        return;
    if (!spawnThread) {
        stopBody();
        return;
    }
    mSpawnedStops.start([this] { stopBody(); });
}

void NimConnectionManager::stopBody()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().debug("NimConnectionManager:stopAllConnections: stopping");
    for (AgentSlot& slot : mSlots)
        if (slot.agent && !slot.joined) {
            slot.agent->setStop(true);
            slot.agent->setStopProcessing(true);
        }
    for (AgentSlot& slot : mSlots)
        if (slot.queue && !slot.joined)
            slot.queue->wakeUpAll();
    for (AgentSlot& slot : mSlots) {
        if (!slot.thread || slot.joined)
            continue;
        log().debug(std::string("NimConnectionManager:stopAllConnections: ") + slot.memberName + " join");
        try {
            slot.thread->join(JoinTimeoutMillis);
            log().debug(std::string("NimConnectionManager:stopAllConnections: ") + slot.memberName + " joined");
            {
                // enqueue reads it under the queues' lock: a joined agent's queue takes nothing more.
                std::lock_guard<std::mutex> queuesLock(mQueuesMutex);
                slot.joined = true;
            }
            delete slot.thread;
            slot.thread = nullptr;
        } catch (const Poco::TimeoutException&) {
            log().error(std::string("NimConnectionManager::stopAllConnections: timeout waiting for ") +
                        slot.memberName + " to join");
        }
    }
    mConnectionsStarted.store(false);
    log().debug("NimConnectionManager:stopAllConnections: stopped");
}

void NimConnectionManager::startNormalSynching()
{
    log().debug(std::string("NimConnectionManager::startNormalSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load())
        mSyncTimer->startNormalSynching();
}

bool NimConnectionManager::enqueue(Slot slot, NimCommand* command, int priority, const char* operation)
{
    Poco::AutoPtr<NimCommand> held(command);
    std::lock_guard<std::mutex> lock(mQueuesMutex);
    AgentSlot& target = mSlots[slot];
    // A queue whose agent was stopped and joined takes nothing more until the next start.
    if (!target.queue || target.joined) {
        log().debug(std::string("NimConnectionManager::") + operation + ": " + target.threadName +
                    " not running, dropped " + command->toString());
        return false;
    }
    target.queue->enqueueNotification(held, priority);
    return true;
}

void NimConnectionManager::submitSyncCommand()
{
    enqueue(SyncSlot, new NimSyncCommand(), 1, "submitSyncCommand");
}

void NimConnectionManager::submitGetMessages(Enums::NimCommandType type, const std::vector<ChangesSinceData>& changes,
                                             int64_t previousEventTime, int64_t lastEventTime, int priority,
                                             const char* operation)
{
    if (changes.empty() && lastEventTime < 0)
        return;
    auto* command = new NimGetMessagesCommand(type);
    command->setItems(changes);
    command->setLastEventTime(previousEventTime, lastEventTime);
    enqueue(GetMessagesSlot, command, priority, operation);
}

void NimConnectionManager::submitGetMessageCommand(const std::vector<ChangesSinceData>& changes)
{
    submitGetMessages(Enums::NimCommandType::GetMessage, changes, -1, -1, 1, "submitGetMessageCommand");
}

void NimConnectionManager::submitGetMessageStatusCommand(const std::vector<ChangesSinceData>& changes)
{
    submitGetMessages(Enums::NimCommandType::GetMessageStatus, changes, -1, -1, 3, "submitGetMessageStatusCommand");
}

void NimConnectionManager::submitGetMessageConvReadCommand(const std::vector<ChangesSinceData>& changes)
{
    submitGetMessages(Enums::NimCommandType::GetMessageConvRead, changes, -1, -1, 3, "submitGetMessageConvReadCommand");
}

void NimConnectionManager::submitGetMessageConvDeleteCommand(const std::vector<ChangesSinceData>& changes)
{
    submitGetMessages(Enums::NimCommandType::GetMessageConvDelete, changes, -1, -1, 3,
                      "submitGetMessageConvDeleteCommand");
}

void NimConnectionManager::submitGetMessageNoopCommand(const std::vector<ChangesSinceData>& changes,
                                                       int64_t previousEventTime, int64_t lastEventTime)
{
    submitGetMessages(Enums::NimCommandType::GetMessageNoop, changes, previousEventTime, lastEventTime, 5,
                      "submitGetMessageNoopCommand");
}

void NimConnectionManager::submitDownloadUrlCommand(const std::string& downloadUrl)
{
    enqueue(DownloadUrlSlot, new NimDownloadUrlCommand(downloadUrl), 1, "submitDownloadUrlCommand");
}

bool NimConnectionManager::submitUploadUrlCommand(const std::string& mid, Data::KrAttach attach)
{
    log().info("NimConnectionManager::submitUploadUrlCommand: mid = " + mid + ", attach = " + attach.toString());
    const Response::GetUrlsResponse urls = Utils::MediaUtils::getInstance()->getUrls(attach.getContentType());
    if (urls.getUploadUrl().empty() || urls.getDownloadUrl().empty())
        return false;
    attach.setDownloadUrl(urls.getDownloadUrl());
    if (!Db::DbManager::getInstance()->addUpdateAttach(attach).attachUpdated)
        return false;
    auto* command = new NimUploadUrlCommand(Enums::NimCommandType::UploadUrl);
    command->setUrl(urls.getUploadUrl());
    command->setContentType(attach.getContentType());
    command->setMid(mid);
    command->setAid(attach.getId());
    return enqueue(UploadUrlSlot, command, 1, "submitUploadUrlCommand");
}

void NimConnectionManager::submitNimSubscriberPasswordRenewAsync()
{
    log().debug("NimConnectionManager:submitNimSubscriberPasswordRenewAsync:");
    std::shared_ptr<RenewalTasks> tasks = mTasks;
    {
        std::lock_guard<std::mutex> lock(tasks->mTaskCancelsMutex);
        ++tasks->running;
    }
    std::thread([tasks] {
        const long id = static_cast<long>(::gettid());
        std::atomic<bool>* cancelled = tasks->add(id, new std::atomic<bool>(false));
        log().debug("NimConnectionManager:submitNimSubscriberPasswordRenewAsync: starting NimSubscriberTask");
        try {
            NimSubscriberTask task(Enums::NimTaskType::SubscriberRenewPassword);
            task.call(*cancelled);
        } catch (const std::exception& e) {
            log().error(std::string("NimConnectionManager:submitNimSubscriberPasswordRenewAsync: exception = ") +
                        e.what());
        }
        log().debug("NimConnectionManager:submitNimSubscriberPasswordRenewAsync: done NimSubscriberTask");
        tasks->remove(id);
        std::lock_guard<std::mutex> lock(tasks->mTaskCancelsMutex);
        --tasks->running;
        tasks->ended.notify_all();
    }).detach();
    log().debug("NimConnectionManager:submitNimSubscriberPasswordRenewAsync: done");
}

void NimConnectionManager::addSubmittedTaskCancel(long threadId, std::atomic<bool>* cancelFlag)
{
    mTasks->add(threadId, cancelFlag);
}

void NimConnectionManager::removeSubmittedTaskCancel(long threadId)
{
    mTasks->remove(threadId);
}

void NimConnectionManager::cancelSubmittedTasks()
{
    mTasks->cancel();
}

} // namespace Nim
} // namespace KorvelMessaging
