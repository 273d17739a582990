#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// An outgoing message changed its state.
class KORVEL_MESSAGING_API SendMessageEventArgs : public EventArgsBase {
public:
    SendMessageEventArgs(Enums::SendMessageState sendMessageState, const std::string& messageId);
    SendMessageEventArgs(Enums::SendMessageState sendMessageState, const std::string& messageId,
                         const std::string& failedReason);
    SendMessageEventArgs(const SendMessageEventArgs&);
    SendMessageEventArgs& operator=(const SendMessageEventArgs&);
    ~SendMessageEventArgs() override;

    Enums::SendMessageState getSendMessageState() const { return sendMessageState; }
    const std::string& getMessageId() const { return messageId; }
    const std::string& getFailedReason() const { return failedReason; }
    void setFailedReason(const std::string& value) { failedReason = value; }

    std::string toString() const;

private:
    Enums::SendMessageState sendMessageState;
    std::string messageId;
    std::string failedReason;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const SendMessageEventArgs& args);

} // namespace KorvelMessaging::Events
