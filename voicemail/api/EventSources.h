#pragma once

#include "common/Events/EventSources.h"
#include "voicemail/api/IProvisioning.h"
#include "voicemail/api/IVoicemailManagement.h"
#include "voicemail/api/IVoicemailServerConnection.h"

namespace KorvelVisualVoicemail::Events {

// The event objects behind the host's listeners: each keeps the registered listeners' delegates and
// calls them, in registration order, on the thread that notifies. They do not own the listeners.

class ProvisioningEvent
    : public Korvel::Shared::Events::SingleEventSource<ProvisioningEventArgs, IProvisioning,
                                                       &IProvisioning::handleProvisioningEvent> {
};

class VoicemailServerConnectionEvent
    : public Korvel::Shared::Events::SingleEventSource<
          VoicemailServerConnectionEventArgs, IVoicemailServerConnection,
          &IVoicemailServerConnection::handleVoicemailServerConnectionEvent> {
};

// Voicemail, greeting and attachment changes: three events behind one listener interface.
class VoicemailManagementEvent
    : public Korvel::Shared::Events::TripleEventSource<
          IVoicemailManagement, VoicemailManagementMessageEventArgs, &IVoicemailManagement::handleVoicemailMessageEvent,
          VoicemailManagementGreetingEventArgs, &IVoicemailManagement::handleVoicemailGreetingEvent,
          VoicemailManagementAttachmentEventArgs, &IVoicemailManagement::handleVoicemailAttachmentEvent> {
public:
    void notifyMessage(VoicemailManagementMessageEventArgs& args) { notifyFirst(args); }
    void notifyGreeting(VoicemailManagementGreetingEventArgs& args) { notifySecond(args); }
    void notifyAttachment(VoicemailManagementAttachmentEventArgs& args) { notifyThird(args); }
};

} // namespace KorvelVisualVoicemail::Events
