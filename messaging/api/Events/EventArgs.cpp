// Construction and text forms of the event arguments.
#include "messaging/api/Events/EndpointEventArgs.h"
#include "messaging/api/Events/MessageManagementAttachmentEventArgs.h"
#include "messaging/api/Events/MessageManagementConversationEventArgs.h"
#include "messaging/api/Events/MessageManagementMessageEventArgs.h"
#include "messaging/api/Events/MessagingConnectionEventArgs.h"
#include "messaging/api/Events/ProvisioningEventArgs.h"
#include "messaging/api/Events/SendMessageEventArgs.h"
#include "messaging/api/Utils/Translate.h"

namespace KorvelMessaging::Events {

using Utils::Translate;

#define KORVEL_EVENT_ARGS_COPY(Args)                                                                             \
    Args::Args(const Args&) = default;                                                                           \
    Args& Args::operator=(const Args&) = default;                                                                \
    Args::~Args() = default;                                                                                     \
    std::ostream& operator<<(std::ostream& out, const Args& args) { return out << args.toString(); }

KORVEL_EVENT_ARGS_COPY(EndpointEventArgs)
KORVEL_EVENT_ARGS_COPY(MessageManagementMessageEventArgs)
KORVEL_EVENT_ARGS_COPY(MessageManagementConversationEventArgs)
KORVEL_EVENT_ARGS_COPY(MessageManagementAttachmentEventArgs)
KORVEL_EVENT_ARGS_COPY(MessagingConnectionEventArgs)
KORVEL_EVENT_ARGS_COPY(ProvisioningEventArgs)
KORVEL_EVENT_ARGS_COPY(SendMessageEventArgs)

#undef KORVEL_EVENT_ARGS_COPY

EndpointEventArgs::EndpointEventArgs(Enums::EndpointEventType endpointEventType, const std::string& conversationId,
                                     const std::string& endpointId)
    : endpointEventType(endpointEventType), conversationId(conversationId), endpointId(endpointId)
{
}

std::string EndpointEventArgs::toString() const
{
    return "[endpointEventType=" + Translate::EndpointEventTypeToString(endpointEventType)
           + "][conversationId=" + conversationId + "][endpointId=" + endpointId + "]";
}

MessageManagementMessageEventArgs::MessageManagementMessageEventArgs(Enums::MessageManagementType type,
                                                                     const Data::KrMessage& message)
    : type(type), message(message)
{
}

std::string MessageManagementMessageEventArgs::toString() const
{
    return "[type=" + Translate::MessageManagementTypeToString(type) + "][message={" + message.toString() + "}]";
}

MessageManagementConversationEventArgs::MessageManagementConversationEventArgs(
    Enums::MessageManagementType type, const Data::KrConversation& conversation)
    : type(type), conversation(conversation)
{
}

std::string MessageManagementConversationEventArgs::toString() const
{
    return "[type=" + Translate::MessageManagementTypeToString(type) + "][conversation={" + conversation.toString()
           + "}]";
}

MessageManagementAttachmentEventArgs::MessageManagementAttachmentEventArgs(Enums::MessageManagementType type,
                                                                           const Data::KrAttachment& attachment)
    : type(type), attachment(attachment)
{
}

std::string MessageManagementAttachmentEventArgs::toString() const
{
    std::string text = "[type=" + Translate::MessageManagementTypeToString(type) + "][attachment={"
                       + attachment.toString() + "}]";
    if (type == Enums::MessageManagementType::Progress)
        text += "[progressPercent=" + std::to_string(progressPercent) + "]";
    return text;
}

MessagingConnectionEventArgs::MessagingConnectionEventArgs(
    Enums::MessagingConnectionType messagingConnectionType,
    Enums::MessagingConnectionInterface messagingConnectionInterface,
    Enums::MessagingConnectionState messagingConnectionState, Enums::MessagingConnectionCode messagingConnectionCode)
    : messagingConnectionType(messagingConnectionType), messagingConnectionInterface(messagingConnectionInterface),
      messagingConnectionState(messagingConnectionState), messagingConnectionCode(messagingConnectionCode)
{
}

std::string MessagingConnectionEventArgs::toString() const
{
    using State = Enums::MessagingConnectionState;
    std::string text = "[messagingConnectionType=" + Translate::MessagingConnectionTypeToString(messagingConnectionType)
                       + "][messagingConnectionInterface="
                       + Translate::MessagingConnectionInterfaceToString(messagingConnectionInterface)
                       + "][messagingConnectionState="
                       + Translate::MessagingConnectionStateToString(messagingConnectionState)
                       + "][messagingConnectionCode="
                       + Translate::MessagingConnectionCodeToString(messagingConnectionCode);
    if (messagingConnectionState == State::ConnectError || messagingConnectionState == State::DisconnectError
        || !getErrorText().empty() || !getErrorDescription().empty())
        text += "][errorText=" + getErrorText() + "][errorDescription=" + getErrorDescription();
    if (messagingConnectionState == State::ConnectError || nextAutoReconnectSecs > 0)
        text += "][nextAutoReconnectSecs=" + std::to_string(nextAutoReconnectSecs);
    return text + "]";
}

ProvisioningEventArgs::ProvisioningEventArgs(Enums::ProvisioningState provisioningState,
                                             Enums::ProvisioningCode provisioningCode)
    : provisioningState(provisioningState), provisioningCode(provisioningCode)
{
}

std::string ProvisioningEventArgs::toString() const
{
    std::string text = "[provisioningState=" + Translate::ProvisioningStateToString(provisioningState)
                       + "][provisioningCode=" + Translate::ProvisioningCodeToString(provisioningCode);
    if (provisioningState == Enums::ProvisioningState::ProvisionError
        || provisioningState == Enums::ProvisioningState::UnprovisionError)
        text += "][errorText=" + getErrorText() + "][errorDescription=" + getErrorDescription();
    return text + "]";
}

SendMessageEventArgs::SendMessageEventArgs(Enums::SendMessageState sendMessageState, const std::string& messageId)
    : sendMessageState(sendMessageState), messageId(messageId)
{
}

SendMessageEventArgs::SendMessageEventArgs(Enums::SendMessageState sendMessageState, const std::string& messageId,
                                           const std::string& failedReason)
    : sendMessageState(sendMessageState), messageId(messageId), failedReason(failedReason)
{
}

std::string SendMessageEventArgs::toString() const
{
    std::string text = "[sendMessageState=" + Translate::SendMessageStateToString(sendMessageState)
                       + "][messageId=" + messageId;
    if (sendMessageState == Enums::SendMessageState::Failed)
        text += "][failedReason=" + failedReason;
    return text + "]";
}

} // namespace KorvelMessaging::Events
