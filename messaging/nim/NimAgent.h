#pragma once

#include "common/Agent/BaseAgent.h"
#include "messaging/api/Enums.h"
#include "messaging/api/NimEnums.h"
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/db/MailUpdateResult.h"
#include "messaging/nim/NimCommand.h"
#include "messaging/nim/NimMessage.h"

#include <Poco/Event.h>

#include <atomic>
#include <functional>
#include <vector>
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

    // Applying the cloud store's messages to the store and reporting them to the host. Failures
    // are logged, never thrown.
    void processMessage(NimMessage message);
    void processUpdateMessage(Data::KrMail mail);
    void processAddUpdateMessageInternal(Data::KrMail mail, const std::string& groupId,
                                         std::vector<Data::KrAttach> attachments);
    void processDeleteMessage(Data::KrMail mail);
    // Stores the downloaded content of the attachment row with this download URL.
    void processAttachment(const std::string& content, const std::string& downloadUrl, const std::string& ext);
    static void onDownloadProgress(const char* downloadUrl, int percent);
    static void onUploadProgress(const char* attachmentId, int percent);

    // Conversation-wide changes up to a time (ms): read by the user elsewhere, read or delivered to
    // a party (sender id) of the conversation, deleted; and one recipient's status of one message.
    void applyNimConversationReadStatus(const std::string& groupId, int64_t timeOfLastMessage);
    void applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus status, const std::string& groupId,
                                            const std::string& senderId, int64_t timeOfLastMessage);
    void applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus status, Data::KrMail mail,
                                            const std::string& recipient);
    void applyNimConversationDeleteStatus(const std::string& groupId, int64_t timeOfLastMessage);
    void migrateToNim();

protected:
    // Each agent handles its own commands; failures stay inside.
    virtual void processCommand(NimCommand* command) = 0;

    // "NimAgent::<operation>[<type>]: "
    std::string logPrefix(const char* operation) const;
    // "<owner>::<operation>[<type>]"
    std::string prefix(const char* owner, const char* operation) const;
    // Raises the events of a stored add or update, in their order.
    void reportAddUpdate(const Db::MailUpdateResult& result, const char* operation);
    // Stores a merged row of the message and reports it; change edits the stored row under the
    // store's lock (see DbManager::mergeMail).
    void mergeAndReport(const std::string& messageId, const std::function<bool(Data::KrMail&)>& change);

    const Enums::NimAgentType mAgentType;
    std::string mNimId;
    std::string mNimDeviceId;
    std::string mNimUser;
    std::string mNimDevicePassword;

    void commandDequeued(Korvel::Shared::Agent::BaseCommand* command) override;

private:
    void processCommand(Korvel::Shared::Agent::BaseCommand* command) final;

    std::atomic<bool> mStopProcessing{false};
    Poco::Event mStopEvent{Poco::Event::EVENT_MANUALRESET};
};

} // namespace Nim
} // namespace KorvelMessaging
