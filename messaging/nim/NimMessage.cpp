#include "messaging/nim/NimMessage.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/nim/ProvisionUtils.h"
#include "messaging/qro/QroResponse.h"

#include <Poco/Exception.h>
#include <Poco/JSON/Array.h>

#include <algorithm>

namespace KorvelMessaging {
namespace Nim {

using Qro::QroResponse;
using Utils::Logger;

namespace {

const char* flag(bool value) { return value ? "1" : "0"; }

// The elements of a member that is an array; nothing when the member is absent or of another type.
Poco::JSON::Array::Ptr arrayOf(const Poco::JSON::Object::Ptr& object, const std::string& key)
{
    if (!object || !object->has(key) || !object->isArray(key))
        return nullptr;
    return object->getArray(key);
}

const std::pair<const char*, Enums::MessageDeliveryStatus> StatusArrays[] = {
    {"delivered", Enums::MessageDeliveryStatus::Delivered},
    {"deliveryFailed", Enums::MessageDeliveryStatus::Failed},
    {"seen", Enums::MessageDeliveryStatus::Read}};

// The recipient texts of one status array, in order; elements that are no object with "recipient"
// are skipped.
std::vector<std::string> recipientsOf(const Poco::JSON::Object::Ptr& status, const char* key)
{
    std::vector<std::string> found;
    const Poco::JSON::Array::Ptr list = arrayOf(status, key);
    if (!list)
        return found;
    for (unsigned i = 0; i < list->size() && found.size() < NimMessage::MaxListEntries; ++i) {
        if (!list->isObject(i))
            continue;
        const Poco::JSON::Object::Ptr entry = list->getObject(i);
        if (entry && entry->has("recipient"))
            found.push_back(QroResponse::getJsonString(entry, "recipient"));
    }
    return found;
}

void readString(const Poco::JSON::Object::Ptr& object, const char* key, std::string& into)
{
    if (object->has(key))
        into = QroResponse::getJsonString(object, key);
}

void readInt64(const Poco::JSON::Object::Ptr& object, const char* key, int64_t& into)
{
    if (object->has(key))
        into = QroResponse::getJsonInt64(object, key);
}

} // namespace

std::string NimMmsPayload::toString() const
{
    return "[type=" + MessagingUtils::NimAttachmentTypeToString(type) + "][mimeType=" + mimeType + "][url=" + MessagingUtils::UrlForLog(url) +
        "][size=" + std::to_string(size) + "][width=" + std::to_string(width) + "][height=" +
        std::to_string(height) + "][fileName=" + fileName + "][thumbnail=" +
        (thumbnail.empty() ? "<NotSet>" : "<Set>") + "]";
}

std::ostream& operator<<(std::ostream& out, const NimMmsPayload& payload) { return out << payload.toString(); }

NimMessage::NimMessage(const std::string& mdn, Enums::NimMessageType type) : mdn(mdn), nimMessageType(type) {}

void NimMessage::parse(Poco::JSON::Object::Ptr message, Poco::JSON::Object::Ptr status)
{
    if (status) {
        readString(status, "id", id);
        parseStatus(status);
    }
    Logger::getInstance().debug("NimMessage::parse: nimMessageType = " +
                                MessagingUtils::NimMessageTypeToString(nimMessageType));
    if (nimMessageType == Enums::NimMessageType::Unknown || !message)
        return;
    switch (nimMessageType) {
    case Enums::NimMessageType::SmsMessage:
    case Enums::NimMessageType::MmsMessage:
        parseMessage(message);
        if (nimMessageType == Enums::NimMessageType::MmsMessage) {
            parsePayloads(message);
            makeAttachments();
        }
        applyOwnMessageRule();
        break;
    case Enums::NimMessageType::MsgDeletedEvent:
    case Enums::NimMessageType::XmsMsgDeliveredEvent:
    case Enums::NimMessageType::XmsMsgDeliveryFailedEvent:
    case Enums::NimMessageType::MsgDeliveryFailedEvent:
        parseStatus(message);
        break;
    case Enums::NimMessageType::SystemMessage:
        readString(message, "id", id);
        readString(message, "senderId", senderId);
        readString(message, "source", source);
        readInt64(message, "createdTime", createdTime);
        if (message->has("type"))
            systemMessageType = MessagingUtils::IsMigrateToNimSystemMessage(QroResponse::getJsonString(message, "type"))
                ? Enums::NimSystemMessageType::MigrateToNim
                : Enums::NimSystemMessageType::Unknown;
        break;
    default:
        break;
    }
}

void NimMessage::parseStatus(const Poco::JSON::Object::Ptr& status)
{
    // Recipients named by subscriber id are looked up once, all together.
    std::vector<std::string> unknownIds;
    for (const auto& array : StatusArrays)
        for (const std::string& recipient : recipientsOf(status, array.first))
            if (!recipient.empty() && !MessagingUtils::IsPhoneNumber(recipient) &&
                std::find(unknownIds.begin(), unknownIds.end(), recipient) == unknownIds.end())
                unknownIds.push_back(recipient);
    std::map<std::string, NimSubscriberProfile> profiles;
    if (!unknownIds.empty())
        profiles = Utils::ProvisionUtils::getInstance()->getNimSubscribers(unknownIds).getSubscribers();

    for (const auto& array : StatusArrays)
        for (const std::string& recipient : recipientsOf(status, array.first)) {
            if (recipient.empty())
                continue;
            std::string key;
            if (MessagingUtils::IsPhoneNumber(recipient)) {
                key = recipient;
            } else {
                const auto profile = profiles.find(recipient);
                if (profile != profiles.end())
                    key = profile->second.mdn;
            }
            // The first array that names a recipient decides.
            if (!key.empty())
                deliveryStatus.emplace(key, array.second);
        }
    if (status->has("deleted"))
        deleted = QroResponse::getJsonBool(status, "deleted");
}

void NimMessage::parseMessage(const Poco::JSON::Object::Ptr& message)
{
    readString(message, "id", id);
    readString(message, "senderId", senderId);
    readString(message, "source", source);
    readInt64(message, "createdTime", createdTime);
    readString(message, "groupId", groupId);
    readString(message, "clientMsgId", clientMsgId);
    readString(message, "mtMsgId", mtMsgId);
    if (const Poco::JSON::Array::Ptr list = arrayOf(message, "recipientMdns"))
        for (unsigned i = 0; i < list->size() && recipientMdns.size() < MaxListEntries; ++i) {
            std::string recipient;
            try {
                const Poco::Dynamic::Var value = list->get(i);
                if (!value.isEmpty() && !value.isArray() && !value.isStruct())
                    recipient = value.convert<std::string>();
            } catch (const Poco::Exception&) {
            }
            if (!recipient.empty())
                recipientMdns.push_back(MessagingUtils::AddCountryCode(recipient));
        }
    readString(message, "senderMdn", senderMdn);
    readString(message, "deviceName", deviceName);
    if (message->has("text"))
        text = MessagingUtils::Base64Decode(QroResponse::getJsonString(message, "text"));
}

void NimMessage::parsePayloads(const Poco::JSON::Object::Ptr& message)
{
    const Poco::JSON::Array::Ptr list = arrayOf(message, "payload");
    if (!list)
        return;
    for (unsigned i = 0; i < list->size() && payloads.size() < MaxListEntries; ++i) {
        if (!list->isObject(i))
            continue;
        const Poco::JSON::Object::Ptr entry = list->getObject(i);
        if (!entry || !entry->has("type") || !entry->has("data"))
            continue;
        const Enums::NimAttachmentType type =
            MessagingUtils::NimAttachmentTypeFromString(QroResponse::getJsonString(entry, "type"));
        if (type == Enums::NimAttachmentType::Unknown)
            continue;
        const std::string data = QroResponse::getJsonString(entry, "data");
        if (data.empty())
            continue;
        const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(data);
        if (!object)
            throw Poco::NullPointerException("payload data is not a JSON object");
        NimMmsPayload payload;
        payload.setType(type);
        if (object->has("mimeType")) payload.setMimeType(QroResponse::getJsonString(object, "mimeType"));
        if (object->has("url")) payload.setUrl(QroResponse::getJsonString(object, "url"));
        if (object->has("fileName")) payload.setFileName(QroResponse::getJsonString(object, "fileName"));
        if (object->has("thumbnail")) payload.setThumbnail(QroResponse::getJsonString(object, "thumbnail"));
        if (object->has("height")) payload.setHeight(QroResponse::getJsonInt(object, "height"));
        if (object->has("width")) payload.setWidth(QroResponse::getJsonInt(object, "width"));
        if (object->has("size")) payload.setSize(QroResponse::getJsonInt(object, "size"));
        payloads.push_back(payload);
    }
}

void NimMessage::makeAttachments()
{
    if (deleted || payloads.empty())
        return;
    int64_t counter = MessagingUtils::GetCurrentTimeMillis();
    for (const NimMmsPayload& payload : payloads) {
        std::string fileName = "fileName_";
        if (payload.getFileName().empty())
            fileName += std::to_string(counter++);
        else
            fileName += payload.getFileName();
        if (payload.getUrl().empty())
            continue;
        Data::KrAttach row;
        row.setId(MessagingUtils::GenerateAttachmentId(counter / 1000));
        row.setContentType(MessagingUtils::GetFirstLine(payload.getMimeType()));
        row.setContentId(fileName);
        row.setFilename(fileName);
        row.setDownloadUrl(payload.getUrl());
        row.setSize(payload.getSize() < 0 ? 0u : static_cast<uint32_t>(payload.getSize()));
        attachments.push_back(row);
    }
}

void NimMessage::applyOwnMessageRule()
{
    if (senderId.empty() && senderMdn.empty())
        return;
    bool own = false;
    if (!senderId.empty()) {
        const std::string nimId = MessagingUtils::GetNimId();
        own = !nimId.empty() && senderId == nimId;
    }
    if (!own && !senderMdn.empty())
        own = MessagingUtils::IsSameMdn(senderMdn, mdn);
    if (own) {
        seen = true;
        sent = true;
    }
}

Data::KrMail NimMessage::toKrMail() const
{
    Data::KrMail mail;
    std::vector<std::string> participants;
    if (!senderMdn.empty()) {
        mail.setMailFrom(MessagingUtils::StripCountryCode(senderMdn));
        participants.push_back(mail.getMailFrom());
    }
    std::vector<std::string> to;
    for (const std::string& recipient : recipientMdns)
        to.push_back(MessagingUtils::StripCountryCode(recipient));
    if (!to.empty())
        mail.setMailTo(MessagingUtils::Join(to, ","));
    participants.insert(participants.end(), to.begin(), to.end());
    if (!participants.empty()) {
        const std::string normalized = MessagingUtils::NormalizeRecipientList(MessagingUtils::Join(participants, ";"));
        Logger::getInstance().debug("NimMessage::parse: setting krmail::participants = " + normalized);
        mail.setParticipants(normalized);
    }
    mail.setMessageId(id);
    mail.setXMessageId(mtMsgId);
    if (createdTime != -1) {
        const uint64_t secs = createdTime < 0 ? 0 : static_cast<uint64_t>(createdTime / 1000);
        mail.setInitialTimeSecs(secs);
        mail.setUpdateTimeSecs(secs);
    }
    mail.setMessageSource(std::to_string(static_cast<int>(
        MessagingUtils::NimMessageSourceFromString(source, Enums::NimMessageSource::OTHER_NIM))));
    mail.setBody(text);
    if (!attachments.empty()) {
        std::vector<std::string> aids;
        for (const Data::KrAttach& row : attachments)
            aids.push_back(row.getId());
        mail.setAttachments(MessagingUtils::Join(aids, ","));
    }
    mail.setRead(sent ? true : seen);
    mail.setSendState(sent ? "2" : "0");
    std::vector<std::string> statuses;
    for (const std::string& recipient : MessagingUtils::Split(mail.getMailTo(), ",")) {
        if (recipient.empty())
            continue;
        if (!sent) {
            statuses.push_back("0");
            continue;
        }
        std::string chosen = recipient == MessagingUtils::StripCountryCode(mdn) ? "3" : "1";
        for (const auto& entry : deliveryStatus)
            if (MessagingUtils::StripCountryCode(entry.first) == recipient) {
                chosen = std::to_string(static_cast<int>(entry.second));
                break;
            }
        statuses.push_back(chosen);
    }
    if (!statuses.empty())
        mail.setDeliveryStatus(MessagingUtils::Join(statuses, ","));
    return mail;
}

std::string NimMessage::toString() const
{
    std::string statuses;
    for (const auto& entry : deliveryStatus)
        statuses += (statuses.empty() ? "" : ",") + entry.first + "=" +
            Utils::Translate::MessageDeliveryStatusToString(entry.second);
    std::string payloadTexts;
    for (const NimMmsPayload& payload : payloads)
        payloadTexts += (payloadTexts.empty() ? "" : ",") + payload.toString();
    return "[mdn=" + mdn + "][nimMessageType=" + MessagingUtils::NimMessageTypeToString(nimMessageType) +
        "][systemMessageType=" + MessagingUtils::NimSystemMessageTypeToString(systemMessageType) + "][id=" + id +
        "][deleted=" + flag(deleted) + "][seen=" + flag(seen) + "][sent=" + flag(sent) + "][senderId=" + senderId +
        "][source=" + source + "][createdTime=" + std::to_string(createdTime) + "][groupId=" + groupId + "][text=" +
        text + "][clientMsgId=" + clientMsgId + "][mtMsgId=" + mtMsgId + "][recipientMdns=" +
        MessagingUtils::Join(recipientMdns, ",") + "][senderMdn=" + senderMdn + "][deliveryStatus={" + statuses +
        "}][deviceName=" + deviceName + "][payloads=" + payloadTexts + "]";
}

std::ostream& operator<<(std::ostream& out, const NimMessage& message) { return out << message.toString(); }

} // namespace Nim
} // namespace KorvelMessaging
