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

#include "common/Events/EventSources.h"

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
class MessageManagementEvent
    : public Korvel::Shared::Events::TripleEventSource<
          IMessageManagement, MessageManagementMessageEventArgs, &IMessageManagement::handleMessageEvent,
          MessageManagementConversationEventArgs, &IMessageManagement::handleConversationEvent,
          MessageManagementAttachmentEventArgs, &IMessageManagement::handleAttachmentEvent> {
public:
    void notifyMessage(MessageManagementMessageEventArgs& args) { notifyFirst(args); }
    void notifyConversation(MessageManagementConversationEventArgs& args) { notifySecond(args); }
    void notifyAttachment(MessageManagementAttachmentEventArgs& args) { notifyThird(args); }
};

} // namespace Events
} // namespace KorvelMessaging
