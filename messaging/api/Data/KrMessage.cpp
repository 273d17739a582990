#include "messaging/api/Data/KrMessage.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"

#include <algorithm>
#include <sstream>

namespace KorvelMessaging::Data {

KrMessage::KrMessage() = default;

KrMessage::KrMessage(std::string id)
    : id(std::move(id))
{
}

KrMessage::KrMessage(std::string id, std::string text, std::string fromEndpoint, std::vector<std::string> toEndpoints)
    : id(std::move(id)), text(std::move(text)), fromEndpoint(std::move(fromEndpoint)),
      toEndpoints(std::move(toEndpoints))
{
}

KrMessage::KrMessage(std::string id, std::string subject, std::string text, std::string fromEndpoint,
                     std::vector<std::string> toEndpoints)
    : id(std::move(id)), subject(std::move(subject)), text(std::move(text)), fromEndpoint(std::move(fromEndpoint)),
      toEndpoints(std::move(toEndpoints))
{
}

KrMessage::KrMessage(std::string id, std::string subject, std::string text, std::string fromEndpoint,
                     std::vector<std::string> toEndpoints, std::string conversationId)
    : id(std::move(id)), subject(std::move(subject)), text(std::move(text)), fromEndpoint(std::move(fromEndpoint)),
      toEndpoints(std::move(toEndpoints)), conversationId(std::move(conversationId))
{
}

KrMessage::KrMessage(const KrMessage&) = default;
KrMessage& KrMessage::operator=(const KrMessage&) = default;
KrMessage::~KrMessage() = default;

bool KrMessage::addAttachmentId(const std::string& attachmentId)
{
    if (std::find(attachmentIds.begin(), attachmentIds.end(), attachmentId) != attachmentIds.end())
        return false;
    attachmentIds.push_back(attachmentId);
    return true;
}

bool KrMessage::removeAttachmentId(const std::string& attachmentId)
{
    auto it = std::find(attachmentIds.begin(), attachmentIds.end(), attachmentId);
    if (it == attachmentIds.end())
        return false;
    attachmentIds.erase(it);
    return true;
}

std::string KrMessage::toString() const
{
    std::vector<std::string> statusTexts;
    for (auto status : deliveryStatus)
        statusTexts.push_back(Utils::Translate::MessageDeliveryStatusToString(status));
    std::ostringstream out;
    out << "[id=" << id << "][messageSource=" << Utils::Translate::MessageSourceToString(messageSource)
        << "][subject=" << MessagingUtils::EscapeLineBreaks(subject)
        << "][text=" << MessagingUtils::EscapeLineBreaks(text) << "][fromEndpoint=" << fromEndpoint
        << "][toEndpoints={" << MessagingUtils::Join(toEndpoints, ",") << "}][conversationId=" << conversationId
        << "][initialTimeSecs=" << initialTimeSecs << "][updateTimeSecs=" << updateTimeSecs << "][attachmentIds={"
        << MessagingUtils::Join(attachmentIds, ",") << "}][unreadFlag=" << (unreadFlag ? "1" : "0")
        << "][sendMessageState=" << Utils::Translate::SendMessageStateToString(sendMessageState)
        << "][deliveryStatus={" << MessagingUtils::Join(statusTexts, ",") << "}]";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const KrMessage& message)
{
    return out << message.toString();
}

} // namespace KorvelMessaging::Data
