// The small texts the voicemail library reads from a server or a notification: numbers, uid lists
// ("1 7 12"), dates of the Date header, phone addresses, content types (which name stored files),
// and the names of its enumerations.

#include "voicemail/api/VisualVoicemailUtils.h"

#include <Poco/DateTimeFormat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using Utils = KorvelVisualVoicemail::VisualVoicemailUtils;

template <typename Parse>
void namedOrRefused(Parse parse)
{
    try {
        parse();
    } catch (const std::invalid_argument&) {
        // a text that names no value is the promised error
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)Utils::StringToInt(text, -1);
    (void)Utils::StringToUInt(text);
    for (const std::string& token : Utils::Split(text, " ", 0))
        (void)Utils::StringToUInt(token);
    (void)Utils::Split(text, "\r\n", 3);
    (void)Utils::SplitKeepEmpty(text, ',');
    (void)Utils::GetTextBetween(text, "(", ")", 2);
    (void)Utils::ToPrintable(text, true);
    (void)Utils::EscapeLineBreaks(text);
    (void)Utils::NormalizeLineEndings(text);

    for (const std::string& format : {Poco::DateTimeFormat::RFC1123_FORMAT, Poco::DateTimeFormat::ISO8601_FORMAT,
                                      std::string("%Y-%m-%d %H:%M:%S")}) {
        (void)Utils::ParseDateTime(text, format, true);
        (void)Utils::ParseDateTime(text, format, false);
    }

    (void)Utils::NormalizePhoneNumber(text);
    (void)Utils::GetMediaType(text);
    const std::string fileName = Utils::GetAttachmentFileName(text);
    if (fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        std::abort(); // a server's content type must never lead out of the attachment folder

    namedOrRefused([&] { (void)Utils::EnvironmentTypeFromString(text); });
    namedOrRefused([&] { (void)Utils::LogLevelFromString(text); });
    (void)Utils::GreetingTypeFromString(text);
    (void)Utils::ProvisioningStateFromString(text);
    (void)Utils::TranscriptionResultFromString(text);
    (void)Utils::ParseTranscriptionResultHeader(text);
    (void)Utils::TranscriptionStateFromString(text);
    (void)Utils::VoicemailPriorityFromString(text);
    (void)Utils::VoicemailSensitivityFromString(text);
    (void)Utils::GetMessageDeviceTypeData(Utils::MessageDeviceTypeFromString(text));
    (void)Utils::IpDeviceTypeToString(Utils::ParseIpDeviceType(text));
    (void)Utils::StatusProvisioningStatusToString(Utils::ParseStatusProvisioningStatus(text));
    (void)Utils::StatusReturnCodeToString(Utils::ParseStatusReturnCode(text));
    (void)Utils::SyncEventTypeToString(Utils::ParseSyncEventType(text));
    (void)Utils::SyncMessageTypeToString(Utils::ParseSyncMessageType(text));
    (void)Utils::ServerGreetingTypeToGreetingType(Utils::ParseServerGreetingType(text));
    (void)Utils::ServerGreetingTypeToGreetingType(Utils::ParseAllowedGreetingType(text));
    (void)Utils::ServerQuotaKeyToString(Utils::ParseServerQuotaKey(text));
    return 0;
}
