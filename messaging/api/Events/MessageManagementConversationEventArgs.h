#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// A conversation was added, updated or deleted.
class KORVEL_MESSAGING_API MessageManagementConversationEventArgs : public EventArgsBase {
public:
    MessageManagementConversationEventArgs(Enums::MessageManagementType type,
                                           const Data::KrConversation& conversation);
    MessageManagementConversationEventArgs(const MessageManagementConversationEventArgs&);
    MessageManagementConversationEventArgs& operator=(const MessageManagementConversationEventArgs&);
    ~MessageManagementConversationEventArgs() override;

    Enums::MessageManagementType getType() const { return type; }
    const Data::KrConversation& getConversation() const { return conversation; }

    std::string toString() const;

private:
    Enums::MessageManagementType type;
    Data::KrConversation conversation;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const MessageManagementConversationEventArgs& args);

} // namespace KorvelMessaging::Events
