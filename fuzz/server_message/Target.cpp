// One FETCH response of a voicemail or greeting as the voicemail account hands it over: read as a
// whole message (inbox and greetings), as a part's headers and as a part's body, then turned into
// the records the store keeps.

#include "voicemail/imap/ServerMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using KorvelVisualVoicemail::Data::ServerMessage;
namespace Enums = KorvelVisualVoicemail::Enums;

void records(const ServerMessage& message)
{
    (void)message.toString();
    (void)message.toKrVoicemailInternal();
    (void)message.toKrGreetingInternal();
    (void)message.toKrAttachmentInternal();
    (void)message.getOriginalMsgUid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string piece(reinterpret_cast<const char*>(data), size);

    ServerMessage voicemail(Enums::MailboxType::Inbox, Enums::MessageDeviceType::Unknown);
    voicemail.parse(piece, true);
    records(voicemail);

    ServerMessage greeting(Enums::MailboxType::Greetings, Enums::MessageDeviceType::Unknown);
    greeting.parse(piece, false);
    records(greeting);

    ServerMessage partHeaders(Enums::MailboxType::Inbox, Enums::MessageDeviceType::Unknown);
    partHeaders.parse(piece);
    voicemail.merge(partHeaders);
    records(voicemail);

    for (const char* encoding : {"base64", "quoted-printable", "7bit"}) {
        ServerMessage partBody(Enums::MailboxType::Inbox, Enums::MessageDeviceType::Unknown);
        partBody.parsePartBody(piece, true, "text/plain", encoding);
        records(partBody);
    }
    return 0;
}
