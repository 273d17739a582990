#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrAttachment.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// An attachment was added, updated or deleted, or its download progressed (type Progress).
class KORVEL_VVM_API VoicemailManagementAttachmentEventArgs : public EventArgsBase {
public:
    VoicemailManagementAttachmentEventArgs(Enums::VoicemailMessageManagementType type,
                                           const Data::KrAttachment& attachment);
    VoicemailManagementAttachmentEventArgs(const VoicemailManagementAttachmentEventArgs&);
    VoicemailManagementAttachmentEventArgs& operator=(const VoicemailManagementAttachmentEventArgs&);
    ~VoicemailManagementAttachmentEventArgs() override;

    Enums::VoicemailMessageManagementType getType() const { return type; }
    std::int32_t getProgressPercent() const { return progressPercent; }
    void setProgressPercent(std::int32_t value) { progressPercent = value; }
    const Data::KrAttachment& getAttachment() const { return attachment; }

    std::string toString() const;

private:
    Enums::VoicemailMessageManagementType type;
    std::int32_t progressPercent = 0;
    Data::KrAttachment attachment;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const VoicemailManagementAttachmentEventArgs& args);

} // namespace KorvelVisualVoicemail::Events
