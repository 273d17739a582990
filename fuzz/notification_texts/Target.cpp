// A carrier notification text (an SMS body such as "//KRWVVM:STATUS:st=R;...") as the voicemail library
// reads it for either kind of client: recognised, parsed into a status or sync message, checked and
// written back as text (with its passwords masked), the status made into the account's settings. The
// same text is also read directly as a message body and as key-value pairs.

#include "voicemail/api/ExternalMessage.h"
#include "voicemail/api/ExternalMessageUtils.h"
#include "voicemail/api/Logger.h"
#include "voicemail/api/StatusConfig.h"
#include "voicemail/api/StatusMessage.h"
#include "voicemail/api/SyncMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace KorvelVisualVoicemail;

void readStatus(const Message::StatusMessage& status)
{
    (void)status.isValid();
    (void)status.toString();
    if (const auto config = status.toStatusConfig())
        (void)config->toString();
}

void readSync(const Message::SyncMessage& sync)
{
    (void)sync.isValid();
    (void)sync.toString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Utils::Logger::getInstance().setLogLevel(Enums::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto& utils = Utils::ExternalMessageUtils::getInstance();
    for (const Enums::ClientType type : {Enums::ClientType::Real, Enums::ClientType::Test}) {
        const auto message = utils.parseMessage(text, type);
        if (!message)
            continue;
        (void)message->isValid();
        if (const auto* status = dynamic_cast<const Message::StatusMessage*>(message.get()))
            readStatus(*status);
        else if (const auto* sync = dynamic_cast<const Message::SyncMessage*>(message.get()))
            readSync(*sync);
    }

    readStatus(Message::StatusMessage(text));
    readSync(Message::SyncMessage(text));
    (void)Message::ExternalMessage::parseKeyValues(text);
    return 0;
}
