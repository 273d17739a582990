#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace KorvelVisualVoicemail::Events {

// Work with the voicemail server began, ended or failed.
class KORVEL_VVM_API VoicemailServerConnectionEventArgs : public EventArgsBase {
public:
    explicit VoicemailServerConnectionEventArgs(Enums::VoicemailServerConnectionEventType voicemailServerConnectionEvent);
    VoicemailServerConnectionEventArgs(const VoicemailServerConnectionEventArgs&);
    VoicemailServerConnectionEventArgs& operator=(const VoicemailServerConnectionEventArgs&);
    ~VoicemailServerConnectionEventArgs() override;

    Enums::VoicemailServerConnectionEventType getVoicemailServerConnectionEventType() const
    {
        return voicemailServerConnectionEvent;
    }
    Enums::ServerTask getVoicemailServerTask() const { return voicemailServerTask; }
    void setVoicemailServerConnectionEvent(Enums::VoicemailServerConnectionEventType value)
    {
        voicemailServerConnectionEvent = value;
    }
    void setVoicemailServerTask(Enums::ServerTask value) { voicemailServerTask = value; }

    std::string toString() const;

private:
    Enums::VoicemailServerConnectionEventType voicemailServerConnectionEvent;
    Enums::ServerTask voicemailServerTask = Enums::ServerTask::Unknown;
};

KORVEL_VVM_API std::ostream& operator<<(std::ostream& out, const VoicemailServerConnectionEventArgs& args);

} // namespace KorvelVisualVoicemail::Events
