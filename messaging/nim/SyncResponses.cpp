#include "messaging/nim/SyncResponses.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <Poco/Exception.h>

namespace KorvelMessaging {
namespace Nim {

std::string ChangesSinceData::toString() const
{
    auto flag = [](bool value) { return value ? "1" : "0"; };
    return "[messageId=" + messageId + "][messageType=" + MessagingUtils::NimMessageTypeToString(messageType) +
        "][senderId=" + senderId + "][groupId=" + groupId + "][timeOfLastMessage=" +
        std::to_string(timeOfLastMessage) + "][initialSync=" + flag(initialSync) + "][generateStartedInitialSync=" +
        flag(generateStartedInitialSync) + "][generateCompleteInitialSync=" + flag(generateCompleteInitialSync) + "]";
}

std::ostream& operator<<(std::ostream& out, const ChangesSinceData& data) { return out << data.toString(); }

} // namespace Nim

namespace Response {

using Utils::Logger;

namespace {
Logger& log() { return Logger::getInstance(); }

template <class Container>
std::string joinTexts(const Container& items)
{
    if (items.empty())
        return "<empty>";
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ",") + item.toString();
    return text;
}
} // namespace

ChangesSinceResponse::ChangesSinceResponse(const Transport::TransportResponse& response) : Qro::QroResponse(response)
{
}

void ChangesSinceResponse::parse(const std::string& body)
{
    log().debug("ChangesSinceResponse::parse: rStr = " + body);
    if (body.empty())
        return;
    const Poco::JSON::Object::Ptr object = parseJsonObject(body);
    if (!object)
        return;
    if (object->has("lastEventTimeStr"))
        lastEventTime = getJsonInt64(object, "lastEventTimeStr");
    if (object->has("lastSyncTime"))
        lastSyncTime = getJsonInt64(object, "lastSyncTime");
    if (!object->has("events") || !object->isArray("events"))
        return;
    const Poco::JSON::Array::Ptr list = object->getArray("events");
    for (unsigned i = 0; list && i < list->size() && events.size() < MaxEvents; ++i) {
        const Poco::JSON::Object::Ptr entry = list->isObject(i) ? list->getObject(i) : nullptr;
        if (!entry || !entry->has("messageId") || !entry->has("msgType")) {
            log().error("ChangesSinceResponse::parse: messageId or msgType not found in response");
            continue;
        }
        const std::string messageId = getJsonString(entry, "messageId");
        if (messageId.empty()) {
            log().error("ChangesSinceResponse::parse: messageId empty in response");
            continue;
        }
        const Enums::NimMessageType type = MessagingUtils::NimMessageTypeFromString(getJsonString(entry, "msgType"));
        if (type == Enums::NimMessageType::Unknown) {
            log().warn("ChangesSinceResponse::parse: invalid msgType value in response");
            continue;
        }
        const auto invalid = [&] {
            log().warn("ChangesSinceResponse::parse: invalid " + MessagingUtils::NimMessageTypeToString(type) +
                       " data in response");
        };
        if (type == Enums::NimMessageType::ReadConversationEvent) {
            if (!entry->has("groupId") || !entry->has("timeOfLastMsgSeen") || !entry->has("senderId")) {
                invalid();
                continue;
            }
            events.emplace_back(messageId, type, getJsonString(entry, "senderId"), getJsonString(entry, "groupId"),
                                getJsonInt64(entry, "timeOfLastMsgSeen"));
        } else if (type == Enums::NimMessageType::DeleteConversationEvent) {
            if (!entry->has("groupId") || !entry->has("time")) {
                invalid();
                continue;
            }
            events.emplace_back(messageId, type, "", getJsonString(entry, "groupId"), getJsonInt64(entry, "time"));
        } else {
            events.emplace_back(messageId, type);
        }
    }
}

std::string ChangesSinceResponse::toString() const
{
    return Transport::TransportResponse::toString() + "[lastEventTime=" + std::to_string(lastEventTime) +
        "][lastSyncTime=" + std::to_string(lastSyncTime) + "][events={" + joinTexts(events) + "}";
}

GetMessagesResponse::GetMessagesResponse(const Transport::TransportResponse& response) : Qro::QroResponse(response) {}

void GetMessagesResponse::parse(const std::string& body)
{
    log().debug("GetMessagesResponse::parse: rStr = " + body);
    if (body.empty())
        return;
    const Poco::JSON::Array::Ptr list = parseJsonArray(body);
    if (!list)
        return;
    complete = getStatusCode() == 200;
    const std::string mdn = MessagingUtils::GetMdn();
    for (unsigned i = 0; i < list->size() && messages.size() < MaxMessages; ++i) {
        if (!list->isObject(i))
            continue;
        const Poco::JSON::Object::Ptr element = list->getObject(i);
        if (!element)
            continue;
        try {
            if (element->has("object")) {
                const Enums::NimMessageType type =
                    MessagingUtils::NimMessageTypeFromString(getJsonString(element, "type"));
                if (type == Enums::NimMessageType::Unknown)
                    continue;
                Nim::NimMessage message(mdn, type);
                message.parse(element->isObject("object") ? element->getObject("object") : nullptr, element);
                log().debug("GetMessagesResponse::parse: adding message = " + message.toString());
                messages.push_back(message);
            } else if (element->has("id") && (element->has("seen") || element->has("deleted") ||
                                              element->has("delivered") || element->has("deliveryFailed"))) {
                Nim::NimMessage message(mdn, Enums::NimMessageType::Unknown);
                message.parse(nullptr, element);
                log().debug("GetMessagesResponse::parse: adding message = " + message.toString());
                messages.push_back(message);
            }
        } catch (const Poco::Exception& e) {
            log().error("GetMessagesResponse::parse: exception = " + e.displayText());
        }
    }
}

std::string GetMessagesResponse::toString() const
{
    return Transport::TransportResponse::toString() + "[messages={" + joinTexts(messages) + "}";
}

} // namespace Response
} // namespace KorvelMessaging
