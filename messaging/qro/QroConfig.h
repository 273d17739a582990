#pragma once

#include <cstdint>
#include <string>

namespace KorvelMessaging::Qro {

// The account and message-storage record: the one row of table QroConfig. Texts default to
// empty, times (milliseconds since 1970, -1 = none) to -1.
class QroConfig {
public:
    QroConfig() = default;
    virtual ~QroConfig() = default;
    QroConfig(const QroConfig&) = default;
    QroConfig& operator=(const QroConfig&) = default;

    const std::string& getMdn() const { return mMdn; }
    void setMdn(const std::string& value) { mMdn = value; }
    const std::string& getLoginToken() const { return mLoginToken; }
    void setLoginToken(const std::string& value) { mLoginToken = value; }
    const std::string& getMsgStorageType() const { return mMsgStorageType; }
    void setMsgStorageType(const std::string& value) { mMsgStorageType = value; }
    int64_t getMsgStorageNimTimeMillis() const { return mMsgStorageNimTimeMillis; }
    void setMsgStorageNimTimeMillis(int64_t value) { mMsgStorageNimTimeMillis = value; }
    const std::string& getMsgStorageNimId() const { return mMsgStorageNimId; }
    void setMsgStorageNimId(const std::string& value) { mMsgStorageNimId = value; }
    const std::string& getMsgStorageNimDeviceId() const { return mMsgStorageNimDeviceId; }
    void setMsgStorageNimDeviceId(const std::string& value) { mMsgStorageNimDeviceId = value; }
    const std::string& getMsgStorageNimDevicePassword() const { return mMsgStorageNimDevicePassword; }
    void setMsgStorageNimDevicePassword(const std::string& value) { mMsgStorageNimDevicePassword = value; }
    int64_t getMsgStorageNimDevicePasswordExpiresTimeMillis() const { return mMsgStorageNimDevicePasswordExpiresTimeMillis; }
    void setMsgStorageNimDevicePasswordExpiresTimeMillis(int64_t value) { mMsgStorageNimDevicePasswordExpiresTimeMillis = value; }
    int64_t getMsgStorageNimLastEventTimeMillis() const { return mMsgStorageNimLastEventTimeMillis; }
    void setMsgStorageNimLastEventTimeMillis(int64_t value) { mMsgStorageNimLastEventTimeMillis = value; }
    const std::string& getMsgStorageNimApiBaseUri() const { return mMsgStorageNimApiBaseUri; }
    void setMsgStorageNimApiBaseUri(const std::string& value) { mMsgStorageNimApiBaseUri = value; }
    const std::string& getMsgStorageNimMqttBaseUri() const { return mMsgStorageNimMqttBaseUri; }
    void setMsgStorageNimMqttBaseUri(const std::string& value) { mMsgStorageNimMqttBaseUri = value; }
    const std::string& getMsgStorageNimSyncBaseUri() const { return mMsgStorageNimSyncBaseUri; }
    void setMsgStorageNimSyncBaseUri(const std::string& value) { mMsgStorageNimSyncBaseUri = value; }
    int64_t getMsgStorageNimLastConfigTimeMillis() const { return mMsgStorageNimLastConfigTimeMillis; }
    void setMsgStorageNimLastConfigTimeMillis(int64_t value) { mMsgStorageNimLastConfigTimeMillis = value; }

    // "[mdn=…][loginToken=…]…" in field order; the login token and the device password are masked.
    std::string toString() const;

    // How a secret shows in log lines: whether it is set, never its value.
    static std::string mask(const std::string& secret);

private:
    std::string mMdn;
    std::string mLoginToken;
    std::string mMsgStorageType;
    int64_t mMsgStorageNimTimeMillis = -1;
    std::string mMsgStorageNimId;
    std::string mMsgStorageNimDeviceId;
    std::string mMsgStorageNimDevicePassword;
    int64_t mMsgStorageNimDevicePasswordExpiresTimeMillis = -1;
    int64_t mMsgStorageNimLastEventTimeMillis = -1;
    std::string mMsgStorageNimApiBaseUri;
    std::string mMsgStorageNimMqttBaseUri;
    std::string mMsgStorageNimSyncBaseUri;
    int64_t mMsgStorageNimLastConfigTimeMillis = -1;
};

} // namespace KorvelMessaging::Qro
