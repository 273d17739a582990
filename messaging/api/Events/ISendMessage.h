#pragma once

#include "messaging/api/Events/SendMessageEventArgs.h"
#include "messaging/api/KorvelMessagingExport.h"

namespace KorvelMessaging::Events {

// The host's listener of results of sending messages. Called on a thread of the library.
class KORVEL_MESSAGING_API ISendMessage {
public:
    ISendMessage();
    ISendMessage(const ISendMessage&);
    ISendMessage& operator=(const ISendMessage&);
    virtual ~ISendMessage() = 0;

    virtual void handleSendMessageEvent(const void* sender, SendMessageEventArgs& args) = 0;
};

} // namespace KorvelMessaging::Events
