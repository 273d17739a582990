#include "messaging/nim/NimMqttConnectionManager.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimMqttAgent.h"
#include "messaging/nim/NimMqttCommand.h"
#include "messaging/nim/ProvisionUtils.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {

std::mutex instanceMutex;
NimMqttConnectionManager* instance = nullptr;

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }

// The reason given to the host for a message the channel never took.
const std::string NotSentReason = "Messaging Server not connected";

bool isMessageSend(Enums::NimCommandType type)
{
    return type == Enums::NimCommandType::SendSms || type == Enums::NimCommandType::SendMms;
}

} // namespace

NimMqttConnectionManager* NimMqttConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new NimMqttConnectionManager();
    return instance;
}

NimMqttConnectionManager* NimMqttConnectionManager::existingInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void NimMqttConnectionManager::deleteInstance()
{
    NimMqttConnectionManager* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            return;
        log().info("NimMqttConnectionManager::deleteInstance:");
        doomed = instance;
        instance = nullptr;
    }
    delete doomed;
}

void NimMqttConnectionManager::startNormalSynchingIfExists()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (instance)
        instance->startNormalSynching();
}

NimMqttConnectionManager::NimMqttConnectionManager()
{
    log().info("NimMqttConnectionManager::ctor:");
    mSyncTimer = std::make_unique<Sync::NimMqttSyncTimer>();
}

NimMqttConnectionManager::~NimMqttConnectionManager()
{
    {
        std::lock_guard<std::mutex> lock(mRefetchMutex);
        mEnding = true;
        mRefetchWake.notify_all();
    }
    mSpawnedStops.waitForAll();
    log().info("NimMqttConnectionManager::dtor:");
    mSyncTimer.reset();
    release();
}

void NimMqttConnectionManager::release()
{
    decltype(mMqttAgent) agent = nullptr;
    decltype(mMqttQueue) queue = nullptr;
    decltype(mMqttThread) thread = nullptr;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // A thread that never ended keeps its queue and its agent, which owns itself.
        if (mMqttThreadJoined) {
            agent = mMqttAgent;
            queue = mMqttQueue;
            thread = mMqttThread;
        }
        mMqttAgent = nullptr;
        mMqttQueue = nullptr;
        mMqttThread = nullptr;
        mMqttThreadJoined = false;
    }
    // Out of the queue's lock: the agent's end waits for the MQTT library's callbacks, and a
    // callback reporting the line up may be sending a kept message, which takes that lock.
    delete agent;
    delete queue;
    delete thread;
}

void NimMqttConnectionManager::report(Enums::MessagingConnectionState state)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(Enums::MessagingConnectionType::NIM,
                                               Enums::MessagingConnectionInterface::MQTT, state, "", "", 0,
                                               Enums::MessagingConnectionCode::Ok);
}

void NimMqttConnectionManager::startAllConnections()
{
    {
        std::lock_guard<std::mutex> restart(mRestartMutex);
        mStoppedByHost = false;
    }
    startAllConnectionsInternal();
}

void NimMqttConnectionManager::startAllConnectionsInternal()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().info(std::string("NimMqttConnectionManager::startAllConnections: mConnectionsStarted = ") +
               flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load())
        return;
    release();
    auto* queue = new Poco::PriorityNotificationQueue();
    auto* agent = new NimMqttAgent(Enums::NimAgentType::Mqtt, queue);
    auto* thread = new Poco::Thread("NimMqttAgent");
    {
        std::lock_guard<std::mutex> queueLock(mQueueMutex);
        mMqttQueue = queue;
        mMqttAgent = agent;
        mMqttThread = thread;
        mMqttThreadJoined = false;
    }
    thread->start(*agent);
    log().debug("NimMqttConnectionManager::startAllConnections: queueing mqtt command");
    mConnectionsStarted.store(true);
}

void NimMqttConnectionManager::stopAllConnections(bool spawnThread)
{
    {
        // Waits for a restart on new endpoints under way: the channel stays stopped after this.
        std::lock_guard<std::mutex> restart(mRestartMutex);
        mStoppedByHost = true;
    }
    {
        // A refetch waiting for its turn ends: nothing is asked for a stopped channel.
        std::lock_guard<std::mutex> lock(mRefetchMutex);
        mEndpointsWorking = true;
        mRefetchWake.notify_all();
    }
    const bool started = mConnectionsStarted.load();
    log().info(std::string("NimMqttConnectionManager::stopAllConnections: mConnectionsStarted = ") + flag(started) +
               ", spawnThread = " + flag(spawnThread));
    mSyncTimer->clearSynching();
    if (!started) {
        report(Enums::MessagingConnectionState::Disconnected);
        return;
    }
    report(Enums::MessagingConnectionState::Disconnecting);
    if (!spawnThread) {
        stopAllConnectionsInternal();
        return;
    }
    mSpawnedStops.start([this] { stopAllConnectionsInternal(); });
}

void NimMqttConnectionManager::stopAllConnectionsInternal()
{
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    log().debug("NimMqttConnectionManager:stopAllConnections: stopping");
    if (mMqttAgent && !mMqttThreadJoined) {
        mMqttAgent->setStop(true);
        mMqttAgent->setStopProcessing(true);
    }
    if (mMqttQueue && !mMqttThreadJoined)
        mMqttQueue->wakeUpAll();
    if (mMqttThread && !mMqttThreadJoined) {
        log().debug("NimMqttConnectionManager:stopAllConnections: mMqttThread join");
        try {
            mMqttThread->join(JoinTimeoutMillis);
            log().debug("NimMqttConnectionManager:stopAllConnections: mMqttThread joined");
            std::lock_guard<std::mutex> queueLock(mQueueMutex);
            mMqttThreadJoined = true;
            delete mMqttThread;
            mMqttThread = nullptr;
        } catch (const Poco::TimeoutException&) {
            log().error("NimMqttConnectionManager::stopAllConnections: timeout waiting for mMqttThread to join");
        }
    }
    // What the agent did not take is never sent: the host learns so now.
    {
        std::lock_guard<std::mutex> queueLock(mQueueMutex);
        if (mMqttQueue && mMqttThreadJoined)
            failQueued(mMqttQueue);
    }
    mConnectionsStarted.store(false);
    log().debug("NimMqttConnectionManager:stopAllConnections: stopped");
}

void NimMqttConnectionManager::endpointsFailing()
{
    {
        std::lock_guard<std::mutex> lock(mRefetchMutex);
        mEndpointsWorking = false;
        if (mRefetching || mEnding)
            return;
        mRefetching = true;
    }
    log().info("NimMqttConnectionManager::endpointsFailing: the configuration service is asked again while they fail");
    mSpawnedStops.start([this] { refetchEndpoints(); });
}

void NimMqttConnectionManager::endpointsWorking()
{
    std::lock_guard<std::mutex> lock(mRefetchMutex);
    mEndpointsWorking = true;
    mRefetchWake.notify_all();
}

void NimMqttConnectionManager::refetchEndpoints()
{
    int64_t wait = FirstRefetchWaitMillis;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mRefetchMutex);
            mRefetchWake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return mEndpointsWorking || mEnding; });
            if (mEndpointsWorking || mEnding || !mConnectionsStarted.load()) {
                mRefetching = false;
                return;
            }
        }
        bool changed = false;
        try {
            changed = Utils::ProvisionUtils::getInstance()->refreshNimConfig();
        } catch (const std::exception& e) {
            log().error(std::string("NimMqttConnectionManager::refetchEndpoints: ") + e.what());
        }
        if (changed)
            break;
        wait = std::min(2 * wait, MaxRefetchWaitMillis);
        log().info("NimMqttConnectionManager::refetchEndpoints: the same endpoints, asked again in " +
                   std::to_string(wait / 1000) + " s");
    }
    {
        std::lock_guard<std::mutex> lock(mRefetchMutex);
        mRefetching = false;
    }
    std::lock_guard<std::mutex> restart(mRestartMutex);
    if (mStoppedByHost || !mConnectionsStarted.load())
        return;
    log().info("NimMqttConnectionManager::refetchEndpoints: the endpoints changed, the push channel starts again");
    stopAllConnectionsInternal();
    startAllConnectionsInternal();
}

void NimMqttConnectionManager::failQueued(Poco::PriorityNotificationQueue* queue)
{
    while (Poco::Notification::Ptr left = queue->dequeueNotification()) {
        auto* command = dynamic_cast<NimMqttCommand*>(left.get());
        if (command && isMessageSend(command->getCommandType()) && !command->getMid().empty())
            NimMqttAgent::failSend("", command->getMid(), NotSentReason);
    }
}

void NimMqttConnectionManager::startNormalSynching()
{
    log().debug(std::string("NimMqttConnectionManager::startNormalSynching mConnectionsStarted = ") +
                flag(mConnectionsStarted.load()));
    if (mConnectionsStarted.load())
        mSyncTimer->startNormalSynching();
}

void NimMqttConnectionManager::enqueue(NimMqttCommand* command, int priority, const char* operation)
{
    Poco::AutoPtr<NimMqttCommand> held(command);
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mMqttQueue && !mMqttThreadJoined) {
            mMqttQueue->enqueueNotification(held, priority);
            return;
        }
    }
    log().warn(std::string("NimMqttConnectionManager::") + operation + ": NimMqttAgent not running, dropped " +
               command->toString());
    if (isMessageSend(command->getCommandType()) && !command->getMid().empty())
        NimMqttAgent::failSend("", command->getMid(), NotSentReason);
}

void NimMqttConnectionManager::sendConvRead(const std::string& groupId, int64_t timeOfLastMessage)
{
    log().info("NimMqttConnectionManager::sendConvRead: groupId = " + groupId + ", timeMillis = " +
               std::to_string(timeOfLastMessage));
    auto* command = new NimMqttCommand(Enums::NimCommandType::SendConvRead);
    command->setGroupId(groupId);
    command->setTimeOfLastMessage(timeOfLastMessage);
    enqueue(command, 1, "sendConvRead");
}

void NimMqttConnectionManager::sendConvDelete(const std::string& groupId, int64_t timeOfLastMessage)
{
    log().info("NimMqttConnectionManager::sendConvDelete: groupId = " + groupId + ", timeMillis = " +
               std::to_string(timeOfLastMessage));
    auto* command = new NimMqttCommand(Enums::NimCommandType::SendConvDelete);
    command->setGroupId(groupId);
    command->setTimeOfLastMessage(timeOfLastMessage);
    enqueue(command, 1, "sendConvDelete");
}

void NimMqttConnectionManager::sendMsgDelete(const std::vector<std::string>& messageIds)
{
    log().info("NimMqttConnectionManager::sendMsgDelete: messageIds = " + MessagingUtils::Join(messageIds, ","));
    sendMsgIdsCommand(Enums::NimCommandType::SendMsgDelete, messageIds, 1);
}

void NimMqttConnectionManager::sendMsgIdsCommand(Enums::NimCommandType type, const std::vector<std::string>& messageIds,
                                                 int priority)
{
    auto* command = new NimMqttCommand(type);
    command->setMessageIds(messageIds);
    enqueue(command, priority, "sendMsgIdsCommand");
}

void NimMqttConnectionManager::sendSms(const std::string& mid)
{
    log().info("NimMqttConnectionManager::sendSms: mid = " + mid);
    auto* command = new NimMqttCommand(Enums::NimCommandType::SendSms);
    command->setMid(mid);
    enqueue(command, 1, "sendSms");
}

void NimMqttConnectionManager::sendMms(const std::string& mid)
{
    log().info("NimMqttConnectionManager::sendMms: mid = " + mid);
    auto* command = new NimMqttCommand(Enums::NimCommandType::SendMms);
    command->setMid(mid);
    enqueue(command, 1, "sendMms");
}

} // namespace Nim
} // namespace KorvelMessaging
