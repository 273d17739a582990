/*
 * Tells the client, when there is one, that a connection has stopped, by sending Disconnecting and
 * then Disconnected with the same type and interface.
 */
#include "messaging/api/ConnectionManagerBase.h"

#include "messaging/api/KrMessagingClient.h"

namespace KorvelMessaging {

void reportConnectionStopped(Enums::MessagingConnectionType type, Enums::MessagingConnectionInterface connectionInterface)
{
    // With no client there is nobody to notify, so the stop goes unreported.
    KrMessagingClient* client = KrMessagingClient::getInstance();
    if (!client)
        return;
    for (Enums::MessagingConnectionState state :
         {Enums::MessagingConnectionState::Disconnecting, Enums::MessagingConnectionState::Disconnected})
        client->notifyMessagingConnectionEvent(type, connectionInterface, state, "", "", 0,
                                               Enums::MessagingConnectionCode::Ok);
}

} // namespace KorvelMessaging
