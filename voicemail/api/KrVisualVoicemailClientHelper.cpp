#include "voicemail/api/KrVisualVoicemailClientHelper.h"

#include "voicemail/db/DbManager.h"

namespace KorvelVisualVoicemail {

KrVisualVoicemailClientHelper::KrVisualVoicemailClientHelper() = default;
KrVisualVoicemailClientHelper::~KrVisualVoicemailClientHelper() = default;

std::string KrVisualVoicemailClientHelper::getClientTypeName() const { return ""; }

Data::StatusConfig KrVisualVoicemailClientHelper::getStatusConfig()
{
    return Db::DbManager::getInstance()->getStatusConfig();
}

void KrVisualVoicemailClientHelper::raiseProvisioningEvent(const Events::ProvisioningEventArgs& args)
{
    onProvisioningEvent(args);
}

void KrVisualVoicemailClientHelper::raiseMessageManagementAttachmentEvent(
    const Events::VoicemailManagementAttachmentEventArgs& args)
{
    onMessageManagementAttachmentEvent(args);
}

void KrVisualVoicemailClientHelper::raiseVoicemailManagementGreetingEvent(
    const Events::VoicemailManagementGreetingEventArgs& args)
{
    onVoicemailManagementGreetingEvent(args);
}

void KrVisualVoicemailClientHelper::raiseVoicemailManagementGreetingAttachmentEvent(
    const Events::VoicemailManagementGreetingEventArgs& gArgs,
    const Events::VoicemailManagementAttachmentEventArgs& attArgs)
{
    onVoicemailManagementGreetingAttachmentEvent(gArgs, attArgs);
}

void KrVisualVoicemailClientHelper::raiseVoicemailManagementMessageEvent(
    const Events::VoicemailManagementMessageEventArgs& args)
{
    onVoicemailManagementMessageEvent(args);
}

void KrVisualVoicemailClientHelper::raiseVoicemailManagementMessageAttachmentEvent(
    const Events::VoicemailManagementMessageEventArgs& vmArgs,
    const Events::VoicemailManagementAttachmentEventArgs& attArgs)
{
    onVoicemailManagementMessageAttachmentEvent(vmArgs, attArgs);
}

void KrVisualVoicemailClientHelper::raiseVoicemailServerConnectionEvent(
    const Events::VoicemailServerConnectionEventArgs& args)
{
    onVoicemailServerConnectionEvent(args);
}

} // namespace KorvelVisualVoicemail
