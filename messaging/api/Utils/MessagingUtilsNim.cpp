// Texts of the library's cloud-store enumerations and their parsers.
#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging {
namespace {

// Constant tables with nothing to destroy: a thread still logging while the process exits reads them
// intact.
const char* const NimCommandTypeString[]{
    "SendConvRead", "SendMsgDelete",  "DownloadUrl",        "Sync",
    "SendSms",      "SendMms",        "GetMessage",         "GetMessageStatus",
    "UploadUrl",    "SendConvDelete", "GetMessageConvRead", "GetMessageConvDelete",
    "GetMessageNoop"};
const char* const NimAgentTypeString[]{"Unknown", "Sync", "GetMessages", "UploadUrl", "DownloadUrl", "Mqtt"};
const char* const NimEventTypeString[]{"Unknown",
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
const char* const NimAttachmentTypeString[]{"Unknown", "Image", "Video", "Audio", "X-VCARD"};
const char* const NimAttachmentKindString[]{"", "IMAGE", "VIDEO", "AUDIO", "X-VCARD"};
const char* const NimTaskTypeString[]{"Unknown", "SubscriberRenewPassword"};
const char* const DbEncryptResultString[]{"Unknown", "OkNow",      "OkNone",     "OkStartNo",      "OkStartYes",
                                                     "Ok",      "Error",      "ErrorNoKey", "ErrorInvalidKey"};
const char* const NimMessageSourceString[]{"WEB",       "IMAP",       "PHONE", "PHONE_WIFI",
                                                      "GIFTING",   "QRO",        "MQTT",  "MSG_GATEWAY_RECEIVER",
                                                      "HUNTGROUP", "OTHER_MSA",  "OTHER_NIM"};
const char* const NimSystemMessageTypeString[]{"Unknown", "MigrateToNim"};

// Entry v of the table; a number outside it has the empty text.
template <size_t Size>
std::string entry(const char* const (&table)[Size], int value, int count = -1)
{
    const int size = count < 0 ? static_cast<int>(Size) : count;
    return value >= 0 && value < size ? table[static_cast<size_t>(value)] : std::string();
}

// The first entry in [first, last] equal to the text ignoring letter case, else -1.
template <size_t Size>
int parse(const char* const (&table)[Size], const std::string& text, int first, int last)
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
