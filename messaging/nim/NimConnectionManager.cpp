#include "messaging/nim/NimConnectionManager.h"

#include "messaging/api/Utils/Logger.h"

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {
std::mutex instanceMutex;
NimConnectionManager* instance = nullptr;
} // namespace

NimConnectionManager* NimConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new NimConnectionManager();
    return instance;
}

void NimConnectionManager::deleteInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        return;
    Logger::getInstance().info("NimConnectionManager::deleteInstance:");
    delete instance;
    instance = nullptr;
}

void NimConnectionManager::startAllConnections()
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("NimConnectionManager::startAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0"));
    mConnectionsStarted = true;
}

void NimConnectionManager::stopAllConnections(bool spawnThread)
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("NimConnectionManager::stopAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0") + ", spawnThread = " + (spawnThread ? "1" : "0"));
    mConnectionsStarted = false;
}

} // namespace Nim
} // namespace KorvelMessaging
