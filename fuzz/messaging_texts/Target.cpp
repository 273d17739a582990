// The small texts the messaging library reads from its back end and cloud store: phone numbers and
// recipient lists, Base64, storage and provisioning codes, cloud-store type names, and the text
// helpers its logging and parsing use.

#include "messaging/api/Utils/MessagingUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using KorvelMessaging::MessagingUtils;
    namespace Enums = KorvelMessaging::Enums;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)MessagingUtils::IsPhoneNumber(text);
    (void)MessagingUtils::IsValidMdn(text);
    (void)MessagingUtils::IsSameMdn(text, MessagingUtils::StripCountryCode(text));
    (void)MessagingUtils::AddCountryCode(text);
    (void)MessagingUtils::GetGroupIdForRecipientList(text);
    (void)MessagingUtils::SortUnique(MessagingUtils::Split(MessagingUtils::NormalizeRecipientList(text), ";"));
    (void)MessagingUtils::RemoveFromList("2125550100", text);

    const std::string decoded = MessagingUtils::Base64Decode(text);
    if (MessagingUtils::Base64Decode(MessagingUtils::Base64Encode(decoded)) != decoded)
        std::abort(); // Base64 must carry any bytes unchanged

    (void)MessagingUtils::MessageStorageTypeFromString(text);
    try {
        (void)MessagingUtils::LogLevelFromString(text);
    } catch (const std::invalid_argument&) {
        // a text that names no level is the promised error
    }
    (void)MessagingUtils::GetProvisioningCode(text);
    (void)MessagingUtils::NimEventTypeToString(MessagingUtils::NimEventTypeFromString(text));
    (void)MessagingUtils::NimMessageTypeToString(MessagingUtils::NimMessageTypeFromString(text));
    (void)MessagingUtils::NimAttachmentTypeToString(MessagingUtils::NimAttachmentTypeFromString(text));
    (void)MessagingUtils::NimMessageSourceToString(
        MessagingUtils::NimMessageSourceFromString(text, Enums::NimMessageSource{}));
    (void)MessagingUtils::IsMigrateToNimSystemMessage(text);

    (void)MessagingUtils::EscapeForLog(text, true);
    (void)MessagingUtils::EscapeLineBreaks(text);
    (void)MessagingUtils::GetFirstLine(text);
    (void)MessagingUtils::GetTextBetween(text, "<", ">", 2);
    (void)MessagingUtils::StripPrefixAndSuffix(text, "tel:", ";");
    (void)MessagingUtils::GetPartBeforeUnderscore(text);
    (void)MessagingUtils::GetPartAfterUnderscore(text);
    return 0;
}
