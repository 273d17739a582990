#include "messaging/imap/ImapConnectionManager.h"

#include "messaging/api/Utils/Logger.h"

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {
std::mutex instanceMutex;
ImapConnectionManager* instance = nullptr;
} // namespace

ImapConnectionManager* ImapConnectionManager::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new ImapConnectionManager();
    return instance;
}

void ImapConnectionManager::deleteInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        return;
    Logger::getInstance().info("ImapConnectionManager::deleteInstance:");
    delete instance;
    instance = nullptr;
}

void ImapConnectionManager::startAllConnections()
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("ImapConnectionManager::startAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0"));
    mConnectionsStarted = true;
}

void ImapConnectionManager::stopAllConnections(bool spawnThread)
{
    std::lock_guard<std::mutex> lock(mutex);
    Logger::getInstance().info(std::string("ImapConnectionManager::stopAllConnections: mConnectionsStarted = ") +
                               (mConnectionsStarted ? "1" : "0") + ", spawnThread = " + (spawnThread ? "1" : "0"));
    mConnectionsStarted = false;
}

} // namespace Imap
} // namespace KorvelMessaging
