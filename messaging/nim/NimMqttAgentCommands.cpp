// The library's own changes published on the MQTT channel.
#include "messaging/nim/NimMqttAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>

#include <sstream>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }

std::string compact(const Poco::JSON::Object& object)
{
    std::ostringstream out;
    object.stringify(out, 0);
    return out.str();
}

Poco::JSON::Array::Ptr arrayOf(const std::vector<std::string>& items)
{
    Poco::JSON::Array::Ptr array = new Poco::JSON::Array();
    for (const std::string& item : items)
        array->add(item);
    return array;
}

std::string document(const Poco::JSON::Object::Ptr& object, const std::string& type)
{
    Poco::JSON::Object top(Poco::JSON_PRESERVE_KEY_ORDER);
    top.set("object", object);
    top.set("type", type);
    return compact(top);
}

} // namespace

std::string NimMqttCommand::toString() const
{
    return NimCommand::toString() + "[mid=" + mid + "][groupId=" + groupId +
        "][timeOfLastMessage=" + std::to_string(timeOfLastMessage) + "][messageIds={" +
        MessagingUtils::Join(messageIds, ",") + "}]";
}

std::string NimMqttAgent::conversationPayload(const std::string& eventType, const std::string& groupId,
                                              const std::string& nimId, const std::string& deviceId, int64_t time)
{
    Poco::JSON::Object::Ptr object = new Poco::JSON::Object(Poco::JSON_PRESERVE_KEY_ORDER);
    object->set("groupId", groupId);
    object->set("recipients", arrayOf({nimId}));
    object->set("deviceId", deviceId);
    object->set("timeOfLastMsgSeen", time);
    return document(object, eventType);
}

std::string NimMqttAgent::msgDeletedPayload(const std::vector<std::string>& messageIds, const std::string& nimId)
{
    Poco::JSON::Object::Ptr object = new Poco::JSON::Object(Poco::JSON_PRESERVE_KEY_ORDER);
    object->set("messageIds", arrayOf(messageIds));
    object->set("recipients", arrayOf({nimId}));
    return document(object, "MsgDeletedEvent");
}

void NimMqttAgent::processMqttCommand(NimMqttCommand* command)
{
    log().debug("NimMqttAgent::processMqttCommand: command = " + command->toString());
    using T = Enums::NimCommandType;
    const T type = command->getCommandType();
    if (type != T::SendConvRead && type != T::SendConvDelete && type != T::SendMsgDelete && type != T::SendSms &&
        type != T::SendMms)
        return;
    NimMqttConnectionManager::startNormalSynchingIfExists();

    auto publish = [this](const std::string& payload, const std::string& context, const std::string& clientMsgId) {
        log().verbose("}}}}}}}: <" + context + "> " + payload);
        sendMessage(payload, context, clientMsgId);
    };

    switch (type) {
    case T::SendConvRead:
    case T::SendConvDelete: {
        if (command->getGroupId().empty() || command->getTimeOfLastMessage() < 0)
            return;
        const std::string event = type == T::SendConvRead ? "ReadConversationEvent" : "DeleteConversationEvent";
        const std::string time = std::to_string(command->getTimeOfLastMessage());
        publish(conversationPayload(event, command->getGroupId(), mNimId, mNimDeviceId,
                                    command->getTimeOfLastMessage()),
                event + "|" + command->getGroupId() + "|" + time, "");
        break;
    }
    case T::SendMsgDelete:
        if (command->getMessageIds().empty())
            return;
        publish(msgDeletedPayload(command->getMessageIds(), mNimId),
                "MsgDeletedEvent|" + MessagingUtils::Join(command->getMessageIds(), ","), "");
        break;
    case T::SendSms:
    case T::SendMms: {
        if (command->getMid().empty())
            return;
        const Data::KrMail mail = Db::DbManager::getInstance()->getMailByMid(command->getMid());
        std::string reason;
        std::string payload;
        if (!mail.hasMessageId()) {
            reason = "Message not found in local Db";
        } else {
            payload = mail.toNimJson("");
            if (payload.empty())
                reason = "Message contents not valid in local Db";
        }
        if (!reason.empty()) {
            log().error("NimMqttAgent::processMqttCommand: failed to send message: " + reason);
            // A row that exists is marked Failed too, so the host never keeps it as Sending.
            if (!mail.hasMessageId() || !failSend("", command->getMid(), reason)) {
                if (KrMessagingClient* client = KrMessagingClient::getInstance())
                    client->notifySendMessageEvent(command->getMid(), Enums::SendMessageState::Failed, reason);
            }
            return;
        }
        publish(payload, MessagingUtils::NimCommandTypeToString(type) + "|" + mail.getMessageId(),
                mail.getMessageId());
        break;
    }
    default:
        break;
    }
}

} // namespace Nim
} // namespace KorvelMessaging
