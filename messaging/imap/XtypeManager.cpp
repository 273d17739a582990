#include "messaging/imap/XtypeManager.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"

namespace KorvelMessaging {
namespace Imap {

XtypeManager* XtypeManager::getInstance()
{
    static XtypeManager* const instance = new XtypeManager();
    return instance;
}

bool XtypeManager::sendXtypeCommand(const std::string& otherParticipants, Enums::EndpointEventType type)
{
    Utils::Logger& log = Utils::Logger::getInstance();
    std::lock_guard<std::mutex> lock(mutex);
    log.info("XtypeManager::sendXtypeCommand: otherParticipants = " + otherParticipants +
             ", type = " + Utils::Translate::EndpointEventTypeToString(type));
    if (type == Enums::EndpointEventType::Started) {
        started = true;
        startedParticipants = otherParticipants;
        return true;
    }
    if (type == Enums::EndpointEventType::Stopped && started && startedParticipants == otherParticipants) {
        started = false;
        startedParticipants.clear();
        return true;
    }
    log.debug("XtypeManager::sendXtypeCommand otherParticipants not currently sent a start typing");
    return false;
}

} // namespace Imap
} // namespace KorvelMessaging
