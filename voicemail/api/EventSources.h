#pragma once

#include "common/Events/SingleEventSource.h"
#include "voicemail/api/IProvisioning.h"
#include "voicemail/api/IVoicemailManagement.h"
#include "voicemail/api/IVoicemailServerConnection.h"

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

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
class VoicemailManagementEvent {
public:
    virtual ~VoicemailManagementEvent() = default;

    void addListener(IVoicemailManagement* listener)
    {
        messageEvent += Poco::delegate(listener, &IVoicemailManagement::handleVoicemailMessageEvent);
        greetingEvent += Poco::delegate(listener, &IVoicemailManagement::handleVoicemailGreetingEvent);
        attachmentEvent += Poco::delegate(listener, &IVoicemailManagement::handleVoicemailAttachmentEvent);
    }
    void removeListener(IVoicemailManagement* listener)
    {
        messageEvent -= Poco::delegate(listener, &IVoicemailManagement::handleVoicemailMessageEvent);
        greetingEvent -= Poco::delegate(listener, &IVoicemailManagement::handleVoicemailGreetingEvent);
        attachmentEvent -= Poco::delegate(listener, &IVoicemailManagement::handleVoicemailAttachmentEvent);
    }
    void notifyMessage(VoicemailManagementMessageEventArgs& args) { messageEvent.notify(this, args); }
    void notifyGreeting(VoicemailManagementGreetingEventArgs& args) { greetingEvent.notify(this, args); }
    void notifyAttachment(VoicemailManagementAttachmentEventArgs& args) { attachmentEvent.notify(this, args); }
    // Drops every delegate (waiting for a call under way): nothing reaches the listener afterwards.
    void clear()
    {
        messageEvent.clear();
        greetingEvent.clear();
        attachmentEvent.clear();
    }

private:
    Poco::BasicEvent<VoicemailManagementMessageEventArgs> messageEvent;
    Poco::BasicEvent<VoicemailManagementGreetingEventArgs> greetingEvent;
    Poco::BasicEvent<VoicemailManagementAttachmentEventArgs> attachmentEvent;
};

} // namespace KorvelVisualVoicemail::Events
