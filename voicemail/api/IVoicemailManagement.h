#pragma once

#include "voicemail/api/VoicemailManagementAttachmentEventArgs.h"
#include "voicemail/api/VoicemailManagementGreetingEventArgs.h"
#include "voicemail/api/VoicemailManagementMessageEventArgs.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

namespace KorvelVisualVoicemail::Events {

// The host's listener of changes to voicemails, greetings and their attachments. Called on threads
// of the library, possibly several at once.
class KORVEL_VVM_API IVoicemailManagement {
public:
    IVoicemailManagement();
    IVoicemailManagement(const IVoicemailManagement&);
    IVoicemailManagement& operator=(const IVoicemailManagement&);
    virtual ~IVoicemailManagement() = 0;

    virtual void handleVoicemailMessageEvent(const void* sender, VoicemailManagementMessageEventArgs& args) = 0;
    virtual void handleVoicemailGreetingEvent(const void* sender, VoicemailManagementGreetingEventArgs& args) = 0;
    virtual void handleVoicemailAttachmentEvent(const void* sender, VoicemailManagementAttachmentEventArgs& args) = 0;
};

} // namespace KorvelVisualVoicemail::Events
