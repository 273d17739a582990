#include "messaging/api/Utils/MessagingUtils.h"

#include "messaging/api/Utils/Logger.h"
#include "common/SharedRandom.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <Poco/Timestamp.h>
#include <mimetic/codec/base64.h>
#include <mimetic/codec/code.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace KorvelMessaging {
namespace {

using Utils::Logger;

bool isAllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

int64_t nowSecs()
{
    return Poco::Timestamp().epochTime();
}

void appendDurationPart(std::string& out, int64_t count, const char* unit)
{
    if (count == 0)
        return;
    if (!out.empty())
        out += " ";
    out += std::to_string(count) + " " + unit + (count > 1 ? "s" : "");
}

} // namespace

const std::string MessagingUtils::AlphanumericAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
const std::string MessagingUtils::LowerAlphanumericAlphabet = "abcdefghijklmnopqrstuvwxyz1234567890";
const std::string MessagingUtils::DigitAlphabet = "1234567890";

// --- identifiers ---------------------------------------------------------------------------------

std::string MessagingUtils::GenerateMessageId(int64_t timeSecs)
{
    return GenerateTimedId("M", timeSecs, 15, AlphanumericAlphabet, "_");
}

std::string MessagingUtils::GenerateConversationId(int64_t timeSecs)
{
    return GenerateTimedId("C", timeSecs, 15, AlphanumericAlphabet, "_");
}

std::string MessagingUtils::GenerateAttachmentId(int64_t timeSecs)
{
    return GenerateTimedId("A", timeSecs, 15, AlphanumericAlphabet, "_");
}

std::string MessagingUtils::GenerateXevId(int64_t timeSecs)
{
    return GenerateTimedId("XEV", timeSecs, 16, LowerAlphanumericAlphabet, ":");
}

std::string MessagingUtils::GenerateKrmId()
{
    return GenerateTimedId("KRM", 0, 15, AlphanumericAlphabet, "_");
}

std::string MessagingUtils::GenerateMimeBoundary()
{
    return GenerateTimedId("----=_Part", 0, 16, DigitAlphabet, "_");
}

std::string MessagingUtils::GenerateRandomString(size_t length)
{
    return GenerateRandomCharacters(AlphanumericAlphabet, length);
}

std::string MessagingUtils::GenerateTimedId(const std::string& prefix, int64_t timeSecs, size_t length,
                                            const std::string& alphabet, const std::string& separator)
{
    const uint64_t time = static_cast<uint64_t>(timeSecs == 0 ? nowSecs() : timeSecs);
    return prefix + separator + std::to_string(time) + separator + GenerateRandomCharacters(alphabet, length);
}

std::string MessagingUtils::GenerateRandomCharacters(const std::string& alphabet, size_t length)
{
    // The one generator of the process, shared with the file salts; safe from any thread.
    return Korvel::Shared::SharedRandom::draw(std::min(length, MaxRandomLength), alphabet);
}

void MessagingUtils::SeedRandom()
{
    Korvel::Shared::SharedRandom::seed();
}

// --- phone numbers and groups --------------------------------------------------------------------

bool MessagingUtils::IsPhoneNumber(const std::string& number)
{
    if (number.empty())
        return false;
    return isAllDigits(number) || (startsWith(number, "+1") && number.size() == 12)
           || (startsWith(number, "1") && number.size() == 11);
}

std::string MessagingUtils::StripCountryCode(const std::string& number)
{
    if (startsWith(number, "+1") && number.size() == 12)
        return number.substr(2);
    if (startsWith(number, "1") && number.size() == 11)
        return number.substr(1);
    return number;
}

std::string MessagingUtils::AddCountryCode(const std::string& number)
{
    if (!isAllDigits(number))
        return number;
    if (number.size() == 10)
        return "+1" + number;
    if (number.size() == 11 && number[0] == '1')
        return "+" + number;
    return number;
}

bool MessagingUtils::IsValidMdn(const std::string& number)
{
    if (number.empty())
        return false;
    const std::string national = StripCountryCode(number);
    return national.size() == 10 && isAllDigits(national);
}

bool MessagingUtils::IsSameMdn(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    return AddCountryCode(a) == AddCountryCode(b);
}

std::string MessagingUtils::NormalizeRecipientList(const std::string& recipients)
{
    std::vector<std::string> numbers;
    for (const std::string& piece : Split(recipients, ";"))
        numbers.push_back(StripCountryCode(piece));
    return Join(SortUnique(numbers), ";");
}

std::string MessagingUtils::GetGroupIdForRecipientList(const std::string& recipients)
{
    std::vector<std::string> numbers;
    for (const std::string& piece : Split(recipients, ";"))
        numbers.push_back(AddCountryCode(piece));
    return GetGroupId(numbers);
}

std::string MessagingUtils::GetGroupId(const std::vector<std::string>& recipients)
{
    Logger& logger = Logger::getInstance();
    logger.debug("MessagingUtils::GetGroupId: recipients = " + Join(recipients, ","));
    std::string groupId;
    if (AllNonEmpty(recipients))
        groupId = GetMd5Hash(BuildGroupIdContent("", recipients));
    logger.debug("MessagingUtils::GetGroupId: ret = " + groupId);
    return groupId;
}

std::string MessagingUtils::BuildGroupIdContent(const std::string& ownNumber,
                                                const std::vector<std::string>& recipients)
{
    std::vector<std::string> numbers;
    for (const std::string& recipient : recipients) {
        std::string number = AddCountryCode(recipient);
        // Only neighbours are collapsed, before sorting.
        if (numbers.empty() || numbers.back() != number)
            numbers.push_back(std::move(number));
    }
    if (!ownNumber.empty())
        numbers.push_back(AddCountryCode(ownNumber));
    std::sort(numbers.begin(), numbers.end());
    return Join(numbers, ";");
}

bool MessagingUtils::AllNonEmpty(const std::vector<std::string>& list)
{
    return !list.empty() && std::none_of(list.begin(), list.end(), [](const std::string& s) { return s.empty(); });
}

std::string MessagingUtils::GetMd5Hash(const std::string& text)
{
    Logger& logger = Logger::getInstance();
    logger.debug("MessagingUtils::GetMd5Hash: content = " + text);
    std::string hash;
    try {
        Poco::MD5Engine md5;
        md5.update(text);
        hash = Poco::DigestEngine::digestToHex(md5.digest());
    } catch (const Poco::Exception& e) {
        logger.error("MessagingUtils::GetMd5Hash: exception = " + e.message());
        return text;
    }
    logger.debug("MessagingUtils::GetMd5Hash: ret = " + hash);
    return hash;
}

// --- time ----------------------------------------------------------------------------------------

int64_t MessagingUtils::GetCurrentTimeMillis()
{
    return Poco::Timestamp().epochMicroseconds() / 1000;
}

bool MessagingUtils::NimConfigNeedsQuerying(int64_t lastConfigTimeMillis)
{
    const int64_t now = GetCurrentTimeMillis();
    bool needs = true;
    int64_t age = 0;
    const char* word = "never queried";
    if (lastConfigTimeMillis > 0 && lastConfigTimeMillis < now) {
        age = now - lastConfigTimeMillis;
        needs = age > NimConfigMaxAgeMillis;
        word = "ago";
    }
    Logger& logger = Logger::getInstance();
    logger.debug("MessagingUtils::NimConfigNeedsQuerying: lastConfigTimeMillis = " + std::to_string(lastConfigTimeMillis)
                 + " (" + FormatDuration(age / 1000) + " " + word + ")");
    logger.debug(std::string("MessagingUtils::NimConfigNeedsQuerying: ret = ") + (needs ? "1" : "0"));
    return needs;
}

bool MessagingUtils::NimSubscriberPasswordNeedsRenewing(int64_t expiresTimeMillis)
{
    const int64_t now = GetCurrentTimeMillis();
    bool needs;
    int64_t duration = 0;
    const char* word = "ago";
    if (expiresTimeMillis <= 0) {
        needs = false;
    } else if (expiresTimeMillis > now) {
        duration = expiresTimeMillis - now;
        needs = duration <= NimPasswordRenewWindowMillis;
        word = "from now";
    } else {
        duration = now - expiresTimeMillis;
        needs = true;
    }
    Logger& logger = Logger::getInstance();
    logger.debug("MessagingUtils::NimSubscriberPasswordNeedsRenewing: expiresTimeMillis = "
                 + std::to_string(expiresTimeMillis) + " (" + FormatDuration(duration / 1000) + " " + word + ")");
    logger.debug(std::string("MessagingUtils::NimSubscriberPasswordNeedsRenewing: ret = ") + (needs ? "1" : "0"));
    return needs;
}

bool MessagingUtils::StillSyncMsaStorage(int64_t nimStartTimeMillis)
{
    Logger& logger = Logger::getInstance();
    const int64_t now = GetCurrentTimeMillis();
    logger.debug("MessagingUtils::StillSyncMsaStorage: now = " + std::to_string(now));
    bool still;
    int64_t duration = 0;
    const char* word = "ago";
    if (nimStartTimeMillis < 0) {
        still = true;
    } else if (nimStartTimeMillis == 0) {
        still = false;
    } else if (nimStartTimeMillis > now) {
        still = true;
        duration = nimStartTimeMillis - now;
        word = "from now";
    } else {
        duration = now - nimStartTimeMillis;
        logger.debug("MessagingUtils::StillSyncMsaStorage: millis = " + std::to_string(duration)
                     + ", NIM_MIGRATION_STILL_SYNC_MSA_MILLIS = " + std::to_string(NIM_MIGRATION_STILL_SYNC_MSA_MILLIS)
                     + " (" + FormatDuration(NIM_MIGRATION_STILL_SYNC_MSA_MILLIS / 1000) + ")");
        still = duration <= NIM_MIGRATION_STILL_SYNC_MSA_MILLIS;
    }
    logger.debug("MessagingUtils::StillSyncMsaStorage: nimStartTimeMillis = " + std::to_string(nimStartTimeMillis)
                 + " (" + FormatDuration(duration / 1000) + " " + word + ")");
    logger.debug(std::string("MessagingUtils::StillSyncMsaStorage: ret = ") + (still ? "1" : "0"));
    return still;
}

std::string MessagingUtils::FormatDuration(int64_t seconds, bool showSeconds)
{
    std::string out;
    const int64_t days = seconds / 86400;
    appendDurationPart(out, days, "day");
    seconds -= days * 86400;
    const int64_t hours = seconds / 3600;
    appendDurationPart(out, hours, "hr");
    seconds -= hours * 3600;
    const int64_t minutes = seconds / 60;
    appendDurationPart(out, minutes, "min");
    seconds -= minutes * 60;
    if (showSeconds)
        appendDurationPart(out, seconds, "sec");
    return out.empty() ? "0" : out;
}

// --- authorization and encoding ------------------------------------------------------------------

std::string MessagingUtils::EncodeBasicAuthorization(const std::string& credentials)
{
    return "Basic " + Base64Encode(credentials);
}

std::string MessagingUtils::GetBasicAuthorization(const std::string& user, const std::string& password)
{
    return EncodeBasicAuthorization(user + ":" + password);
}

std::string MessagingUtils::GetNimBasicAuthorization(const std::string& subscriberId, const std::string& deviceId,
                                                     const std::string& devicePassword)
{
    return EncodeBasicAuthorization(subscriberId + "_" + deviceId + ":" + devicePassword);
}

std::string MessagingUtils::Base64Encode(const std::string& text)
{
    std::string out;
    mimetic::Base64::Encoder encoder(0); // one line, however long
    mimetic::encode(text.begin(), text.end(), encoder, std::back_inserter(out));
    return out;
}

std::string MessagingUtils::Base64Decode(const std::string& base64)
{
    std::string out;
    mimetic::Base64::Decoder decoder;
    mimetic::decode(base64.begin(), base64.end(), decoder, std::back_inserter(out));
    return out;
}

// --- conversions ---------------------------------------------------------------------------------

std::string MessagingUtils::MessageStorageTypeToString(int storageType)
{
    switch (storageType) {
    case 1: return "MSA";
    case 2: return "NIM";
    default: return "";
    }
}

int MessagingUtils::MessageStorageTypeFromString(const std::string& text)
{
    if (EqualsIgnoreCase(text, "MSA"))
        return 1;
    if (EqualsIgnoreCase(text, "NIM"))
        return 2;
    return 0;
}

Enums::MessageSource MessagingUtils::GetMessageSourceStore(int nimMessageSource)
{
    using Source = Enums::NimMessageSource;
    switch (static_cast<Source>(nimMessageSource)) {
    case Source::MQTT:
    case Source::MSG_GATEWAY_RECEIVER:
    case Source::HUNTGROUP:
    case Source::OTHER_NIM:
        return Enums::MessageSource::NIM;
    default:
        return Enums::MessageSource::MSA;
    }
}

Enums::LogLevel MessagingUtils::LogLevelFromString(const std::string& text)
{
    static const char* const names[] = {"Verbose", "Debug", "Info", "Warn", "Error", "Fatal"};
    for (int level = 0; level < 6; ++level)
        if (EqualsIgnoreCase(text, names[level]))
            return static_cast<Enums::LogLevel>(level);
    throw std::invalid_argument("logLevel specified cannot be parsed to a valid level: [" + text + "]");
}

Enums::ProvisioningCode MessagingUtils::GetProvisioningCode(const std::string& status)
{
    if (status.empty())
        return Enums::ProvisioningCode::Ok;
    if (EqualsIgnoreCase(status, "Upgrade Client"))
        return Enums::ProvisioningCode::UpgradeRequired;
    return Enums::ProvisioningCode::Error;
}

} // namespace KorvelMessaging
