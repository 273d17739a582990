/*
 * Converts between the texts of the voicemail service and this library's enumerations, and
 * supplies the id, date, phone number, file name and log text helpers around them. It keeps no
 * state of its own. Most parsers pass a word table to parseWord, most renderers pass a name table
 * to nameOf, and most collection renderers build on join, with mapText adding names and brackets
 * for maps. General string work goes to TextUtils, certificate work to CaTrust, and the random
 * part of ids comes from SharedRandom, the generator that SeedRandom seeds. Bad input mostly
 * yields a default value; the few conversions that throw std::invalid_argument have no sensible
 * default to give.
 */
#include "voicemail/api/VisualVoicemailUtils.h"

#include "common/CaTrust.h"
#include "common/SharedRandom.h"
#include "common/TextUtils.h"
#include "voicemail/api/RecordText.h"
#include "voicemail/api/Translate.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Exception.h>
#include <Poco/Timestamp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace KorvelVisualVoicemail {

using namespace Enums;
using Korvel::Shared::CaTrust;
using Korvel::Shared::TextUtils;

namespace {

// Digits only, so the random tail of a MIME boundary needs no quoting or escaping of its own.
const std::string MimeBoundaryAlphabet = "1234567890";

// The words are plain pointers, so a table must be built from string literals or other text that
// outlives the parseWord call.
template <typename E>
using Words = std::initializer_list<std::pair<const char*, E>>;

// The value of the first word the text equals, ignoring case; `otherwise` when none does.
template <typename E>
E parseWord(const std::string& text, Words<E> words, E otherwise)
{
    // The table is searched in order and the first match wins, so a word listed twice would only
    // ever give its first value.
    for (const auto& [word, value] : words) {
        // EqualsIgnoreCase takes its arguments by value, so each comparison builds two strings.
        // That is acceptable for tables of a few words but worth knowing before using this on long
        // lists.
        if (VisualVoicemailUtils::EqualsIgnoreCase(text, word))
            return value;
    }
    // Empty text ends here too, because none of the tables holds an empty word.
    return otherwise;
}

// The name at the value's position; `otherwise` for a value outside the table.
template <typename E>
std::string nameOf(std::initializer_list<const char*> names, E value, const char* otherwise = "Unknown")
{
    // Widening to a signed 64-bit number keeps a negative enumerator negative, so the range check
    // below rejects it instead of seeing a huge position.
    const auto index = static_cast<std::int64_t>(value);
    if (index < 0 || index >= static_cast<std::int64_t>(names.size()))
        return otherwise;
    // The name is picked purely by position, so each table must list its names in the numeric
    // order of the enumeration, starting at 0 and without gaps. With four names, value 3 gives the
    // last one and value 4 has already returned `otherwise`. An enumerator inserted in the middle
    // needs its name inserted at the same place, or every later value is rendered under the wrong
    // name.
    return *(names.begin() + index);
}

// Writes the separator between elements only: "a" and "b" with "," give "a,b", one element gives
// just itself, and an empty container gives an empty text. The render function may return a string
// or a reference to one.
template <typename Container, typename Render>
std::string join(const Container& values, const std::string& separator, Render render)
{
    std::string text;
    bool first = true;
    for (const auto& value : values) {
        if (!first)
            text += separator;
        first = false;
        text += render(value);
    }
    return text;
}

// "[" + name=value entries in key order, the separator before all but the first + "]".
template <typename Map, typename KeyName, typename ValueText>
std::string mapText(const Map& map, const std::string& separator, KeyName keyName, ValueText valueText)
{
    // join calls the lambda only while this expression runs, so capturing keyName and valueText by
    // reference holds. An empty map gives "[]".
    return "[" +
        join(map, separator, [&](const auto& entry) { return keyName(entry.first) + "=" + valueText(entry.second); }) +
        "]";
}

// The render function for values that are already strings. It hands back a reference to the
// caller's own element, so join appends it without a copy; the result must not be kept beyond the
// element's life.
const std::string& asIs(const std::string& text)
{
    return text;
}

// Works for any row type with getUid(). Duplicate uids are kept, so the result has as many entries
// as there are rows.
template <typename Rows>
std::vector<std::uint32_t> sortedUids(const Rows& rows)
{
    std::vector<std::uint32_t> uids;
    uids.reserve(rows.size());
    for (const auto& row : rows)
        uids.push_back(row.getUid());
    std::sort(uids.begin(), uids.end());
    return uids;
}

// Pieces of a PEM bundle cut at the seams between certificates, each given its boundary lines back.
} // namespace

// ---- General text helpers ----

bool VisualVoicemailUtils::EqualsIgnoreCase(std::string left, std::string right)
{
    // Both parameters are this function's own copies, so they can be moved on without touching the
    // caller's strings.
    return TextUtils::EqualsIgnoreCase(std::move(left), std::move(right));
}

bool VisualVoicemailUtils::StartsWithIgnoreCase(const std::string& text, const std::string& prefix)
{
    return TextUtils::StartsWithIgnoreCase(text, prefix);
}

std::string VisualVoicemailUtils::EscapeLineBreaks(const std::string& text)
{
    return TextUtils::EscapeLineBreaks(text);
}

std::string VisualVoicemailUtils::NormalizeLineEndings(const std::string& text)
{
    return TextUtils::NormalizeLineEndings(text);
}

std::string VisualVoicemailUtils::GetTextBetween(const std::string& text, const std::string& open,
                                                 const std::string& close, int n)
{
    return TextUtils::GetTextBetween(text, open, close, n);
}

std::string VisualVoicemailUtils::ToPrintable(const std::string& text, bool cut)
{
    return TextUtils::ToPrintable(text, cut);
}

int VisualVoicemailUtils::StringToInt(const std::string& text, int defaultValue)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on failure but does not clear it on success, so an ERANGE left over from
    // an earlier call would make a good number look out of range.
    errno = 0;
    // Reading stops at the first character that is not part of the number, so "12ab" gives 12 and
    // trailing text is not an error.
    const long value = std::strtol(begin, &end, 10);
    // end equals begin when no digit was found. Both range tests are needed because the width of
    // long differs between platforms: where it has 64 bits, "3000000000" is read without ERANGE
    // and only the INT_MAX comparison rejects it; where it has 32 bits, ERANGE does.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

std::uint32_t VisualVoicemailUtils::StringToUInt(const std::string& text)
{
    // strtoul would take "-5" as a huge number: a negative number is out of range. A plus sign is
    // read as StringToInt reads it.
    std::size_t first = 0;
    // The cast matters: std::isspace and std::isdigit have undefined behaviour for a negative
    // char, which bytes above 127 can be.
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    // Only one sign is skipped, so "+-5" and "++5" fail the digit test that follows.
    if (first < text.size() && text[first] == '+')
        ++first;
    // Past this point the text starts with a digit, so strtoull can neither skip blanks nor accept
    // a sign itself. Empty text, blanks alone and a lone "+" return here.
    if (first == text.size() || !std::isdigit(static_cast<unsigned char>(text[first])))
        return 0;
    const char* begin = text.c_str() + first;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    // "4294967295" is the largest accepted number and "4294967296" gives 0. A caller cannot tell a
    // failure from a text that really says 0.
    if (end == begin || errno == ERANGE || value > UINT32_MAX)
        return 0;
    return static_cast<std::uint32_t>(value);
}

std::string VisualVoicemailUtils::MaskPassword(const std::string& password)
{
    // The mask has a fixed width, so it does not reveal the length of the password. An empty one
    // stays empty, which lets a log line show that no password was present.
    return password.empty() ? std::string() : std::string("****");
}

// Copies the text in one pass, character by character, and replaces a value whenever a listed key
// begins at the current position. With the key "pw", "STATUS:pw=abc;x=1" becomes
// "STATUS:pw=****;x=1".
std::string VisualVoicemailUtils::MaskKeyValues(const std::string& text, const std::vector<std::string>& keys)
{
    std::string masked;
    masked.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A key begins the text, or follows a ";" (or the ":" that ends the kind of a notification).
        const bool atKey = pos == 0 || text[pos - 1] == ';' || text[pos - 1] == ':';
        // Points into the caller's key list rather than copying the key; null means that no key
        // starts at this position.
        const std::string* key = nullptr;
        if (atKey) {
            for (const std::string& candidate : keys) {
                // The length test comes before the access to the character after the key, which
                // would otherwise lie past the end. Requiring "=" right there keeps the key "pw"
                // from matching "pwd=1". Unlike the enumeration parsers, this comparison respects
                // case.
                if (text.compare(pos, candidate.size(), candidate) == 0 && pos + candidate.size() < text.size()
                    && text[pos + candidate.size()] == '=') {
                    key = &candidate;
                    break;
                }
            }
        }
        if (!key) {
            masked += text[pos++];
            continue;
        }
        const std::size_t valueBegin = pos + key->size() + 1;
        std::size_t valueEnd = text.find(';', valueBegin);
        // The last value of the text has no closing ";" and runs to the end.
        if (valueEnd == std::string::npos)
            valueEnd = text.size();
        // An empty value stays empty, as MaskPassword leaves it: "pw=;x=1" is copied unchanged.
        masked += *key + "=" + MaskPassword(text.substr(valueBegin, valueEnd - valueBegin));
        // Continues on the ";" itself, not after it. The next round copies it, and the position
        // behind it then counts as the possible start of another key.
        pos = valueEnd;
    }
    return masked;
}

// ---- Exported enumerations from texts ----

EnvironmentType VisualVoicemailUtils::EnvironmentTypeFromString(const std::string& text)
{
    // Each candidate is compared with the text Translate gives for it, so parser and renderer
    // share one spelling and a changed word needs no edit here. Case is ignored.
    for (auto type : {EnvironmentType::Production, EnvironmentType::Test}) {
        if (EqualsIgnoreCase(text, Utils::Translate::EnvironmentTypeToString(type)))
            return type;
    }
    throw std::invalid_argument("environmentType specified cannot be parsed to a valid type: [" + text + "]");
}

LogLevel VisualVoicemailUtils::LogLevelFromString(const std::string& text)
{
    // Works like EnvironmentTypeFromString: the accepted words are those of Translate. A level
    // added to the enumeration must also be added to this list, or its own name would be refused
    // with an exception.
    for (auto level :
         {LogLevel::Verbose, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Fatal}) {
        if (EqualsIgnoreCase(text, Utils::Translate::LogLevelToString(level)))
            return level;
    }
    throw std::invalid_argument("logLevel specified cannot be parsed to a valid level: [" + text + "]");
}

GreetingType VisualVoicemailUtils::GreetingTypeFromString(const std::string& text)
{
    // These words are the ones GreetingTypeToText writes, so a greeting type rendered there reads
    // back to the same value.
    return parseWord<GreetingType>(
        text,
        {{"PhoneNumber", GreetingType::PhoneNumber}, {"Name", GreetingType::Name}, {"Custom", GreetingType::Custom}},
        GreetingType::Unknown);
}

ProvisioningState VisualVoicemailUtils::ProvisioningStateFromString(const std::string& text)
{
    // Both unrecognised text and the word "Unknown" end as Unknown, the latter simply because it
    // is not in the table.
    return parseWord<ProvisioningState>(text,
                                        {{"Provisioned", ProvisioningState::Provisioned},
                                         {"ServiceDisabled", ProvisioningState::ServiceDisabled},
                                         {"SubscriberUnknown", ProvisioningState::SubscriberUnknown},
                                         {"SubscriberBlocked", ProvisioningState::SubscriberBlocked},
                                         {"SubscriberNew", ProvisioningState::SubscriberNew},
                                         {"Error", ProvisioningState::Error}},
                                        ProvisioningState::Unknown);
}

TranscriptionResult VisualVoicemailUtils::TranscriptionResultFromString(const std::string& text)
{
    return parseWord<TranscriptionResult>(text,
                                          {{"Successful", TranscriptionResult::Successful},
                                           {"Partial", TranscriptionResult::Partial},
                                           {"ErrorIntranscriptable", TranscriptionResult::ErrorIntranscriptable},
                                           {"ErrorSystem", TranscriptionResult::ErrorSystem}},
                                          TranscriptionResult::Unknown);
}

TranscriptionResult VisualVoicemailUtils::ParseTranscriptionResultHeader(const std::string& text)
{
    // The hyphenated error words are the only difference from TranscriptionResultFromString.
    // Neither parser accepts the other's error words, so the two are not interchangeable.
    return parseWord<TranscriptionResult>(text,
                                          {{"Successful", TranscriptionResult::Successful},
                                           {"Partial", TranscriptionResult::Partial},
                                           {"Error-Intranscriptable", TranscriptionResult::ErrorIntranscriptable},
                                           {"Error-System", TranscriptionResult::ErrorSystem}},
                                          TranscriptionResult::Unknown);
}

TranscriptionState VisualVoicemailUtils::TranscriptionStateFromString(const std::string& text)
{
    return parseWord<TranscriptionState>(
        text, {{"InProcess", TranscriptionState::InProcess}, {"Ready", TranscriptionState::Ready}},
        TranscriptionState::Unknown);
}

VoicemailPriority VisualVoicemailUtils::VoicemailPriorityFromString(const std::string& text)
{
    return parseWord<VoicemailPriority>(
        text, {{"Normal", VoicemailPriority::Normal}, {"High", VoicemailPriority::High}}, VoicemailPriority::Unknown);
}

VoicemailSensitivity VisualVoicemailUtils::VoicemailSensitivityFromString(const std::string& text)
{
    return parseWord<VoicemailSensitivity>(text,
                                           {{"Private", VoicemailSensitivity::Private},
                                            {"Confidential", VoicemailSensitivity::Confidential},
                                            {"Personal", VoicemailSensitivity::Personal}},
                                           VoicemailSensitivity::Unknown);
}

// ---- Internal enumerations ----

MessageDeviceType VisualVoicemailUtils::MessageDeviceTypeFromString(const std::string& text)
{
    // The codes are compared as text, not as numbers, so "04" or " 4" is Unknown.
    return parseWord<MessageDeviceType>(text,
                                        {{"4", MessageDeviceType::PrimaryIos},
                                         {"5", MessageDeviceType::PrimaryAndroidBasic},
                                         {"6", MessageDeviceType::PrimaryAndroidPremium},
                                         {"7", MessageDeviceType::PrimaryAndroidFreeTrial},
                                         {"28", MessageDeviceType::PrimaryDeskphone},
                                         {"29", MessageDeviceType::RequestedDisabled}},
                                        MessageDeviceType::Unknown);
}

std::string VisualVoicemailUtils::MessageDeviceTypeToString(MessageDeviceType value)
{
    // A switch does not depend on the numeric values of the enumerators, as nameOf would. The
    // result is a name, not the code, so it cannot be fed back to MessageDeviceTypeFromString.
    switch (value) {
    case MessageDeviceType::PrimaryIos: return "PrimaryIos";
    case MessageDeviceType::PrimaryAndroidBasic: return "PrimaryAndroidBasic";
    case MessageDeviceType::PrimaryAndroidPremium: return "PrimaryAndroidPremium";
    case MessageDeviceType::PrimaryAndroidFreeTrial: return "PrimaryAndroidFreeTrial";
    case MessageDeviceType::PrimaryDeskphone: return "PrimaryDeskphone";
    case MessageDeviceType::RequestedDisabled: return "RequestedDisabled";
    default: return "Unknown";
    }
}

Data::MessageDeviceTypeData VisualVoicemailUtils::GetMessageDeviceTypeData(MessageDeviceType type)
{
    for (const auto& data : Data::MessageDeviceTypeData::Table) {
        if (data.getMessageDeviceType() == type)
            return data;
    }
    return Data::MessageDeviceTypeData();
}

IpDeviceType VisualVoicemailUtils::ParseIpDeviceType(const std::string& text)
{
    if (text.empty())
        return IpDeviceType::Unknown;
    // Split leaves out empty pieces, so leading or doubled slashes do no harm. For
    // "/ip_dev_t=33/user" the first piece splits into "ip_dev_t" and "33", which gives Code33.
    for (const std::string& piece : Split(text, "/", 0)) {
        const std::vector<std::string> parts = Split(piece, "=", 0);
        // A missing value leaves one part and a second "=" makes three; both are passed over and
        // the search goes on. The name must match exactly, case included.
        if (parts.size() != 2 || parts[0] != "ip_dev_t")
            continue;
        if (parts[1] == "5")
            return IpDeviceType::Code5;
        if (parts[1] == "33")
            return IpDeviceType::Code33;
        // The first well-formed piece decides, even with an unlisted value:
        // "ip_dev_t=7/ip_dev_t=5" gives Other, not Code5. Unknown is left for text without any
        // such piece.
        return IpDeviceType::Other;
    }
    return IpDeviceType::Unknown;
}

std::string VisualVoicemailUtils::IpDeviceTypeToString(IpDeviceType value)
{
    return nameOf({"Unknown", "5", "33", "Other"}, value);
}

StatusProvisioningStatus VisualVoicemailUtils::ParseStatusProvisioningStatus(const std::string& text)
{
    // "U" is a status the text really states and becomes Unknown, while empty or unrecognised text
    // becomes Unset. Keep the two apart, or a missing status would look like a reported one.
    return parseWord<StatusProvisioningStatus>(text,
                                               {{"N", StatusProvisioningStatus::New},
                                                {"R", StatusProvisioningStatus::Ready},
                                                {"P", StatusProvisioningStatus::Provisioned},
                                                {"U", StatusProvisioningStatus::Unknown},
                                                {"B", StatusProvisioningStatus::Blocked}},
                                               StatusProvisioningStatus::Unset);
}

std::string VisualVoicemailUtils::StatusProvisioningStatusToString(StatusProvisioningStatus value)
{
    // A value outside the table is also shown as "Unknown", so in a log it looks the same as the
    // real Unknown status.
    return nameOf({"Unset", "New", "Ready", "Provisioned", "Unknown", "Blocked"}, value);
}

StatusReturnCode VisualVoicemailUtils::ParseStatusReturnCode(const std::string& text)
{
    // Only the exact text "0" means success. An empty or unexpected code becomes Unknown, so a
    // damaged answer is not taken for a good one.
    return parseWord<StatusReturnCode>(text,
                                       {{"0", StatusReturnCode::Success},
                                        {"1", StatusReturnCode::SystemError},
                                        {"2", StatusReturnCode::SubscriberError},
                                        {"3", StatusReturnCode::SpecialCircumstance}},
                                       StatusReturnCode::Unknown);
}

std::string VisualVoicemailUtils::StatusReturnCodeToString(StatusReturnCode value)
{
    return nameOf({"Unknown", "Success", "SystemError", "SubscriberError", "SpecialCircumstance"}, value);
}

SyncEventType VisualVoicemailUtils::ParseSyncEventType(const std::string& text)
{
    return parseWord<SyncEventType>(text,
                                    {{"GU", SyncEventType::GreetingsUpdate},
                                     {"MBU", SyncEventType::MailboxUpdate},
                                     {"NM", SyncEventType::NewMessage},
                                     {"MLU", SyncEventType::MailingListUpdate}},
                                    SyncEventType::Unknown);
}

std::string VisualVoicemailUtils::SyncEventTypeToString(SyncEventType value)
{
    return nameOf({"Unknown", "GreetingsUpdate", "MailboxUpdate", "NewMessage", "MailingListUpdate"}, value);
}

SyncMessageType VisualVoicemailUtils::ParseSyncMessageType(const std::string& text)
{
    return parseWord<SyncMessageType>(text, {{"v", SyncMessageType::Voice}, {"f", SyncMessageType::Fax}},
                                      SyncMessageType::Unknown);
}

std::string VisualVoicemailUtils::SyncMessageTypeToString(SyncMessageType value)
{
    return nameOf({"Unknown", "Voice", "Fax"}, value);
}

ServerGreetingType VisualVoicemailUtils::ParseServerGreetingType(const std::string& text)
{
    return parseWord<ServerGreetingType>(text,
                                         {{"normal-greeting", ServerGreetingType::NormalGreeting},
                                          {"voice-signature", ServerGreetingType::VoiceSignature}},
                                         ServerGreetingType::Unknown);
}

ServerGreetingType VisualVoicemailUtils::ParseAllowedGreetingType(const std::string& text)
{
    // Yields the same enumeration as ParseServerGreetingType from a different vocabulary:
    // "personal" here is what the other calls "normal-greeting". Words of one are Unknown to the
    // other.
    return parseWord<ServerGreetingType>(
        text,
        {{"personal", ServerGreetingType::NormalGreeting}, {"voiceSignature", ServerGreetingType::VoiceSignature}},
        ServerGreetingType::Unknown);
}

GreetingType VisualVoicemailUtils::ServerGreetingTypeToGreetingType(ServerGreetingType value)
{
    // Together with GetGreetingTypeHeaderValue this closes a circle: "normal-greeting" is parsed
    // to NormalGreeting, becomes Custom here and is written as "normal-greeting" again.
    // PhoneNumber is never a result, since it has no server counterpart.
    switch (value) {
    case ServerGreetingType::NormalGreeting: return GreetingType::Custom;
    case ServerGreetingType::VoiceSignature: return GreetingType::Name;
    default: return GreetingType::Unknown;
    }
}

std::string VisualVoicemailUtils::GetGreetingTypeHeaderValue(GreetingType greetingType)
{
    // PhoneNumber and Unknown have no header value. The empty text is the only sign of that, so a
    // caller has to check for it before building a header.
    switch (greetingType) {
    case GreetingType::Name: return "voice-signature";
    case GreetingType::Custom: return "normal-greeting";
    default: return {};
    }
}

std::string VisualVoicemailUtils::GetGreetingSubject(GreetingType greetingType)
{
    // Must cover the same greeting types as GetGreetingTypeHeaderValue, so that a greeting with a
    // type header also gets a subject.
    switch (greetingType) {
    case GreetingType::Name: return "append voice signature";
    case GreetingType::Custom: return "append normal greeting";
    default: return {};
    }
}

std::string VisualVoicemailUtils::GreetingTypeToText(GreetingType greetingType)
{
    return nameOf({"Unknown", "PhoneNumber", "Name", "Custom"}, greetingType);
}

ServerQuotaKey VisualVoicemailUtils::ParseServerQuotaKey(const std::string& text)
{
    // The mixed spelling of these words carries no meaning for the match, because parseWord
    // ignores case.
    return parseWord<ServerQuotaKey>(text,
                                     {{"STORAGE", ServerQuotaKey::Storage},
                                      {"voice", ServerQuotaKey::Voice},
                                      {"x-voice-greeting", ServerQuotaKey::Greeting}},
                                     ServerQuotaKey::Unknown);
}

std::string VisualVoicemailUtils::ServerQuotaKeyToString(ServerQuotaKey value)
{
    return nameOf({"Unknown", "Storage", "Voice", "Greeting"}, value);
}

std::string VisualVoicemailUtils::ServerQuotaItemToString(ServerQuotaItem value)
{
    // These names appear in the exceptions of the two conversions below as well as in rendered
    // quota maps.
    return nameOf(
        {"storageOccupied", "storageTotal", "voiceOccupied", "voiceTotal", "greetingOccupied", "greetingTotal"}, value);
}

ServerConfigKey VisualVoicemailUtils::ServerQuotaItemToServerConfigKey(ServerQuotaItem item)
{
    // Only the limits have a configuration key; ServerQuotaItemToServerUsageKey takes the occupied
    // counterparts. Each item named here is accepted by exactly one of the two, so a caller must
    // sort the items before converting or be ready for the exception.
    switch (item) {
    case ServerQuotaItem::storageTotal: return ServerConfigKey::MaxInboxStorageTotalKb;
    case ServerQuotaItem::voiceTotal: return ServerConfigKey::MaxInboxMessageTotalNum;
    case ServerQuotaItem::greetingTotal: return ServerConfigKey::MaxGreetingsMessageTotalNum;
    default:
        throw std::invalid_argument("serverQuota specified cannot be parsed to a valid ServerConfigKey: [" +
                                    ServerQuotaItemToString(item) + "]");
    }
}

ServerUsageKey VisualVoicemailUtils::ServerQuotaItemToServerUsageKey(ServerQuotaItem item)
{
    switch (item) {
    case ServerQuotaItem::storageOccupied: return ServerUsageKey::InboxStorageUsedKb;
    case ServerQuotaItem::voiceOccupied: return ServerUsageKey::InboxMessageUsedNum;
    case ServerQuotaItem::greetingOccupied: return ServerUsageKey::GreetingsMessageUsedNum;
    default:
        throw std::invalid_argument("serverQuota specified cannot be parsed to a valid ServerUsageKey: [" +
                                    ServerQuotaItemToString(item) + "]");
    }
}

std::string VisualVoicemailUtils::FetchTypeToFetchItem(FetchType value)
{
    // PEEK makes the server return the content without setting the \Seen flag, so fetching a
    // message does not mark it as read. The items with __HEADERS__ or __PART__ are templates and
    // are not valid IMAP until that word is replaced. A value outside the table gives an empty
    // text.
    return nameOf({"FLAGS", "FLAGS BODY.PEEK[HEADER]", "BODY.PEEK[HEADER.FIELDS (__HEADERS__)]", "BODY.PEEK[TEXT]",
                   "FLAGS BODY.PEEK[]", "BODY.PEEK[__PART__.MIME]", "BODY.PEEK[__PART__]"},
                  value, "");
}

std::string VisualVoicemailUtils::FetchTypeToPlaceholder(FetchType value)
{
    // Runs parallel to the table in FetchTypeToFetchItem, and the two must change together.
    // Position 5, for example, pairs "BODY.PEEK[__PART__.MIME]" with "__PART__", so replacing it
    // with part 2 gives "BODY.PEEK[2.MIME]". An empty text means there is nothing to replace.
    return nameOf({"", "", "__HEADERS__", "", "", "__PART__", "__PART__"}, value, "");
}

std::string VisualVoicemailUtils::ServerFlagToString(ServerFlag value)
{
    return nameOf({"Seen", "Deleted", "GreetingActive", "GreetingActiveApple"}, value);
}

std::string VisualVoicemailUtils::ServerFlagToImapFlag(ServerFlag value)
{
    // The spelling used in IMAP, as opposed to the readable names of ServerFlagToString. The
    // doubled backslash is one character in the text: system flags start with a backslash, while
    // the "$" names are keywords. A value outside the table gives an empty text, not "Unknown",
    // which would read as a flag name.
    return nameOf({"\\Seen", "\\Deleted", "$CNS-Greeting-On", "$AppleVM-ActiveGreeting"}, value, "");
}

std::string VisualVoicemailUtils::MailboxTypeToMailboxName(MailboxType value)
{
    // The first entry is a text of two quote characters, the way IMAP writes an empty mailbox
    // name, and not an empty string.
    return nameOf({"\"\"", "INBOX", "GREETINGS"}, value);
}

std::string VisualVoicemailUtils::DbEncryptionStateToString(DbEncryptionState value)
{
    return nameOf(
        {"Unknown", "OkNow", "OkNone", "OkStartNo", "OkStartYes", "Ok", "Error", "ErrorNoKey", "ErrorInvalidKey"},
        value);
}

// ---- Record ids ----

std::string VisualVoicemailUtils::GenerateVoicemailId(std::uint64_t timestamp)
{
    // Gives ids such as "VM_1700000000_" followed by 15 random characters. Records with the same
    // timestamp differ only in that random part.
    return GenerateId("VM", timestamp, 15, Korvel::Shared::SharedRandom::IdAlphabet);
}

std::string VisualVoicemailUtils::GenerateGreetingId(std::uint64_t timestamp)
{
    return GenerateId("VG", timestamp, 15, Korvel::Shared::SharedRandom::IdAlphabet);
}

std::string VisualVoicemailUtils::GenerateAttachmentId(std::uint64_t timestamp)
{
    return GenerateId("VA", timestamp, 15, Korvel::Shared::SharedRandom::IdAlphabet);
}

std::string VisualVoicemailUtils::GenerateMessageId()
{
    // The timestamp 0 makes GenerateId use the current time.
    return GenerateId("KRM", 0, 15, Korvel::Shared::SharedRandom::IdAlphabet);
}

std::string VisualVoicemailUtils::GenerateMimeBoundary()
{
    // The result starts with "----=_Part_". In a message the two hyphens of a delimiter line go in
    // front, which makes the "------=_Part_" that ToPrintable waits for before it resumes its
    // output. Changing the prefix would break that match.
    return GenerateId("----=_Part", 0, 16, MimeBoundaryAlphabet);
}

std::string VisualVoicemailUtils::GenerateId(const std::string& prefix, std::uint64_t timestamp, std::size_t length,
                                             const std::string& alphabet)
{
    // Zero stands for now and can therefore not mean 1970. ParseDateTime returns 0 for unreadable
    // text, so an id built from such a result carries the current time.
    if (timestamp == 0)
        timestamp = static_cast<std::uint64_t>(std::time(nullptr));
    // The cap applies silently: a length of 40 draws 32 characters. The explicit std::size_t is
    // needed because the literal 32 is an int and std::min wants one common type.
    return prefix + "_" + std::to_string(timestamp) + "_" +
        Korvel::Shared::SharedRandom::draw(std::min<std::size_t>(length, 32), alphabet);
}

void VisualVoicemailUtils::SeedRandom()
{
    // Acts on the same shared generator from which GenerateId draws, so it affects every kind of
    // id and the MIME boundaries.
    Korvel::Shared::SharedRandom::seed();
}

// ---- Text helpers ----

std::vector<std::string> VisualVoicemailUtils::Split(const std::string& text, const std::string& delimiter,
                                                     std::size_t maxParts)
{
    return TextUtils::Split(text, delimiter, maxParts);
}

std::vector<std::string> VisualVoicemailUtils::SplitKeepEmpty(const std::string& text, char character)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each search resumes at start, just behind the last separator, so neighbouring separators
    // produce an empty piece: "a;;b" split at ";" gives "a", "" and "b".
    for (std::size_t found = text.find(character); found != std::string::npos; found = text.find(character, start)) {
        pieces.push_back(text.substr(start, found - start));
        // After a separator at the very end, start equals the text's length. Both find and substr
        // accept that position, and the last piece is then empty.
        start = found + 1;
    }
    // Runs even when no separator was found, which is why the result is never empty: an empty text
    // gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string VisualVoicemailUtils::GetMediaType(const std::string& contentType)
{
    // With at most two parts, all parameters stay together in the second one, so "audio/wav; a=1;
    // b=2" still gives "audio/wav". Text without parameters yields a single part and is returned
    // as it came.
    const std::vector<std::string> parts = Split(contentType, ";", 2);
    return parts.size() == 2 ? parts[0] : contentType;
}

std::string VisualVoicemailUtils::GetAttachmentFileName(const std::string& contentType)
{
    static const std::string Audio = "audio/";
    static constexpr std::size_t MaxSubtype = 64;
    // Only the beginning is compared, so parameters do not matter: "audio/amr;rate=8000" gives
    // "_Audio.amr". The comparison respects case, and a text shorter than the prefix simply does
    // not match.
    if (contentType.compare(0, 9, "audio/amr") == 0)
        return "_Audio.amr";
    if (contentType.compare(0, Audio.size(), Audio) != 0)
        return "_Data.data";
    // Parameters must go before the subtype is checked, since the ";" and "=" in them would fail
    // the character test: "audio/wav; codec=1" becomes "audio/wav" and then "wav".
    const std::string mediaType = GetMediaType(contentType);
    const std::string subtype = mediaType.size() > Audio.size() ? mediaType.substr(Audio.size()) : std::string();
    // The allowed characters leave out slashes and backslashes, so the subtype cannot add a path
    // component. Capitals, blanks, an empty subtype and one over 64 characters fall back to
    // "_Audio.data", which still marks the file as audio.
    const bool safe = !subtype.empty() && subtype.size() <= MaxSubtype && subtype.find("..") == std::string::npos &&
        std::all_of(subtype.begin(), subtype.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        });
    return safe ? "_Audio." + subtype : "_Audio.data";
}

std::string VisualVoicemailUtils::NormalizePhoneNumber(const std::string& address)
{
    std::string number = address;
    // Everything up to and including the first "+" is dropped, and with it a scheme such as
    // "tel:".
    const std::size_t plus = number.find('+');
    if (plus != std::string::npos)
        number = number.substr(plus + 1);
    // The host part has to go before the length test below. "sip:+12125550100@host" is
    // "12125550100@host" at this point, and only the cut version has the 11 characters that are
    // looked for.
    const std::size_t at = number.find('@');
    if (at != std::string::npos)
        number = number.substr(0, at);
    // Eleven characters starting with 1 are taken as a number with the North American country
    // code, so "12125550100" becomes "2125550100". Other lengths keep all their digits:
    // "+442071234567" loses only its plus sign.
    if (number.size() == 11 && number[0] == '1')
        number = number.substr(1);
    return number;
}

std::uint64_t VisualVoicemailUtils::ParseDateTime(const std::string& text, const std::string& format, bool toUtc)
{
    try {
        Poco::DateTime dateTime;
        int zoneDifferential = 0;
        // The parser fills in the clock time as written and reports the zone separately, in
        // seconds, without applying it.
        Poco::DateTimeParser::parse(format, text, dateTime, zoneDifferential);
        // Takes the zone offset away, so 10:00 with +0200 becomes 08:00. Without toUtc the written
        // clock time is counted as if it were UTC.
        if (toUtc)
            dateTime.makeUTC(zoneDifferential);
        const Poco::Timestamp::TimeVal micros = dateTime.timestamp().epochMicroseconds();
        // An instant before 1970 has no place in an unsigned count of seconds.
        return micros < 0 ? 0 : static_cast<std::uint64_t>(micros / 1000000);
    } catch (const Poco::Exception&) {
        // Text that does not fit the format arrives here as an exception and leaves as 0, so
        // callers need no handler of their own. A text that names the start of 1970 gives 0 as
        // well.
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string VisualVoicemailUtils::FormatTimestamp(std::uint64_t seconds, const std::string& format)
{
    // Seconds beyond what a microsecond timestamp holds are shown as the last instant it can hold.
    constexpr std::uint64_t MaxSeconds = static_cast<std::uint64_t>(INT64_MAX / 1000000);
    // Capping before multiplying is essential, as signed overflow is undefined. The limit is
    // 9223372036854 seconds, whose product with 1000000 still fits in 64 bits.
    const auto micros = static_cast<Poco::Timestamp::TimeVal>(std::min(seconds, MaxSeconds)) * 1000000;
    return Poco::DateTimeFormatter::format(Poco::Timestamp(micros), format);
}

bool VisualVoicemailUtils::IsCaData(const std::string& text)
{
    return CaTrust::IsPemData(text);
}

std::string VisualVoicemailUtils::FormatCaData(const std::string& pemText)
{
    return CaTrust::Join(pemText);
}

std::string VisualVoicemailUtils::ValidateCaData(const std::string& pemText)
{
    return CaTrust::Validate(pemText);
}

// ---- Log renderers ----

std::string VisualVoicemailUtils::ToString(const std::list<std::string>& values, const std::string& separator)
{
    // Unlike the map renderers, the plain list forms add no brackets, so an empty list leaves
    // nothing visible in a log line.
    return join(values, separator, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::vector<std::string>& values, const std::string& separator)
{
    return join(values, separator, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::set<std::string>& values, const std::string& separator)
{
    return join(values, separator, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::vector<std::uint32_t>& values, const std::string& separator)
{
    return join(values, separator, [](std::uint32_t value) { return std::to_string(value); });
}

std::string VisualVoicemailUtils::ToString(const std::vector<Data::KrGreeting>& values, const std::string& separator)
{
    return join(values, separator, [](const Data::KrGreeting& value) { return value.toString(); });
}

std::string VisualVoicemailUtils::ToString(const std::vector<Data::KrVoicemail>& values, const std::string& separator)
{
    return join(values, separator, [](const Data::KrVoicemail& value) { return value.toString(); });
}

std::string VisualVoicemailUtils::ToString(const std::vector<Data::KrVoicemailInternal>& values,
                                           const std::string& separator)
{
    return join(values, separator, [](const Data::KrVoicemailInternal& value) { return value.toString(); });
}

std::string VisualVoicemailUtils::ToString(const std::vector<Db::DbChange>& changes, const std::string& separator)
{
    std::string text = "[";
    bool first = true;
    for (const Db::DbChange& change : changes) {
        text += "{";
        if (!first)
            text += separator;
        first = false;
        // The added, updated and deleted flags of all three record kinds are written for every
        // change, set or not, so an entry always shows what did not happen too.
        text += std::string("voicemailAdded=") + Data::RecordText::flag(change.voicemailAdded) +
            ",voicemailUpdated=" + Data::RecordText::flag(change.voicemailUpdated) +
            ",voicemailDeleted=" + Data::RecordText::flag(change.voicemailDeleted);
        // A record without an id is left out together with its name and comma, so a change to a
        // greeting alone does not drag an empty voicemail into the line. The greeting and the
        // attachment below follow the same rule.
        if (change.voicemail.hasId())
            text += ",voicemail=" + change.voicemail.toString();
        text += std::string(",greetingAdded=") + Data::RecordText::flag(change.greetingAdded) +
            ",greetingUpdated=" + Data::RecordText::flag(change.greetingUpdated) +
            ",greetingDeleted=" + Data::RecordText::flag(change.greetingDeleted);
        if (change.greeting.hasId())
            text += ",greeting=" + change.greeting.toString();
        text += std::string(",attachmentAdded=") + Data::RecordText::flag(change.attachmentAdded) +
            ",attachmentUpdated=" + Data::RecordText::flag(change.attachmentUpdated) +
            ",attachmentDeleted=" + Data::RecordText::flag(change.attachmentDeleted);
        if (change.attachment.hasId())
            text += ",attachment=" + change.attachment.toString();
        text += "}";
    }
    return text + "]";
}

std::string VisualVoicemailUtils::ToString(const std::vector<ServerFlag>& flags, const std::string& separator)
{
    std::string text = "[";
    bool first = true;
    for (ServerFlag flag : flags) {
        text += "{";
        if (!first)
            text += separator;
        first = false;
        // Shows the flag in its IMAP spelling, not the name from ServerFlagToString, so a log line
        // can be compared directly with the IMAP traffic.
        text += "serverFlag=" + ServerFlagToImapFlag(flag) + "}";
    }
    return text + "]";
}

std::string VisualVoicemailUtils::ToString(const std::map<GreetingKey, std::string>& map, const std::string& separator)
{
    // The Translate function serves as the key renderer for mapText. Values are written as they
    // are, without masking or escaping, which matters when a map that holds sensitive or
    // multi-line text is logged.
    return mapText(map, separator, Utils::Translate::GreetingKeyToString, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::map<ServerConfigKey, std::string>& map,
                                           const std::string& separator)
{
    return mapText(map, separator, Utils::Translate::ServerConfigKeyToString, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::map<ServerQuotaItem, std::string>& map,
                                           const std::string& separator)
{
    // The item names come from this class rather than from Translate, and are the same ones the
    // quota conversions put in their exceptions.
    return mapText(map, separator, ServerQuotaItemToString, asIs);
}

std::string VisualVoicemailUtils::ToString(const std::map<ServerUsageKey, std::uint32_t>& map,
                                           const std::string& separator)
{
    // The values are numbers here, so they need a renderer of their own; asIs takes only strings.
    return mapText(map, separator, Utils::Translate::ServerUsageKeyToString,
                   [](std::uint32_t value) { return std::to_string(value); });
}

std::string VisualVoicemailUtils::ToString(const std::map<StatusQueryKey, std::string>& map,
                                           const std::string& separator)
{
    return mapText(map, separator, Utils::Translate::StatusQueryKeyToString, asIs);
}

std::string VisualVoicemailUtils::MapToString(const std::map<std::string, std::string>& map,
                                              const std::string& separator)
{
    return TextUtils::MapToString(map, separator);
}

std::vector<std::uint32_t> VisualVoicemailUtils::GetGreetingUids(const std::vector<Data::KrGreetingInternal>& greetings)
{
    // The result follows the uids and not the order of the rows, so positions in it cannot be used
    // to index the greetings.
    return sortedUids(greetings);
}

std::vector<std::uint32_t>
VisualVoicemailUtils::GetVoicemailUids(const std::vector<Data::KrVoicemailInternal>& voicemails)
{
    return sortedUids(voicemails);
}

} // namespace KorvelVisualVoicemail
