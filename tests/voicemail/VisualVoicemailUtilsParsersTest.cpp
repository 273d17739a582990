#include "voicemail/api/VisualVoicemailUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Enums;
using U = VisualVoicemailUtils;

namespace {

// One parser fed one text, and the number it must give.
struct ParseCase {
    const char* parser;
    std::function<int(const std::string&)> parse;
    std::string text;
    int expected;
};

template <typename E>
std::function<int(const std::string&)> as(E (*parse)(const std::string&))
{
    return [parse](const std::string& text) { return static_cast<int>(parse(text)); };
}

} // namespace

TEST(VoicemailUtilsParsers, WordsAreMatchedWholeIgnoringCaseAndGarbageGivesTheDefault)
{
    const std::string garbage("\x01\xff zz\0q", 7);
    const ParseCase cases[] = {
        {"EnvironmentType", as(U::EnvironmentTypeFromString), "production", 0},
        {"EnvironmentType", as(U::EnvironmentTypeFromString), "TEST", 1},
        {"LogLevel", as(U::LogLevelFromString), "wArN", 3},
        {"LogLevel", as(U::LogLevelFromString), "Verbose", 0},
        {"GreetingType", as(U::GreetingTypeFromString), "custom", 3},
        {"GreetingType", as(U::GreetingTypeFromString), "Greeting", 0},
        {"GreetingType", as(U::GreetingTypeFromString), "Unknown", 0},
        {"ProvisioningState", as(U::ProvisioningStateFromString), "subscribernew", 5},
        {"ProvisioningState", as(U::ProvisioningStateFromString), "", 0},
        {"ProvisioningState", as(U::ProvisioningStateFromString), " Provisioned", 0},
        {"TranscriptionResult", as(U::TranscriptionResultFromString), "ErrorIntranscriptable", 3},
        {"TranscriptionResult", as(U::TranscriptionResultFromString), "Error-System", 0},
        {"TranscriptionResultHeader", as(U::ParseTranscriptionResultHeader), "error-intranscriptable", 3},
        {"TranscriptionResultHeader", as(U::ParseTranscriptionResultHeader), "Error-System", 4},
        {"TranscriptionResultHeader", as(U::ParseTranscriptionResultHeader), "ErrorSystem", 0},
        {"TranscriptionResultHeader", as(U::ParseTranscriptionResultHeader), "partial", 2},
        {"TranscriptionState", as(U::TranscriptionStateFromString), "ready", 2},
        {"TranscriptionState", as(U::TranscriptionStateFromString), garbage, 0},
        {"VoicemailPriority", as(U::VoicemailPriorityFromString), "HIGH", 2},
        {"VoicemailPriority", as(U::VoicemailPriorityFromString), "urgent", 0},
        {"VoicemailSensitivity", as(U::VoicemailSensitivityFromString), "personal", 3},
        {"VoicemailSensitivity", as(U::VoicemailSensitivityFromString), garbage, 0},
        {"MessageDeviceType", as(U::MessageDeviceTypeFromString), "28", 28},
        {"MessageDeviceType", as(U::MessageDeviceTypeFromString), "4", 4},
        {"MessageDeviceType", as(U::MessageDeviceTypeFromString), "3", 0},
        {"MessageDeviceType", as(U::MessageDeviceTypeFromString), "04", 0},
        {"StatusProvisioningStatus", as(U::ParseStatusProvisioningStatus), "p", 3},
        {"StatusProvisioningStatus", as(U::ParseStatusProvisioningStatus), "U", 4},
        {"StatusProvisioningStatus", as(U::ParseStatusProvisioningStatus), "X", 0},
        {"StatusReturnCode", as(U::ParseStatusReturnCode), "0", 1},
        {"StatusReturnCode", as(U::ParseStatusReturnCode), "3", 4},
        {"StatusReturnCode", as(U::ParseStatusReturnCode), "4", 0},
        {"SyncEventType", as(U::ParseSyncEventType), "nm", 3},
        {"SyncEventType", as(U::ParseSyncEventType), "MLU", 4},
        {"SyncEventType", as(U::ParseSyncEventType), garbage, 0},
        {"SyncMessageType", as(U::ParseSyncMessageType), "V", 1},
        {"SyncMessageType", as(U::ParseSyncMessageType), "x", 0},
        {"ServerGreetingType", as(U::ParseServerGreetingType), "Normal-Greeting", 1},
        {"ServerGreetingType", as(U::ParseServerGreetingType), "voice-signature", 2},
        {"ServerGreetingType", as(U::ParseServerGreetingType), "personal", 0},
        {"AllowedGreetingType", as(U::ParseAllowedGreetingType), "personal", 1},
        {"AllowedGreetingType", as(U::ParseAllowedGreetingType), "VOICESIGNATURE", 2},
        {"AllowedGreetingType", as(U::ParseAllowedGreetingType), "normal-greeting", 0},
        {"ServerQuotaKey", as(U::ParseServerQuotaKey), "storage", 1},
        {"ServerQuotaKey", as(U::ParseServerQuotaKey), "Voice", 2},
        {"ServerQuotaKey", as(U::ParseServerQuotaKey), "x-voice-greeting", 3},
        {"ServerQuotaKey", as(U::ParseServerQuotaKey), "MESSAGE", 0},
        {"IpDeviceType", as(U::ParseIpDeviceType), "acct/ip_dev_t=33", 2},
        {"IpDeviceType", as(U::ParseIpDeviceType), "ip_dev_t=5", 1},
        {"IpDeviceType", as(U::ParseIpDeviceType), "ip_dev_t=7", 3},
        {"IpDeviceType", as(U::ParseIpDeviceType), "IP_DEV_T=5", 0},
        {"IpDeviceType", as(U::ParseIpDeviceType), "", 0},
        {"IpDeviceType", as(U::ParseIpDeviceType), "u/ip_dev_t=5/ip_dev_t=33", 1},
        {"IpDeviceType", as(U::ParseIpDeviceType), "u/ip_dev_t=/ip_dev_t=33", 2},
        {"IpDeviceType", as(U::ParseIpDeviceType), "ip_dev_t=5=6", 0},
        {"IpDeviceType", as(U::ParseIpDeviceType), garbage, 0},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(c.parse(c.text), c.expected) << c.parser << "(\"" << c.text << "\")";
}

TEST(VoicemailUtilsParsers, RefusedWordsThrowWithTheTextInBrackets)
{
    for (const std::string& text : {std::string(" Test"), std::string("Prod"), std::string()}) {
        try {
            U::EnvironmentTypeFromString(text);
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "environmentType specified cannot be parsed to a valid type: [" + text + "]");
        }
    }
    try {
        U::LogLevelFromString("x");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "logLevel specified cannot be parsed to a valid level: [x]");
    }
}

TEST(VoicemailUtilsParsers, NamesOfTheInternalVocabularies)
{
    EXPECT_EQ(U::MessageDeviceTypeToString(MessageDeviceType::PrimaryIos), "PrimaryIos");
    EXPECT_EQ(U::MessageDeviceTypeToString(static_cast<MessageDeviceType>(3)), "Unknown");
    EXPECT_EQ(U::IpDeviceTypeToString(IpDeviceType::Code33), "33");
    EXPECT_EQ(U::StatusProvisioningStatusToString(StatusProvisioningStatus::Blocked), "Blocked");
    EXPECT_EQ(U::StatusReturnCodeToString(StatusReturnCode::SpecialCircumstance), "SpecialCircumstance");
    EXPECT_EQ(U::SyncEventTypeToString(SyncEventType::GreetingsUpdate), "GreetingsUpdate");
    EXPECT_EQ(U::SyncMessageTypeToString(SyncMessageType::Fax), "Fax");
    EXPECT_EQ(U::ServerQuotaKeyToString(U::ParseServerQuotaKey("STORAGE")), "Storage");
    EXPECT_EQ(U::ServerQuotaItemToString(ServerQuotaItem::greetingTotal), "greetingTotal");
    EXPECT_EQ(U::ServerFlagToString(ServerFlag::GreetingActiveApple), "GreetingActiveApple");
    EXPECT_EQ(U::ServerFlagToImapFlag(ServerFlag::Seen), "\\Seen");
    EXPECT_EQ(U::ServerFlagToImapFlag(ServerFlag::GreetingActive), "$CNS-Greeting-On");
    EXPECT_EQ(U::MailboxTypeToMailboxName(MailboxType::None), "\"\"");
    EXPECT_EQ(U::MailboxTypeToMailboxName(MailboxType::Greetings), "GREETINGS");
    EXPECT_EQ(U::MailboxTypeToMailboxName(static_cast<MailboxType>(7)), "Unknown");
    EXPECT_EQ(U::DbEncryptionStateToString(DbEncryptionState::ErrorInvalidKey), "ErrorInvalidKey");
    EXPECT_EQ(U::FetchTypeToFetchItem(FetchType::CertainHeaders), "BODY.PEEK[HEADER.FIELDS (__HEADERS__)]");
    EXPECT_EQ(U::FetchTypeToPlaceholder(FetchType::CertainHeaders), "__HEADERS__");
    EXPECT_EQ(U::FetchTypeToFetchItem(FetchType::PartBody), "BODY.PEEK[__PART__]");
    EXPECT_EQ(U::FetchTypeToPlaceholder(FetchType::PartHeaders), "__PART__");
    EXPECT_EQ(U::FetchTypeToPlaceholder(FetchType::FlagsHeadersBody), "");
}

TEST(VoicemailUtilsParsers, GreetingVocabulary)
{
    EXPECT_EQ(U::ServerGreetingTypeToGreetingType(ServerGreetingType::NormalGreeting), GreetingType::Custom);
    EXPECT_EQ(U::ServerGreetingTypeToGreetingType(ServerGreetingType::VoiceSignature), GreetingType::Name);
    EXPECT_EQ(U::ServerGreetingTypeToGreetingType(ServerGreetingType::Unknown), GreetingType::Unknown);
    EXPECT_EQ(U::GetGreetingTypeHeaderValue(GreetingType::Name), "voice-signature");
    EXPECT_EQ(U::GetGreetingTypeHeaderValue(GreetingType::Custom), "normal-greeting");
    EXPECT_EQ(U::GetGreetingTypeHeaderValue(GreetingType::PhoneNumber), "");
    EXPECT_EQ(U::GetGreetingSubject(GreetingType::Name), "append voice signature");
    EXPECT_EQ(U::GetGreetingSubject(GreetingType::Custom), "append normal greeting");
    EXPECT_EQ(U::GetGreetingSubject(GreetingType::Unknown), "");
    EXPECT_EQ(U::GreetingTypeToText(GreetingType::PhoneNumber), "PhoneNumber");
    EXPECT_EQ(U::GreetingTypeToText(static_cast<GreetingType>(9)), "Unknown");
}

TEST(VoicemailUtilsParsers, QuotaItemsMapToTheirOwnKindOfKeyOnly)
{
    EXPECT_EQ(U::ServerQuotaItemToServerConfigKey(ServerQuotaItem::storageTotal),
              ServerConfigKey::MaxInboxStorageTotalKb);
    EXPECT_EQ(U::ServerQuotaItemToServerConfigKey(ServerQuotaItem::voiceTotal),
              ServerConfigKey::MaxInboxMessageTotalNum);
    EXPECT_EQ(U::ServerQuotaItemToServerConfigKey(ServerQuotaItem::greetingTotal),
              ServerConfigKey::MaxGreetingsMessageTotalNum);
    EXPECT_EQ(U::ServerQuotaItemToServerUsageKey(ServerQuotaItem::storageOccupied), ServerUsageKey::InboxStorageUsedKb);
    EXPECT_EQ(U::ServerQuotaItemToServerUsageKey(ServerQuotaItem::voiceOccupied), ServerUsageKey::InboxMessageUsedNum);
    EXPECT_EQ(U::ServerQuotaItemToServerUsageKey(ServerQuotaItem::greetingOccupied),
              ServerUsageKey::GreetingsMessageUsedNum);
    try {
        U::ServerQuotaItemToServerConfigKey(ServerQuotaItem::storageOccupied);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "serverQuota specified cannot be parsed to a valid ServerConfigKey: [storageOccupied]");
    }
    try {
        U::ServerQuotaItemToServerUsageKey(ServerQuotaItem::voiceTotal);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "serverQuota specified cannot be parsed to a valid ServerUsageKey: [voiceTotal]");
    }
    EXPECT_THROW(U::ServerQuotaItemToServerUsageKey(static_cast<ServerQuotaItem>(6)), std::invalid_argument);
}

TEST(VoicemailUtilsParsers, DeviceTypeRecords)
{
    const auto ios = U::GetMessageDeviceTypeData(MessageDeviceType::PrimaryIos);
    EXPECT_EQ(ios.getName(), "PrimaryIOS");
    EXPECT_TRUE(ios.isServiceEnabled());
    EXPECT_EQ(ios.getActiveGreetingFlag(), ServerFlag::GreetingActiveApple);
    EXPECT_EQ(ios.getServerQuotaKeyMap(),
              (Data::MessageDeviceTypeData::ServerQuotaKeyMap{{ServerQuotaKey::Storage, ServerQuotaKey::Voice}}));
    EXPECT_FALSE(U::GetMessageDeviceTypeData(MessageDeviceType::RequestedDisabled).isServiceEnabled());
    EXPECT_TRUE(U::GetMessageDeviceTypeData(MessageDeviceType::PrimaryDeskphone).isServiceEnabled());
    const auto unknown = U::GetMessageDeviceTypeData(static_cast<MessageDeviceType>(3));
    EXPECT_EQ(unknown.getMessageDeviceType(), MessageDeviceType::Unknown);
    EXPECT_FALSE(unknown.isServiceEnabled());
    EXPECT_EQ(unknown.getActiveGreetingFlag(), ServerFlag::GreetingActive);
    EXPECT_TRUE(unknown.getServerQuotaKeyMap().empty());
}

TEST(VoicemailUtilsParsers, NumbersAtTheStartOfATextOrTheDefault)
{
    EXPECT_EQ(U::StringToInt("  42abc", -1), 42);
    EXPECT_EQ(U::StringToInt("-7", 0), -7);
    EXPECT_EQ(U::StringToInt("abc", -1), -1);
    EXPECT_EQ(U::StringToInt("", 5), 5);
    EXPECT_EQ(U::StringToInt("99999999999", 3), 3);
    EXPECT_EQ(U::StringToUInt("4294967295"), 4294967295u);
    EXPECT_EQ(U::StringToUInt("4294967296"), 0u);
    EXPECT_EQ(U::StringToUInt("-5"), 0u);
    EXPECT_EQ(U::StringToInt(" +5", 0), 5);
    EXPECT_EQ(U::StringToUInt(" +5"), 5u);
    EXPECT_EQ(U::StringToUInt("+"), 0u);
    EXPECT_EQ(U::StringToUInt("+-5"), 0u);
    EXPECT_EQ(U::StringToUInt(" 17;"), 17u);
    EXPECT_EQ(U::StringToUInt("x"), 0u);
}
