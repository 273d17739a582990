// The simulated client's scheduling operations: each makes the event's arguments and hands them to
// the helper, which fires the event once its delay has passed.

#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

namespace KorvelMessaging {

using Enums::MessageManagementType;

void KrMessagingClientTest::scheduleAttachmentAdd(const Data::KrAttachment& attachment, long delay)
{
    helper->schedule(delay, helper->attachmentCallback(MessageManagementType::Add),
                     std::make_unique<Events::MessageManagementAttachmentEventArgs>(MessageManagementType::Add,
                                                                                    attachment));
}

void KrMessagingClientTest::scheduleAttachmentUpdate(const Data::KrAttachment& attachment, long delay)
{
    helper->schedule(delay, helper->attachmentCallback(MessageManagementType::Update),
                     std::make_unique<Events::MessageManagementAttachmentEventArgs>(MessageManagementType::Update,
                                                                                    attachment));
}

void KrMessagingClientTest::scheduleAttachmentProgress(const Data::KrAttachment& attachment, int percent, long delay)
{
    auto args =
        std::make_unique<Events::MessageManagementAttachmentEventArgs>(MessageManagementType::Progress, attachment);
    args->setProgressPercent(percent);
    helper->schedule(delay, helper->attachmentCallback(MessageManagementType::Progress), std::move(args));
}

void KrMessagingClientTest::scheduleMessageAdd(const Data::KrMessage& message, long delay)
{
    helper->schedule(delay, helper->messageCallback(MessageManagementType::Add),
                     std::make_unique<Events::MessageManagementMessageEventArgs>(MessageManagementType::Add, message));
}

void KrMessagingClientTest::scheduleMessageUpdate(const Data::KrMessage& message, long delay)
{
    helper->schedule(delay, helper->messageCallback(MessageManagementType::Update),
                     std::make_unique<Events::MessageManagementMessageEventArgs>(MessageManagementType::Update,
                                                                                 message));
}

void KrMessagingClientTest::scheduleMessageDelete(const Data::KrMessage& message, long delay)
{
    helper->schedule(delay, helper->messageCallback(MessageManagementType::Delete),
                     std::make_unique<Events::MessageManagementMessageEventArgs>(MessageManagementType::Delete,
                                                                                 message));
}

void KrMessagingClientTest::scheduleMessagingConnection(Enums::MessagingConnectionType type,
                                                        Enums::MessagingConnectionInterface connectionInterface,
                                                        Enums::MessagingConnectionState state, long delay)
{
    using State = Enums::MessagingConnectionState;
    const bool knownType = type == Enums::MessagingConnectionType::MSA || type == Enums::MessagingConnectionType::NIM;
    const bool knownState = static_cast<int>(state) >= static_cast<int>(State::Disconnected) &&
                            static_cast<int>(state) <= static_cast<int>(State::DisconnectError);
    if (!knownType || !knownState)
        return;
    helper->schedule(delay, helper->messagingConnectionCallback(type, state),
                     std::make_unique<Events::MessagingConnectionEventArgs>(type, connectionInterface, state,
                                                                            Enums::MessagingConnectionCode::Ok));
}

void KrMessagingClientTest::scheduleProvisioning(Enums::ProvisioningState state, Enums::ProvisioningCode code,
                                                 long delay, const std::string& errorText,
                                                 const std::string& errorDescription)
{
    auto args = std::make_unique<Events::ProvisioningEventArgs>(state, code);
    if (!errorText.empty())
        args->setErrorText(errorText);
    if (!errorDescription.empty())
        args->setErrorDescription(errorDescription);
    helper->schedule(delay, helper->provisioningCallback(state), std::move(args));
}

void KrMessagingClientTest::scheduleSendMessage(const std::string& messageId, Enums::SendMessageState state,
                                                const std::string* failedReason, long delay)
{
    auto args = failedReason ? std::make_unique<Events::SendMessageEventArgs>(state, messageId, *failedReason)
                             : std::make_unique<Events::SendMessageEventArgs>(state, messageId);
    helper->schedule(delay, helper->sendMessageCallback(state), std::move(args));
}

void KrMessagingClientTest::scheduleEndpoint(Enums::EndpointEventType type, const std::string& conversationId,
                                             const std::string& endpointId, long delay)
{
    helper->schedule(delay, helper->endpointCallback(type),
                     std::make_unique<Events::EndpointEventArgs>(type, conversationId, endpointId));
}

} // namespace KorvelMessaging
