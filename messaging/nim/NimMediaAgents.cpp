#include "messaging/nim/NimMediaAgents.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/MediaUtils.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttAgent.h"
#include "messaging/nim/NimMqttConnectionManager.h"

#include <sstream>

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;
using Utils::MediaUtils;

namespace {

Logger& log() { return Logger::getInstance(); }

const std::string UploadFailed = "Unable to upload attachment";

} // namespace

void NimUploadUrlAgent::processCommand(NimCommand* command)
{
    if (auto* upload = dynamic_cast<NimUploadUrlCommand*>(command))
        processUploadUrlCommand(upload);
}

void NimUploadUrlAgent::processUploadUrlCommand(NimUploadUrlCommand* command)
{
    log().debug("NimUploadUrlAgent::processUploadUrlCommand: command = " + command->toString());
    if (command->getCommandType() != Enums::NimCommandType::UploadUrl)
        return;
    NimConnectionManager::getInstance()->startNormalSynching();
    const std::string url = command->getUrl();
    const std::string contentType = command->getContentType();
    const std::string mid = command->getMid();
    const std::string aid = command->getAid();
    if (mid.empty())
        return;
    // The message is not sent unless its attachment was uploaded: the host learns so.
    auto fail = [&](const std::string& why) {
        log().error("NimUploadUrlAgent::processUploadUrlCommand: " + why + ", mid = " + mid);
        NimMqttAgent::failSend("", mid, UploadFailed);
    };
    if (url.empty() || contentType.empty() || aid.empty())
        return fail("incomplete command");
    Db::DbManager* db = Db::DbManager::getInstance();
    const Data::KrAttach attach = db->getAttachById(aid);
    if (!attach.hasId())
        return fail("attachment does not exist");
    const std::vector<uint8_t> bytes = db->readAttachFile(attach.getPath(), attach.getFilename());
    if (bytes.empty())
        return fail("attachment file empty or missing");
    std::istringstream content(std::string(bytes.begin(), bytes.end()));
    Transport::ProgressCallback progress;
    if (UploadProgressReporting)
        progress = &NimAgent::onUploadProgress;
    const Response::MediaResponse response = MediaUtils::getInstance()->uploadMedia(
        url, contentType, static_cast<uint32_t>(bytes.size()), content, UploadProgressReporting ? MediaProgressDelta : 0,
        UploadProgressReporting ? MediaProgressIntervalMillis : 0, progress, UploadProgressReporting ? aid : "");
    if (response.getStatusCode() != 200)
        return fail("upload answered " + std::to_string(response.getStatusCode()));
    NimMqttConnectionManager::getInstance()->sendMms(mid);
}

void NimDownloadUrlAgent::processCommand(NimCommand* command)
{
    if (auto* download = dynamic_cast<NimDownloadUrlCommand*>(command))
        processDownloadUrlCommand(download);
}

void NimDownloadUrlAgent::processDownloadUrlCommand(NimDownloadUrlCommand* command)
{
    log().debug("NimDownloadUrlAgent::processDownloadUrlCommand: command = " + command->toString());
    if (command->getCommandType() != Enums::NimCommandType::DownloadUrl)
        return;
    NimConnectionManager::getInstance()->startNormalSynching();
    const std::string url = command->getUrl();
    if (url.empty())
        return;
    Transport::ProgressCallback progress;
    if (DownloadProgressReporting)
        progress = &NimAgent::onDownloadProgress;
    const Response::MediaResponse response = MediaUtils::getInstance()->downloadMedia(
        url, DownloadProgressReporting ? MediaProgressDelta : 0,
        DownloadProgressReporting ? MediaProgressIntervalMillis : 0, progress, DownloadProgressReporting ? url : "");
    const std::string& bytes = response.getResponseStream();
    log().debug("NimDownloadUrlAgent::processDownloadUrlCommand: response stream length = " +
                std::to_string(bytes.size()));
    const int status = response.getStatusCode();
    // A resource that is gone, or a body over the transport's cap, cannot come by asking again:
    // the refusal is recorded with the attachment, and later starts do not fetch it again.
    const std::string refusal =
        response.isTooLarge() ? "too large" : (status == 404 || status == 410) ? std::to_string(status) : "";
    if (!refusal.empty()) {
        Db::DbManager::getInstance()->setAttachDownloadRefused(url, refusal);
        log().warn("NimDownloadUrlAgent::processDownloadUrlCommand: refused for good (" + refusal +
                   "), not asked for again, url = " + MessagingUtils::UrlForLog(url));
    }
    // An error page is no attachment: only what the server answered with success is stored.
    if (status < 200 || status > 299) {
        log().error("NimDownloadUrlAgent::processDownloadUrlCommand: not stored, status = " + std::to_string(status));
        return;
    }
    if (bytes.empty() || response.getResponseContentType().empty())
        return;
    processAttachment(bytes, url, MediaUtils::getFileName(response.getResponseContentType(), false));
}

} // namespace Nim
} // namespace KorvelMessaging
