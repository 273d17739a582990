// The events the cloud store pushes on the MQTT channel, applied to the store.
#include "messaging/nim/NimMqttAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimMessage.h"
#include "messaging/qro/QroResponse.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Array.h>
#include <Poco/JSON/Parser.h>

#include <cstring>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
Db::DbManager* db() { return Db::DbManager::getInstance(); }

using Object = Poco::JSON::Object::Ptr;

// A member as text: a number gives its digits; a JSON null throws (and ends the event).
std::string text(const Object& object, const std::string& key)
{
    return object->get(key).convert<std::string>();
}

std::vector<std::string> texts(const Object& object, const std::string& key)
{
    std::vector<std::string> list;
    Poco::JSON::Array::Ptr array = object->getArray(key);
    if (!array)
        throw Poco::JSON::JSONException("\"" + key + "\" is no array");
    for (size_t i = 0; i < array->size(); ++i)
        list.push_back(array->get(static_cast<unsigned>(i)).convert<std::string>());
    return list;
}

} // namespace

bool NimMqttAgent::failSend(const std::string& messageId, const std::string& mid, const std::string& reason)
{
    Data::KrMail mail = messageId.empty() ? db()->getMailByMid(mid) : db()->getMailById(messageId);
    if (!mail.hasMessageId())
        return false;
    mail.setSendState(std::to_string(static_cast<int>(Enums::SendMessageState::Failed)));
    const Db::MailUpdateResult result = db()->addUpdateMail(mail, "");
    KrMessagingClient* client = KrMessagingClient::getInstance();
    if (!client)
        return true;
    if (result.mailUpdated) {
        if (result.convUpdated)
            client->notifyMessageManagementConversationEvent(result.conv.toKrConversation(),
                                                             Enums::MessageManagementType::Update);
        client->notifyMessageManagementMessageEvent(result.mail.toKrMessage(result.conv.getId()),
                                                    Enums::MessageManagementType::Update);
    }
    client->notifySendMessageEvent(mail.getMid(), Enums::SendMessageState::Failed, reason);
    return true;
}

void NimMqttAgent::handleEvent(const std::string& payload)
{
    Poco::JSON::Parser parser;
    const Poco::Dynamic::Var parsed = parser.parse(payload);
    const Object event = parsed.extract<Object>();
    if (!event)
        throw Poco::JSON::JSONException("not an object");

    Enums::NimEventType type = Enums::NimEventType::Unknown;
    if (event->has("type") && event->has("object"))
        type = MessagingUtils::NimEventTypeFromString(text(event, "type"));
    if (type == Enums::NimEventType::Unknown)
        return;
    const Object object = event->getObject("object");
    if (!object)
        throw Poco::JSON::JSONException("\"object\" is no object");

    using E = Enums::NimEventType;
    switch (type) {
    case E::SmsMessage:
    case E::MmsMessage: {
        NimMessage nimMessage(MessagingUtils::GetMdn(), MessagingUtils::NimMessageTypeFromString(text(event, "type")));
        nimMessage.parse(object, event);
        processMessage(nimMessage);
        break;
    }
    case E::ReadConversationEvent:
    case E::DeleteConversationEvent: {
        const bool read = type == E::ReadConversationEvent;
        const std::string p = read ? "NimMqttAgent::messageArrived ReadConversationEventNimEventType: "
                                   : "NimMqttAgent::messageArrived DeleteConversationEventNimMessageType: ";
        if (!object->has("groupId") || !object->has("timeOfLastMsgSeen") || !object->has("senderId")) {
            log().warn(p + "groupId or timeOfLastMsgSeen or senderId not found");
            return;
        }
        const std::string groupId = text(object, "groupId");
        const int64_t time = Qro::QroResponse::getJsonInt64(object, "timeOfLastMsgSeen");
        const std::string senderId = text(object, "senderId");
        log().debug(p + "groupId = " + groupId + ", timeOfLastMsgSeen = " + std::to_string(time) +
                    ", senderId = " + senderId);
        if (groupId.empty() || time < 1) {
            log().warn(p + "groupId is empty or timeOfLastMsgSeen is invalid");
            return;
        }
        if (read) {
            if (senderId == mNimId)
                applyNimConversationReadStatus(groupId, time);
            else
                applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus::Read, groupId, senderId, time);
        } else if (senderId == mNimId) {
            applyNimConversationDeleteStatus(groupId, time);
        }
        break;
    }
    case E::MsgDeletedEvent: {
        const std::string p = "NimMqttAgent::messageArrived MsgDeletedEventNimEventType: ";
        if (!object->has("messageIds")) {
            log().warn(p + "messageIds not found");
            return;
        }
        for (const std::string& messageId : texts(object, "messageIds")) {
            const Data::KrMail mail = db()->getMailById(messageId);
            if (!mail.hasMessageId()) {
                log().error(p + "mail does not exist");
                continue;
            }
            processDeleteMessage(mail);
        }
        break;
    }
    case E::XmsMsgDeliveredEvent: {
        const std::string p = "NimMqttAgent::messageArrived XmsMsgDeliveredEventNimEventType: ";
        if (!object->has("messageIds") || !object->has("senderMdn")) {
            log().warn(p + "messageIds or senderMdn not found");
            return;
        }
        std::string senderMdn = text(object, "senderMdn");
        if (senderMdn.empty()) {
            log().warn(p + "senderMdn is empty");
            return;
        }
        senderMdn = MessagingUtils::StripCountryCode(senderMdn);
        for (const std::string& messageId : texts(object, "messageIds")) {
            const Data::KrMail mail = db()->getMailById(messageId);
            if (!mail.hasMessageId()) {
                log().error(p + "message " + messageId + " does not exist");
                continue;
            }
            applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus::Delivered, mail, senderMdn);
        }
        break;
    }
    case E::XmsMsgDeliveryFailedEvent: {
        const std::string p = "NimMqttAgent::messageArrived XmsMsgDeliveryFailedEventNimEventType: ";
        if (!object->has("failedMsgId") || !object->has("senderMdn")) {
            log().warn(p + "failedMsgId or senderMdn not found");
            return;
        }
        std::string senderMdn = text(object, "senderMdn");
        if (senderMdn.empty()) {
            log().warn(p + "senderMdn is empty");
            return;
        }
        senderMdn = MessagingUtils::StripCountryCode(senderMdn);
        const std::string failedMsgId = text(object, "failedMsgId");
        if (failedMsgId.empty()) {
            log().warn(p + "failedMsgId is empty");
            return;
        }
        const Data::KrMail mail = db()->getMailById(failedMsgId);
        if (!mail.hasMessageId()) {
            log().error(p + "message " + failedMsgId + " does not exist");
            return;
        }
        applyNimConversationDeliveryStatus(Enums::MessageDeliveryStatus::Failed, mail, senderMdn);
        break;
    }
    case E::SystemMessage: {
        const std::string p = "NimMqttAgent::messageArrived SystemMessageNimEventType: ";
        if (!object->has("type")) {
            log().warn(p + "type not found");
            return;
        }
        if (MessagingUtils::IsMigrateToNimSystemMessage(text(object, "type")))
            migrateToNim();
        else
            log().warn(p + "invalid type");
        break;
    }
    case E::SentReceiptEvent: {
        const std::string p = "NimMqttAgent::messageArrived SentReceiptEventNimEventType: ";
        if (!object->has("clientMsgId") || !object->has("sentMsgId")) {
            log().warn(p + "clientMsgId or sentMsgId not found");
            return;
        }
        const std::string clientMsgId = text(object, "clientMsgId");
        const std::string sentMsgId = text(object, "sentMsgId");
        if (clientMsgId.empty() || sentMsgId.empty()) {
            log().warn(p + "clientMsgId or sentMsgId is empty");
            return;
        }
        if (!db()->updateMailMessageId(clientMsgId, sentMsgId)) {
            log().error(p + "update send state failed");
            return;
        }
        Data::KrMail mail = db()->getMailById(sentMsgId);
        if (!mail.hasMessageId()) {
            log().error(p + "mail not exist");
            return;
        }
        const int64_t createdTime = Qro::QroResponse::getJsonInt64(object, "createdTime");
        if (createdTime > 0)
            mail.setInitialTimeSecs(static_cast<uint64_t>(createdTime / 1000));
        mail.setSendState(std::to_string(static_cast<int>(Enums::SendMessageState::Sent)));
        const std::string mdn = MessagingUtils::GetMdn();
        std::vector<std::string> statuses;
        for (const std::string& recipient : MessagingUtils::Split(mail.getMailTo(), ","))
            statuses.push_back(recipient == mdn ? "3" : "1");
        if (!statuses.empty())
            mail.setDeliveryStatus(MessagingUtils::Join(statuses, ","));
        processUpdateMessage(mail);
        if (KrMessagingClient* client = KrMessagingClient::getInstance())
            client->notifySendMessageEvent(mail.getMid(), Enums::SendMessageState::Sent);
        break;
    }
    default:
        break;
    }
}

} // namespace Nim
} // namespace KorvelMessaging
