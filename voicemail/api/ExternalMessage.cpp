#include "voicemail/api/ExternalMessage.h"

#include "voicemail/api/VisualVoicemailUtils.h"

#include <algorithm>

namespace KorvelVisualVoicemail::Message {

ExternalMessage::ExternalMessage(const std::string& rawMessage) : rawMessage(rawMessage) {}

ExternalMessage::~ExternalMessage() = default;

Enums::MessagePayloadType ExternalMessage::getMessagePayloadType() const
{
    return Enums::MessagePayloadType::Unknown;
}

bool ExternalMessage::isValid() const
{
    return false;
}

std::string ExternalMessage::toString() const
{
    return "[messageDeviceType=" + VisualVoicemailUtils::MessageDeviceTypeToString(messageDeviceType)
        + "][rawMessage=" + maskPasswords(rawMessage) + "]";
}

ExternalMessage::KeyValues ExternalMessage::parseKeyValues(const std::string& body)
{
    KeyValues values;
    std::size_t begin = 0;
    while (begin < body.size()) {
        std::size_t end = body.find(';', begin);
        if (end == std::string::npos)
            end = body.size();
        // Looked for inside the piece only, so a long body is read once.
        const auto piece = body.begin() + static_cast<std::ptrdiff_t>(begin);
        const std::size_t equals =
            begin + static_cast<std::size_t>(std::find(piece, body.begin() + static_cast<std::ptrdiff_t>(end), '=') - piece);
        if (equals > begin && equals + 1 < end)
            values.emplace(body.substr(begin, equals - begin), body.substr(equals + 1, end - equals - 1));
        begin = end + 1;
    }
    return values;
}

std::string ExternalMessage::maskPasswords(const std::string& text)
{
    return VisualVoicemailUtils::MaskKeyValues(text, {"pw", "smtp_pw"});
}

const std::string* ExternalMessage::find(const KeyValues& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

} // namespace KorvelVisualVoicemail::Message
