#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrGreeting.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemail.h"
#include "voicemail/api/KrVoicemailInternal.h"
#include "voicemail/api/MessageDeviceTypeData.h"
#include "voicemail/db/DbChange.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail {

// The library's static helpers: texts and parsers of its enumerations, file operations that log and
// turn file-system failures into a failure value, record ids, text helpers, certificate bundles and
// the renderers of log lines. Apart from the file operations (which log) and the conversions that
// say they throw, nothing here logs or throws.
//
// Text parsers compare the whole text with each accepted word, ignoring case but trimming nothing,
// and give their default when nothing matches.
class KORVEL_VVM_INTERNAL_API VisualVoicemailUtils {
public:
    VisualVoicemailUtils() = delete;

    using Bytes = std::vector<unsigned char>;

    // ---- General text helpers ----
    static bool EqualsIgnoreCase(std::string left, std::string right);
    static bool StartsWithIgnoreCase(const std::string& text, const std::string& prefix);
    // Every line feed written as "\n" and every carriage return as "\r" (two characters each).
    static std::string EscapeLineBreaks(const std::string& text);
    // Every CR LF pair replaced by one LF.
    static std::string NormalizeLineEndings(const std::string& text);
    // The text after the n-th (1 or more) occurrence of `open` up to the next `close` after it;
    // empty when either is missing.
    static std::string GetTextBetween(const std::string& text, const std::string& open, const std::string& close,
                                      int n);
    // The text for a log line: printable bytes as they are, LF as "\n", CR as "\r", any other byte as
    // ".". With `cut`, from the 500th such other byte on the output says ">>>>>>> SKIPPING <<<<<<<"
    // and stays silent until a CR that starts a MIME part boundary ("\r\n------=_Part_"), so binary
    // audio does not flood the log while the part headers around it stay readable.
    static std::string ToPrintable(const std::string& text, bool cut);
    // The decimal number at the start of the text (leading blanks skipped); `defaultValue` when there
    // is none or it does not fit.
    static int StringToInt(const std::string& text, int defaultValue);
    // The same for an unsigned 32-bit number, 0 when there is none, it does not fit or is negative.
    static std::uint32_t StringToUInt(const std::string& text);
    // A password as log lines and text forms show it: "****" when it is not empty, else nothing.
    static std::string MaskPassword(const std::string& password);
    // The text with the value of every "<key>=" of the keys (up to the next ";") masked as above,
    // for notification texts that carry passwords. A key counts at the start of the text and after a
    // ";" or ":".
    static std::string MaskKeyValues(const std::string& text, const std::vector<std::string>& keys);

    // ---- Exported enumerations from texts ----
    // Throws std::invalid_argument "environmentType specified cannot be parsed to a valid type: [<text>]".
    static Enums::EnvironmentType EnvironmentTypeFromString(const std::string& text);
    // Throws std::invalid_argument "logLevel specified cannot be parsed to a valid level: [<text>]".
    static Enums::LogLevel LogLevelFromString(const std::string& text);
    static Enums::GreetingType GreetingTypeFromString(const std::string& text);
    static Enums::ProvisioningState ProvisioningStateFromString(const std::string& text);
    // The test database's words ("ErrorIntranscriptable").
    static Enums::TranscriptionResult TranscriptionResultFromString(const std::string& text);
    // The server's transcription-result header, whose words carry hyphens ("Error-Intranscriptable").
    static Enums::TranscriptionResult ParseTranscriptionResultHeader(const std::string& text);
    static Enums::TranscriptionState TranscriptionStateFromString(const std::string& text);
    static Enums::VoicemailPriority VoicemailPriorityFromString(const std::string& text);
    static Enums::VoicemailSensitivity VoicemailSensitivityFromString(const std::string& text);

    // ---- Internal enumerations ----
    static Enums::MessageDeviceType MessageDeviceTypeFromString(const std::string& text);
    static std::string MessageDeviceTypeToString(Enums::MessageDeviceType value);
    // A copy of the type's record, or the default record (service not enabled) for an unknown type.
    static Data::MessageDeviceTypeData GetMessageDeviceTypeData(Enums::MessageDeviceType type);
    // The class of the first "ip_dev_t=<value>" among the "/"-separated pieces of an IMAP user name.
    static Enums::IpDeviceType ParseIpDeviceType(const std::string& text);
    static std::string IpDeviceTypeToString(Enums::IpDeviceType value);
    static Enums::StatusProvisioningStatus ParseStatusProvisioningStatus(const std::string& text);
    static std::string StatusProvisioningStatusToString(Enums::StatusProvisioningStatus value);
    static Enums::StatusReturnCode ParseStatusReturnCode(const std::string& text);
    static std::string StatusReturnCodeToString(Enums::StatusReturnCode value);
    static Enums::SyncEventType ParseSyncEventType(const std::string& text);
    static std::string SyncEventTypeToString(Enums::SyncEventType value);
    static Enums::SyncMessageType ParseSyncMessageType(const std::string& text);
    static std::string SyncMessageTypeToString(Enums::SyncMessageType value);
    // From a greeting message's type header ("normal-greeting", "voice-signature").
    static Enums::ServerGreetingType ParseServerGreetingType(const std::string& text);
    // From one entry of the server's allowed greeting types ("personal", "voiceSignature").
    static Enums::ServerGreetingType ParseAllowedGreetingType(const std::string& text);
    static Enums::GreetingType ServerGreetingTypeToGreetingType(Enums::ServerGreetingType value);
    // The greeting-type header and the Subject of an uploaded greeting; empty for other types.
    static std::string GetGreetingTypeHeaderValue(Enums::GreetingType greetingType);
    static std::string GetGreetingSubject(Enums::GreetingType greetingType);
    // "PhoneNumber", "Name", "Custom", else "Unknown".
    static std::string GreetingTypeToText(Enums::GreetingType greetingType);
    static Enums::ServerQuotaKey ParseServerQuotaKey(const std::string& text);
    static std::string ServerQuotaKeyToString(Enums::ServerQuotaKey value);
    static std::string ServerQuotaItemToString(Enums::ServerQuotaItem value);
    // The key of a limit ("...Total") item; a usage item throws std::invalid_argument
    // "serverQuota specified cannot be parsed to a valid ServerConfigKey: [<item>]".
    static Enums::ServerConfigKey ServerQuotaItemToServerConfigKey(Enums::ServerQuotaItem item);
    // The key of a usage ("...Occupied") item; a limit item throws std::invalid_argument
    // "serverQuota specified cannot be parsed to a valid ServerUsageKey: [<item>]".
    static Enums::ServerUsageKey ServerQuotaItemToServerUsageKey(Enums::ServerQuotaItem item);
    static std::string FetchTypeToFetchItem(Enums::FetchType value);
    // The placeholder the fetch item holds ("__HEADERS__", "__PART__"), else empty.
    static std::string FetchTypeToPlaceholder(Enums::FetchType value);
    static std::string ServerFlagToString(Enums::ServerFlag value);
    static std::string ServerFlagToImapFlag(Enums::ServerFlag value);
    static std::string MailboxTypeToMailboxName(Enums::MailboxType value);
    static std::string DbEncryptionStateToString(Enums::DbEncryptionState value);

    // ---- File operations (each logs its arguments and result at Debug, failures at Error) ----
    static bool CopyFile(const std::string& srcDirectory, const std::string& srcFile, const std::string& dstDirectory,
                         const std::string& dstFile);
    // True when the location was a regular file and is gone.
    static bool DeleteFile(const std::string& location);
    // Deletes an attachment file in the form the store keeps it: with the ".enc" ending when the
    // store has a key.
    static bool DeleteFile(const std::string& directory, const std::string& file);
    // Whether the path exists; when it does not and `create` is set, whether it could be made.
    static bool ExistsDirectory(const std::string& directory, bool create);
    static bool ExistsPath(const std::string& location);
    static bool IsDirectory(const std::string& location);
    static bool IsFile(const std::string& location);
    // The size in bytes of a regular file, else 0. Sizes above 4 GiB stay whole.
    static std::uint64_t FileSize(const std::string& location);
    // The directory joined with the file name; empty when either is empty.
    static std::string GetFullPath(const std::string& directory, const std::string& file);
    // The whole content of the file; nothing when it does not exist. Read errors are thrown.
    static Bytes ReadFileContent(const std::string& directory, const std::string& file);
    // Writes the content into directory/file, replacing the file; false after a logged error.
    static bool StoreAttachmentContent(const Bytes& content, const std::string& directory, const std::string& file);

    // ---- Record ids (timestamp in seconds since 1970, 0 for now) ----
    static std::string GenerateVoicemailId(std::uint64_t timestamp);
    static std::string GenerateGreetingId(std::uint64_t timestamp);
    static std::string GenerateAttachmentId(std::uint64_t timestamp);
    // The Message-ID of an uploaded greeting, always of the current time.
    static std::string GenerateMessageId();
    static std::string GenerateMimeBoundary();
    // prefix + "_" + timestamp + "_" + `length` (at most 32) characters drawn from the alphabet.
    static std::string GenerateId(const std::string& prefix, std::uint64_t timestamp, std::size_t length,
                                  const std::string& alphabet);
    // Seeds the library's shared random generator from the system's random source.
    static void SeedRandom();

    // ---- Text helpers ----
    // The pieces between occurrences of the delimiter, empty pieces left out; with maxParts of 1 or
    // more the last allowed piece takes the rest of the text. maxParts 0 means no maximum.
    static std::vector<std::string> Split(const std::string& text, const std::string& delimiter, std::size_t maxParts);
    // Every piece between the characters, empty ones included; always at least one piece.
    static std::vector<std::string> SplitKeepEmpty(const std::string& text, char character);
    // The content type without its parameters.
    static std::string GetMediaType(const std::string& contentType);
    // The ending of a stored attachment's file name ("_Audio.amr", "_Data.data"). Only a short
    // subtype made of [a-z0-9.+-] and free of ".." becomes an ending of its own: the type comes
    // from the server, and the ending must never lead out of the attachment directory.
    static std::string GetAttachmentFileName(const std::string& contentType);
    // The bare national number of a caller or called address ("tel:+12125550100" -> "2125550100").
    static std::string NormalizePhoneNumber(const std::string& address);
    // Seconds since 1970 of the text read with the format (converted to UTC with the text's zone when
    // `toUtc`); 0 when it cannot be read.
    static std::uint64_t ParseDateTime(const std::string& text, const std::string& format, bool toUtc);
    // The instant formatted in UTC.
    static std::string FormatTimestamp(std::uint64_t seconds, const std::string& format);
    // True when the text starts with a PEM certificate's begin line.
    static bool IsCaData(const std::string& text);
    // The certificates of a PEM bundle as complete PEM blocks joined by ":", or empty when the text
    // does not start with a certificate.
    static std::string FormatCaData(const std::string& pemText);
    // Empty when every block of the bundle holds a certificate, else "CA Data invalid" or
    // "CA Data not parsed as x509 cert(s)".
    static std::string ValidateCaData(const std::string& pemText);

    // ---- Log renderers ----
    static std::string ToString(const std::list<std::string>& values, const std::string& separator);
    static std::string ToString(const std::vector<std::string>& values, const std::string& separator);
    static std::string ToString(const std::set<std::string>& values, const std::string& separator);
    static std::string ToString(const std::vector<std::uint32_t>& values, const std::string& separator);
    static std::string ToString(const std::vector<Data::KrGreeting>& values, const std::string& separator);
    static std::string ToString(const std::vector<Data::KrVoicemail>& values, const std::string& separator);
    static std::string ToString(const std::vector<Data::KrVoicemailInternal>& values, const std::string& separator);
    static std::string ToString(const std::vector<Db::DbChange>& changes, const std::string& separator);
    static std::string ToString(const std::vector<Enums::ServerFlag>& flags, const std::string& separator);
    static std::string ToString(const std::map<Enums::GreetingKey, std::string>& map, const std::string& separator);
    static std::string ToString(const std::map<Enums::ServerConfigKey, std::string>& map, const std::string& separator);
    static std::string ToString(const std::map<Enums::ServerQuotaItem, std::string>& map, const std::string& separator);
    static std::string ToString(const std::map<Enums::ServerUsageKey, std::uint32_t>& map,
                                const std::string& separator);
    static std::string ToString(const std::map<Enums::StatusQueryKey, std::string>& map, const std::string& separator);
    // "[key=value<sep>key=value]" in key order.
    static std::string MapToString(const std::map<std::string, std::string>& map, const std::string& separator);
    // The rows' IMAP uids, sorted ascending.
    static std::vector<std::uint32_t> GetGreetingUids(const std::vector<Data::KrGreetingInternal>& greetings);
    static std::vector<std::uint32_t> GetVoicemailUids(const std::vector<Data::KrVoicemailInternal>& voicemails);
};

} // namespace KorvelVisualVoicemail
