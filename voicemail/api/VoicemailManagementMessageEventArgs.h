#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrVoicemail.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// A voicemail was added, updated or deleted. The payload owns a copy of the record.
class KORVEL_VVM_API VoicemailManagementMessageEventArgs : public EventArgsBase {
public:
    VoicemailManagementMessageEventArgs(Enums::VoicemailMessageManagementType type, const Data::KrVoicemail& voicemail);
    VoicemailManagementMessageEventArgs(const VoicemailManagementMessageEventArgs&);
    VoicemailManagementMessageEventArgs& operator=(const VoicemailManagementMessageEventArgs&);
    ~VoicemailManagementMessageEventArgs() override;

    Enums::VoicemailMessageManagementType getType() const { return type; }
    const Data::KrVoicemail& getVoicemail() const { return voicemail; }

    std::string toString() const;

private:
    Enums::VoicemailMessageManagementType type;
    Data::KrVoicemail voicemail;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const VoicemailManagementMessageEventArgs& args);

} // namespace KorvelVisualVoicemail::Events
