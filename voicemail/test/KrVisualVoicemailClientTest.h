#pragma once

#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/StatusConfig.h"
#include "voicemail/test/KrVisualVoicemailClientTestHelper.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail {

// How one operation answers: its status letter ("S" carries it out, "N" answers neutrally, "F"
// answers as failed, "E" throws) after its delay in milliseconds.
struct TestActionConfig {
    std::string status = "S";
    std::int32_t delayMs = 1000;
};

// One change a record operation of the test database made; exactly one flag is set.
struct TestDbChange {
    bool greetingAdded = false;
    bool greetingUpdated = false;
    bool greetingDeleted = false;
    Data::KrGreeting greeting;
    bool voicemailAdded = false;
    bool voicemailUpdated = false;
    bool voicemailDeleted = false;
    Data::KrVoicemail voicemail;
    bool attachmentAdded = false;
    bool attachmentUpdated = false;
    // The attachment left the test database; its file is still there.
    bool attachmentDeleted = false;
    Data::KrAttachment attachment;
};

// The simulated visual-voicemail client: one per process, made by the factory for every client type
// but Real. It talks to no server: every operation answers from an in-memory test database, read
// once from "testvvmdb.xml" in the attachment directory, after the delay and with the outcome that
// the test configuration (the CertAuthLocation text, "IP;S;0,VM;F;250,...") gives its action code.
// Changes a server would report later are scheduled as events that the helper applies and raises.
// Deleting the client waits for its running operation tasks (their delays are cut short) and for a
// running trigger, and drops the events that have not fired.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientTest : public IKrVisualVoicemailClient {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;
    using VoicemailMap = std::map<std::string, Data::KrVoicemail>;
    using GreetingMapById = std::map<std::string, Data::KrGreeting>;
    using AttachmentMap = std::map<std::string, Data::KrAttachment>;

    // The action codes of the test configuration, in the order they are tested.
    static const std::vector<std::string>& actionCodes();

    // Makes the client from the map when none exists; an existing one is returned and the map ignored.
    static KrVisualVoicemailClientTest* getInstance(ConfigMap configMap);
    // The existing client or null; never makes one.
    static KrVisualVoicemailClientTest* getInstance();
    // Throws std::logic_error "Test VisualVoicemail Test Client not already created" when none exists.
    static void deleteInstance();

    // ---- The client interface ----
    Enums::ClientType getClientType() override;
    Enums::EnvironmentType getEnvironmentType() override;
    Enums::ClientState getClientState() override;
    StatusQueryData getVoicemailStatusQueryData() override;
    std::future<Events::IncomingMessageAsyncResult> submitSetIncomingMessageAsync(
        const std::string& incomingMessage) override;
    void registerProvisioningEvents(Events::IProvisioning* listener) override;
    void unregisterProvisioningEvents(Events::IProvisioning* listener) override;
    std::future<bool> isProvisionedAsync() override;
    std::future<bool> submitResetAsync() override;
    Enums::ProvisioningState getProvisioningState() override;
    void registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    void unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener) override;
    std::future<bool> submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType) override;
    std::future<ServerConfig> getVoicemailServerConfigAsync() override;
    std::future<ServerUsage> getVoicemailServerUsageAsync() override;
    void registerVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;
    void unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener) override;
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
    void registerLoggingEvents(Events::ILogging* listener) override;
    void unregisterLoggingEvents(Events::ILogging* listener) override;
    void setLoggingLevel(Enums::LogLevel level) override;
    Enums::LogLevel getLoggingLevel() override;

    // ---- Test configuration ----
    // The entry of the code, or status "S" with 1000 ms when the configuration does not name it.
    TestActionConfig getTestActionConfig(const std::string& code) const;

    // ---- Test database: queries (each takes the test mutex) ----
    Data::StatusConfig getTestStatusConfig() const;
    ServerConfig getTestServerConfig() const;
    ServerUsage getTestServerUsage() const;
    // The stored record, or an empty one (empty id).
    Data::KrVoicemail getTestVoicemail(const std::string& id) const;
    Data::KrGreeting getTestGreeting(const std::string& id) const;
    // Throws std::logic_error "AttachmentId Not Found [id]".
    Data::KrAttachment getTestAttachment(const std::string& id) const;
    std::vector<Data::KrGreeting> getTestGreetingList() const;
    std::int32_t countTestUnseenVoicemails() const;
    // The voicemails whose chosen time lies in [notBefore, notAfter], in the order asked for.
    std::vector<Data::KrVoicemail> getTestVoicemails(std::uint64_t notBefore, std::uint64_t notAfter,
                                                     Enums::TimestampType timestampType,
                                                     Enums::OrderByType orderByType) const;
    bool findTestVoicemail(const std::string& id, std::unique_ptr<Data::KrVoicemail>& out) const;
    bool findTestGreeting(const std::string& id, std::unique_ptr<Data::KrGreeting>& out) const;

    // ---- Test database: record operations (each takes the test mutex) ----
    bool clearTestDb();
    bool addTestAttachment(const Data::KrAttachment& attachment);
    bool addTestVoicemail(const Data::KrVoicemail& voicemail);
    std::vector<TestDbChange> addTestGreeting(const Data::KrGreeting& greeting, bool replaceSameType);
    std::vector<TestDbChange> setTestGreetingActive(const std::string& id, bool active, std::uint64_t timeSecs);
    bool setTestVoicemailUnseenFlag(const std::string& id, bool unseen, std::uint64_t timeSecs);
    bool setTestVoicemailTranscription(const std::string& id, Enums::TranscriptionState state,
                                       Enums::TranscriptionResult result, const std::string& text,
                                       std::uint64_t timeSecs);
    std::vector<TestDbChange> deleteTestVoicemail(const std::string& id);
    std::vector<TestDbChange> deleteTestGreeting(const std::string& id);
    bool updateTestStatusConfig(const Data::StatusConfig& statusConfig);
    // Removes the attachment's file; true when it is gone afterwards. Only files inside the
    // attachment directory are removed: the test database names them, and it is outside input.
    bool deleteAttachmentFile(const Data::KrAttachment& attachment) const;
    // Writes the whole test database to the log at Verbose.
    void printTestDb() const;

    // ---- Simulated events (any thread) ----
    void scheduleProvisioningEvent(Enums::ProvisioningState state, std::int32_t delayMs);
    void scheduleGreetingAddedEvent(const Data::KrGreeting& greeting, bool replaceSameType, std::int32_t delayMs);
    void scheduleGreetingUpdatedEvent(const Data::KrGreeting& greeting, std::int32_t delayMs);
    void scheduleGreetingDeletedEvent(const Data::KrGreeting& greeting, std::int32_t delayMs);
    void scheduleAttachmentAddedEvent(const Data::KrAttachment& attachment, bool forGreeting, std::int32_t delayMs);
    void scheduleVoicemailUpdatedEvent(const Data::KrVoicemail& voicemail, std::int32_t delayMs);
    void scheduleVoicemailDeletedEvent(const Data::KrVoicemail& voicemail, std::int32_t delayMs);
    void scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType type, Enums::ServerTask task,
                                       std::int32_t delayMs, const std::string& errorText,
                                       const std::string& errorDescription);

    KrVisualVoicemailClientTestHelper& helper() { return *testHelper; }
    const std::string& getAttachmentDirectory() const { return attachmentDirectory; }
    void setProvisioningState(Enums::ProvisioningState state) { provisioningState.store(state); }

protected:
    ~KrVisualVoicemailClientTest() override;

private:
    explicit KrVisualVoicemailClientTest(ConfigMap configMap);

    void initConfigMap(ConfigMap configMap);
    void parseTestConfiguration(const std::string& text);
    void addDefaultGreeting();
    void loadTestDb();
    void fillTestServerUsage();
    // The record operations without the lock (the caller holds testMutex).
    std::vector<TestDbChange> addTestGreetingLocked(const Data::KrGreeting& greeting, bool replaceSameType);
    Data::KrAttachment removeTestAttachmentByContentId(const std::string& contentId);
    void printTestStatusConfig() const;
    void printTestVoicemails() const;
    void printTestAttachments() const;
    void printTestGreetings() const;
    void printTestServerConfigs() const;
    void printTestServerUsages() const;

    // The operation frame: the task sleeps the action's delay, then "E" logs and throws
    // std::logic_error "Exception during <name>"; any other letter goes to body, which answers.
    template <class Result>
    std::future<Result> startTask(const std::string& name, const TestActionConfig& action,
                                  std::function<Result(const std::string& status)> body);
    // Throws std::invalid_argument (logged) unless the state is Provisioned.
    void checkProvisioned(const std::string& name) const;
    static void checkId(const std::string& name, const std::string& kind, const std::string& id);
    // Sleeps, cut short once the client is being deleted.
    void sleepMs(std::int32_t ms);
    // The shared task bodies of the submit operations and their blocking twins.
    bool deleteVoicemailWork(const std::string& name, const std::string& id);
    bool markSeenWork(const std::string& name, const std::string& id);
    bool setGreetingActiveWork(const std::string& name, const std::string& id);
    bool deleteGreetingWork(const std::string& name, const std::string& id);
    bool newGreetingWork(const std::string& name, Enums::GreetingType type, const GreetingMap& greetingMap,
                         bool replaceSameType);
    std::future<bool> deleteVoicemail(const std::string& name, const std::string& id, bool blocking);
    std::future<bool> markSeen(const std::string& name, const std::string& id, bool blocking);
    std::future<bool> newGreeting(const std::string& name, Enums::GreetingType type, GreetingMap greetingMap,
                                  bool replaceSameType, bool blocking);
    std::future<bool> setGreetingActive(const std::string& name, const std::string& id, bool blocking);
    std::future<bool> deleteGreeting(const std::string& name, const std::string& id, bool blocking);
    std::future<bool> recordOperation(const std::string& name, const std::string& code, bool blocking,
                                      std::function<bool()> work);
    void handleStatusText(const std::string& text, Events::IncomingMessageAsyncResult& result);
    template <class Register>
    void forwardRegistration(const std::string& operation, Register registration);

    std::unique_ptr<KrVisualVoicemailClientTestHelper> testHelper;
    Enums::EnvironmentType environmentType = Enums::EnvironmentType::Test;
    std::atomic<Enums::ProvisioningState> provisioningState{Enums::ProvisioningState::Unknown};
    Enums::ClientState clientState = Enums::ClientState::Unknown;
    std::string attachmentDirectory;
    Data::StatusConfig testStatusConfig;
    VoicemailMap testVoicemails;
    GreetingMapById testGreetings;
    AttachmentMap testAttachments;
    ServerConfig testServerConfig;
    ServerUsage testServerUsage;
    mutable std::mutex testMutex;
    bool testDbLoaded = false;
    std::map<std::string, TestActionConfig> testActions;

    // Operation tasks still running; deletion waits until there are none.
    std::mutex tasksMutex;
    std::condition_variable tasksChanged;
    int runningTasks = 0;
    bool closing = false;
};

} // namespace KorvelVisualVoicemail
