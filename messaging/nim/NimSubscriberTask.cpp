#include "messaging/nim/NimSubscriberTask.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/nim/NimSubscriberProfile.h"
#include "messaging/qro/QroManager.h"
#include "messaging/qro/QroResponse.h"

namespace KorvelMessaging {
namespace Nim {

using Utils::Logger;

namespace {
const char* flag(bool value) { return value ? "1" : "0"; }
} // namespace

NimTask::NimTask(Enums::NimTaskType taskType) : Poco::Task("x"), mTaskType(taskType)
{
    Logger::getInstance().info("NimTask::ctor: taskType = " + MessagingUtils::NimTaskTypeToString(mTaskType));
}

NimTask::~NimTask()
{
    Logger::getInstance().info("NimTask::dtor: taskType = " + MessagingUtils::NimTaskTypeToString(mTaskType));
}

void NimTask::runTask()
{
    mQroConfig = Db::DbManager::getInstance()->getQroConfig();
    std::atomic<bool> notCancelled{false};
    runNimTask(notCancelled);
}

void NimTask::runWithCancelFlag(std::atomic<bool>& cancelled)
{
    mQroConfig = Db::DbManager::getInstance()->getQroConfig();
    if (!cancelled.load())
        runNimTask(cancelled);
}

void NimSubscriberTask::call(std::atomic<bool>& cancelled)
{
    Logger::getInstance().debug("NimSubscriberTask::call:");
    if (!cancelled.load())
        runWithCancelFlag(cancelled);
}

void NimSubscriberTask::runNimTask(std::atomic<bool>& cancelled)
{
    Logger& log = Logger::getInstance();
    const std::string type = MessagingUtils::NimTaskTypeToString(mTaskType);
    log.debug("NimSubscriberTask::runNimTask: taskType = " + type + ", cancelled = " + flag(cancelled.load()));
    if (cancelled.load()) {
        log.debug("NimSubscriberTask::runNimTask: cancelled, exiting");
        return;
    }
    if (mTaskType != Enums::NimTaskType::SubscriberRenewPassword)
        return;
    const bool needsRenewing =
        MessagingUtils::NimSubscriberPasswordNeedsRenewing(mQroConfig.getMsgStorageNimDevicePasswordExpiresTimeMillis());
    log.debug("NimSubscriberTask::runNimTask: taskType = " + type + ", needsRenewing = " + flag(needsRenewing));
    if (needsRenewing) {
        const bool renewed = Qro::QroManager::getSharedInstance()->renewQroNimSubscriberPassword();
        log.debug("NimSubscriberTask::runNimTask: taskType = " + type + ", renewed = " + flag(renewed));
    }
}

void NimSubscriberProfile::parse(const Poco::JSON::Object::Ptr& object)
{
    if (!object)
        throw Poco::NullPointerException();
    if (object->has("id"))
        id = Qro::QroResponse::getJsonString(object, "id");
    if (object->has("mdn"))
        mdn = Qro::QroResponse::getJsonString(object, "mdn");
    if (object->has("name"))
        name = Qro::QroResponse::getJsonString(object, "name");
    if (object->has("createdTime"))
        createdTime = Qro::QroResponse::getJsonInt64(object, "createdTime");
    if (object->has("provisioned"))
        provisioned = Qro::QroResponse::getJsonBool(object, "provisioned");
}

std::string NimSubscriberProfile::toString() const
{
    return "[id=" + id + "][mdn=" + mdn + "][name=" + name + "][createdTime=" + std::to_string(createdTime) +
           "][provisioned=" + flag(provisioned) + "][updatedTime=" + std::to_string(updatedTime) + "]";
}

} // namespace Nim
} // namespace KorvelMessaging
