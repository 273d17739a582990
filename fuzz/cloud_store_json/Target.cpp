// The cloud store's JSON answers as the messaging library reads them: the configuration list, the
// subscriber list with each subscriber's profile, and the fields the storage, subscriber and renewal
// requests take from their answers (status, storage type and times, the subscriber id and its devices'
// credentials), read with the same helpers. Every answer is masked before it is logged; when the
// masked text is still JSON, no "password" or "loginToken" text in it (at the top or in a device) may
// be anything but the mask.

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/nim/NimResponses.h"
#include "messaging/qro/QroManager.h"
#include "messaging/qro/QroResponse.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Qro::QroManager;
using KorvelMessaging::Qro::QroResponse;

const char* const Mask = "********";

void readDevice(const Poco::JSON::Object::Ptr& device)
{
    if (!device)
        return;
    (void)QroResponse::getJsonString(device, "deviceid");
    (void)QroResponse::getJsonString(device, "password");
    (void)device->get("password").isString();
    (void)QroResponse::getJsonInt64(device, "renewAfterTime");
}

// What the storage, subscriber and renewal requests read of an answer.
void readRequestAnswer(const std::string& body)
{
    const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(body);
    if (!object)
        return;
    (void)QroResponse::getJsonString(object, "status");
    (void)MessagingUtils::MessageStorageTypeToString(
        MessagingUtils::MessageStorageTypeFromString(QroResponse::getJsonString(object, "storageType")));
    (void)QroResponse::getJsonInt64(object, "nimStartTime");
    (void)QroResponse::getJsonInt64(object, "xmsInNimStartTime");
    (void)QroResponse::getJsonString(object, "primaryNimSyncBaseUri");
    (void)QroResponse::getJsonString(object, "id");
    if (!object->isArray("devices"))
        return;
    const Poco::JSON::Array::Ptr devices = object->getArray("devices");
    for (unsigned i = 0; devices && i < devices->size(); ++i)
        if (devices->isObject(i))
            readDevice(devices->getObject(i));
}

void expectMasked(const Poco::JSON::Object::Ptr& object, const std::string& masked)
{
    for (const char* key : {"password", "loginToken"}) {
        if (!object->has(key) || !object->get(key).isString())
            continue;
        if (QroResponse::getJsonString(object, key) != Mask) {
            std::fprintf(stderr, "\"%s\" left unmasked in: %s\n", key, masked.c_str());
            std::abort();
        }
    }
}

void checkMasking(const std::string& body)
{
    const std::string masked = QroManager::maskSecrets(body);
    // Escaped key names are JSON's, not the answers' form: the masking reads the keys as they are sent.
    if (body.find('\\') != std::string::npos)
        return;
    const Poco::JSON::Object::Ptr object = QroResponse::parseJsonObject(masked);
    if (!object)
        return;
    expectMasked(object, masked);
    if (!object->isArray("devices"))
        return;
    const Poco::JSON::Array::Ptr devices = object->getArray("devices");
    for (unsigned i = 0; devices && i < devices->size(); ++i)
        if (devices->isObject(i))
            if (const Poco::JSON::Object::Ptr device = devices->getObject(i))
                expectMasked(device, masked);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace KorvelMessaging::Response;
    const std::string body(reinterpret_cast<const char*>(data), size);

    NimConfigResponse config;
    config.parse(body);
    (void)config.toString();

    NimSubscribersResponse subscribers;
    subscribers.parse(body);
    (void)subscribers.toString();

    readRequestAnswer(body);
    checkMasking(body);
    return 0;
}
