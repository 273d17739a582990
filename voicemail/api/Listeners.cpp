// The listener interfaces have nothing but their special members; they are defined here so that the
// library exports them.
#include "voicemail/api/IProvisioning.h"
#include "voicemail/api/IVoicemailManagement.h"
#include "voicemail/api/IVoicemailServerConnection.h"

namespace KorvelVisualVoicemail::Events {

#define KORVEL_VVM_LISTENER_MEMBERS(Listener)                                                                    \
    Listener::Listener() = default;                                                                              \
    Listener::Listener(const Listener&) = default;                                                               \
    Listener& Listener::operator=(const Listener&) = default;                                                    \
    Listener::~Listener() = default;

KORVEL_VVM_LISTENER_MEMBERS(IProvisioning)
KORVEL_VVM_LISTENER_MEMBERS(IVoicemailServerConnection)
KORVEL_VVM_LISTENER_MEMBERS(IVoicemailManagement)

#undef KORVEL_VVM_LISTENER_MEMBERS

} // namespace KorvelVisualVoicemail::Events
