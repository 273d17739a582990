#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// A message was added, updated or deleted.
class KORVEL_MESSAGING_API MessageManagementMessageEventArgs : public EventArgsBase {
public:
    MessageManagementMessageEventArgs(Enums::MessageManagementType type, const Data::KrMessage& message);
    MessageManagementMessageEventArgs(const MessageManagementMessageEventArgs&);
    MessageManagementMessageEventArgs& operator=(const MessageManagementMessageEventArgs&);
    ~MessageManagementMessageEventArgs() override;

    Enums::MessageManagementType getType() const { return type; }
    const Data::KrMessage& getMessage() const { return message; }

    std::string toString() const;

private:
    Enums::MessageManagementType type;
    Data::KrMessage message;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const MessageManagementMessageEventArgs& args);

} // namespace KorvelMessaging::Events
