#pragma once

#include "common/Agent/BaseAgent.h"
#include "messaging/api/Enums.h"
#include "messaging/api/NimEnums.h"
#include "messaging/nim/NimCommand.h"

#include <Poco/Event.h>

#include <atomic>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// Base of the cloud-store agents: one thread serving one priority queue (lower numbers first, equal
// numbers in arrival order), with the cloud-store credentials read when the agent is built. The
// queue belongs to the manager that made the agent. An agent whose manager gave up joining it
// deletes itself when its loop ends after the client is gone.
class NimAgent : public Korvel::Shared::Agent::BaseAgent {
public:
    // Nothing is taken from the queue during this time after the thread starts.
    static constexpr long StartSleepMillis = 3000;

    NimAgent(Enums::NimAgentType agentType, Poco::PriorityNotificationQueue* queue);
    ~NimAgent() override;

    void run() override;

    // Also ends the start sleep at once, so a stop never waits for it.
    void setStop(bool stop);
    void setStopProcessing(bool stop) { mStopProcessing.store(stop); }
    bool isStopProcessing() const { return mStopProcessing.load(); }

    Enums::NimAgentType getAgentType() const { return mAgentType; }

    // Set by the client before any agent starts.
    static void setCertAuthLocation(std::string location);
    static std::string getCertAuthLocation();
    static void setAttachmentDirectory(std::string directory);
    static std::string getAttachmentDirectory();

    // Reports of the push channel's connection; the HTTP agents keep these empty.
    virtual void onConnecting() {}
    virtual void onConnected() {}
    virtual void onDisconnected(std::string /*errorText*/, std::string /*errorDescription*/,
                                int /*nextAutoReconnectSecs*/, Enums::MessagingConnectionCode /*code*/)
    {
    }
    virtual void onConnectError(std::string /*errorText*/, std::string /*errorDescription*/,
                                int /*nextAutoReconnectSecs*/, Enums::MessagingConnectionCode /*code*/)
    {
    }
    virtual void onDisconnectError(std::string /*errorText*/, std::string /*errorDescription*/) {}

protected:
    // Each agent handles its own commands; failures stay inside.
    virtual void processCommand(NimCommand* command) = 0;

    // "NimAgent::<operation>[<type>]: "
    std::string logPrefix(const char* operation) const;

    const Enums::NimAgentType mAgentType;
    std::string mNimId;
    std::string mNimDeviceId;
    std::string mNimUser;
    std::string mNimDevicePassword;

private:
    void processCommand(Korvel::Shared::Agent::BaseCommand* command) final;
    void commandDequeued(Korvel::Shared::Agent::BaseCommand* command) final;

    std::atomic<bool> mStopProcessing{false};
    Poco::Event mStopEvent{Poco::Event::EVENT_MANUALRESET};
};

} // namespace Nim
} // namespace KorvelMessaging
