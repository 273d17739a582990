#include "voicemail/api/SyncMessage.h"

#include "voicemail/api/VisualVoicemailUtils.h"

namespace KorvelVisualVoicemail::Message {

using Enums::SyncEventType;
using U = VisualVoicemailUtils;

SyncMessage::SyncMessage(const std::string& body) : ExternalMessage(body)
{
    const KeyValues values = parseKeyValues(body);
    if (auto v = find(values, "ev"))
        eventType = U::ParseSyncEventType(*v);
    // A negative or too large uid reads as 0 (no uid), never as a wrapped number.
    if (auto v = find(values, "id"))
        messageUid = U::StringToUInt(*v);
    if (auto v = find(values, "c"))
        messageCount = U::StringToInt(*v, -1);
    if (auto v = find(values, "t"))
        messageType = U::ParseSyncMessageType(*v);
    if (auto v = find(values, "s"))
        messageSender = *v;
    if (auto v = find(values, "dt"))
        depositDateTimeStr = *v;
    if (auto v = find(values, "l"))
        messageLength = U::StringToInt(*v, -1);
    if (auto v = find(values, "dev_t"))
        setMessageDeviceType(U::MessageDeviceTypeFromString(*v));
}

SyncMessage::~SyncMessage() = default;

Enums::MessagePayloadType SyncMessage::getMessagePayloadType() const
{
    return Enums::MessagePayloadType::Synch;
}

bool SyncMessage::isValid() const
{
    switch (eventType) {
    case SyncEventType::Unknown:
        return false;
    case SyncEventType::NewMessage:
        return messageUid != 0 && messageCount >= 1 && messageType != Enums::SyncMessageType::Unknown
            && !depositDateTimeStr.empty() && messageLength > 0;
    default:
        return true;
    }
}

std::string SyncMessage::toString() const
{
    return std::string("[isValid=") + (isValid() ? "1" : "0") + "][eventType=" + U::SyncEventTypeToString(eventType)
        + "][messageUid=" + std::to_string(messageUid) + "][messageCount=" + std::to_string(messageCount)
        + "][messageType=" + U::SyncMessageTypeToString(messageType) + "][messageSender=" + messageSender
        + "][depositDateTimeStr=" + depositDateTimeStr + "][messageLength=" + std::to_string(messageLength) + "]"
        + ExternalMessage::toString();
}

} // namespace KorvelVisualVoicemail::Message
