#pragma once

#include "voicemail/api/ExternalMessage.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Message {

// A SYNC text: a change in the mailbox (a new message, a mailbox or greetings update).
class KORVEL_VVM_INTERNAL_API SyncMessage : public ExternalMessage {
public:
    // From the body after "//KRWVVM:SYNC:": defaults, then every known key of the body.
    explicit SyncMessage(const std::string& body);
    ~SyncMessage() override;

    Enums::MessagePayloadType getMessagePayloadType() const override;
    bool isValid() const override;

    Enums::SyncEventType getEventType() const { return eventType; }
    std::uint32_t getMessageUid() const { return messageUid; }
    std::int32_t getMessageCount() const { return messageCount; }
    Enums::SyncMessageType getMessageType() const { return messageType; }
    const std::string& getMessageSender() const { return messageSender; }
    // The deposit time as the text carries it; whoever uses it parses it.
    const std::string& getDepositDateTimeStr() const { return depositDateTimeStr; }
    std::int32_t getMessageLength() const { return messageLength; }

    std::string toString() const;

private:
    Enums::SyncEventType eventType = Enums::SyncEventType::Unknown;
    std::uint32_t messageUid = 0;
    std::int32_t messageCount = 0;
    Enums::SyncMessageType messageType = Enums::SyncMessageType::Unknown;
    std::string messageSender;
    std::string depositDateTimeStr;
    std::int32_t messageLength = 0;
};

} // namespace KorvelVisualVoicemail::Message
