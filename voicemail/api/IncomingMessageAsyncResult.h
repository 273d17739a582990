#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// The client's answer to a carrier notification text: which kind of text it was and whether the
// library used it.
class KORVEL_VVM_API IncomingMessageAsyncResult {
public:
    IncomingMessageAsyncResult();
    IncomingMessageAsyncResult(const IncomingMessageAsyncResult&);
    IncomingMessageAsyncResult& operator=(const IncomingMessageAsyncResult&);
    virtual ~IncomingMessageAsyncResult();

    Enums::MessagePayloadType getMessagePayloadType() const { return messagePayloadType; }
    void setMessagePayloadType(Enums::MessagePayloadType value) { messagePayloadType = value; }
    bool isConsumed() const { return consumed; }
    void setConsumed(bool value) { consumed = value; }

    std::string toString() const;

private:
    Enums::MessagePayloadType messagePayloadType = Enums::MessagePayloadType::Unknown;
    bool consumed = false;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const IncomingMessageAsyncResult& result);

} // namespace KorvelVisualVoicemail::Events
