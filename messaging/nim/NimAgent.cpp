#include "messaging/nim/NimAgent.h"

namespace KorvelMessaging {
namespace Nim {

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;
} // namespace

void NimAgent::setCertAuthLocation(std::string location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = std::move(location);
}

std::string NimAgent::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void NimAgent::setAttachmentDirectory(std::string directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = std::move(directory);
}

std::string NimAgent::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

} // namespace Nim
} // namespace KorvelMessaging
