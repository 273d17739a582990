#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimMqttConnectionManager.h"

namespace KorvelMessaging {
namespace Nim {

void NimMqttConnectionManager::sendSms(const std::string& mid) { logCall("sendSms", "mid = " + mid); }

void NimMqttConnectionManager::sendConvRead(const std::string& groupId, uint64_t lastMessageTimeMillis)
{
    logCall("sendConvRead", "groupId = " + groupId + ", timeMillis = " + std::to_string(lastMessageTimeMillis));
}

void NimMqttConnectionManager::sendConvDelete(const std::string& groupId, uint64_t lastMessageTimeMillis)
{
    logCall("sendConvDelete", "groupId = " + groupId + ", timeMillis = " + std::to_string(lastMessageTimeMillis));
}

void NimMqttConnectionManager::sendMsgDelete(const std::vector<std::string>& messageIds)
{
    logCall("sendMsgDelete", "messageIds = " + MessagingUtils::Join(messageIds, ","));
}

void NimMqttConnectionManager::reportStopped()
{
    reportConnectionStopped(Enums::MessagingConnectionType::NIM, Enums::MessagingConnectionInterface::MQTT);
}

} // namespace Nim
} // namespace KorvelMessaging
