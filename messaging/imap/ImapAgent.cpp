#include "messaging/imap/ImapAgent.h"

namespace KorvelMessaging {
namespace Imap {

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;
} // namespace

void ImapAgent::setCertAuthLocation(std::string location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = std::move(location);
}

std::string ImapAgent::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void ImapAgent::setAttachmentDirectory(std::string directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = std::move(directory);
}

std::string ImapAgent::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

} // namespace Imap
} // namespace KorvelMessaging
