#pragma once

#include "voicemail/api/EventSources.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrAttachment.h"
#include "voicemail/api/KrGreeting.h"
#include "voicemail/api/KrVoicemail.h"
#include "voicemail/api/StatusConfig.h"
#include "voicemail/api/StatusMessage.h"

#include <Poco/AutoPtr.h>
#include <Poco/Util/XMLConfiguration.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace KorvelVisualVoicemail {

// Base of the two event-delivery objects (the real client's helper and the simulated client's
// helper). Owns the three event objects behind the host's listeners, registers at most one listener
// of each kind, and delivers every event on a new detached thread of its own, so the thread raising
// an event never runs host code. A delivery thread shares ownership of its event object: deleting
// the base while deliveries run is safe. The deletion drops every listener first (waiting for a
// handler already running), so a delivery that has not reached its listener calls nobody.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientBase {
public:
    KrVisualVoicemailClientBase();
    KrVisualVoicemailClientBase(const KrVisualVoicemailClientBase&) = delete;
    KrVisualVoicemailClientBase& operator=(const KrVisualVoicemailClientBase&) = delete;
    virtual ~KrVisualVoicemailClientBase() = 0;

    // Appended to "KrVisualVoicemailClient" in every dispatch and delivery log line: empty for the
    // real client, "Test" for the simulated one.
    virtual std::string getClientTypeName() const = 0;
    // The account settings that the client's parameter checks use.
    virtual Data::StatusConfig getStatusConfig() = 0;

    // A second registration while a listener of the kind is registered changes nothing; only the
    // registered listener can be unregistered (another pointer changes nothing).
    void registerProvisioningEvents(Events::IProvisioning* listener);
    void registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener);
    void registerVoicemailManagementEvents(Events::IVoicemailManagement* listener);
    void unregisterProvisioningEvents(Events::IProvisioning* listener);
    void unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener);
    void unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener);

    bool isProvisioningEventsRegistered() const { return provisioningEventsRegistered.load() != nullptr; }
    bool isVoicemailServerConnectionEventsRegistered() const
    {
        return serverConnectionEventsRegistered.load() != nullptr;
    }
    bool isVoicemailManagementEventsRegistered() const { return managementEventsRegistered.load() != nullptr; }

    // Dispatch: logs the event and, when a listener of its kind is registered, delivers it on a new
    // detached thread and returns at once. A listener's exception is logged and swallowed there.
    void onProvisioningEvent(Events::ProvisioningEventArgs args);
    void onVoicemailServerConnectionEvent(Events::VoicemailServerConnectionEventArgs args);
    void onVoicemailManagementMessageEvent(Events::VoicemailManagementMessageEventArgs args);
    void onVoicemailManagementGreetingEvent(Events::VoicemailManagementGreetingEventArgs args);
    void onMessageManagementAttachmentEvent(Events::VoicemailManagementAttachmentEventArgs args);
    // Both halves on one thread, in order; the attachment half runs whether or not the first failed.
    void onVoicemailManagementMessageAttachmentEvent(Events::VoicemailManagementMessageEventArgs vmArgs,
                                                     Events::VoicemailManagementAttachmentEventArgs attArgs);
    void onVoicemailManagementGreetingAttachmentEvent(Events::VoicemailManagementGreetingEventArgs gArgs,
                                                      Events::VoicemailManagementAttachmentEventArgs attArgs);

    // The account's provisioning state from STATUS data: a device type without the service, or a
    // desk phone whose IP device type is 33, is ServiceDisabled; otherwise return code and status
    // decide (only Ready with Success is Provisioned). The record and the message forms read the IP
    // device type from the IMAP user name by one rule, so both give the same state.
    Enums::ProvisioningState deriveProvisioningState(Enums::StatusReturnCode returnCode,
                                                     Enums::StatusProvisioningStatus status,
                                                     Enums::MessageDeviceType deviceType,
                                                     Enums::IpDeviceType ipDeviceType) const;
    Enums::ProvisioningState deriveProvisioningState(const Data::StatusConfig& statusConfig) const;
    Enums::ProvisioningState deriveProvisioningState(const Message::StatusMessage& statusMessage) const;

    // Argument checks of the client's operations: an empty text when the arguments are valid, else
    // the faults found, each group in braces.
    // The window is valid when its start is not after its end (both ends count).
    static std::string validateVoicemailMessagesParameters(std::uint64_t notBeforeTimestampSecs,
                                                           std::uint64_t notAfterTimestampSecs,
                                                           Enums::TimestampType timestampType,
                                                           Enums::OrderByType orderByType);
    // The type must be Name or Custom; the map must name an audio/amr file that exists and is not
    // empty, in a folder that exists, and a duration of at least one second that the stored
    // settings allow (when they are set).
    std::string validateNewGreetingParameters(Enums::GreetingType greetingType,
                                              const std::map<Enums::GreetingKey, std::string>& greetingMap);

    // The simulated client's parsed test database; empty until one is loaded.
    Poco::AutoPtr<Poco::Util::XMLConfiguration> getTestDbConfig() const;
    void setTestDbConfig(Poco::AutoPtr<Poco::Util::XMLConfiguration> config);

    // The simulated client's test database file. loadTestDb parses the file (at most
    // MaxTestDbFileBytes) and keeps it; it throws when the file is missing, too large or not
    // well-formed, and then keeps what it held. The loaders read one section of the kept file each;
    // a missing key or a value that does not convert ends a section, and they never throw.
    static constexpr std::uint64_t MaxTestDbFileBytes = 16u * 1024u * 1024u;
    void loadTestDb(const std::string& path);
    std::map<std::string, Data::KrAttachment> loadTestAttachments();
    std::map<std::string, Data::KrGreeting> loadTestGreetings();
    std::map<std::string, Data::KrVoicemail> loadTestVoicemails();
    std::map<Enums::ServerConfigKey, std::string> loadTestServerConfigs();
    // The number of consecutive entries prefix[0]suffix, prefix[1]suffix, ... in the kept file.
    std::int32_t countTestDbEntries(const std::string& prefix, const std::string& suffix);

private:
    template <class Source, class Listener>
    void registerListener(Source& source, std::atomic<Listener*>& registered, Listener* listener);
    template <class Source, class Listener>
    void unregisterListener(Source& source, std::atomic<Listener*>& registered, Listener* listener);

    // Logs the event and, when `registered`, starts its delivery thread, which calls
    // notify(event, args) under the guard.
    template <class Event, class Args, class Notify>
    void dispatch(const char* operation, bool registered, const std::shared_ptr<Event>& event, Args args,
                  Notify notify, bool failureNamesReason = false);
    // The same for a voicemail or greeting event with its attachment: two guarded steps on one thread.
    template <class FirstArgs, class NotifyFirst>
    void dispatchWithAttachment(const char* operation, const char* first, const char* firstArgsName,
                                FirstArgs firstArgs, Events::VoicemailManagementAttachmentEventArgs attArgs,
                                NotifyFirst notifyFirst);

    std::string logName() const { return "KrVisualVoicemailClient" + getClientTypeName(); }

    // Each flag holds the registered listener, null while none is: set and cleared under
    // registrationMutex, read by the dispatch without it.
    std::shared_ptr<Events::ProvisioningEvent> provisioningEvent;
    std::atomic<Events::IProvisioning*> provisioningEventsRegistered{nullptr};
    std::shared_ptr<Events::VoicemailServerConnectionEvent> serverConnectionEvent;
    std::atomic<Events::IVoicemailServerConnection*> serverConnectionEventsRegistered{nullptr};
    std::shared_ptr<Events::VoicemailManagementEvent> managementEvent;
    std::atomic<Events::IVoicemailManagement*> managementEventsRegistered{nullptr};
    std::mutex registrationMutex;
    mutable std::mutex testDbMutex;
    Poco::AutoPtr<Poco::Util::XMLConfiguration> testDbConfig;
};

} // namespace KorvelVisualVoicemail
