#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/Utils/Logger.h"

#include <mutex>
#include <string>

namespace KorvelMessaging {

// Raises the Disconnecting and Disconnected connection events of a stopped store through the
// client, when one exists.
void reportConnectionStopped(Enums::MessagingConnectionType type, Enums::MessagingConnectionInterface connectionInterface);

// What every connection manager shares as far as the client's life cycle needs it: one instance,
// created on first use and deleted with the client, that is started and stopped. Manager names
// the class in its log lines through its member Name.
template <class Manager>
class ConnectionManagerBase {
public:
    static Manager* getInstance()
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            instance = new Manager();
        return instance;
    }

    static void deleteInstance()
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            return;
        Utils::Logger::getInstance().info(std::string(Manager::Name) + "::deleteInstance:");
        delete instance;
        instance = nullptr;
    }

    void startAllConnections()
    {
        std::lock_guard<std::mutex> lock(mutex);
        Utils::Logger::getInstance().info(std::string(Manager::Name) + "::startAllConnections: mConnectionsStarted = " +
                                          (mConnectionsStarted ? "1" : "0"));
        mConnectionsStarted = true;
    }

    void stopAllConnections(bool spawnThread)
    {
        bool wasStarted;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Utils::Logger::getInstance().info(std::string(Manager::Name) +
                                              "::stopAllConnections: mConnectionsStarted = " +
                                              (mConnectionsStarted ? "1" : "0") + ", spawnThread = " +
                                              (spawnThread ? "1" : "0"));
            wasStarted = mConnectionsStarted;
            mConnectionsStarted = false;
        }
        // Nothing runs yet that would need stopping: a started manager only reports its stop.
        if (wasStarted)
            static_cast<Manager*>(this)->reportStopped();
    }

    virtual ~ConnectionManagerBase() = default;

protected:
    ConnectionManagerBase() = default;

    // The connection events of a stop; a manager that raises none keeps this.
    void reportStopped() {}

    // The Info line of a request handed to the manager: its operation and arguments.
    static void logCall(const std::string& operation, const std::string& arguments)
    {
        Utils::Logger::getInstance().info(std::string(Manager::Name) + "::" + operation + ": " + arguments);
    }

private:
    static inline std::mutex instanceMutex;
    static inline Manager* instance = nullptr;

    std::mutex mutex;
    bool mConnectionsStarted = false;
};

} // namespace KorvelMessaging
