// Construction and text forms of the event payloads and of the answer to a notification text.
#include "voicemail/api/IncomingMessageAsyncResult.h"
#include "voicemail/api/ProvisioningEventArgs.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailManagementAttachmentEventArgs.h"
#include "voicemail/api/VoicemailManagementGreetingEventArgs.h"
#include "voicemail/api/VoicemailManagementMessageEventArgs.h"
#include "voicemail/api/VoicemailServerConnectionEventArgs.h"

namespace KorvelVisualVoicemail::Events {

using Utils::Translate;

#define KORVEL_VVM_PAYLOAD_COPY(Payload)                                                                         \
    Payload::Payload(const Payload&) = default;                                                                  \
    Payload& Payload::operator=(const Payload&) = default;                                                       \
    Payload::~Payload() = default;                                                                               \
    std::ostream& operator<<(std::ostream& out, const Payload& payload) { return out << payload.toString(); }

KORVEL_VVM_PAYLOAD_COPY(IncomingMessageAsyncResult)
KORVEL_VVM_PAYLOAD_COPY(ProvisioningEventArgs)
KORVEL_VVM_PAYLOAD_COPY(VoicemailServerConnectionEventArgs)
KORVEL_VVM_PAYLOAD_COPY(VoicemailManagementMessageEventArgs)
KORVEL_VVM_PAYLOAD_COPY(VoicemailManagementGreetingEventArgs)
KORVEL_VVM_PAYLOAD_COPY(VoicemailManagementAttachmentEventArgs)

#undef KORVEL_VVM_PAYLOAD_COPY

IncomingMessageAsyncResult::IncomingMessageAsyncResult() = default;

std::string IncomingMessageAsyncResult::toString() const
{
    return "[type=" + Translate::MessagePayloadTypeToString(messagePayloadType) + "][consumed={"
        + (consumed ? "1" : "0") + "}]";
}

namespace {

std::string errorFields(const EventArgsBase& args)
{
    return "][errorText=" + args.getErrorText() + "][errorDescription=" + args.getErrorDescription();
}

} // namespace

ProvisioningEventArgs::ProvisioningEventArgs(Enums::ProvisioningState provisioningState)
    : provisioningState(provisioningState)
{
}

std::string ProvisioningEventArgs::toString() const
{
    std::string text = "[provisioningState=" + Translate::ProvisioningStateToString(provisioningState);
    if (provisioningState == Enums::ProvisioningState::Error)
        text += errorFields(*this);
    return text + "]";
}

VoicemailServerConnectionEventArgs::VoicemailServerConnectionEventArgs(
    Enums::VoicemailServerConnectionEventType voicemailServerConnectionEvent)
    : voicemailServerConnectionEvent(voicemailServerConnectionEvent)
{
}

std::string VoicemailServerConnectionEventArgs::toString() const
{
    std::string text = "[voicemailServerConnectionEvent="
        + Translate::VoicemailServerConnectionEventTypeToString(voicemailServerConnectionEvent)
        + "][voicemailServerTask=" + Translate::ServerTaskToString(voicemailServerTask);
    if (voicemailServerConnectionEvent == Enums::VoicemailServerConnectionEventType::Error
        || !getErrorText().empty() || !getErrorDescription().empty())
        text += errorFields(*this);
    return text + "]";
}

VoicemailManagementMessageEventArgs::VoicemailManagementMessageEventArgs(Enums::VoicemailMessageManagementType type,
                                                                         const Data::KrVoicemail& voicemail)
    : type(type), voicemail(voicemail)
{
}

std::string VoicemailManagementMessageEventArgs::toString() const
{
    return "[type=" + Translate::VoicemailMessageManagementTypeToString(type) + "][message={" + voicemail.toString()
        + "}]";
}

VoicemailManagementGreetingEventArgs::VoicemailManagementGreetingEventArgs(Enums::VoicemailMessageManagementType type,
                                                                           const Data::KrGreeting& greeting)
    : type(type), greeting(greeting)
{
}

std::string VoicemailManagementGreetingEventArgs::toString() const
{
    return "[type=" + Translate::VoicemailMessageManagementTypeToString(type) + "][greeting={" + greeting.toString()
        + "}]";
}

VoicemailManagementAttachmentEventArgs::VoicemailManagementAttachmentEventArgs(
    Enums::VoicemailMessageManagementType type, const Data::KrAttachment& attachment)
    : type(type), attachment(attachment)
{
}

std::string VoicemailManagementAttachmentEventArgs::toString() const
{
    std::string text = "[type=" + Translate::VoicemailMessageManagementTypeToString(type) + "][attachment={"
        + attachment.toString() + "}]";
    if (type == Enums::VoicemailMessageManagementType::Progress)
        text += "[progressPercent=" + std::to_string(progressPercent) + "]";
    return text;
}

} // namespace KorvelVisualVoicemail::Events
