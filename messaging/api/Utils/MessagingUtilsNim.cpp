// Texts of the library's cloud-store enumerations and their parsers.
#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging {
namespace {

const std::vector<std::string> NimCommandTypeString{
    "SendConvRead", "SendMsgDelete",  "DownloadUrl",        "Sync",
    "SendSms",      "SendMms",        "GetMessage",         "GetMessageStatus",
    "UploadUrl",    "SendConvDelete", "GetMessageConvRead", "GetMessageConvDelete",
    "GetMessageNoop"};
const std::vector<std::string> NimAgentTypeString{"Unknown", "Sync", "GetMessages", "UploadUrl", "DownloadUrl", "Mqtt"};
const std::vector<std::string> NimEventTypeString{"Unknown",
                                                  "SmsMessage",
                                                  "MmsMessage",
                                                  "ReadConversationEvent",
                                                  "MsgDeletedEvent",
                                                  "XmsMsgDeliveredEvent",
                                                  "XmsMsgDeliveryFailedEvent",
                                                  "MsgDeliveryFailedEvent",
                                                  "DeleteConversationEvent",
                                                  "HuntGroupControlMessage",
                                                  "SystemMessage",
                                                  "ForceLogoffEvent",
                                                  "SentReceiptEvent",
                                                  "TypingIndicatorEvent"};
// The message types are the first eleven event types.
constexpr int NimMessageTypeCount = 11;
const std::vector<std::string> NimAttachmentTypeString{"Unknown", "Image", "Video", "Audio", "X-VCARD"};
const std::vector<std::string> NimAttachmentKindString{"", "IMAGE", "VIDEO", "AUDIO", "X-VCARD"};
const std::vector<std::string> NimTaskTypeString{"Unknown", "SubscriberRenewPassword"};
const std::vector<std::string> DbEncryptResultString{"Unknown", "OkNow",      "OkNone",     "OkStartNo",      "OkStartYes",
                                                     "Ok",      "Error",      "ErrorNoKey", "ErrorInvalidKey"};
const std::vector<std::string> NimMessageSourceString{"WEB",       "IMAP",       "PHONE", "PHONE_WIFI",
                                                      "GIFTING",   "QRO",        "MQTT",  "MSG_GATEWAY_RECEIVER",
                                                      "HUNTGROUP", "OTHER_MSA",  "OTHER_NIM"};
const std::vector<std::string> NimSystemMessageTypeString{"Unknown", "MigrateToNim"};

// Entry v of the table; a number outside it has the empty text.
std::string entry(const std::vector<std::string>& table, int value, int count = -1)
{
    const int size = count < 0 ? static_cast<int>(table.size()) : count;
    return value >= 0 && value < size ? table[static_cast<size_t>(value)] : std::string();
}

// The first entry in [first, last] equal to the text ignoring letter case, else -1.
int parse(const std::vector<std::string>& table, const std::string& text, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (MessagingUtils::EqualsIgnoreCase(text, table[static_cast<size_t>(i)]))
            return i;
    return -1;
}

template <class Enum>
int number(Enum value)
{
    return static_cast<int>(value);
}

} // namespace

std::string MessagingUtils::NimCommandTypeToString(Enums::NimCommandType value)
{
    return entry(NimCommandTypeString, number(value));
}

std::string MessagingUtils::NimAgentTypeToString(Enums::NimAgentType value)
{
    return entry(NimAgentTypeString, number(value));
}

std::string MessagingUtils::NimEventTypeToString(Enums::NimEventType value)
{
    return entry(NimEventTypeString, number(value));
}

std::string MessagingUtils::NimMessageTypeToString(Enums::NimMessageType value)
{
    return entry(NimEventTypeString, number(value), NimMessageTypeCount);
}

std::string MessagingUtils::NimAttachmentTypeToString(Enums::NimAttachmentType value)
{
    return entry(NimAttachmentTypeString, number(value));
}

std::string MessagingUtils::NimAttachmentKindToString(Enums::NimAttachmentType value)
{
    return entry(NimAttachmentKindString, number(value));
}

std::string MessagingUtils::NimTaskTypeToString(Enums::NimTaskType value)
{
    return entry(NimTaskTypeString, number(value));
}

std::string MessagingUtils::DbEncryptResultToString(int value)
{
    return entry(DbEncryptResultString, value);
}

std::string MessagingUtils::NimMessageSourceToString(Enums::NimMessageSource value)
{
    return entry(NimMessageSourceString, number(value));
}

std::string MessagingUtils::NimSystemMessageTypeToString(Enums::NimSystemMessageType value)
{
    return entry(NimSystemMessageTypeString, number(value));
}

Enums::NimEventType MessagingUtils::NimEventTypeFromString(const std::string& text)
{
    const int found = parse(NimEventTypeString, text, 1, 13);
    return static_cast<Enums::NimEventType>(found < 0 ? 0 : found);
}

Enums::NimMessageType MessagingUtils::NimMessageTypeFromString(const std::string& text)
{
    const int found = parse(NimEventTypeString, text, 1, NimMessageTypeCount - 1);
    return static_cast<Enums::NimMessageType>(found < 0 ? 0 : found);
}

Enums::NimAttachmentType MessagingUtils::NimAttachmentTypeFromString(const std::string& text)
{
    const int found = parse(NimAttachmentTypeString, text, 1, 4);
    return static_cast<Enums::NimAttachmentType>(found < 0 ? 0 : found);
}

Enums::NimMessageSource MessagingUtils::NimMessageSourceFromString(const std::string& text,
                                                                   Enums::NimMessageSource defaultValue)
{
    // "OTHER_MSA" and "OTHER_NIM" are never matched: they are the callers' defaults.
    const int found = parse(NimMessageSourceString, text, 0, 8);
    return found < 0 ? defaultValue : static_cast<Enums::NimMessageSource>(found);
}

bool MessagingUtils::IsMigrateToNimSystemMessage(const std::string& text)
{
    return parse(NimSystemMessageTypeString, text, 1, 1) == 1;
}

} // namespace KorvelMessaging
