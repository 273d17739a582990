#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/NimEnums.h"

#include <openssl/types.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace KorvelMessaging {

namespace Data {
class KrAttach;
}

// The library's toolbox: identifiers, phone-number forms, group ids, time rules, encodings, the texts
// of its own enumerations, and text, list and file helpers. Its only state is the one random
// generator of the process, which may be used from any thread.
class MessagingUtils {
public:
    // --- identifiers and random values ---------------------------------------------------------
    static const std::string AlphanumericAlphabet;
    static const std::string LowerAlphanumericAlphabet;
    static const std::string DigitAlphabet;
    // The longest random part of one identifier.
    static constexpr size_t MaxRandomLength = 32;

    // "M_<secs>_<15 alphanumerics>", "C_…", "A_…"; a time of 0 means now.
    static std::string GenerateMessageId(int64_t timeSecs);
    static std::string GenerateConversationId(int64_t timeSecs);
    static std::string GenerateAttachmentId(int64_t timeSecs);
    // "XEV:<secs>:<16 lower-case alphanumerics>".
    static std::string GenerateXevId(int64_t timeSecs);
    // "KRM_<now>_<15 alphanumerics>".
    static std::string GenerateKrmId();
    // "----=_Part_<now>_<16 digits>".
    static std::string GenerateMimeBoundary();
    static std::string GenerateRandomString(size_t length);
    static std::string GenerateTimedId(const std::string& prefix, int64_t timeSecs, size_t length,
                                       const std::string& alphabet, const std::string& separator);
    static std::string GenerateRandomCharacters(const std::string& alphabet, size_t length);
    // Re-seeds the shared generator from the system's random source.
    static void SeedRandom();

    // --- phone numbers and groups --------------------------------------------------------------
    static bool IsPhoneNumber(const std::string& number);
    static bool IsValidMdn(const std::string& number);
    static std::string StripCountryCode(const std::string& number);
    static std::string AddCountryCode(const std::string& number);
    static bool IsSameMdn(const std::string& a, const std::string& b);
    // ";"-separated numbers without country code, sorted, without duplicates.
    static std::string NormalizeRecipientList(const std::string& recipients);
    static std::string GetGroupIdForRecipientList(const std::string& recipients);
    static std::string GetGroupId(const std::vector<std::string>& recipients);
    static std::string BuildGroupIdContent(const std::string& ownNumber, const std::vector<std::string>& recipients);
    static bool AllNonEmpty(const std::vector<std::string>& list);
    static std::string GetMd5Hash(const std::string& text);

    // --- time ----------------------------------------------------------------------------------
    static constexpr int64_t NimConfigMaxAgeMillis = 3600000;
    static constexpr int64_t NimPasswordRenewWindowMillis = 86400000;
    static constexpr int64_t NIM_MIGRATION_STILL_SYNC_MSA_MILLIS = 7776000000LL;

    static int64_t GetCurrentTimeMillis();
    static bool NimConfigNeedsQuerying(int64_t lastConfigTimeMillis);
    static bool NimSubscriberPasswordNeedsRenewing(int64_t expiresTimeMillis);
    static bool StillSyncMsaStorage(int64_t nimStartTimeMillis);
    // "2 days 1 min", "1 hr 1 min 1 sec", "0".
    static std::string FormatDuration(int64_t seconds, bool showSeconds = true);

    // --- authorization and encoding ------------------------------------------------------------
    static std::string EncodeBasicAuthorization(const std::string& credentials);
    static std::string GetBasicAuthorization(const std::string& user, const std::string& password);
    static std::string GetNimBasicAuthorization(const std::string& subscriberId, const std::string& deviceId,
                                                const std::string& devicePassword);
    static std::string Base64Encode(const std::string& text);
    static std::string Base64Decode(const std::string& base64);

    // --- conversions ---------------------------------------------------------------------------
    // 0: "", 1: "MSA", 2: "NIM".
    static std::string MessageStorageTypeToString(int storageType);
    static int MessageStorageTypeFromString(const std::string& text);
    static Enums::MessageSource GetMessageSourceStore(int nimMessageSource);
    // Throws std::invalid_argument for a text that names no level.
    static Enums::LogLevel LogLevelFromString(const std::string& text);
    static Enums::ProvisioningCode GetProvisioningCode(const std::string& status);

    // --- cloud-store type names and parsers ----------------------------------------------------
    static std::string NimCommandTypeToString(Enums::NimCommandType value);
    static std::string NimAgentTypeToString(Enums::NimAgentType value);
    static std::string NimEventTypeToString(Enums::NimEventType value);
    static std::string NimMessageTypeToString(Enums::NimMessageType value);
    static std::string NimAttachmentTypeToString(Enums::NimAttachmentType value);
    static std::string NimAttachmentKindToString(Enums::NimAttachmentType value);
    static std::string NimTaskTypeToString(Enums::NimTaskType value);
    // The store's encryption check results, 0 Unknown … 8 ErrorInvalidKey.
    static std::string DbEncryptResultToString(int value);
    static std::string NimMessageSourceToString(Enums::NimMessageSource value);
    static std::string NimSystemMessageTypeToString(Enums::NimSystemMessageType value);
    static Enums::NimEventType NimEventTypeFromString(const std::string& text);
    static Enums::NimMessageType NimMessageTypeFromString(const std::string& text);
    static Enums::NimAttachmentType NimAttachmentTypeFromString(const std::string& text);
    static Enums::NimMessageSource NimMessageSourceFromString(const std::string& text,
                                                              Enums::NimMessageSource defaultValue);
    static bool IsMigrateToNimSystemMessage(const std::string& text);

    // --- certificate-authority data ------------------------------------------------------------
    static bool IsPemData(const std::string& text);
    static std::string NormalizeLineEnds(const std::string& text);
    static std::string ValidateCaData(const std::string& bundle);
    static std::string JoinCaBlocks(const std::string& bundle);
    static std::vector<X509*> ParseCaData(const std::string& caData);

    // --- texts and lists -----------------------------------------------------------------------
    // The non-empty pieces between delimiters.
    static std::vector<std::string> Split(const std::string& text, const std::string& delimiter);
    static std::string Join(const std::vector<std::string>& list, const std::string& separator);
    // A URL as the log shows it: a signed URL carries its credential in the query (and a fragment
    // may hold one too), so both are shown as "<Set>".
    static std::string UrlForLog(const std::string& url);
    template <class Container>
    static std::string JoinStrings(const Container& uids, const std::string& separator)
    {
        return JoinStreamed(uids, separator);
    }
    template <class Container>
    static std::string JoinIntValues(const Container& values, const std::string& separator)
    {
        return JoinStreamed(values, separator);
    }
    template <class Container>
    static std::string JoinValues(const Container& values, const std::string& separator)
    {
        return JoinStreamed(values, separator);
    }
    template <class Container>
    static std::string JoinConversations(const Container& conversations, const std::string& separator)
    {
        return JoinStreamed(conversations, separator);
    }
    template <class Container>
    static std::string JoinMessages(const Container& messages, const std::string& separator)
    {
        return JoinStreamed(messages, separator);
    }
    template <class Container>
    static std::string JoinSet(const Container& payloads, const std::string& separator)
    {
        return JoinStreamed(payloads, separator);
    }
    template <class Container>
    static std::string JoinIds(const Container& changes, const std::string& separator)
    {
        return JoinStreamed(changes, separator);
    }
    // Elements as the stream writes them (a bool as 1 or 0), with the separator between them.
    template <class Container>
    static std::string JoinStreamed(const Container& items, const std::string& separator)
    {
        std::ostringstream out;
        bool first = true;
        for (const auto& item : items) {
            if (!first)
                out << separator;
            out << item;
            first = false;
        }
        return out.str();
    }

    static std::string MapToString(const std::map<std::string, std::string>& map, const std::string& separator);
    static std::string MapOfListsToString(const std::map<std::string, std::vector<std::string>>& map,
                                          const std::string& separator);
    static std::string MapListToString(const std::vector<std::map<std::string, std::string>>& maps,
                                       const std::string& separator);
    static std::string DeviceListToString(const std::vector<std::map<Enums::DeviceKey, std::string>>& devices,
                                          const std::string& separator);
    static std::string EscapeLineBreaks(const std::string& text);
    // Printable form of a message source: other bytes become ".", and with the limit, from the 500th
    // such byte on the rest of a MIME part is skipped.
    static std::string EscapeForLog(const std::string& text, bool limit);
    static std::string GetFirstLine(const std::string& text);
    static std::string GetTextBetween(const std::string& text, const std::string& startMarker,
                                      const std::string& endMarker, int occurrence);
    static std::string StripPrefixAndSuffix(const std::string& text, const std::string& prefix,
                                            const std::string& suffix);
    static std::string GetPartBeforeUnderscore(const std::string& text);
    static std::string GetPartAfterUnderscore(const std::string& text);
    static std::vector<std::string> SortUnique(const std::vector<std::string>& list);
    static std::string RemoveFromList(const std::string& value, const std::string& list);
    static bool EqualsIgnoreCase(std::string a, std::string b);
    static bool StartsWithIgnoreCase(const std::string& text, const std::string& prefix);

    // --- stored account values (read from the store on every call) -----------------------------
    static std::string GetMdn();
    static std::string GetLoginToken();
    static std::string GetNimId();
    static std::string GetNimDeviceId();
    static std::string GetNimDevicePassword();
    static std::string GetNimApiBaseUri();
    static std::string GetNimMqttBaseUri();
    static std::string GetNimSyncBaseUri();
    // 1 MSA, 2 NIM, 0 otherwise.
    static int GetMessageStorageType();
    static bool IsNimStorage();
    static bool HasNimSubscriber();
    static std::string GetNimAuthorization();
    // The IMAP store is still synchronised: the stored cloud-store start time is recent enough.
    static bool StillSyncMsaStorage();
    // Removes the attachment's content and thumbnail files (".enc" while the store holds a key);
    // true when none of them is left.
    static bool DeleteAttachmentFile(const Data::KrAttach& attachment);

    // --- files ---------------------------------------------------------------------------------
    // False when the source does not exist; file errors reach the caller.
    static bool CopyFileToDirectory(const std::string& sourceDirectory, const std::string& sourceName,
                                    const std::string& targetDirectory, const std::string& targetName);
    // Empty when the file does not exist; file errors reach the caller.
    static std::vector<uint8_t> ReadFileContent(const std::string& directory, const std::string& name);
    // False (logged) on a file error.
    static bool StoreAttachmentContent(const std::vector<uint8_t>& content, const std::string& directory,
                                       const std::string& name);

private:
    MessagingUtils() = delete;
};

} // namespace KorvelMessaging
