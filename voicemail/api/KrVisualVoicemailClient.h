#pragma once

#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientHelper.h"
#include "voicemail/api/UnavailableOperations.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail {

// The real visual-voicemail client: one per process, made by the factory from the host's
// configuration and backed by the store and the IMAP engine.
//
// The library's own threads (engine tasks, sweeps) reach the client through useInstance(), which
// keeps it alive while they use it: deleteInstance() takes the client out of reach first and then
// waits for those uses to end before destroying it.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClient : public UnavailableOperations {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    // Makes the client from the map when none exists; an existing one is returned and the map ignored.
    static KrVisualVoicemailClient* getInstance(ConfigMap configMap);
    // The existing client or null; never makes one.
    static KrVisualVoicemailClient* getInstance();
    // Throws std::logic_error "VisualVoicemail Client not already created" when none exists.
    static void deleteInstance();

    // A use of the client by one of the library's threads; empty when there is no client or its
    // deletion has begun. The client is not destroyed while a use of it exists, so a use is held
    // only for short work (raising an event) and never across a wait.
    class Use {
    public:
        Use() = default;
        Use(Use&& other) noexcept : client(other.client) { other.client = nullptr; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;
        ~Use();

        explicit operator bool() const { return client != nullptr; }
        KrVisualVoicemailClient* operator->() const { return client; }
        KrVisualVoicemailClient* get() const { return client; }

    private:
        friend class KrVisualVoicemailClient;
        explicit Use(KrVisualVoicemailClient* client) : client(client) {}
        KrVisualVoicemailClient* client = nullptr;
    };
    static Use useInstance();

    // Getters and the logging level; they work in every client state.
    Enums::ClientType getClientType() override;
    Enums::EnvironmentType getEnvironmentType() override;
    Enums::ClientState getClientState() override;
    Enums::ProvisioningState getProvisioningState() override;
    Enums::LogLevel getLoggingLevel() override;
    void setLoggingLevel(Enums::LogLevel level) override;

    void registerLoggingEvents(Events::ILogging* listener) override;
    void unregisterLoggingEvents(Events::ILogging* listener) override;
    void registerProvisioningEvents(Events::IProvisioning* listener) override;
    void unregisterProvisioningEvents(Events::IProvisioning* listener) override;
    void registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    void unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    void registerVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;
    void unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;

    // Raised by the engine and the operations; each hands its event to a delivery thread of its own
    // and returns at once. None of them logs.
    void notifyProvisioningEvent(Enums::ProvisioningState state, const std::string& errorText,
                                 const std::string& errorDescription);
    void notifyMessageManagementAttachmentEvent(const Data::KrAttachment& attachment,
                                                Enums::VoicemailMessageManagementType type,
                                                std::int32_t progressPercent);
    void notifyVoicemailManagementGreetingEvent(const Data::KrGreeting& greeting,
                                                Enums::VoicemailMessageManagementType type);
    void notifyVoicemailManagementMessageEvent(const Data::KrVoicemail& voicemail,
                                               Enums::VoicemailMessageManagementType type);
    // Both events on one thread when both ids are set; the one with an id alone otherwise.
    void notifyVoicemailManagementGreetingAttachmentEvent(const Data::KrGreeting& greeting,
                                                          Enums::VoicemailMessageManagementType greetingType,
                                                          const Data::KrAttachment& attachment,
                                                          Enums::VoicemailMessageManagementType attachmentType,
                                                          std::int32_t progressPercent);
    void notifyVoicemailManagementMessageAttachmentEvent(const Data::KrVoicemail& voicemail,
                                                         Enums::VoicemailMessageManagementType voicemailType,
                                                         const Data::KrAttachment& attachment,
                                                         Enums::VoicemailMessageManagementType attachmentType,
                                                         std::int32_t progressPercent);
    void notifyVoicemailServerConnectionEvent(Enums::VoicemailServerConnectionEventType type,
                                              Enums::ServerTask serverTask, const std::string& errorText,
                                              const std::string& errorDescription);

    // The configured folders and CA location after their checks (empty when absent or refused).
    const std::string& getAttachmentDirectory() const { return mAttachmentDirectory; }
    const std::string& getDbDirectory() const { return mDbDirectory; }
    const std::string& getCaLocation() const { return mCaLocation; }

protected:
    ~KrVisualVoicemailClient() override;

private:
    explicit KrVisualVoicemailClient(ConfigMap configMap);

    void initConfigMap(ConfigMap configMap);
    // Throws std::logic_error "Invalid Client State: <state>" (after an Error line) unless Ok.
    void checkClientState(const std::string& operationName);
    // Runs a registration step; a Poco exception becomes std::logic_error "Exception while <name>: …".
    template <class Step>
    void registration(const std::string& name, Step step);
    // A voicemail or greeting event with its attachment event: both on one thread when both have an
    // id, the one with an id alone otherwise, nothing when neither has.
    template <class ItemArgs, class Item>
    void notifyWithAttachment(const Item& item, Enums::VoicemailMessageManagementType itemType,
                              const Data::KrAttachment& attachment,
                              Enums::VoicemailMessageManagementType attachmentType, std::int32_t progressPercent,
                              void (KrVisualVoicemailClientHelper::*raiseBoth)(
                                  const ItemArgs&, const Events::VoicemailManagementAttachmentEventArgs&),
                              void (KrVisualVoicemailClientHelper::*raiseItem)(const ItemArgs&));

    std::unique_ptr<KrVisualVoicemailClientHelper> mHelper;
    Enums::EnvironmentType mEnvironmentType = Enums::EnvironmentType::Test;
    // Written by operation runs on their own threads, read by the host.
    std::atomic<Enums::ProvisioningState> mProvisioningState{Enums::ProvisioningState::Unknown};
    Enums::ClientState mClientState = Enums::ClientState::Unknown;
    std::string mCaLocation;
    // A CA location was configured and refused: the engine then trusts no server.
    bool mCaRefused = false;
    std::string mAttachmentDirectory;
    std::string mDbDirectory;
    std::string mCryptoKey;

    // Futures of engine runs whose wait timed out, with their cancel flags, index for index.
    std::vector<std::future<bool>> mPendingFutures;
    std::vector<CancelFlag> mPendingFutureCancels;
    std::vector<std::future<ServerConfig>> mPendingServerConfigFutures;
    std::vector<CancelFlag> mPendingServerConfigFutureCancels;
    std::vector<std::future<ServerUsage>> mPendingServerUsageFutures;
    std::vector<CancelFlag> mPendingServerUsageFutureCancels;
    std::mutex mMutex;
};

} // namespace KorvelVisualVoicemail
