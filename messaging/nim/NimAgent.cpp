#include "messaging/nim/NimAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;

std::string number(Enums::NimAgentType type) { return std::to_string(static_cast<int>(type)); }
} // namespace

std::string NimCommand::toString() const
{
    return "[commandType=" + MessagingUtils::NimCommandTypeToString(commandType) + "]";
}

NimAgent::NimAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue)
    : BaseAgent(queue), mAgentType(agentType)
{
    const Qro::QroConfig account = Db::DbManager::getInstance()->getQroConfig();
    mNimId = account.getMsgStorageNimId();
    mNimDeviceId = account.getMsgStorageNimDeviceId();
    mNimUser = mNimId + "_" + mNimDeviceId;
    mNimDevicePassword = account.getMsgStorageNimDevicePassword();
    Logger::getInstance().info("NimAgent::ctor[" + MessagingUtils::NimAgentTypeToString(mAgentType) + "]:");
}

NimAgent::~NimAgent()
{
    Logger::getInstance().info("NimAgent::dtor[" + MessagingUtils::NimAgentTypeToString(mAgentType) + "]:");
}

std::string NimAgent::logPrefix(const char* operation) const
{
    return std::string("NimAgent::") + operation + "[" + MessagingUtils::NimAgentTypeToString(mAgentType) + "]: ";
}

void NimAgent::setStop(bool stop)
{
    BaseAgent::setStop(stop);
    if (stop)
        mStopEvent.set();
    else
        mStopEvent.reset();
}

void NimAgent::run()
{
    Logger& log = Logger::getInstance();
    log.debug(logPrefix("run") + "type = " + number(mAgentType));
    // The start sleep; a stop ends it early, and the queue is not served then.
    mStopEvent.tryWait(StartSleepMillis);
    if (!isStop())
        serveQueue();

    const bool destroyed = KrMessagingClient::getInstance() == nullptr;
    log.debug(logPrefix("run") + "got stop = " + (destroyed ? "1" : "0"));
    if (!destroyed)
        processStop();
    log.debug(logPrefix("run") + "exiting type = " + number(mAgentType));
    // Only an agent its manager gave up on is still running when the client is gone: it owns itself.
    if (destroyed)
        delete this;
}

void NimAgent::commandDequeued(Korvel::Shared::Agent::BaseCommand* command)
{
    auto* nim = dynamic_cast<NimCommand*>(command);
    Logger::getInstance().debug(logPrefix("run") + "got command, type = " + number(mAgentType) + ", commandType = " +
                                (nim ? std::to_string(static_cast<int>(nim->getCommandType())) : "-1"));
}

void NimAgent::processCommand(Korvel::Shared::Agent::BaseCommand* command)
{
    if (auto* nim = dynamic_cast<NimCommand*>(command))
        processCommand(nim);
}

void NimAgent::setCertAuthLocation(std::string location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = std::move(location);
}

std::string NimAgent::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void NimAgent::setAttachmentDirectory(std::string directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = std::move(directory);
}

std::string NimAgent::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

} // namespace Nim
} // namespace KorvelMessaging
