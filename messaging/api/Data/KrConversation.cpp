/*
 * Builds the exported conversation record and writes it as text for logs and streams. Only the
 * text form escapes line breaks; the stored message and subject keep them.
 */
#include "messaging/api/Data/KrConversation.h"

#include "messaging/api/Utils/MessagingUtils.h"

#include <sstream>

namespace KorvelMessaging::Data {

KrConversation::KrConversation() = default;

// Sets only the identity and participants; the summary starts empty, with times and counts at 0,
// until the setters fill it.
KrConversation::KrConversation(std::string id, std::vector<std::string> endpoints)
    : id(std::move(id)), endpoints(std::move(endpoints))
{
}

KrConversation::KrConversation(const KrConversation&) = default;
KrConversation& KrConversation::operator=(const KrConversation&) = default;
KrConversation::~KrConversation() = default;

std::string KrConversation::toString() const
{
    std::ostringstream out;
    // Endpoints are joined by "," here, although the store's row separates them by ";".
    out << "[id=" << id << "][mEndpoints={" << MessagingUtils::Join(endpoints, ",")
        << "}][updateTimeSecs=" << updateTimeSecs << "][unreadCount=" << unreadCount
        << "][lastMessage=" << MessagingUtils::EscapeLineBreaks(lastMessage)
        << "][lastSubject=" << MessagingUtils::EscapeLineBreaks(lastSubject)
        << "][lastAttachment=" << (lastAttachment ? "1" : "0") << "]";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const KrConversation& conversation)
{
    return out << conversation.toString();
}

} // namespace KorvelMessaging::Data
