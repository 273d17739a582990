#include "voicemail/api/KrVisualVoicemailClient.h"

namespace KorvelVisualVoicemail {

using Enums::VoicemailMessageManagementType;
using Events::VoicemailManagementAttachmentEventArgs;

namespace {

VoicemailManagementAttachmentEventArgs attachmentArgs(const Data::KrAttachment& attachment,
                                                      VoicemailMessageManagementType type,
                                                      std::int32_t progressPercent)
{
    VoicemailManagementAttachmentEventArgs args(type, attachment);
    // Only a progress report carries a percentage.
    if (type == VoicemailMessageManagementType::Progress)
        args.setProgressPercent(progressPercent);
    return args;
}

template <class Args>
void setErrorTexts(Args& args, const std::string& errorText, const std::string& errorDescription)
{
    if (!errorText.empty())
        args.setErrorText(errorText);
    if (!errorDescription.empty())
        args.setErrorDescription(errorDescription);
}

} // namespace

void KrVisualVoicemailClient::notifyProvisioningEvent(Enums::ProvisioningState state, const std::string& errorText,
                                                      const std::string& errorDescription)
{
    Events::ProvisioningEventArgs args(state);
    setErrorTexts(args, errorText, errorDescription);
    // Stored before the event leaves: a listener reading the state sees the new one.
    mProvisioningState.store(state);
    mHelper->raiseProvisioningEvent(args);
}

void KrVisualVoicemailClient::notifyMessageManagementAttachmentEvent(const Data::KrAttachment& attachment,
                                                                     VoicemailMessageManagementType type,
                                                                     std::int32_t progressPercent)
{
    mHelper->raiseMessageManagementAttachmentEvent(attachmentArgs(attachment, type, progressPercent));
}

void KrVisualVoicemailClient::notifyVoicemailManagementGreetingEvent(const Data::KrGreeting& greeting,
                                                                     VoicemailMessageManagementType type)
{
    mHelper->raiseVoicemailManagementGreetingEvent(Events::VoicemailManagementGreetingEventArgs(type, greeting));
}

void KrVisualVoicemailClient::notifyVoicemailManagementMessageEvent(const Data::KrVoicemail& voicemail,
                                                                    VoicemailMessageManagementType type)
{
    mHelper->raiseVoicemailManagementMessageEvent(Events::VoicemailManagementMessageEventArgs(type, voicemail));
}

void KrVisualVoicemailClient::notifyVoicemailManagementGreetingAttachmentEvent(
    const Data::KrGreeting& greeting, VoicemailMessageManagementType greetingType,
    const Data::KrAttachment& attachment, VoicemailMessageManagementType attachmentType, std::int32_t progressPercent)
{
    notifyWithAttachment<Events::VoicemailManagementGreetingEventArgs>(
        greeting, greetingType, attachment, attachmentType, progressPercent,
        &KrVisualVoicemailClientHelper::raiseVoicemailManagementGreetingAttachmentEvent,
        &KrVisualVoicemailClientHelper::raiseVoicemailManagementGreetingEvent);
}

void KrVisualVoicemailClient::notifyVoicemailManagementMessageAttachmentEvent(
    const Data::KrVoicemail& voicemail, VoicemailMessageManagementType voicemailType,
    const Data::KrAttachment& attachment, VoicemailMessageManagementType attachmentType, std::int32_t progressPercent)
{
    notifyWithAttachment<Events::VoicemailManagementMessageEventArgs>(
        voicemail, voicemailType, attachment, attachmentType, progressPercent,
        &KrVisualVoicemailClientHelper::raiseVoicemailManagementMessageAttachmentEvent,
        &KrVisualVoicemailClientHelper::raiseVoicemailManagementMessageEvent);
}

template <class ItemArgs, class Item>
void KrVisualVoicemailClient::notifyWithAttachment(
    const Item& item, VoicemailMessageManagementType itemType, const Data::KrAttachment& attachment,
    VoicemailMessageManagementType attachmentType, std::int32_t progressPercent,
    void (KrVisualVoicemailClientHelper::*raiseBoth)(const ItemArgs&, const VoicemailManagementAttachmentEventArgs&),
    void (KrVisualVoicemailClientHelper::*raiseItem)(const ItemArgs&))
{
    const bool hasItem = !item.getId().empty();
    const bool hasAttachment = !attachment.getId().empty();
    if (hasItem && hasAttachment)
        (mHelper.get()->*raiseBoth)(ItemArgs(itemType, item), attachmentArgs(attachment, attachmentType, progressPercent));
    else if (hasAttachment)
        notifyMessageManagementAttachmentEvent(attachment, attachmentType, progressPercent);
    else if (hasItem)
        (mHelper.get()->*raiseItem)(ItemArgs(itemType, item));
}

void KrVisualVoicemailClient::notifyVoicemailServerConnectionEvent(Enums::VoicemailServerConnectionEventType type,
                                                                   Enums::ServerTask serverTask,
                                                                   const std::string& errorText,
                                                                   const std::string& errorDescription)
{
    Events::VoicemailServerConnectionEventArgs args(type);
    args.setVoicemailServerTask(serverTask);
    setErrorTexts(args, errorText, errorDescription);
    mHelper->raiseVoicemailServerConnectionEvent(args);
}

} // namespace KorvelVisualVoicemail
