#pragma once

#include <cstdint>

// The library's own enumerations of the cloud store's types, with no place in its interface. Their
// texts and parsers are in MessagingUtils.
namespace KorvelMessaging::Enums {

enum class NimCommandType : int32_t {
    SendConvRead,
    SendMsgDelete,
    DownloadUrl,
    Sync,
    SendSms,
    SendMms,
    GetMessage,
    GetMessageStatus,
    UploadUrl,
    SendConvDelete,
    GetMessageConvRead,
    GetMessageConvDelete,
    GetMessageNoop
};

enum class NimAgentType : int32_t { Unknown, Sync, GetMessages, UploadUrl, DownloadUrl, Mqtt };

enum class NimEventType : int32_t {
    Unknown,
    SmsMessage,
    MmsMessage,
    ReadConversationEvent,
    MsgDeletedEvent,
    XmsMsgDeliveredEvent,
    XmsMsgDeliveryFailedEvent,
    MsgDeliveryFailedEvent,
    DeleteConversationEvent,
    HuntGroupControlMessage,
    SystemMessage,
    ForceLogoffEvent,
    SentReceiptEvent,
    TypingIndicatorEvent
};

// The same names as NimEventType up to SystemMessage.
enum class NimMessageType : int32_t {
    Unknown,
    SmsMessage,
    MmsMessage,
    ReadConversationEvent,
    MsgDeletedEvent,
    XmsMsgDeliveredEvent,
    XmsMsgDeliveryFailedEvent,
    MsgDeliveryFailedEvent,
    DeleteConversationEvent,
    HuntGroupControlMessage,
    SystemMessage
};

enum class NimAttachmentType : int32_t { Unknown, Image, Video, Audio, XVcard };

enum class NimTaskType : int32_t { Unknown, SubscriberRenewPassword };

// Where a message was written; the store keeps the number.
enum class NimMessageSource : int32_t {
    WEB,
    IMAP,
    PHONE,
    PHONE_WIFI,
    GIFTING,
    QRO,
    MQTT,
    MSG_GATEWAY_RECEIVER,
    HUNTGROUP,
    OTHER_MSA,
    OTHER_NIM
};

enum class NimSystemMessageType : int32_t { Unknown, MigrateToNim };

// Where the account's messages live: the IMAP message store or the cloud message store. Texts and
// parsing by MessagingUtils::MessageStorageTypeToString / MessageStorageTypeFromString.
enum class MessageStorageType : int32_t { Unknown, MSA, NIM };

} // namespace KorvelMessaging::Enums
