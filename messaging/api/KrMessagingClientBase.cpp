#include "messaging/api/KrMessagingClientBase.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <thread>

namespace KorvelMessaging {

using Utils::Logger;

KrMessagingClientBase::KrMessagingClientBase()
{
    // Made while the client is constructed, before the host can have a log listener: the line is
    // kept for the listener's registration.
    Logger::logOrDefer(Enums::LogLevel::Info, "KrMessagingClientBase::ctor:");
    provisioning.source = std::make_shared<Events::ProvisioningEvent>();
    messagingConnection.source = std::make_shared<Events::MessagingConnectionEvent>();
    sendMessage.source = std::make_shared<Events::SendMessageEvent>();
    messageManagement.source = std::make_shared<Events::MessageManagementEvent>();
    endpoint.source = std::make_shared<Events::EndpointEvent>();
    MessagingUtils::SeedRandom();
}

KrMessagingClientBase::~KrMessagingClientBase()
{
    Logger::getInstance().info("KrMessagingClientBase::dtor:");
    // Deliveries still under way keep their event source; none of them reaches a listener from now on.
    provisioning.source->clear();
    messagingConnection.source->clear();
    sendMessage.source->clear();
    messageManagement.source->clear();
    endpoint.source->clear();
    provisioning.source.reset();
    messagingConnection.source.reset();
    sendMessage.source.reset();
    messageManagement.source.reset();
    endpoint.source.reset();
}

template <class Source, class Listener>
void KrMessagingClientBase::registerListener(Slot<Source, Listener>& slot, Listener* listener)
{
    std::lock_guard<std::mutex> lock(registrationMutex);
    if (slot.listener.load() != nullptr || listener == nullptr)
        return;
    slot.source->addListener(listener);
    slot.listener.store(listener);
}

template <class Source, class Listener>
void KrMessagingClientBase::unregisterListener(Slot<Source, Listener>& slot, Listener* listener)
{
    // Only the registered listener can be unregistered: another pointer changes nothing, so a
    // later registration never delivers to two listeners.
    std::lock_guard<std::mutex> lock(registrationMutex);
    if (listener == nullptr || slot.listener.load() != listener)
        return;
    slot.source->removeListener(listener);
    slot.listener.store(nullptr);
}

template <class Source, class Listener, class Args, class Notify>
void KrMessagingClientBase::launch(const char* operation, Slot<Source, Listener>& slot, Args args, Notify notify)
{
    const std::string name = "KrMessagingClient" + getName() + "::" + operation;
    const bool registered = slot.listener.load() != nullptr;
    Logger::getInstance().info(name + "[" + (registered ? "1" : "0") + "] args = " + args.toString());
    if (!registered)
        return;
    std::shared_ptr<Source> source = slot.source;
    std::thread([name, source, args, notify]() mutable {
        try {
            Logger::getInstance().debug(name + ": about to notify, args = " + args.toString());
            notify(*source, args);
            Logger::getInstance().debug(name + ": done notify");
        } catch (...) {
            Logger::getInstance().error(name + ": exception caught, ignoring");
        }
    }).detach();
}

void KrMessagingClientBase::registerProvisioningEvents(Events::IProvisioning* listener)
{
    registerListener(provisioning, listener);
}
void KrMessagingClientBase::unregisterProvisioningEvents(Events::IProvisioning* listener)
{
    unregisterListener(provisioning, listener);
}
void KrMessagingClientBase::registerMessagingConnectionEvents(Events::IMessagingConnection* listener)
{
    registerListener(messagingConnection, listener);
}
void KrMessagingClientBase::unregisterMessagingConnectionEvents(Events::IMessagingConnection* listener)
{
    unregisterListener(messagingConnection, listener);
}
void KrMessagingClientBase::registerSendMessageEvents(Events::ISendMessage* listener)
{
    registerListener(sendMessage, listener);
}
void KrMessagingClientBase::unregisterSendMessageEvents(Events::ISendMessage* listener)
{
    unregisterListener(sendMessage, listener);
}
void KrMessagingClientBase::registerMessageManagementEvents(Events::IMessageManagement* listener)
{
    registerListener(messageManagement, listener);
}
void KrMessagingClientBase::unregisterMessageManagementEvents(Events::IMessageManagement* listener)
{
    unregisterListener(messageManagement, listener);
}
void KrMessagingClientBase::registerEndpointEvents(Events::IEndpoint* listener)
{
    registerListener(endpoint, listener);
}
void KrMessagingClientBase::unregisterEndpointEvents(Events::IEndpoint* listener)
{
    unregisterListener(endpoint, listener);
}

void KrMessagingClientBase::fireProvisioningEvent(const Events::ProvisioningEventArgs& args)
{
    onProvisioningEvent(args);
}
void KrMessagingClientBase::fireMessagingConnectionEvent(const Events::MessagingConnectionEventArgs& args)
{
    onMessagingConnectionEvent(args);
}
void KrMessagingClientBase::fireSendMessageEvent(const Events::SendMessageEventArgs& args)
{
    onSendMessageEvent(args);
}
void KrMessagingClientBase::fireMessageManagementMessageEvent(const Events::MessageManagementMessageEventArgs& args)
{
    onMessageManagementMessageEvent(args);
}
void KrMessagingClientBase::fireMessageManagementConversationEvent(
    const Events::MessageManagementConversationEventArgs& args)
{
    onMessageManagementConversationEvent(args);
}
void KrMessagingClientBase::fireMessageManagementAttachmentEvent(
    const Events::MessageManagementAttachmentEventArgs& args)
{
    onMessageManagementAttachmentEvent(args);
}
void KrMessagingClientBase::fireEndpointEvent(const Events::EndpointEventArgs& args)
{
    onEndpointEvent(args);
}

void KrMessagingClientBase::onProvisioningEvent(Events::ProvisioningEventArgs args)
{
    launch("onProvisioningEvent", provisioning, std::move(args),
           [](Events::ProvisioningEvent& s, Events::ProvisioningEventArgs& a) { s.notify(a); });
}
void KrMessagingClientBase::onMessagingConnectionEvent(Events::MessagingConnectionEventArgs args)
{
    launch("onMessagingConnectionEvent", messagingConnection, std::move(args),
           [](Events::MessagingConnectionEvent& s, Events::MessagingConnectionEventArgs& a) { s.notify(a); });
}
void KrMessagingClientBase::onSendMessageEvent(Events::SendMessageEventArgs args)
{
    launch("onSendMessageEvent", sendMessage, std::move(args),
           [](Events::SendMessageEvent& s, Events::SendMessageEventArgs& a) { s.notify(a); });
}
void KrMessagingClientBase::onMessageManagementMessageEvent(Events::MessageManagementMessageEventArgs args)
{
    launch("onMessageManagementMessageEvent", messageManagement, std::move(args),
           [](Events::MessageManagementEvent& s, Events::MessageManagementMessageEventArgs& a) { s.notifyMessage(a); });
}
void KrMessagingClientBase::onMessageManagementConversationEvent(Events::MessageManagementConversationEventArgs args)
{
    launch("onMessageManagementConversationEvent", messageManagement, std::move(args),
           [](Events::MessageManagementEvent& s, Events::MessageManagementConversationEventArgs& a) {
               s.notifyConversation(a);
           });
}
void KrMessagingClientBase::onMessageManagementAttachmentEvent(Events::MessageManagementAttachmentEventArgs args)
{
    launch("onMessageManagementAttachmentEvent", messageManagement, std::move(args),
           [](Events::MessageManagementEvent& s, Events::MessageManagementAttachmentEventArgs& a) {
               s.notifyAttachment(a);
           });
}
void KrMessagingClientBase::onEndpointEvent(Events::EndpointEventArgs args)
{
    launch("onEndpointEvent", endpoint, std::move(args),
           [](Events::EndpointEvent& s, Events::EndpointEventArgs& a) { s.notify(a); });
}

} // namespace KorvelMessaging
