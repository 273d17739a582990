#include "messaging/api/Utils/MessagingUtils.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/db/DbManager.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

// The utilities that reach into the message store: nothing here is cached, so a value written by
// one thread is what the next read on any other thread sees.
namespace KorvelMessaging {

namespace {

Qro::QroConfig account()
{
    return Db::DbManager::getInstance()->getQroConfig();
}

// Removes one file; true when it is gone afterwards. A file error is logged and gives false.
bool removeFile(const std::string& path, const Data::KrAttach& attachment, const char* what)
{
    auto& logger = Utils::Logger::getInstance();
    try {
        Poco::File file(path);
        if (file.exists())
            file.remove();
        if (file.exists())
            return false;
        logger.debug(std::string("MessagingUtils::DeleteAttachmentFile: deleted ") + what + " file ["
                     + attachment.toString() + "]");
        return true;
    } catch (const Poco::Exception& e) {
        logger.error(std::string("MessagingUtils::DeleteAttachmentFile: error deleting ") + what + " file ["
                     + attachment.toString() + "] = " + e.message());
        return false;
    }
}

} // namespace

std::string MessagingUtils::GetMdn() { return account().getMdn(); }
std::string MessagingUtils::GetLoginToken() { return account().getLoginToken(); }
std::string MessagingUtils::GetNimId() { return account().getMsgStorageNimId(); }
std::string MessagingUtils::GetNimDeviceId() { return account().getMsgStorageNimDeviceId(); }
std::string MessagingUtils::GetNimDevicePassword() { return account().getMsgStorageNimDevicePassword(); }
std::string MessagingUtils::GetNimApiBaseUri() { return account().getMsgStorageNimApiBaseUri(); }
std::string MessagingUtils::GetNimMqttBaseUri() { return account().getMsgStorageNimMqttBaseUri(); }
std::string MessagingUtils::GetNimSyncBaseUri() { return account().getMsgStorageNimSyncBaseUri(); }

int MessagingUtils::GetMessageStorageType()
{
    return MessageStorageTypeFromString(account().getMsgStorageType());
}

bool MessagingUtils::IsNimStorage()
{
    return GetMessageStorageType() == 2;
}

bool MessagingUtils::HasNimSubscriber()
{
    return !GetNimId().empty();
}

std::string MessagingUtils::GetNimAuthorization()
{
    const Qro::QroConfig config = account();
    return GetNimBasicAuthorization(config.getMsgStorageNimId(), config.getMsgStorageNimDeviceId(),
                                    config.getMsgStorageNimDevicePassword());
}

bool MessagingUtils::StillSyncMsaStorage()
{
    return StillSyncMsaStorage(account().getMsgStorageNimTimeMillis());
}

bool MessagingUtils::DeleteAttachmentFile(const Data::KrAttach& attachment)
{
    const std::string suffix = Db::DbManager::getInstance()->hasCryptoKey()
        ? Korvel::Shared::CryptoUtils::GetEncryptedFileExtension()
        : std::string();
    // A row stored without its directory names no file of ours: nothing in "/" or in the working
    // directory is touched for it.
    if (attachment.getPath().empty()) {
        Utils::Logger::getInstance().error("MessagingUtils::DeleteAttachmentFile: Attachment Directory Not Set");
        return false;
    }
    bool gone = removeFile(Korvel::Shared::joinPath(attachment.getPath(), attachment.getFilename()) + suffix,
                           attachment, "attachment");
    if (!attachment.getThumbnailPath().empty() && !attachment.getThumbnailFilename().empty())
        gone = removeFile(Korvel::Shared::joinPath(attachment.getThumbnailPath(), attachment.getThumbnailFilename()) +
                              suffix,
                          attachment, "thumbnail")
            && gone;
    return gone;
}

} // namespace KorvelMessaging
