#pragma once

#include "voicemail/api/VoicemailServerConnectionEventArgs.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

namespace KorvelVisualVoicemail::Events {

// The host's listener of the start, end and failure of work with the voicemail server. Called on a
// thread of the library.
class KORVEL_VVM_API IVoicemailServerConnection {
public:
    IVoicemailServerConnection();
    IVoicemailServerConnection(const IVoicemailServerConnection&);
    IVoicemailServerConnection& operator=(const IVoicemailServerConnection&);
    virtual ~IVoicemailServerConnection() = 0;

    virtual void handleVoicemailServerConnectionEvent(const void* sender, VoicemailServerConnectionEventArgs& args) = 0;
};

} // namespace KorvelVisualVoicemail::Events
