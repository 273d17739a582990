#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <map>
#include <string>

namespace KorvelVisualVoicemail::Message {

// A carrier notification text after its prefix and kind: the raw body and the device type that
// STATUS and SYNC texts both carry (key dev_t). Not copied: the parser hands out new objects that
// the caller deletes through this base.
class KORVEL_VVM_INTERNAL_API ExternalMessage {
public:
    using KeyValues = std::map<std::string, std::string>;

    explicit ExternalMessage(const std::string& rawMessage);
    ExternalMessage(const ExternalMessage&) = delete;
    ExternalMessage& operator=(const ExternalMessage&) = delete;
    virtual ~ExternalMessage();

    virtual Enums::MessagePayloadType getMessagePayloadType() const;
    virtual bool isValid() const;

    const std::string& getRawMessage() const { return rawMessage; }
    Enums::MessageDeviceType getMessageDeviceType() const { return messageDeviceType; }

    // "[messageDeviceType=…][rawMessage=…]", the password values of the raw text masked.
    std::string toString() const;

    // The body's "key=value" pairs: pieces between ";" (empty ones dropped), each split at its first
    // "="; a pair counts only when key and value are both non-empty, and the first value of a
    // repeated key stays. Keys are compared exactly.
    static KeyValues parseKeyValues(const std::string& body);
    // The text with the values of the password keys (pw, smtp_pw) masked.
    static std::string maskPasswords(const std::string& text);

protected:
    void setMessageDeviceType(Enums::MessageDeviceType value) { messageDeviceType = value; }
    // The value of the key, or null when the body has none.
    static const std::string* find(const KeyValues& values, const char* key);

private:
    std::string rawMessage;
    Enums::MessageDeviceType messageDeviceType = Enums::MessageDeviceType::Unknown;
};

} // namespace KorvelVisualVoicemail::Message
