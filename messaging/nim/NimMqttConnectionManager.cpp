#include "messaging/nim/NimMqttConnectionManager.h"

#include "messaging/api/Utils/Logger.h"

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {
std::mutex instanceMutex;
NimMqttConnectionManager* instance = nullptr;
} // namespace

NimMqttConnectionManager* NimMqttConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new NimMqttConnectionManager();
    return instance;
}

void NimMqttConnectionManager::deleteInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        return;
    Logger::getInstance().info("NimMqttConnectionManager::deleteInstance:");
    delete instance;
    instance = nullptr;
}

void NimMqttConnectionManager::startAllConnections()
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("NimMqttConnectionManager::startAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0"));
    mConnectionsStarted = true;
}

void NimMqttConnectionManager::stopAllConnections(bool spawnThread)
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("NimMqttConnectionManager::stopAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0") + ", spawnThread = " + (spawnThread ? "1" : "0"));
    mConnectionsStarted = false;
}

} // namespace Nim
} // namespace KorvelMessaging
