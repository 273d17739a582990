#include "voicemail/imap/ImapTask.h"

#include "common/CaTrust.h"

#include <mutex>

namespace KorvelVisualVoicemail::Imap {

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;
} // namespace

const std::string ImapTask::TrustNoServerCertAuthLocation = Korvel::Shared::CaTrust::BeginLine + "\n";

void ImapTask::setCertAuthLocation(const std::string& location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = location;
}

std::string ImapTask::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void ImapTask::setAttachmentDirectory(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = directory;
}

std::string ImapTask::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

} // namespace KorvelVisualVoicemail::Imap
