#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrGreeting.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// A greeting was added, updated or deleted. The payload owns a copy of the record.
class KORVEL_VVM_API VoicemailManagementGreetingEventArgs : public EventArgsBase {
public:
    VoicemailManagementGreetingEventArgs(Enums::VoicemailMessageManagementType type, const Data::KrGreeting& greeting);
    VoicemailManagementGreetingEventArgs(const VoicemailManagementGreetingEventArgs&);
    VoicemailManagementGreetingEventArgs& operator=(const VoicemailManagementGreetingEventArgs&);
    ~VoicemailManagementGreetingEventArgs() override;

    Enums::VoicemailMessageManagementType getType() const { return type; }
    const Data::KrGreeting& getGreeting() const { return greeting; }

    std::string toString() const;

private:
    Enums::VoicemailMessageManagementType type;
    Data::KrGreeting greeting;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const VoicemailManagementGreetingEventArgs& args);

} // namespace KorvelVisualVoicemail::Events
