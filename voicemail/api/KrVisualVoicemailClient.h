#pragma once

#include "voicemail/api/ClientOperation.h"
#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientHelper.h"
#include "voicemail/api/SyncMessage.h"
#include "voicemail/api/UnavailableOperations.h"
#include "voicemail/imap/ImapConnectionManager.h"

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
// The library's own threads (engine tasks, sweeps, operation runs) reach the client through a Use,
// which keeps it alive while they use it: deleteInstance() takes the client out of reach first, ends
// the runs' waits for the engine and the sweeps' sleeps, waits for the uses to end and only then
// destroys it.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClient : public UnavailableOperations {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;
    using CancelFlag = Imap::CancelFlag;

    // Makes the client from the map when none exists; an existing one is returned and the map ignored.
    static KrVisualVoicemailClient* getInstance(ConfigMap configMap);
    // The existing client or null; never makes one.
    static KrVisualVoicemailClient* getInstance();
    // Throws std::logic_error "VisualVoicemail Client not already created" when none exists.
    static void deleteInstance();

    // A use of the client by one of the library's threads; empty when there is no client or its
    // deletion has begun. The client is not destroyed while a use of it exists, so a use is held
    // only for short work (raising an event, a sweep, an operation run whose waits end early when
    // the deletion begins).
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

    // Provisioning, notification texts, synchronisation and server queries.
    StatusQueryData getVoicemailStatusQueryData() override;
    std::future<Events::IncomingMessageAsyncResult> submitSetIncomingMessageAsync(
        const std::string& incomingMessage) override;
    std::future<bool> isProvisionedAsync() override;
    std::future<bool> submitResetAsync() override;
    std::future<bool> submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType) override;
    std::future<ServerConfig> getVoicemailServerConfigAsync() override;
    std::future<ServerUsage> getVoicemailServerUsageAsync() override;

    // Voicemails, attachments and greetings: reads answered from the store, changes made through the
    // engine (the awaited forms wait for it, the submit forms hand the request over).
    std::future<bool> submitDeleteVoicemailMessageAsync(const std::string& voicemailMessageId) override;
    std::future<bool> deleteVoicemailMessageAsync(const std::string& voicemailMessageId) override;
    std::future<bool> submitMarkVoicemailMessageSeenAsync(const std::string& voicemailMessageId) override;
    std::future<bool> markVoicemailMessageSeenAsync(const std::string& voicemailMessageId) override;
    std::future<bool> submitSetVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                               GreetingMap greetingMap,
                                                               bool deleteGreetingsOfSameTypeFlag) override;
    std::future<bool> setVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType, GreetingMap greetingMap,
                                                         bool deleteGreetingsOfSameTypeFlag) override;
    std::future<bool> submitSetVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> setVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> submitDeleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) override;
    std::future<bool> deleteVoicemailGreetingAsync(const std::string& voicemailGreetingId) override;
    std::future<std::vector<Data::KrVoicemail>> getVoicemailMessagesAsync(std::uint64_t notBeforeTimestampSecs,
                                                                          std::uint64_t notAfterTimestampSecs,
                                                                          Enums::TimestampType timestampType,
                                                                          Enums::OrderByType orderByType) override;
    std::future<Data::KrAttachment> getAttachmentAsync(const std::string& attachmentId) override;
    std::future<std::int32_t> getUnseenVoicemailMessageCountAsync() override;
    std::future<std::vector<Data::KrGreeting>> getVoicemailGreetingsAsync() override;
    std::future<Bytes> getAttachmentContentAsync(const std::string& attachmentId) override;

    // Waits inside a run for an engine future, at most the operation's time-out. On time-out the
    // engine is told to give up (the flag), its future is parked with the flag and the run fails
    // with std::logic_error "Timeout error: Timeout waiting for IMAP response, Timeout after <n>
    // secs". An exception of the engine's run passes on.
    bool awaitImap(ClientOperation operation, std::future<bool> future, CancelFlag cancelFlag);
    ServerConfig awaitImap(ClientOperation operation, std::future<ServerConfig> future, CancelFlag cancelFlag);
    ServerUsage awaitImap(ClientOperation operation, std::future<ServerUsage> future, CancelFlag cancelFlag);

    // The pending lists: parking (sweeps its list first) and the sweeps of finished futures.
    void addPendingFuture(std::future<bool> future, CancelFlag cancelFlag);
    void addPendingServerConfigFuture(std::future<ServerConfig> future, CancelFlag cancelFlag);
    void addPendingServerUsageFuture(std::future<ServerUsage> future, CancelFlag cancelFlag);
    void removeReadyFuturesMain();
    void removeReadyServerConfigFuturesMain();
    void removeReadyServerUsageFuturesMain();
    // After the delay, sweeps the list of the task's kind of the client that exists then (nothing
    // when none does). The scheduled form runs it on a thread of its own and returns at once; the
    // deletion of the client ends the delay early and waits for every such thread.
    static void removeReadyFutures(Enums::ServerTask serverTask, std::int64_t delayMs);
    static void scheduleRemoveReadyFutures(Enums::ServerTask serverTask, std::int64_t delayMs);

    // The lengths of the six pending lists, futures and flags of each kind in turn.
    struct PendingSizes {
        std::size_t futures, futureCancels, serverConfigFutures, serverConfigFutureCancels, serverUsageFutures,
            serverUsageFutureCancels;
    };
    PendingSizes getPendingSizes();

    // The configured folders and CA location after their checks (empty when absent or refused).
    const std::string& getAttachmentDirectory() const { return mAttachmentDirectory; }
    const std::string& getDbDirectory() const { return mDbDirectory; }
    const std::string& getCaLocation() const { return mCaLocation; }

protected:
    ~KrVisualVoicemailClient() override;

private:
    explicit KrVisualVoicemailClient(ConfigMap configMap);

    void initConfigMap(ConfigMap configMap);
    // The shared runs of the submit and awaited pairs (awaited: wait for the engine).
    std::future<bool> deleteVoicemailMessageImpl(ClientOperation operation, const std::string& id, bool awaited);
    std::future<bool> markVoicemailMessageSeenImpl(ClientOperation operation, const std::string& id, bool awaited);
    std::future<bool> setVoicemailNewGreetingActiveImpl(ClientOperation operation, Enums::GreetingType greetingType,
                                                        GreetingMap greetingMap, bool deleteGreetingsOfSameTypeFlag,
                                                        bool awaited);
    std::future<bool> setVoicemailGreetingActiveImpl(ClientOperation operation, const std::string& id, bool awaited);
    std::future<bool> deleteVoicemailGreetingImpl(ClientOperation operation, const std::string& id, bool awaited);
    // The frame of the id operations: Info line, the Provisioned test, the id must not be empty.
    void idFrame(ClientOperation operation, const std::string& label, const std::string& id);
    // The attachment operations' slot: the id must begin with "VA_".
    void attachmentFrame(ClientOperation operation, const std::string& attachmentId);
    // A use of this client for an operation run, taken on the caller's thread before the launch.
    Use retain();
    // Steps of the operation frame on the caller's thread: the Info line (the arguments text follows
    // the name, e.g. ": synchType = All" or ":"), the client-state test and the Provisioned test.
    void frame(ClientOperation operation, const std::string& arguments, bool stateTest, bool provisionedTest);
    // Launches the work on a thread of its own; the run holds a use of the client.
    template <class Work>
    auto launch(Work work) -> std::future<decltype(work())>;
    template <class T>
    T awaitImapImpl(ClientOperation operation, std::future<T> future, CancelFlag cancelFlag,
                    void (KrVisualVoicemailClient::*park)(std::future<T>, CancelFlag));
    // Sets the provisioning state; when it changed, raises its event (with the error text when not
    // empty). Atomic: of parallel runs setting one state, one raises the event.
    void changeProvisioningState(Enums::ProvisioningState state, const std::string& errorText);
    // The STATUS and SYNC handling of a notification text.
    void handleStatusMessage(const Message::StatusMessage& message, Events::IncomingMessageAsyncResult& result);
    void handleSyncMessage(const Message::SyncMessage& message, Events::IncomingMessageAsyncResult& result);
    // Logs the mode errors of stored settings whose types are not this client's; false then.
    bool checkStoredMode(const Data::StatusConfig& config, const std::string& operationName);
    void removeReadyFuturesImpl();
    void removeReadyServerConfigFuturesImpl();
    void removeReadyServerUsageFuturesImpl();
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
    // Set when the deletion begins: waits for the engine end at once.
    std::atomic<bool> mClosing{false};
};

template <class Work>
auto KrVisualVoicemailClient::launch(Work work) -> std::future<decltype(work())>
{
    // The use ends with the run: the shared state of std::async keeps the function (and what it
    // holds) until the host lets go of its future, which may be after it deleted the client.
    return std::async(std::launch::async, [use = retain(), work = std::move(work)]() mutable {
        const Use held(std::move(use));
        return work();
    });
}

} // namespace KorvelVisualVoicemail
