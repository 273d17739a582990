#pragma once

#include "messaging/api/Events/EndpointEventArgs.h"
#include "messaging/api/Events/IEndpoint.h"
#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Events/IProvisioning.h"
#include "messaging/api/Events/ISendMessage.h"
#include "messaging/api/Events/MessageManagementAttachmentEventArgs.h"
#include "messaging/api/Events/MessageManagementConversationEventArgs.h"
#include "messaging/api/Events/MessageManagementMessageEventArgs.h"
#include "messaging/api/Events/MessagingConnectionEventArgs.h"
#include "messaging/api/Events/ProvisioningEventArgs.h"
#include "messaging/api/Events/SendMessageEventArgs.h"

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

namespace KorvelMessaging {
namespace Events {

// One kind of client event: the listeners' delegates and their notification, the event source
// itself being the sender. A delegate removed while a notification runs is no longer called once
// the removal has returned, unless its call had already begun.
template <class Args, class Listener, void (Listener::*Callback)(const void*, Args&)>
class SingleEventSource {
public:
    virtual ~SingleEventSource() = default;

    void addListener(Listener* listener) { event += Poco::delegate(listener, Callback); }
    void removeListener(Listener* listener) { event -= Poco::delegate(listener, Callback); }
    void notify(Args& args) { event.notify(this, args); }
    // Drops every delegate: no call that has not begun reaches a listener any more.
    void clear() { event.clear(); }

private:
    Poco::BasicEvent<Args> event;
};

class ProvisioningEvent
    : public SingleEventSource<ProvisioningEventArgs, IProvisioning, &IProvisioning::handleProvisioningEvent> {
};

class MessagingConnectionEvent
    : public SingleEventSource<MessagingConnectionEventArgs, IMessagingConnection,
                               &IMessagingConnection::handleMessagingConnectionEvent> {
};

class SendMessageEvent
    : public SingleEventSource<SendMessageEventArgs, ISendMessage, &ISendMessage::handleSendMessageEvent> {
};

class EndpointEvent : public SingleEventSource<EndpointEventArgs, IEndpoint, &IEndpoint::handleEndpointEvent> {
};

// Message, conversation and attachment changes: three events behind one listener interface.
class MessageManagementEvent {
public:
    virtual ~MessageManagementEvent() = default;

    void addListener(IMessageManagement* listener)
    {
        messageEvent += Poco::delegate(listener, &IMessageManagement::handleMessageEvent);
        conversationEvent += Poco::delegate(listener, &IMessageManagement::handleConversationEvent);
        attachmentEvent += Poco::delegate(listener, &IMessageManagement::handleAttachmentEvent);
    }
    void removeListener(IMessageManagement* listener)
    {
        messageEvent -= Poco::delegate(listener, &IMessageManagement::handleMessageEvent);
        conversationEvent -= Poco::delegate(listener, &IMessageManagement::handleConversationEvent);
        attachmentEvent -= Poco::delegate(listener, &IMessageManagement::handleAttachmentEvent);
    }
    void notifyMessage(MessageManagementMessageEventArgs& args) { messageEvent.notify(this, args); }
    void notifyConversation(MessageManagementConversationEventArgs& args) { conversationEvent.notify(this, args); }
    void notifyAttachment(MessageManagementAttachmentEventArgs& args) { attachmentEvent.notify(this, args); }
    void clear()
    {
        messageEvent.clear();
        conversationEvent.clear();
        attachmentEvent.clear();
    }

private:
    Poco::BasicEvent<MessageManagementMessageEventArgs> messageEvent;
    Poco::BasicEvent<MessageManagementConversationEventArgs> conversationEvent;
    Poco::BasicEvent<MessageManagementAttachmentEventArgs> attachmentEvent;
};

} // namespace Events
} // namespace KorvelMessaging
