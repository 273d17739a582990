#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include "voicemail/api/Logger.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <exception>
#include <thread>
#include <utility>

namespace KorvelVisualVoicemail {

using Events::VoicemailManagementAttachmentEventArgs;
using Events::VoicemailManagementGreetingEventArgs;
using Events::VoicemailManagementMessageEventArgs;

namespace {

// The log lines of one guarded notification on a delivery thread: "<name>::<operation>" followed
// by these texts.
struct StepTexts {
    const char* before;  // followed by the arguments' text
    const char* after;
    const char* failure;
    bool failureNamesReason; // the failure line ends with ": " and the exception's text
};

// Runs one notification: whatever the listener throws is logged and swallowed, so it never reaches
// the delivery thread's end (which would end the process).
template <class Args, class Notify>
void notifyGuarded(const std::string& prefix, const StepTexts& texts, Args& args, Notify&& notify)
{
    try {
        Log::debug(prefix + texts.before + args.toString());
        notify(args);
        Log::debug(prefix + texts.after);
    } catch (const std::exception& e) {
        Log::error(prefix + texts.failure + (texts.failureNamesReason ? std::string(": ") + e.what() : std::string()));
    } catch (...) {
        Log::error(prefix + texts.failure + (texts.failureNamesReason ? ": unknown exception" : ""));
    }
}

// Starts the delivery thread and detaches it at once. The thread owns copies of everything it uses
// and a share of the event object.
template <class Body>
void startDelivery(Body body)
{
    std::thread([body = std::move(body)]() mutable {
        try {
            body();
        } catch (...) {
            // Only the log itself can fail here; there is nobody left to tell.
        }
    }).detach();
}

const char* flagText(bool registered)
{
    return registered ? "1" : "0";
}

} // namespace

KrVisualVoicemailClientBase::KrVisualVoicemailClientBase()
{
    // Made while a client is constructed, usually before the host has a log listener: the line is
    // kept for the listener's registration.
    Utils::Logger::logOrDefer(Enums::LogLevel::Info, "KrMessagingClientBase::ctor:");
    provisioningEvent = std::make_shared<Events::ProvisioningEvent>();
    serverConnectionEvent = std::make_shared<Events::VoicemailServerConnectionEvent>();
    managementEvent = std::make_shared<Events::VoicemailManagementEvent>();
    VisualVoicemailUtils::SeedRandom();
}

KrVisualVoicemailClientBase::~KrVisualVoicemailClientBase()
{
    Log::info("KrMessagingClientBase::dtor:");
    // Deliveries still under way keep their event object; none of them reaches a listener from now
    // on, and a handler already running has returned once clear() has.
    provisioningEvent->clear();
    serverConnectionEvent->clear();
    managementEvent->clear();
    provisioningEvent.reset();
    serverConnectionEvent.reset();
    managementEvent.reset();
    std::lock_guard<std::mutex> lock(testDbMutex);
    testDbConfig.reset();
}

template <class Source, class Listener>
void KrVisualVoicemailClientBase::registerListener(Source& source, std::atomic<Listener*>& registered,
                                                   Listener* listener)
{
    std::lock_guard<std::mutex> lock(registrationMutex);
    if (listener == nullptr || registered.load() != nullptr)
        return;
    source.addListener(listener);
    registered.store(listener);
}

template <class Source, class Listener>
void KrVisualVoicemailClientBase::unregisterListener(Source& source, std::atomic<Listener*>& registered,
                                                     Listener* listener)
{
    // Another listener than the registered one changes nothing: clearing the flag for it would leave
    // the registered one attached, and a later registration would then deliver to two listeners.
    std::lock_guard<std::mutex> lock(registrationMutex);
    if (listener == nullptr || registered.load() != listener)
        return;
    source.removeListener(listener);
    registered.store(nullptr);
}

void KrVisualVoicemailClientBase::registerProvisioningEvents(Events::IProvisioning* listener)
{
    registerListener(*provisioningEvent, provisioningEventsRegistered, listener);
}

void KrVisualVoicemailClientBase::registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener)
{
    registerListener(*serverConnectionEvent, serverConnectionEventsRegistered, listener);
}

void KrVisualVoicemailClientBase::registerVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    registerListener(*managementEvent, managementEventsRegistered, listener);
}

void KrVisualVoicemailClientBase::unregisterProvisioningEvents(Events::IProvisioning* listener)
{
    unregisterListener(*provisioningEvent, provisioningEventsRegistered, listener);
}

void KrVisualVoicemailClientBase::unregisterVoicemailServerConnectionEvents(
    Events::IVoicemailServerConnection* listener)
{
    unregisterListener(*serverConnectionEvent, serverConnectionEventsRegistered, listener);
}

void KrVisualVoicemailClientBase::unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    unregisterListener(*managementEvent, managementEventsRegistered, listener);
}

template <class Event, class Args, class Notify>
void KrVisualVoicemailClientBase::dispatch(const char* operation, bool registered, const std::shared_ptr<Event>& event,
                                           Args args, Notify notify, bool failureNamesReason)
{
    const std::string prefix = logName() + "::" + operation;
    Log::info(prefix + "[" + flagText(registered) + "] args = " + args.toString());
    if (!registered)
        return;
    startDelivery([prefix, event, args, notify, failureNamesReason]() mutable {
        notifyGuarded(prefix,
                      {": about to notify, args = ", ": done notify", ": exception caught, ignoring",
                       failureNamesReason},
                      args, [&](Args& a) { notify(*event, a); });
    });
}

template <class FirstArgs, class NotifyFirst>
void KrVisualVoicemailClientBase::dispatchWithAttachment(const char* operation, const char* first,
                                                         const char* firstArgsName, FirstArgs firstArgs,
                                                         VoicemailManagementAttachmentEventArgs attArgs,
                                                         NotifyFirst notifyFirst)
{
    const std::string prefix = logName() + "::" + operation;
    const bool registered = isVoicemailManagementEventsRegistered();
    Log::info(prefix + "[" + flagText(registered) + "] " + firstArgsName + " = " + firstArgs.toString()
              + ", attArgs = " + attArgs.toString());
    if (!registered)
        return;
    const std::string name = first;
    const std::string firstBefore = ": about to notify " + name + ", " + firstArgsName + " = ";
    const std::string firstAfter = ": done notify " + name;
    const std::string firstFailure = ": notify " + name + " exception caught, ignoring";
    startDelivery([prefix, event = managementEvent, firstArgs, attArgs, notifyFirst, firstBefore, firstAfter,
                   firstFailure]() mutable {
        notifyGuarded(prefix, {firstBefore.c_str(), firstAfter.c_str(), firstFailure.c_str(), false}, firstArgs,
                      [&](FirstArgs& a) { notifyFirst(*event, a); });
        notifyGuarded(prefix,
                      {": about to notify attachment, attArgs = ", ": done notify attachment",
                       ": notify attachment exception caught, ignoring", false},
                      attArgs, [&](VoicemailManagementAttachmentEventArgs& a) { event->notifyAttachment(a); });
    });
}

void KrVisualVoicemailClientBase::onProvisioningEvent(Events::ProvisioningEventArgs args)
{
    dispatch("onProvisioningEvent", isProvisioningEventsRegistered(), provisioningEvent, std::move(args),
             [](Events::ProvisioningEvent& e, Events::ProvisioningEventArgs& a) { e.notify(a); });
}

void KrVisualVoicemailClientBase::onVoicemailServerConnectionEvent(Events::VoicemailServerConnectionEventArgs args)
{
    dispatch("onVoicemailServerConnectionEvent", isVoicemailServerConnectionEventsRegistered(), serverConnectionEvent,
             std::move(args),
             [](Events::VoicemailServerConnectionEvent& e, Events::VoicemailServerConnectionEventArgs& a) {
                 e.notify(a);
             });
}

void KrVisualVoicemailClientBase::onVoicemailManagementMessageEvent(VoicemailManagementMessageEventArgs args)
{
    dispatch("onVoicemailManagementMessageEvent", isVoicemailManagementEventsRegistered(), managementEvent,
             std::move(args),
             [](Events::VoicemailManagementEvent& e, VoicemailManagementMessageEventArgs& a) { e.notifyMessage(a); });
}

void KrVisualVoicemailClientBase::onVoicemailManagementGreetingEvent(VoicemailManagementGreetingEventArgs args)
{
    // The failure line of this delivery names the exception's text.
    dispatch(
        "onVoicemailManagementGreetingEvent", isVoicemailManagementEventsRegistered(), managementEvent,
        std::move(args),
        [](Events::VoicemailManagementEvent& e, VoicemailManagementGreetingEventArgs& a) { e.notifyGreeting(a); },
        true);
}

void KrVisualVoicemailClientBase::onMessageManagementAttachmentEvent(VoicemailManagementAttachmentEventArgs args)
{
    dispatch("onMessageManagementAttachmentEvent", isVoicemailManagementEventsRegistered(), managementEvent,
             std::move(args), [](Events::VoicemailManagementEvent& e, VoicemailManagementAttachmentEventArgs& a) {
                 e.notifyAttachment(a);
             });
}

void KrVisualVoicemailClientBase::onVoicemailManagementMessageAttachmentEvent(
    VoicemailManagementMessageEventArgs vmArgs, VoicemailManagementAttachmentEventArgs attArgs)
{
    dispatchWithAttachment(
        "onVoicemailManagementMessageAttachmentEvent", "message", "vmArgs", std::move(vmArgs), std::move(attArgs),
        [](Events::VoicemailManagementEvent& e, VoicemailManagementMessageEventArgs& a) { e.notifyMessage(a); });
}

void KrVisualVoicemailClientBase::onVoicemailManagementGreetingAttachmentEvent(
    VoicemailManagementGreetingEventArgs gArgs, VoicemailManagementAttachmentEventArgs attArgs)
{
    dispatchWithAttachment(
        "onVoicemailManagementGreetingAttachmentEvent", "greeting", "gArgs", std::move(gArgs), std::move(attArgs),
        [](Events::VoicemailManagementEvent& e, VoicemailManagementGreetingEventArgs& a) { e.notifyGreeting(a); });
}

Enums::ProvisioningState KrVisualVoicemailClientBase::deriveProvisioningState(
    Enums::StatusReturnCode returnCode, Enums::StatusProvisioningStatus status, Enums::MessageDeviceType deviceType,
    Enums::IpDeviceType ipDeviceType) const
{
    using Enums::ProvisioningState;
    using Enums::StatusProvisioningStatus;
    using Enums::StatusReturnCode;
    if (!VisualVoicemailUtils::GetMessageDeviceTypeData(deviceType).isServiceEnabled())
        return ProvisioningState::ServiceDisabled;
    if (deviceType == Enums::MessageDeviceType::PrimaryDeskphone && ipDeviceType == Enums::IpDeviceType::Code33)
        return ProvisioningState::ServiceDisabled;
    switch (returnCode) {
    case StatusReturnCode::Success:
        break;
    case StatusReturnCode::SystemError:
    case StatusReturnCode::SpecialCircumstance:
        return ProvisioningState::Error;
    default:
        return ProvisioningState::Unknown;
    }
    switch (status) {
    case StatusProvisioningStatus::Ready:
        return ProvisioningState::Provisioned;
    case StatusProvisioningStatus::New:
        return ProvisioningState::SubscriberNew;
    case StatusProvisioningStatus::Provisioned:
    case StatusProvisioningStatus::Unknown:
        return ProvisioningState::SubscriberUnknown;
    case StatusProvisioningStatus::Blocked:
        return ProvisioningState::SubscriberBlocked;
    default:
        return ProvisioningState::Unknown;
    }
}

Enums::ProvisioningState KrVisualVoicemailClientBase::deriveProvisioningState(
    const Data::StatusConfig& statusConfig) const
{
    return deriveProvisioningState(statusConfig.getStatusReturnCode(), statusConfig.getStatusProvisioningStatus(),
                                   statusConfig.getMessageDeviceType(),
                                   VisualVoicemailUtils::ParseIpDeviceType(statusConfig.getImapUser()));
}

Enums::ProvisioningState KrVisualVoicemailClientBase::deriveProvisioningState(
    const Message::StatusMessage& statusMessage) const
{
    return deriveProvisioningState(statusMessage.getStatusReturnCode(), statusMessage.getStatusProvisioningStatus(),
                                   statusMessage.getMessageDeviceType(), statusMessage.getIpDeviceType());
}

Poco::AutoPtr<Poco::Util::XMLConfiguration> KrVisualVoicemailClientBase::getTestDbConfig() const
{
    std::lock_guard<std::mutex> lock(testDbMutex);
    return testDbConfig;
}

void KrVisualVoicemailClientBase::setTestDbConfig(Poco::AutoPtr<Poco::Util::XMLConfiguration> config)
{
    std::lock_guard<std::mutex> lock(testDbMutex);
    testDbConfig = std::move(config);
}

} // namespace KorvelVisualVoicemail
