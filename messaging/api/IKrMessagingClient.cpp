#include "messaging/api/IKrMessagingClient.h"

namespace KorvelMessaging {

IKrMessagingClient::IKrMessagingClient() = default;
IKrMessagingClient::IKrMessagingClient(const IKrMessagingClient&) = default;
IKrMessagingClient& IKrMessagingClient::operator=(const IKrMessagingClient&) = default;
IKrMessagingClient::~IKrMessagingClient() = default;

} // namespace KorvelMessaging
