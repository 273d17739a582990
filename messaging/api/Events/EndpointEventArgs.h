#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// A remote participant started or stopped typing in a conversation.
class KORVEL_MESSAGING_API EndpointEventArgs : public EventArgsBase {
public:
    EndpointEventArgs(Enums::EndpointEventType endpointEventType, const std::string& conversationId,
                      const std::string& endpointId);
    EndpointEventArgs(const EndpointEventArgs&);
    EndpointEventArgs& operator=(const EndpointEventArgs&);
    ~EndpointEventArgs() override;

    Enums::EndpointEventType getEndpointEventType() const { return endpointEventType; }
    const std::string& getConversationId() const { return conversationId; }
    const std::string& getEndpointId() const { return endpointId; }

    std::string toString() const;

private:
    Enums::EndpointEventType endpointEventType;
    std::string conversationId;
    std::string endpointId;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const EndpointEventArgs& args);

} // namespace KorvelMessaging::Events
