#include "messaging/qro/QroConfig.h"

namespace KorvelMessaging::Qro {

namespace {

void add(std::string& out, const char* name, const std::string& value)
{
    out += '[';
    out += name;
    out += '=';
    out += value;
    out += ']';
}

} // namespace

std::string QroConfig::mask(const std::string& secret)
{
    return secret.empty() ? "<NotSet>" : "<Set>";
}

std::string QroConfig::toString() const
{
    std::string out;
    add(out, "mdn", mMdn);
    add(out, "loginToken", mask(mLoginToken));
    add(out, "msgStorageType", mMsgStorageType);
    add(out, "msgStorageNimTimeMillis", std::to_string(mMsgStorageNimTimeMillis));
    add(out, "msgStorageNimId", mMsgStorageNimId);
    add(out, "msgStorageNimDeviceId", mMsgStorageNimDeviceId);
    add(out, "msgStorageNimDevicePassword", mask(mMsgStorageNimDevicePassword));
    add(out, "msgStorageNimDevicePasswordExpiresTimeMillis", std::to_string(mMsgStorageNimDevicePasswordExpiresTimeMillis));
    add(out, "msgStorageNimLastEventTimeMillis", std::to_string(mMsgStorageNimLastEventTimeMillis));
    add(out, "msgStorageNimApiBaseUri", mMsgStorageNimApiBaseUri);
    add(out, "msgStorageNimMqttBaseUri", mMsgStorageNimMqttBaseUri);
    add(out, "msgStorageNimSyncBaseUri", mMsgStorageNimSyncBaseUri);
    add(out, "msgStorageNimLastConfigTimeMillis", std::to_string(mMsgStorageNimLastConfigTimeMillis));
    return out;
}

} // namespace KorvelMessaging::Qro
