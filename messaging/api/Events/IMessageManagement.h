#pragma once

#include "messaging/api/Events/MessageManagementMessageEventArgs.h"
#include "messaging/api/Events/MessageManagementConversationEventArgs.h"
#include "messaging/api/Events/MessageManagementAttachmentEventArgs.h"
#include "messaging/api/KorvelMessagingExport.h"

namespace KorvelMessaging::Events {

// The host's listener of changes of messages, conversations and attachments. Called on a thread of the library.
class KORVEL_MESSAGING_API IMessageManagement {
public:
    IMessageManagement();
    IMessageManagement(const IMessageManagement&);
    IMessageManagement& operator=(const IMessageManagement&);
    virtual ~IMessageManagement() = 0;

    virtual void handleMessageEvent(const void* sender, MessageManagementMessageEventArgs& args) = 0;
    virtual void handleConversationEvent(const void* sender, MessageManagementConversationEventArgs& args) = 0;
    virtual void handleAttachmentEvent(const void* sender, MessageManagementAttachmentEventArgs& args) = 0;
};

} // namespace KorvelMessaging::Events
