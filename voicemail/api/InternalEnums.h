#pragma once

#include <cstdint>

// Enumerations that stay inside the library: the IMAP server's vocabulary, the carrier's
// notification texts and the store's encryption check. Their texts and parsers live in
// VisualVoicemailUtils.
namespace KorvelVisualVoicemail::Enums {

// What an IMAP FETCH asks for.
enum class FetchType : std::int32_t {
    Flags,
    FlagsHeaders,
    CertainHeaders,
    Body,
    FlagsHeadersBody,
    PartHeaders,
    PartBody
};

// A flag of a server message.
enum class ServerFlag : std::int32_t { Seen, Deleted, GreetingActive, GreetingActiveApple };

// The server mailbox: none (the empty quoted name), INBOX (voicemails), GREETINGS (greetings).
enum class MailboxType : std::int32_t { None, Inbox, Greetings };

// A resource of the server's quota-root answer; Unknown is any text that is not one.
enum class ServerQuotaKey : std::int32_t { Unknown, Storage, Voice, Greeting };

// One number of the server's quota answer.
enum class ServerQuotaItem : std::int32_t {
    storageOccupied,
    storageTotal,
    voiceOccupied,
    voiceTotal,
    greetingOccupied,
    greetingTotal
};

// The server's kind of greeting.
enum class ServerGreetingType : std::int32_t { Unknown, NormalGreeting, VoiceSignature };

// The carrier's device-type codes as they arrive in a STATUS text; there are no values in between.
enum class MessageDeviceType : std::int32_t {
    Unknown = 0,
    PrimaryIos = 4,
    PrimaryAndroidBasic = 5,
    PrimaryAndroidPremium = 6,
    PrimaryAndroidFreeTrial = 7,
    PrimaryDeskphone = 28,
    RequestedDisabled = 29
};

// The class of the ip_dev_t parameter of the account's user name: absent, "5", "33" or any other.
enum class IpDeviceType : std::int32_t { Unknown, Code5, Code33, Other };

// STATUS st.
enum class StatusProvisioningStatus : std::int32_t { Unset, New, Ready, Provisioned, Unknown, Blocked };

// STATUS rc.
enum class StatusReturnCode : std::int32_t { Unknown, Success, SystemError, SubscriberError, SpecialCircumstance };

// SYNC ev.
enum class SyncEventType : std::int32_t { Unknown, GreetingsUpdate, MailboxUpdate, NewMessage, MailingListUpdate };

// SYNC t.
enum class SyncMessageType : std::int32_t { Unknown, Voice, Fax };

// Result of the store's encryption check.
enum class DbEncryptionState : std::int32_t {
    Unknown,
    OkNow,
    OkNone,
    OkStartNo,
    OkStartYes,
    Ok,
    Error,
    ErrorNoKey,
    ErrorInvalidKey
};

} // namespace KorvelVisualVoicemail::Enums
