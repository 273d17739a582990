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

#include "common/Events/SingleEventSource.h"

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

namespace KorvelMessaging {
namespace Events {

template <class Args, class Listener, void (Listener::*Callback)(const void*, Args&)>
using SingleEventSource = Korvel::Shared::Events::SingleEventSource<Args, Listener, Callback>;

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
