#pragma once

#include "messaging/api/Events/EventArgsBase.h"
#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <ostream>
#include <string>

namespace KorvelMessaging::Events {

// An attachment was added, updated or deleted, or its transfer progressed.
class KORVEL_MESSAGING_API MessageManagementAttachmentEventArgs : public EventArgsBase {
public:
    MessageManagementAttachmentEventArgs(Enums::MessageManagementType type, const Data::KrAttachment& attachment);
    MessageManagementAttachmentEventArgs(const MessageManagementAttachmentEventArgs&);
    MessageManagementAttachmentEventArgs& operator=(const MessageManagementAttachmentEventArgs&);
    ~MessageManagementAttachmentEventArgs() override;

    Enums::MessageManagementType getType() const { return type; }
    int32_t getProgressPercent() const { return progressPercent; }
    const Data::KrAttachment& getAttachment() const { return attachment; }
    void setProgressPercent(int32_t value) { progressPercent = value; }

    std::string toString() const;

private:
    Enums::MessageManagementType type;
    int32_t progressPercent = 0;
    Data::KrAttachment attachment;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const MessageManagementAttachmentEventArgs& args);

} // namespace KorvelMessaging::Events
