#pragma once

#include "voicemail/api/KrVisualVoicemailClientBase.h"

namespace KorvelVisualVoicemail {

// The real client's event helper: its delivery lines begin "KrVisualVoicemailClient::", its account
// settings come from the store, and the client raises every event through the forwarders below.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientHelper : public KrVisualVoicemailClientBase {
public:
    KrVisualVoicemailClientHelper();
    ~KrVisualVoicemailClientHelper() override;

    std::string getClientTypeName() const override;
    // Read from the store on every call.
    Data::StatusConfig getStatusConfig() override;

    void raiseProvisioningEvent(const Events::ProvisioningEventArgs& args);
    void raiseMessageManagementAttachmentEvent(const Events::VoicemailManagementAttachmentEventArgs& args);
    void raiseVoicemailManagementGreetingEvent(const Events::VoicemailManagementGreetingEventArgs& args);
    void raiseVoicemailManagementGreetingAttachmentEvent(const Events::VoicemailManagementGreetingEventArgs& gArgs,
                                                         const Events::VoicemailManagementAttachmentEventArgs& attArgs);
    void raiseVoicemailManagementMessageEvent(const Events::VoicemailManagementMessageEventArgs& args);
    void raiseVoicemailManagementMessageAttachmentEvent(const Events::VoicemailManagementMessageEventArgs& vmArgs,
                                                        const Events::VoicemailManagementAttachmentEventArgs& attArgs);
    void raiseVoicemailServerConnectionEvent(const Events::VoicemailServerConnectionEventArgs& args);
};

} // namespace KorvelVisualVoicemail
