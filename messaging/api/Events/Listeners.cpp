// The listener interfaces have nothing but their special members; they are defined here so that the
// library exports them.
#include "messaging/api/Events/IEndpoint.h"
#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Events/IProvisioning.h"
#include "messaging/api/Events/ISendMessage.h"

namespace KorvelMessaging::Events {

#define KORVEL_LISTENER_MEMBERS(Listener)                                                                        \
    Listener::Listener() = default;                                                                              \
    Listener::Listener(const Listener&) = default;                                                               \
    Listener& Listener::operator=(const Listener&) = default;                                                    \
    Listener::~Listener() = default;

KORVEL_LISTENER_MEMBERS(IEndpoint)
KORVEL_LISTENER_MEMBERS(IMessageManagement)
KORVEL_LISTENER_MEMBERS(IMessagingConnection)
KORVEL_LISTENER_MEMBERS(IProvisioning)
KORVEL_LISTENER_MEMBERS(ISendMessage)

#undef KORVEL_LISTENER_MEMBERS

} // namespace KorvelMessaging::Events
